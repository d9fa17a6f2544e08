/*
 * TTabXForm holds one lookup's connections: a user-database connection with a TZavoUser reader
 * over it, five numbered connection slots each paired with a default transaction, and an in-memory
 * list of named values. The constructor opens the user database under the bin folder and makes
 * sure TABSCRIPT exists, once per database name and process. Light mode stops after building empty
 * placeholder objects. Connetti reads a path from the named values stored by Inserisci and hands
 * the opened connection to AdottaDatabase, which rebuilds that slot's transaction with its old
 * parameters. TDataModuleDittaF starts its own transaction on slot 1 of a context.
 */
#include "TabXForm.h"

#include "framework/core/Dialogs.h"
#include "framework/core/WinPath.h"
#include "framework/core/ZavoError.h"
#include "framework/db/ConnessioniInAttesa.h"
#include "framework/db/DBConnection.h"
#include "framework/db/DbHelpers.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"
#include "framework/session/ZavoUser.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>

TTabXForm::TTabXForm(QObject* owner, TAccesso modo, const QString& directoryBin)
    : QObject(owner), ModoAccesso(modo), fUser(std::make_unique<TIBDatabase>()) {
    setObjectName(QStringLiteral("TabXForm"));
    // All five slots are built even in Light mode, so IBDatabase(n) and IBTransaction(n) for n in
    // 1..5 always dereference an object; each transaction is bound to its own slot's database.
    for (int i = 0; i < 5; ++i) {
        fDatabases[i] = std::make_unique<TIBDatabase>();
        fTransactions[i] = std::make_unique<TIBTransaction>(fDatabases[i].get());
    }
    // Only slot 1 gets these parameters; AdottaDatabase copies them across when the slot's
    // connection is replaced, so they survive Connetti.
    fTransactions[0]->Params << QStringLiteral("isc_tpb_concurrency")
                             << QStringLiteral("isc_tpb_nowait");
    // A reader over the placeholder connection keeps fUtente non-null in Light mode and when the
    // user database fails to open.
    fUtente = std::make_unique<TZavoUser>(*fUser);
    // A path without a trailing separator gets '/' appended, e.g. "C:\App" becomes "C:\App/", so
    // the relative paths below join correctly.
    QString bin = directoryBin.isEmpty() ? HostProgramDir() : directoryBin;
    if (!bin.endsWith('/') && !bin.endsWith('\\'))
        bin += '/';
    // Light leaves Verde and Rosso empty and keeps the placeholder user connection.
    if (modo == Light)
        return;
    Verde = bin + QStringLiteral("Grafica/Verde.bmp");
    Rosso = bin + QStringLiteral("Grafica/Rosso.bmp");
    // mkpath creates every missing folder on the path and succeeds quietly when it already exists.
    QDir().mkpath(bin + QStringLiteral("user"));
    std::unique_ptr<TIBDatabase> user;
    // On failure the error is shown and construction ends early, keeping the placeholder
    // connection and its reader; TABSCRIPT is not checked.
    try {
        user = ConnettiRiusando(bin + QStringLiteral("user/user.fdb"));
    } catch (const EZavoError&) {
        Dialogs().Error(tr("Errore inizializzazione database utenti"));
        return;
    }
    fUtente.reset(); // before the connection it reads through
    fUser = std::move(user);
    // The reader is rebuilt so that it reads through the connection just opened instead of the
    // placeholder.
    fUtente = std::make_unique<TZavoUser>(*fUser);
    // Checked once per user database and process: a table that exists stays.
    static QSet<QString> checked;
    // The key is the connection's DatabaseName, so a second context on the same file skips the
    // catalogue query.
    if (checked.contains(fUser->DatabaseName()))
        return;
    try {
        auto tr = CreaTransazione(*fUser, TTipoTransazione::Snapshot);
        TIBSQL sql(fUser.get(), tr.get());
        CreaTabellaSeManca(sql, QStringLiteral("TABSCRIPT"),
                           {"CREATE TABLE TABSCRIPT(", "PROGETTO VARCHAR(15) NOT NULL,",
                            "SCRIPTFORM VARCHAR(15) NOT NULL,", "CONTESTO SMALLINT NOT NULL,",
                            "UTENTE VARCHAR(15) NOT NULL,", "DESCRIZIONESITUAZIONE BLOB,",
                            "SCRIPT BLOB,", "MODIFICATODAUTENTE SMALLINT,",
                            "DATAULTIMAMODIFICA DATE,", "STATUS SMALLINT,",
                            "CONSTRAINT BRASKOTAB_CHIAVEPRIMARIA PRIMARY KEY "
                            "(PROGETTO,SCRIPTFORM,CONTESTO,UTENTE));"});
        tr->Commit();
        // The name is recorded only after a successful commit, so a failed creation is tried again
        // by the next context.
        checked.insert(fUser->DatabaseName());
    } catch (const EZavoError&) {
        // The error is shown, not rethrown: the context stays usable without TABSCRIPT.
        Dialogs().Error(QCoreApplication::translate(
            "TabXForm", "Errore interno di CREATE: impossibile creare la tabella TABSCRIPT"));
    }
}

TTabXForm::~TTabXForm() {
    // Readers and transactions before their connections.
    fUtente.reset();
    for (auto& t : fTransactions)
        t.reset();
    // The connections wait for the process's next lookup; one still in use is closed.
    ConnessioniInAttesa::Riponi(std::move(fUser));
    for (auto& d : fDatabases)
        ConnessioniInAttesa::Riponi(std::move(d));
}

