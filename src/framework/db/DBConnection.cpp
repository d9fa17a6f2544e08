/*
 * Turns a database path, and the dati.ini that may sit beside it, into an open Firebird
 * connection. InfoDiFile reads the INI into a TDBConnectionInfo, GetIBFileName builds the
 * connection string from it, and Configura writes the account and character set into the
 * database's parameters before the Connetti functions open it. ConnettiRiusando first asks
 * ConnessioniInAttesa for a parked connection with the same name and parameters. The site account
 * read from an INI and a password supplied from outside are process-wide state behind one mutex,
 * and every later connection reads them. The older ApriOCreaDatabase path tries an alias, then a
 * configured path, then the folder, and finally asks the user for the server; ProvaConnessione
 * creates the database only when the file is missing.
 */
#include "DBConnection.h"

#include "ConnessioniInAttesa.h"

#include "DatabaseError.h"
#include "IBDatabase.h"
#include "IBTransaction.h"

#include "framework/core/Dialogs.h"
#include "framework/core/IniFile.h"
#include "framework/core/WinPath.h"

#include <QFileInfo>

#include <QCoreApplication>
#include <mutex>

namespace {
const QString kSection = QStringLiteral("CONFIG");
const QString kNomeServer = QStringLiteral("Nome Server");
const QString kLettera = QStringLiteral("Lettera Disco Server");
const QString kPercorso = QStringLiteral("PercorsoDatabase");
const QString kAlias = QStringLiteral("Alias");
const QString kPercorsoNelServer = QStringLiteral("Percorso Nel Server");

/// The INI file beside a database path. Workstation paths may use either separator here: on
/// this platform the file is looked up where the path really points.
QString DatiIniBeside(const QString& fileName) {
    return WinPath::FolderAnySep(fileName) + QStringLiteral("dati.ini");
}

// A path that exists as written is kept. Otherwise its backslashes become slashes, so a
// Windows-style path can still be opened where '/' is the separator.
QString LocalPath(const QString& path) {
    QString p = path;
    if (QFileInfo::exists(p))
        return p;
    p.replace('\\', '/');
    return p;
}

/// The site's user and password, once a dati.ini named them. A lookup's worker thread opens its
/// connections with them while the window thread may read a dati.ini: every access takes the
/// lock and works on a copy.
std::mutex gCredenzialiLock;
TCredenzialiSito gCredenziali;
QString gPasswordFornita; ///< under gCredenzialiLock

void SetDefaultParams(TIBDatabase& database, const QString& user, const QString& password,
                      const QString& role = QString()) {
    // Params is cleared first, so callers add lc_ctype and any other item after this call.
    database.LoginPrompt = false;
    database.Params.clear();
    database.Params << QStringLiteral("user_name=") + user
                    << QStringLiteral("password=") + password;
    if (!role.isEmpty())
        database.Params << QStringLiteral("sql_role_name=") + role;
}

/// The user the file names, else the site's, else the product's default, written out in the
/// connection's parameters.
void SetSiteParams(TIBDatabase& database, const TDBConnectionInfo& info) {
    // A copy is taken under the lock, so a concurrent ImpostaCredenzialiSito cannot change it
    // halfway. A file that names Utente but no Password still wins, with an empty password.
    const TCredenzialiSito sito = CredenzialiSitoCorrenti();
    if (!info.Utente.isEmpty())
        SetDefaultParams(database, info.Utente, info.Password, info.Ruolo);
    else if (!sito.Utente.isEmpty())
        SetDefaultParams(database, sito.Utente, sito.Password, sito.Ruolo);
    else
        SetDefaultParams(database, DbDefaults::User, DbDefaults::Password);
}

/// Folder of a UNC path relative to its share, ending with one backslash ("" for the share root).
QString FolderRelativeToShare(const QString& path) {
    const QString folder = WinPath::Folder(path);
    return WinPath::RelativeToDrive(folder, WinPath::Drive(path));
}
} // namespace

