// The import of workbooks of the source system into model sheets: one workbook at a time in the
// write transaction, every attempt logged in ZELMLOGIMPXLS in a transaction of its own. The
// import window and the command-line importer both run this driver.
#pragma once

#include "MappaturaScheda.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class TDataAccessManager;
class TIBDatabase;
class TIBSQL;
class TIBTransaction;
class TFotoXls;
class TSpreadsheet;

/// The outcome of one workbook as logged.
struct TEsitoXls {
    QString esito; ///< "OK", "ERRORE", "FILE GIA ACQUISITO", "FILE MANCANTE"
    QString note;
    QString nomeFile;
};

class TImportXls : public QObject {
    Q_OBJECT
public:
    /// Prepares the statements on `database` for user `utente`. `tempDir` and `programDir` are
    /// the folders the pictures are worked in and stored under (see TFotoXls).
    TImportXls(TIBDatabase& database, int utente, const QString& tempDir, const QString& programDir,
               QObject* owner = nullptr);
    ~TImportXls() override;

    /// Pictures go to the photo store too.
    /// The user's name the sheets' history records (empty: "utente N" by the user's number).
    QString NomeUtente;
    bool AcquisisciFoto = false;

    /// Imports one workbook and logs the attempt. Raises (and logs nothing) only when the photo
    /// store is asked for and its control row is missing, or when the log cannot be written.
    TEsitoXls Importa(const QString& fileName);

    /// Every import reads its workbooks through the office: starts it in the background, so
    /// that the first workbook does not wait for its cold start (a window that opens, a batch
    /// that lists its folders).
    static void PreparaOffice();

    /// The workbooks of a folder (its own entries "*.xls*" whose extension is .xls or .xlsx, any
    /// case), in the order the file system lists them.
    static QStringList FileDellaCartella(const QString& folder);

    /// Called before each workbook of a batch with its position (from 1), the count and the
    /// name; false stops the batch before that workbook.
    using TProgresso = std::function<bool(int n, int count, const QString& file)>;
    /// Imports every workbook of `files` in turn; one failure never stops the batch.
    QList<TEsitoXls> ImportaFile(const QStringList& files, const TProgresso& progresso = {});

    /// The claim of a workbook among importers: a row of ZELMIMPXLSLOCK with this key is held
    /// by the write transaction of whoever is importing it (folder and name hashed to fit).
    static QString ChiaveWorkbook(const QString& percorso, const QString& nome);

    /// The write transaction (every write of a workbook).
    TIBTransaction& TransazioneScrittura() { return *fScrittura; }

    /// Called before the steps of a workbook that write ("scheda": the sheet insert, "registro":
    /// the log row's commit), so that a test can break the connection exactly there.
    std::function<void(const QString& passo)> PrimaDelPasso;

private:
    /// Stores a workbook's sheet through the control layer in the write transaction: its
    /// identifiers, the customer's code, the sheet, its size range, detail rows and both sets
    /// with their rows. Raises the first failure in Italian; the QR text of the sheet stored.
    QString Archivia(const TSchedaXls& letta);
    /// Logs an attempt; a database failure is raised in Italian.
    /// Opens the connection again when a server restarted under the batch, waiting up to
    /// kAttesaServer seconds for it to answer; then raises the failure in Italian.
    /// `chiediSempre`: the server is asked even when it answered less than a second ago (the
    /// start of a workbook, whose first write must not meet a connection cut meanwhile).
    void Ricollega(bool chiediSempre = false);
    static constexpr int kAttesaServer = 30;
    void Log(const TEsitoXls& esito, const QString& percorso);

    void Registra(const TEsitoXls& esito, const QString& percorso);
    /// Widths of the log's text columns ("ZELMLOGIMPXLS.NOMEFILE" → 128); the sheet's come from
    /// its column table.
    void LeggiLunghezze();
    int Lunghezza(const QString& campo) const;
    /// The claims' table (created when missing) and its two statements.
    void PreparaPrenotazioni();

    TIBDatabase& fDatabase;
    int fUtente;
    QString fTempDir, fProgramDir;
    std::unique_ptr<TIBTransaction> fScrittura, fLog, fLettura;
    std::unique_ptr<TIBSQL> fInsertLog;
    /// Accessors in the read committed reads and in the write transaction.
    std::unique_ptr<TDataAccessManager> fLetture, fScritture;
    std::unique_ptr<TFotoXls> fFoto;
    std::map<QString, int> fLunghezze;
    std::unique_ptr<TIBSQL> fPrenota, fRilascia;
    // The workbook under way, for the diagnostic log: since when, and the technical detail of
    // its failure (the outcome's note is the Italian one).
    QElapsedTimer fTempo;
    QString fDettaglio;
};
