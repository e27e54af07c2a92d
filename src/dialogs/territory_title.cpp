// SPDX-License-Identifier: MIT
#include "dialogs/territory_title.h"

#include <QStringList>

namespace {

// Builds the dialog title from a list's counts: each shortfall becomes a note, and the notes
// follow the caption, joined by commas.
QString ShownOf(std::uint64_t shown, std::uint64_t of)
{
    return QStringLiteral("показаны %1 из %2").arg(GroupedCount(shown), GroupedCount(of));
}

}  // namespace

QString GroupedCount(std::uint64_t count)
{
    const QString digits = QString::number(count);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // The digits still to copy decide the break: 3100000 gets a space before i = 1 and i = 4,
        // where 6 and 3 remain.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QChar(0x00A0);
        out += digits[i];
    }
    return out;
}

QString TerritoryDialogTitle(const TerritoryListExtent& e)
{
    QStringList notes;
    const bool fileCut = e.read < e.inFile;
    if (!e.filtered && fileCut)
        notes << ShownOf(e.shown, e.inFile);
    if (e.filtered && e.shown < e.matches)
        notes << ShownOf(e.shown, e.matches);
    // Can join the note above: matches cut short, and a search over part of the file.
    if (e.filtered && fileCut)
        notes << QStringLiteral("поиск по %1 из %2 записей")
                     .arg(GroupedCount(e.read), GroupedCount(e.inFile));
    const QString caption = QStringLiteral("Выберите территорию использования ТС");
    return notes.isEmpty() ? caption : caption + QStringLiteral(" — ") + notes.join(", ");
}
