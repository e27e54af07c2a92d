// SPDX-License-Identifier: MIT
#include "controller/selection_operations.h"

const CoefficientTable* CoefficientTableOf(Selection selection)
{
    switch (selection) {
    case Selection::Experience: return &KvsTable;
    case Selection::Power: return &KmTable;
    case Selection::Period: return &KsTable;
    case Selection::Term: return &KpTable;
    case Selection::VehicleType:
    case Selection::Territory: break;
    }
    return nullptr;
}
