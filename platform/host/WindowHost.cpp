/*
 * Shows the screen in an SDL window and turns mouse, wheel and keyboard into touches and text for
 * the application. Each step waits for an event no longer than the next timer allows, handles the
 * queued events, turns the main run loop once and redraws if the frame schedule finds a frame due.
 * A frame is rendered by cairo in memory and copied through one streaming texture. Mouse positions
 * arrive in window pixels and are divided by the scale that open chose.
 */
#include "platform/host/WindowHost.h"

#include "platform/foundation/NSAutoreleasePool.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/host/ScreenRenderer.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"

#include <SDL2/SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
// Touch ids of the mouse and of the wheel's drags.
constexpr int kMouseFinger = 1;
// Differs from the mouse's id, so that a turn of the wheel while a button is held is a touch of
// its own and does not disturb the press.
constexpr int kWheelFinger = 2;
// Points the content moves per notch of the wheel.
constexpr double kWheelStep = 40;
}

// Harmless after run has closed already, since close clears each pointer it frees.
WindowHost::~WindowHost()
{
    close();
}

bool WindowHost::displayAvailable()
{
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (wayland && *wayland);
}

void WindowHost::scrollWheel(double x, double y, double notchesX, double notchesY)
{
    const CGPoint from = CGPointMake(x, y);
    // One notch of -1 vertically drags from the pointer up by 40 points, in moves of 10, 20, 30
    // and 40; the horizontal direction is reversed.
    const double dy = notchesY * kWheelStep, dx = -notchesX * kWheelStep;
    auto& app = UIApplication::sharedApplication();
    // When nothing takes the touch, no moves or end are sent.
    if (app.sendTouch(kWheelFinger, UITouchPhase::Began, from)) {
        for (int i = 1; i <= 4; ++i)
            app.sendTouch(kWheelFinger, UITouchPhase::Moved, CGPointMake(from.x + dx * i / 4, from.y + dy * i / 4));
        app.sendTouch(kWheelFinger, UITouchPhase::Ended, CGPointMake(from.x + dx, from.y + dy));
    }
}

bool WindowHost::open(const std::string& title)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return false;
    // Window and texture are sized from the screen as it is now, so the screen must have its final
    // size before this call.
    CGSize points = UIScreen::mainScreen().bounds().size;
    SDL_DisplayMode mode;
    m_scale = 2;
    // A 568 point screen needs 568 * 2 + 80 = 1216 pixels for scale 2: a display 1080 high gets
    // scale 1, one 1440 high keeps 2. An unknown display size also keeps 2.
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0 && mode.h < points.height * 2 + 80)
        m_scale = 1;
    m_width = static_cast<int>(points.width * m_scale);
    m_height = static_cast<int>(points.height * m_scale);
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_width, m_height, SDL_WINDOW_SHOWN);
    // SDL is shut down here directly because close does so only when there is a window.
    if (!m_window) {
        SDL_Quit();
        return false;
    }
    m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (!m_renderer)
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        close();
        return false;
    }
    // This format matches cairo's 32-bit ARGB pixels in native byte order, so redraw can hand over
    // the rows without converting them.
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, m_width, m_height);
    SDL_StartTextInput();
    // What the system would open (a store page, a phone number) shows as a banner with its address.
    URLOpener::shared().setSystemHandler([](const std::string& url) { ScreenRenderer::showBanner("系统打开", url); });
    m_running = true;
    m_frames.setNeedsFrame();
    return m_texture != nullptr;
}

void WindowHost::close()
{
    // Freed in the reverse of the order they were made: the texture belongs to the renderer, and
    // the renderer to the window.
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_window) {
        SDL_DestroyWindow(m_window);
        SDL_Quit();
    }
    m_texture = nullptr;
    m_renderer = nullptr;
    m_window = nullptr;
    m_running = false;
    URLOpener::shared().setSystemHandler(nullptr);
}

int WindowHost::run()
{
    while (step(1.0 / 60))
        ;
    close();
    return 0;
}

