/*
 * Hands out identifiers from sequences, either by GEN_ID directly or, when the database has the
 * identifiers' procedure, through that procedure in blocks. It also checks the catalogue for
 * tables, quotes names and texts for statements, and runs statements read from the catalogue.
 * RifaiDalCatalogo first reads every group in one committed transaction (LeggiIstruzioni), then
 * runs each group in a transaction of its own (EseguiGruppi).
 */
#include "DbHelpers.h"

#include "DBConnection.h"
#include "DatabaseError.h"

#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"

#include <QCoreApplication>
#include <algorithm>

namespace {
/// A sequence's name as a literal or an identifier: letters, digits, _ and $ only, never a text
/// pasted into the statement as it came.
QString NomeSequenza(const QString& generator) {
    // Any character other than a letter, digit, _ or $ raises an error with no engine codes, so
    // TestoUtente shows this Italian text as it stands.
    for (const QChar c : generator)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')))
            throw EDatabaseError(
                QCoreApplication::translate("DbHelpers", "Nome di generatore non valido: %1")
                    .arg(generator),
                {});
    // The same upper-case text serves both as an unquoted identifier in GEN_ID and as the literal
    // passed to the procedure.
    return generator.toUpper();
}
} // namespace

QList<int> GeneratorNextValues(TIBDatabase& database, const QString& generator, int count) {
    // The name is checked before the count, so a bad name raises even when count is 0.
    const QString nome = NomeSequenza(generator);
    QList<int> out;
    if (count <= 0)
        return out;
    // The transaction rolls back when `tr` goes out of scope, also after a failure: sequences
    // are outside transactions, what was drawn stays drawn.
    auto tr = CreaTransazione(database, TTipoTransazione::Snapshot, false);
    TIBSQL sql(&database, tr.get());
    // HaProcedura caches its answer per connection, so only the first call per name reads the
    // catalogue.
    if (!database.HaProcedura(kProceduraIdentificatori)) {
        // One draw of the whole block: consecutive values.
        sql.SetSQL(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(nome).arg(count));
        tr->StartTransaction();
        sql.ExecQuery();
        const qint64 last = sql.Fields(0).AsInt64();
        // GEN_ID returns the last value of the block: with count 3 and a result of 12, the values
        // are 10, 11 and 12.
        for (qint64 v = last - count + 1; v <= last; ++v)
            out << static_cast<int>(v);
        return out;
    }
    sql.SetSQL(
        QStringLiteral("SELECT ID FROM %1(:SEQUENZA, :QUANTI)").arg(kProceduraIdentificatori));
    tr->StartTransaction();
    while (out.size() < count) {
        // The count is asked in calls of at most kIdentificatoriPerChiamata: 2500 identifiers take
        // calls for 1000, 1000 and 500.
        const int quanti =
            std::min<int>(count - static_cast<int>(out.size()), kIdentificatoriPerChiamata);
        sql.ParamByName("SEQUENZA").SetString(nome);
        sql.ParamByName("QUANTI").SetInteger(quanti);
        sql.ExecQuery();
        int letti = 0;
        for (; !sql.Eof(); sql.Next(), ++letti)
            out << static_cast<int>(sql.Fields(0).AsInt64());
        sql.Close();
        // Fewer rows than asked means the procedure does not serve this sequence. Raising here
        // also keeps the loop from repeating without progress.
        if (letti < quanti)
            throw EDatabaseError(
                QCoreApplication::translate("DbHelpers",
                                            "Il database non dà nuovi identificatori per %1 "
                                            "(la procedura %2 non lo serve): l'amministratore "
                                            "esegua \"zelm-provision CARTELLA --aggiorna\".")
                    .arg(nome, kProceduraIdentificatori),
                {});
    }
    return out;
}

int GeneratorNextValue(TIBDatabase& database, const QString& generator) {
    // A count of 1 yields one value or an exception, so the list has a first element.
    return GeneratorNextValues(database, generator, 1).constFirst();
}

QString EspressioneNuovoId(TIBDatabase& database, const QString& generator) {
    const QString nome = NomeSequenza(generator);
    if (database.HaProcedura(kProceduraIdentificatori))
        return QStringLiteral("(SELECT ID FROM %1('%2', 1))").arg(kProceduraIdentificatori, nome);
    return QStringLiteral("GEN_ID(%1, 1)").arg(nome);
}

