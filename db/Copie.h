// Copies of a host folder's databases that are proven to restore: gbak copies (dated, the last
// few kept) with the sheet tables' row counts beside them, and their verification (restored into
// a temporary database, validated, counted).
#pragma once

#include <QString>
#include <QStringList>

class TIBDatabase;
struct THostFolder;

namespace zelm::copie {

/// The database's file name without its folder and extension ("archivio"), from a local path or a
/// server's connection string.
QString NomeDelDatabase(const QString& connection);

/// A copy of the database with gbak, as `file` (its folder is created): the embedded engine for
/// a local path, the server's remote protocol otherwise, as the site's account or the product's
/// administrator (the password handed through the environment, never on a command line).
/// Raises an Italian EZavoError (gbak's output in the log) when the copy fails.
void CopiaDiSicurezza(const QString& connection, const QString& file);

/// A copy of an embedded database that this process has open: the file itself, taken with the
/// database in backup mode (ALTER DATABASE BEGIN/END BACKUP) and made a database of its own
/// (nbackup -F), as it stood.
void CopiaDelFile(TIBDatabase& db, const QString& file);

/// Where a copy goes: `cartella`/NAME[-vVERSION]-yyyyMMdd-HHmmss.fbk (a version below 0: none).
QString FileDellaCopia(const QString& cartella, const QString& connection, int versione = -1);

/// zelm-provision --copia: the user database and the archive copied into `cartella` (default:
/// the host folder's "copie"), each with its counts beside it (FILE.conteggi: the sheet tables'
/// rows, read just before the copy); only the newest `conserva` copies of each are kept. Returns
/// the files written.
QStringList CopiaDelSito(const THostFolder& f, const QString& cartella, int conserva);

/// zelm-provision --verifica FILE: FILE restored into a temporary database, validated (gfix -v
/// -full), its sheet tables counted against FILE.conteggi when there is one; the temporary
/// database removed. Returns the Italian report; raises when the copy does not hold.
QString VerificaCopia(const QString& file);

/// The newest copy of the archive in `cartella` (empty when none).
QString UltimaCopia(const QString& cartella);

} // namespace zelm::copie
