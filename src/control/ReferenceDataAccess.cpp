/*
 * Looks up the host's reference tables: size ranges by code, option and preference sets by number
 * or by their labels, and customers by code or short name. The set accessor keeps its table name
 * and splices it into the SQL text, because a table name cannot be a bound parameter; this lets
 * one class serve both set tables. Single records go through LoadRecord, lists through LoadList,
 * and one-column answers through LoadTexts or FirstText.
 */
#include "ReferenceDataAccess.h"

bool TTaglieOperativeDataAccess::Load(const QString& codice, TTaglieOperativeDataList& to) {
    TIBSQL& sql = Sql(fSizes, {"SELECT", "  *", "FROM", "  TAGLIEOPERATIVE", "WHERE",
                               "  CODICE=:CODICE", "ORDER BY", "  NRIGA"});
    sql.ParamByName("CODICE").SetString(codice.left(10));
    return LoadList(sql, to);
}

void TTaglieOperativeDataAccess::LoadDistinctCodice(QStringList& to) {
    // Each distinct range code comes back once, in alphabetical order.
    LoadTexts(Sql(fCodes, {"SELECT", "  DISTINCT(CODICE) AS CODICE", "FROM", "  TAGLIEOPERATIVE",
                           "ORDER BY", "  CODICE"}),
              to);
}

QString TTaglieOperativeDataAccess::CodicePerPrimaTaglia(const QString& taglia) {
    TIBSQL& sql = Sql(fByFirstSize,
                      {"SELECT FIRST 1 CODICE FROM TAGLIEOPERATIVE WHERE DESCRIZIONE1 = :DESC1"});
    sql.ParamByName("DESC1").SetString(taglia);
    return FirstText(sql);
}

TZelmSetDataAccess::TZelmSetDataAccess(const char* table, QObject* owner)
    : TDataAccessObject(owner), fTable(QString::fromLatin1(table)) {}

TIBSQL& TZelmSetDataAccess::Labels(int nSet) {
    // This only binds the set number; the caller runs the statement, as the subclasses' Load does
    // through LoadList.
    TIBSQL& sql = Sql(fLabels, {"SELECT", "  *", "FROM", "  " + fTable, "WHERE", "  NSET=:NSET",
                                "ORDER BY", "  NRIGA"});
    sql.ParamByName("NSET").SetInteger(nSet);
    return sql;
}

void TZelmSetDataAccess::LoadDistinctNSet(QStringList& to) {
    // NSET is numeric: the database orders 1, 2, 10, and the texts keep that order.
    LoadTexts(Sql(fNumbers, {"SELECT", "  DISTINCT(NSET) AS NSET", "FROM", "  " + fTable,
                             "ORDER BY", "  NSET"}),
              to);
}

std::optional<int> TZelmSetDataAccess::Trova(const QStringList& etichette) {
    if (etichette.isEmpty())
        return std::nullopt;
    // Fetches every row of every set that has a label equal to the first wanted one, ignoring
    // case. The rows are ordered by set, then by row, so each set's rows arrive together.
    TIBSQL& sql = Sql(fCandidates,
                      {QStringLiteral("SELECT r.NSET, r.NRIGA, r.ETICHETTA FROM %1 r WHERE r.NSET "
                                      "IN ( SELECT DISTINCT s.NSET     FROM %1 s     WHERE "
                                      "UPPER(s.ETICHETTA) = UPPER(:PRIMA_ETICHETTA) ) ORDER BY "
                                      "r.NSET, r.NRIGA")
                           .arg(fTable)});
    sql.ParamByName("PRIMA_ETICHETTA").SetString(etichette.first());
    QList<TSetCandidato> sets;
    for (sql.ExecQuery(); !sql.Eof(); sql.Next()) {
        const int nset = sql.Fields(0).AsInteger();
        // A new candidate starts whenever the set number changes. Rows (3,A), (3,B), (7,a) give
        // set 3 with labels A and B, and set 7 with label a, each in NRIGA order.
        if (sets.isEmpty() || sets.last().NSet != nset)
            sets << TSetCandidato{nset, {}};
        sets.last().Etichette << sql.Fields(2).AsString();
    }
    sql.Close();
    // The statement is closed before matching, which TrovaSet does over the grouped labels.
    return TrovaSet(sets, etichette);
}

QString TClientiDataAccess::CodicePerSigla(const QString& sigla) {
    TIBSQL& sql = Sql(fBySigla, {"SELECT CODICE FROM CLIENTI WHERE DESCRIZIONESINTETICA = "
                                 ":DESCRIZIONESINTETICA"});
    sql.ParamByName("DESCRIZIONESINTETICA").SetString(sigla);
    return FirstText(sql);
}

bool TClientiDataAccess::Load(const QString& codice, TClientiData& to) {
    TIBSQL& sql = Sql(fSelect, {"SELECT * FROM CLIENTI WHERE CODICE=:CODICE"});
    sql.ParamByName("CODICE").SetString(codice.left(10));
    return LoadRecord(sql, to);
}
