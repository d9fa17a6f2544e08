#include "QuenvarHelpers.h"

#include "MemDataSet.h"

#include "framework/db/DBConnection.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"

// --- in-memory tables -----------------------------------------------------------------------
bool IsDataSetEmpty(const TMemDataSet& dataSet) {
    if (dataSet.State() == TMemDataSet::dsEdit || dataSet.State() == TMemDataSet::dsInsert)
        return false;
    return dataSet.IsEmpty();
}

void CreateDataSetLike(TMemDataSet& dataSet, TIBDatabase& database, const QString& tableName) {
    std::unique_ptr<TIBTransaction> tr =
        CreaTransazione(database, TTipoTransazione::Snapshot, false);
    tr->StartTransaction();
    TIBSQL sql(&database, tr.get());
    sql.ParamCheck = false;
    sql.SetSQL(QStringLiteral("SELECT FIRST 1 * FROM %1").arg(tableName));
    sql.Prepare();
    dataSet.ClearFieldDefs();
    for (const TFieldInfo& f : sql.FieldInfos()) {
        QMetaType::Type type = QMetaType::QString;
        switch (f.sqlType) {
        case SqlType::Short:
        case SqlType::Long:
            type = f.scale < 0 ? QMetaType::Double : QMetaType::Int;
            break;
        case SqlType::Int64:
            type = f.scale < 0 ? QMetaType::Double : QMetaType::LongLong;
            break;
        case SqlType::Float:
        case SqlType::Double:
        case SqlType::DFloat:
            type = QMetaType::Double;
            break;
        case SqlType::Date:
            type = QMetaType::QDate;
            break;
        case SqlType::Timestamp:
            type = QMetaType::QDateTime;
            break;
        default:
            break;
        }
        dataSet.AddFieldDef(f.alias, type, f.IsText() ? f.Size() : 0);
    }
    sql.FreeHandle();
    tr->Rollback();
    dataSet.CreateDataSet();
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
