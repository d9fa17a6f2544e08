/*
 * Keeps named parameters in the TABX table, each either for one user or for no user (user 0,
 * stored as NULL). Every statement is prepared on first use and runs on one shared snapshot
 * transaction. A single Read or Write starts that transaction and ends it itself: a read rolls
 * back and a write commits. Between BeginUpdate and EndUpdate, calls instead join the batch's open
 * transaction, and EndUpdate commits them all at once.
 */
#include "ZavoTabX.h"

#include "framework/db/DBConnection.h"
#include "framework/db/DbHelpers.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"

TZavoTabX::TZavoTabX(QObject* owner) : QObject(owner) {}

// A batch still open is committed here. The statements are released in the body, before the
// destructor finishes, so they go before the transaction they were prepared on.
TZavoTabX::~TZavoTabX() {
    try {
        if (fOnUpdating)
            EndUpdate();
    } catch (...) {
        // Destruction must not throw; an unfinished batch is rolled back with the transaction.
    }
    fSQLRead.reset();
    fSQLWriteTesto.reset();
    fSQLWriteMemo.reset();
}

// Created on first use and shared by the read statement, both write statements and the batch.
TIBTransaction& TZavoTabX::Transaction() {
    if (!fTransaction)
        fTransaction = CreaTransazione(*fDatabase, TTipoTransazione::Snapshot, false);
    return *fTransaction;
}

// The text in `lines` is used only when the slot is empty. Later calls get the already prepared
// statement whatever lines they pass, so each distinct statement needs a slot of its own.
TIBSQL& TZavoTabX::Statement(std::unique_ptr<TIBSQL>& slot, const QStringList& lines) {
    if (!slot) {
        slot = std::make_unique<TIBSQL>(fDatabase, &Transaction());
        slot->SetSQL(lines);
    }
    return *slot;
}

namespace {
// User 0 is bound as NULL. Together with IS NOT DISTINCT FROM in the statements, this makes NULL
// match NULL, so user 0 reaches the rows whose UTENTE is NULL.
void BindUtente(TIBSQL& sql, int utente) {
    if (utente == 0)
        sql.ParamByName("UTENTE").SetNull();
    else
        sql.ParamByName("UTENTE").SetInteger(utente);
}
} // namespace

// One SELECT fetches both TESTO and MEMO, and `column` picks which one is returned, so both
// getters share fSQLRead. When no row matches, the result is an empty string.
QString TZavoTabX::Read(const QString& nome, int utente, const char* column) {
    TIBSQL& sql =
        Statement(fSQLRead, {"SELECT", "  TESTO,", "  MEMO", "FROM", "  TABX", "WHERE",
                             "  NOME=:NOME", "  AND", "  UTENTE IS NOT DISTINCT FROM :UTENTE"});
    TIBTransaction& tr = Transaction();
    // Inside a batch, the transaction was already started by BeginUpdate and must stay open for
    // the calls that follow. Only a standalone call starts it and ends it.
    const bool own = !fOnUpdating;
    if (own)
        tr.StartTransaction();
    QString result;
    try {
        sql.ParamByName("NOME").SetString(nome);
        BindUtente(sql, utente);
        sql.ExecQuery();
        if (!sql.Eof())
            result = sql.FieldByName(column).AsString();
        sql.Close();
    } catch (...) {
        if (own)
            tr.Rollback();
        throw;
    }
    if (own)
        tr.Rollback();
    return result;
}

// Upserts by NOME and UTENTE. A new row takes its CODICE from the expression that
// EspressioneNuovoId builds on CODICETABXCOUNTER. The column name is pasted into the statement
// text, so TESTO and MEMO need separate slots (fSQLWriteTesto and fSQLWriteMemo); otherwise the
// first column prepared would be reused for the other.
void TZavoTabX::Write(std::unique_ptr<TIBSQL>& slot, const QString& column, const QString& nome,
                      const QString& valore, int utente) {
    TIBSQL& sql =
        Statement(slot, {"MERGE INTO TABX A",
                         "USING(",
                         "  SELECT",
                         "    CAST(:NOME AS VARCHAR(64)) AS NOME",
                         "  FROM",
                         "    RDB$DATABASE",
                         ") B ON",
                         "A.NOME=B.NOME",
                         "AND",
                         "A.UTENTE IS NOT DISTINCT FROM :UTENTE",
                         "WHEN MATCHED THEN UPDATE SET",
                         "A." + column + "=:VALORE",
                         "WHEN NOT MATCHED THEN INSERT(",
                         "CODICE,",
                         "NOME,",
                         column + ",",
                         "UTENTE",
                         ")",
                         "VALUES(",
                         EspressioneNuovoId(*fDatabase, QStringLiteral("CODICETABXCOUNTER")) + ",",
                         ":NOME,",
                         ":VALORE,",
                         ":UTENTE",
                         ")"});
    TIBTransaction& tr = Transaction();
    const bool own = !fOnUpdating;
    if (own)
        tr.StartTransaction();
    try {
        sql.ParamByName("NOME").SetString(nome);
        sql.ParamByName("VALORE").SetString(QString(valore).replace('\'', QStringLiteral("''")));
        BindUtente(sql, utente);
        sql.ExecQuery();
    } catch (...) {
        // The store is left with no open transaction, as after a successful write.
        if (own) {
            try {
                tr.Commit();
            } catch (...) {
                if (tr.InTransaction())
                    tr.Rollback();
            }
        }
        throw;
    }
    if (own)
        tr.Commit();
}

QString TZavoTabX::GetParametroTesto(const QString& nome, int utente) {
    return Read(nome, utente, "TESTO");
}
QString TZavoTabX::GetParametroMemo(const QString& nome, int utente) {
    return Read(nome, utente, "MEMO");
}
void TZavoTabX::SetParametroTesto(const QString& nome, const QString& valore, int utente) {
    Write(fSQLWriteTesto, QStringLiteral("TESTO"), nome, valore, utente);
}
void TZavoTabX::SetParametroMemo(const QString& nome, const QString& valore, int utente) {
    Write(fSQLWriteMemo, QStringLiteral("MEMO"), nome, valore, utente);
}

// The transaction starts before the flag is set. From then until EndUpdate, every Read and Write
// runs inside it without starting or ending it.
void TZavoTabX::BeginUpdate() {
    Transaction().StartTransaction();
    fOnUpdating = true;
}

// The flag is cleared before Commit. If the commit raises, the store is no longer in batch mode,
// and the destructor will not try EndUpdate again.
void TZavoTabX::EndUpdate() {
    fOnUpdating = false;
    Transaction().Commit();
}

// NOME is Varchar(64), matching the cast in Write's MERGE. TESTO holds at most 128 characters;
// longer values belong in MEMO.
QStringList TZavoTabX::CreateTableLines() {
    return {"CREATE TABLE TABX(",
            "  CODICE Integer NOT NULL,",
            "  CODPROGETTO Smallint,",
            "  CODSITUAZIONE Smallint,",
            "  TIPO Varchar(10),",
            "  NOME Varchar(64),",
            "  NUMERO Integer,",
            "  TESTO Varchar(128),",
            "  DATA Date,",
            "  MEMO Blob sub_type 1,",
            "  LIVELLO1 Smallint,",
            "  LIVELLO2 Smallint,",
            "  UTENTE Smallint,",
            "CONSTRAINT TABX_CHIAVEPRIMARIA PRIMARY KEY (CODICE))"};
}
