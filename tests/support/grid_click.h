#pragma once

#include "ui/main/grid_view.h"

#include <QTest>

#include <gtest/gtest.h>

// Clicks the row of a main-window grid whose RowKey is `key`, as the user would; the grid's
// window must be shown. Fails the test when no row has that key.
inline void ClickGridRow(TMainGrid *grid, qint64 key)
{
    const QAbstractItemModel *model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex index = model->index(r, 0);
        if (index.data(GridRole::RowKey).toLongLong() == key) {
            grid->scrollTo(index);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
            return;
        }
    }
    ADD_FAILURE() << "no row with key " << key << " in " << qPrintable(grid->objectName());
}
