#pragma once

namespace platform {

// The decimal separator of the user's locale for numbers (as LC_ALL, LC_NUMERIC or LANG name
// it): ',' under de_DE.UTF-8, '.' under C. A locale that is not installed reads as '.'. The
// process's own C and C++ locales are left as they are, so parsing and saving stay in C's.
char userDecimalSeparator();

}  // namespace platform
