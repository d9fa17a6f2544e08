#include "ImportXls.h"

#include "control/DataAccessManager.h"
#include "control/StoricoDataAccess.h"
#include "model/Storico.h"

#include "framework/core/Log.h"

#include "FotoXls.h"
#include "MappaturaScheda.h"

#include "control/office/OfficeSuite.h"
#include "framework/core/FileAccess.h"
#include "framework/db/DBConnection.h"
#include "framework/db/DatabaseError.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <limits>

namespace {
/// Runs `step`; a failure becomes `prefix` followed by the underlying message.
template <typename F> void Passo(const QString& prefix, F&& step) {
    try {
        step();
    } catch (const EDatabaseError& e) {
        throw EZavoError(prefix + e.Descrizione());
    } catch (const EZavoError& e) {
        throw EZavoError(prefix + e.Message());
    }
}

/// Writes the new rows of `list` for the model `idModel`, numbered from one call for their
/// identifiers, the texts `testi` as read; a failure names the row (`messaggio`).
template <typename A, typename L, typename M>
void SalvaRighe(A& access, L& list, int idModel, const QStringList& testi, M&& messaggio) {
    const QList<int> nuovi = access.NextValues(list.Count());
    auto next = nuovi.cbegin();
    for (const auto& row : list) {
        row->SetId(*next++);
        row->SetIdModel(idModel);
        Passo(messaggio(*row), [&] { access.Save(*row, testi); });
    }
}

QString Cartella(const QFileInfo& file) {
    return QDir::toNativeSeparators(file.absolutePath()) + QDir::separator();
}
} // namespace

QString TImportXls::ChiaveWorkbook(const QString& percorso, const QString& nome) {
    return QString::fromLatin1(
        QCryptographicHash::hash((percorso + QLatin1Char('|') + nome).toUtf8(),
                                 QCryptographicHash::Sha1)
            .toHex());
}

TImportXls::TImportXls(TIBDatabase& database, int utente, const QString& tempDir,
                       const QString& programDir, QObject* owner)
    : QObject(owner), fDatabase(database), fUtente(utente), fTempDir(tempDir),
      fProgramDir(programDir) {
    fScrittura = CreaTransazione(database, TTipoTransazione::Snapshot, false);
    fLog = CreaTransazione(database, TTipoTransazione::Snapshot, false);
    fLettura = CreaTransazione(database, TTipoTransazione::ReadCommitted, false);
    fScrittura->StartTransaction();
    fLog->StartTransaction();
    fLettura->StartTransaction();
    fInsertLog = std::make_unique<TIBSQL>(&database, fLog.get());
    fInsertLog->SetSQL(QStringList{
        "INSERT INTO ZELMLOGIMPXLS (",
        "  ID, DATAORA, OPERATORE, NOMEFILE, PERCORSOFILE, ESITO, NOTE", ") VALUES (",
        "  " + EspressioneNuovoId(database, QStringLiteral("ID_ZELMLOGIMPXLS_COUNTER")) +
            ", CURRENT_TIMESTAMP, " + QString::number(utente) +
            ", :NOMEFILE, :PERCORSOFILE, :ESITO, :NOTE",
        ")"});
    // Reads in read committed see what another importer committed after this one's snapshot
    // began (the already-imported check, the customers); writes go in the write transaction.
    fLetture = std::make_unique<TDataAccessManager>();
    fLetture->SetIBDatabase(&database);
    fLetture->SetIBTransaction(fLettura.get());
    fScritture = std::make_unique<TDataAccessManager>();
    fScritture->SetIBDatabase(&database);
    fScritture->SetIBTransaction(fScrittura.get());
    LeggiLunghezze();
    PreparaPrenotazioni();
}

