#pragma once

// <charconv> with the floating-point std::to_chars (shortest round trip) and std::from_chars
// (general format), which the web toolchain's libc++ lacks. platform::portable holds a writer
// and reader on the C library that give the same text; they stand in for the missing ones.
#include <charconv>

namespace platform::portable {

// The shortest text that reads back as `value`: fixed or scientific, whichever is shorter
// (fixed on a tie), as std::to_chars(first, last, value) writes it.
std::to_chars_result toChars(char* first, char* last, double value);
std::to_chars_result toChars(char* first, char* last, float value);
// Reads a decimal number as std::from_chars(first, last, value) does: an optional '-', digits
// with an optional point and exponent, or inf / infinity / nan; no spaces, no '+'. Out of range
// leaves `value` as it was.
std::from_chars_result fromChars(const char* first, const char* last, double& value);
std::from_chars_result fromChars(const char* first, const char* last, float& value);

}  // namespace platform::portable

#if !defined(__cpp_lib_to_chars)
namespace std {
inline to_chars_result to_chars(char* first, char* last, double value) {
  return platform::portable::toChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return platform::portable::toChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return platform::portable::fromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return platform::portable::fromChars(first, last, value);
}
}  // namespace std
#endif
