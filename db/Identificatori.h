// The database objects through which the workstations' accounts reach what they must not hold
// themselves: new identifiers from the sequences (ZELM_NUOVI_ID, one step at a time) and, in the
// user database, the users without their passwords (the view ZELMUTENTI and the password check
// ZELMUTENTI_PASSWORD). Made by schema steps, made again by every application of the roles.
#pragma once

#include <QList>
#include <QStringList>

class TIBDatabase;
class TIBTransaction;

namespace zelm::identificatori {

/// The sequences the identifiers' procedure serves: every one the database has but the
/// history's counter, which the history's procedure alone moves.
QStringList SequenzeServite(TIBDatabase& db, TIBTransaction& tr);

/// The statements that make the identifiers' procedure over SequenzeServite and give it their
/// use, in the groups committed one by one.
QList<QStringList> IstruzioniIdentificatori(TIBDatabase& db, TIBTransaction& tr);

/// The statements that make the users' view (every column of UTENTI but the password) and the
/// password check, with their rights; none where the database has no UTENTI.
QList<QStringList> IstruzioniUtenti(TIBDatabase& db, TIBTransaction& tr);

} // namespace zelm::identificatori
