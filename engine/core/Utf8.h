// Text typed by the player (the profile name) is cleaned before it is stored or shown: valid UTF-8 only,
// no control or bidirectional-override characters, at most a number of characters (code points), never
// cut inside a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rb::utf8 {

// Decodes UTF-8 strictly; invalid sequences (overlong forms, surrogates, bad continuation bytes, values
// above U+10FFFF) are dropped.
std::vector<char32_t> Decode(std::string_view s);
void Append(std::string& out, char32_t cp);
std::string Encode(const std::vector<char32_t>& cps);
size_t Length(std::string_view s);  // code points of the valid part

// Whether a code point may appear in player text: printable, not a control, format-override or
// separator character.
bool IsAllowedInPlayerText(char32_t cp);

// The cleaned form of player text, at most maxChars code points.
std::string SanitizePlayerText(std::string_view s, size_t maxChars);

}  // namespace rb::utf8
