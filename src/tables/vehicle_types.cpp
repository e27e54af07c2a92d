// SPDX-License-Identifier: MIT
#include "tables/vehicle_types.h"

// The category letters "B" and "D" are Latin; the "С" of row 5 is Cyrillic.
// Rows 6 and 7 speak of 16 tonnes in the list and of 10 tonnes in the label.
const std::array<VehicleType, VehicleTypeCount> VehicleTypeTable = {{
    {"Легковые автомобили (\"B\"):", "", "", false, NoGroup, false, ""},
    {"  - юридических лиц", "2375,00", "0,59375", true, PassengerGroup, false,
     "Легковые автомобили юридических лиц"},
    {"  - физических лиц", "1980,00", "0,495", true, PassengerGroup, false,
     "Легковые автомобили физических лиц"},
    {"Прицепы к легк. автом. юр. лиц, мотоциклам, мотороллерам", "395,00", "0,09875", true,
     TrailerGroup, false, "Прицепы к легк. автом. юр. лиц, мотоциклам, мотороллерам"},
    {"Такси (\"B\")", "2965,00", "0,74125", true, PassengerGroup, false, "Такси (\"B\")"},
    {"Груз. автомобили (\"С\"), в т.ч. снегоуборочные, поливочные и иные спец. ТС:", "", "", false,
     NoGroup, false, ""},
    {"  - грузоподъемностью до 16 т.", "2025,00", "0,50625", true, OtherGroup, false,
     "Грузовые автомобили грузоподъемностью до 10 т."},
    {"  - грузоподъемностью свыше 16 т.", "3240,00", "0,81", true, OtherGroup, false,
     "Грузовые автомобили грузоподъемностью свыше 10 т."},
    {"Прицепы к грузовым автомобилям", "810,00", "0,2025", true, TrailerGroup, false,
     "Прицепы к грузовым автомобилям"},
    {"Автобусы (\"D\") с числом мест сидения до 20", "1620,00", "0,405", true, OtherGroup, false,
     "Автобусы (\"D\") с числом мест сидения до 20"},
    {"Автобусы (\"D\") с числом мест сидения свыше 20", "2025,00", "0,50625", true, OtherGroup,
     false, "Автобусы (\"D\") с числом мест сидения свыше 20"},
    {"Троллейбусы", "1620,00", "0,405", true, OtherGroup, false, "Троллейбусы"},
    {"Трамваи", "1010,00", "0,2525", true, OtherGroup, false, "Трамваи"},
    {"Тракторы, самох. дорожно-строит. машины, вкл. с/хоз и иные спец ТС", "1215,00", "0,30375",
     true, OtherGroup, true, "Тракторы, самох. дорожно-строит. машины, вкл. с/хоз и иные спец ТС"},
    {"Прицепы к тракторам, самоходным дорожно-строительным и иным машинам", "305,00", "0,07625",
     true, TrailerGroup, true,
     "Прицепы к тракторам, самоходным дорожно-строительным и иным машинам"},
    {"Мотоциклы и мотороллеры", "1215,00", "0,30375", true, OtherGroup, false,
     "Мотоциклы и мотороллеры"},
    {"Автобусы (\"D\"), в качестве такси", "2965,00", "0,74125", true, OtherGroup, false,
     "Автобусы (\"D\"), в качестве такси"},
}};

// Gives the group of a table row by its position, counted from 0: row 8, the trailers to lorries,
// gives TrailerGroup. The two taxi rows differ: row 4 is in PassengerGroup, row 16 in OtherGroup.
// Inserting a row moves the number of each later one, while its group travels with it.
VehicleGroup GroupOfRow(unsigned row)
{
    // The table has 17 entries, so 16 is the last row read and 17 already gives NoGroup. The
    // parameter is unsigned, so an int of -1 arrives as a huge number and fails the same test; no
    // check for negative rows is needed. The header rows pass the test and get NoGroup from the
    // table itself.
    return row < VehicleTypeTable.size() ? VehicleTypeTable[row].Group : NoGroup;
}

// The flag can't be worked out from the group: row 13 is in OtherGroup and row 14 in TrailerGroup,
// yet both are tractor rows.
bool IsTractorRow(unsigned row)
{
    // The size test must stand first, since && then skips the table read for a row past the end.
    return row < VehicleTypeTable.size() && VehicleTypeTable[row].Tractor;
}
