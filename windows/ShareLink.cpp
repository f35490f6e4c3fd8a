#include "ShareLink.h"

#include <zlib.h>

#include <array>
#include <cstdint>

namespace sets {

namespace {

constexpr std::string_view FragmentKey = "serie=";

// A base64url digit's value, or -1 for any other character ('=' included:
// the links are written without padding).
int DigitValue(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '-')
        return 62;
    if (c == '_')
        return 63;
    return -1;
}

std::optional<std::string> FromBase64Url(std::string_view digits) {
    if (digits.size() % 4 == 1) // a lone digit holds less than a byte
        return std::nullopt;
    std::string bytes;
    bytes.reserve(digits.size() * 3 / 4);
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : digits) {
        const int value = DigitValue(c);
        if (value < 0)
            return std::nullopt;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<char>((bits >> held) & 0xFF));
        }
    }
    return bytes;
}

// Inflates a whole raw DEFLATE stream, stopping as soon as the text passes
// `limit` bytes (see SetTextOfLink); nothing for a stream that is damaged,
// cut short, or followed by anything.
std::optional<std::string> Inflate(const std::string& deflated, std::size_t limit) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    std::string text(limit + 1, '\0');
    // zlib's interface takes non-const pointers; it only reads the input.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast)
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    stream.avail_in = static_cast<uInt>(deflated.size());
    stream.next_out = reinterpret_cast<Bytef*>(text.data());
    stream.avail_out = static_cast<uInt>(text.size());
    int status = Z_OK;
    while (status == Z_OK && stream.avail_out > 0)
        status = inflate(&stream, Z_NO_FLUSH);
    const std::size_t produced = text.size() - stream.avail_out;
    inflateEnd(&stream);
    if (produced > limit) // past the limit: the rest is never inflated
        return text;
    if (status != Z_STREAM_END || stream.avail_in != 0)
        return std::nullopt;
    text.resize(produced);
    return text;
}

} // namespace

bool IsLink(std::string_view argument) {
    if (argument.substr(0, 1) == "#")
        return true;
    // A scheme: a letter, then letters, digits, '+', '-' or '.', then "://".
    const auto colon = argument.find("://");
    if (colon == std::string_view::npos || colon == 0)
        return false;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(argument[0]))
        return false;
    for (const char c : argument.substr(0, colon))
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return false;
    return true;
}

std::optional<std::string> SetTextOfLink(std::string_view link, std::size_t limit) {
    // The fragment is everything after the address's first '#'.
    const auto hash = link.find('#');
    if (hash == std::string_view::npos)
        return std::nullopt;
    const std::string_view fragment = link.substr(hash + 1);
    if (fragment.substr(0, FragmentKey.size()) != FragmentKey)
        return std::nullopt;
    const auto deflated = FromBase64Url(fragment.substr(FragmentKey.size()));
    if (!deflated || deflated->empty())
        return std::nullopt;
    return Inflate(*deflated, limit);
}

} // namespace sets
