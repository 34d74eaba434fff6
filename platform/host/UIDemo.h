#pragma once
// A small show of the UI stand-in: a screen with a navigation bar, Chinese labels, buttons and a picture;
// its button pushes a second screen, whose back button pops it. In a window when asked for one, else
// headless, writing a screenshot of each step.
#include <string>

class UIButton;
class UINavigationController;

class UIDemo {
public:
    // Builds the demo's window and screens.
    static void build();
    // Headless: the first screen, the pushed screen, and the first screen again after the pop, written
    // as 1-home.png, 2-pushed.png and 3-popped.png into the folder. Answers false when a step fails.
    static bool writeScreenshots(const std::string& folder);
    // Lets go of the demo's window and screens.
    static void tearDown();
    // The first screen's button that opens the second, and the stack (null before build).
    static UIButton* detailButton();
    static UINavigationController* navigationController();
    // In a window until it is closed; answers the exit status (1 when no window could be opened).
    static int runInWindow();
};
