/*
 * Helpers over TMemDataSet: an emptiness test that counts a pending row, and copying a record into
 * the current or a new row through TDataSetRow, posted at once.
 */
#include "QuenvarHelpers.h"

#include "MemDataSet.h"

// --- in-memory tables -----------------------------------------------------------------------
bool IsDataSetEmpty(const TMemDataSet& dataSet) {
    if (dataSet.State() == TMemDataSet::dsEdit || dataSet.State() == TMemDataSet::dsInsert)
        return false;
    return dataSet.IsEmpty();
}

void EditRecordFrom(TMemDataSet& dataSet, const TDataObject& record) {
    dataSet.Edit();
    TDataSetRow row(dataSet);
    record.AssignTo(row);
    dataSet.Post();
}

void AppendRecordFrom(TMemDataSet& dataSet, const TDataObject& record) {
    dataSet.Append();
    TDataSetRow row(dataSet);
    record.AssignTo(row);
    dataSet.Post();
}
