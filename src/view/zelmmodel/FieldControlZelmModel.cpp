/*
 * Field access for a sheet's card, backed either by a query through the TFieldControlId base or by
 * a TMemDataSet row. With a row, reads return null while the set is closed or not positioned on a
 * record, unless it is inserting. Writes first put a browsing row into edit. Without a row, writes
 * throw. The typed setters store empty text, 0 and invalid dates as null. The file name is worked
 * out through TZelmModelData from the separate path and name fields.
 */
#include "FieldControlZelmModel.h"

#include "framework/core/ZavoError.h"
#include "model/MemDataSet.h"
#include "model/ZelmModelData.h"

#include <QDateTime>

TFieldControlZelmModel::TFieldControlZelmModel(TZavoQuery* fields, QObject* owner)
    : TFieldControlId(fields, owner) {}

TFieldControlZelmModel::TFieldControlZelmModel(TMemDataSet* fields, QObject* owner)
    : TFieldControlId(nullptr, owner), fRow(fields) {}

QVariant TFieldControlZelmModel::Value(const QString& field) const {
    if (!fRow)
        return TFieldControl::Value(field);
    // A negative RecNo outside insert means no current record, so the read gives null.
    if (!fRow->Active() || (fRow->RecNo() < 0 && fRow->State() != TMemDataSet::dsInsert))
        return QVariant();
    return fRow->Value(field);
}

int TFieldControlZelmModel::Int(const char* field) const {
    return Value(QLatin1String(field)).toInt();
}

QString TFieldControlZelmModel::Text(const char* field) const {
    return Value(QLatin1String(field)).toString();
}

QDate TFieldControlZelmModel::Date(const char* field) const {
    const QVariant v = Value(QLatin1String(field));
    if (v.isNull())
        return QDate();
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

void TFieldControlZelmModel::Write(const char* field, const QVariant& v) {
    if (!fRow)
        throw EZavoError(tr("Campo %1 in sola lettura").arg(QLatin1String(field)));
    // Only browse is switched to edit; a row already inserting or editing keeps its state.
    if (fRow->State() == TMemDataSet::dsBrowse)
        fRow->Edit();
    fRow->SetValue(QLatin1String(field), v);
}

void TFieldControlZelmModel::SetText(const char* field, const QString& v) {
    Write(field, v.isEmpty() ? QVariant() : QVariant(v));
}

// 0 stores null, so a zero cannot be stored apart from an empty field.
void TFieldControlZelmModel::SetInt(const char* field, int v) {
    Write(field, v == 0 ? QVariant() : QVariant(v));
}

void TFieldControlZelmModel::SetDate(const char* field, const QDate& v) {
    Write(field, v.isValid() ? QVariant(v) : QVariant());
}

// The record's rules, so that the card and the export agree on the file a sheet refers to.
QString TFieldControlZelmModel::GetFileName() const {
    // A throwaway TZelmModelData applies the record's own rule for joining path and name.
    TZelmModelData sheet;
    sheet.SetNomeFile(NomeFile());
    sheet.SetPercorsoFile(PercorsoFile());
    return sheet.GetFileName();
}

// The record's rule splits the value, and the resulting path and name are copied back as two
// fields.
void TFieldControlZelmModel::SetFileName(const QString& value) {
    TZelmModelData sheet;
    sheet.SetNomeFile(NomeFile());
    sheet.SetPercorsoFile(PercorsoFile());
    sheet.SetFileName(value);
    SetPercorsoFile(sheet.PercorsoFile());
    SetNomeFile(sheet.NomeFile());
}
