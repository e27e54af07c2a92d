// SPDX-License-Identifier: MIT
#include "look/window_fonts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

// Chooses the windows' font and narrows it for captions that would be cut. FitCaption reads a
// control's caption and the room its style leaves, and NarrowedToFit then tries narrower fonts
// until the width from DrawnWidth fits. The room follows from the control's present size and
// style, so FitCaption has to run after the control has its size, font and text.
QString WindowFontFamily()
{
    // Looked up at the first call and kept for the run, so that call needs the QGuiApplication to
    // exist already.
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

namespace {

constexpr int NarrowestStretch = QFont::Condensed;
constexpr int SmallestPixelSize = 6;

QString CaptionOf(const QWidget& control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->text();
    // Any other control has an empty caption, which is zero pixels wide, so FitCaption keeps its
    // font.
    return {};
}

// As wide as the text is laid out when drawn, which with a synthesized
// stretch can be a pixel wider than the font's advance.
int DrawnWidth(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    // Rounded up, since a part of a pixel needs a whole one: 50.2 counts as 51.
    const int laidOut = line.isValid() ? static_cast<int>(std::ceil(line.naturalTextWidth())) : 0;
    return std::max(QFontMetrics(font).horizontalAdvance(text), laidOut);
}

bool Fits(const QFont& font, const QString& text, int room)
{
    return DrawnWidth(font, text) <= room;
}

}  // namespace

int CaptionRoom(const QWidget& control)
{
    QStyleOptionButton option;
    option.initFrom(&control);
    if (const auto* box = qobject_cast<const QCheckBox*>(&control)) {
        option.text = box->text();
        return control.style()
            ->subElementRect(QStyle::SE_CheckBoxContents, &option, &control)
            .width();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        option.text = button->text();
        // A style may draw a wider frame for these buttons, which leaves less room for the text.
        if (button->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (button->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        return control.style()
            ->subElementRect(QStyle::SE_PushButtonContents, &option, &control)
            .width();
    }
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->contentsRect().width() - 2 * label->margin();
    return control.width();
}

QFont NarrowedToFit(QFont font, const QString& text, int room)
{
    if (Fits(font, text, room))
        return font;
    // One percent at a time from 99 to 75, so the widest stretch that fits wins.
    for (int stretch = QFont::Unstretched - 1; stretch >= NarrowestStretch; --stretch) {
        font.setStretch(stretch);
        if (Fits(font, text, room))
            return font;
    }
    // The stretch stays at its narrowest here. From 11 pixels this takes at most five steps, to 6.
    while (font.pixelSize() > SmallestPixelSize && !Fits(font, text, room))
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

void FitCaption(QWidget& control)
{
    // Starts from the control's present font, so a font narrowed earlier is not widened again when
    // the caption gets shorter.
    const QFont font = NarrowedToFit(control.font(), CaptionOf(control), CaptionRoom(control));
    // Without a change setFont is not called, and the control goes on inheriting its font.
    if (font != control.font())
        control.setFont(font);
}
