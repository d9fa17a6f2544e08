// The databases' schema versions as a site meets them: archives of the earlier releases' shapes
// brought up to date by "zelm-provision --aggiorna" with nothing lost, a newer archive refused, an
// older server archive refused with the command named, an embedded one brought up to date at
// connect, a step that fails leaving the last whole step, and the copy taken first restoring.
#include "Schema.h"
#include "Storico.h"

#include "framework/core/ZavoError.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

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

TEsito Provision(const QStringList& args) {
    QProcess p;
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
        {"archivio-primo.sql", "archivio-primo-dati.sql", {"1", "2", "3", "4"}},
        {"archivio-0.1.sql", "archivio-0.1-dati.sql", {"1", "2", "3", "4"}},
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
                                   "programma porta la 4"))
            << uscita.toStdString();
        const QStringList copie =
            QDir(f.root + "/copie").entryList({"*.fbk"}, QDir::Files, QDir::Name);
        EXPECT_EQ(copie.size(), 2) << uscita.toStdString(); // the users' and the archive's
        EXPECT_TRUE(uscita.contains("Aggiornamento completato.")) << uscita.toStdString();

        auto db = Apri(f);
        EXPECT_EQ(zelm::schema::VersioneDi(*db), 4);
        EXPECT_EQ(QueryValue(*db, "SELECT LIST(VERSIONE, ',') FROM (SELECT VERSIONE FROM "
                                  "ZELMSCHEMA ORDER BY 1)")
                      .toString(),
                  forma.passi.join(','));
        // Every row kept; only the new tables are new.
        QMap<QString, QStringList> dopo = Contenuto(*db);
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
        EXPECT_TRUE(ancora.contains("Archivio: versione 4, questo programma porta la 4"))
            << uscita.toStdString();
        EXPECT_TRUE(uscita.contains("Nessun passo da applicare")) << uscita.toStdString();
        EXPECT_EQ(QDir(f.root + "/copie").entryList({"*.fbk"}, QDir::Files).size(), 2);
        db = Apri(f);
        EXPECT_EQ(Contenuto(*db, {"ZELMMODELSTORICO"}), rimasto);
    }
}

// An archive newer than this build is refused by the upgrade (nothing touched) and by the
// programs' check; an older one on a server is refused naming the command; an older embedded
// one is copied and brought up to date at connect, and the user is told once.
TEST_P(Schema, NewerRefusedOlderServerNamesTheCommandOlderEmbeddedIsUpgraded) {
    const THostFolder f = ProvisionDemo();
    auto db = Apri(f);
    ASSERT_EQ(zelm::schema::VersioneDi(*db), 4);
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
                               "programma conosce (4): occorre aggiornare il pacchetto zelm su "
                               "questa postazione.");
    }

    ExecSql(*db, "DELETE FROM ZELMSCHEMA WHERE VERSIONE IN (4, 99)");
    if (GetParam() == DbMode::Server) {
        try {
            zelm::schema::VerificaArchivio(*db);
            ADD_FAILURE() << "an older server archive was accepted";
        } catch (const EZavoError& e) {
            EXPECT_EQ(e.Message(),
                      "L'archivio è alla versione 3, questo programma richiede la 4: "
                      "l'amministratore lo aggiorni sul server con \"zelm-provision CARTELLA "
                      "--server HOST/PORTA: --aggiorna\" (o \"site-server.sh\").");
        }
        EXPECT_EQ(zelm::schema::VersioneDi(*db), 3);
        return;
    }
    const QString detto = zelm::schema::VerificaArchivio(*db);
    EXPECT_TRUE(detto.startsWith("L'archivio è stato aggiornato dalla versione 3 alla 4; la "
                                 "copia di prima è " +
                                 f.root + "/copie/archivio-v3-"))
        << detto.toStdString();
    EXPECT_TRUE(db->Connected());
    EXPECT_EQ(zelm::schema::VersioneDi(*db), 4);
    EXPECT_EQ(QDir(f.root + "/copie").entryList({"archivio-v3-*.fbk"}, QDir::Files).size(), 1);
    EXPECT_EQ(zelm::schema::VerificaArchivio(*db), QString()); // once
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
    ASSERT_EQ(fatti.size(), 2);
    EXPECT_EQ(fatti[0].versione, 3);
    EXPECT_EQ(fatti[1].versione, 4);
    EXPECT_EQ(zelm::schema::VersioneDi(*db), 4);
    EXPECT_EQ(QueryValue(*db, "SELECT PROGRAMMA || '|' || TRIM(UTENTEDB) FROM ZELMSCHEMA WHERE "
                              "VERSIONE = 3")
                  .toString(),
              "test|SYSDBA");
}

// The copy taken before an upgrade is a whole database: restored with gbak it has every sheet.
TEST_P(Schema, TheCopyTakenFirstRestores) {
    const THostFolder f = ProvisionDemo();
    const QString copia = zelm::schema::FileDellaCopia(f.root + "/copie", f.archiveDb, 4);
    zelm::schema::CopiaDiSicurezza(f.Connection(f.archiveDb), copia);
    ASSERT_GT(QFileInfo(copia).size(), 0);
    QProcess gbak;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ISC_USER", "SYSDBA");
    env.insert("ISC_PASSWORD", "plumbcore");
    gbak.setProcessEnvironment(env);
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    gbak.start("gbak", {"-c", copia, Connection("ripristinato.fdb")});
    ASSERT_TRUE(gbak.waitForFinished(120000));
    ASSERT_EQ(gbak.exitCode(), 0) << gbak.readAll().toStdString();
    auto live = Apri(f);
    TIBDatabase copy;
    copy.SetDatabaseName(Connection("ripristinato.fdb"));
    copy.Open();
    const QString conta = "SELECT COUNT(*) || '/' || (SELECT COUNT(*) FROM ZELMMODELDETT) FROM "
                          "ZELMMODEL";
    EXPECT_EQ(QueryValue(copy, conta).toString(), QueryValue(*live, conta).toString());
    EXPECT_EQ(zelm::schema::VersioneDi(copy), 4);

    // A copy that cannot be written stops before anything changes, in Italian.
    try {
        zelm::schema::CopiaDiSicurezza(f.Connection(f.archiveDb), "/proc/zelm/copia.fbk");
        ADD_FAILURE() << "a copy into /proc was said to be made";
    } catch (const EZavoError& e) {
        EXPECT_TRUE(e.Message().startsWith("Impossibile creare la cartella delle copie") ||
                    e.Message().startsWith("La copia di sicurezza di archivio in "))
            << e.what();
    }
}

} // namespace

ZELM_DB_MODES(Schema);
