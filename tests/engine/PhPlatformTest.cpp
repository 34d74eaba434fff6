/*
 * Checks the engine's platform helpers one group at a time: the growing array, wide and byte text,
 * printf-like formatting, colours, and calendar time. Most tests walk a table of inputs and
 * expected results, so a new case is usually one more row. Output buffers are often filled with
 * marker characters first, which shows up both a missing terminator and a write past the stated
 * capacity. Most tests stand alone, but the clock test replaces the process-wide clock and time
 * zone and has to put both back before it ends.
 */
#include "engine/CTimePh.h"
#include "engine/PhColor.h"
#include "engine/PhFormat.h"
#include "engine/PhText.h"
#include "engine/phvector.h"
#include "network/PhTime.h"

#include "platform/foundation/ManualClock.h"
#include "platform/foundation/NSTimeZone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <string>

namespace {

// Makes EXPECT_EQ compare characters instead of pointers. The text must be non-null and
// terminated, because the string constructor reads up to the first zero unit.
std::u16string wide(const char16_t* text) { return text; }

// The non-zero default of format tells a properly constructed element from memory that was merely
// zeroed.
struct Slot {
    int a { 0 };
    int format { 5 };
};

TEST(phvector, GrowsInStepsOfEightAndShrinksOnlyTheCount)
{
    phvector<int> v;
    EXPECT_EQ(v.m_iCur, 0);
    EXPECT_EQ(v.m_iMaxCount, 0);
    EXPECT_EQ(v.m_pData, nullptr);
    struct Step { int adds; int count; int capacity; };
    // Each row adds to the same vector, so counts accumulate: 1 element allocates 8 slots, 8 fill
    // them, the 9th moves to 16 and the 17th to 24.
    const Step steps[] = { { 1, 1, 8 }, { 7, 8, 8 }, { 1, 9, 16 }, { 7, 16, 16 }, { 1, 17, 24 } };
    // Runs on across the steps, so element i always holds i and the later loop can tell whether
    // every reallocation carried the old elements over.
    int next = 0;
    for (const Step& s : steps) {
        for (int i = 0; i < s.adds; ++i)
            v.Add(next++);
        EXPECT_EQ(v.m_iCur, s.count);
        EXPECT_EQ(v.m_iMaxCount, s.capacity);
    }
    for (int i = 0; i < v.m_iCur; ++i)
        EXPECT_EQ(v.m_pData[i], i);

    v.SetSize(3);
    EXPECT_EQ(v.m_iCur, 3);
    EXPECT_EQ(v.m_iMaxCount, 24);
    v.SetSize(20); // within the allocation: no reallocation
    EXPECT_EQ(v.m_iMaxCount, 24);
    // One more than the 24 slots available, so the capacity goes up to the next multiple of eight,
    // 32.
    v.SetSize(25);
    EXPECT_EQ(v.m_iMaxCount, 32);
    v.SetCapacity(10); // never shrinks
    EXPECT_EQ(v.m_iMaxCount, 32);
    // A negative size counts as zero.
    v.SetSize(-4);
    EXPECT_EQ(v.m_iCur, 0);
    // Zero is the exception to never shrinking: it releases the allocation and returns the vector
    // to its initial state, null pointer included.
    v.SetCapacity(0);
    EXPECT_EQ(v.m_iCur, 0);
    EXPECT_EQ(v.m_iMaxCount, 0);
    EXPECT_EQ(v.m_pData, nullptr);
}

TEST(phvector, NewSlotsTakeTheElementDefaultsAndAssignKeepsAllocation)
{
    phvector<Slot> v;
    v.SetSize(3);
    EXPECT_EQ(v.m_iMaxCount, 8);
    // Runs to the capacity, not the count: the five spare slots beyond the three in use must hold
    // constructed elements too.
    for (int i = 0; i < v.m_iMaxCount; ++i)
        EXPECT_EQ(v.m_pData[i].format, 5);

    phvector<Slot> empty;
    // Assigning an empty vector clears the count but keeps the eight slots for reuse.
    v.Assign(empty);
    EXPECT_EQ(v.m_iCur, 0);
    EXPECT_EQ(v.m_iMaxCount, 8);
    EXPECT_NE(v.m_pData, nullptr);

    phvector<int> a, b;
    for (int i = 0; i < 10; ++i)
        a.Add(i * i);
    b.Assign(a);
    ASSERT_EQ(b.m_iCur, 10);
    // Ten elements need two blocks of eight, so the copy gets 16 slots in a buffer of its own.
    EXPECT_EQ(b.m_iMaxCount, 16);
    EXPECT_EQ(b.m_pData[9], 81);
    EXPECT_NE(a.m_pData, b.m_pData);

    // Adding an element of the vector itself survives the reallocation.
    phvector<std::u16string> texts;
    // Eight elements fill the first allocation exactly. The next Add must therefore reallocate
    // while its argument still names an element of the old buffer.
    for (int i = 0; i < 8; ++i)
        texts.Add(u"text");
    texts.Add(texts.m_pData[0]);
    EXPECT_EQ(texts.m_pData[8], u"text");
}

TEST(PhText, CopiesAndComparesWideText)
{
    // Here n is the whole capacity with the terminator counted in, so n = 3 leaves room for "ab"
    // only. A null source gives empty text.
    struct Copy { int32_t n; const char16_t* src; const char16_t* expected; };
    const char16_t* forty = u"0123456789012345678901234567890123456789";
    const Copy copies[] = {
        { 1, u"abc", u"" },
        { 4, u"abc", u"abc" },
        { 3, u"abc", u"ab" },
        { 32, forty, u"0123456789012345678901234567890" },
        { 5, nullptr, u"" },
    };
    for (const Copy& c : copies) {
        char16_t buffer[48];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        wideStrCopyN(buffer, c.n, c.src);
        EXPECT_EQ(wide(buffer), c.expected) << "n=" << c.n;
        // buffer[n] is the first unit outside the stated capacity and must keep its marker. The
        // buffer therefore has to stay larger than the biggest n in the table, 32.
        EXPECT_EQ(buffer[c.n], u'#') << "wrote past the capacity, n=" << c.n;
    }
    char16_t untouched[2] = { u'x', 0 };
    // With capacity 0 there is no room even for a terminator, so nothing may be written.
    wideStrCopyN(untouched, 0, u"abc");
    EXPECT_EQ(untouched[0], u'x');

    struct Compare { const char16_t* a; const char16_t* b; int32_t expected; };
    // The answer is exactly -1, 0 or 1, not just a sign. Units compare as unsigned, which puts
    // 0xffff above 'a', and null equals empty text.
    const Compare compares[] = {
        { u"abc", u"abd", -1 }, { u"abc", u"abc", 0 }, { u"ab", u"abc", -1 }, { u"abd", u"abc", 1 },
        { u"", u"", 0 }, { u"\xffff", u"a", 1 }, { u"中", u"a", 1 }, { nullptr, u"", 0 },
    };
    for (const Compare& c : compares)
        EXPECT_EQ(wideStrCmp(c.a, c.b), c.expected);

    EXPECT_EQ(wideStrLen(u"中Aa8"), 4);
    EXPECT_EQ(wideStrLen(u""), 0);
    EXPECT_EQ(wideStrLen(nullptr), 0);
}

TEST(PhText, ConvertsUtf8AndRefusesInvalidBytes)
{
    struct Case { const char* src; int32_t n; const char16_t* expected; };
    // Unlike in wideStrCopyN, n counts text units without the terminator: n = 3 yields all of
    // "abc", so the buffer needs n + 1 units. One invalid sequence empties the whole result, even
    // when valid characters precede it, as "ab" does before the cut sequence.
    const Case cases[] = {
        { "abc", 16, u"abc" },
        { "1.23亿", 16, u"1.23亿" },
        { "abcdef", 3, u"abc" },
        { "\xff" "abc", 16, u"" },         // invalid lead byte
        { "ab\xe4\xb8", 16, u"" },         // cut sequence
        { "\xc0\xaf", 16, u"" },           // overlong
        { "\xed\xa0\x80", 16, u"" },       // a surrogate written as UTF-8
        { "a\xf0\x9f\x98\x80", 2, u"a" },  // a pair is never split at the cut
        { "a\xf0\x9f\x98\x80", 3, u"a\xd83d\xde00" },
    };
    for (const Case& c : cases) {
        char16_t buffer[20];
        // The return value is 1 for the refused inputs as well, so a caller can recognise a
        // refusal only by the empty text.
        EXPECT_EQ(cStringToWide(c.src, buffer, c.n), 1);
        EXPECT_EQ(wide(buffer), c.expected) << c.src;
    }
}

TEST(PhText, AppendsBytesWithinCapacity)
{
    // n is the size of the whole destination, not the number of bytes to append: "ab" plus "cdef"
    // in 4 bytes leaves "abc" and the terminator.
    struct Case { const char* start; int32_t n; const char* src; const char* expected; };
    const Case cases[] = {
        { "ab", 8, "cd", "abcd" },
        { "ab", 4, "cdef", "abc" },
        { "", 1, "x", "" },            // room only for the terminator
        { "abcdefgh", 4, "x", "abc" }, // an unterminated start is ended at the last byte
    };
    for (const Case& c : cases) {
        char buffer[16] = { 0 };
        std::snprintf(buffer, sizeof buffer, "%s", c.start);
        // Puts a marker right after the starting terminator. With "ab" it sits at index 3, exactly
        // where the terminator of the cut result "abc" belongs, so a forgotten terminator would
        // read as "abc#".
        buffer[std::string(c.start).size() + 1] = '#';
        strCatN(buffer, c.n, c.src);
        EXPECT_STREQ(buffer, c.expected);
    }
    char bytes[4] = { 1, 1, 1, 1 };
    EXPECT_EQ(fillBytes(bytes, 7, 3), bytes);
    EXPECT_EQ(bytes[2], 7);
    EXPECT_EQ(bytes[3], 1);
    // A negative count writes nothing, so the 7 from the earlier fill remains.
    fillBytes(bytes, 0, -1);
    EXPECT_EQ(bytes[0], 7);
    EXPECT_TRUE(isDecimalDigit('0'));
    EXPECT_TRUE(isDecimalDigit('9'));
    EXPECT_FALSE(isDecimalDigit('a'));
    EXPECT_FALSE(isDecimalDigit('/'));
}

TEST(PhText, FormatsNumbersWithUnits)
{
    struct Case { unsigned d; bool units, dash, percent; float value; const char16_t* expected; };
    const float inf = std::numeric_limits<float>::infinity();
    // With units on, the size of the value picks the decimals and d is ignored: 123456789 gives
    // two with 亿, 123456 gives one with 万, while 99999 stays plain and uses d. Without units, zero
    // decimals truncate, so -3.7 gives -3, and d = 7 acts like 0. The dash flag turns zero and
    // kPhNoValue into "-"; NaN and infinity become "-" without it, and no percent sign follows.
    const Case cases[] = {
        { 0, true, false, false, 123456789.0f, u"1.23亿" },
        { 0, true, false, false, 123456.0f, u"12.3万" },
        { 2, true, false, false, 99999.0f, u"99999.00" },
        { 0, false, false, false, -3.7f, u"-3" },
        { 0, false, true, true, 0.0f, u"-" },
        { 2, false, true, false, kPhNoValue, u"-" },
        { 0, true, false, false, -150000.0f, u"-15.0万" },
        { 0, true, false, false, 100000000.0f, u"1.00亿" },
        { 0, true, false, true, 100000000.0f, u"1.00亿%" },
        { 2, false, false, true, 1.5f, u"1.50%" },
        { 7, false, false, false, 12.75f, u"12" },
        { 5, false, false, false, 0.5f, u"0.50000" },
        { 2, false, false, false, kPhNoValue, u"3402823466385288" }, // cut at 16 units
        { 0, false, false, false, -kPhNoValue, u"-922337203685477" },
        { 2, false, false, false, std::nanf(""), u"-" },
        { 0, true, false, true, inf, u"-" },
        { 0, false, false, false, -inf, u"-" },
    };
    for (const Case& c : cases) {
        // Sixteen units and the terminator, the longest result the formatter produces in this
        // table.
        char16_t buffer[17];
        formatNumberWithUnit(c.d, buffer, c.units, c.dash, c.percent, c.value);
        EXPECT_EQ(wide(buffer), c.expected) << c.value;
    }
}

// Goes through the argument-list formatter, also for formats the compiler's printf check would flag.
int32_t viaList(char* dst, int32_t n, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Capacity comes before the destination here, the reverse of formatText and of this helper's
    // own parameters.
    int32_t count = vformatText(n, dst, format, args);
    va_end(args);
    return count;
}

TEST(PhFormat, FormatsBytesLikePrintf)
{
    struct Case { int32_t count; std::string got; int32_t expectedCount; const char* expected; };
    char b[64];
    std::vector<Case> cases;
    // The argument call has already filled b when the body runs, and b is copied at once because
    // the next call overwrites it. The expected count is simply the length of the expected text.
    auto add = [&](int32_t count, const char* expected) {
        cases.push_back({ count, b, static_cast<int32_t>(std::string(expected).size()), expected });
    };
    add(formatText(b, 64, "%5.2f", 3.14159), " 3.14");
    add(formatText(b, 64, "%-4d|", 7), "7   |");
    add(formatText(b, 64, "%04x", 255), "00ff");
    add(formatText(b, 64, "%d", -12), "-12");
    add(formatText(b, 64, "%+d % d %+d", 5, 5, -5), "+5  5 -5");
    // Differs from C in one place: %.0d of zero prints "0" where printf prints nothing. A minus
    // flag cancels zero padding, so -42 is padded with blanks on the right.
    add(viaList(b, 64, "%.3d|%.0d|%05d|%-05d|", 7, 0, -42, -42), "007|0|-0042|-42  |");
    // A negative * width means left alignment, and a negative * precision counts as none given.
    add(formatText(b, 64, "%*d|%*d|%.*d", 4, 1, -4, 2, -3, 9), "   1|2   |9");
    // The h modifier keeps 16 bits: 70000 - 65536 = 4464.
    add(viaList(b, 64, "%hd %hu %ld", 70000, 70000, -5000000000L), "4464 4464 -5000000000");
    add(formatText(b, 64, "%u %o %#o %X %#x", 4000000000u, 8u, 8u, 0xabcu, 255u), "4000000000 10 010 ABC 0xff");
    add(formatText(b, 64, "%p", reinterpret_cast<void*>(0x1234)), "0000000000001234");
    // %c keeps the low byte, so 0x142 prints as 0x42, 'B'.
    add(viaList(b, 64, "%c%c|%3c|", 'A', 0x142, 'z'), "AB|  z|");
    add(formatText(b, 64, "%s|%.2s|%5s|%-5s|", "abc", "abc", "ab", "ab"), "abc|ab|   ab|ab   |");
    // 2.25 and 2.5 are exact in binary, so these are true ties and round to the even digit: 2.2
    // and 2.
    add(formatText(b, 64, "%f|%.1f|%8.3f|%.0f", 1.5, 2.25, -1.0, 2.5), "1.500000|2.2|  -1.000|2");
    // An unknown conversion and a lone percent sign at the end are copied through as text.
    add(viaList(b, 64, "100%% %q %"), "100% %q %");
    // NaN and both infinities print as a dash padded to the width; the precision and the sign are
    // dropped.
    add(formatText(b, 64, "%5.2f|%f|%3f", NAN, HUGE_VAL, -HUGE_VAL), "    -|-|  -");
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected);
        EXPECT_EQ(c.count, c.expectedCount) << c.expected;
    }

    // A full buffer keeps a terminated prefix and answers -1.
    struct Cut { int32_t n; const char* format; int32_t count; const char* expected; };
    // The count excludes the terminator, so "abc" just fits in 4 bytes and returns 3, while "abcd"
    // is cut and returns -1.
    const Cut cuts[] = { { 4, "%d", -1, "123" }, { 4, "abc", 3, "abc" }, { 4, "abcd", -1, "abc" }, { 1, "a", -1, "" } };
    for (const Cut& c : cuts) {
        std::fill(std::begin(b), std::end(b), '#');
        EXPECT_EQ(viaList(b, c.n, c.format, 12345), c.count) << c.format;
        EXPECT_STREQ(b, c.expected);
    }
    std::fill(std::begin(b), std::end(b), '#');
    EXPECT_EQ(formatText(b, 0, "abc"), -1);
    EXPECT_EQ(b[0], '#');

    int written = 0;
    long writtenLong = 0;
    // %n stores the number of characters produced so far and prints nothing: 3 after "abc", 6
    // after " de", and 7 in total with the final "f".
    EXPECT_EQ(formatText(b, 64, "abc%n de%lnf", &written, &writtenLong), 7);
    EXPECT_EQ(written, 3);
    EXPECT_EQ(writtenLong, 6);

    // A width far beyond any buffer neither allocates nor overflows.
    EXPECT_EQ(formatText(b, 8, "%*d", 1000000000, 1), -1);
    // Seven blanks of the padding fill the 8 bytes, and the digit itself is never reached.
    EXPECT_EQ(std::string(b), "       ");
}

