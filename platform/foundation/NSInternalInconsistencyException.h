#pragma once
// A caller's mistake that the phone platform stops the app for (an update that disagrees with the data,
// a state that cannot be): here it is written to the error log, naming what disagreed, and handed to a
// handler that a test harness installs to fail the test. Main thread only.
#include <functional>
#include <string>

class NSInternalInconsistencyException {
public:
    using Handler = std::function<void(const std::string& reason)>;

    // Logs the reason and tells the handler, if any.
    static void raise(const std::string& reason);
    // Answers the handler it replaces; an empty one only logs.
    static Handler setHandler(Handler handler);
};
