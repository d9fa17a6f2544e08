/*
 * Wraps one Firebird client transaction handle bound to a default database, in whose fTransactions
 * set the object keeps itself registered while bound. StartTransaction turns the item names in
 * Params into a parameter buffer and opens the handle on the database's connection. Commit,
 * Rollback and ForceRollback first close the cursors of the statements in fStatements and then
 * drop the handle, while the retaining forms keep it. fAvvii counts each start and each retaining
 * renewal.
 */
#include "IBTransaction.h"

#include "DatabaseError.h"

#include "FbClient.h"
#include "IBDatabase.h"
#include "IBSQL.h"

#include <array>

using namespace Firebird;

namespace {
// An item's number is its index here, and that number is the byte written into the parameter
// buffer; entry 0 is a placeholder that no lookup reaches.
const std::array<const char*, 21> kItemNames = {"",
                                                "consistency",
                                                "concurrency",
                                                "shared",
                                                "protected",
                                                "exclusive",
                                                "wait",
                                                "nowait",
                                                "read",
                                                "write",
                                                "lock_read",
                                                "lock_write",
                                                "verb_time",
                                                "commit_time",
                                                "ignore_limbo",
                                                "read_committed",
                                                "autocommit",
                                                "rec_version",
                                                "no_rec_version",
                                                "restart_requests",
                                                "no_auto_undo"};
} // namespace

QString TIBTransaction::ItemName(int item) {
    // Entry 0 is excluded, so ItemName(2) gives "concurrency" while ItemName(0) or ItemName(21)
    // gives an empty string.
    if (item < 1 || item > 20)
        return QString();
    return QString::fromLatin1(kItemNames[item]);
}

int TIBTransaction::ItemNumber(const QString& name) {
    QString n = name.trimmed().toLower();
    // " ISC_TPB_Concurrency " becomes "isc_tpb_concurrency", then "concurrency" once the
    // 8-character prefix is cut, and the loop returns 2.
    if (n.startsWith(QLatin1String("isc_tpb_")))
        n = n.mid(8);
    for (int i = 1; i <= 20; ++i)
        if (n == QLatin1String(kItemNames[i]))
            return i;
    return 0;
}

TIBTransaction::TIBTransaction(TIBDatabase* defaultDatabase) {
    SetDefaultDatabase(defaultDatabase);
}

TIBTransaction::~TIBTransaction() {
    // Rolling back first closes the statements' cursors while they are still linked; the
    // statements are then cut loose so none keeps a pointer to this object.
    ForceRollback();
    for (TIBSQL* s : fStatements)
        s->fTransaction = nullptr;
    if (fDatabase)
        fDatabase->fTransactions.erase(this);
}

void TIBTransaction::SetDefaultDatabase(TIBDatabase* database) {
    if (database == fDatabase)
        return;
    // The handle belongs to the old database's connection, so the switch is refused while it is
    // open.
    if (InTransaction())
        throw EZavoError(tr("Impossibile cambiare il database di una transazione attiva"));
    if (fDatabase)
        fDatabase->fTransactions.erase(this);
    fDatabase = database;
    if (fDatabase)
        fDatabase->fTransactions.insert(this);
}

void TIBTransaction::StartTransaction() {
    if (InTransaction())
        throw EZavoError(tr("Transazione già attiva"));
    fPersa = false;
    // Counted before the checks below, so a start that then fails still moves the count.
    ++fAvvii;
    // Work starts here: a connection that a server restart broke is opened again first.
    if (fDatabase)
        fDatabase->ReconnectIfLost();
    if (!fDatabase || !fDatabase->Connected())
        throw EZavoError(tr("Database non connesso"));
    std::vector<unsigned char> tpb{isc_tpb_version3};
    for (const QString& p : Params) {
        const int item = ItemNumber(p);
        if (item == 0)
            throw EZavoError(tr("Parametro di transazione sconosciuto: %1").arg(p));
        tpb.push_back(static_cast<unsigned char>(item));
    }
    FbClient::Status st;
    // With no Params the buffer holds only the version byte, and then no buffer is passed at all.
    ITransaction* tr = fDatabase->Handle()->startTransaction(
        &st, tpb.size() > 1 ? static_cast<unsigned>(tpb.size()) : 0,
        tpb.size() > 1 ? tpb.data() : nullptr);
    // Check throws before the handle is stored, so a failed start leaves InTransaction false.
    st.Check();
    fTransaction = tr;
}

void TIBTransaction::CloseCursors() {
    for (TIBSQL* s : fStatements)
        s->CloseCursorNoThrow();
}

void TIBTransaction::Finished() {
    // Drops the handle without ending the transaction on the server; used once a rollback has
    // failed.
    fTransaction->release();
    fTransaction = nullptr;
}

void TIBTransaction::Commit() {
    if (!InTransaction())
        throw EZavoError(tr("Transazione non attiva"));
    CloseCursors();
    FbClient::Status st;
    fTransaction->commit(&st);
    st.Check(); // on failure the transaction stays active: the caller may still roll back
    fTransaction = nullptr;
}

void TIBTransaction::CommitRetaining() {
    if (!InTransaction())
        throw EZavoError(tr("Transazione non attiva"));
    FbClient::Status st;
    // The retaining forms keep the handle and the statements' cursors, but count as a new start.
    ++fAvvii;
    fTransaction->commitRetaining(&st);
    st.Check();
}

void TIBTransaction::Rollback() {
    if (!InTransaction())
        throw EZavoError(tr("Transazione non attiva"));
    CloseCursors();
    FbClient::Status st;
    fTransaction->rollback(&st);
    if (st.Failed()) {
        // The server may have lost the transaction with the connection: forget it either way.
        // Nothing is left to undo on a connection that broke, so that is no failure.
        Finished();
        // Raise turns the status into its exception so that a lost connection can be told apart
        // from other failures; only those other failures reach the caller.
        try {
            st.Raise();
        } catch (const EDatabaseError& e) {
            if (!e.IsConnectionLost())
                throw;
        }
        return;
    }
    fTransaction = nullptr;
}

void TIBTransaction::RollbackRetaining() {
    if (!InTransaction())
        throw EZavoError(tr("Transazione non attiva"));
    FbClient::Status st;
    ++fAvvii;
    fTransaction->rollbackRetaining(&st);
    st.Check();
}

void TIBTransaction::ForceRollback() noexcept {
    // Used by the destructor: errors are swallowed, and a failed rollback still releases the
    // handle.
    if (!fTransaction)
        return;
    CloseCursors();
    FbClient::Status st;
    fTransaction->rollback(&st);
    if (st.Failed())
        Finished();
    else
        fTransaction = nullptr;
}
