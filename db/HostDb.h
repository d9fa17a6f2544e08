// Stand-in for the host suite's databases: creates the user database and the archive of a host
// folder from the schema scripts, optionally with the demo data set.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class TIBDatabase;
class TIBTransaction;

struct THostFolder {
    QString root;      ///< the host program's folder
    QString userDb;    ///< root/user/user.fdb
    QString archiveDb; ///< root/dati/archivio.fdb
    QString binDir;    ///< root/bin
    QString tempDir;   ///< root/temp
    QString photoDir;  ///< root/foto
    /// Connection string of a file: the path itself, or "server:path" when provisioned on a server.
    QString serverPrefix;
    QString Connection(const QString& path) const { return serverPrefix + path; }
    /// The schema steps the provisioning applied to databases it kept ("2: …"), in order.
    QStringList aggiornamenti;
};

THostFolder HostFolderLayout(const QString& root, const QString& serverPrefix = QString());

/// The sheets stored by the workbook import (a sheet whose workbook the import's log names as
/// imported) with a NULL where the import writes an empty text, as the import did for a while:
/// those columns become empty texts, in `tr`. How many sheets were mended.
int TestiImportatiVuoti(TIBDatabase& archive, TIBTransaction& tr);

/// Creates the folders and both databases. Existing database files are replaced when
/// `replace` is true and otherwise kept and brought up to date (the schema steps they lack). With
/// `demo` the demo data set is loaded. `serverPrefix` ("127.0.0.1/3055:") creates the databases
/// through a server.
THostFolder ProvisionHostFolder(const QString& root, bool demo = true, bool replace = true,
                                const QString& serverPrefix = QString());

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
