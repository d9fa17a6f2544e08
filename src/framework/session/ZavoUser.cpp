/*
 * Loads one user from the user database and checks that user's password and company. It also
 * writes a window's handle into the host's log, reads and writes the user's TABTREBON parameters,
 * and rebuilds their text copy in UTENTI.TREBON. The connection is either owned (fDBUser, opened
 * by ConnettiDB) or borrowed from a caller. A user must be loaded with CaricaUtente or
 * SetCodiceUtente before the calls that use fCodiceUtente and fDittaUtente. Each write runs in a
 * short transaction of its own; BeginUpdate and EndUpdate put off the TREBON rebuild until a whole
 * batch of writes is done.
 */
#include "ZavoUser.h"

#include "framework/core/WinPath.h"
#include "framework/core/ZavoError.h"
#include "framework/db/DBConnection.h"
#include "framework/db/DatabaseError.h"
#include "framework/db/DbHelpers.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"

// fDBUser is declared before fDB, so fDB can take the pointer of the database that was just
// created.
TZavoUser::TZavoUser(QObject* owner)
    : QObject(owner), fDBUser(std::make_unique<TIBDatabase>()), fDB(fDBUser.get()) {}

// fDBUser stays null here, which makes every ConnettiDB overload refuse.
TZavoUser::TZavoUser(TIBDatabase& connessione, QObject* owner)
    : QObject(owner), fDB(&connessione) {}

TZavoUser::~TZavoUser() = default;

void TZavoUser::ConnettiDB() {
    ConnettiDB(HostProgramDir() + QStringLiteral("user/user.fdb"));
}

void TZavoUser::ConnettiDB(const QString& fileName) {
    if (!fDBUser)
        throw EZavoError(TZavoUser::tr("Connessione degli utenti non propria"));
    ConnettiIBDatabase(*fDBUser, fileName);
}

void TZavoUser::ConnettiDB(const TDBConnectionInfo& info) {
    if (!fDBUser)
        throw EZavoError(TZavoUser::tr("Connessione degli utenti non propria"));
    ConnettiIBDatabase(*fDBUser, info);
}

void TZavoUser::SetCodiceUtente(int valore) {
    if (!CaricaUtente(valore))
        throw EZavoError(TZavoUser::tr("Utente %1 non trovato").arg(valore));
}

// Reads UTENTI first. Only when that read fails with a no-permission error and the password
// procedure exists does it read the view instead; any other error propagates. fPasswordLetta is
// set before the not-found check.
bool TZavoUser::CaricaUtente(int codice) {
    TIBTransaction tr(fDB);
    tr.StartTransaction();
    TIBSQL sql(fDB, &tr);
    // The host's table where the account may read it (the host suite, SYSDBA, the site's
    // administrator); a site's workstation role may not, and reads the users through the view,
    // without their passwords.
    bool vista = false;
    // The table or view name is pasted into the statement, while the code is bound. The same
    // TIBSQL serves both attempts.
    const auto leggi = [&](const QString& da) {
        sql.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE CODICE=:CODICE").arg(da));
        sql.ParamByName("CODICE").SetInteger(codice);
        sql.ExecQuery();
    };
    try {
        leggi(QStringLiteral("UTENTI"));
    } catch (const EDatabaseError& e) {
        if (!e.HasCode(FbCode::NoPermission) || !VistaUtenti())
            throw;
        // The failed statement is closed before it is reused for the view.
        sql.Close();
        vista = true;
        leggi(kVistaUtenti);
    }
    // Records which path was taken; CheckPassword later relies on it.
    fPasswordLetta = !vista;
    if (sql.Eof())
        return false;
    fCodiceUtente = sql.FieldByName("CODICE").AsInteger();
    fNomeUtente = sql.FieldByName("NOMEUTENTE").AsString();
    fDittaUtente = sql.FieldByName("DITTA").AsString();
    // The view has no password column, so nothing is read from it.
    fPasswordUtente = vista ? QString() : sql.FieldByName("PWDUTENTE").AsString();
    fInfo2 = sql.FieldByName("INFO2").AsString();
    fProfiloSicurezza = static_cast<qint16>(sql.FieldByName("PROFILOSICUREZZA").AsInteger());
    return true;
    // The transaction only read: it rolls back when it goes out of scope, also after a failure.
}