void TDBConnectionInfo::LoadFromIniFile(const QString& fileName, const QString& section) {
    const TIniFile ini(LocalPath(fileName));
    NomeServer = ini.ReadString(section, kNomeServer);
    PercorsoDatabase = ini.ReadString(section, kPercorso);
    LetteraDiscoServer = ini.ReadString(section, kLettera);
    Alias = ini.ReadString(section, kAlias);
    CharSet = ini.ReadString(section, QStringLiteral("CharSet"));
    Utente = ini.ReadString(section, QStringLiteral("Utente"));
    Password = ini.ReadString(section, QStringLiteral("Password"));
    // The role is trimmed and upper-cased, so " zelm_lettura " is sent as "ZELM_LETTURA".
    Ruolo = ini.ReadString(section, QStringLiteral("Ruolo")).trimmed().toUpper();
    {
        const std::lock_guard lock(gCredenzialiLock);
        // The supplied password replaces the file's only when the file names a user. This happens
        // before the site account is stored below, so the stored account carries the supplied
        // password.
        if (!gPasswordFornita.isEmpty() && !Utente.isEmpty())
            Password = gPasswordFornita;
    }
    // A file that names no user leaves any earlier site account in place.
    if (!Utente.isEmpty())
        ImpostaCredenzialiSito(Utente, Password, Ruolo);
}

void ImpostaPasswordFornita(const QString& password) {
    const std::lock_guard lock(gCredenzialiLock);
    gPasswordFornita = password;
}

TCredenzialiSito CredenzialiSitoCorrenti() {
    const std::lock_guard lock(gCredenzialiLock);
    return gCredenziali;
}

void ImpostaCredenzialiSito(const QString& utente, const QString& password, const QString& ruolo) {
    TCredenzialiSito nuove{utente, password, ruolo};
    const std::lock_guard lock(gCredenzialiLock);
    std::swap(gCredenziali, nuove); // the old strings are freed outside the lock
}

QString TDBConnectionInfo::GetIBFileName() const {
    // An alias wins over every path: NomeServer "SRV" with Alias "ARCH" gives "SRV:ARCH".
    if (!NomeServer.isEmpty() && !Alias.isEmpty())
        return NomeServer + ':' + Alias;

    if (!NomeServer.isEmpty()) {
        QString drive;
        // The drive comes from the explicit letter, else from the configured path's drive. With
        // neither, the INI is incomplete and kIniIncompleto is thrown.
        if (!LetteraDiscoServer.isEmpty())
            drive = LetteraDiscoServer + ':';
        else if (!PercorsoDatabase.isEmpty())
            drive = WinPath::Drive(PercorsoDatabase);
        else
            throw EZavoError(kIniIncompleto);

        // The server's drive is addressed through the host: letter "D" on server "SRV" gives the
        // prefix "\\SRV\D:\".
        const QString prefix = QStringLiteral("\\\\") + NomeServer + '\\' + drive + '\\';
        if (!PercorsoDatabase.isEmpty())
            return prefix + WinPath::RelativeToDrive(PercorsoDatabase, drive);

        // With no configured path, the workstation's own FileName supplies the folder and name.
        // The folder is taken relative to its share for a UNC path and relative to its drive
        // otherwise.
        QString folder =
            WinPath::IsUnc(FileName)
                ? FolderRelativeToShare(FileName)
                : WinPath::RelativeToDrive(WinPath::Folder(FileName), WinPath::Drive(FileName));
        // An empty folder stays empty, so a file at the root gets no doubled backslash.
        folder = folder.isEmpty() ? QString() : WinPath::WithTrailingBackslash(folder);
        return prefix + folder + WinPath::FileName(FileName);
    }

    // Without a server, a path that is not UNC is returned as it is.
    const QString path = !PercorsoDatabase.isEmpty() ? PercorsoDatabase : FileName;
    if (!WinPath::IsUnc(path))
        return path;
    // Searching from index 2 skips the leading pair of backslashes. A path with no backslash after
    // its share name has no folder to rebuild and is returned unchanged.
    const int hostEnd = path.indexOf('\\', 2);
    const int shareEnd = hostEnd < 0 ? -1 : path.indexOf('\\', hostEnd + 1);
    if (shareEnd < 0)
        return path;
    const QString host = path.mid(2, hostEnd - 2);
    const QString share = path.mid(hostEnd + 1, shareEnd - hostEnd - 1);
    QString folder = FolderRelativeToShare(path);
    folder = folder.isEmpty() ? QString() : WinPath::WithTrailingBackslash(folder);
    // The share is rebuilt as a drive of the host: "\\SRV\D\Dati\a.fdb" becomes "\\SRV\D:\", then
    // the folder relative to the share, then "a.fdb". A share that already holds a colon gets no
    // second one.
    return QStringLiteral("\\\\") + host + '\\' + share + (share.contains(':') ? "" : ":") + '\\' +
           folder + WinPath::FileName(path);
}

