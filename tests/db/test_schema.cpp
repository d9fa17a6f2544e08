// The databases' schema versions as a site meets them: archives of the earlier releases' shapes
// brought up to date by "zelm-provision --aggiorna" with nothing lost, a newer archive refused, an
// older server archive refused with the command named, an embedded one brought up to date at
// connect, a step that fails leaving the last whole step, and the copy taken first restoring.
#include "Copie.h"
#include "Schema.h"
#include "SiteRoles.h"
#include "Storico.h"

#include "control/StoricoDataAccess.h"

#include "framework/core/ZavoError.h"
#include "framework/db/DatabaseError.h"
#include "framework/db/DbHelpers.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"
#include "framework/session/ZavoUser.h"
#include "model/Colonne.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <algorithm>

using zelm::schema::TDatabase;

namespace {

QString Fixture(const QString& name) {
    QFile f(QStringLiteral(ZELM_SCHEMA_FIXTURES "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw EZavoError(QStringLiteral("fixture mancante: %1").arg(name));
    return QString::fromUtf8(f.readAll());
}

struct TEsito {
    int codice;
    QString uscita;
};

TEsito Provision(const QStringList& args, const QString& tmp = QString()) {
    QProcess p;
    if (!tmp.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", tmp);
        p.setProcessEnvironment(env);
    }
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(ZELM_PROVISION), args);
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAll())};
}

/// Every table of ours and of the host's, row by row, as text: what an upgrade must keep.
QMap<QString, QStringList> Contenuto(TIBDatabase& db, const QStringList& tranne = {}) {
    TIBTransaction tr(&db);
    tr.StartTransaction();
    TIBSQL tabelle(&db, &tr);
    tabelle.SetSQL(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                                  "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL "
                                  "ORDER BY 1"));
    tabelle.ExecQuery();
    QStringList nomi;
    for (; !tabelle.Eof(); tabelle.Next())
        nomi << tabelle.Fields(0).AsString();
    tabelle.Close();
    QMap<QString, QStringList> out;
    for (const QString& t : nomi) {
        if (tranne.contains(t))
            continue;
        TIBSQL sql(&db, &tr);
        sql.SetSQL(QStringLiteral("SELECT * FROM \"%1\"").arg(t));
        sql.ExecQuery();
        QStringList righe;
        for (; !sql.Eof(); sql.Next()) {
            QStringList campi;
            for (int i = 0; i < sql.FieldCount(); ++i)
                campi << (sql.Fields(i).IsNull() ? QStringLiteral("<NULL>")
                                                 : sql.Fields(i).AsString());
            righe << campi.join(QLatin1Char('|'));
        }
        righe.sort();
        out.insert(t, righe);
    }
    tr.Commit();
    return out;
}

