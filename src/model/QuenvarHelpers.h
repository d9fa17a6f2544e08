// The in-memory tables of the card and the panels: shaped like a table, filled from records.
#pragma once

#include "DataObject.h"
#include "MemDataSet.h"

#include "framework/core/ScopeExit.h"
#include "framework/db/DbHelpers.h"

/// False while a row is being edited or inserted; otherwise whether the table has no rows.
bool IsDataSetEmpty(const TMemDataSet& dataSet);
void EditRecordFrom(TMemDataSet& dataSet, const TDataObject& record);
void AppendRecordFrom(TMemDataSet& dataSet, const TDataObject& record);
/// Replaces the rows of `dataSet` with the records of `list` (none when null), shown to the views
/// at once; the first row is current.
template <class TList> void ReplaceRecordsFrom(TMemDataSet& dataSet, const TList* list) {
    dataSet.BeginLoad();
    const TScopeExit end([&] { dataSet.EndLoad(); });
    dataSet.EmptyDataSet();
    if (list)
        for (int i = 0; i < list->Count(); ++i)
            AppendRecordFrom(dataSet, *list->Items(i));
}
