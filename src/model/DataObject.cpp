// The row views records travel through, comparing two records by what they write, and the NULL
// rules of the columns: a record's business apart from the in-memory tables the panels fill.
#include "DataObject.h"

#include "MemDataSet.h"

#include "framework/db/IBSQL.h"

#include <cmath>
#include <cstring>

// --- row views ------------------------------------------------------------------------------
bool TStatementRow::IsNull(const char* name) const {
    // Reads go to the statement's result fields and writes to its parameters, both by name, so a
    // read and a write of the same name touch different things.
    return fSql.FieldByName(name).IsNull();
}
int TStatementRow::AsInteger(const char* name) const {
    return fSql.FieldByName(name).AsInteger();
}
QString TStatementRow::AsString(const char* name) const {
    return fSql.FieldByName(name).AsString();
}
double TStatementRow::AsFloat(const char* name) const {
    return fSql.FieldByName(name).AsDouble();
}
QDateTime TStatementRow::AsDateTime(const char* name) const {
    return fSql.FieldByName(name).AsDateTime();
}
QDate TStatementRow::AsDate(const char* name) const {
    return fSql.FieldByName(name).AsDate();
}
void TStatementRow::SetNull(const char* name) {
    fSql.ParamByName(name).SetNull();
}
void TStatementRow::SetInteger(const char* name, int value) {
    fSql.ParamByName(name).SetInteger(value);
}
void TStatementRow::SetString(const char* name, const QString& value) {
    fSql.ParamByName(name).SetString(value);
}
void TStatementRow::SetFloat(const char* name, double value) {
    fSql.ParamByName(name).SetDouble(value);
}
void TStatementRow::SetDate(const char* name, const QDate& value) {
    fSql.ParamByName(name).SetDate(value);
}
void TStatementRow::SetDateTime(const char* name, const QDateTime& value) {
    fSql.ParamByName(name).SetDateTime(value);
}

bool TDataSetRow::IsNull(const char* name) const {
    // An invalid QVariant counts as NULL, which is what SetNull stores, so a NULL written here
    // reads back as NULL.
    return !fDataSet.Value(QLatin1StringView(name)).isValid();
}
int TDataSetRow::AsInteger(const char* name) const {
    return fDataSet.Value(QLatin1StringView(name)).toInt();
}
QString TDataSetRow::AsString(const char* name) const {
    return fDataSet.Value(QLatin1StringView(name)).toString();
}
double TDataSetRow::AsFloat(const char* name) const {
    return fDataSet.Value(QLatin1StringView(name)).toDouble();
}
QDateTime TDataSetRow::AsDateTime(const char* name) const {
    const QVariant v = fDataSet.Value(QLatin1StringView(name));
    // A value stored as a plain QDate is returned as that day at midnight, the same shape SetDate
    // stores.
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}
QDate TDataSetRow::AsDate(const char* name) const {
    const QVariant v = fDataSet.Value(QLatin1StringView(name));
    return v.typeId() == QMetaType::QDate ? v.toDate() : v.toDateTime().date();
}
void TDataSetRow::SetNull(const char* name) {
    fDataSet.SetValue(QLatin1StringView(name), QVariant());
}
void TDataSetRow::SetInteger(const char* name, int value) {
    fDataSet.SetValue(QLatin1StringView(name), value);
}
void TDataSetRow::SetString(const char* name, const QString& value) {
    fDataSet.SetValue(QLatin1StringView(name), value);
}
void TDataSetRow::SetFloat(const char* name, double value) {
    fDataSet.SetValue(QLatin1StringView(name), value);
}
void TDataSetRow::SetDate(const char* name, const QDate& value) {
    // Days are stored as midnight date-times, which AsDate and AsDateTime both accept on the way
    // back.
    fDataSet.SetValue(QLatin1StringView(name), QDateTime(value, QTime(0, 0)));
}
void TDataSetRow::SetDateTime(const char* name, const QDateTime& value) {
    fDataSet.SetValue(QLatin1StringView(name), value);
}

