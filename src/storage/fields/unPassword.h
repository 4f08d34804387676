#pragma once
// The stored form of passwords: "[ENCODEDPSW]:" + the length in UTF-16 code units + "#" + the decimal
// TextHash of the whole password.

#include <string>
#include <string_view>

namespace nuvra {

inline constexpr std::string_view cEncodedPasswordPrefix = "[ENCODEDPSW]:";

// The stored form of APassword; a text already in that form stays unchanged, the empty text stays empty.
std::string EncodePassword(std::string_view APassword);
// Whether AText is in the stored form; ALength receives the length it records (0 when the digits between
// ":" and "#" do not parse).
bool IsEncodedPassword(std::string_view AText, int& ALength);
// Two passwords are equal when their stored forms are.
bool SamePassword(std::string_view A, std::string_view B);

}  // namespace nuvra