// Only the procedure's presence is checked. The view is taken to exist whenever the procedure
// does.
bool TZavoUser::VistaUtenti() const {
    // The view and the password check are made together, by the same step.
    return fDB->HaProcedura(kProceduraPassword);
}

// When the password was read from UTENTI, it is compared here directly. Otherwise the procedure
// decides, and the password counts as right only when it returns a row whose first field is 1. No
// row, or 0, gives "Password errata".
void TZavoUser::CheckPassword(const QString& valore) const {
    if (fPasswordLetta) {
        if (valore != fPasswordUtente)
            throw EZavoError(TZavoUser::tr("Password errata"));
        return;
    }
    auto tr = CreaTransazione(*fDB, TTipoTransazione::Snapshot, false);
    tr->StartTransaction();
    TIBSQL sql(fDB, tr.get());
    sql.SetSQL(QStringLiteral("SELECT ESITO FROM %1(:CODICE, :PASSWORD)").arg(kProceduraPassword));
    sql.ParamByName("CODICE").SetInteger(fCodiceUtente);
    sql.ParamByName("PASSWORD").SetString(valore);
    sql.ExecQuery();
    const bool giusta = !sql.Eof() && sql.Fields(0).AsInteger() == 1;
    sql.Close();
    if (!giusta)
        throw EZavoError(TZavoUser::tr("Password errata"));
}

// The two counts pick the message. For example, user 5 has rows only under company "A" and is
// asked about "B": the first count is 0 and the second is above 0, so the company is reported
// missing. With no rows at all, the user is reported missing instead.
void TZavoUser::CheckUtenteDitta(int utente, const QString& ditta) const {
    auto tr = CreaTransazione(*fDB, TTipoTransazione::Snapshot, false);
    tr->StartTransaction();
    TIBSQL sql(fDB, tr.get());
    sql.SetSQL(QStringLiteral(
        "SELECT COUNT(*) FROM TABTREBON WHERE UTENTE=:UTENTE AND INTESTAZIONE=:INTESTAZIONE"));
    sql.ParamByName("UTENTE").SetInteger(utente);
    sql.ParamByName("INTESTAZIONE").SetString(ditta);
    sql.ExecQuery();
    if (sql.Fields(0).AsInt64() > 0)
        return;
    // The second count ignores the company and checks whether the user has any parameters at all.
    sql.SetSQL(QStringLiteral("SELECT COUNT(*) FROM TABTREBON WHERE UTENTE=:UTENTE"));
    sql.ParamByName("UTENTE").SetInteger(utente);
    sql.ExecQuery();
    if (sql.Fields(0).AsInt64() > 0)
        throw EZavoError(
            TZavoUser::tr("Ditta \"%1\" non trovata nell'utente %2").arg(ditta).arg(utente));
    throw EZavoError(TZavoUser::tr("Utente %1 non trovato").arg(utente));
}

// An IDFINESTRA with no row updates nothing and raises nothing; the commit still runs.
void TZavoUser::ScritturaHandleDiApertura(int idFinestra, qint64 handle) const {
    auto tr = CreaTransazione(*fDB, TTipoTransazione::Snapshot, false);
    tr->StartTransaction();
    TIBSQL sql(fDB, tr.get());
    sql.SetSQL(QStringList{QStringLiteral("UPDATE SELBALOGFUNZ SET"),
                           QStringLiteral("HANDLEFINESTRA=:HANDLE"), QStringLiteral("WHERE"),
                           QStringLiteral("  IDFINESTRA=:IDFINESTRA")});
    sql.ParamByName("HANDLE").SetInt64(handle);
    sql.ParamByName("IDFINESTRA").SetInteger(idFinestra);
    sql.ExecQuery();
    tr->Commit();
}

// Uses the loaded user's code and current company.
QString TZavoUser::GetParamTrebon(const QString& nome) const {
    return ParametroTrebon(fCodiceUtente, fDittaUtente, nome);
}

