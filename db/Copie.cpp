/*
 * Makes and checks backup copies of the site's Firebird databases. Strumento runs one of the
 * Firebird tools with the credentials passed in its environment. CopiaDiSicurezza makes a gbak
 * backup, and CopiaDelFile copies the live file between ALTER DATABASE BEGIN and END BACKUP and
 * then makes the copy usable with nbackup. CopiaDelSito handles the user database and then the
 * archive: it first reads the row counts of the sheet tables, then takes the copy and stores the
 * counts in a ".conteggi" file beside it, then deletes older copies. VerificaCopia restores a copy
 * into a temporary folder, validates it with gfix and compares its row counts with the stored
 * ones. On failure each step removes its partial file where it can and throws EZavoError.
 */
#include "Copie.h"

#include "HostDb.h"

#include "framework/core/Log.h"
#include "framework/core/ZavoError.h"
#include "framework/db/DBConnection.h"
#include "framework/db/DbHelpers.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"
#include "model/Storico.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace zelm::copie {
namespace {

/// One of Firebird's tools (gbak, gfix) run to its end, as the site's account or the product's
/// administrator: the password goes through the environment, never on the command line. Its exit
/// code (-1: it could not run or crashed) and its output.
int Strumento(const QString& nome, const QStringList& args, QString* uscita) {
    const QString programma = QStandardPaths::findExecutable(nome);
    // findExecutable searches the PATH, so a tool that is not installed stops the copy before any
    // process starts.
    if (programma.isEmpty())
        throw EZavoError(QStringLiteral("Il programma %1 di Firebird manca (pacchetto "
                                        "firebird3.0-utils): nessuna copia è possibile.")
                             .arg(nome));
    const TCredenzialiSito sito = CredenzialiSitoCorrenti();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An empty site user switches both the user and the password to the product defaults, so a
    // site password is never paired with the default user.
    env.insert(QStringLiteral("ISC_USER"), sito.Utente.isEmpty() ? DbDefaults::User : sito.Utente);
    env.insert(QStringLiteral("ISC_PASSWORD"),
               sito.Utente.isEmpty() ? DbDefaults::Password : sito.Password);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Nothing to read: gbak asks on its input for the next volume of a copy cut short.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(programma, args);
    // A timeout of -1 waits as long as the tool runs, which a large backup may need; the result is
    // false when the tool could not start.
    const bool finito = p.waitForFinished(-1);
    *uscita = QString::fromLocal8Bit(p.readAll()).trimmed();
    // A crash or a failed start returns -1, so every caller's test for a non-zero code treats it
    // as a failure.
    return finito && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

/// The rows of the sheet tables, read in one snapshot.
QMap<QString, qint64> Conteggi(TIBDatabase& db) {
    TIBTransaction tr(&db);
    // A read-only concurrency transaction gives one snapshot, so all tables are counted at the
    // same moment even while others write.
    tr.Params << QStringLiteral("isc_tpb_concurrency") << QStringLiteral("isc_tpb_read");
    tr.StartTransaction();
    QMap<QString, qint64> out;
    for (const zelm::storico::TOggetto& o : zelm::storico::kOggetti) {
        const QString tabella = QString::fromLatin1(o.tabella);
        TIBSQL sql(&db, &tr);
        // A table missing from this database is left out of the map, so a database without any
        // sheet tables yields an empty map.
        if (TabelleEsistenti(sql, {tabella}).isEmpty())
            continue;
        // Closes the cursor left by the table lookup before the same statement is reused for the
        // count.
        sql.Close();
        sql.SetSQL(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabella));
        sql.ExecQuery();
        out.insert(tabella, sql.Fields(0).AsInt64());
    }
    tr.Commit();
    return out;
}

// Gives one "table=count" line per entry in key order, for example {A:3, B:5} becomes "A=3\nB=5";
// VerificaCopia reads this text back by splitting on newlines and on the first '='.
QString TestoConteggi(const QMap<QString, qint64>& c) {
    QStringList righe;
    for (auto it = c.cbegin(); it != c.cend(); ++it)
        righe << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
    return righe.join(QLatin1Char('\n'));
}

void Cartella(const QString& file) {
    // mkpath also succeeds when the folder already exists, so this fails only when the folder
    // cannot be created.
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        throw EZavoError(QStringLiteral("Impossibile creare la cartella delle copie %1")
                             .arg(QFileInfo(file).absolutePath()));
}

} // namespace

QString NomeDelDatabase(const QString& connection) {
    // "host/port:/path/archivio.fdb" or a local path: the file's base name.
    return QFileInfo(connection.section(QLatin1Char(':'), -1)).completeBaseName();
}