void TImportXls::LeggiLunghezze() {
    TIBSQL sql(&fDatabase, fLettura.get());
    sql.SetSQL(QStringLiteral(
        "SELECT TRIM(rf.RDB$RELATION_NAME) || '.' || TRIM(rf.RDB$FIELD_NAME), "
        "f.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON "
        "f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE WHERE rf.RDB$RELATION_NAME = 'ZELMLOGIMPXLS' "
        "AND f.RDB$CHARACTER_LENGTH IS NOT NULL"));
    for (sql.ExecQuery(); !sql.Eof(); sql.Next())
        fLunghezze[sql.Fields(0).AsString().trimmed()] = sql.Fields(1).AsInteger();
    sql.Close();
}

int TImportXls::Lunghezza(const QString& campo) const {
    // Only character columns have a length in the catalogue; a text blob (the notes) takes any.
    const auto it = fLunghezze.find(campo);
    return it == fLunghezze.end() ? std::numeric_limits<int>::max() : it->second;
}

void TImportXls::PreparaPrenotazioni() {
    TIBSQL exists(&fDatabase, fLettura.get());
    exists.SetSQL(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                                 "'ZELMIMPXLSLOCK'"));
    auto present = [&exists] {
        exists.ExecQuery();
        const bool found = exists.Fields(0).AsInteger() > 0;
        exists.Close();
        return found;
    };
    bool ready = present();
    if (!ready) {
        // An archive older than the table: created once, by whoever imports first.
        try {
            auto ddl = CreaTransazione(fDatabase, TTipoTransazione::ReadCommitted);
            TIBSQL create(&fDatabase, ddl.get());
            create.SetSQL(QStringLiteral(
                "CREATE TABLE ZELMIMPXLSLOCK (CHIAVE CHAR(40) NOT NULL PRIMARY KEY)"));
            create.ExecQuery();
            ddl->Commit();
            ready = true;
        } catch (const EDatabaseError&) {
            ready = present(); // created meanwhile by another importer, or not ours to create
        }
    }
    // Without its claims two importers could store one workbook twice: an importer that cannot
    // use them does not start, and says what the administrator must run.
    const QString rimedio = QStringLiteral(
        "l'amministratore aggiorni l'archivio con zelm-provision CARTELLA --aggiorna (o "
        "scripts/site-server.sh per un archivio sul server), che crea la tabella e ne dà i "
        "diritti all'utente del sito");
    if (!ready)
        throw EZavoError(QStringLiteral("Importazione non disponibile: nell'archivio manca la "
                                        "tabella ZELMIMPXLSLOCK, che impedisce di importare due "
                                        "volte la stessa cartella di lavoro, e l'utente "
                                        "dell'archivio non può crearla: ") +
                         rimedio);
    try {
        // A claim taken and given back in a transaction that is rolled back: the rights to
        // insert and delete are those the import needs.
        // Its key is this importer's own, so that two importers starting together never meet.
        const QString chiave = QStringLiteral("~prova %1 %2")
                                   .arg(QCoreApplication::applicationPid())
                                   .arg(QRandomGenerator::global()->generate());
        auto prova = CreaTransazione(fDatabase, TTipoTransazione::ReadCommitted);
        TIBSQL claim(&fDatabase, prova.get());
        claim.SetSQL(QStringLiteral("INSERT INTO ZELMIMPXLSLOCK (CHIAVE) VALUES (:CHIAVE)"));
        claim.ParamByName("CHIAVE").SetString(chiave);
        claim.ExecQuery();
        TIBSQL release(&fDatabase, prova.get());
        release.SetSQL(QStringLiteral("DELETE FROM ZELMIMPXLSLOCK WHERE CHIAVE = :CHIAVE"));
        release.ParamByName("CHIAVE").SetString(chiave);
        release.ExecQuery();
        prova->Rollback();
    } catch (const EDatabaseError& e) {
        if (!e.HasCode(FbCode::NoPermission))
            throw;
        throw EZavoError(QStringLiteral("Importazione non disponibile: l'utente dell'archivio "
                                        "non ha i diritti sulla tabella ZELMIMPXLSLOCK, che "
                                        "impedisce di importare due volte la stessa cartella di "
                                        "lavoro: ") +
                         rimedio);
    }
    fPrenota = std::make_unique<TIBSQL>(&fDatabase, fScrittura.get());
    fPrenota->SetSQL(QStringLiteral("INSERT INTO ZELMIMPXLSLOCK (CHIAVE) VALUES (:CHIAVE)"));
    fRilascia = std::make_unique<TIBSQL>(&fDatabase, fScrittura.get());
    fRilascia->SetSQL(QStringLiteral("DELETE FROM ZELMIMPXLSLOCK WHERE CHIAVE = :CHIAVE"));
}

