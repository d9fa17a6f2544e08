/*
 * Lays out a host folder and builds its two databases from SQL scripts compiled into the program's
 * resources. BundledScript reads a script, SplitSqlScript cuts it into statements, and
 * RunSqlScript runs them in one transaction after substituting ${NAME} variables.
 * ProvisionHostFolder creates the folders, then for each database either brings a kept file up to
 * date through the schema steps or makes a new one, loading demo data between two runs of those
 * steps. TestiImportatiVuoti is a repair that an archive schema step runs.
 */
#include "HostDb.h"

#include "Schema.h"
#include "Storico.h"

#include "framework/core/ZavoError.h"
#include "framework/db/DbHelpers.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"
#include "model/ZelmModelData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Registers the resource bundle named hostdb so that ":/hostdb/sql/" paths resolve; BundledScript
// calls it before every read.
static void InitHostDbResources() {
    Q_INIT_RESOURCE(hostdb);
}

THostFolder HostFolderLayout(const QString& root, const QString& serverPrefix, bool perAlias) {
    THostFolder f;
    f.root = QDir(root).absolutePath();
    f.userDb = f.root + QStringLiteral("/user/user.fdb");
    f.archiveDb = f.root + QStringLiteral("/dati/archivio.fdb");
    f.binDir = f.root + QStringLiteral("/bin");
    f.tempDir = f.root + QStringLiteral("/temp");
    f.photoDir = f.root + QStringLiteral("/foto");
    f.serverPrefix = serverPrefix;
    // Aliases only apply through a server: with no prefix, Connection returns the plain path.
    f.perAlias = perAlias && !serverPrefix.isEmpty();
    return f;
}