namespace {
TDBConnectionInfo InfoDiFile(const QString& fileName) {
    TDBConnectionInfo info;
    info.FileName = fileName;
    const QString ini = DatiIniBeside(fileName);
    // The INI is read only when the path has a folder and the INI exists there. Otherwise only
    // FileName is set, and the connection string is built from the path alone.
    if (!WinPath::FolderAnySep(fileName).isEmpty() && QFileInfo::exists(LocalPath(ini)))
        info.LoadFromIniFile(ini, kSection);
    return info;
}

void Configura(TIBDatabase& database, const TDBConnectionInfo& info) {
    // An open connection is closed first because its name and parameters are about to change.
    if (database.Connected())
        database.Close();
    SetSiteParams(database, info);
    // lc_ctype is appended after SetSiteParams, which clears Params.
    if (!info.CharSet.isEmpty())
        database.Params << QStringLiteral("lc_ctype=") + info.CharSet;
    database.SetDatabaseName(info.GetIBFileName());
}
} // namespace

void ConnettiIBDatabase(TIBDatabase& database, const TDBConnectionInfo& info) {
    Configura(database, info);
    database.Open();
}

void ConnettiIBDatabase(TIBDatabase& database, const QString& fileName) {
    ConnettiIBDatabase(database, InfoDiFile(fileName));
}

std::unique_ptr<TIBDatabase> ConnettiRiusando(const QString& fileName) {
    auto database = std::make_unique<TIBDatabase>();
    Configura(*database, InfoDiFile(fileName));
    // The new object is configured but not opened, only so that its name and parameters can be
    // matched against a parked connection. When a parked one is taken, the unopened object is
    // freed on return.
    if (auto parcheggiata = ConnessioniInAttesa::Prendi(database->DatabaseName(), database->Params))
        return parcheggiata;
    database->Open();
    return database;
}

void ConnettiIBDatabaseIni(TIBDatabase& database, const QString& iniFileName) {
    TDBConnectionInfo info;
    info.LoadFromIniFile(iniFileName, kSection);
    const QString name = info.GetIBFileName();
    if (!database.Connected()) // an open connection stays as it is
        database.SetDatabaseName(name);
    SetSiteParams(database, info);
    if (!info.CharSet.isEmpty())
        database.Params << QStringLiteral("lc_ctype=") + info.CharSet;
    database.Open();
}

std::unique_ptr<TIBTransaction> CreaTransazione(TIBDatabase& database, const QSet<int>& items) {
    auto tr = std::make_unique<TIBTransaction>(&database);
    // Walking 1..20, rather than the set itself, fixes the order whatever the set's iteration
    // order; items outside that range are ignored.
    for (int item = 1; item <= 20; ++item)
        if (items.contains(item))
            tr->Params << QStringLiteral("isc_tpb_") + TIBTransaction::ItemName(item);
    tr->StartTransaction();
    return tr;
}

std::unique_ptr<TIBTransaction> CreaTransazione(TIBDatabase& database, TTipoTransazione kind,
                                                bool start) {
    auto tr = std::make_unique<TIBTransaction>(&database);
    // The items in increasing order, as the item-set form adds them.
    if (kind == TTipoTransazione::Snapshot)
        tr->Params << QStringLiteral("isc_tpb_concurrency") << QStringLiteral("isc_tpb_nowait");
    else
        tr->Params << QStringLiteral("isc_tpb_read_committed")
                   << QStringLiteral("isc_tpb_rec_version");
    // With start false, the caller starts the transaction itself.
    if (start)
        tr->StartTransaction();
    return tr;
}

