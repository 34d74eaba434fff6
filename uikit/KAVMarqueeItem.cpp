/*
 * Starts a banner item with the font that getDefaultFont returns.
 */
#include "uikit/KAVMarqueeItem.h"

#include "network/SharedFunctions.h"

KAVMarqueeItem::KAVMarqueeItem()
    : m_titleFont(getDefaultFont())
{
}
