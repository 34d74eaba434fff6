#pragma once
// The first-use guide's pictures shared by the watch list and its editor. Main thread only.
#include <functional>
#include <string>

// One picture over the whole screen, going on at a single tap: a tap on it runs `next`, its close button
// ends the chain (the application's guide number becomes 0).
void showWatchListGuidePicture(const std::string& name, std::function<void()> next);
