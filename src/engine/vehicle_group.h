// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Which formula prices a vehicle: the premium knows the groups, the vehicle type
// table says which group each of its rows belongs to.
enum VehicleGroup : std::uint8_t { NoGroup, PassengerGroup, TrailerGroup, OtherGroup };
