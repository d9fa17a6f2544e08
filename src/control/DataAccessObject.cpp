/*
 * Keeps every statement an accessor prepares, hands each to a caller's slot on first use, and runs
 * the shared read patterns and the generator call. ColumnLines builds the column and parameter
 * lists shared by the insert and upsert forms.
 */
#include "DataAccessObject.h"

#include "framework/db/DbHelpers.h"
#include "framework/db/IBDatabase.h"

TDataAccessObject::TDataAccessObject(QObject* owner) : QObject(owner) {}

TDataAccessObject::~TDataAccessObject() = default;

TIBSQL* TDataAccessObject::CreateIBSQL() {
    // Each statement lives behind a unique_ptr, so its address stays valid while the vector grows,
    // until the accessor is destroyed.
    fStatements.push_back(std::make_unique<TIBSQL>(fDatabase, fTransaction));
    return fStatements.back().get();
}

TIBSQL& TDataAccessObject::Sql(TIBSQL*& slot, const QStringList& lines) {
    // The lines count only on a slot's first call; later calls reuse the prepared statement
    // whatever lines they pass.
    if (!slot) {
        slot = CreateIBSQL();
        slot->SetSQL(lines);
    }
    return *slot;
}

void TDataAccessObject::LoadTexts(TIBSQL& sql, QStringList& to) {
    for (sql.ExecQuery(); !sql.Eof(); sql.Next())
        to << sql.Fields(0).AsString();
    // Closing after the loop leaves the statement ready to be executed again.
    sql.Close();
}

QString TDataAccessObject::FirstText(TIBSQL& sql) {
    sql.ExecQuery();
    const QString text = sql.Eof() ? QString() : sql.Fields(0).AsString();
    sql.Close();
    return text;
}

int TDataAccessObject::NextValue(const QString& generator) {
    // Runs on the connection alone, not on the accessor's transaction.
    return GeneratorNextValue(*fDatabase, generator);
}

static QStringList ColumnLines(const QString& head, const QString& table,
                               const QStringList& columns) {
    // Columns {A, B} into T give "INSERT INTO T(", "  A,", "  B", ")", "VALUES(", "  :A,", "  :B",
    // ")"; only the last entry of each list has no comma.
    QStringList lines{head + table + '('};
    for (int i = 0; i < columns.size(); ++i)
        lines << "  " + columns[i] + (i + 1 < columns.size() ? "," : "");
    lines << ")"
          << "VALUES(";
    for (int i = 0; i < columns.size(); ++i)
        lines << "  :" + columns[i] + (i + 1 < columns.size() ? "," : "");
    lines << ")";
    return lines;
}

QStringList UpsertLines(const QString& table, const QStringList& columns) {
    return ColumnLines(QStringLiteral("UPDATE OR INSERT INTO "), table, columns);
}

QStringList InsertLines(const QString& table, const QStringList& columns) {
    return ColumnLines(QStringLiteral("INSERT INTO "), table, columns);
}