// The members are mutable so that this const reader can prepare them lazily on first use.
QString TZavoUser::ParametroTrebon(int utente, const QString& ditta, const QString& nome) const {
    // Prepared once: a session and a lookup each read several. Every read has a short
    // transaction of its own, so it sees what was written since the last one.
    if (!fParametro) {
        fLetturaParametro = std::make_unique<TIBTransaction>(fDB);
        fParametro = std::make_unique<TIBSQL>(fDB, fLetturaParametro.get());
        // Company and name are bound, not pasted: a quote in either must not break the statement.
        fParametro->SetSQL(
            QStringList{QStringLiteral("SELECT"), QStringLiteral("  VALORE"),
                        QStringLiteral("FROM"), QStringLiteral("  TABTREBON"),
                        QStringLiteral("WHERE"), QStringLiteral("  UTENTE=:UTENTE"),
                        QStringLiteral("  AND"), QStringLiteral("  INTESTAZIONE=:INTESTAZIONE"),
                        QStringLiteral("  AND"), QStringLiteral("  PARAMETRO=:PARAMETRO")});
    }
    // A read that raised before its Commit leaves the transaction open. The next call then reuses
    // it rather than starting it a second time.
    if (!fLetturaParametro->InTransaction())
        fLetturaParametro->StartTransaction();
    TIBSQL& sql = *fParametro;
    sql.ParamByName("UTENTE").SetInteger(utente);
    sql.ParamByName("INTESTAZIONE").SetString(ditta);
    sql.ParamByName("PARAMETRO").SetString(nome);
    sql.ExecQuery();
    // A parameter the user does not have comes back as an empty string.
    const QString valore = sql.Eof() ? QString() : sql.Fields(0).AsString();
    fLetturaParametro->Commit();
    return valore;
}

// Upserts by parameter, user and company. A new row's PROGRESSIVO is one more than the highest
// across all of the user's companies: with rows numbered 1 to 3, the new one gets 4. PROGRESSIVO
// fixes the order of the lines in the rebuilt TREBON text.
void TZavoUser::SetParamTrebon(const QString& nome, const QString& valore) {
    auto tr = CreaTransazione(*fDB, TTipoTransazione::Snapshot, false);
    tr->StartTransaction();
    TIBSQL sql(fDB, tr.get());
    sql.SetSQL(QStringList{"MERGE INTO TABTREBON A",
                           "USING(",
                           "  SELECT",
                           "    CAST(:PARAMETRO AS VARCHAR(64)) AS PARAMETRO",
                           "  FROM",
                           "    RDB$DATABASE",
                           ") B ON",
                           "A.PARAMETRO=B.PARAMETRO",
                           "AND",
                           "A.UTENTE=:UTENTE",
                           "AND",
                           "A.INTESTAZIONE=:INTESTAZIONE",
                           "WHEN MATCHED THEN UPDATE SET",
                           "  A.VALORE=:VALORE",
                           "WHEN NOT MATCHED THEN INSERT(",
                           "  UTENTE,",
                           "  INTESTAZIONE,",
                           "  PARAMETRO,",
                           "  VALORE,",
                           "  PROGRESSIVO",
                           ")",
                           "VALUES(",
                           "  :UTENTE,",
                           "  :INTESTAZIONE,",
                           "  :PARAMETRO,",
                           "  :VALORE,",
                           "  (",
                           "    SELECT",
                           "      COALESCE(MAX(PROGRESSIVO),0)+1",
                           "    FROM",
                           "      TABTREBON",
                           "    WHERE",
                           "      UTENTE=:UTENTE",
                           "  )",
                           ")"});
    sql.ParamByName("UTENTE").SetInteger(fCodiceUtente);
    sql.ParamByName("INTESTAZIONE").SetString(fDittaUtente);
    sql.ParamByName("PARAMETRO").SetString(nome);
    sql.ParamByName("VALORE").SetString(QString(valore).replace('\'', QStringLiteral("''")));
    sql.ExecQuery();
    tr->Commit();
    // Inside a batch, the rebuild is left to EndUpdate, so it runs once instead of after every
    // write.
    if (!fUpdating)
        AggiornaTestoTrebon();
}

