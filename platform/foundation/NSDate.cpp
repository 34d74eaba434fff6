/*
 * Asks Clock::current() afresh on each call, so dates relative to now follow whichever clock is
 * current.
 */
#include "platform/foundation/NSDate.h"

#include "platform/foundation/Clock.h"

NSDate NSDate::date() { return NSDate(Clock::current().now()); }

NSDate NSDate::dateWithTimeIntervalSinceNow(double seconds) { return NSDate(Clock::current().now() + seconds); }

double NSDate::timeIntervalSinceNow() const { return m_since1970 - Clock::current().now(); }
