#include "platform/host/FrameSchedule.h"

#include "platform/foundation/Clock.h"
#include "platform/host/ScreenRenderer.h"
#include "platform/ui/UIView.h"

bool FrameSchedule::frameDue()
{
    // Layout first: what it moves is part of this frame.
    ScreenRenderer::prepare();
    m_dueGeneration = UIView::displayGeneration();
    // The status bar's clock changes by the minute.
    m_dueMinute = static_cast<long>(Clock::current().now() / 60);
    // Every frame while animations run, and once more after the last has ended.
    bool animating = UIView::animationsInFlight() || ScreenRenderer::bannerShowing();
    bool due = m_needsFrame || animating || m_animating || m_dueMinute != m_drawnMinute || m_dueGeneration != m_drawnGeneration;
    m_animating = animating;
    return due;
}

void FrameSchedule::frameDrawn()
{
    ++m_framesDrawn;
    m_needsFrame = false;
    m_drawnGeneration = m_dueGeneration;
    m_drawnMinute = m_dueMinute;
}
