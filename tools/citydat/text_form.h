// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tables/territory_record.h"

// The text form of the territory file: UTF-8, one territory a line, NAME;K1;K2,
// each field as it stands or quoted the way spreadsheet programs write a
// field: "NAME", with a '"' in it written twice.

// Parses one line (without its line end); on failure `error` says why. Only a
// finite coefficient of 0 or more is taken.
bool ParseTerritoryLine(std::string_view line, TerritoryRecord& record, std::string& error);

// The name as a line of the text form shows it: quoted when it holds a ';' or
// a '"' or starts with '#', as it is otherwise.
std::string NameText(std::string_view name);

// The text of a coefficient that ParseCoefficient reads back bit for bit: the
// shortest decimal for a number, "inf" and "-inf", and for a NaN "nan" or
// "-nan" when its fraction field is the default 0x8000000000000, otherwise
// "nan(0xF)" or "-nan(0xF)" with F the 52-bit fraction field in hex.
std::string CoefficientText(double value);

enum class NumberRead { Read, Malformed, OutOfRange };

// A decimal number with an optional '-' (written with a point), "inf", "-inf",
// or a NaN as CoefficientText writes it; blanks and tabs around it are ignored.
// OutOfRange: a well-formed number no double holds (1e400, 1e-400).
NumberRead ParseCoefficient(std::string_view text, double& value);

// The offset of the first C0 control character or DEL in `text`, or npos.
std::size_t FindControl(std::string_view text);
