#pragma once
// Objects let go while a call runs are released when the call is over, as the platform's autorelease
// pool does for a turn of the main loop: a screen popped, replaced or dismissed, a view removed from its
// superview, from inside one of its own calls lives until that call returns. The run loop opens a pool
// around every task and timer it runs, the window around every touch it handles, and each place that
// calls out to a screen's code around that call; pools nest, and each releases what went into it while
// it was the innermost one. With no pool open, a reference handed over is released at once.
// Per thread; main thread in practice.
#include <memory>

class NSAutoreleasePool {
public:
    NSAutoreleasePool();
    // Releases what was handed over while this pool was the innermost, the last first.
    ~NSAutoreleasePool();
    NSAutoreleasePool(const NSAutoreleasePool&) = delete;
    NSAutoreleasePool& operator=(const NSAutoreleasePool&) = delete;

    // Keeps the reference until the innermost open pool ends.
    static void autorelease(std::shared_ptr<const void> object);
    // How many references the open pools hold.
    static size_t pendingCount();
};
