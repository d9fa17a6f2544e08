// The user logged in to the host: loaded from UTENTI of the suite-wide user database, with the
// user's parameters (TABTREBON) and the host's window log.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class TIBDatabase;
class TIBTransaction;
class TIBSQL;
struct TDBConnectionInfo;

class TZavoUser : public QObject {
    Q_OBJECT
public:
    explicit TZavoUser(QObject* owner = nullptr);
    /// The user read through a connection to the user database that someone else owns and
    /// keeps open (a lookup's own): ConnettiDB must not be called then.
    explicit TZavoUser(TIBDatabase& connessione, QObject* owner = nullptr);
    ~TZavoUser() override;

    /// Where a user database has them, an account that may not read UTENTI (a site's workstation
    /// role) reads the users through this view (every column but the password) and has a
    /// password checked by this procedure (CODICE, PASSWORD) -> (ESITO 1/0).
    static inline const QString kVistaUtenti = QStringLiteral("ZELMUTENTI");
    static inline const QString kProceduraPassword = QStringLiteral("ZELMUTENTI_PASSWORD");

    int CodiceUtente() const { return fCodiceUtente; }
    QString NomeUtente() const { return fNomeUtente; }
    QString DittaUtente() const { return fDittaUtente; }
    /// The password as the host stores it (a lookup carries it to the programs it starts); empty
    /// where the account reads the users through the view.
    QString PasswordUtente() const { return fPasswordUtente; }
    void SetDittaUtente(const QString& ditta) { fDittaUtente = ditta; }
    QString Info2() const { return fInfo2; }
    qint16 ProfiloSicurezza() const { return fProfiloSicurezza; }
    TIBDatabase& DBUser() const { return *fDB; }

    /// Opens "user/user.fdb" in the folder of the host program.
    void ConnettiDB();
    void ConnettiDB(const QString& fileName);
    void ConnettiDB(const TDBConnectionInfo& info);

    /// Loads the user; fails with "Utente %d non trovato".
    void SetCodiceUtente(int valore);
    /// The same, false (and nothing changed) when there is no such user.
    bool CaricaUtente(int codice);
    /// Fails with "Password errata" unless `valore` is the user's password (case-sensitive).
    void CheckPassword(const QString& valore) const;
    /// Verifies that this user database knows `utente` under `ditta`.
    void CheckUtenteDitta(int utente, const QString& ditta) const;
    /// Writes the window handle into the host's log row `idFinestra` (no row: nothing happens).
    void ScritturaHandleDiApertura(int idFinestra, qint64 handle) const;

    /// Value of the user's parameter `nome` for the current company, or "".
    QString GetParamTrebon(const QString& nome) const;
    /// The same for another user and company (a lookup's, which names its own).
    QString ParametroTrebon(int utente, const QString& ditta, const QString& nome) const;
    /// Writes a parameter (single quotes stored doubled) and, outside a batch, rebuilds the
    /// text copy in UTENTI.TREBON.
    void SetParamTrebon(const QString& nome, const QString& valore);
    void BeginUpdate() { fUpdating = true; }
    void EndUpdate();
    /// Rebuilds UTENTI.TREBON from the user's parameters.
    void AggiornaTestoTrebon() const;

private:
    /// The users are read through kVistaUtenti and the password checked by kProceduraPassword.
    bool VistaUtenti() const;

    int fCodiceUtente = 0;
    QString fNomeUtente;
    QString fDittaUtente;
    QString fPasswordUtente;
    bool fPasswordLetta = true;           ///< read from UTENTI; else checked by kProceduraPassword
    std::unique_ptr<TIBDatabase> fDBUser; ///< null over a connection owned elsewhere
    TIBDatabase* fDB;
    bool fUpdating = false;
    QString fInfo2;
    qint16 fProfiloSicurezza = 0;
    // The parameters' read, prepared once; after the connection, so they go before it.
    mutable std::unique_ptr<TIBTransaction> fLetturaParametro;
    mutable std::unique_ptr<TIBSQL> fParametro;
};

/// Rebuilds UTENTI.TREBON of `utente` (the text copy of the user's parameters, by company) from
/// TABTREBON, inside `tr`.
void RicostruisciTestoTrebon(TIBDatabase& database, TIBTransaction& tr, int utente);
