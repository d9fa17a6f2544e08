/*
 * Keeps each database's schema as a numbered list of steps and records each applied step as a row
 * of ZELMSCHEMA, whose highest VERSIONE is the database's version. ApplicaPassi makes that table
 * when it is missing, reads the version, and refuses a database newer than the list. It then runs
 * each missing step in its own transaction together with its row, so a failure leaves the database
 * at the last completed step. VerificaArchivio is the archive's check at start-up: an archive that
 * is up to date passes, a newer one or one reached through a server raises, and an older embedded
 * one is copied file for file and then brought up to date.
 */
#include "Schema.h"

#include "Copie.h"
#include "HostDb.h"
#include "Identificatori.h"
#include "Storico.h"

#include "control/StoricoDataAccess.h"
#include "framework/core/Log.h"
#include "framework/core/Processo.h"
#include "framework/core/ZavoError.h"
#include "framework/db/DBConnection.h"
#include "framework/db/DbHelpers.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

namespace zelm::schema {
namespace {

const QString kTabella = QStringLiteral("ZELMSCHEMA");

/// One step: what it brings, and the work, done in the step's transaction (what it returns is
/// added to its line: how many rows it mended); `prima`, when set, runs before that transaction.
/// A step must also hold on a database made before the versions were kept, which may have it
/// already: it looks before it adds.
struct TPasso {
    // Numbers must rise along the list: VersioneAttuale takes the last entry's number as the
    // current version.
    int versione;
    const char* descrizione;
    std::function<QString(TIBDatabase&, TIBTransaction&)> applica;
    // Whatever prima commits stays even if the step then fails; since no row is written in that
    // case, a later run executes prima again.
    std::function<void(TIBDatabase&)> prima = nullptr;
};

/// The statements of a bundled script, run in `tr`.
void Script(TIBDatabase& db, TIBTransaction& tr, const QString& name) {
    // Each statement is handed the caller's transaction, unlike RunSqlScript, so the tables are
    // committed together with the step's row.
    for (const QString& statement : SplitSqlScript(BundledScript(name)))
        EseguiIstruzione(db, tr, statement);
}

/// A table of a script, created when the database lacks it.
QString TabellaDaScript(TIBDatabase& db, TIBTransaction& tr, const QString& table,
                        const QString& script) {
    TIBSQL sql(&db, &tr);
    // This note is appended to the step's description as "… (già presente)" for a database that
    // had the table before versions were kept.
    if (!TabelleEsistenti(sql, {table}).isEmpty())
        return QStringLiteral("già presente");
    sql.Close();
    Script(db, tr, script);
    return QString();
}

// The archive's steps. 1 is the archive as the product first provisioned it; every later change
// to a table of ours is a step here, with the next number, never an edit of an earlier one.
const QList<TPasso>& PassiArchivio() {
    // Built once on first use; ApplicaPassi runs the steps in this order.
    static const QList<TPasso> passi{
        {1, "tabelle delle schede, degli articoli, delle foto e del registro di importazione",
         [](TIBDatabase& db, TIBTransaction& tr) {
             return TabellaDaScript(db, tr, QStringLiteral("ZELMMODEL"),
                                    QStringLiteral("archive_schema.sql"));
         }},
        {2, "prenotazioni dell'importazione (ZELMIMPXLSLOCK)",
         [](TIBDatabase& db, TIBTransaction& tr) {
             return TabellaDaScript(db, tr, QStringLiteral("ZELMIMPXLSLOCK"),
                                    QStringLiteral("archive_claims.sql"));
         }},
        {3, "storia delle schede (ZELMMODELSTORICO)",
         [](TIBDatabase& db, TIBTransaction& tr) {
             return TabellaDaScript(db, tr, QStringLiteral("ZELMMODELSTORICO"),
                                    QStringLiteral("archive_history.sql"));
         }},
        {4, "testi vuoti delle schede importate registrati come NULL riportati a testi vuoti",
         [](TIBDatabase& db, TIBTransaction& tr) {
             // The count becomes the note on the step's line: 0 adds nothing, and 1 or more gives
             // the Italian singular or plural.
             const int n = TestiImportatiVuoti(db, tr);
             return n == 0   ? QString()
                    : n == 1 ? QStringLiteral("1 scheda corretta")
                             : QStringLiteral("%1 schede corrette").arg(n);
         },
         // Recorded in the history as every other change of a sheet: its triggers first, seen
         // by a connection opened after them.
         [](TIBDatabase& db) {
             // RicreaTriggerStorico works from the database's name, not this connection; reopening
             // afterwards lets the step's transaction, started right after, see the new triggers.
             db.Close();
             RicreaTriggerStorico(db.DatabaseName());
             db.Open();
         }},
        {5, "storia delle schede: account, ruolo, indirizzo e connessione scritti dal server",
         [](TIBDatabase& db, TIBTransaction& tr) {
             // The procedure writes them once they are there: it is made again after the steps.
             const QStringList presenti = [&] {
                 // Columns already present are left out, so an archive that has some of them gets
                 // only the rest.
                 QStringList nomi;
                 for (const TColonnaStorico& c :
                      ColonneStorico(db, tr, QStringLiteral("ZELMMODELSTORICO")))
                     nomi << c.nome;
                 return nomi;
             }();
             QStringList aggiunte;
             for (const auto& [nome, tipo] :
                  {std::pair{"UTENTEDB", "VARCHAR(63)"}, std::pair{"RUOLODB", "VARCHAR(63)"},
                   std::pair{"INDIRIZZO", "VARCHAR(255)"}, std::pair{"CONNESSIONE", "BIGINT"}})
                 if (!presenti.contains(QLatin1String(nome)))
                     aggiunte << QStringLiteral("ADD %1 %2")
                                     .arg(QLatin1String(nome), QLatin1String(tipo));
             // All missing columns go in one statement. With UTENTEDB already present, it reads
             // ALTER TABLE ZELMMODELSTORICO ADD RUOLODB VARCHAR(63), ADD INDIRIZZO VARCHAR(255),
             // ADD CONNESSIONE BIGINT.
             if (!aggiunte.isEmpty())
                 EseguiIstruzione(db, tr,
                                  QStringLiteral("ALTER TABLE ZELMMODELSTORICO ") +
                                      aggiunte.join(QStringLiteral(", ")));
             return aggiunte.isEmpty() ? QStringLiteral("già presenti") : QString();
         }},
        {6, "nuovi identificatori dalla procedura ZELM_NUOVI_ID, un passo alla volta",
         [](TIBDatabase&, TIBTransaction&) { return QString(); },
         // The procedure made over the sequences the database has now, with its rights: its own
         // statements, committed before the step's row.
         [](TIBDatabase& db) {
             RifaiDalCatalogo(db, zelm::identificatori::IstruzioniIdentificatori);
         }},
    };
    return passi;
}

const QList<TPasso>& PassiUtenti() {
    static const QList<TPasso> passi{
        {1, "utenti, profili, parametri, aspetti delle liste e posizioni delle finestre",
         [](TIBDatabase& db, TIBTransaction& tr) {
             return TabellaDaScript(db, tr, QStringLiteral("UTENTI"),
                                    QStringLiteral("user_schema.sql"));
         }},
        {2,
         "utenti letti senza la password (ZELMUTENTI, ZELMUTENTI_PASSWORD); nuovi "
         "identificatori dalla procedura ZELM_NUOVI_ID",
         [](TIBDatabase&, TIBTransaction&) { return QString(); },
         [](TIBDatabase& db) {
             // The identifiers' procedure is made first, then the users' view and the password
             // check, each through RifaiDalCatalogo.
             RifaiDalCatalogo(db, zelm::identificatori::IstruzioniIdentificatori);
             RifaiDalCatalogo(db, zelm::identificatori::IstruzioniUtenti);
         }},
    };
    return passi;
}

const QList<TPasso>& Passi(TDatabase quale) {
    // Any value other than Archivio selects the user database's steps.
    return quale == TDatabase::Archivio ? PassiArchivio() : PassiUtenti();
}

void CreaTabellaSchema(TIBDatabase& db) {
    // The table is created and committed in its own transaction so that VersioneDi, which starts a
    // new transaction, sees it.
    TIBTransaction tr(&db);
    tr.StartTransaction();
    TIBSQL sql(&db, &tr);
    CreaTabellaSeManca(sql, kTabella,
                       {QStringLiteral("CREATE TABLE ZELMSCHEMA ("),
                        QStringLiteral("  VERSIONE INTEGER NOT NULL PRIMARY KEY,"),
                        QStringLiteral("  DATAORA TIMESTAMP NOT NULL,"),
                        QStringLiteral("  PROGRAMMA VARCHAR(100),"),
                        QStringLiteral("  UTENTEDB VARCHAR(63),"),
                        QStringLiteral("  DESCRIZIONE VARCHAR(200))")});
    tr.Commit();
}

} // namespace

int VersioneAttuale(TDatabase quale) {
    return Passi(quale).last().versione;
}

int VersioneDi(TIBDatabase& db) {
    TIBTransaction tr(&db);
    // The transaction is read-only and read-committed, so it sees the steps committed so far and
    // writes nothing.
    tr.Params << QStringLiteral("isc_tpb_read_committed") << QStringLiteral("isc_tpb_rec_version")
              << QStringLiteral("isc_tpb_read");
    tr.StartTransaction();
    TIBSQL sql(&db, &tr);
    // A database with no ZELMSCHEMA is at version 0: every step applies, and each step checks for
    // what the database already has.
    if (TabelleEsistenti(sql, {kTabella}).isEmpty())
        return 0;
    sql.Close();
    // COALESCE gives 0 for an empty table too.
    sql.SetSQL(QStringLiteral("SELECT COALESCE(MAX(VERSIONE), 0) FROM ZELMSCHEMA"));
    sql.ExecQuery();
    const int v = sql.Fields(0).AsInteger();
    sql.Close();
    tr.Commit();
    return v;
}

QString ProgrammaCorrente() {
    // Without an application object, or with an empty file name, the name falls back to "zelm";
    // the result is stored in each step's PROGRAMMA.
    const QString nome = QCoreApplication::instance()
                             ? QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                             : QString();
    return (nome.isEmpty() ? QStringLiteral("zelm") : nome) + QLatin1Char(' ') +
           zelm::log::Versione();
}

QList<TPassoFatto> ApplicaPassi(TIBDatabase& db, TDatabase quale, const QString& programma,
                                int fino) {
    // The table is made before the version is read, so even a database at version 0 comes out with
    // ZELMSCHEMA present.
    CreaTabellaSchema(db);
    const int da = VersioneDi(db);
    // A database written by a newer program is refused before any step runs, and the message names
    // it by its file name.
    if (da > VersioneAttuale(quale))
        throw EZavoError(QCoreApplication::translate(
                             "Schema", "Il database %1 è alla versione %2, più recente di quella "
                                       "che questo programma conosce (%3): occorre aggiornare "
                                       "il pacchetto zelm.")
                             .arg(zelm::copie::NomeDelDatabase(db.DatabaseName()))
                             .arg(da)
                             .arg(VersioneAttuale(quale)));
    QList<TPassoFatto> fatti;
    for (const TPasso& p : Passi(quale)) {
        // fino bounds the run: with da = 0 and fino = 3 only steps 1 to 3 run, and a later call
        // without that bound runs the rest.
        if (p.versione <= da || p.versione > fino)
            continue;
        QString descrizione = QString::fromUtf8(p.descrizione);
        TIBTransaction tr(&db);
        // Nowait makes a lock conflict raise at once instead of waiting for other connections.
        tr.Params << QStringLiteral("isc_tpb_concurrency") << QStringLiteral("isc_tpb_nowait");
        try {
            if (p.prima)
                p.prima(db);
            tr.StartTransaction();
            if (const QString esito = p.applica(db, tr); !esito.isEmpty())
                descrizione += QStringLiteral(" (%1)").arg(esito);
            TIBSQL riga(&db, &tr);
            // The row goes in the step's transaction, so the work and its record commit together;
            // DATAORA and UTENTEDB come from the server.
            riga.SetSQL(QStringLiteral(
                "INSERT INTO ZELMSCHEMA (VERSIONE, DATAORA, PROGRAMMA, UTENTEDB, DESCRIZIONE) "
                "VALUES (:V, CURRENT_TIMESTAMP, :P, CURRENT_USER, :D)"));
            riga.ParamByName("V").SetInteger(p.versione);
            // The program and the description are cut to their column sizes, 100 and 200
            // characters.
            riga.ParamByName("P").SetString(programma.left(100));
            riga.ParamByName("D").SetString(descrizione.left(200));
            riga.ExecQuery();
            riga.Close();
            tr.Commit();
        } catch (const EZavoError& e) {
            // A failure in prima arrives here before the transaction has started, so there is
            // nothing to roll back.
            if (tr.InTransaction())
                tr.Rollback();
            qCWarning(zelmDb).noquote()
                << "passo" << p.versione << "non riuscito su" << db.DatabaseName() << ":"
                << e.Message() << "| dettaglio:" << e.Dettaglio();
            // The message names the version the database stayed at. With da = 3, steps 4 and 5
            // done and step 6 failing, it says version 5; the steps already committed stay, and
            // the next run starts from step 6.
            throw EZavoError(QCoreApplication::translate(
                                 "Schema",
                                 "Il passo %1 (%2) non è riuscito: %3. Il database è rimasto alla "
                                 "versione %4; corretta la causa, l'aggiornamento riprende da qui.")
                                 .arg(p.versione)
                                 .arg(descrizione, e.TestoUtente())
                                 .arg(fatti.isEmpty() ? da : fatti.last().versione));
        }
        // Only committed steps are listed, in the order they ran.
        fatti.push_back({p.versione, descrizione});
        qCInfo(zelmDb).noquote() << "passo" << p.versione << "applicato a" << db.DatabaseName()
                                 << ":" << descrizione;
    }
    return fatti;
}

QString VerificaArchivio(TIBDatabase& db) {
    const int v = VersioneDi(db);
    const int attuale = VersioneAttuale(TDatabase::Archivio);
    // An empty string means nothing was done.
    if (v == attuale) {
        StatoStorico(db); // a history that is off is said in the log as the program starts
        return QString();
    }
    if (v > attuale)
        throw EZavoError(QCoreApplication::translate(
                             "Schema", "L'archivio è alla versione %1, più recente di quella che "
                                       "questo programma conosce (%2): occorre aggiornare il "
                                       "pacchetto zelm su questa postazione.")
                             .arg(v)
                             .arg(attuale));
    // Through a server the file is out of this process's reach, so the update is left to the
    // administrator's provisioning.
    if (db.ViaServer())
        throw EZavoError(
            QCoreApplication::translate(
                "Schema",
                "L'archivio è alla versione %1, questo programma richiede la %2: "
                "l'amministratore lo aggiorni sul server con \"zelm-provision "
                "CARTELLA --server HOST/PORTA: --alias --aggiorna\" (o \"site-server.sh\").")
                .arg(v)
                .arg(attuale));
    // Embedded: this process holds the file (another program could not read it), so the copy is
    // the file itself, taken with the database in backup mode: what is written meanwhile waits
    // in the delta file, and the copy is a database as it stood.
    const QString path = db.DatabaseName();
    // For an archive at ROOT/dati/archivio.fdb at version 4, this names
    // ROOT/dati/../copie/archivio-v4-yyyyMMdd-HHmmss.fbk; the extension becomes .fdb because the
    // copy is a database file, not a gbak backup.
    QString copia = zelm::copie::FileDellaCopia(
        QFileInfo(path).absoluteDir().absoluteFilePath(QStringLiteral("../copie")), path, v);
    copia.replace(QRegularExpression(QStringLiteral("\\.fbk$")), QStringLiteral(".fdb"));
    // The copy is taken before any step touches the archive.
    zelm::copie::CopiaDelFile(db, copia);
    const QList<TPassoFatto> fatti = ApplicaPassi(db, TDatabase::Archivio, ProgrammaCorrente());
    // The history triggers are made again after all the steps, so they cover what the steps added,
    // such as step 5's columns.
    RicreaTriggerStorico(path);
    // cleanPath removes the "dati/.." from the path shown in the message.
    const QString detto = QCoreApplication::translate(
                              "Schema", "L'archivio è stato aggiornato dalla versione %1 alla %2; "
                                        "la copia di prima è %3.")
                              .arg(v)
                              .arg(attuale)
                              .arg(QDir::cleanPath(copia));
    qCInfo(zelmDb).noquote() << detto << "passi:" << fatti.size();
    return detto;
}

} // namespace zelm::schema
