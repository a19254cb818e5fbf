// Strict conversion between UTF-8 (narrow strings) and UTF-16 (char16_t).
// Overlong forms, encoded surrogates, code points above U+10FFFF, stray or
// missing continuation bytes and unpaired surrogates make a conversion fail;
// nothing is replaced or dropped silently.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillomard::platform
{

// The code point of the well-formed sequence that in starts with, and its
// length in bytes; 0 (code unchanged) when in starts with none.
std::size_t DecodeUtf8(std::string_view in, char32_t& code);

// Replace out with the conversion; on invalid input return false with out empty.
bool Utf8ToUtf16(std::string_view in, std::u16string& out);
bool Utf16ToUtf8(std::u16string_view in, std::string& out);

} // namespace quillomard::platform
