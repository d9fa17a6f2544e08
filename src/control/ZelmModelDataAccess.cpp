/*
 * Reads and writes rows of ZELMMODEL through named-parameter statements obtained from Sql, each
 * with its own member slot, on the accessor's transaction. Save fills any missing identifiers,
 * status and QR text, then upserts every column. Lock takes the row for the transaction, and
 * GenIdVariante, CountModel and Exists answer from the same snapshot. CommittedId and
 * CommittedMaxVariante open a read-committed transaction of their own to see what other sessions
 * have stored. The import path inserts a row as it stands and sets its size range and sets
 * afterwards.
 */
#include "ZelmModelDataAccess.h"

#include "framework/db/DBConnection.h"
#include "framework/db/DatabaseError.h"
#include "framework/db/IBTransaction.h"

// Returns LoadRecord's answer: whether a row with this id was found and copied into `to`.
bool TZelmModelDataAccess::Load(int id, TZelmModelData& to) {
    TIBSQL& sql = Sql(fSelect, {"SELECT * FROM ZELMMODEL WHERE ID=:ID"});
    sql.ParamByName("ID").SetInteger(id);
    return LoadRecord(sql, to);
}

void TZelmModelDataAccess::Delete(int id) {
    TIBSQL& sql = Sql(fDelete, {"DELETE FROM ZELMMODEL WHERE ID=:ID"});
    sql.ParamByName("ID").SetInteger(id);
    sql.ExecQuery();
}

// Identifier and model number come from their counters only when zero, so an existing sheet keeps
// both; the variant number is never filled in here.
void TZelmModelDataAccess::Save(TZelmModelData& data) {
    if (data.Id() == 0)
        data.SetId(GenId());
    if (data.IdModel() == 0)
        data.SetIdModel(GenIdModel());
    if (data.StatusScheda().isEmpty())
        data.SetStatusScheda(sInPreparazione);
    if (data.QrCode().isEmpty())
        data.UpdateQrCode();
    // Built once: a save is a clerk's every keystroke away, the text a hundred columns long.
    static const QStringList kUpsert = UpsertLines("ZELMMODEL", TZelmModelData::NomiColonne());
    TIBSQL& sql = Sql(fUpsert, kUpsert);
    TStatementRow row(sql);
    data.AssignTo(row);
    sql.ExecQuery();
}

void TZelmModelDataAccess::Lock(int id) {
    // Writing the id onto itself changes no data but takes the row's write lock until the
    // transaction ends; zero rows touched means the row no longer exists.
    TIBSQL& sql = Sql(fLock, {"UPDATE ZELMMODEL SET", "  ID=ID", "WHERE", "  ID=:ID"});
    sql.ParamByName("ID").SetInteger(id);
    try {
        sql.ExecQuery();
    } catch (const EDatabaseError& e) {
        // Only a row held by another transaction is "occupied"; any other failure (a dropped
        // connection, a refused write) keeps its own message.
        if (e.IsLockConflict())
            throw ERecordLocked(tr("Record occupato da un altro utente"));
        throw;
    }
    if (sql.RowsAffected() == 0)
        throw ERecordNotFound(tr("Record eliminato in un'altra sessione"));
}

int TZelmModelDataAccess::GenId() {
    return NextValue(QStringLiteral("ID_ZELMMODEL_COUNTER"));
}

int TZelmModelDataAccess::GenIdModel() {
    return NextValue(QStringLiteral("IDMODEL_ZELMMODEL_COUNTER"));
}

int TZelmModelDataAccess::GenIdVariante(int idModel) {
    TIBSQL& sql = Sql(fMaxVariante, {"SELECT", "  MAX(IDVARIANTE) AS MAX_IDVARIANTE", "FROM",
                                     "  ZELMMODEL", "WHERE", "  IDMODEL=:IDMODEL"});
    sql.ParamByName("IDMODEL").SetInteger(idModel);
    sql.ExecQuery();
    int next = 1;
    // MAX over no rows is a single null row, so the null test, not Eof, is what yields 1 for a
    // model without sheets; a model whose highest variant is 4 gives 5.
    if (!sql.Eof() && !sql.FieldByName("MAX_IDVARIANTE").IsNull())
        next = sql.FieldByName("MAX_IDVARIANTE").AsInteger() + 1;
    sql.Close();
    return next;
}

bool TZelmModelDataAccess::Exists(int id) {
    TIBSQL& sql = Sql(fExists, {"SELECT", "  ID", "FROM", "  ZELMMODEL", "WHERE", "  ID=:ID"});
    sql.ParamByName("ID").SetInteger(id);
    sql.ExecQuery();
    const bool found = !sql.Eof();
    sql.Close();
    return found;
}

