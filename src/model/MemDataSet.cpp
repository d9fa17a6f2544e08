/*
 * Keeps a table of QVariant rows in memory, described by field definitions, and shows it to Qt
 * views as a flat table model while also offering a cursor with a current row. Changes pass
 * through a one-row buffer: Append or Edit fill fBuffer, SetValue coerces values into it, and Post
 * moves it into fRows, keeping rows ordered by the index field when one is set, while Cancel drops
 * it. Moving the cursor, appending again or starting a bulk load posts a pending edit first.
 * Between BeginLoad and EndLoad rows are only pushed, and EndLoad sorts them once and ends the
 * views' reset.
 */
#include "MemDataSet.h"

#include "framework/core/ZavoError.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace {
// Three-way comparison giving -1, 0 or 1; when both values are valid QVariant::compare decides,
// and an unordered result, such as two types it cannot compare, counts as equal. Example: a
// invalid and b valid give 0 - 1 = -1.
int Compare(const QVariant& a, const QVariant& b) {
    // NULL sorts first, as in the database's ascending order.
    if (!a.isValid() || !b.isValid())
        return a.isValid() - b.isValid();
    const QPartialOrdering o = QVariant::compare(a, b);
    return o == QPartialOrdering::Less ? -1 : (o == QPartialOrdering::Greater ? 1 : 0);
}
} // namespace

TMemDataSet::TMemDataSet(QObject* parent) : QAbstractTableModel(parent) {}

// Field definitions can change only while the table is inactive, since every row holds one value
// per field in definition order; the display label starts empty, so headerData falls back to the
// name.
void TMemDataSet::AddFieldDef(const QString& name, QMetaType::Type type, int size) {
    if (Active())
        throw EZavoError(tr("Impossibile modificare la struttura di una tabella aperta"));
    fFields.push_back({name, type, size, QString()});
}

// Closing first discards the rows, which would no longer match the field list.
void TMemDataSet::ClearFieldDefs() {
    if (Active())
        Close();
    fFields.clear();
}

// Opens the table empty in browse state with no current row; the field definitions are kept and
// fix the column count the views see after the reset.
void TMemDataSet::CreateDataSet() {
    beginResetModel();
    fRows.clear();
    fState = dsBrowse;
    fCurrent = -1;
    fEof = true;
    endResetModel();
}

// Drops the rows and any pending buffer and goes inactive, so Append, Edit and Delete throw until
// CreateDataSet runs again.
void TMemDataSet::Close() {
    beginResetModel();
    fRows.clear();
    fBuffer.clear();
    fState = dsInactive;
    fCurrent = -1;
    endResetModel();
}

