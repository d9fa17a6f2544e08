// The sheets' history in an archive: its table, the procedure that writes it and the triggers on
// the sheet tables, made from those tables' own columns.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TIBDatabase;
class TIBTransaction;

/// Makes again, following the columns the sheet tables have now, the procedure that writes the
/// history (ZELMMODELSTORICO, made by a schema step) and the triggers, with their rights. Run as
/// the archive's administrator after every upgrade.
void RicreaTriggerStorico(const QString& connection);

/// The statements RicreaTriggerStorico runs, read from the columns the tables have now, in the
/// groups it commits one by one: the procedure, the triggers, their fingerprint, the rights.
QList<QStringList> IstruzioniStorico(TIBDatabase& db, TIBTransaction& tr);

/// Lifts the history's triggers (dropped: they hold the sheet tables' columns), so that the host
/// suite can change those tables; the suspension is the history's last row. The history is off
/// (the programs say so) until RicreaTriggerStorico (zelm-provision --aggiorna) makes them again
/// following the columns then present. False when there were none.
bool SospendiStorico(const QString& connection);
