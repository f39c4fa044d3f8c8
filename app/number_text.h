#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace app {

// A command-line value or script argument that cannot be used; the message says why.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `text` quoted for an error message: printable characters only, and a long text cut short,
// so a message stays one short line whatever was typed.
std::string inQuotes(std::string_view text);

// A decimal whole number from `low` to `high`: an optional '-' and digits, nothing else, and
// no leading zero (so "010" is never taken for 8 or for 10). Throws InputError naming `what`.
std::int64_t readWholeNumber(std::string_view text, std::int64_t low, std::int64_t high,
                             std::string_view what);
// A random seed: a whole number from 0 to 2^64 - 1, written as readWholeNumber asks.
std::uint64_t readSeed(std::string_view text);
// A finite decimal number from `low` to `high` ("1.5", "2e3"; never "nan" or "inf").
double readNumber(std::string_view text, double low, double high, std::string_view what);
// A finite number that a 32-bit float holds, rounded to the nearest float.
float readFloat(std::string_view text, std::string_view what);

}  // namespace app
