// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tables/territory_record.h"

// The text form of the territory file: UTF-8, one territory a line, NAME;K1;K2.

// Parses one line (without its line end); on failure `error` says why.
bool ParseTerritoryLine(std::string_view line, TerritoryRecord& record, std::string& error);

// The text of a coefficient that ParseCoefficient reads back bit for bit: the
// shortest decimal for a number, "inf" and "-inf", and for a NaN "nan" or
// "-nan" when its fraction field is the default 0x8000000000000, otherwise
// "nan(0xF)" or "-nan(0xF)" with F the 52-bit fraction field in hex.
std::string CoefficientText(double value);

// A decimal number with an optional '-' (written with a point), "inf", "-inf",
// or a NaN as CoefficientText writes it; blanks and tabs around it are ignored.
bool ParseCoefficient(std::string_view text, double& value);

// The offset of the first C0 control character or DEL in `text`, or npos.
std::size_t FindControl(std::string_view text);