TImportXls::~TImportXls() {
    // Statements before their transactions; an open write is given back.
    fFoto.reset();
    fScritture.reset();
    fLetture.reset();
    fPrenota.reset();
    fRilascia.reset();
    fInsertLog.reset();
    for (auto* t : {fScrittura.get(), fLog.get(), fLettura.get()})
        if (t && t->InTransaction())
            t->Rollback();
}

void TImportXls::PreparaOffice() {
    TOfficeSuite::Instance().AvviaInAnticipo();
}

QStringList TImportXls::FileDellaCartella(const QString& folder) {
    // "*.xls*" as the host's file system matches it (ignoring case), then only the two
    // workbook kinds: an .xlsm or .xlsb is skipped.
    QStringList files;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files, QDir::Unsorted)) {
        const QString ext = f.suffix().toLower();
        if (ext == QLatin1String("xls") || ext == QLatin1String("xlsx"))
            files << f.absoluteFilePath();
    }
    return files;
}

void TImportXls::Ricollega(bool chiediSempre) {
    // A server that restarts takes a few seconds to come back: the batch waits for it rather than
    // failing every workbook left.
    for (int attesa = 0;; ++attesa) {
        try {
            if (fDatabase.ReconnectIfLost(chiediSempre || attesa > 0)) {
                // The old connection's transactions went with it.
                if (!fLettura->InTransaction())
                    fLettura->StartTransaction();
            }
            return;
        } catch (const EDatabaseError& e) {
            if (!e.IsConnectionLost() || attesa >= kAttesaServer)
                throw EZavoError(e.TestoUtente());
            QThread::sleep(1);
        }
    }
}

