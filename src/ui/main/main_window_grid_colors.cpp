// "Grid Background Color" and the "Change Background" item of every grid popup: the alternate
// row colour of one grid.

#include "ui/main/main_window.h"

#include "ui/main/grid_view.h"
#include "ui/main/qt_colors.h"

#include <QAction>
#include <QColorDialog>
#include <QTabWidget>

// Wires the Settings menu's colour item and the four grid popup items to GridColor1Click, and
// enables each of them.
void TfmMain::ConnectGridColorCommands()
{
    // Pairs each action name with the grid it recolours; nullptr marks the Settings menu item,
    // which has no grid of its own.
    const struct {
        const char *item;
        TMainGrid *grid;
    } items[] = {{"GridColor1", nullptr},
                 {"ChangeBackground1", grTransactions},
                 {"ChangeBackground2", grTransCat},
                 {"ChangeBackground3", grCategories},
                 {"ChangeBackground4", grSchedule}};
    for (const auto &i : items) {
        QAction *action = m_actions.value(QString::fromLatin1(i.item));
        action->setEnabled(true);
        TMainGrid *grid = i.grid;
        // The grid is captured by value; a null grid is resolved only when the action fires, so
        // the tab showing at that moment decides.
        connect(action, &QAction::triggered, this, [this, grid] { GridColor1Click(grid ? grid : GridOfColorCommand()); });
    }
}

// On the Categories tab the lower grid wins only while it has focus; any tab not named here, such
// as Overview, falls back to the transactions grid.
TMainGrid *TfmMain::GridOfColorCommand() const
{
    switch (m_pcMain->currentIndex()) {
    case tabRecurring:
        return grSchedule;
    case tabCategories:
        return grTransCat->hasFocus() ? grTransCat : grCategories;
    default:
        return grTransactions;
    }
}

void TfmMain::GridColor1Click(TMainGrid *grid)
{
    // The dialog offers the default and every grid colour that differs from it.
    QColorDialog::setCustomColor(0, ToQColor(TMainGrid::DefaultAlternateRowColor));
    // Slot 0 always holds the default, and changed grids fill slots from 1: if only transactions
    // and categories differ, they take slots 1 and 2.
    int slot = 1;
    for (const TMainGrid *g : {grTransactions, grSchedule, grCategories})
        if (g->alternateRowColor() != TMainGrid::DefaultAlternateRowColor)
            QColorDialog::setCustomColor(slot++, ToQColor(g->alternateRowColor()));
    const QColor chosen = QColorDialog::getColor(ToQColor(grid->alternateRowColor()), this);
    // An invalid colour means the dialog was cancelled, so the grid keeps its colour.
    if (!chosen.isValid())
        return;
    // Only red, green and blue are passed on, so any alpha the dialog returns is dropped.
    grid->setAlternateRowColor(colors::rgb(chosen.red(), chosen.green(), chosen.blue()));
}