template <class TName> int TMemDataSet::FindField(TName name) const {
    // The code names fields as they were defined: the exact spelling is looked for first, the
    // case-insensitive match (the database's rule) only when it fails.
    for (size_t i = 0; i < fFields.size(); ++i)
        if (fFields[i].name == name)
            return static_cast<int>(i);
    for (size_t i = 0; i < fFields.size(); ++i)
        if (fFields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    // Neither pass matched; both FieldIndex overloads share this rule, so QString and
    // QLatin1StringView names are found the same way.
    return -1;
}

int TMemDataSet::FieldIndex(const QString& name) const {
    return FindField(name);
}
int TMemDataSet::FieldIndex(QLatin1StringView name) const {
    return FindField(name);
}

// Like FindField but throws naming the field instead of returning -1, so callers can index rows
// and the buffer with the result directly.
template <class TName> int TMemDataSet::RequireField(TName name) const {
    const int i = FindField(name);
    if (i < 0)
        throw EZavoError(TMemDataSet::tr("Campo %1 non trovato").arg(name));
    return i;
}

void TMemDataSet::RequireActive() const {
    if (!Active())
        throw EZavoError(tr("Tabella non aperta"));
}

// The row is clamped rather than rejected: with 5 rows, 9 becomes 4 and -2 becomes 0; with none
// the cursor is -1 and fEof is set. A pending edit is posted first, and with an index field that
// may move rows before the index is applied.
void TMemDataSet::SetRecNo(int row) {
    if (fState == dsEdit || fState == dsInsert)
        Post();
    const int count = static_cast<int>(fRows.size());
    fCurrent = count == 0 ? -1 : std::clamp(row, 0, count - 1);
    fEof = count == 0;
    emit CurrentChanged(fCurrent);
}

// At the last row, or with no rows, it only sets fEof and leaves the cursor and any pending edit
// as they are; otherwise SetRecNo posts that edit.
bool TMemDataSet::Next() {
    if (fCurrent + 1 >= static_cast<int>(fRows.size())) {
        fEof = true;
        return false;
    }
    SetRecNo(fCurrent + 1);
    return true;
}

// The searched value goes through Coerce like stored values, so a QDateTime finds a date field by
// its date alone and a null value finds NULL cells; the first match in current row order wins.
// Coerce runs per row compared, so with no rows a bad value does not throw.
bool TMemDataSet::Locate(const QString& field, const QVariant& value) {
    const int c = RequireField(field);
    for (size_t r = 0; r < fRows.size(); ++r)
        if (Compare(fRows[r][c], Coerce(c, value)) == 0) {
            SetRecNo(static_cast<int>(r));
            return true;
        }
    return false;
}

// The new row is blank, one invalid value per field, and lives only in fBuffer until Post;
// fCurrent does not move meanwhile, and ValueAt reads the buffer.
void TMemDataSet::Append() {
    RequireActive();
    if (fState == dsEdit || fState == dsInsert)
        Post();
    fBuffer.assign(fFields.size(), QVariant());
    fState = dsInsert;
}

// A second Edit during an edit or insert keeps the buffer, so values already set are not lost; the
// buffer is a copy, and the stored row changes only on Post.
void TMemDataSet::Edit() {
    RequireActive();
    if (fState == dsEdit || fState == dsInsert)
        return;
    if (fCurrent < 0)
        throw EZavoError(tr("Nessuna riga da modificare"));
    fBuffer = fRows[fCurrent];
    fState = dsEdit;
}

// An insert during a load is only pushed to the end without model signals; any other insert goes
// to its sorted position, or the end without an index field, and is announced; an edit is written
// back and, with an index field, moved if its key changed. In browse state only the buffer is
// cleared.
void TMemDataSet::Post() {
    if (fState == dsInsert && fLoading) {
        fRows.push_back(std::move(fBuffer)); // ordered and shown by EndLoad
        fState = dsBrowse;
        fCurrent = static_cast<int>(fRows.size()) - 1;
        fEof = false;
    } else if (fState == dsInsert) {
        // The new row lands after every row with an equal key: keys 1, 3, 3, 5 and a new key 3
        // give position 3.
        const int at =
            fIndexField.isEmpty() ? static_cast<int>(fRows.size()) : SortedPosition(fBuffer);
        beginInsertRows(QModelIndex(), at, at);
        fRows.insert(fRows.begin() + at, fBuffer);
        endInsertRows();
        fState = dsBrowse;
        fCurrent = at;
        fEof = false;
        emit CurrentChanged(fCurrent);
    } else if (fState == dsEdit) {
        fRows[fCurrent] = fBuffer;
        fState = dsBrowse;
        if (!fIndexField.isEmpty()) {
            // The edited row is skipped so it is not counted against itself. Example: keys 1, 4,
            // 6, 8 with row 1 changed from 4 to 7; the others 1, 6, 8 give to = 2.
            const int to = SortedPosition(fRows[fCurrent], fCurrent);
            if (to != fCurrent) {
                // beginMoveRows wants the destination numbered before the move, one past the final
                // index when moving down: in the example above, dest = 3.
                const int dest = to > fCurrent ? to + 1 : to;
                beginMoveRows(QModelIndex(), fCurrent, fCurrent, QModelIndex(), dest);
                TRow row = std::move(fRows[fCurrent]);
                fRows.erase(fRows.begin() + fCurrent);
                fRows.insert(fRows.begin() + to, std::move(row));
                endMoveRows();
                fCurrent = to;
            }
        }
        // Covers the whole row at its final position, after any move.
        emit dataChanged(index(fCurrent, 0), index(fCurrent, columnCount() - 1));
        emit CurrentChanged(fCurrent);
    }
    fBuffer.clear();
}

// Leaves edit or insert state without touching stored rows, since changes live in fBuffer until
// Post.
void TMemDataSet::Cancel() {
    if (fState == dsEdit || fState == dsInsert)
        fState = dsBrowse;
    fBuffer.clear();
}

// In insert state only the unsaved row is dropped; otherwise a pending edit is discarded, not
// posted, before the current row is removed.
void TMemDataSet::Delete() {
    RequireActive();
    if (fState == dsInsert) {
        Cancel();
        return;
    }
    Cancel();
    if (fCurrent < 0)
        return;
    beginRemoveRows(QModelIndex(), fCurrent, fCurrent);
    fRows.erase(fRows.begin() + fCurrent);
    endRemoveRows();
    const int count = static_cast<int>(fRows.size());
    // The cursor keeps its index, which now holds the next row, or falls back to the new last row:
    // deleting index 4 of 5 rows leaves index 3.
    fCurrent = count == 0 ? -1 : std::min(fCurrent, count - 1);
    fEof = count == 0;
    emit CurrentChanged(fCurrent);
}

// During a load the views are already inside the reset BeginLoad began, so rows are cleared
// without signals and without CurrentChanged; otherwise it wraps its own reset.
void TMemDataSet::EmptyDataSet() {
    RequireActive();
    if (fLoading) {
        fRows.clear();
        fBuffer.clear();
        fState = dsBrowse;
        fCurrent = -1;
        fEof = true;
        return;
    }
    beginResetModel();
    fRows.clear();
    fBuffer.clear();
    fState = dsBrowse;
    fCurrent = -1;
    fEof = true;
    endResetModel();
    emit CurrentChanged(fCurrent);
}

QVariant TMemDataSet::Value(const QString& field) const {
    return ValueAt(RequireField(field));
}
QVariant TMemDataSet::Value(QLatin1StringView field) const {
    return ValueAt(RequireField(field));
}

// While editing or inserting, reads come from the buffer, so code sees its own unsaved values;
// with no current row the result is an invalid QVariant. c must be a valid column, as RequireField
// gives to the name-based overloads.
QVariant TMemDataSet::ValueAt(int c) const {
    if (fState == dsEdit || fState == dsInsert)
        return fBuffer[c];
    if (fCurrent < 0)
        return QVariant();
    return fRows[fCurrent][c];
}

// Reads a stored cell directly, ignoring the cursor and any pending buffer.
QVariant TMemDataSet::Value(int row, int column) const {
    return fRows.at(row).at(column);
}

// Invalid and null inputs become an invalid QVariant, which Compare and data treat as NULL. A
// QDateTime bound for a date field keeps only its date, text is cut to a positive field size (size
// 5 turns "abcdefg" into "abcde"), and a value QVariant cannot convert throws naming the field.
QVariant TMemDataSet::Coerce(int column, const QVariant& value) const {
    if (!value.isValid() || value.isNull())
        return QVariant();
    const TMemFieldDef& f = fFields[column];
    QVariant v = value;
    if (f.type == QMetaType::QDate && v.typeId() == QMetaType::QDateTime)
        v = v.toDateTime().date();
    if (!v.convert(QMetaType(f.type)))
        throw EZavoError(tr("Valore non valido per il campo %1").arg(f.name));
    if (f.type == QMetaType::QString && f.size > 0)
        v = v.toString().left(f.size);
    return v;
}

void TMemDataSet::SetValue(const QString& field, const QVariant& value) {
    SetValueAt(RequireField(field), value);
}
void TMemDataSet::SetValue(QLatin1StringView field, const QVariant& value) {
    SetValueAt(RequireField(field), value);
}

// Writes only into the buffer; the rows and the views see the change on Post.
void TMemDataSet::SetValueAt(int c, const QVariant& value) {
    if (fState != dsEdit && fState != dsInsert)
        throw EZavoError(tr("Tabella non in modifica"));
    fBuffer[c] = Coerce(c, value);
}

// Posts any pending edit, then opens a model reset that EndLoad closes; a second call during a
// load does nothing, so only one reset is ever open.
void TMemDataSet::BeginLoad() {
    RequireActive();
    if (fLoading)
        return;
    if (fState == dsEdit || fState == dsInsert)
        Post();
    beginResetModel();
    fLoading = true;
}

// Drops an unposted insert, sorts once by the index field and ends the reset; the first row
// becomes current, or none when empty.
void TMemDataSet::EndLoad() {
    if (!fLoading)
        return;
    fLoading = false;
    if (fState == dsInsert)
        Cancel(); // a row left half-written by a failed load
    SortRows();
    endResetModel();
    fCurrent = fRows.empty() ? -1 : 0;
    fEof = fRows.empty();
    emit CurrentChanged(fCurrent);
}

// Counts leading rows whose key is not greater than the row's key and stops at the first greater
// one, so fRows must already be sorted by that key; skip names a row left out of the count.
int TMemDataSet::SortedPosition(const TRow& row, int skip) const {
    const int c = FieldIndex(fIndexField);
    int pos = 0;
    for (int i = 0; i < static_cast<int>(fRows.size()); ++i) {
        if (i == skip)
            continue;
        if (Compare(fRows[i][c], row[c]) <= 0)
            ++pos;
        else
            break;
    }
    return pos;
}

// Does nothing when the index field names no field.
void TMemDataSet::SortRows() {
    // Stable: rows with equal keys keep the order they came in, as Post places them.
    if (const int c = FieldIndex(fIndexField); c >= 0)
        std::stable_sort(fRows.begin(), fRows.end(),
                         [c](const TRow& a, const TRow& b) { return Compare(a[c], b[c]) < 0; });
}

// Without a usable index field no reset is sent, so clearing the index keeps the current order.
void TMemDataSet::Sort() {
    if (FieldIndex(fIndexField) < 0)
        return;
    beginResetModel();
    SortRows();
    endResetModel();
}

// An empty name turns sorting off; a non-empty one must exist, else RequireField throws before
// fIndexField changes.
void TMemDataSet::SetIndexFieldName(const QString& field) {
    if (!field.isEmpty())
        RequireField(field);
    fIndexField = field;
    Sort();
}

// Flat table: only the invisible root has children.
int TMemDataSet::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(fRows.size());
}