bool CreaTabellaSeManca(TIBSQL& sql, const QString& table, const QStringList& createLines) {
    // Parameter parsing is off, so the statement text is sent as built.
    sql.ParamCheck = false;
    sql.SetSQL(QStringList{"select RDB$RELATION_NAME from RDB$RELATIONS",
                           QStringLiteral("WHERE RDB$RELATION_NAME ='%1'")
                               .arg(QString(table).replace('\'', QStringLiteral("''")))});
    sql.ExecQuery();
    const bool exists = !sql.Eof();
    sql.Close();
    if (exists)
        return false;
    QStringList lines = createLines;
    if (!lines.isEmpty() && lines.last().endsWith(';'))
        lines.last().chop(1); // one statement at a time: no terminator
    sql.SetSQL(lines);
    sql.ExecQuery();
    return true;
}

void EseguiIstruzione(TIBDatabase& database, TIBTransaction& tr, const QString& statement) {
    TIBSQL sql(&database, &tr);
    sql.ParamCheck = false;
    sql.SetSQL(statement);
    sql.ExecQuery();
}

QStringList TabelleEsistenti(TIBSQL& sql, const QStringList& tables) {
    QStringList quoted;
    for (const QString& t : tables)
        quoted << TestoSql(t);
    sql.ParamCheck = false;
    sql.SetSQL(
        QStringList{"select RDB$RELATION_NAME from RDB$RELATIONS",
                    QStringLiteral("WHERE RDB$RELATION_NAME IN (%1)").arg(quoted.join(','))});
    QStringList found;
    for (sql.ExecQuery(); !sql.Eof(); sql.Next())
        found << sql.Fields(0).AsString().trimmed();
    sql.Close();
    return found;
}

QString IdentificatoreSql(const QString& nome) {
    // For example, a"b becomes "a""b".
    return QLatin1Char('"') + QString(nome).replace('"', QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString TestoSql(const QString& testo) {
    return QLatin1Char('\'') + QString(testo).replace('\'', QStringLiteral("''")) +
           QLatin1Char('\'');
}

QString LiteraleSql(const QString& text) {
    // For example, it's becomes it''s, 5 characters. toUcs4 counts a surrogate pair as one
    // character.
    const QString literal = QString(text).replace(QLatin1Char('\''), QStringLiteral("''"));
    // Counted as the engine counts a literal (characters, not bytes) and after the doubling, so
    // that a text of apostrophes is measured by what the statement holds. Anything longer would
    // be refused by the engine in its own words.
    if (literal.toUcs4().size() > kMaxLiteraleRicerca)
        throw EZavoError(QCoreApplication::translate(
                             "DbHelpers", "Il testo da cercare è troppo lungo: al massimo %1 "
                                          "caratteri")
                             .arg(kMaxLiteraleRicerca));
    return literal;
}

QStringList PrimaColonna(TIBDatabase& database, TIBTransaction& tr, const QString& query) {
    TIBSQL sql(&database, &tr);
    sql.ParamCheck = false;
    sql.SetSQL(query);
    sql.ExecQuery();
    QStringList out;
    for (; !sql.Eof(); sql.Next())
        out << sql.Fields(0).AsString().trimmed();
    return out;
}

QList<QStringList> LeggiIstruzioni(TIBDatabase& database, TIstruzioni istruzioni) {
    TIBTransaction tr(&database);
    // If istruzioni raises, the transaction is never committed.
    tr.StartTransaction();
    QList<QStringList> gruppi = istruzioni(database, tr);
    tr.Commit();
    return gruppi;
}

void EseguiGruppi(TIBDatabase& database, const QList<QStringList>& gruppi) {
    for (const QStringList& gruppo : gruppi) {
        TIBTransaction tr(&database);
        // Each group is committed before the next starts. A failure stops at its group, and
        // earlier groups stay committed.
        tr.StartTransaction();
        for (const QString& istruzione : gruppo)
            EseguiIstruzione(database, tr, istruzione);
        tr.Commit();
    }
}

void RifaiDalCatalogo(TIBDatabase& database, TIstruzioni istruzioni) {
    // Every statement is read before any runs, so all of them reflect the catalogue as it was
    // before the changes.
    EseguiGruppi(database, LeggiIstruzioni(database, istruzioni));
}
