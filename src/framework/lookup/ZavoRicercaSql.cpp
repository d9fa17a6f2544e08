/*
 * Builds a lookup's SQL from the RDB$ system tables. LeggiColonne lists a table's columns with a
 * type name, and QueryRicerca selects those columns. It adds one condition for each non-empty user
 * filter through CondizioneFiltro, then the definition's fixed filter through CondizioneFissa.
 * ColonneChiave picks the key columns a lookup identifies rows by. Catalogue queries bind the
 * table name as a parameter. Typed values go into quoted literals through OgniGrafia or
 * LiteraleRicerca, while column names, table names and fixed-filter text are joined into the text
 * as they stand.
 */
#include "ZavoRicercaSql.h"

#include "ZavoRicerca.h"

#include "framework/core/DataBreve.h"
#include "framework/core/ZavoError.h"
#include "framework/db/IBSQL.h"
#include "framework/grid/ZavoGridSql.h"

#include <QCoreApplication>
#include <QDate>

namespace {
// Rows come out in RDB$FIELD_POSITION order, so the SELECT list follows the table's own column
// order; the CASE type names are the strings Numeric and CondizioneFiltro compare against.
const QStringList kCatalogue{
    "SELECT r.RDB$FIELD_NAME AS NOMECAMPO, ", "CASE f.RDB$FIELD_TYPE ", "WHEN 261 THEN 'BLOB' ",
    "WHEN 14 THEN 'CHAR' ", "WHEN 40 THEN 'CSTRING' ", "WHEN 11 THEN 'D_FLOAT' ",
    "WHEN 27 THEN 'DOUBLE' ", "WHEN 10 THEN 'FLOAT' ", "WHEN 16 THEN 'INT64' ",
    "WHEN 8 THEN 'INTEGER' ", "WHEN 9 THEN 'QUAD' ", "WHEN 7 THEN 'SMALLINT' ",
    "WHEN 12 THEN 'DATE' ", "WHEN 13 THEN 'TIME' ", "WHEN 35 THEN 'TIMESTAMP' ",
    "WHEN 37 THEN 'VARCHAR' ", "ELSE 'UNKNOWN' ", "END AS TIPOCAMPO ",
    "FROM RDB$RELATION_FIELDS r  ",
    "LEFT JOIN RDB$FIELDS f ON r.RDB$FIELD_SOURCE = f.RDB$FIELD_NAME  ",
    // The table's name is bound: it never becomes part of the text.
    "WHERE r.RDB$RELATION_NAME=:TABELLA  ", "ORDER BY r.RDB$FIELD_POSITION "};

bool Numeric(const QString& type) {
    // DATE is handled separately, and every type not listed here is searched as text.
    static const QStringList numeric{"D_FLOAT", "DOUBLE", "FLOAT",   "INT64",
                                     "INTEGER", "QUAD",   "SMALLINT"};
    return numeric.contains(type);
}

const TColonnaRicerca* Find(const std::vector<TColonnaRicerca>& columns, const QString& name) {
    // The match is exact and case-sensitive against the trimmed catalogue names, and the first
    // match is returned.
    for (const TColonnaRicerca& c : columns)
        if (c.nome == name)
            return &c;
    return nullptr;
}
} // namespace

std::vector<TColonnaRicerca> LeggiColonne(TIBDatabase& database, TIBTransaction& transaction,
                                          const QString& table) {
    TIBSQL sql(&database, &transaction);
    sql.SetSQL(kCatalogue);
    sql.ParamByName("TABELLA").SetString(table);
    std::vector<TColonnaRicerca> columns;
    for (sql.ExecQuery(); !sql.Eof(); sql.Next())
        columns.push_back({sql.FieldByName("NOMECAMPO").AsString().trimmed(),
                           sql.FieldByName("TIPOCAMPO").AsString().trimmed()});
    // No rows means the catalogue holds no table with exactly that name, and that raises an error.
    if (columns.empty())
        throw EZavoError(
            QCoreApplication::translate("ZavoRicercaSql", "Tabella \"%1\" non trovata").arg(table));
    return columns;
}

QString CondizioneFiltro(const QString& column, const QString& type, const QString& text) {
    // A date is compared for equality and formatted month first, whatever day-first text was
    // typed.
    if (type == QLatin1String("DATE")) {
        // Read as the short-date box reads it; an unreadable date is refused by its field, the
        // engine would only say "conversion error".
        const QDate d = DataBreve(text);
        if (!d.isValid())
            throw EZavoError(
                QCoreApplication::translate("ZavoRicercaSql",
                                            "%1: '%2' non è una data valida (atteso gg/mm/aaaa)")
                    .arg(column, text.trimmed()));
        return QStringLiteral(" AND ") + column + QStringLiteral(" = '") +
               d.toString(QStringLiteral("MM-dd-yyyy")) + QStringLiteral("' ");
    }
    // A number is searched in its text; only the decimal comma is turned into a dot. Every
    // value is quoted: nothing typed can end the literal.
    const QString value = (Numeric(type) ? QString(text).replace(',', '.') : text).toUpper();
    if (Numeric(type))
        for (QChar ch : value)
            if (ch.unicode() >= 128)
                // A number's text never holds such a character; the engine would only fail to
                // compare it (UTF8 connection), so the condition says so at once.
                return QStringLiteral(" AND 1=0 ");
    // OgniGrafia builds the inner part from value, calling the lambda for each literal; the outer
    // parentheses keep its result a single term of the AND chain.
    return QStringLiteral(" AND (") +
           OgniGrafia(
               value,
               [&](const QString& literal) {
                   return QStringLiteral("UPPER(") + column + QStringLiteral(") LIKE '%") +
                          literal + QStringLiteral("%'");
               },
               Numeric(type)) +
           QStringLiteral(") ");
}

