// The shape of the product's databases as numbered steps: from what the product first provisioned
// up to today's. Each database keeps in ZELMSCHEMA the steps applied to it; its version is the
// highest. An archive is brought up to date by applying the steps it lacks, in order, each in a
// transaction of its own with its row.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <climits>

class TIBDatabase;

namespace zelm::schema {

enum class TDatabase { Archivio, Utenti };

/// The version this build brings: the number of its last step.
int VersioneAttuale(TDatabase quale);

/// The version `db` is at: its highest step in ZELMSCHEMA; 0 for a database made before the
/// versions were kept (its steps are found by what it holds when it is brought up to date).
int VersioneDi(TIBDatabase& db);

struct TPassoFatto {
    int versione;
    QString descrizione;
};

/// Applies the steps after the database's version up to `fino`, each in its own transaction
/// with its ZELMSCHEMA row (`programma`: who applied it). A step that fails leaves the database
/// at the last whole step and raises an EZavoError naming it, in Italian; the engine's detail
/// goes to the log. Returns the steps applied, in order.
QList<TPassoFatto> ApplicaPassi(TIBDatabase& db, TDatabase quale, const QString& programma,
                                int fino = INT_MAX);

/// The program and version that apply steps, for their rows ("zelm-provision 0.2").
QString ProgrammaCorrente();

/// The check every program makes when it opens an archive. At today's version: nothing. Newer:
/// refused (the package must be upgraded). Older on a server: refused, naming the command the
/// administrator runs. Older and embedded (one user, on this machine): copied to the host
/// folder's "copie" and brought up to date; the returned text says so (empty otherwise).
QString VerificaArchivio(TIBDatabase& db);

} // namespace zelm::schema