class Schema : public DbModeTest {
protected:
    /// A host folder whose databases have an earlier release's shape and data.
    THostFolder Precedente(const QString& archivio, const QString& dati) {
        const THostFolder f = HostFolderLayout(fFolder.Path(QStringLiteral("host")), fPrefix);
        for (const QString& d : {QFileInfo(f.userDb).path(), QFileInfo(f.archiveDb).path()})
            QDir().mkpath(d);
        const QHash<QString, QString> vars = {
            {QStringLiteral("ARCHIVIO"), f.Connection(f.archiveDb)},
            {QStringLiteral("BINDIR"), f.binDir},
            {QStringLiteral("TEMPDIR"), f.tempDir},
            {QStringLiteral("PHOTODIR"), f.photoDir}};
        const auto crea = [&](const QString& path, const QStringList& scripts) {
            CreateDatabaseFromScripts(f.Connection(path), {});
            TIBDatabase db;
            db.SetDatabaseName(f.Connection(path));
            db.Open();
            for (const QString& s : scripts)
                RunSqlScript(db, Fixture(s), vars);
        };
        crea(f.userDb,
             {QStringLiteral("utenti-primo.sql"), QStringLiteral("utenti-primo-dati.sql")});
        crea(f.archiveDb, {archivio, dati});
        return f;
    }
    std::unique_ptr<TIBDatabase> Apri(const THostFolder& f) {
        auto db = std::make_unique<TIBDatabase>();
        db->SetDatabaseName(f.Connection(f.archiveDb));
        db->Open();
        return db;
    }
    QStringList Provision(const THostFolder& f, int atteso, QString* uscita = nullptr) {
        QStringList args{f.root, QStringLiteral("--aggiorna")};
        if (!fPrefix.isEmpty())
            args << QStringLiteral("--server") << fPrefix.chopped(1) + QLatin1Char(':');
        const TEsito e = ::Provision(args);
        EXPECT_EQ(e.codice, atteso) << e.uscita.toStdString();
        if (uscita)
            *uscita = e.uscita;
        return e.uscita.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

// Each earlier shape (the archive as first provisioned; the first release's), with its sheets,
// options, preferences, notes, articles and photos: after --aggiorna every row is as it was, the
// steps are recorded, a copy was taken first, the history records a change; a second run changes
// nothing and takes no copy.
TEST_P(Schema, EachEarlierShapeIsBroughtUpToDateWithNothingLost) {
    const struct {
        const char* archivio;
        const char* dati;
        QStringList passi; ///< the steps it lacked
    } forme[] = {
        {"archivio-primo.sql", "archivio-primo-dati.sql", {"1", "2", "3", "4", "5", "6"}},
        {"archivio-0.1.sql", "archivio-0.1-dati.sql", {"1", "2", "3", "4", "5", "6"}},
    };
    for (const auto& forma : forme) {
        SCOPED_TRACE(forma.archivio);
        QDir(fFolder.Path(QStringLiteral("host"))).removeRecursively();
        const THostFolder f = Precedente(QLatin1String(forma.archivio), QLatin1String(forma.dati));
        QMap<QString, QStringList> prima;
        {
            auto db = Apri(f);
            prima = Contenuto(*db);
            ASSERT_GT(prima.value("ZELMMODEL").size(), 0);
            ASSERT_GT(prima.value("ZELMMODELOPZ").size(), 0);
            ASSERT_GT(prima.value("ZELMMODELPREFCOMP").size(), 0);
        }
        QString uscita;
        const QStringList righe = Provision(f, 0, &uscita);
        EXPECT_TRUE(righe.contains("Archivio: versione 0 (precedente alle versioni), questo "
                                   "programma porta la 6"))
            << uscita.toStdString();
        const QStringList copie =
            QDir(f.root + "/copie").entryList({"*.fbk"}, QDir::Files, QDir::Name);
        EXPECT_EQ(copie.size(), 2) << uscita.toStdString(); // the users' and the archive's
        EXPECT_TRUE(uscita.contains("Aggiornamento completato.")) << uscita.toStdString();

        auto db = Apri(f);
        EXPECT_EQ(zelm::schema::VersioneDi(*db), 6);
        EXPECT_EQ(QueryValue(*db, "SELECT LIST(VERSIONE, ',') FROM (SELECT VERSIONE FROM "
                                  "ZELMSCHEMA ORDER BY 1)")
                      .toString(),
                  forma.passi.join(','));
        // Every row kept; only the new tables are new.
        QMap<QString, QStringList> dopo = Contenuto(*db);
        // A history kept from before: its rows as they were, the server's facts (four columns
        // added last) unknown.
        if (prima.contains("ZELMMODELSTORICO"))
            for (QString& riga : dopo["ZELMMODELSTORICO"]) {
                EXPECT_TRUE(riga.endsWith("|<NULL>|<NULL>|<NULL>|<NULL>")) << riga.toStdString();
                riga.chop(QStringLiteral("|<NULL>").size() * 4);
            }
        for (const QString nuova : {"ZELMSCHEMA", "ZELMMODELSTORICO", "ZELMIMPXLSLOCK"}) {
            if (prima.contains(nuova))
                continue;
            EXPECT_TRUE(dopo.contains(nuova)) << nuova.toStdString();
            dopo.remove(nuova);
        }
        EXPECT_EQ(dopo, prima);
        // The history records a change made by another program after the upgrade.
        ExecSql(*db, "UPDATE ZELMMODEL SET FORMA = 'F-DOPO' WHERE ID = 1");
        EXPECT_EQ(QueryValue(*db, "SELECT COUNT(*) FROM ZELMMODELSTORICO WHERE ID = 1 AND "
                                  "CAMPO = 'FORMA' AND VALOREDOPO = 'F-DOPO'")
                      .toInt(),
                  1);
        ExecSql(*db, "UPDATE ZELMMODEL SET FORMA = 'F100' WHERE ID = 1");
        const auto rimasto = Contenuto(*db, {"ZELMMODELSTORICO"});
        db->Close();

        // Again: nothing to do, no copy.
        const QStringList ancora = Provision(f, 0, &uscita);
        EXPECT_TRUE(ancora.contains("Archivio: versione 6, questo programma porta la 6"))
            << uscita.toStdString();
        EXPECT_TRUE(uscita.contains("Nessun passo da applicare")) << uscita.toStdString();
        EXPECT_EQ(QDir(f.root + "/copie").entryList({"*.fbk"}, QDir::Files).size(), 2);
        db = Apri(f);
        EXPECT_EQ(Contenuto(*db, {"ZELMMODELSTORICO"}), rimasto);
    }
}

// The declarations against the steps: in the archive as first provisioned, brought up one step
// at a time, every declared column is there from the step its declaration names and not before.
TEST_P(Schema, EveryDeclaredColumnArrivesWithItsStep) {
    const THostFolder f =
        Precedente(QStringLiteral("archivio-primo.sql"), QStringLiteral("archivio-primo-dati.sql"));
    auto db = Apri(f);
    const auto colonne = [&](const char* tabella) {
        return QueryValue(*db, QStringLiteral("SELECT LIST(TRIM(RDB$FIELD_NAME), ',') FROM "
                                              "RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1'")
                                   .arg(QLatin1String(tabella)))
            .toString()
            .split(QLatin1Char(','));
    };
    const int ultima = zelm::schema::VersioneAttuale(TDatabase::Archivio);
    for (int passo = 1; passo <= ultima; ++passo) {
        SCOPED_TRACE(passo);
        zelm::schema::ApplicaPassi(*db, TDatabase::Archivio, QStringLiteral("test"), passo);
        for (const TTabella* t : TabelleProdotto()) {
            const QStringList archivio = colonne(t->nome);
            for (const TColonna& c : t->colonne) {
                EXPECT_LE(c.versione, ultima) << t->nome << "." << c.nome;
                EXPECT_EQ(archivio.contains(QLatin1String(c.nome)), c.versione <= passo)
                    << t->nome << "." << c.nome << " (passo " << c.versione << ")";
            }
        }
    }
}

// An archive newer than this build is refused by the upgrade (nothing touched) and by the
// programs' check; an older one on a server is refused naming the command; an older embedded
// one is copied and brought up to date at connect, and the user is told once.
TEST_P(Schema, NewerRefusedOlderServerNamesTheCommandOlderEmbeddedIsUpgraded) {
    const THostFolder f = ProvisionDemo();
    auto db = Apri(f);
    ASSERT_EQ(zelm::schema::VersioneDi(*db), 6);
    EXPECT_EQ(zelm::schema::VerificaArchivio(*db), QString());

    ExecSql(*db, "INSERT INTO ZELMSCHEMA (VERSIONE, DATAORA, DESCRIZIONE) VALUES (99, "
                 "CURRENT_TIMESTAMP, 'da una versione futura')");
    db->Close();
    QString uscita;
    Provision(f, 1, &uscita);
    EXPECT_TRUE(uscita.contains("Archivio più recente di questo programma: occorre aggiornare il "
                                "pacchetto zelm; nulla è stato cambiato."))
        << uscita.toStdString();
    EXPECT_FALSE(QDir(f.root + "/copie").exists());
    db->Open();
    try {
        zelm::schema::VerificaArchivio(*db);
        ADD_FAILURE() << "a newer archive was accepted";
    } catch (const EZavoError& e) {
        EXPECT_EQ(e.Message(), "L'archivio è alla versione 99, più recente di quella che questo "
                               "programma conosce (6): occorre aggiornare il pacchetto zelm su "
                               "questa postazione.");
    }

    ExecSql(*db, "DELETE FROM ZELMSCHEMA WHERE VERSIONE IN (6, 99)");
    if (GetParam() == DbMode::Server) {
        try {
            zelm::schema::VerificaArchivio(*db);
            ADD_FAILURE() << "an older server archive was accepted";
        } catch (const EZavoError& e) {
            EXPECT_EQ(e.Message(),
                      "L'archivio è alla versione 5, questo programma richiede la 6: "
                      "l'amministratore lo aggiorni sul server con \"zelm-provision CARTELLA "
                      "--server HOST/PORTA: --alias --aggiorna\" (o \"site-server.sh\").");
        }
        EXPECT_EQ(zelm::schema::VersioneDi(*db), 5);
        return;
    }
    const QString detto = zelm::schema::VerificaArchivio(*db);
    EXPECT_TRUE(detto.startsWith("L'archivio è stato aggiornato dalla versione 5 alla 6; la "
                                 "copia di prima è " +
                                 f.root + "/copie/archivio-v5-"))
        << detto.toStdString();
    EXPECT_TRUE(db->Connected());
    EXPECT_EQ(zelm::schema::VersioneDi(*db), 6);
    EXPECT_EQ(zelm::schema::VerificaArchivio(*db), QString()); // once
    // The copy is the archive as it stood, a database of its own.
    const QStringList copie = QDir(f.root + "/copie").entryList({"archivio-v5-*.fdb"}, QDir::Files);
    ASSERT_EQ(copie.size(), 1);
    TIBDatabase copia;
    copia.SetDatabaseName(f.root + "/copie/" + copie[0]);
    copia.Open();
    EXPECT_EQ(zelm::schema::VersioneDi(copia), 5);
    EXPECT_EQ(QueryValue(copia, "SELECT COUNT(*) FROM ZELMMODEL").toInt(),
              QueryValue(*db, "SELECT COUNT(*) FROM ZELMMODEL").toInt());
}

// A step that fails: the database stays at the last whole step (its own transaction rolled
// back), the message names the step and its cause in Italian; once the cause is gone the rerun
// completes from there.
TEST_P(Schema, AFailedStepLeavesTheLastWholeStepAndTheRerunCompletes) {
    const THostFolder f =
        Precedente(QStringLiteral("archivio-primo.sql"), QStringLiteral("archivio-primo-dati.sql"));
    auto db = Apri(f);
    // Something of the third step's name is already there (a host's sequence, say).
    ExecSql(*db, "CREATE SEQUENCE ID_ZELMMODELSTORICO_COUNTER");
    try {
        zelm::schema::ApplicaPassi(*db, TDatabase::Archivio, QStringLiteral("test"));
        ADD_FAILURE() << "the step did not fail";
    } catch (const EZavoError& e) {
        EXPECT_TRUE(e.Message().startsWith("Il passo 3 (storia delle schede (ZELMMODELSTORICO)) "
                                           "non è riuscito: "))
            << e.what();
        EXPECT_TRUE(e.Message().endsWith("Il database è rimasto alla versione 2; corretta la "
                                         "causa, l'aggiornamento riprende da qui."))
            << e.what();
        EXPECT_FALSE(e.Message().contains(QRegularExpression("[Ss]tatement|unsuccessful")))
            << e.what();
    }
    EXPECT_EQ(zelm::schema::VersioneDi(*db), 2);
    EXPECT_EQ(QueryValue(*db, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN "
                              "('ZELMIMPXLSLOCK', 'ZELMMODELSTORICO')")
                  .toInt(),
              1);
    ExecSql(*db, "DROP SEQUENCE ID_ZELMMODELSTORICO_COUNTER");
    const auto fatti = zelm::schema::ApplicaPassi(*db, TDatabase::Archivio, QStringLiteral("test"));
    ASSERT_EQ(fatti.size(), 4);
    EXPECT_EQ(fatti[0].versione, 3);
    EXPECT_EQ(fatti[3].versione, 6);
    EXPECT_EQ(zelm::schema::VersioneDi(*db), 6);
    EXPECT_EQ(QueryValue(*db, "SELECT PROGRAMMA || '|' || TRIM(UTENTEDB) FROM ZELMSCHEMA WHERE "
                              "VERSIONE = 3")
                  .toString(),
              "test|SYSDBA");
}

// The host suite changes the sheet tables: with the history's triggers in place it cannot drop
// a column; --sospendi-storico lifts them (its row is the history's last), the column goes, and
// --aggiorna makes them again on the columns then present. A save is recorded, and a sheet
// deleted while it had the column comes back without it, naming it.
TEST_P(Schema, TheHostChangesASheetTableWhileTheHistoryIsSuspended) {
    const THostFolder f = ProvisionDemo();
    auto db = Apri(f);
    // A column of the host's, tracked once the history is made again.
    ExecSql(*db, "ALTER TABLE ZELMMODEL ADD EXTRAOSPITE VARCHAR(10)");
    db->Close();
    Provision(f, 0);
    db->Open();
    ExecSql(*db, "UPDATE ZELMMODEL SET EXTRAOSPITE = 'x' WHERE ID = 6");
    const int model = QueryValue(*db, "SELECT IDMODEL FROM ZELMMODEL WHERE ID = 6").toInt();
    const QString righe =
        QStringLiteral("SELECT COUNT(*) FROM ZELMMODELDETT WHERE IDMODEL = %1").arg(model);
    const int dett = QueryValue(*db, righe).toInt();
    ExecSql(*db, QStringLiteral("EXECUTE BLOCK AS BEGIN "
                                "DELETE FROM ZELMMODELDETT WHERE IDMODEL = %1; "
                                "DELETE FROM ZELMMODEL WHERE ID = 6; END")
                     .arg(model));
    EXPECT_THROW(ExecSql(*db, "ALTER TABLE ZELMMODEL DROP EXTRAOSPITE"), EZavoError);
    db->Close();

    const TEsito sospeso =
        ::Provision(QStringList{f.root, "--sospendi-storico"} +
                    (fPrefix.isEmpty() ? QStringList() : QStringList{"--server", fPrefix}));
    EXPECT_EQ(sospeso.codice, 0) << sospeso.uscita.toStdString();
    EXPECT_TRUE(sospeso.uscita.contains("Storia delle schede sospesa"))
        << sospeso.uscita.toStdString();
    db->Open();
    const QString trigger = "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME STARTING "
                            "WITH 'ZELMSTORICO_' AND RDB$TRIGGER_INACTIVE = 0";
    EXPECT_EQ(QueryValue(*db, trigger).toInt(), 0);
    EXPECT_EQ(QueryValue(*db, "SELECT FIRST 1 OPERAZIONE FROM ZELMMODELSTORICO ORDER BY "
                              "IDSTORICO DESC")
                  .toString(),
              "Storico sospeso");
    ExecSql(*db, "ALTER TABLE ZELMMODEL DROP EXTRAOSPITE");
    db->Close();

    Provision(f, 0);
    db->Open();
    EXPECT_EQ(QueryValue(*db, trigger).toInt(), 5);
    {
        TIBTransaction tr(db.get());
        tr.StartTransaction();
        EXPECT_EQ(QueryValue(*db, "SELECT CAST(RDB$DESCRIPTION AS VARCHAR(100)) FROM "
                                  "RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'ZELMSTORICO_SCRIVI'")
                      .toString(),
                  "impronta:" + ImprontaStorico(*db, tr));
    }
    ExecSql(*db, "UPDATE ZELMMODEL SET FORMA = 'F-SEGUITA' WHERE ID = 1");
    EXPECT_EQ(QueryValue(*db, "SELECT COUNT(*) FROM ZELMMODELSTORICO WHERE ID = 1 AND CAMPO = "
                              "'FORMA' AND VALOREDOPO = 'F-SEGUITA'")
                  .toInt(),
              1);
    // The sheet deleted while it had the column: back with every column that is still there.
    TIBTransaction tr(db.get());
    tr.StartTransaction();
    const auto oggetti = OggettiEliminati(*db, tr, 6);
    ASSERT_FALSE(oggetti.empty());
    QStringList perse;
    for (const auto& o : oggetti)
        perse << Reinserisci(*db, tr, o);
    tr.Commit();
    EXPECT_EQ(perse, QStringList{"ZELMMODEL.EXTRAOSPITE"});
    EXPECT_EQ(QueryValue(*db, "SELECT IDMODEL FROM ZELMMODEL WHERE ID = 6").toInt(), model);
    EXPECT_EQ(QueryValue(*db, righe).toInt(), dett);
}

// The site's copies: both databases copied with their counts, the oldest beyond --conserva
// removed; the newest verified (restored, validated, counted); a copy cut short or one whose
// rows are not the archive's refused; a copy that cannot be written stops in Italian.
TEST_P(Schema, CopiesAreMadeKeptVerifiedAndABadOneRefused) {
    const THostFolder f = ProvisionDemo();
    const QStringList server = fPrefix.isEmpty() ? QStringList() : QStringList{"--server", fPrefix};
    const QString copie = fFolder.Path("copie");
    for (int i = 0; i < 3; ++i) {
        const TEsito e =
            ::Provision(QStringList{f.root, "--copia", "--in", copie, "--conserva", "2"} + server);
        ASSERT_EQ(e.codice, 0) << e.uscita.toStdString();
        EXPECT_EQ(e.uscita.count("Copia fatta: "), 2) << e.uscita.toStdString();
    }
    EXPECT_EQ(QDir(copie).entryList({"archivio-*.fbk"}, QDir::Files).size(), 2);
    EXPECT_EQ(QDir(copie).entryList({"user-*.fbk"}, QDir::Files).size(), 2);
    EXPECT_EQ(QDir(copie).entryList({"archivio-*.fbk.conteggi"}, QDir::Files).size(), 2);

    // Its temporary database in a folder of the test's own, to see it go.
    const QString tmp = fFolder.Path("tmp");
    QDir().mkpath(tmp);
    TEsito e = ::Provision({f.root, "--verifica-ultima", "--in", copie}, tmp);
    ASSERT_EQ(e.codice, 0) << e.uscita.toStdString();
    const QString ultima = zelm::copie::UltimaCopia(copie);
    auto live = Apri(f);
    const int schede = QueryValue(*live, "SELECT COUNT(*) FROM ZELMMODEL").toInt();
    EXPECT_TRUE(e.uscita.startsWith("La copia " + ultima +
                                    " si ripristina ed è integra, con le "
                                    "righe delle schede che l'archivio aveva ("))
        << e.uscita.toStdString();
    EXPECT_TRUE(e.uscita.contains(QStringLiteral("ZELMMODEL=%1").arg(schede)))
        << e.uscita.toStdString();
    EXPECT_TRUE(QDir(tmp).isEmpty());

    // Counts that are not the copy's: refused, naming the table.
    QFile::copy(ultima, copie + "/altra.fbk");
    QFile conteggi(copie + "/altra.fbk.conteggi");
    ASSERT_TRUE(conteggi.open(QIODevice::WriteOnly));
    conteggi.write(QStringLiteral("ZELMMODEL=%1\n").arg(schede + 1).toUtf8());
    conteggi.close();
    e = ::Provision({f.root, "--verifica", copie + "/altra.fbk"});
    EXPECT_EQ(e.codice, 1);
    EXPECT_TRUE(e.uscita.contains(QStringLiteral("non ha le righe che l'archivio aveva: "
                                                 "ZELMMODEL: %1 righe, al momento della copia %2")
                                      .arg(schede)
                                      .arg(schede + 1)))
        << e.uscita.toStdString();
    // Cut short: it does not restore.
    QFile cut(copie + "/tagliata.fbk");
    QFile whole(ultima);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly));
    cut.write(whole.read(whole.size() / 2));
    cut.close();
    e = ::Provision({f.root, "--verifica", cut.fileName()});
    EXPECT_EQ(e.codice, 1);
    EXPECT_TRUE(e.uscita.contains("La copia " + cut.fileName() + " non si ripristina"))
        << e.uscita.toStdString();