TEST(PhFormat, FormatsWideTextAndArgumentLists)
{
    char bytes[16];
    EXPECT_EQ(viaList(bytes, 16, "%02d/%02d", 3, 7), 5);
    EXPECT_STREQ(bytes, "03/07");

    struct Case { int32_t count; std::u16string got; int32_t expectedCount; const char16_t* expected; };
    char16_t w[32];
    std::vector<Case> cases;
    // Members in braces are evaluated left to right, so the call has filled w before w is copied
    // into got. With parentheses that order would not be guaranteed.
    cases.push_back({ formatWideText(w, 32, u"%02d/%02d", 3, 7), w, 5, u"03/07" });
    cases.push_back({ formatWideText(w, 32, u"%04d", 2016), w, 4, u"2016" });
    // Widths count UTF-16 units: 中 is one unit and gets two blanks, making 7 in all.
    cases.push_back({ formatWideText(w, 32, u"%s:%-3s|", u"涨幅", u"中"), w, 7, u"涨幅:中  |" });
    cases.push_back({ formatWideText(w, 32, u"%.2f%%", 12.345), w, 6, u"12.35%" });
    cases.push_back({ formatWideText(w, 32, u"%.2f", std::nan("")), w, 1, u"-" });
    cases.push_back({ formatWideText(w, 4, u"价格%d", 123), w, -1, u"价格1" });
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected);
        EXPECT_EQ(c.count, c.expectedCount) << std::string(c.got.begin(), c.got.end());
    }
    EXPECT_EQ(formatWideText(w, 0, u"x"), -1);
}

