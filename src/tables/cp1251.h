// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// Windows Cyrillic (cp1251), the text of the territory file. Defined for all 256
// byte values.

// cp1251 bytes to UTF-8.
std::string Cp1251ToUtf8(std::string_view cp1251);

// UTF-8 to cp1251; false (and `out` unspecified) when a character has no cp1251 byte.
bool Utf8ToCp1251(std::string_view utf8, std::string& out);

// Upper-cases one cp1251 byte: Latin and Cyrillic letters, ё -> Ё; nothing else is folded.
unsigned char Cp1251Upper(unsigned char byte);
std::string Cp1251UpperCase(std::string_view cp1251);
void Cp1251UpperCaseInPlace(std::string& cp1251);
