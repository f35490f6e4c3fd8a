#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A share link carries a teacher's set in its fragment, whatever address
// served the page: "#serie=" then the set's text compressed with raw DEFLATE
// (RFC 1951) and written in base64url without padding. The fragment never
// leaves the browser, so the link is the set and nothing is stored anywhere.
namespace sets {

// Whether the player named a link rather than a file: an address with a
// scheme ("https://…", "file://…"), or a bare fragment ("#serie=…").
bool IsLink(std::string_view argument);

// The set's text in a link. A text longer than `limit` bytes is inflated no
// further than its first limit + 1, which come back: a small link can inflate
// to megabytes, and those bytes are enough to tell that it is too long.
// Nothing when the link has no "#serie=" fragment, or its fragment is not
// base64url of a whole raw DEFLATE stream.
std::optional<std::string> SetTextOfLink(std::string_view link, std::size_t limit);

} // namespace sets