TEST(PhColor, MakesInvertsAndBlendsColours)
{
    // Components keep their low byte, so 0x112 becomes 0x12. Red lies in the lowest byte and alpha
    // in the highest.
    EXPECT_EQ(makeColor(0x112, 0x34, 0x56, 0xff), 0xff563412u);
    EXPECT_EQ(makeColor(53, 53, 53, 0), 0x353535u);
    EXPECT_EQ(invertColor(0xff102030u), 0x00efdfcfu);

    const uint32_t from = makeColor(0, 100, 200, 0x7f);
    const uint32_t to = makeColor(90, 0, 255, 0);
    struct Case { int step, steps; uint32_t expected; };
    // Steps count from 1, so step 1 is from, and so are steps outside the range, with its alpha
    // kept. Step 2 of 2 stays at from too. Step 10 of 10 returns to itself: nine truncated
    // increments would end at 90, 1, 254 instead of 90, 0, 255. Step 5 adds four increments: 0 +
    // 40, 100 - 44, 200 + 24.
    const Case cases[] = {
        { 1, 10, from }, { 0, 10, from }, { 11, 10, from }, { 2, 2, from }, { 5, 0, from }, { 3, -1, from },
        { 10, 10, to },
        // (to - from) / 9 truncates toward zero: red +10, green -11, blue +6 per step
        { 2, 10, makeColor(10, 89, 206, 0) },
        { 5, 10, makeColor(40, 56, 224, 0) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(blendColor(from, to, c.step, c.steps), c.expected) << c.step << "/" << c.steps;
}

TEST(PhColor, PointInRectIncludesEdgesAndReversedRects)
{
    const T_phRect rect { 10, 20, 30, 40 };
    // The same corners swapped. Both rectangles must give the same answers, so the test cannot
    // rely on the first corner being the smaller one.
    const T_phRect reversed { 30, 40, 10, 20 };
    struct Case { T_phPoint p; bool inside; };
    const Case cases[] = {
        { { 10, 20 }, true }, { { 30, 40 }, true }, { { 20, 30 }, true },
        { { 9, 30 }, false }, { { 31, 30 }, false }, { { 20, 19 }, false }, { { 20, 41 }, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(phPtInRect(rect, c.p), c.inside) << c.p.x << "," << c.p.y;
        EXPECT_EQ(phPtInRect(reversed, c.p), c.inside) << c.p.x << "," << c.p.y;
    }
}

TEST(PhTime, ConvertsSecondsAndCalendarBothWays)
{
    // Fields follow struct tm: years from 1900, months from 0, weekdays from Sunday as 0, and days
    // of the year from 0.
    struct Case { int64_t seconds; int year, month, day, hour, minute, second, weekday, yearDay; };
    const Case cases[] = {
        { 0, 70, 0, 1, 0, 0, 0, 4, 0 },
        { 951782400, 100, 1, 29, 0, 0, 0, 2, 59 },      // 2000-02-29
        { 1456790400, 116, 2, 1, 0, 0, 0, 2, 60 },      // 2016-03-01
        { 1483228799, 116, 11, 31, 23, 59, 59, 6, 365 }, // the last second of leap year 2016
        { 4107542400, 200, 2, 1, 0, 0, 0, 1, 59 },      // 2100-03-01: 2100 is no leap year
        { -1, 69, 11, 31, 23, 59, 59, 3, 364 },         // before 1970
        { -2208988800, 0, 0, 1, 0, 0, 0, 1, 0 },        // 1900-01-01
    };
    for (const Case& c : cases) {
        T_phCalendar cal;
        EXPECT_EQ(secondsToDateTime(c.seconds, cal), c.yearDay) << c.seconds;
        EXPECT_EQ(cal.year, c.year) << c.seconds;
        EXPECT_EQ(cal.month, c.month) << c.seconds;
        EXPECT_EQ(cal.day, c.day) << c.seconds;
        EXPECT_EQ(cal.hour, c.hour) << c.seconds;
        EXPECT_EQ(cal.minute, c.minute) << c.seconds;
        EXPECT_EQ(cal.second, c.second) << c.seconds;
        EXPECT_EQ(cal.weekday, c.weekday) << c.seconds;
        EXPECT_EQ(dateTimeToSeconds(cal), c.seconds);
        // This function takes the full year and months from 1, hence the two offsets. A null
        // destination is allowed; the result is still returned.
        EXPECT_EQ(makeTimeSeconds(nullptr, c.year + 1900, c.month + 1, c.day, c.hour, c.minute, c.second),
            c.seconds);
    }

    // Every day from 1960 to 2040 agrees with the C library's UTC conversion.
    for (int64_t s = -315619200; s < 2208988800; s += 86400 + 3671) {
        // The stride is a day plus 3671 seconds, so the time of day shifts with every pass and the
        // round trip is tried at many hours, not only at midnight.
        time_t t = s;
        struct tm utc { };
        gmtime_r(&t, &utc);
        T_phCalendar cal;
        EXPECT_EQ(secondsToDateTime(s, cal), utc.tm_yday);
        // These stop at the first mismatch, since a calendar error would otherwise repeat through
        // thousands of passes.
        ASSERT_EQ(cal.year, utc.tm_year);
        ASSERT_EQ(cal.month, utc.tm_mon);
        ASSERT_EQ(cal.day, utc.tm_mday);
        ASSERT_EQ(cal.weekday, utc.tm_wday);
        ASSERT_EQ(dateTimeToSeconds(cal), s);
    }

    // A month outside 0-11 carries into the year; extreme seconds stay inside the fields.
    T_phCalendar odd;
    odd.year = 116;
    // Month 12 of 2016 is January 2017, and -1 below is December 2015.
    odd.month = 12;
    odd.day = 1;
    EXPECT_EQ(dateTimeToSeconds(odd), makeTimeSeconds(nullptr, 2017, 1, 1, 0, 0, 0));
    odd.month = -1;
    EXPECT_EQ(dateTimeToSeconds(odd), makeTimeSeconds(nullptr, 2015, 12, 1, 0, 0, 0));
    T_phCalendar far;
    // INT64_MAX seconds is about 292 billion years, beyond a 32-bit year, so only a large year and
    // a valid month are required.
    secondsToDateTime(INT64_MAX, far);
    EXPECT_GT(far.year, 1000000);
    EXPECT_GE(far.month, 0);
    EXPECT_LE(far.month, 11);
}

TEST(PhTime, SecondsToCalendarUsesTheCallersRecordOrTheSharedOne)
{
    T_phCalendar mine;
    EXPECT_EQ(secondsToCalendar(86400 * 31, &mine), &mine);
    EXPECT_EQ(mine.month, 1);
    // Without a record the result goes into one shared record that the next such call overwrites.
    // That is why shared->day reads 2 below, although the pointer was taken for day 1.
    T_phCalendar* shared = secondsToCalendar(0);
    EXPECT_EQ(shared->weekday, 4);
    EXPECT_EQ(secondsToCalendar(86400), shared);
    EXPECT_EQ(shared->day, 2);

    int64_t stored = 0;
    EXPECT_EQ(makeTimeSeconds(&stored, 2016, 3, 1, 9, 30, 0), 1456824600);
    EXPECT_EQ(stored, 1456824600);
    CTimePh t(2000, 1, 1, 9, 30, 15, 500);
    EXPECT_EQ(t.GetYear(), 2000);
    EXPECT_EQ(t.GetMonth(), 1);
    EXPECT_EQ(t.GetMinute(), 30);
    int64_t place = 0;
    // 946684800 for the start of 2000 plus 34215 for 9:30:15. The last constructor argument, 500,
    // adds nothing to the whole seconds.
    EXPECT_EQ(t.GetTime(&place), 946719015);
    EXPECT_EQ(place, 946719015);
    EXPECT_EQ(CTimePh().GetYear(), 0);
}

TEST(PhTime, CurrentTimeSecondsReadsTheLocalClockAsChinaTime)
{
    // The fraction is dropped, not rounded. Up to the switch to UTC, the expected values hold only
    // if the default time zone is eight hours ahead of UTC.
    auto clock = ManualClock::install(1456790400.75); // 2016-03-01 08:00:00.75 in Shanghai
    int64_t stored = 0;
    EXPECT_EQ(currentTimeSeconds(&stored), 1456790400);
    EXPECT_EQ(stored, 1456790400);
    EXPECT_EQ(currentTimeSeconds(), 1456790400);

    // Ten seconds apart across noon and across the end of a month differ by ten.
    // (11:59:55 on 2016-03-01 and 23:59:55 on 2016-02-29, Shanghai time)
    for (double start : { 1456804795.0, 1456761595.0 }) {
        // The pairs cross 12:00 and midnight before 1 March, where a 12-hour reading or a wrong
        // leap-day carry would break the difference of ten.
        clock->setNow(start);
        int64_t a = currentTimeSeconds();
        clock->setNow(start + 10);
        EXPECT_EQ(currentTimeSeconds() - a, 10);
    }

    // In another zone the reading is off by that zone's distance from UTC+8.
    NSTimeZone::setDefaultTimeZone(*NSTimeZone::timeZoneWithName("UTC"));
    clock->setNow(1456790400);
    // The UTC clock reads 00:00, and midnight in China falls 8 hours, or 28800 seconds, earlier.
    EXPECT_EQ(currentTimeSeconds(), 1456790400 - 28800);
    // Zone and clock are process-wide; left in place, they would make later tests run in UTC at a
    // frozen time.
    NSTimeZone::resetForTesting();
    Clock::setCurrent(nullptr);
}

TEST(PhTime, TickCountIsMonotonicFromTheFirstCall)
{
    int64_t first = tickCountMs();
    EXPECT_GE(first, 0);
    // Holds only while no earlier code in the same process called tickCountMs a second or more
    // before, because counting starts at the first call.
    EXPECT_LT(first, 1000);
    EXPECT_GE(tickCountMs(), first);
}

}
