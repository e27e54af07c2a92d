// SPDX-License-Identifier: MIT
#include "dialogs/window_fonts.h"

#include <QFontDatabase>
#include <QStringList>

// Chooses one sans-serif family for the program's windows and builds fonts from it, WindowFont
// taking its face from WindowFontFamily.
QString WindowFontFamily()
{
    // Chosen on the first call and kept until the process ends; QFontDatabase needs the
    // QGuiApplication to exist by then.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* candidate : {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans",
                                      "Arimo", "Arial", "DejaVu Sans"}) {
            const QString name = QString::fromLatin1(candidate);
            if (installed.contains(name, Qt::CaseInsensitive))
                return name;
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

QFont WindowFont(int pixelSize, bool bold)
{
    QFont font(WindowFontFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
