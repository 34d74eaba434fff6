/*
 * Fills the label's bounds with the gradient before the base class draws, because the text would
 * otherwise be painted over; the flag picks the gradient.
 */
#include "uikit/KAVActionTitleLabel.h"

#include "uikit/KAVGradient.h"

void KAVActionTitleLabel::setIsBlack(bool black)
{
    if (black == m_isBlack)
        return;
    m_isBlack = black;
    setNeedsDisplay();
}

void KAVActionTitleLabel::drawRect(CGContext& context)
{
    auto gradient = m_isBlack ? KAVGradient::unifiedBlackGradient() : KAVGradient::unifiedNormalGradient();
    gradient->fillRect(bounds(), 90, context);
    UILabel::drawRect(context);
}
