// SPDX-License-Identifier: MIT
#include "dialogs/dialog_look.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QMargins>
#include <QScreen>
#include <QTableView>
#include <QWidget>

QFont DialogFont(const QWidget* dialog)
{
    return WindowFont(Scaled(dialog, WindowFontPixels), false);
}

void UseSelectionWindowFrame(QWidget* window)
{
    // A dialog type, so that with a parent it is that window's transient:
    // no task-bar entry of its own, kept above its owner, minimised with it.
    window->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
}

namespace {

// The window that a dialog belongs to (its parent's window), or none.
QWidget* OwnerWindow(const QWidget* window)
{
    return window->parentWidget() ? window->parentWidget()->window() : nullptr;
}

QMargins FrameMargins(const QWidget* window)
{
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// The window's frame as the window manager draws it. Before the manager has
// framed the window it is unknown; the owner's frame, drawn by the same
// manager, stands in for it.
QMargins ExpectedFrame(const QWidget* window)
{
    const QMargins frame = FrameMargins(window);
    const QWidget* owner = OwnerWindow(window);
    if (frame.isNull() && owner && owner->isVisible())
        return FrameMargins(owner);
    return frame;
}

// Where the frame goes: centred on the available area of the screen that the
// owner is on (the window's own screen without an owner). Invalid without a
// screen.
QRect CenteredFrame(const QWidget* window)
{
    const QWidget* owner = OwnerWindow(window);
    const QScreen* screen = owner ? owner->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    QRect outer(QPoint(0, 0), window->size().grownBy(ExpectedFrame(window)));
    outer.moveCenter(screen->availableGeometry().center());
    return outer;
}

}  // namespace

void CenterOnDesktop(QWidget* window)
{
    const QRect outer = CenteredFrame(window);
    if (!outer.isValid())
        return;
    // Placed by its inside: move() counts from the frame only once Qt knows
    // the frame, and a window not yet framed would land one title bar too low.
    const QMargins frame = ExpectedFrame(window);
    const QPoint inside = outer.topLeft() + QPoint(frame.left(), frame.top());
    const QPoint knownFrame = window->geometry().topLeft() - window->pos();
    window->move(inside - knownFrame);
}

int ReportRowHeight(const QTableView& view)
{
    return view.fontMetrics().lineSpacing() + (view.showGrid() ? 1 : 0);
}

void UseReportView(QTableView* view, const QFont& windowFont)
{
    QFont bold = windowFont;
    bold.setBold(true);
    view->setFont(bold);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTabKeyNavigation(false);
    view->setWordWrap(false);

    UseReportColours(*view);

    view->setShowGrid(true);
    view->setSortingEnabled(false);
    view->setCornerButtonEnabled(false);
    QHeaderView* rows = view->verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // A row is one line of the list's font and the grid line under it, as a
    // report list draws its rows: so each designed list holds all its rows.
    rows->setDefaultSectionSize(ReportRowHeight(*view));
    QHeaderView* header = view->horizontalHeader();
    header->show();
    header->setStretchLastSection(false);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
}