    // A copy that cannot be written stops before anything changes, in Italian.
    try {
        zelm::copie::CopiaDiSicurezza(f.Connection(f.archiveDb), "/proc/zelm/copia.fbk");
        ADD_FAILURE() << "a copy into /proc was said to be made";
    } catch (const EZavoError& err) {
        EXPECT_EQ(err.Message(), "Impossibile creare la cartella delle copie /proc/zelm");
    }
}

// What the server vouches for and hands out: the history names the database account (and, on a
// server, the client's address) whatever the client set; a change of trailing blanks is one;
// identifiers come one step at a time through the procedure, never the history's; the users are
// read without their passwords and a password is checked whole.
TEST_P(Schema, TheServerVouchesForTheHistoryAndHandsOutIdentifiersAndUsers) {
    const THostFolder f = ProvisionDemo();
    auto db = Apri(f);
    ExecSql(*db, "EXECUTE BLOCK AS DECLARE X VARCHAR(10); BEGIN "
                 "X = RDB$SET_CONTEXT('USER_TRANSACTION', 'ZELM_UTENTE', 'mario.rossi'); "
                 "UPDATE ZELMMODEL SET CODICE = 'VERO' WHERE ID = 1; "
                 "UPDATE ZELMMODEL SET CODICE = 'VERO  ' WHERE ID = 1; END");
    const QString chi = QueryValue(*db, "SELECT UTENTE || '|' || TRIM(UTENTEDB) || '|' || "
                                        "COALESCE(INDIRIZZO, '-') || '|' || "
                                        "IIF(CONNESSIONE = CURRENT_CONNECTION, 'questa', 'altra') "
                                        "FROM ZELMMODELSTORICO WHERE ID = 1 AND "
                                        "VALOREDOPO = 'VERO' AND CHAR_LENGTH(VALOREDOPO) = 4")
                            .toString();
    EXPECT_EQ(chi.section('|', 0, 1), "mario.rossi|SYSDBA");
    EXPECT_EQ(chi.section('|', 3), "questa");
    // Embedded: no client address; through the server: the loopback's.
    EXPECT_EQ(chi.section('|', 2, 2) == "-", GetParam() == DbMode::Embedded) << chi.toStdString();
    EXPECT_EQ(QueryValue(*db, "SELECT COUNT(*) FROM ZELMMODELSTORICO WHERE ID = 1 AND "
                              "CAMPO = 'CODICE' AND CHAR_LENGTH(VALOREDOPO) = 6")
                  .toInt(),
              1);

    // Identifiers: through the procedure, increasing, each the caller's; more than one call's
    // worth in one request; the history's counter is not served.
    ASSERT_TRUE(db->HaProcedura(kProceduraIdentificatori));
    const QList<int> ids = GeneratorNextValues(*db, "ID_ZELMMODELDETT_COUNTER", 1500);
    ASSERT_EQ(ids.size(), 1500);
    EXPECT_TRUE(std::is_sorted(ids.cbegin(), ids.cend()) &&
                std::adjacent_find(ids.cbegin(), ids.cend()) == ids.cend());
    EXPECT_GT(GeneratorNextValue(*db, "ID_ZELMMODELDETT_COUNTER"), ids.last());
    try {
        GeneratorNextValue(*db, "ID_ZELMMODELSTORICO_COUNTER");
        ADD_FAILURE() << "the history's counter was handed out";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().startsWith("Il database non dà nuovi identificatori per "
                                           "ID_ZELMMODELSTORICO_COUNTER"))
            << e.what();
    }

    // The users: the host's table where the account may read it; a workstation's role reads
    // them through the view, never the password, and has a password checked by the procedure.
    const QString utenti = f.Connection(f.userDb);
    {
        TZavoUser sysdba;
        sysdba.ConnettiDB(utenti);
        ASSERT_TRUE(sysdba.CaricaUtente(1));
        EXPECT_EQ(sysdba.PasswordUtente(), "mario");
    }
    const QString account = QStringLiteral("ZLET%1").arg(QCoreApplication::applicationPid());
    zelm::sito::ApplicaRuoli(utenti);
    if (GetParam() == DbMode::Server) {
        TIBDatabase u;
        u.SetDatabaseName(utenti);
        u.Open();
        ExecSql(u, "CREATE OR ALTER USER " + account + " PASSWORD 'let2026' USING PLUGIN Srp");
    }
    const auto togli = qScopeGuard([&] {
        if (GetParam() != DbMode::Server)
            return;
        TIBDatabase u;
        u.SetDatabaseName(utenti);
        u.Open();
        ExecSql(u, "DROP USER " + account + " USING PLUGIN Srp");
    });
    zelm::sito::AssegnaRuolo(utenti, zelm::sito::kLettura, account);
    {
        TIBDatabase comeLettura;
        comeLettura.SetDatabaseName(utenti);
        comeLettura.Params = QStringList{"user_name=" + account, "password=let2026",
                                         "sql_role_name=" + zelm::sito::kLettura};
        comeLettura.Open();
        EXPECT_THROW(QueryValue(comeLettura, "SELECT FIRST 1 PWDUTENTE FROM UTENTI"),
                     EDatabaseError);
        TZavoUser utente(comeLettura);
        ASSERT_TRUE(utente.CaricaUtente(1));
        EXPECT_EQ(utente.NomeUtente(), "Mario Rossi");
        EXPECT_EQ(utente.PasswordUtente(), QString());
        EXPECT_NO_THROW(utente.CheckPassword("mario"));
        for (const char* sbagliata : {"Mario", "mario ", "", "' OR 1=1 --"})
            EXPECT_THROW(utente.CheckPassword(sbagliata), EZavoError) << sbagliata;
    }

    // A user database of an earlier version, without them: read and compared as before.
    {
        TIBDatabase u;
        u.SetDatabaseName(utenti);
        u.Open();
        ExecSql(u, "DROP PROCEDURE ZELMUTENTI_PASSWORD");
        ExecSql(u, "DROP VIEW ZELMUTENTI");
    }
    TZavoUser prima;
    prima.ConnettiDB(utenti);
    ASSERT_TRUE(prima.CaricaUtente(1));
    EXPECT_EQ(prima.PasswordUtente(), "mario");
    EXPECT_NO_THROW(prima.CheckPassword("mario"));
    EXPECT_THROW(prima.CheckPassword("mario "), EZavoError);
}

