// Stand-in for the host suite's databases: creates the user database and the archive of a host
// folder from the schema scripts, optionally with the demo data set.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class TIBDatabase;
class TIBTransaction;

/// The aliases a site's server registers for the user database and the archive.
inline const QString kAliasUtenti = QStringLiteral("zelm_utenti");
inline const QString kAliasArchivio = QStringLiteral("zelm_archivio");

struct THostFolder {
    QString root;      ///< the host program's folder
    QString userDb;    ///< root/user/user.fdb
    QString archiveDb; ///< root/dati/archivio.fdb
    QString binDir;    ///< root/bin
    QString tempDir;   ///< root/temp
    QString photoDir;  ///< root/foto
    /// Connection string of a file: the path itself, or "server:path" when provisioned on a server.
    QString serverPrefix;
    /// Through the server, the two databases by their aliases (a site's server reaches no
    /// database by its path: DatabaseAccess = None).
    bool perAlias = false;
    QString Connection(const QString& path) const {
        if (perAlias && path == userDb)
            return serverPrefix + kAliasUtenti;
        if (perAlias && path == archiveDb)
            return serverPrefix + kAliasArchivio;
        return serverPrefix + path;
    }
    /// The schema steps the provisioning applied to databases it kept ("2: …"), in order.
    QStringList aggiornamenti;
};

THostFolder HostFolderLayout(const QString& root, const QString& serverPrefix = QString(),
                             bool perAlias = false);

/// The sheets stored by the workbook import (a sheet whose workbook the import's log names as
/// imported) with a NULL where the import writes an empty text, as the import did for a while:
/// those columns become empty texts, in `tr`. How many sheets were mended.
int TestiImportatiVuoti(TIBDatabase& archive, TIBTransaction& tr);

/// Creates the folders and both databases. Existing database files are replaced when
/// `replace` is true and otherwise kept and brought up to date (the schema steps they lack). With
/// `demo` the demo data set is loaded. `serverPrefix` ("127.0.0.1/3055:") creates the databases
/// through a server (`perAlias`: reached by their aliases, which must name them already).
THostFolder ProvisionHostFolder(const QString& root, bool demo = true, bool replace = true,
                                const QString& serverPrefix = QString(), bool perAlias = false);

/// Splits a script at the ";" that end statements (quotes and comments respected).
QStringList SplitSqlScript(const QString& script);
/// Runs every statement of a script in one transaction, with ${NAME} replaced from `vars`.
void RunSqlScript(TIBDatabase& database, const QString& script,
                  const QHash<QString, QString>& vars = {});
/// Text of one of the bundled scripts ("user_schema.sql", …).
QString BundledScript(const QString& name);
/// Creates an empty database (UTF8, page size 8192, no synchronous writes) and runs `scripts`.
void CreateDatabaseFromScripts(const QString& connection, const QStringList& scriptNames,
                               const QHash<QString, QString>& vars = {});
