#pragma once

#include <QString>

#include <vector>

// Writes a territory file of the 88-byte records the calculator reads: a length
// byte, the name in cp1251 in a 71-byte field, two little-endian doubles.
struct TestTerritory {
    QString Name;
    double K1;
    double K2;
};

// False when the file cannot be written or a name does not fit.
bool WriteCityDat(const QString& path, const std::vector<TestTerritory>& territories);
