/*
 * Touches become keyboard requests, dropped silently once the weakly held target is gone.
 */
#include "uikit/RMQTScrollView.h"

void RMQTScrollView::touchesBegan(const UITouchSet&, UIEvent*)
{
    if (auto t = target())
        t->HideKeyBoard();
}