int TZelmModelDataAccess::CommittedId(int idModel, int idVariante) {
    // Its own read-committed transaction, committed after the read, so the answer includes sheets
    // other sessions stored after the caller's transaction began.
    auto tr = CreaTransazione(*IBDatabase(), TTipoTransazione::ReadCommitted);
    TIBSQL sql(IBDatabase(), tr.get());
    sql.SetSQL(QStringList{"SELECT", "  ID", "FROM", "  ZELMMODEL", "WHERE",
                           "  IDMODEL=:IDMODEL AND IDVARIANTE=:IDVARIANTE"});
    sql.ParamByName("IDMODEL").SetInteger(idModel);
    sql.ParamByName("IDVARIANTE").SetInteger(idVariante);
    sql.ExecQuery();
    const int id = sql.Eof() ? 0 : sql.FieldByName("ID").AsInteger();
    sql.Close();
    tr->Commit();
    return id;
}

int TZelmModelDataAccess::CommittedMaxVariante(int idModel) {
    // Read committed, outside the caller's snapshot: what other users have stored meanwhile.
    auto tr = CreaTransazione(*IBDatabase(), TTipoTransazione::ReadCommitted);
    TIBSQL sql(IBDatabase(), tr.get());
    sql.SetSQL(QStringList{"SELECT", "  MAX(IDVARIANTE) AS MAX_IDVARIANTE", "FROM", "  ZELMMODEL",
                           "WHERE", "  IDMODEL=:IDMODEL"});
    sql.ParamByName("IDMODEL").SetInteger(idModel);
    sql.ExecQuery();
    // Eof or a null maximum (no sheet of the model) both give -1, so a model with only variant 0
    // answers 0.
    const int max = sql.Eof() ? -1
                    : sql.FieldByName("MAX_IDVARIANTE").IsNull()
                        ? -1
                        : sql.FieldByName("MAX_IDVARIANTE").AsInteger();
    return max;
}

int TZelmModelDataAccess::CountModel(int idModel) {
    TIBSQL& sql = Sql(fCount, {"SELECT", "  COUNT(*) AS TOT", "FROM", "  ZELMMODEL", "WHERE",
                               "  IDMODEL=:IDMODEL"});
    sql.ParamByName("IDMODEL").SetInteger(idModel);
    sql.ExecQuery();
    // COUNT(*) always returns exactly one row, so the field is read without an Eof check.
    const int count = sql.FieldByName("TOT").AsInteger();
    sql.Close();
    return count;
}

void TZelmModelDataAccess::InserisciImportata(const TZelmModelData& data,
                                              const QStringList& testiComeLetti) {
    // An insert rather than Save's upsert, with none of Save's filling in: the row goes in with
    // whatever identifiers the data already carries.
    TIBSQL& sql = Sql(fInsertImport, InsertLines("ZELMMODEL", TZelmModelData::NomiColonne()));
    TStatementRow row(sql, testiComeLetti);
    data.AssignTo(row);
    sql.ExecQuery();
}

void TZelmModelDataAccess::ImpostaTagliaOperativa(int id, const QString& codice) {
    TIBSQL& sql = Sql(fTaglia, {"UPDATE ZELMMODEL SET TAGLIAOPERATIVA = :TAGLIA WHERE ID = :ID"});
    sql.ParamByName("TAGLIA").SetString(codice);
    sql.ParamByName("ID").SetInteger(id);
    sql.ExecQuery();
}

void TZelmModelDataAccess::ImpostaSet(int id, TTipoSet tipo, int nSet) {
    const bool opzioni = tipo == TTipoSet::Opzioni;
    // The column name comes from one of two fixed texts; each text gets its own statement slot,
    // fSet[0] for options and fSet[1] for preferences.
    const char* column = opzioni ? "SETOPZIONILAVORAZ" : "SETPREFERENZECOMPONENTI";
    TIBSQL& sql =
        Sql(fSet[opzioni ? 0 : 1], {QStringLiteral("UPDATE ZELMMODEL SET %1 = :NSET WHERE ID = :ID")
                                        .arg(QLatin1String(column))});
    sql.ParamByName("NSET").SetInteger(nSet);
    sql.ParamByName("ID").SetInteger(id);
    sql.ExecQuery();
}

int TZelmModelDataAccess::ContaImportate(const QString& nome, const QString& percorso) {
    TIBSQL& sql = Sql(fImportate, {"SELECT COALESCE(COUNT(*),0) TOT FROM ZELMMODEL ",
                                   "WHERE NOMEFILE = :NOMEFILE AND PERCORSOFILE = :PERCORSOFILE"});
    sql.ParamByName("NOMEFILE").SetString(nome);
    sql.ParamByName("PERCORSOFILE").SetString(percorso);
    sql.ExecQuery();
    // Read by position: the count is the statement's only column.
    const int count = sql.Fields(0).AsInteger();
    sql.Close();
    return count;
}
