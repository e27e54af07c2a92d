// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QTest>

#include <string>
#include <vector>

// Sequences compared as lines: a failure names the first line that differs,
// with its number and both texts, where QCOMPARE of two lists of different
// lengths tells only their sizes.
namespace support {

// Empty when the two are equal; otherwise "line N: actual «...», expected
// «...»" (a missing line shown as "(none)"), then both lengths.
QString FirstDifference(const QStringList& actual, const QStringList& expected);

QStringList Lines(const std::vector<std::string>& items);
QStringList Lines(const std::vector<bool>& items);  // "true", "false"
// A text cut at each '\n'.
QStringList Lines(const std::string& text);
inline QStringList Lines(const QStringList& items)
{
    return items;
}

}  // namespace support

// Fails the test with the first difference of two sequences of lines (QStringList,
// std::vector of std::string or bool, or a text of several lines).
#define COMPARE_LINES(actual, expected)                                                            \
    do {                                                                                           \
        const QString difference_ =                                                                \
            support::FirstDifference(support::Lines(actual), support::Lines(expected));            \
        QVERIFY2(difference_.isEmpty(), qPrintable(difference_));                                  \
    } while (false)
