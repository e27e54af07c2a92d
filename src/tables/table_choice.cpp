// SPDX-License-Identifier: MIT
#include "tables/table_choice.h"

#include <stdexcept>

#include "engine/number_text.h"
#include "tables/vehicle_types.h"

// Turns a chosen list row into the values the caller keeps, converting the comma decimals of the
// built-in tables to doubles. Both functions check the row before their first write, so a refused
// row throws std::out_of_range and leaves the caller's outputs as they were.
void TakeVehicleRow(int row, std::string& caption, bool& isTractor, double& baseRate,
                    std::uint8_t& vehicleRow)
{
    if (row < 0 || row >= VehicleTypeCount
        || !VehicleTypeTable[static_cast<std::size_t>(row)].Choosable)
        throw std::out_of_range("vehicle type row cannot be chosen");
    const VehicleType& type = VehicleTypeTable[static_cast<std::size_t>(row)];
    isTractor = false;
    caption.clear();
    baseRate = 0;
    vehicleRow = 0;
    isTractor = type.Tractor;
    vehicleRow = static_cast<std::uint8_t>(row);
    baseRate = TextToNumber(type.RateText, TableDecimalSeparator);
    caption = type.LabelCaption;
}

void TakeCoefficientRow(const CoefficientTable& table, int row, std::string& caption,
                        double& coefficient)
{
    // An empty table refuses every row, since even 0 is not below its size.
    if (row < 0 || static_cast<std::size_t>(row) >= table.Rows.size())
        throw std::out_of_range("coefficient row out of range");
    const CoefficientRow& r = table.Rows[static_cast<std::size_t>(row)];
    coefficient = TextToNumber(r.CoefficientText, TableDecimalSeparator);
    caption = r.Caption;
}
