// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

#include "engine/vehicle_group.h"

struct VehicleType {
    const char* Caption;      // first column of the vehicle type dialog
    const char* RateText;     // "Ставка, руб", empty for the header rows
    const char* PercentText;  // "Тариф, %", shown only
    bool Choosable;           // false for the header rows 0 and 5
    VehicleGroup Group;
    bool Tractor;              // rows 13 and 14
    const char* LabelCaption;  // what the window shows in BaseLabel
};

inline constexpr int VehicleTypeCount = 17;
extern const std::array<VehicleType, VehicleTypeCount> VehicleTypeTable;

// Any row value, also 0, the header 5 and anything above 16 (those are in no group).
VehicleGroup GroupOfRow(unsigned row);
bool IsTractorRow(unsigned row);
