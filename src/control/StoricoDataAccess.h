// The sheets' history seen from the programs: who and why named on the transaction of a change
// (the triggers write the rows), and the rows read back for a sheet.
#pragma once

#include "model/Ricostruzione.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TIBDatabase;
class TIBSQL;
class TIBTransaction;

/// Names on `tr` the operation, the product's user and the program that the history triggers
/// record for every change the transaction makes from now on. Harmless on an archive without the
/// history (which is said once in the log).
void SegnaStorico(TIBDatabase& database, TIBTransaction& tr, const QString& operazione,
                  const QString& utente, const QString& programma);
/// The same through a statement its caller keeps for a transaction it keeps (a window's
/// service names every command: one prepare for all of them).
void SegnaStorico(TIBSQL& istruzione, const QString& operazione, const QString& utente,
                  const QString& programma);
/// The statement SegnaStorico runs, on `tr`, not yet prepared.
std::unique_ptr<TIBSQL> IstruzioneSegnaStorico(TIBDatabase& database, TIBTransaction& tr);

/// A column of a sheet table as the history's triggers see it.
struct TColonnaStorico {
    QString nome;
    bool testo; ///< text or blob: stored as it is; other kinds as their text
};
/// The columns `tabella` has now, in order, from the catalogue.
QList<TColonnaStorico> ColonneStorico(TIBDatabase& database, TIBTransaction& tr,
                                      const QString& tabella);
/// The fingerprint of what the history's procedure and triggers are made from: the sheet
/// tables' columns as they are now and the shape of the procedure (kFormaStorico). The
/// provisioning stores it on the procedure; a different one means the triggers no longer follow
/// the tables (the host suite changed a column) or were made by an earlier version.
QString ImprontaStorico(TIBDatabase& database, TIBTransaction& tr);

/// Every history row of sheet `idScheda` (its own row's, and those of the sub-records of its
/// model and variant), oldest first, with the moment of each in `momenti`; its model and
/// variant are read from the history, so a sheet deleted since is found too.
QList<zelm::storico::TRigaStorico> RigheStoricoScheda(TIBDatabase& database, TIBTransaction& tr,
                                                      int idScheda, QList<QDateTime>* momenti);

/// The history's triggers the archive has (ZELMSTORICO_…), each with whether it is active.
QMap<QString, bool> TriggerStorico(TIBDatabase& database, TIBTransaction& tr);

/// Whether the archive's history records changes as this version makes it: its table, its
/// procedure with today's fingerprint and every trigger, active. `motivo` says in Italian why
/// not, and what the administrator runs.
struct TStatoStorico {
    bool presente = false;
    QString motivo;
};
/// Asked once per archive and process; a history that is off is said once in the log.
TStatoStorico StatoStorico(TIBDatabase& database);
/// StatoStorico(database).presente.
bool StoricoPresente(TIBDatabase& database);

/// One object (a sheet's row or one of its sub-records) as the history kept it when deleted.
struct TOggettoEliminato {
    QString tabella;
    int id = 0;
    QMap<QString, QString> campi; ///< column → value as text; a column missing was null
};

/// Everything deleted with sheet `idScheda` by its last deletion: the sheet's row first, then
/// the sub-records that went with it. Empty when the history has no deletion of that sheet.
std::vector<TOggettoEliminato> OggettiEliminati(TIBDatabase& database, TIBTransaction& tr,
                                                int idScheda);

/// Stores `oggetto` again as it was, its values bound as parameters: every column it had that the
/// table still has. Returns the columns it had that the table no longer has ("TABELLA.COLONNA").
QStringList Reinserisci(TIBDatabase& database, TIBTransaction& tr,
                        const TOggettoEliminato& oggetto);