// The flag is cleared first and then the text is rebuilt once, covering every write made in the
// batch.
void TZavoUser::EndUpdate() {
    fUpdating = false;
    AggiornaTestoTrebon();
}

// Runs in its own transaction, committed here, so the rebuilt text is saved as soon as the call
// returns.
void TZavoUser::AggiornaTestoTrebon() const {
    auto tr = CreaTransazione(*fDB, TTipoTransazione::Snapshot, false);
    tr->StartTransaction();
    RicostruisciTestoTrebon(*fDB, *tr, fCodiceUtente);
    tr->Commit();
}

// The user code is pasted in as a number, since the block takes no bound parameters. The block
// clears TREBON, then goes through the companies in order (rows with a NULL company are skipped)
// and writes a "[company]" line, followed by one "PARAMETRO=VALORE" line per row in PROGRESSIVO
// order. A NULL value is written as empty, so company ACME with LINGUA=it and ARCHIVIO unset gives
// "[ACME]\nLINGUA=it\nARCHIVIO=\n". SCRITTURA makes sure each header is written only once. The
// caller owns the transaction and commits it.
void RicostruisciTestoTrebon(TIBDatabase& database, TIBTransaction& tr, int utente) {
    TIBSQL sql(&database, &tr);
    sql.ParamCheck = false; // :VAR inside the block are its own variables
    sql.SetSQL(
        QStringList{"EXECUTE BLOCK",
                    "AS",
                    "  DECLARE VARIABLE UTENTE Integer = " + QString::number(utente) + ";",
                    "  DECLARE VARIABLE INTESTAZIONE VarChar(64);",
                    "  DECLARE VARIABLE PARAMETRO VarChar(64);",
                    "  DECLARE VARIABLE VALORE VarChar(256);",
                    "  DECLARE VARIABLE SCRITTURA Smallint;",
                    "BEGIN",
                    "  UPDATE UTENTI SET",
                    "    TREBON=NULL",
                    "  WHERE",
                    "    CODICE=:UTENTE;",
                    "  FOR",
                    "    SELECT DISTINCT",
                    "      INTESTAZIONE",
                    "    FROM",
                    "      TABTREBON",
                    "    WHERE",
                    "      UTENTE=:UTENTE",
                    "      AND",
                    "      INTESTAZIONE IS NOT NULL",
                    "    ORDER BY",
                    "      1",
                    "    INTO",
                    "      :INTESTAZIONE",
                    "  DO",
                    "  BEGIN",
                    "    SCRITTURA=0;",
                    "    FOR",
                    "      SELECT",
                    "        PARAMETRO,",
                    "        VALORE",
                    "      FROM",
                    "        TABTREBON",
                    "      WHERE",
                    "        UTENTE=:UTENTE",
                    "        AND",
                    "        INTESTAZIONE=:INTESTAZIONE",
                    "      ORDER BY",
                    "        INTESTAZIONE,",
                    "        PROGRESSIVO",
                    "      INTO",
                    "        :PARAMETRO,",
                    "        :VALORE",
                    "    DO",
                    "    BEGIN",
                    "      IF (:SCRITTURA=0) THEN",
                    "      BEGIN",
                    "        UPDATE UTENTI SET",
                    "          TREBON=COALESCE(TREBON,'')||'['||:INTESTAZIONE||']'||ASCII_CHAR(10)",
                    "        WHERE",
                    "          CODICE=:UTENTE;",
                    "        SCRITTURA=1;",
                    "      END",
                    "      UPDATE UTENTI SET",
                    "        TREBON=TREBON||:PARAMETRO||'='||COALESCE(:VALORE,'')||ASCII_CHAR(10)",
                    "      WHERE",
                    "        CODICE=:UTENTE;",
                    "    END--FOR PARAMETRO",
                    "  END--FOR INTESTAZIONE",
                    "END"});
    sql.ExecQuery();
}
