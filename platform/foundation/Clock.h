#pragma once
// Where all time comes from: the system clock in the app, a manual clock in tests.
// Wall time is seconds since 1970 (UTC), as a double.
#include <memory>

class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;

    // The clock the process runs on (the system clock until a test sets another).
    static Clock& current();
    static void setCurrent(std::shared_ptr<Clock> clock);
};

class SystemClock : public Clock {
public:
    double now() const override;
};