// --- comparing records --------------------------------------------------------------------
namespace {
/// A row that only records what a record writes into it.
class TValuesRow : public TRow {
public:
    // Every read returns NULL or zero. Only the setters matter, and each one appends to values in
    // the order the record calls them.
    bool IsNull(const char*) const override { return true; }
    int AsInteger(const char*) const override { return 0; }
    QString AsString(const char*) const override { return QString(); }
    double AsFloat(const char*) const override { return 0; }
    QDateTime AsDateTime(const char*) const override { return QDateTime(); }
    void SetNull(const char* name) override { Put(name, QVariant()); }
    void SetInteger(const char* name, int value) override { Put(name, value); }
    void SetString(const char* name, const QString& value) override { Put(name, value); }
    void SetFloat(const char* name, double value) override { Put(name, value); }
    // Unlike TDataSetRow, a day is kept as a QDate, so two records compare their days as dates.
    void SetDate(const char* name, const QDate& value) override { Put(name, value); }
    void SetDateTime(const char* name, const QDateTime& value) override { Put(name, value); }
    /// The column names are the records' own (literals, the column tables): kept as pointers,
    /// compared as texts. A save compares every row it holds: no allocation per name.
    std::vector<std::pair<const char*, QVariant>> values;

private:
    // Appends rather than replaces, so a column written twice appears twice.
    void Put(const char* name, const QVariant& value) { values.emplace_back(name, value); }
};
} // namespace

// Two records match only if they write the same number of columns, with the same names in the same
// order and equal QVariants. A NULL is an invalid QVariant on both sides. The reserve of 24 is
// only an initial capacity, and longer records simply grow the vector.
bool SameValues(const TDataObject& a, const TDataObject& b) {
    TValuesRow ra, rb;
    ra.values.reserve(24);
    rb.values.reserve(24);
    a.AssignTo(ra);
    b.AssignTo(rb);
    if (ra.values.size() != rb.values.size())
        return false;
    for (size_t i = 0; i < ra.values.size(); ++i)
        if (std::strcmp(ra.values[i].first, rb.values[i].first) != 0 ||
            ra.values[i].second != rb.values[i].second)
            return false;
    return true;
}

// Names become QStrings through fromLatin1, and the values are moved out of the scratch row, which
// is discarded afterwards.
std::vector<std::pair<QString, QVariant>> ValoriDi(const TDataObject& record) {
    TValuesRow row;
    record.AssignTo(row);
    std::vector<std::pair<QString, QVariant>> out;
    out.reserve(row.values.size());
    for (auto& [nome, valore] : row.values)
        out.emplace_back(QString::fromLatin1(nome), std::move(valore));
    return out;
}

// --- NULL mapping ---------------------------------------------------------------------------
void SetStringOrNull(TRow& row, const char* name, const QString& value) {
    // An empty text becomes NULL unless the row opts out for this column, as a TStatementRow built
    // with testiComeLetti does. TValuesRow keeps the default, so comparisons see an empty text as
    // NULL.
    if (value.isEmpty() && row.VuotoComeNull(name))
        row.SetNull(name);
    else
        row.SetString(name, value);
}

// For example, a value of 0 with nullIfZero set writes NULL, while 0 with the flag clear writes
// the integer 0.
void SetIntegerOrNull(TRow& row, const char* name, int value, bool nullIfZero) {
    if (value == 0 && nullIfZero)
        row.SetNull(name);
    else
        row.SetInteger(name, value);
}

// The flag comes before the value here, unlike SetIntegerOrNull. Any magnitude up to 1e-12, such
// as 1e-13 or -1e-13, counts as zero.
void SetFloatOrNull(TRow& row, const char* name, bool nullIfZero, double value) {
    if (nullIfZero && std::fabs(value) <= 1e-12)
        row.SetNull(name);
    else
        row.SetFloat(name, value);
}

// A null QDate is invalid, so date 0 is written as NULL, and GetDayOrZero turns that NULL back
// into a null QDate.
void SetDateOrNull(TRow& row, const char* name, const QDate& value) {
    if (!value.isValid())
        row.SetNull(name);
    else
        row.SetDate(name, value);
}

void SetDateTimeOrNull(TRow& row, const char* name, const QDateTime& value) {
    if (!value.isValid())
        row.SetNull(name);
    else
        row.SetDateTime(name, value);
}

// The IsNull check comes first, so a NULL column is never converted into a date-time.
QDateTime GetDateOrZero(const TRow& row, const char* name) {
    return row.IsNull(name) ? QDateTime() : row.AsDateTime(name);
}

QDate GetDayOrZero(const TRow& row, const char* name) {
    return row.IsNull(name) ? QDate() : row.AsDate(name);
}
