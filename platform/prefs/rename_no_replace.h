#pragma once

#include <string>

namespace platform {

// Renames `from` to `to`, never replacing an existing file; 0, or the errno of the failure.
// Where the system cannot promise that, the caller's check that the name is free stands in for
// it.
int renameNoReplace(const std::string& from, const std::string& to);

}  // namespace platform