QString FileDellaCopia(const QString& cartella, const QString& connection, int versione) {
    const QString quando = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A negative version leaves out the "-v<n>" part, giving "<name>-<yyyyMMdd-HHmmss>".
    const QString base = versione < 0
                             ? QStringLiteral("%1-%2").arg(NomeDelDatabase(connection), quando)
                             : QStringLiteral("%1-v%2-%3")
                                   .arg(NomeDelDatabase(connection))
                                   .arg(versione)
                                   .arg(quando);
    // Two copies in one second never share a file.
    QString file = QDir(cartella).filePath(base + QStringLiteral(".fbk"));
    // If "base.fbk" is already taken this tries "base-2.fbk", then "base-3.fbk", and so on until a
    // name is free.
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = QDir(cartella).filePath(QStringLiteral("%1-%2.fbk").arg(base).arg(n));
    return file;
}

void CopiaDiSicurezza(const QString& connection, const QString& file) {
    Cartella(file);
    QString uscita;
    // -g: no garbage collection while reading, the copy is not the time to sweep.
    const int codice =
        Strumento(QStringLiteral("gbak"),
                  {QStringLiteral("-b"), QStringLiteral("-g"), connection, file}, &uscita);
    // A zero exit code alone is not enough: the file must exist and be non-empty, and otherwise
    // the partial file is deleted before the error is thrown.
    if (codice != 0 || !QFileInfo(file).isFile() || QFileInfo(file).size() == 0) {
        QFile::remove(file);
        qCWarning(zelmDb).noquote()
            << "copia di" << connection << "in" << file << "non riuscita:" << uscita;
        // gbak copies for the database's owner or SYSDBA only (the site's administrator role
        // reads every table, but is neither).
        if (uscita.contains(QLatin1String("SYSDBA or owner")))
            throw EZavoError(QStringLiteral("La copia di sicurezza di %1 richiede il proprietario "
                                            "del database o SYSDBA (ISC_USER/ISC_PASSWORD): nulla "
                                            "è stato cambiato.")
                                 .arg(NomeDelDatabase(connection)));
        throw EZavoError(QStringLiteral("La copia di sicurezza di %1 in %2 non è riuscita "
                                        "(dettaglio nel registro): nulla è stato cambiato.")
                             .arg(NomeDelDatabase(connection), file));
    }
}

void CopiaDelFile(TIBDatabase& db, const QString& file) {
    const auto istruzione = [&](const QString& sql) {
        TIBTransaction tr(&db);
        tr.StartTransaction();
        EseguiIstruzione(db, tr, sql);
        tr.Commit();
    };
    Cartella(file);
    // While the database is in backup mode its main file is not written, so the file copy that
    // follows is consistent.
    istruzione(QStringLiteral("ALTER DATABASE BEGIN BACKUP"));
    const bool copiata = QFile::copy(db.DatabaseName(), file);
    // Runs whether or not the copy succeeded, so the database does not stay in backup mode.
    istruzione(QStringLiteral("ALTER DATABASE END BACKUP"));
    // The copy still says it is in backup mode: "nbackup -F" makes it a database of its own.
    QString uscita;
    // Short-circuit: nbackup runs only on a file that was actually copied.
    if (!copiata ||
        Strumento(QStringLiteral("nbackup"), {QStringLiteral("-F"), file}, &uscita) != 0) {
        qCWarning(zelmDb).noquote()
            << "copia di" << db.DatabaseName() << "in" << file << "non riuscita:" << uscita;
        QFile::remove(file);
        throw EZavoError(QStringLiteral("La copia di sicurezza di %1 in %2 non è riuscita: "
                                        "nulla è stato cambiato.")
                             .arg(NomeDelDatabase(db.DatabaseName()), file));
    }
}

QStringList CopiaDelSito(const THostFolder& f, const QString& cartella, int conserva) {
    QStringList fatte;
    for (const QString& path : {f.userDb, f.archiveDb}) {
        const QString connection = f.Connection(path);
        QMap<QString, qint64> conteggi;
        {
            TIBDatabase db;
            db.SetDatabaseName(connection);
            db.Open();
            conteggi = Conteggi(db);
        }
        // Named after the file, also when the server is reached by the database's alias.
        const QString file = FileDellaCopia(cartella, path);
        CopiaDiSicurezza(connection, file);
        // Without any sheet table there is no counts file, and VerificaCopia then checks only the
        // restore and the validation.
        if (!conteggi.isEmpty()) {
            QFile c(file + QStringLiteral(".conteggi"));
            if (!c.open(QIODevice::WriteOnly) || c.write(TestoConteggi(conteggi).toUtf8()) < 0)
                throw EZavoError(QStringLiteral("Impossibile scrivere %1").arg(c.fileName()));
        }
        fatte << file;
        // The newest `conserva` of this database.
        const QStringList tutte = QDir(cartella).entryList(
            {NomeDelDatabase(path) + QStringLiteral("-2*.fbk")}, QDir::Files, QDir::Time);
        // At least one copy is always kept, since a conserva of zero or less acts as 1; for
        // example, conserva 3 with 5 copies deletes entries 3 and 4 together with their counts
        // files.
        for (int i = std::max(conserva, 1); i < tutte.size(); ++i) {
            QFile::remove(QDir(cartella).filePath(tutte[i]));
            QFile::remove(QDir(cartella).filePath(tutte[i] + QStringLiteral(".conteggi")));
        }
    }
    return fatte;
}

