// aggiorna: "zelm-provision FOLDER --aggiorna" on a host folder whose databases have the shape the
// product first made, with 10,000 sheets and 30,000 detail rows: the copy of both databases
// first, the schema steps, the history's procedure and triggers. The anchor does the same work
// by the direct means an administrator has: gbak of both databases, then one isql script with
// the same statements (the steps' tables and rows, the imported texts' mend, the procedure, the
// triggers, their fingerprint and rights, the server's columns of the history, the identifiers'
// procedure, the users' view and password check), committed as the steps are. Both sides are
// checked: the copies written and restorable in size, the archive at today's version with its five
// triggers and every sheet.
#include "BenchSupport.h"

#include "HostDb.h"
#include "Identificatori.h"
#include "Schema.h"
#include "Storico.h"

#include "framework/db/DbHelpers.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace {
constexpr int kSchede = 10000;

QString Fixture(const QString& name) {
    QFile f(QStringLiteral(ZELM_SCHEMA_FIXTURES "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        BenchFallito("aggiorna", QStringLiteral("fixture mancante: %1").arg(name));
    return QString::fromUtf8(f.readAll());
}

/// The first shape, with the sheets: made once, copied for every run.
THostFolder Modello(const QString& dir) {
    QDir(dir).removeRecursively();
    const THostFolder f = HostFolderLayout(dir);
    QDir().mkpath(QFileInfo(f.userDb).path());
    QDir().mkpath(QFileInfo(f.archiveDb).path());
    const QHash<QString, QString> vars = {{"ARCHIVIO", f.archiveDb},
                                          {"BINDIR", f.binDir},
                                          {"TEMPDIR", f.tempDir},
                                          {"PHOTODIR", f.photoDir}};
    const auto crea = [&](const QString& path, const QStringList& scripts) {
        CreateDatabaseFromScripts(path, {});
        TIBDatabase db;
        db.SetDatabaseName(path);
        db.Open();
        for (const QString& s : scripts)
            RunSqlScript(db, Fixture(s), vars);
    };
    crea(f.userDb, {"utenti-primo.sql", "utenti-primo-dati.sql"});
    crea(f.archiveDb, {"archivio-primo.sql", "archivio-primo-dati.sql"});
    TIBDatabase db;
    db.SetDatabaseName(f.archiveDb);
    db.Open();
    TIBTransaction tr(&db);
    tr.StartTransaction();
    TIBSQL sql(&db, &tr);
    sql.ParamCheck = false;
    sql.SetSQL(QStringList{
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN",
        QStringLiteral("WHILE (I <= %1) DO BEGIN").arg(kSchede),
        "INSERT INTO ZELMMODEL (ID, IDMODEL, IDVARIANTE, SIGLACLIENTE, CODICE, MODELLO, DATA, "
        "STATUSSCHEDA, QRCODE, NOTEVARIE) VALUES (100 + :I, 100 + :I, 0, 'CLIENTE ' || MOD(:I, "
        "40), 'AGG-' || :I, 'Modello numero ' || :I, CURRENT_DATE, 'InPreparazione', 'M' || "
        "LPAD(100 + :I, 7, '0') || 'V000', 'Note della scheda ' || :I);",
        "INSERT INTO ZELMMODELDETT (ID, IDMODEL, TIPODETT, D1, D2, D3) VALUES (3 * :I + 100, "
        "100 + :I, 'Tomaia', 'A', 'B', 'C');",
        "INSERT INTO ZELMMODELDETT (ID, IDMODEL, TIPODETT, D1, D2, D3) VALUES (3 * :I + 101, "
        "100 + :I, 'Fodera', 'A', 'B', 'C');",
        "INSERT INTO ZELMMODELDETT (ID, IDMODEL, TIPODETT, D1, D2, D3) VALUES (3 * :I + 102, "
        "100 + :I, 'Suola', 'A', 'B', 'C');",
        "I = I + 1; END END"}
                   .join('\n'));
    sql.ExecQuery();
    tr.Commit();
    return f;
}

THostFolder Copia(const THostFolder& da, const QString& dir) {
    QDir(dir).removeRecursively();
    const THostFolder f = HostFolderLayout(dir);
    QDir().mkpath(QFileInfo(f.userDb).path());
    QDir().mkpath(QFileInfo(f.archiveDb).path());
    if (!QFile::copy(da.userDb, f.userDb) || !QFile::copy(da.archiveDb, f.archiveDb))
        BenchFallito("aggiorna", "copia del modello non riuscita");
    return f;
}

int Esegui(const QString& programma, const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ISC_USER", DbDefaults::User);
    env.insert("ISC_PASSWORD", DbDefaults::Password);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programma, args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const QByteArray out = p.readAll();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        BenchFallito("aggiorna",
                     QStringLiteral("%1: %2").arg(programma, QString::fromLocal8Bit(out)));
    return p.exitCode();
}

/// Both sides' work found done: the two copies, today's version, five triggers, every sheet.
void Verifica(const THostFolder& f, const char* lato) {
    const QStringList copie = QDir(f.root + "/copie").entryList({"*.fbk"}, QDir::Files);
    BenchVerifica("aggiorna", copie.size() == 2,
                  QStringLiteral("%1: copie %2").arg(lato).arg(copie.join(',')));
    // The archive's copy holds its 10,000 sheets and their rows: megabytes, not a header.
    for (const QString& c : copie)
        BenchVerifica("aggiorna",
                      QFileInfo(f.root + "/copie/" + c).size() >
                          (c.startsWith("archivio") ? 1000000 : 1000),
                      QStringLiteral("%1: copia %2 troppo piccola").arg(lato, c));
    TIBDatabase db;
    db.SetDatabaseName(f.archiveDb);
    db.Open();
    TIBTransaction tr(&db);
    tr.StartTransaction();
    TIBSQL sql(&db, &tr);
    sql.SetSQL("SELECT (SELECT MAX(VERSIONE) FROM ZELMSCHEMA), (SELECT COUNT(*) FROM "
               "RDB$TRIGGERS WHERE RDB$TRIGGER_NAME STARTING WITH 'ZELMSTORICO_'), (SELECT "
               "COUNT(*) FROM ZELMMODEL) FROM RDB$DATABASE");
    sql.ExecQuery();
    BenchVerifica("aggiorna",
                  sql.Fields(0).AsInteger() ==
                          zelm::schema::VersioneAttuale(zelm::schema::TDatabase::Archivio) &&
                      sql.Fields(1).AsInteger() == 5 && sql.Fields(2).AsInteger() >= kSchede,
                  QStringLiteral("%1: versione %2, trigger %3, schede %4")
                      .arg(lato)
                      .arg(sql.Fields(0).AsInteger())
                      .arg(sql.Fields(1).AsInteger())
                      .arg(sql.Fields(2).AsInteger()));
}

/// A script's start: the versions' table and its first step, as a database before them lacks.
QStringList Inizio() {
    return {"SET TERM ^;",
            "CREATE TABLE ZELMSCHEMA (VERSIONE INTEGER NOT NULL PRIMARY KEY, DATAORA TIMESTAMP NOT "
            "NULL, PROGRAMMA VARCHAR(100), UTENTEDB VARCHAR(63), DESCRIZIONE VARCHAR(200))^",
            "COMMIT^",
            "INSERT INTO ZELMSCHEMA VALUES (1, CURRENT_TIMESTAMP, 'isql', CURRENT_USER, 'base')^",
            "COMMIT^"};
}

/// Groups of statements as isql takes them, each group committed.
void Gruppi(QStringList& s, const QList<QStringList>& gruppi) {
    for (const QStringList& gruppo : gruppi) {
        for (const QString& st : gruppo)
            s << st + "^";
        s << "COMMIT^";
    }
}

/// Statements read from a database of the same shape as the one the script will run on.
QList<QStringList> Leggi(const QString& path, TIstruzioni istruzioni) {
    TIBDatabase db;
    db.SetDatabaseName(path);
    db.Open();
    return LeggiIstruzioni(db, istruzioni);
}

/// The anchor's scripts: what the steps and the history's remaking run, as isql takes them.
struct TScripts {
    QByteArray archivio, utenti;
};
TScripts ScriptDiretti(const THostFolder& modello, const QString& dir) {
    // The generated statements as they come out for these tables, read once from databases of
    // the same shape with the history's table and its server columns.
    const THostFolder prova = Copia(modello, dir);
    {
        TIBDatabase db;
        db.SetDatabaseName(prova.archiveDb);
        db.Open();
        zelm::schema::ApplicaPassi(db, zelm::schema::TDatabase::Archivio, "bench", 5);
    }
    const QList<QStringList> storico = Leggi(prova.archiveDb, IstruzioniStorico);
    const QList<QStringList> identificatori =
        Leggi(prova.archiveDb, zelm::identificatori::IstruzioniIdentificatori);
    const QList<QStringList> identificatoriUtenti =
        Leggi(prova.userDb, zelm::identificatori::IstruzioniIdentificatori);
    const QList<QStringList> utenti = Leggi(prova.userDb, zelm::identificatori::IstruzioniUtenti);
    QStringList s = Inizio();
    for (const QString& name :
         {QStringLiteral("archive_claims.sql"), QStringLiteral("archive_history.sql")}) {
        for (const QString& st : SplitSqlScript(BundledScript(name)))
            s << st + "^";
        s << QStringLiteral("INSERT INTO ZELMSCHEMA VALUES (%1, CURRENT_TIMESTAMP, 'isql', "
                            "CURRENT_USER, '%2')^")
                 .arg(name.contains("claims") ? 2 : 3)
                 .arg(name)
          << "COMMIT^";
    }
    s << "ALTER TABLE ZELMMODELSTORICO ADD UTENTEDB VARCHAR(63), ADD RUOLODB VARCHAR(63), ADD "
         "INDIRIZZO VARCHAR(255), ADD CONNESSIONE BIGINT^"
      << "INSERT INTO ZELMSCHEMA VALUES (5, CURRENT_TIMESTAMP, 'isql', CURRENT_USER, 'fatti')^"
      << "COMMIT^";
    Gruppi(s, storico);
    s << "UPDATE ZELMMODEL m SET FORMA = COALESCE(FORMA, '') WHERE FORMA IS NULL AND m.NOMEFILE "
         "> '' AND EXISTS (SELECT 1 FROM ZELMLOGIMPXLS l WHERE l.ESITO = 'OK' AND l.NOMEFILE = "
         "m.NOMEFILE AND l.PERCORSOFILE = m.PERCORSOFILE)^"
      << "INSERT INTO ZELMSCHEMA VALUES (4, CURRENT_TIMESTAMP, 'isql', CURRENT_USER, 'testi')^"
      << "COMMIT^";
    Gruppi(s, identificatori);
    s << "INSERT INTO ZELMSCHEMA VALUES (6, CURRENT_TIMESTAMP, 'isql', CURRENT_USER, 'id')^"
      << "COMMIT^";
    QStringList u = Inizio();
    Gruppi(u, identificatoriUtenti);
    Gruppi(u, utenti);
    u << "INSERT INTO ZELMSCHEMA VALUES (2, CURRENT_TIMESTAMP, 'isql', CURRENT_USER, 'utenti')^"
      << "COMMIT^";
    return {s.join('\n').toUtf8() + "\n", u.join('\n').toUtf8() + "\n"};
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const THostFolder modello = Modello(dir + "/aggiorna-modello");
    const TScripts script = ScriptDiretti(modello, dir + "/aggiorna-prova");
    const QString lavoro = dir + "/aggiorna-lavoro";
    RunBench(
        "aggiorna", kMinimoCoppie,
        [&](int) {
            const THostFolder f = Copia(modello, lavoro);
            QElapsedTimer t;
            t.start();
            Esegui(ZELM_PROVISION, {f.root, "--aggiorna"});
            const double s = Seconds(t);
            Verifica(f, "nostro");
            return s;
        },
        [&](int) {
            const THostFolder f = Copia(modello, lavoro);
            QDir().mkpath(f.root + "/copie");
            QElapsedTimer t;
            t.start();
            Esegui("gbak", {"-b", "-g", f.userDb, f.root + "/copie/user.fbk"});
            Esegui("gbak", {"-b", "-g", f.archiveDb, f.root + "/copie/archivio.fbk"});
            Esegui("isql-fb", {"-q", "-bail", f.userDb}, script.utenti);
            Esegui("isql-fb", {"-q", "-bail", f.archiveDb}, script.archivio);
            const double s = Seconds(t);
            Verifica(f, "riferimento");
            return s;
        });
    return 0;
}
