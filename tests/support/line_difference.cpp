// SPDX-License-Identifier: MIT
#include "support/line_difference.h"

namespace support {

namespace {

// Turns values into lists of lines and describes the first place where two lists part. A position
// past the end of a list reads as "(none)".
QString LineAt(const QStringList& lines, qsizetype i)
{
    return i < lines.size() ? "«" + lines[i] + "»" : QStringLiteral("(none)");
}

}  // namespace

QString FirstDifference(const QStringList& actual, const QStringList& expected)
{
    if (actual == expected)
        return {};
    qsizetype i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
        ++i;
    return QStringLiteral("line %1: actual %2, expected %3 (%4 lines, expected %5)")
        .arg(i + 1)
        .arg(LineAt(actual, i), LineAt(expected, i))
        .arg(actual.size())
        .arg(expected.size());
}

QStringList Lines(const std::vector<std::string>& items)
{
    QStringList lines;
    for (const std::string& item : items)
        lines << QString::fromStdString(item);
    return lines;
}

QStringList Lines(const std::vector<bool>& items)
{
    QStringList lines;
    for (bool item : items)
        lines << (item ? QStringLiteral("true") : QStringLiteral("false"));
    return lines;
}

QStringList Lines(const std::string& text)
{
    // A final '\n' gives an empty last line, so its absence counts as a difference.
    return QString::fromStdString(text).split('\n');
}

}  // namespace support
