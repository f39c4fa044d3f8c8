/*
 * Decides whether a string is a plain web address by cutting off the scheme, checking every
 * character, then testing the host and port. Path, query and fragment get the character check
 * alone.
 */
#include "platform/system/address_opener.h"

#include <algorithm>

namespace platform {
namespace {

bool isHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool isOpenableAddress(std::string_view url) {
  std::string_view rest;
  if (url.starts_with("https://")) {
    rest = url.substr(8);
  } else if (url.starts_with("http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  // Printable ASCII only: no spaces, control characters or bytes a shell or opener might
  // read as something else.
  if (!std::all_of(url.begin(), url.end(), [](char c) { return c > ' ' && c < 0x7F; })) {
    return false;
  }
  const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
  const std::string_view authority = rest.substr(0, authorityEnd);
  const std::size_t colon = authority.find(':');
  // With no colon, npos makes the host the whole authority. An '@' fails the host or port check,
  // so addresses carrying a user name are refused.
  const std::string_view host = authority.substr(0, colon);
  if (host.empty() || !std::all_of(host.begin(), host.end(), isHostCharacter) ||
      host.front() == '.' || host.front() == '-') {
    return false;
  }
  if (colon != std::string_view::npos) {
    const std::string_view port = authority.substr(colon + 1);
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), isDigit)) {
      return false;
    }
  }
  return true;
}

}  // namespace platform
