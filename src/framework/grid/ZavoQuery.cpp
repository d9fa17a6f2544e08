/*
 * Runs a list's SQL text as a Qt table model over its own read-only, read-committed transaction.
 * Open starts the transaction, takes a prepared statement from a small cache keyed by text,
 * records the fields and reads the first chunk of rows; fetchMore reads further chunks as views
 * ask for them, and Close commits the transaction while the statements stay prepared for the next
 * Open. The statements are owned by fPronte and stand on fTransaction, so Dimentica drops them
 * together, statements first. fSql, pointing into the cache, doubles as the open flag.
 */
#include "ZavoQuery.h"

#include "ZavoGridSql.h"

#include "framework/core/ZavoError.h"
#include "framework/db/DatabaseError.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

TZavoQuery::TZavoQuery(QObject* parent) : QAbstractTableModel(parent) {}

TZavoQuery::~TZavoQuery() {
    // Cleared first so the model no longer counts as open once its statement is freed.
    fSql = nullptr;
    Dimentica();
}

void TZavoQuery::Dimentica() {
    // The statements stand on the transaction: they go first.
    fPronte.clear();
    fTransaction.reset();
}

void TZavoQuery::SetDatabase(TIBDatabase* database) {
    if (database == fDatabase)
        return;
    // Statements prepared for the old database are freed, and the transaction goes with them.
    if (Active())
        Close();
    Dimentica();
    fDatabase = database;
}

TIBSQL& TZavoQuery::Statement(const QString& testo) {
    // The kept statements run from least to most recently used. With A, B, C, D kept, reopening B
    // gives A, C, D, B; a new text E then drops A, giving C, D, B, E.
    for (auto it = fPronte.begin(); it != fPronte.end(); ++it)
        if (it->testo == testo) {
            std::rotate(it, it + 1, fPronte.end());
            return *fPronte.back().sql;
        }
    // Only reached while closed (Open returns early when active), so the statement dropped here is
    // never the open one.
    if (fPronte.size() >= static_cast<size_t>(kPronte))
        fPronte.erase(fPronte.begin());
    auto sql = std::make_unique<TIBSQL>(fDatabase, fTransaction.get());
    sql->ParamCheck = false; // the text is complete: conditions are written into it
    sql->SetSQL(testo);
    fPronte.push_back({testo, std::move(sql)});
    return *fPronte.back().sql;
}

void TZavoQuery::Open() {
    if (Active())
        return;
    if (BeforeOpen)
        BeforeOpen();
    // No connection check here: starting the transaction below reconnects after a server
    // restart, or says the database is not connected.
    if (!fDatabase)
        throw EZavoError(tr("Database non connesso"));
    beginResetModel();
    fRows.clear();
    fFields.clear();
    fCurrent = -1;
    try {
        // A transaction still running at this point is one whose commit failed, so it and its
        // statements are dropped and a fresh one is made.
        if (fTransaction && fTransaction->InTransaction()) // a Close whose commit failed
            Dimentica();
        if (!fTransaction) {
            fTransaction = std::make_unique<TIBTransaction>(fDatabase);
            fTransaction->Params << QStringLiteral("isc_tpb_read")
                                 << QStringLiteral("isc_tpb_read_committed")
                                 << QStringLiteral("isc_tpb_rec_version");
        }
        fTransaction->StartTransaction();
        // Both name and title start as the column's alias; origin stays empty when the column has
        // no relation, as with an expression.
        fSql = &Statement(SQL.join(QLatin1Char('\n')));
        fSql->ExecQuery();
        for (const TFieldInfo& f : fSql->FieldInfos())
            fFields.push_back({f.sqlType, f.alias,
                               f.relation.isEmpty() ? QString() : f.relation + '.' + f.name,
                               f.alias, QColor(), QColor()});
        fEof = false;
        FetchChunk();
    } catch (...) {
        // Nothing that failed is kept: the statements go with their transaction (rolled back).
        fSql = nullptr;
        fFields.clear();
        fRows.clear();
        Dimentica();
        // The reset begun above is ended before rethrowing, so views are left with an empty model.
        endResetModel();
        throw;
    }
    endResetModel();
    // A current row exists only when the first chunk brought at least one.
    if (!fRows.empty())
        fCurrent = 0;
    if (AfterOpen)
        AfterOpen();
    emit Opened();
}

void TZavoQuery::Close() {
    if (!Active())
        return;
    beginResetModel();
    // Active() turns false before the commit, whether or not the commit succeeds.
    fSql = nullptr; // its cursor is closed by the commit; the statement stays prepared
    try {
        if (fTransaction && fTransaction->InTransaction())
            fTransaction->Commit();
    } catch (const EDatabaseError& e) {
        // A read-only transaction on a connection that broke has nothing to keep.
        if (!e.IsConnectionLost())
            throw;
        // Only a lost connection is absorbed; dropping the transaction and statements lets the
        // next Open build new ones on the restored connection.
        Dimentica();
    }
    fRows.clear();
    fRows.shrink_to_fit();
    fEof = true;
    fCurrent = -1;
    endResetModel();
    emit Closed();
}

