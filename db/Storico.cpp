#include "Storico.h"

#include "control/StoricoDataAccess.h"
#include "framework/db/DbHelpers.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"
#include "model/Storico.h"

#include <QStringList>

#include <algorithm>

namespace {
using namespace zelm::storico;

QString Contesto(const QString& var) {
    return QStringLiteral("RDB$GET_CONTEXT('USER_TRANSACTION', %1)").arg(TestoSql(var));
}

/// One row of the history, with who and why from the transaction's context. Who and where are
/// fitted to their columns: a write must never fail because a client's process sits in a long
/// folder (the process is named by its file) or a context value is longer than its column.
/// What the client sets (user, program, operation) is its word; the database account, its role,
/// the client's address and the connection come from the server's own context, which no client
/// sets (`serverFacts`: the table has their columns, from the archive's fifth step on).
QString ProceduraSql(bool serverFacts) {
    const QString fatti =
        serverFacts ? QStringLiteral(", UTENTEDB, RUOLODB, INDIRIZZO, CONNESSIONE") : QString();
    QStringList l{
        "CREATE OR ALTER PROCEDURE " + kProcedura + " (",
        "  IDS INTEGER, IDM INTEGER, IDV INTEGER, OGGETTO VARCHAR(20), IDO INTEGER,",
        "  CAMPO VARCHAR(31), PRIMA BLOB SUB_TYPE 1, DOPO BLOB SUB_TYPE 1, TIPO VARCHAR(20))", "AS",
        "  DECLARE VARIABLE PROCESSO VARCHAR(255);", "  DECLARE VARIABLE BARRA INTEGER;",
        "  DECLARE VARIABLE INDIRIZZO VARCHAR(255);", "BEGIN",
        "  PROCESSO = REPLACE(RDB$GET_CONTEXT('SYSTEM', 'CLIENT_PROCESS'), '\\', '/');",
        "  BARRA = POSITION('/' IN REVERSE(PROCESSO));", "  IF (BARRA > 0) THEN",
        "    PROCESSO = RIGHT(PROCESSO, BARRA - 1);",
        // The client's address as the server saw it, without its port ("10.0.0.7/51234").
        "  INDIRIZZO = RDB$GET_CONTEXT('SYSTEM', 'CLIENT_ADDRESS');",
        "  BARRA = POSITION('/' IN REVERSE(INDIRIZZO));", "  IF (BARRA > 0) THEN",
        "    INDIRIZZO = LEFT(INDIRIZZO, CHAR_LENGTH(INDIRIZZO) - BARRA);",
        "  INSERT INTO " + kTabella +
            " (IDSTORICO, ID, IDMODEL, IDVARIANTE, DATAORA, UTENTE, PROGRAMMA, OPERAZIONE, "
            "OGGETTO, IDOGGETTO, CAMPO, VALOREPRIMA, VALOREDOPO, TRANSAZIONE" +
            fatti + ")",
        "  VALUES (NEXT VALUE FOR ID_ZELMMODELSTORICO_COUNTER, :IDS, :IDM, :IDV, "
        "CURRENT_TIMESTAMP,",
        "    LEFT(COALESCE(" + Contesto(kVarUtente) + ", CURRENT_USER), 64),",
        "    LEFT(COALESCE(" + Contesto(kVarProgramma) +
            ", NULLIF(:PROCESSO, ''), 'database'), 64),",
        "    LEFT(COALESCE(" + Contesto(kVarOperazione) + ", :TIPO), 20),",
        "    :OGGETTO, :IDO, :CAMPO, :PRIMA, :DOPO, CURRENT_TRANSACTION"};
    if (serverFacts)
        l << "    , CURRENT_USER, NULLIF(CURRENT_ROLE, 'NONE'), LEFT(:INDIRIZZO, 255), "
             "CURRENT_CONNECTION";
    l << "  );"
      << "END";
    return l.join('\n');
}

/// The trigger of one sheet table: an object added is one row, a field changed one row with
/// both values, an object deleted one row per field it had (the whole object, to be restored).
QString TriggerSql(const TOggetto& o, const QList<TColonnaStorico>& colonne) {
    const QString tabella = QString::fromLatin1(o.tabella);
    const auto valore = [](const QString& ref, const TColonnaStorico& c) {
        return c.testo ? ref : QStringLiteral("CAST(%1 AS VARCHAR(40))").arg(ref);
    };
    const auto scrivi = [&](const QString& campo, const QString& prima, const QString& dopo,
                            const QString& tipo) {
        return QStringLiteral("EXECUTE PROCEDURE %1 (:IDS, :IDM, :IDV, %2, :IDO, %3, %4, %5, %6);")
            .arg(kProcedura, TestoSql(QString::fromLatin1(o.oggetto)), campo, prima, dopo,
                 TestoSql(tipo));
    };
    QStringList l{
        QStringLiteral("CREATE OR ALTER TRIGGER %1%2 FOR %2 ACTIVE").arg(kPrefissoTrigger, tabella),
        "AFTER INSERT OR UPDATE OR DELETE POSITION 32000 AS",
        "DECLARE VARIABLE IDS INTEGER;",
        "DECLARE VARIABLE IDM INTEGER;",
        "DECLARE VARIABLE IDV INTEGER;",
        "DECLARE VARIABLE IDO INTEGER;",
        "BEGIN",
        "  IDO = COALESCE(NEW.ID, OLD.ID);",
        "  IDM = COALESCE(NEW.IDMODEL, OLD.IDMODEL);"};
    if (o.variante)
        l << QStringLiteral("  IDV = COALESCE(NEW.%1, OLD.%1);")
                 .arg(QString::fromLatin1(o.variante));
    if (tabella == QLatin1String("ZELMMODEL"))
        l << "  IDS = IDO;";
    else if (o.variante)
        l << "  IDS = (SELECT ID FROM ZELMMODEL WHERE IDMODEL = :IDM AND IDVARIANTE = :IDV);";
    l << "  IF (INSERTING) THEN"
      << "    " + scrivi("NULL", "NULL", "NULL", kNuova) << "  ELSE IF (UPDATING) THEN"
      << "  BEGIN";
    // Text compares as if padded with blanks: a change of trailing blanks alone is a change too.
    for (const TColonnaStorico& c : colonne)
        l << (c.testo ? QStringLiteral("    IF (NEW.%1 IS DISTINCT FROM OLD.%1 OR "
                                       "CHAR_LENGTH(NEW.%1) IS DISTINCT FROM CHAR_LENGTH(OLD.%1)) "
                                       "THEN")
                      : QStringLiteral("    IF (NEW.%1 IS DISTINCT FROM OLD.%1) THEN"))
                 .arg(c.nome)
          << "      " + scrivi(TestoSql(c.nome), valore("OLD." + c.nome, c),
                               valore("NEW." + c.nome, c), kModifica);
    l << "  END"
      << "  ELSE"
      << "  BEGIN";
    for (const TColonnaStorico& c : colonne)
        l << QStringLiteral("    IF (OLD.%1 IS NOT NULL) THEN").arg(c.nome)
          << "      " + scrivi(TestoSql(c.nome), valore("OLD." + c.nome, c), "NULL", kEliminazione);
    l << "  END"
      << "END";
    return l.join('\n');
}

} // namespace