QString BundledScript(const QString& name) {
    InitHostDbResources();
    QFile f(QStringLiteral(":/hostdb/sql/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw EZavoError(QStringLiteral("Script %1 non trovato").arg(name));
    return QString::fromUtf8(f.readAll());
}

QStringList SplitSqlScript(const QString& script) {
    QStringList out;
    QString current;
    const int n = script.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = script[i];
        // A quoted run is copied as it stands, so a ';' or "--" inside it splits nothing. A
        // doubled quote is an escaped one: in 'd''oro' the scan jumps over the pair and stops at
        // the last quote. With no closing quote, the rest of the script counts as quoted.
        if (c == '\'' || c == '"') {
            int j = i + 1;
            while (j < n && !(script[j] == c && (j + 1 >= n || script[j + 1] != c)))
                j += (script[j] == c) ? 2 : 1;
            current += QStringView(script).mid(i, j - i + 1);
            i = j;
        } else if (c == '-' && i + 1 < n && script[i + 1] == '-') {
            while (i < n && script[i] != '\n')
                ++i;
            current += '\n';
        } else if (c == ';') {
            if (!current.trimmed().isEmpty())
                out << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

void RunSqlScript(TIBDatabase& database, const QString& script,
                  const QHash<QString, QString>& vars) {
    QString text = script;
    // Quotes in values are doubled so that a value can sit inside a SQL string literal in the
    // script: d'oro becomes d''oro.
    for (auto it = vars.begin(); it != vars.end(); ++it)
        text.replace(QStringLiteral("${") + it.key() + '}',
                     QString(it.value()).replace('\'', "''"));
    // Nowait makes a lock conflict fail at once instead of waiting; the commit comes only after
    // the last statement.
    TIBTransaction tr(&database);
    tr.Params << QStringLiteral("isc_tpb_concurrency") << QStringLiteral("isc_tpb_nowait");
    tr.StartTransaction();
    TIBSQL sql(&database, &tr);
    sql.ParamCheck = false;
    for (const QString& statement : SplitSqlScript(text)) {
        sql.SetSQL(statement);
        try {
            sql.ExecQuery();
        } catch (const EZavoError& e) {
            throw EZavoError(QStringLiteral("%1\nin: %2").arg(e.Message(), statement.left(200)));
        }
        sql.Close();
    }
    tr.Commit();
}

void CreateDatabaseFromScripts(const QString& connection, const QStringList& scriptNames,
                               const QHash<QString, QString>& vars) {
    TIBDatabase db;
    db.SetDatabaseName(connection);
    // The product's default administrator, or the site's when one was given.
    db.Params << QStringLiteral("page_size=8192") << QStringLiteral("force_write=0");
    db.CreateDatabase();
    for (const QString& name : scriptNames)
        RunSqlScript(db, BundledScript(name), vars);
    db.Close();
}

THostFolder ProvisionHostFolder(const QString& root, bool demo, bool replace,
                                const QString& serverPrefix, bool perAlias) {
    using zelm::schema::TDatabase;
    const THostFolder f = HostFolderLayout(root, serverPrefix, perAlias);
    for (const QString& dir : {QFileInfo(f.userDb).path(), QFileInfo(f.archiveDb).path(), f.binDir,
                               f.tempDir, f.photoDir})
        if (!QDir().mkpath(dir))
            throw EZavoError(QStringLiteral("Impossibile creare la cartella %1").arg(dir));

    // The variables the demo scripts may use: the archive by its connection string (an alias when
    // perAlias) and the three folders.
    const QHash<QString, QString> vars = {{QStringLiteral("ARCHIVIO"), f.Connection(f.archiveDb)},
                                          {QStringLiteral("BINDIR"), f.binDir},
                                          {QStringLiteral("TEMPDIR"), f.tempDir},
                                          {QStringLiteral("PHOTODIR"), f.photoDir}};
    const QString programma = zelm::schema::ProgrammaCorrente();
    THostFolder out = f;
    // A database kept is brought up to date; a new one is made by the same steps, the demo data
    // loaded before the history's triggers (the demo's sheets have no history).
    const auto make = [&](const QString& path, TDatabase quale, const QString& data) {
        // `there` is read before any removal, so a replaced file follows the same path as a new
        // one: created empty, then given every step.
        const bool there = QFileInfo::exists(path);
        if (there && replace)
            QFile::remove(path);
        if (!there || replace)
            CreateDatabaseFromScripts(f.Connection(path), {});
        TIBDatabase db;
        db.SetDatabaseName(f.Connection(path));
        db.Open();
        // A kept database gets only the steps it lacks, each recorded as "VERSION: description",
        // and it never receives demo data.
        if (there && !replace) {
            for (const auto& p : zelm::schema::ApplicaPassi(db, quale, programma))
                out.aggiornamenti << QStringLiteral("%1: %2").arg(p.versione).arg(p.descrizione);
            return;
        }
        // For a new archive, steps 1 to 3 run before the demo data and the rest run after it. The
        // user database gets all its steps first, so its second ApplicaPassi finds nothing left to
        // do.
        const int primaDeiDati = quale == TDatabase::Archivio ? 3 : INT_MAX;
        zelm::schema::ApplicaPassi(db, quale, programma, primaDeiDati);
        if (demo)
            RunSqlScript(db, BundledScript(data), vars);
        zelm::schema::ApplicaPassi(db, quale, programma);
    };
    make(f.userDb, TDatabase::Utenti, QStringLiteral("user_demo.sql"));
    make(f.archiveDb, TDatabase::Archivio, QStringLiteral("archive_demo.sql"));
    RicreaTriggerStorico(f.Connection(f.archiveDb));
    return out;
}

int TestiImportatiVuoti(TIBDatabase& archive, TIBTransaction& tr) {
    const QStringList& colonne = TZelmModelData::TestiComeLetti();
    QStringList imposta, nulli;
    for (const QString& c : colonne) {
        imposta << QStringLiteral("%1 = COALESCE(%1, '')").arg(c);
        nulli << QStringLiteral("%1 IS NULL").arg(c);
    }
    // Imported: the log names its workbook (name and folder) as imported. A sheet made on the
    // card may carry a file reference too, and keeps its NULLs.
    TIBSQL sql(&archive, &tr);
    // With columns A and B, this reads UPDATE ZELMMODEL m SET A = COALESCE(A, ''), B = COALESCE(B,
    // '') WHERE (A IS NULL OR B IS NULL) AND …; the test NOMEFILE > '' excludes both NULL and
    // empty file names.
    sql.SetSQL(QStringList{
        QStringLiteral("UPDATE ZELMMODEL m SET %1").arg(imposta.join(QStringLiteral(", "))),
        QStringLiteral("WHERE (%1)").arg(nulli.join(QStringLiteral(" OR "))),
        "  AND m.NOMEFILE > '' AND EXISTS (SELECT 1 FROM ZELMLOGIMPXLS l WHERE l.ESITO = 'OK'",
        "    AND l.NOMEFILE = m.NOMEFILE AND l.PERCORSOFILE = m.PERCORSOFILE)"});
    sql.ExecQuery();
    // The count is returned to the schema step, which reports it; the change is committed by the
    // caller's transaction.
    const int mended = sql.RowsAffected();
    sql.Close();
    return mended;
}