bool ProvaConnessione(TIBDatabase& database, const QString& name, const QString& server,
                      const QString& password, const QString& userName,
                      const QString& driveLetter) {
    const QString user = userName.isEmpty() ? DbDefaults::User : userName;
    const QString pwd = password.isEmpty() ? DbDefaults::Password : password;
    try {
        // An error while closing the previous connection is swallowed so that the attempt goes on.
        database.Close();
    } catch (const EZavoError&) {
    }
    SetDefaultParams(database, user, pwd);
    QString dbName = name;
    if (!server.isEmpty()) {
        // The drive letter replaces the path's first character: "C:\Dati\a.fdb" with "D" on server
        // "SRV" gives "SRV:D:\Dati\a.fdb".
        if (!driveLetter.isEmpty() && !dbName.isEmpty())
            dbName.replace(0, 1, driveLetter);
        dbName = server + ':' + dbName;
    }
    database.SetDatabaseName(dbName);
    try {
        database.Open();
        return true;
    } catch (const EDatabaseError& e) {
        // Only a file that is not there may be created: after a network, lock or login failure
        // a new empty database would hide the real archive.
        if (!e.IsMissingDatabase())
            return false;
    } catch (const EZavoError&) {
        return false;
    }
    // Creation takes its parameters in another form, as USER and PASSWORD clauses with a page
    // size, so the connection items are cleared first.
    database.Params.clear();
    database.Params << QStringLiteral("USER \"%1\"").arg(user)
                    << QStringLiteral("PASSWORD \"%1\"").arg(pwd)
                    << QStringLiteral("PAGE_SIZE 4096");
    database.SQLDialect = 3;
    try {
        database.CreateDatabase();
    } catch (const EZavoError&) {
        return false;
    }
    // The information dialog is shown only after a creation that succeeded.
    Dialogs().Information(
        QCoreApplication::translate("DBConnection", "Effettuata creazione data base"));
    return true;
}

TPercorsoRete ConvertiPercorsoRete(const QString& uncFolder, const QString& serverPath) {
    TPercorsoRete r;
    // Host and share are cut at the backslashes that follow the leading pair; the rest keeps its
    // leading backslash.
    const int hostEnd = uncFolder.indexOf('\\', 2);
    const int shareEnd = hostEnd < 0 ? -1 : uncFolder.indexOf('\\', hostEnd + 1);
    const QString host = uncFolder.mid(2, hostEnd < 0 ? -1 : hostEnd - 2);
    const QString share =
        hostEnd < 0 ? QString()
                    : uncFolder.mid(hostEnd + 1, shareEnd < 0 ? -1 : shareEnd - hostEnd - 1);
    const QString rest = shareEnd < 0 ? QStringLiteral("\\") : uncFolder.mid(shareEnd);
    // A one-character share is taken as a drive letter: "\\SRV\D\Dati\" becomes "SRV:D:\Dati\".
    if (share.size() < 2) {
        r.folder = host + ':' + share + ':' + rest;
        return r;
    }
    r.shareIsName = true;
    // A named share needs the server-side folder from "Percorso Nel Server", which is written
    // after "SRV:".
    if (!serverPath.isEmpty()) {
        r.folder = host + ':' + serverPath;
        return r;
    }
    Dialogs().Warning(
        QCoreApplication::translate(
            "DBConnection", "Attenzione: il disco con gli archivi è stato condiviso in rete con un "
                            "nome - ") +
        share +
        QCoreApplication::translate(
            "DBConnection",
            " - e non con la lettera che lo identifica. Si consiglia di correggere la "
            "condivisione oppure ") +
        QCoreApplication::translate(
            "DBConnection", "di correggere manualmente la sezione Percorso Nel Server nel file "
                            "Dati.ini accanto al database"));
    // With no server path, the folder is kept unchanged and stop tells the caller not to try it.
    r.folder = uncFolder;
    r.stop = true;
    return r;
}