bool WindowHost::step(double maxWaitSeconds)
{
    if (!m_running || !m_window)
        return false;
    SDL_Event event;
    // Sleep no longer than the next timer; posted work from other threads is picked up each round.
    double wait = maxWaitSeconds;
    // While something moves, a frame every 60th of a second.
    if (UIView::animationsInFlight() || ScreenRenderer::bannerShowing())
        wait = std::min(wait, 1.0 / 60);
    // An overdue timer gives a negative time, which is raised to zero so the step does not wait at
    // all.
    if (auto next = NSRunLoop::main().secondsUntilNextTimer())
        wait = std::min(wait, std::max(0.0, *next));
    // Cut to whole milliseconds: a 60th of a second waits 16, and anything below one millisecond
    // only polls.
    int waitMs = static_cast<int>(wait * 1000);
    if (SDL_WaitEventTimeout(&event, waitMs)) {
        handleEvent(&event);
        // The rest of the queue is emptied before drawing, so a burst of mouse moves costs one
        // frame. A quit stops it early.
        while (m_running && SDL_PollEvent(&event))
            handleEvent(&event);
    }
    // Zero because the waiting was already done above, on the events.
    NSRunLoop::main().runOnce(0);
    if (m_running)
        redraw();
    return m_running;
}

void WindowHost::sendMouse(int phase, int x, int y)
{
    CGPoint p = CGPointMake(x / m_scale, y / m_scale);
    // A firm press starts as a touch and presses harder at once: the right button as far as a preview,
    // ctrl with either button all the way (committing a preview).
    double force = m_firm == 2 ? 480.0 / 72.0 : m_firm == 1 ? 0.6 * 480.0 / 72.0 : 1;
    // The force is about 6.67 with ctrl, 4 for the right button and 1 for a plain press.
    UIApplication::sharedApplication().sendTouch(kMouseFinger, static_cast<UITouchPhase>(phase), p, force);
    m_frames.setNeedsFrame();
}

void WindowHost::handleEvent(const void* raw)
{
    // An event is a turn of the phone's main loop: what its handlers let go of lives until it is handled.
    NSAutoreleasePool pool;
    const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
    switch (event.type) {
    case SDL_QUIT:
        m_running = false;
        break;
    case SDL_WINDOWEVENT:
        // An uncovered window needs its picture again although no view has changed, so the frame
        // is asked for here.
        m_frames.setNeedsFrame();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT) {
            // Fixed at the press and kept until the release, so letting go of ctrl midway does not
            // change the force. Ctrl wins over the right button.
            m_firm = (SDL_GetModState() & KMOD_CTRL) ? 2 : event.button.button == SDL_BUTTON_RIGHT ? 1 : 0;
            m_mouseDown = true;
            sendMouse(static_cast<int>(UITouchPhase::Began), event.button.x, event.button.y);
            if (m_firm)
                sendMouse(static_cast<int>(UITouchPhase::Moved), event.button.x, event.button.y);
        }
        break;
    case SDL_MOUSEMOTION:
        // Motion without a button held is dropped, as a finger cannot hover.
        if (m_mouseDown)
            sendMouse(static_cast<int>(UITouchPhase::Moved), event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (m_mouseDown && (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT)) {
            m_mouseDown = false;
            sendMouse(static_cast<int>(UITouchPhase::Ended), event.button.x, event.button.y);
            // Cleared only after the end is sent, which still carries the force of the press.
            m_firm = 0;
        }
        break;
    case SDL_MOUSEWHEEL: {
        // A notch of the wheel is a short drag under the pointer.
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        scrollWheel(mx / m_scale, my / m_scale, event.wheel.x, event.wheel.y);
        m_frames.setNeedsFrame();
        break;
    }
    case SDL_TEXTINPUT:
        if (auto* responder = UIResponder::currentFirstResponder()) {
            // Holds the responder through the call, since inserting text may make its owner let go
            // of it. The lock gives null, and does not throw, for one that no shared pointer owns.
            auto keep = responder->weak_from_this().lock();
            responder->insertText(event.text.text);
        }
        break;
    case SDL_KEYDOWN:
        if (auto* responder = UIResponder::currentFirstResponder()) {
            auto keep = responder->weak_from_this().lock();
            // Backspace and return do not come as text input, so they are passed on from the key
            // press.
            if (event.key.keysym.sym == SDLK_BACKSPACE)
                responder->deleteBackward();
            else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
                responder->insertText("\n");
        }
        break;
    default:
        break;
    }
}

void WindowHost::redraw()
{
    if (!m_frames.frameDue())
        return;
    auto context = ScreenRenderer::render(m_scale);
    m_frames.frameDrawn();
    // The surface still belongs to the context, which therefore has to live until the pixels are
    // copied. Cairo asks for the flush before its memory is read directly.
    cairo_surface_t* surface = cairo_get_target(context->cairo());
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    if (!data)
        return;
    SDL_UpdateTexture(m_texture, nullptr, data, stride);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
}