QList<QStringList> IstruzioniStorico(TIBDatabase& db, TIBTransaction& tr) {
    const QList<TColonnaStorico> storia = ColonneStorico(db, tr, kTabella);
    QStringList trigger, diritti;
    for (const TOggetto& o : kOggetti)
        trigger << TriggerSql(o, ColonneStorico(db, tr, QString::fromLatin1(o.tabella)));
    // The triggers write through the procedure, which alone may add to the history: no account
    // changes it directly, whatever its role.
    diritti << QStringLiteral("GRANT INSERT ON %1 TO PROCEDURE %2").arg(kTabella, kProcedura)
            << QStringLiteral("GRANT USAGE ON SEQUENCE ID_ZELMMODELSTORICO_COUNTER TO "
                              "PROCEDURE %1")
                   .arg(kProcedura);
    for (const TOggetto& o : kOggetti) {
        const QString t = kPrefissoTrigger + QString::fromLatin1(o.tabella);
        diritti << QStringLiteral("GRANT EXECUTE ON PROCEDURE %1 TO TRIGGER %2").arg(kProcedura, t)
                << QStringLiteral("GRANT SELECT ON ZELMMODEL TO TRIGGER %1").arg(t);
    }
    // What they were made from, on the procedure: the programs compare it with the tables.
    const bool serverFacts =
        std::any_of(storia.cbegin(), storia.cend(), [](const TColonnaStorico& c) {
            return c.nome == QLatin1String("CONNESSIONE");
        });
    return {{ProceduraSql(serverFacts)},
            trigger,
            {QStringLiteral("COMMENT ON PROCEDURE %1 IS 'impronta:%2'")
                 .arg(kProcedura, ImprontaStorico(db, tr))},
            diritti};
}

void RicreaTriggerStorico(const QString& connection) {
    TIBDatabase db;
    db.SetDatabaseName(connection);
    db.Open();
    RifaiDalCatalogo(db, IstruzioniStorico);
}

bool SospendiStorico(const QString& connection) {
    TIBDatabase db;
    db.SetDatabaseName(connection);
    db.Open();
    TIBTransaction tr(&db);
    tr.StartTransaction();
    const QStringList trigger = TriggerStorico(db, tr).keys();
    if (trigger.isEmpty())
        return false;
    TIBSQL sql(&db, &tr);
    // Recorded in the history itself, while it still writes: who lifted it and when.
    if (!TabelleEsistenti(sql, {kTabella}).isEmpty()) {
        sql.Close();
        EseguiIstruzione(db, tr,
                         QStringLiteral("EXECUTE PROCEDURE %1 (NULL, NULL, NULL, 'Archivio', NULL, "
                                        "NULL, NULL, NULL, 'Storico sospeso')")
                             .arg(kProcedura));
    }
    tr.Commit();
    // Dropped, not made inactive: an inactive trigger still holds the columns it names.
    tr.StartTransaction();
    for (const QString& t : trigger)
        EseguiIstruzione(db, tr, QStringLiteral("DROP TRIGGER %1").arg(t));
    tr.Commit();
    return true;
}