void TZavoQuery::FetchChunk() {
    // The statement stands on its first row after ExecQuery and on the next unread one after
    // each chunk.
    int fetched = 0;
    const int count = FieldCount();
    // At most kChunk rows per call, so 600 rows take three calls: 250, 250, 100.
    while (!fSql->Eof() && fetched < kChunk) {
        std::vector<QVariant> row(count);
        for (int i = 0; i < count; ++i)
            row[i] = fSql->Fields(i).AsVariant();
        fRows.push_back(std::move(row));
        ++fetched;
        fSql->Next();
    }
    fEof = fSql->Eof();
}

QString TZavoQuery::FieldName(int field) const {
    return fFields.at(field).name;
}
QString TZavoQuery::FieldOrigin(int field) const {
    return fFields.at(field).origin;
}

int TZavoQuery::FieldIndex(const QString& name) const {
    // Case-insensitive; the first match wins, and -1 means no field of that name.
    for (size_t i = 0; i < fFields.size(); ++i)
        if (fFields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

QVariant TZavoQuery::Value(int row, int field) const {
    return fRows.at(row).at(field);
}

void TZavoQuery::SetRecNo(int row) {
    // With 10 rows, 15 becomes 9 and -3 becomes 0; with no rows the position is -1.
    fCurrent = fRows.empty() ? -1 : std::clamp(row, 0, RecordCount() - 1);
}

bool TZavoQuery::Locate(const QStringList& fields, const QVariantList& values) {
    std::vector<int> cols;
    for (const QString& f : fields) {
        // Every name is checked before any row is read, so an unknown field throws without
        // fetching.
        const int c = FieldIndex(f);
        if (c < 0)
            throw EZavoError(tr("Campo %1 non trovato").arg(f));
        cols.push_back(c);
    }
    for (int r = 0;; ++r) {
        if (r >= RecordCount()) {
            // Reaching the end of what has been read pulls one more chunk; the check after it
            // covers a fetch that added nothing.
            if (!canFetchMore())
                return false;
            fetchMore();
        }
        if (r >= RecordCount())
            return false;
        bool match = true;
        for (size_t i = 0; i < cols.size() && match; ++i)
            match = fRows[r][cols[i]] == values.value(static_cast<int>(i));
        if (match) {
            fCurrent = r;
            return true;
        }
    }
}

void TZavoQuery::SetTitle(int field, const QString& title) {
    fFields.at(field).title = title;
    emit headerDataChanged(Qt::Horizontal, field, field);
}
QString TZavoQuery::Title(int field) const {
    return fFields.at(field).title;
}
void TZavoQuery::SetColumnColor(int field, const QColor& color) {
    fFields.at(field).color = color;
    // Every fetched cell of the column is repainted, since its background role changes.
    if (!fRows.empty())
        emit dataChanged(index(0, field), index(RecordCount() - 1, field));
}
QColor TZavoQuery::ColumnColor(int field) const {
    return fFields.at(field).color;
}
void TZavoQuery::SetTitleColor(int field, const QColor& color) {
    fFields.at(field).titleColor = color;
    emit headerDataChanged(Qt::Horizontal, field, field);
}
QColor TZavoQuery::TitleColor(int field) const {
    return fFields.at(field).titleColor;
}

int TZavoQuery::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : RecordCount();
}
int TZavoQuery::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FieldCount();
}

QVariant TZavoQuery::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= RecordCount())
        return QVariant();
    if (role == Qt::BackgroundRole) {
        const QColor& c = fFields[index.column()].color;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    if (role == Qt::TextAlignmentRole) {
        // Numbers line up on the right, as in every data grid.
        if (ClasseDaTipoSql(fFields[index.column()].sqlType) == clNumero)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    const QVariant& v = fRows[index.row()][index.column()];
    // Only display text formats dates; the edit role returns the raw value.
    if (role == Qt::DisplayRole) {
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    return v;
}

QVariant TZavoQuery::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections outside the fields fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= FieldCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return fFields[section].title;
    if (role == Qt::BackgroundRole && fFields[section].titleColor.isValid())
        return fFields[section].titleColor;
    return QVariant();
}

bool TZavoQuery::canFetchMore(const QModelIndex& parent) const {
    // Only the top level has rows, and only an open query with unread rows can supply more.
    return !parent.isValid() && Active() && !fEof;
}

void TZavoQuery::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    const int before = RecordCount();
    // Rows are read before the model announces them: the count is known only afterwards.
    std::vector<std::vector<QVariant>> chunk;
    // fRows is swapped out empty so FetchChunk fills a vector holding only the new rows; views
    // keep seeing the old count until beginInsertRows. With 250 rows held and 250 new ones, rows
    // 250 to 499 are announced.
    fRows.swap(chunk);
    FetchChunk();
    std::vector<std::vector<QVariant>> added;
    added.swap(fRows);
    fRows.swap(chunk);
    if (added.empty())
        return;
    beginInsertRows(QModelIndex(), before, before + static_cast<int>(added.size()) - 1);
    for (auto& r : added)
        fRows.push_back(std::move(r));
    endInsertRows();
}

int TZavoQuery::FieldType(int field) const {
    return fFields.at(field).sqlType;
}
