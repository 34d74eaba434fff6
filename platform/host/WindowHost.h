#pragma once
// Shows the phone's screen in a real window (SDL2) and drives the main run loop: the left mouse button
// is a finger, the right button a firm press deep enough to preview, ctrl + click one pressed all the way
// (committing the preview), the wheel scrolls (as a short drag), and
// typed keys go to the first responder as text. The window is redrawn when FrameSchedule finds a frame
// due: whenever something visible changed, and about 60 times a second while view animations or layer
// transitions run; a screen at rest draws nothing. An address the
// system would open (no app took its scheme) shows in a banner across the top. Main thread only.
#include "platform/host/FrameSchedule.h"

#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class WindowHost {
public:
    WindowHost() = default;
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Whether a display is there to open a window on.
    static bool displayAvailable();
    // What the wheel does under the pointer at (x, y), in screen points: each notch is a short drag of the
    // content, `notchesY` > 0 towards its top, < 0 towards its end (and likewise sideways).
    static void scrollWheel(double x, double y, double notchesX, double notchesY);

    // Opens the window (pixels per point: 2, or 1 when the display is too small); false when SDL cannot.
    bool open(const std::string& title);
    // Runs until the window is closed or stop() is called; answers the exit status.
    int run();
    // Handles what is waiting, turns the run loop once and redraws if needed (for a caller's own loop).
    // Answers false once the window was closed.
    bool step(double maxWaitSeconds);
    void stop() { m_running = false; }
    // Frames drawn since the window opened.
    unsigned long long framesDrawn() const { return m_frames.framesDrawn(); }
    void close();

private:
    void redraw();
    void handleEvent(const void* event);
    void sendMouse(int phase, int x, int y);

    SDL_Window* m_window { nullptr };
    SDL_Renderer* m_renderer { nullptr };
    SDL_Texture* m_texture { nullptr };
    double m_scale { 2 };
    bool m_running { false };
    FrameSchedule m_frames;
    bool m_mouseDown { false };
    // 0 an ordinary touch, 1 a press deep enough for a preview, 2 all the way.
    int m_firm { 0 };
    int m_width { 0 };
    int m_height { 0 };
};
