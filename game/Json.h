#pragma once

// JSON written by hand, for the page's module and the tests' reference
// program: printf's formatting would bring its floating-point code into the
// module (10 KB) for a handful of whole and half pixels.

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

namespace json {

inline constexpr char Hex[] = "0123456789abcdef";

// A JSON string: the texts are UTF-8 already, only quotes, backslashes and
// control characters need escaping.
inline void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\r') {
            out += "\\r";
        } else if (byte < 0x20) {
            out += "\\u00";
            out += Hex[byte >> 4];
            out += Hex[byte & 15];
        } else {
            out += ch;
        }
    }
    out += '"';
}

inline std::string Quoted(std::string_view text) {
    std::string out;
    AppendQuoted(out, text);
    return out;
}

inline void AppendDigits(std::string& out, long long whole) {
    if (whole >= 10)
        AppendDigits(out, whole / 10);
    out += static_cast<char>('0' + whole % 10);
}

// Up to six decimals, as many as the value has: the design's lengths are
// whole or half pixels.
inline void AppendDecimal(std::string& out, double value) {
    if (value < 0) {
        out += '-';
        value = -value;
    }
    long long millionths = std::llround(value * 1e6);
    AppendDigits(out, millionths / 1000000);
    millionths %= 1000000;
    if (millionths == 0)
        return;
    out += '.';
    for (long long unit = 100000; millionths > 0; unit /= 10) {
        out += static_cast<char>('0' + millionths / unit);
        millionths %= unit;
    }
}

// A JSON list of item(0) to item(count - 1), each already JSON.
template <typename Item> std::string List(std::size_t count, Item&& item) {
    std::string out = "[";
    for (std::size_t i = 0; i < count; ++i)
        out += (i == 0 ? "" : ", ") + item(i);
    return out + "]";
}

// An object written member by member, objects and arrays nested in it.
class Writer {
public:
    void Open(std::string_view name) {
        Key(name);
        text_ += '{';
        first_ = true;
    }
    void Close() {
        text_ += '}';
        first_ = false;
    }
    void OpenArray(std::string_view name) {
        Key(name);
        text_ += '[';
        first_ = true;
    }
    void CloseArray() {
        text_ += ']';
        first_ = false;
    }
    void Number(std::string_view name, double value) {
        Key(name);
        AppendDecimal(text_, value);
    }
    void Bool(std::string_view name, bool value) {
        Key(name);
        text_ += value ? "true" : "false";
    }
    void String(std::string_view name, std::string_view value) {
        Key(name);
        AppendQuoted(text_, value);
    }
    // Items of the array open now: a string, or a pair of numbers.
    void Item(std::string_view value) {
        Comma();
        AppendQuoted(text_, value);
    }
    void Item(double x, double y) {
        Comma();
        text_ += '[';
        AppendDecimal(text_, x);
        text_ += ',';
        AppendDecimal(text_, y);
        text_ += ']';
    }
    std::string Text() const { return '{' + text_ + '}'; }

private:
    void Comma() {
        if (!first_)
            text_ += ',';
        first_ = false;
    }
    void Key(std::string_view name) {
        Comma();
        AppendQuoted(text_, name);
        text_ += ':';
    }

    std::string text_;
    bool first_ = true;
};

} // namespace json