TEsitoXls TImportXls::Importa(const QString& fileName) {
    fTempo.start();
    fDettaglio.clear();
    Ricollega(true);
    // A fresh snapshot first: the control row sees what others committed meanwhile.
    if (fScrittura->InTransaction())
        fScrittura->Commit();
    fScrittura->StartTransaction();
    SegnaStorico(fDatabase, *fScrittura, zelm::storico::kImport,
                 NomeUtente.isEmpty() ? QStringLiteral("utente %1").arg(fUtente) : NomeUtente,
                 zelm::storico::kProgrammaImport);
    if (AcquisisciFoto && !fFoto)
        fFoto = std::make_unique<TFotoXls>(fDatabase, *fScrittura, fUtente);

    const QFileInfo file(fileName);
    TEsitoXls esito;
    esito.nomeFile = file.fileName();
    const QString percorso = fileName.isEmpty() ? QString() : Cartella(file);
    if (fileName.isEmpty() || !file.isFile()) {
        esito.esito = QStringLiteral("FILE MANCANTE");
        Log(esito, percorso);
        return esito;
    }
    // A name or folder the sheet cannot record would fail every check below with the engine's
    // truncation: refused by name, the batch goes on.
    const int maxNome = TZelmModelData::Colonna(QStringLiteral("NOMEFILE"))->lunghezza;
    const int maxPercorso = TZelmModelData::Colonna(QStringLiteral("PERCORSOFILE"))->lunghezza;
    if (esito.nomeFile.size() > maxNome || percorso.size() > maxPercorso) {
        esito.esito = QStringLiteral("ERRORE");
        esito.note =
            esito.nomeFile.size() > maxNome
                ? QStringLiteral("Il nome del file è lungo %1 caratteri: l'archivio ne registra al "
                                 "massimo %2. Rinominare il file e ripetere l'importazione.")
                      .arg(esito.nomeFile.size())
                      .arg(maxNome)
                : QStringLiteral("Il percorso della cartella è lungo %1 caratteri: l'archivio ne "
                                 "registra al massimo %2. Spostare il file in una cartella dal "
                                 "percorso più breve e ripetere l'importazione.")
                      .arg(percorso.size())
                      .arg(maxPercorso);
        Log(esito, percorso);
        return esito;
    }

    const QString chiave = ChiaveWorkbook(percorso, esito.nomeFile);
    std::unique_ptr<TSpreadsheet> documento;
    try {
        // The claim keeps a second importer off this workbook until this one commits; the
        // already-imported test after it then sees the other's committed sheet.
        if (fPrenota) {
            fPrenota->ParamByName("CHIAVE").SetString(chiave);
            try {
                fPrenota->ExecQuery();
            } catch (const EDatabaseError& e) {
                if (!e.IsLockConflict() && !e.HasCode(FbCode::UniqueKeyViolation) &&
                    !e.HasCode(FbCode::NoDuplicates))
                    throw;
                throw EZavoError(QStringLiteral(
                    "File in uso da un altro utente: la sua importazione è in corso"));
            }
        }
        if (fLetture->ZelmModelDataAccess().ContaImportate(esito.nomeFile, percorso) >= 1) {
            fScrittura->RollbackRetaining();
            esito.esito = QStringLiteral("FILE GIA ACQUISITO");
            Log(esito, percorso);
            return esito;
        }
        // A lock file left beside the workbook by an office that died is removed; one of a
        // live office elsewhere means the workbook is open there.
        if (QFileInfo::exists(BloccoOffice(file.absoluteFilePath())) &&
            !RimuoviBloccoOfficeOrfano(file.absoluteFilePath()))
            throw EZavoError(QStringLiteral("File in uso da un altro utente o applicazione"));
        try {
            documento = TOfficeSuite::Instance().LoadSpreadsheet(file.absoluteFilePath());
        } catch (const EZavoError& e) {
            fDettaglio = e.Message();
            throw EZavoError(QStringLiteral("Impossibile caricare il documento."));
        }
        esito.esito = QStringLiteral("OK");
        const TFoglioXls foglio = TFoglioXls::DaDocumento(*documento);
        TSchedaXls letta;
        letta.Testata = LeggiTestata(foglio);
        letta.NomeFile = esito.nomeFile;
        letta.PercorsoFile = percorso;
        Passo(QStringLiteral("Errore durante la lettura: "),
              [&] { letta.Taglie = LeggiTaglie(foglio); });
        Passo(QStringLiteral("Errore durante la lettura Info Linea: "),
              [&] { letta.Opzioni = LeggiOpzioni(foglio); });
        Passo(QStringLiteral("Errore durante la lettura Preferenze Comp: "),
              [&] { letta.Preferenze = LeggiPreferenze(foglio); });
        if (PrimaDelPasso)
            PrimaDelPasso(QStringLiteral("scheda"));
        const QString qrCode = Archivia(letta);
        if (AcquisisciFoto)
            fFoto->Estrai(*documento, file.absoluteFilePath(), qrCode, fTempDir, fProgramDir);
        if (fRilascia) {
            fRilascia->ParamByName("CHIAVE").SetString(chiave);
            fRilascia->ExecQuery();
        }
        fScrittura->CommitRetaining();
    } catch (const EZavoError& e) {
        esito.esito = QStringLiteral("ERRORE");
        const auto* db = dynamic_cast<const EDatabaseError*>(&e);
        esito.note = db ? db->Descrizione() : e.Message();
        if (fDettaglio.isEmpty())
            fDettaglio = e.Dettaglio();
        // Nothing of a failed workbook stays, its claim included; the transaction goes on for
        // the next one.
        try {
            fScrittura->RollbackRetaining();
        } catch (const EDatabaseError&) {
            // The connection is gone: the next workbook starts a new transaction or fails alike.
        }
    }
    if (documento) {
        try {
            documento->Close();
        } catch (const EZavoError&) {
            // The outcome is already decided; a document that will not close is the office's.
        }
    }
    Log(esito, percorso);
    return esito;
}

