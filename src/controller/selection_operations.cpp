// SPDX-License-Identifier: MIT
#include "controller/selection_operations.h"

// Maps a selection to its coefficient table and to its operation's name; the two selections
// without such a table give nullptr.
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

const char* SelectionName(Selection selection)
{
    switch (selection) {
#define OSAGO_SELECTION_NAME(name)                                                                 \
    case Selection::name: return "Select" #name;
        // One case per listed selection, so Term gives "SelectTerm"; "?" is left for values
        // outside the enum.
        OSAGO_SELECTIONS(OSAGO_SELECTION_NAME)
#undef OSAGO_SELECTION_NAME
    }
    return "?";
}