TServerScelto ChiediServer(const QString& folder) {
    const QString iniName = LocalPath(folder + QStringLiteral("dati.ini"));
    TIniFile ini(iniName);
    TServerScelto r;
    r.server = ini.ReadString(kSection, kNomeServer);
    r.driveLetter = ini.ReadString(kSection, kLettera);
    // When a server is already configured, it is returned at once, without dialogs.
    if (!r.server.isEmpty())
        return r;
    const QString caption = QCoreApplication::translate("DBConnection", "Non trovato dati.ini");
    Dialogs().Information(caption);
    QString left, right;
    if (!Dialogs().InputTwoFields(
            caption,
            QCoreApplication::translate(
                "DBConnection",
                "Inserire il nome del computer e la lettera della sua\r\nunità disco "
                "dove risulta ospitato (o sarà ospitato) il database"),
            left, right))
        return {};
    r.server = left;
    r.driveLetter = right;
    // The answer is written back into dati.ini so that later calls find it; an empty drive letter
    // is not written.
    ini.WriteString(kSection, kNomeServer, r.server);
    if (!r.driveLetter.isEmpty())
        ini.WriteString(kSection, kLettera, r.driveLetter);
    return r;
}

bool ApriOCreaDatabase(TIBDatabase& database, const QString& folder, const QString& fileName,
                       const QString& password, const QString& userName) {
    // With no file name, the database defaults to "archivio.fdb" in the folder.
    const QString file = fileName.isEmpty() ? QStringLiteral("archivio.fdb") : fileName;
    const TIniFile ini(LocalPath(folder + QStringLiteral("dati.ini")));
    const QString server = ini.ReadString(kSection, kNomeServer);
    const QString alias = ini.ReadString(kSection, kAlias);
    // A failed alias attempt falls through to the path-based ones.
    if (!server.isEmpty() && !alias.isEmpty() &&
        ProvaConnessione(database, server + ':' + alias, QString(), password, userName))
        return true;

    const QString percorso = ini.ReadString(kSection, kPercorso);
    if (!percorso.isEmpty()) {
        // A configured path gets exactly one attempt, and its result is returned. The name is "\\"
        // plus the server, a backslash, the path (with a backslash added when it lacks one) and
        // the file.
        const QString name = QStringLiteral("\\\\") + server + '\\' +
                             (percorso.endsWith('\\') ? percorso : percorso + '\\') + file;
        return ProvaConnessione(database, name, QString(), password, userName);
    }

    QString useFolder = folder;
    bool stop = false;
    bool shareIsName = false;
    QString serverPath;
    // The literal is two backslash characters, so any folder containing such a pair is converted.
    if (folder.contains(QLatin1String("\\\\"))) {
        serverPath = ini.ReadString(kSection, kPercorsoNelServer);
        const TPercorsoRete conv = ConvertiPercorsoRete(folder, serverPath);
        useFolder = conv.folder;
        stop = conv.stop;
        shareIsName = conv.shareIsName;
    }
    // The conversion has already warned the user, so nothing is tried.
    if (stop)
        return false;
    if (ProvaConnessione(database, useFolder + file, QString(), password, userName))
        return true;
    // A named share with a configured server path has had its one chance, so the user is not asked
    // for a server.
    if (shareIsName && !serverPath.isEmpty()) {
        Dialogs().Error(QCoreApplication::translate(
            "DBConnection", "Errore: nonostante le configurazioni, il particolare "
                            "percorso di rete sta rendendo impossibile l'attivazione "
                            "del database"));
        return false;
    }
    // As a last resort the user is asked for the server, which is saved, and the same folder is
    // retried on it, with the drive letter replacing the first character.
    const TServerScelto chosen = ChiediServer(folder);
    if (!chosen.server.isEmpty())
        return ProvaConnessione(database, useFolder + file, chosen.server, password, userName,
                                chosen.driveLetter);
    Dialogs().Error(QCoreApplication::translate("DBConnection",
                                                "Apertura / creazione del database non riuscita!"));
    return false;
}
