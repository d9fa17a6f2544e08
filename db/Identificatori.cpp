/*
 * Builds, from the database's own catalogue, the statements for two kinds of objects: a procedure
 * that hands out values from the user sequences, and, where UTENTI exists, a view of it without
 * the password together with a procedure that checks a password. Each builder returns statement
 * groups: the objects first, then the grants that need them to exist.
 */
#include "Identificatori.h"

#include "framework/db/DbHelpers.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"
#include "framework/session/ZavoUser.h"

namespace zelm::identificatori {

QStringList SequenzeServite(TIBDatabase& db, TIBTransaction& tr) {
    // Only user sequences (system flag 0 or NULL) are listed, sorted by name, so the same set of
    // sequences always yields the same procedure text.
    return PrimaColonna(db, tr,
                        QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE "
                                       "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$GENERATOR_NAME <> "
                                       "'ID_ZELMMODELSTORICO_COUNTER' ORDER BY 1"));
}

QList<QStringList> IstruzioniIdentificatori(TIBDatabase& db, TIBTransaction& tr) {
    const QStringList sequenze = SequenzeServite(db, tr);
    // One value per step, at most kIdentificatoriPerChiamata per call; a sequence it does not
    // serve gives no row (the caller says so).
    QStringList l{
        QStringLiteral("CREATE OR ALTER PROCEDURE %1 (SEQUENZA VARCHAR(63), "
                       "QUANTI INTEGER)")
            .arg(kProceduraIdentificatori),
        "RETURNS (ID BIGINT)",
        "AS",
        "  DECLARE VARIABLE N INTEGER = 0;",
        "BEGIN",
        QStringLiteral("  WHILE (N < QUANTI AND N < %1) DO").arg(kIdentificatoriPerChiamata),
        "  BEGIN"};
    // With sequences A and B, the loop body becomes IF (SEQUENZA = A's name) … ELSE IF (SEQUENZA =
    // B's name) … ELSE EXIT. With no sequences, a bare EXIT remains and the procedure returns no
    // rows.
    QString altrimenti;
    for (const QString& s : sequenze) {
        l << QStringLiteral("    %1IF (SEQUENZA = %2) THEN ID = NEXT VALUE FOR %3;")
                 .arg(altrimenti, TestoSql(s), IdentificatoreSql(s));
        altrimenti = QStringLiteral("ELSE ");
    }
    // Each pass returns one ID, so asking for QUANTI values gives the lesser of QUANTI and
    // kIdentificatoriPerChiamata rows; a QUANTI of zero or less gives none.
    l << QStringLiteral("    %1EXIT;").arg(altrimenti) << "    SUSPEND;"
      << "    N = N + 1;"
      << "  END"
      << "END";
    QStringList diritti;
    for (const QString& s : sequenze)
        diritti << QStringLiteral("GRANT USAGE ON SEQUENCE %1 TO PROCEDURE %2")
                       .arg(IdentificatoreSql(s), kProceduraIdentificatori);
    // The second group holds one grant per sequence and needs the procedure committed first; with
    // no sequences it is empty.
    return {{l.join(QLatin1Char('\n'))}, diritti};
}

QList<QStringList> IstruzioniUtenti(TIBDatabase& db, TIBTransaction& tr) {
    const QStringList colonne =
        PrimaColonna(db, tr,
                     QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE "
                                    "RDB$RELATION_NAME = 'UTENTI' ORDER BY RDB$FIELD_POSITION"));
    // No columns means the database has no UTENTI table (as in the archive), so nothing is made.
    if (colonne.isEmpty())
        return {};
    // The view keeps the table's column order, leaving out only PWDUTENTE.
    QStringList vista;
    for (const QString& c : colonne)
        if (c != QLatin1String("PWDUTENTE"))
            vista << IdentificatoreSql(c);
    // The password is compared whole: trailing blanks count, as they do for the host.
    const QString controllo =
        QStringList{QStringLiteral("CREATE OR ALTER PROCEDURE %1 (CODICE INTEGER, "
                                   "PASSWORD VARCHAR(255))")
                        .arg(TZavoUser::kProceduraPassword),
                    "RETURNS (ESITO SMALLINT)",
                    "AS",
                    "BEGIN",
                    "  ESITO = 0;",
                    "  IF (EXISTS (SELECT 1 FROM UTENTI U WHERE U.CODICE = :CODICE AND "
                    "COALESCE(U.PWDUTENTE, '') = COALESCE(:PASSWORD, '') AND "
                    "CHAR_LENGTH(COALESCE(U.PWDUTENTE, '')) = "
                    "CHAR_LENGTH(COALESCE(:PASSWORD, '')))) THEN",
                    "    ESITO = 1;",
                    "  SUSPEND;",
                    "END"}
            .join(QLatin1Char('\n'));
    // The check always returns exactly one row, with ESITO 1 on a match and 0 otherwise; COALESCE
    // lets a NULL on either side match an empty text. The CHAR_LENGTH test is there because plain
    // = pads the shorter text with blanks before comparing. The grants follow in their own group,
    // once the view and the procedure exist.
    return {{QStringLiteral("CREATE OR ALTER VIEW %1 AS SELECT %2 FROM UTENTI")
                 .arg(TZavoUser::kVistaUtenti, vista.join(QStringLiteral(", "))),
             controllo},
            {QStringLiteral("GRANT SELECT ON UTENTI TO VIEW %1").arg(TZavoUser::kVistaUtenti),
             QStringLiteral("GRANT SELECT ON UTENTI TO PROCEDURE %1")
                 .arg(TZavoUser::kProceduraPassword)}};
}

} // namespace zelm::identificatori
