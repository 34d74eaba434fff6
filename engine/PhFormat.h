#pragma once
// The engine's two printf-style formatters, one for byte text and one for UTF-16 text. Both stop at
// the buffer's capacity, leave a terminated text behind and then answer -1; otherwise they answer the
// number of units written without the terminator. Conversions: d i u o x X p c s n f F and %%, with
// the flags - + space # 0, width and precision (digits or *), and the lengths h, l, L.
#include <cstdarg>
#include <cstdint>

int32_t formatText(char* dst, int32_t n, const char* format, ...) __attribute__((format(printf, 3, 4)));
int32_t vformatText(int32_t n, char* dst, const char* format, va_list args);
int32_t formatWideText(char16_t* dst, int32_t n, const char16_t* format, ...);
int32_t vformatWideText(char16_t* dst, int32_t n, const char16_t* format, va_list args);