QList<TEsitoXls> TImportXls::ImportaFile(const QStringList& files, const TProgresso& progresso) {
    QList<TEsitoXls> esiti;
    for (int i = 0; i < files.size(); ++i) {
        if (progresso && !progresso(i + 1, static_cast<int>(files.size()), files[i]))
            break;
        esiti << Importa(files[i]);
    }
    return esiti;
}

void TImportXls::Log(const TEsitoXls& esito, const QString& percorso) {
    QString riga = QStringLiteral("cartella di lavoro %1 esito %2 in %3 ms")
                       .arg(QDir(percorso).filePath(esito.nomeFile), esito.esito)
                       .arg(fTempo.isValid() ? fTempo.elapsed() : 0);
    if (!esito.note.isEmpty())
        riga += QStringLiteral(" | nota: ") + esito.note;
    if (!fDettaglio.isEmpty())
        riga += QStringLiteral(" | dettaglio: ") + fDettaglio;
    qCInfo(zelmImport).noquote() << riga;
    try {
        try {
            Registra(esito, percorso);
        } catch (const EDatabaseError& e) {
            // The connection broke under this workbook: its outcome is written once the server
            // is back.
            if (!e.IsConnectionLost())
                throw;
            Ricollega();
            Registra(esito, percorso);
        }
    } catch (const EDatabaseError& e) {
        throw EZavoError(QStringLiteral("Esito di \"%1\" non registrato: %2")
                             .arg(esito.nomeFile, e.Descrizione()));
    }
}

void TImportXls::Registra(const TEsitoXls& esito, const QString& percorso) {
    if (!fLog->InTransaction())
        fLog->StartTransaction();
    // The log keeps what fits of a name or folder too long for it; the note says why.
    fInsertLog->ParamByName("NOMEFILE")
        .SetString(esito.nomeFile.left(Lunghezza(QStringLiteral("ZELMLOGIMPXLS.NOMEFILE"))));
    fInsertLog->ParamByName("PERCORSOFILE")
        .SetString(percorso.left(Lunghezza(QStringLiteral("ZELMLOGIMPXLS.PERCORSOFILE"))));
    fInsertLog->ParamByName("ESITO").SetString(esito.esito);
    if (esito.note.isEmpty())
        fInsertLog->ParamByName("NOTE").SetNull();
    else
        fInsertLog->ParamByName("NOTE").SetString(esito.note);
    fInsertLog->ExecQuery();
    if (PrimaDelPasso)
        PrimaDelPasso(QStringLiteral("registro"));
    fLog->CommitRetaining();
}

