// The direct way a list is shown, for the anchors: a statement's first rows, as texts, in a plain
// model for a plain QTableView.
#pragma once

#include "framework/db/IBSQL.h"

#include <QStandardItemModel>

/// Reads up to `max` rows of `sql`, already executed, into `model` (one column per field, as
/// texts) and closes it; how many rows were read.
inline int RigheInModello(TIBSQL& sql, int max, QStandardItemModel& model) {
    model.setColumnCount(sql.FieldCount());
    int n = 0;
    for (; !sql.Eof() && n < max; sql.Next(), ++n) {
        QList<QStandardItem*> row;
        for (int i = 0; i < sql.FieldCount(); ++i)
            row << new QStandardItem(sql.Fields(i).AsString());
        model.appendRow(row);
    }
    sql.Close();
    return n;
}