bool TTabXForm::SetUserPerNum(int numeroUtente) {
    // UtenteCorrente is set before loading, so it changes even when CaricaUtente fails.
    UtenteCorrente = numeroUtente;
    if (!fUtente->CaricaUtente(numeroUtente))
        return false;
    // An empty name or password keeps the previous value instead of clearing it.
    if (!fUtente->NomeUtente().isEmpty())
        NomeUtenteCorrente = fUtente->NomeUtente();
    if (!fUtente->PasswordUtente().isEmpty())
        PasswordUtenteCorrente = fUtente->PasswordUtente();
    // Outside IniSuDataBase, NomeProgetto keeps whatever value it had.
    if (ModoAccesso == IniSuDataBase)
        NomeProgetto = fUtente->DittaUtente();
    return false;
}

QString TTabXForm::CaricaParametro(const QString& nome) {
    // Other modes return empty without touching the database; in IniSuDataBase the lookup uses
    // UtenteCorrente and NomeProgetto, which SetUserPerNum fills.
    if (ModoAccesso != IniSuDataBase)
        return QString();
    return fUtente->ParametroTrebon(UtenteCorrente, NomeProgetto, nome);
}

void TTabXForm::Inserisci(const QString& tipo, const QString& nome, const QString& numero,
                          const QString& testo, const QString& data, const QString& memo,
                          const QString& livello1, const QString& livello2, const QString& utente) {
    // utente goes through toInt, so text that is not a number counts as user 0.
    const int user = utente.toInt();
    auto it = std::find_if(fMemTabX.begin(), fMemTabX.end(), [&](const TValore& v) {
        return v.tipo == tipo && v.nome == nome && v.utente == user;
    });
    if (it == fMemTabX.end()) {
        TValore nuovo;
        // codice comes from a per-context counter that only grows; tipo and nome are truncated
        // only when the row is first created.
        nuovo.codice = fNextCodice++;
        nuovo.tipo = tipo.left(10);
        nuovo.nome = nome.left(64);
        fMemTabX.push_back(nuovo);
        it = std::prev(fMemTabX.end());
        it->utente = user;
    }
    // Every call overwrites the rest of the row: an empty numero gives 0, and a date not in
    // dd/MM/yyyy gives an invalid QDate.
    it->numero = numero.toLongLong();
    it->testo = testo.left(128);
    it->data = QDate::fromString(data, QStringLiteral("dd/MM/yyyy"));
    it->memo = memo;
    it->livello1 = livello1.toInt();
    it->livello2 = livello2.toInt();
}

QString TTabXForm::GetV(const QString& nome) const {
    // Rows are scanned in insertion order, so the first row with that name wins, whatever its tipo
    // and utente.
    for (const TValore& v : fMemTabX)
        if (v.nome == nome)
            return v.testo;
    return QString();
}

void TTabXForm::Connetti(int n, const QString& nomeVariabile) {
    // The old connection is closed first, so when opening fails the slot keeps a closed connection
    // and the error carries the "Errore apertura archivio" prefix.
    IBDatabase(n).Close();
    // The archive named by the parameter is opened, never created: a wrong path must not leave
    // an empty database behind.
    try {
        // An unknown name makes GetV return empty, and that empty path is what ConnettiRiusando
        // receives.
        AdottaDatabase(n, ConnettiRiusando(GetV(nomeVariabile)));
    } catch (const EZavoError& e) {
        throw EZavoError(tr("Errore apertura archivio\r\n") + e.Message());
    }
}

void TTabXForm::AdottaDatabase(int n, std::unique_ptr<TIBDatabase> database) {
    // n is 1-based; at() throws std::out_of_range for n outside 1..5 before anything has changed.
    const size_t i = static_cast<size_t>(n - 1);
    // The parameters are copied first, because the reset below destroys the transaction that holds
    // them.
    const QStringList params = fTransactions.at(i)->Params;
    fTransactions[i].reset(); // before the connection it belongs to
    // Move-assigning the unique_ptr destroys the connection the slot held before.
    fDatabases[i] = std::move(database);
    fTransactions[i] = std::make_unique<TIBTransaction>(fDatabases[i].get());
    fTransactions[i]->Params = params;
}

void TTabXForm::ConnettiDatabase1(const QString& nomeVariabile) {
    Connetti(1, nomeVariabile);
}

void TTabXForm::ConnettiDatabase2(const QString& nomeVariabile) {
    Connetti(2, nomeVariabile);
}

bool TTabXForm::ScritturaHandleDiApertura(int idFinestra, qint64 handle) {
    try {
        // Only EZavoError becomes false; any other exception still propagates.
        fUtente->ScritturaHandleDiApertura(idFinestra, handle);
        return true;
    } catch (const EZavoError&) {
        return false; // the report never fails visibly
    }
}

TDataModuleDittaF::TDataModuleDittaF(QObject* owner, TTabXForm* context)
    : QObject(owner), fContext(context),
      fTransazione2(std::make_unique<TIBTransaction>(&context->IBDatabase(1))) {
    // These are the same parameters as slot 1's default transaction, but this is a separate
    // object, started at once and owned by the module.
    fTransazione2->Params << QStringLiteral("isc_tpb_concurrency")
                          << QStringLiteral("isc_tpb_nowait");
    fTransazione2->StartTransaction();
}

// fTransazione2 is destroyed here; fContext is not owned and stays alive.
TDataModuleDittaF::~TDataModuleDittaF() = default;
