/*
 * Takes the decimal point from a temporary std::locale, whose constructor throws
 * std::runtime_error on failure.
 */
#include "platform/system/user_locale.h"

#include <locale>
#include <stdexcept>

namespace platform {

char userDecimalSeparator() {
  try {
    return std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
  } catch (const std::runtime_error&) {
    return '.';
  }
}

}  // namespace platform
