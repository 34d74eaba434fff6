#pragma once
// A stand-in for a screen that a later part of the app builds: titled as that screen, it shows "即将推出"
// (coming soon), so that every menu entry and entry point leads somewhere. A top-level placeholder (one the
// drawer opens) has the drawer button and lets the drawer be swiped open while it is on top, as the real
// top-level screens do. It notes the shell's requests it receives, for tests. Main thread only.
#include "shell/KAVViewControllers.h"

#include <string>
#include <vector>

class KAVPlaceholderViewController : public KAVViewControllers {
public:
    static constexpr const char* kComingSoon = "即将推出";

    KAVPlaceholderViewController(std::string className, const std::string& title, bool topLevel);

    const std::string& className() const { return m_className; }
    bool isTopLevel() const { return m_topLevel; }
    // The shell's requests received so far ("callSearch", "setCurrentTradeType:0", ...).
    const std::vector<std::string>& receivedMessages() const { return m_received; }

    void viewWillDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    void note(std::string message) { m_received.push_back(std::move(message)); }

private:
    std::string m_className;
    bool m_topLevel { false };
    std::vector<std::string> m_received;
};
