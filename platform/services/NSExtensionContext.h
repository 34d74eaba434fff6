#pragma once
// What the host lends an app extension: opening a URL on the extension's behalf. By default the URL goes
// to the system's URL opener, which hands a URL of an application's scheme to that application. The
// completion handler runs on the main loop's next turn with whether the URL was taken. Main thread only.
#include <functional>
#include <string>

class NSExtensionContext {
public:
    using Opener = std::function<bool(const std::string& url)>;

    // A context that opens URLs with the given function instead of the system's URL opener.
    explicit NSExtensionContext(Opener opener = {});

    void openURL(const std::string& url, std::function<void(bool success)> completionHandler = {});

private:
    Opener m_opener;
};