QString TImportXls::Archivia(const TSchedaXls& letta) {
    TZelmModelDataAccess& schede = fScritture->ZelmModelDataAccess();
    const int id = schede.GenId();
    const int idModel = schede.GenIdModel();
    const QString cliente =
        fLetture->ClientiDataAccess().CodicePerSigla(letta.Testata.SiglaCliente);
    if (cliente.isEmpty())
        throw EZavoError(QStringLiteral("Errore ZELMMODEL: CodiceCliente non trovato"));
    if (!letta.Testata.ErroreData.isEmpty())
        throw EZavoError(letta.Testata.ErroreData);
    // Before mapping: the records cut a text to its column, the import refuses it whole.
    if (const QString troppo = TestoTroppoLungo(letta); !troppo.isEmpty())
        throw EZavoError(troppo);
    const TSchedaMappata mappata = MappaScheda(letta);
    TZelmModelData& scheda = *mappata.Contesto->Model();
    scheda.SetId(id);
    scheda.SetIdModel(idModel);
    scheda.UpdateQrCode();
    scheda.SetCodiceCliente(cliente);
    Passo(QStringLiteral("Errore insert ZELMMODEL: "),
          [&] { schede.InserisciImportata(scheda, TTestiComeLetti::Scheda()); });

    const QStringList& taglie = letta.Taglie.Taglie;
    if (taglie.isEmpty())
        throw EZavoError(QStringLiteral(
            "Impossibile impostare la taglia operativa: Elenco taglie vuoto nel documento."));
    const QString taglia =
        fScritture->TaglieOperativeDataAccess().CodicePerPrimaTaglia(taglie.first());
    if (taglia.isEmpty())
        throw EZavoError(QStringLiteral("Taglia operativa non trovata per il valore: \"%1\"")
                             .arg(taglie.first()));
    Passo(QStringLiteral("Errore durante l'aggiornamento della Taglia Operativa: "),
          [&] { schede.ImpostaTagliaOperativa(id, taglia); });
    SalvaRighe(
        fScritture->ZelmModelDettDataAccess(), *mappata.Contesto->Dett(), idModel,
        TTestiComeLetti::Dettaglio, [](const TZelmModelDettData& d) {
            return QStringLiteral("Errore inserimento riga dettaglio \"%1\": ").arg(d.TipoDett());
        });

    if (mappata.EtichetteOpzioni.isEmpty())
        throw EZavoError(
            QStringLiteral("Impossibile cercare Set Opzioni: La lista letta da Excel è vuota."));
    const std::optional<int> opzioni =
        fScritture->ZelmSetOpzioniLavorazDataAccess().Trova(mappata.EtichetteOpzioni);
    if (!opzioni)
        throw EZavoError(QStringLiteral("Nessun Set Opzioni trovato."));
    Passo(
        QStringLiteral("Errore durante l'aggiornamento del Set Opzioni (NSET: %1): ").arg(*opzioni),
        [&] { schede.ImpostaSet(id, TTipoSet::Opzioni, *opzioni); });
    for (const auto& o : *mappata.Contesto->Opz())
        o->SetIdOpzione(*opzioni);
    SalvaRighe(
        fScritture->ZelmModelOpzDataAccess(), *mappata.Contesto->Opz(), idModel,
        TTestiComeLetti::Opzione, [](const TZelmModelOpzData& o) {
            return QStringLiteral("Errore inserimento set opzioni \"%1\": ").arg(o.Etichetta());
        });

    // Every preference label read takes part in the matching; only the marked ones are rows.
    if (mappata.EtichettePreferenze.isEmpty())
        throw EZavoError(QStringLiteral("Impossibile cercare Set Preferenze Componenti: La lista "
                                        "letta da Excel è vuota."));
    const std::optional<int> preferenze =
        fScritture->ZelmSetPreferenzeComponentiDataAccess().Trova(mappata.EtichettePreferenze);
    if (!preferenze)
        throw EZavoError(
            QStringLiteral("Nessun Set Preferenze Componenti trovato per le etichette fornite."));
    Passo(QStringLiteral("Errore aggiornamento Set Preferenze Componenti (NSET: %1): ")
              .arg(*preferenze),
          [&] { schede.ImpostaSet(id, TTipoSet::Preferenze, *preferenze); });
    for (const auto& p : *mappata.Contesto->PrefComp())
        p->SetIdOpzione(*preferenze);
    SalvaRighe(fScritture->ZelmModelPrefCompDataAccess(), *mappata.Contesto->PrefComp(), idModel,
               TTestiComeLetti::Preferenza, [](const TZelmModelPrefCompData& p) {
                   return QStringLiteral("Errore inserimento preferenza componente \"%1\": ")
                       .arg(p.Etichetta());
               });
    return scheda.QrCode();
}