// The site's administrator account (its role may change every table, not the objects of the
// database's owner): an upgrade it cannot make is refused in Italian, naming who can, and leaves
// the archive as it was.
class SchemaServer : public Schema {};

TEST_P(SchemaServer, TheSiteAdministratorIsToldWhoCanUpgrade) {
    const THostFolder f = ProvisionDemo();
    const QString account = QStringLiteral("ZADM%1").arg(QCoreApplication::applicationPid());
    for (const QString& c : {f.Connection(f.userDb), f.Connection(f.archiveDb)})
        zelm::sito::ApplicaRuoli(c);
    {
        auto db = Apri(f);
        ExecSql(*db, "CREATE OR ALTER USER " + account + " PASSWORD 'adm2026' USING PLUGIN Srp");
    }
    const auto togli = qScopeGuard([&] {
        auto db = Apri(f);
        ExecSql(*db, "DROP USER " + account + " USING PLUGIN Srp");
    });
    for (const QString& c : {f.Connection(f.userDb), f.Connection(f.archiveDb)})
        zelm::sito::AssegnaRuolo(c, zelm::sito::kAmministratore, account);
    auto db = Apri(f);
    ExecSql(*db, "DELETE FROM ZELMSCHEMA WHERE VERSIONE = 6");
    ExecSql(*db, "GRANT DELETE ON ZELMSCHEMA TO ROLE ZELM_AMMINISTRATORE");
    db->Close();

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ISC_USER", account);
    env.insert("ISC_PASSWORD", "adm2026");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(ZELM_PROVISION, {f.root, "--aggiorna", "--server", fPrefix});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString uscita = QString::fromUtf8(p.readAll());
    EXPECT_EQ(p.exitCode(), 1) << uscita.toStdString();
    EXPECT_TRUE(uscita.contains("il proprietario del database o SYSDBA")) << uscita.toStdString();
    // The engine's own words only in the log's detail lines.
    for (const QString& riga : uscita.split('\n'))
        if (!riga.startsWith("zelm.")) {
            EXPECT_FALSE(riga.contains(QRegularExpression("privilege|permission|unsuccessful")))
                << riga.toStdString();
        }
    db->Open();
    EXPECT_EQ(zelm::schema::VersioneDi(*db), 5);
}

} // namespace

ZELM_DB_MODES(Schema);
ZELM_SERVER_ONLY(SchemaServer);
