#pragma once
// The engine's text functions. Engine text is UTF-16 (char16_t units, zero-terminated, lengths in
// units); byte text is zero-terminated 8-bit text. Null texts read as empty.
#include <cstdint>

int32_t wideStrLen(const char16_t* text);
// Copies src with its terminator into at most n units; a source that does not fit is cut to n - 1.
void wideStrCopyN(char16_t* dst, int32_t n, const char16_t* src);
// -1, 0 or 1, comparing units as unsigned numbers.
int32_t wideStrCmp(const char16_t* a, const char16_t* b);
// UTF-8 to UTF-16, at most n units plus a terminator (dst holds n + 1); invalid UTF-8 gives "".
int32_t cStringToWide(const char* src, char16_t* dst, int32_t n);
// Appends src to the text in a buffer of n bytes, always leaving it terminated when n >= 1.
void strCatN(char* dst, int32_t n, const char* src);
void* fillBytes(void* buffer, int value, int32_t count);
bool isDecimalDigit(int code);

// Largest 32-bit float: the engine's "no value" in float series.
constexpr float kPhNoValue = 3.4028235e38f;

// Writes value as text (at most 16 units plus terminator) into dst, optionally with the units 万 and
// 亿, a dash for an empty value and a trailing percent sign.
void formatNumberWithUnit(unsigned decimals, char16_t* dst, bool useUnits, bool dashForEmpty,
    bool appendPercent, float value);