QString UltimaCopia(const QString& cartella) {
    const QStringList tutte =
        QDir(cartella).entryList({QStringLiteral("archivio-2*.fbk")}, QDir::Files, QDir::Time);
    return tutte.isEmpty() ? QString() : QDir(cartella).filePath(tutte.first());
}

QString VerificaCopia(const QString& file) {
    if (!QFileInfo(file).isFile())
        throw EZavoError(QStringLiteral("Copia non trovata: %1").arg(file));
    // The temporary folder and the database restored into it are removed when the function
    // returns, including when it throws.
    QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/zelm-verifica-XXXXXX"));
    if (!tmp.isValid())
        throw EZavoError(
            QStringLiteral("Impossibile creare una cartella temporanea per la verifica"));
    // Restored by this machine's embedded engine: the copy needs no server to be proven.
    const QString prova = tmp.filePath(QStringLiteral("verifica.fdb"));
    QString uscita;
    if (Strumento(QStringLiteral("gbak"), {QStringLiteral("-c"), file, prova}, &uscita) != 0) {
        qCWarning(zelmDb).noquote()
            << "verifica di" << file << ": ripristino non riuscito:" << uscita;
        throw EZavoError(QStringLiteral("La copia %1 non si ripristina: non è una copia "
                                        "utilizzabile (dettaglio nel registro).")
                             .arg(file));
    }
    const int validata = Strumento(QStringLiteral("gfix"),
                                   {QStringLiteral("-v"), QStringLiteral("-full"), prova}, &uscita);
    // Both the exit code and the text are checked, because validation problems can show only in
    // the output.
    if (validata != 0 ||
        uscita.contains(QStringLiteral("validation errors"), Qt::CaseInsensitive)) {
        qCWarning(zelmDb).noquote() << "verifica di" << file << ": convalida:" << uscita;
        throw EZavoError(QStringLiteral("La copia %1 si ripristina ma il database ripristinato ha "
                                        "errori (dettaglio nel registro).")
                             .arg(file));
    }
    QStringList detto{QStringLiteral("La copia %1 si ripristina ed è integra").arg(file)};
    QFile c(file + QStringLiteral(".conteggi"));
    // If the counts file is missing or cannot be opened, only the restore and the validation are
    // reported.
    if (c.open(QIODevice::ReadOnly)) {
        QMap<QString, qint64> attesi;
        for (const QString& riga :
             QString::fromUtf8(c.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            attesi.insert(riga.section(QLatin1Char('='), 0, 0),
                          riga.section(QLatin1Char('='), 1).toLongLong());
        QMap<QString, qint64> trovati;
        {
            TIBDatabase db;
            db.SetDatabaseName(prova);
            db.Open();
            trovati = Conteggi(db);
        }
        QStringList diversi;
        for (auto it = attesi.cbegin(); it != attesi.cend(); ++it)
            if (trovati.value(it.key(), -1) != it.value())
                diversi << QStringLiteral("%1: %2 righe, al momento della copia %3")
                               .arg(it.key())
                               .arg(trovati.value(it.key(), -1))
                               .arg(it.value());
        if (!diversi.isEmpty())
            throw EZavoError(QStringLiteral("La copia %1 si ripristina ma non ha le righe che "
                                            "l'archivio aveva: %2.")
                                 .arg(file, diversi.join(QStringLiteral("; "))));
        detto << QStringLiteral("con le righe delle schede che l'archivio aveva (%1)")
                     .arg(TestoConteggi(trovati).replace(QLatin1Char('\n'), QStringLiteral(", ")));
    }
    // Gives one sentence, for example "La copia X si ripristina ed è integra, con le righe … (A=3,
    // B=5)." when counts were checked.
    return detto.join(QStringLiteral(", ")) + QLatin1Char('.');
}

} // namespace zelm::copie