QString CondizioneFissa(const TZavoFiltro* filter) {
    // A null filter matches none of the casts and gives an empty condition.
    if (const auto* raw = dynamic_cast<const TZavoFiltroRaw*>(filter)) {
        // An empty raw or IN query adds nothing, while CONTAINING is added even when its value is
        // empty.
        if (!raw->QueryRaw.isEmpty())
            return QStringLiteral(" AND (") + raw->QueryRaw + ')';
    } else if (const auto* in = dynamic_cast<const TZavoFiltroIn*>(filter)) {
        if (!in->Query.isEmpty())
            return QStringLiteral(" AND ") + in->CampoFiltro + QStringLiteral(" IN (") +
                   QString(in->Query).replace(QChar(0x00B4), '\'') + QStringLiteral(") ");
    } else if (const auto* containing = dynamic_cast<const TZavoFiltroContaining*>(filter)) {
        return QStringLiteral(" AND ") + containing->CampoFiltro + QStringLiteral(" CONTAINING '") +
               LiteraleRicerca(containing->ValoreContenuto) + '\'';
    }
    return QString();
}

QString QueryRicerca(const QString& table, const std::vector<TColonnaRicerca>& columns,
                     const std::vector<std::pair<QString, QString>>& filters,
                     const TZavoFiltro* filter) {
    QStringList names;
    for (const TColonnaRicerca& c : columns)
        names << c.nome;
    // WHERE 1=1 lets every condition start with AND, even when there are none.
    QString text = QStringLiteral("SELECT ") + names.join(',') + QStringLiteral(" FROM ") + table +
                   QStringLiteral(" WHERE 1=1 ");
    for (const auto& [name, value] : filters) {
        // Empty values are skipped before the column check, so an unknown field with nothing typed
        // never raises.
        if (value.isEmpty())
            continue;
        const TColonnaRicerca* column = Find(columns, name);
        if (!column)
            throw EZavoError(QCoreApplication::translate(
                                 "ZavoRicercaSql", "Campo \"%1\" non presente nella tabella %2")
                                 .arg(name, table));
        text += CondizioneFiltro(column->nome, column->tipo, value);
    }
    return text + CondizioneFissa(filter);
}

QStringList ColonneChiave(TIBDatabase& database, TIBTransaction& transaction,
                          const QString& table) {
    TIBSQL sql(&database, &transaction);
    // The primary key first, then a unique index (with or without a constraint), then a foreign
    // key's: "the first index" must not depend on the catalogue's order.
    sql.SetSQL(QStringList{"SELECT i.RDB$INDEX_NAME CHIAVEPRIMARIA", " FROM RDB$INDICES i ",
                           " LEFT JOIN RDB$RELATION_CONSTRAINTS rc ON "
                           "rc.RDB$INDEX_NAME = i.RDB$INDEX_NAME",
                           " WHERE i.RDB$RELATION_NAME=:TABELLA", " AND ( ",
                           " i.RDB$UNIQUE_FLAG = 1 ", " OR i.RDB$FOREIGN_KEY IS NOT NULL ", " )",
                           " ORDER BY CASE rc.RDB$CONSTRAINT_TYPE WHEN 'PRIMARY KEY' THEN 0 "
                           "ELSE 1 END, i.RDB$UNIQUE_FLAG DESC, i.RDB$INDEX_NAME"});
    sql.ParamByName("TABELLA").SetString(table);
    sql.ExecQuery();
    // Only the first row is used, and the ORDER BY decides which index that is.
    const QString index = sql.Eof() ? QString() : sql.Fields(0).AsString().trimmed();
    sql.Close();
    QStringList keys;
    // With no unique or foreign-key index, every column counts as the key, in position order.
    if (index.isEmpty()) {
        TIBSQL all(&database, &transaction);
        all.SetSQL(QStringList{"SELECT RDB$FIELD_NAME NOMECAMPO ", "FROM RDB$RELATION_FIELDS ",
                               "WHERE RDB$RELATION_NAME=:TABELLA", "ORDER BY RDB$FIELD_POSITION"});
        all.ParamByName("TABELLA").SetString(table);
        for (all.ExecQuery(); !all.Eof(); all.Next())
            keys << all.Fields(0).AsString().trimmed();
        return keys;
    }
    TIBSQL seg(&database, &transaction);
    // The chosen index's segments come back in their declared order, which gives the key columns'
    // order.
    seg.SetSQL(QStringList{"SELECT s.RDB$FIELD_NAME AS NOMECAMPO ", "FROM RDB$INDEX_SEGMENTS s ",
                           "LEFT JOIN RDB$INDICES i ON i.RDB$INDEX_NAME = s.RDB$INDEX_NAME ",
                           " WHERE i.RDB$RELATION_NAME=:TABELLA ", " AND s.RDB$INDEX_NAME=:INDICE ",
                           " ORDER BY s.RDB$FIELD_POSITION "});
    seg.ParamByName("TABELLA").SetString(table);
    seg.ParamByName("INDICE").SetString(index);
    for (seg.ExecQuery(); !seg.Eof(); seg.Next())
        keys << seg.Fields(0).AsString().trimmed();
    return keys;
}