int TMemDataSet::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(fFields.size());
}

// EditRole gives the stored value; DisplayRole formats dates as dd/MM/yyyy and date-times as
// dd/MM/yyyy HH:mm and returns other values as stored; NULL cells and other roles give an invalid
// QVariant. Only fRows is read, so a pending buffer is not shown.
QVariant TMemDataSet::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const QVariant& v = fRows[index.row()][index.column()];
    if (role == Qt::EditRole)
        return v;
    if (role != Qt::DisplayRole || !v.isValid())
        return QVariant();
    switch (fFields[index.column()].type) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    default:
        return v;
    }
}

// A view edit goes through the cursor: it moves to the row, posting any other pending edit, then
// edits, coerces and posts, which may move the row when the column is the index key. A value that
// fails coercion cancels the edit and returns false.
bool TMemDataSet::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    SetRecNo(index.row());
    Edit();
    try {
        fBuffer[index.column()] = Coerce(index.column(), value);
    } catch (const EZavoError&) {
        Cancel();
        return false;
    }
    Post();
    return true;
}

// Horizontal display headers show the field's label or, when that is empty, its name; every other
// request goes to the base class.
QVariant TMemDataSet::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= FieldCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const TMemFieldDef& f = fFields[section];
    return f.displayLabel.isEmpty() ? f.name : f.displayLabel;
}

// Every cell is editable, matching setData, which accepts any valid index.
Qt::ItemFlags TMemDataSet::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}
