/*
 * Builds the SQL and the key bindings for a sheet's four kinds of sub-records. Each access class
 * supplies its TTexts (table, generator, key select, key delete, upsert) as a function-local
 * static. The shared TSubRowsAccess helpers pass each statement to Sql with its own member slot,
 * bind the key parameters and return or run it. Details and annotations are keyed by model alone;
 * options and preferences by model and variant. The free TipiAnnotazione reads the annotation
 * types in a transaction of its own.
 */
#include "ZelmModelSubDataAccess.h"

#include "framework/db/DBConnection.h"
#include "framework/db/IBTransaction.h"

// --- shared ---------------------------------------------------------------------------------
TIBSQL& TSubRowsAccess::ById(int id) {
    // The table name comes from the subclass's Texts(), so this one text serves every table; ID is
    // bound again on each call, and the statement is returned unexecuted for LoadRecord.
    TIBSQL& sql = Sql(fById, {QStringLiteral("SELECT * FROM %1 WHERE ID=:ID").arg(Texts().table)});
    sql.ParamByName("ID").SetInteger(id);
    return sql;
}

TIBSQL& TSubRowsAccess::ByKey() {
    // The parameters differ by table (IDMODEL alone, or IDMODEL and IDVARIANTEMODEL), so each
    // caller binds its own before running the statement.
    return Sql(fByKey, Texts().byKey);
}

void TSubRowsAccess::DeleteOne(int id) {
    // Runs at once; an ID with no row deletes nothing and raises nothing from the SQL itself.
    TIBSQL& sql = Sql(fDelete, {QStringLiteral("DELETE FROM %1 WHERE ID=:ID").arg(Texts().table)});
    sql.ParamByName("ID").SetInteger(id);
    sql.ExecQuery();
}

TIBSQL& TSubRowsAccess::DeleteByKeyStatement() {
    return Sql(fDeleteByKey, Texts().deleteByKey);
}

TIBSQL& TVarianteRowsAccess::ByVariante(int idModel, int idVarianteModel) {
    // Binds both parameters, so it only suits tables whose byKey text is built by VarianteSelect.
    TIBSQL& sql = ByKey();
    sql.ParamByName("IDMODEL").SetInteger(idModel);
    sql.ParamByName("IDVARIANTEMODEL").SetInteger(idVarianteModel);
    return sql;
}

void TVarianteRowsAccess::DeleteByVarianteModel(int idModel, int idVarianteModel) {
    // Removes every row of that one variant; the model's other variants keep theirs.
    TIBSQL& sql = DeleteByKeyStatement();
    sql.ParamByName("IDMODEL").SetInteger(idModel);
    sql.ParamByName("IDVARIANTEMODEL").SetInteger(idVarianteModel);
    sql.ExecQuery();
}

namespace {
/// The upsert of a table's declared columns.
template <class R> QStringList Upsert() {
    // The column names come from the row type's declared table, so the upsert follows the fields
    // that type declares.
    return UpsertLines(QLatin1String(R::Tabella().nome), R::Tabella().Nomi());
}

QStringList VarianteSelect(const char* table) {
    // Ordering by ID gives each load the same row order.
    return {"SELECT",   "  *",
            "FROM",     QStringLiteral("  %1").arg(table),
            "WHERE",    "  IDMODEL=:IDMODEL",
            "  AND",    "  IDVARIANTEMODEL=:IDVARIANTEMODEL",
            "ORDER BY", "  ID"};
}

QStringList VarianteDelete(const char* table) {
    return {QStringLiteral("DELETE FROM %1").arg(table), "WHERE", "  IDMODEL=:IDMODEL", "  AND",
            "  IDVARIANTEMODEL=:IDVARIANTEMODEL"};
}
} // namespace

// --- details --------------------------------------------------------------------------------
const TSubRowsAccess::TTexts& TZelmModelDettDataAccess::Texts() const {
    // Built once, on the first call; C++ initializes a function-local static only once, even
    // across threads. Details are keyed by IDMODEL alone, so their delete removes every detail of
    // the model whatever its variant.
    static const TTexts texts{"ZELMMODELDETT",
                              "ID_ZELMMODELDETT_COUNTER",
                              {"SELECT", "  *", "FROM", "  ZELMMODELDETT", "WHERE",
                               "  IDMODEL=:IDMODEL", "ORDER BY", "  ID"},
                              {"DELETE FROM ZELMMODELDETT WHERE IDMODEL=:IDMODEL"},
                              Upsert<TZelmModelDettData>()};
    return texts;
}

bool TZelmModelDettDataAccess::Load(int id, TZelmModelDettData& to) {
    return LoadRecord(ById(id), to);
}
// Binds only IDMODEL, as this table's byKey text has no variant parameter.
bool TZelmModelDettDataAccess::LoadByModel(int idModel, TZelmModelDettDataList& to) {
    TIBSQL& sql = ByKey();
    sql.ParamByName("IDMODEL").SetInteger(idModel);
    return LoadList(sql, to);
}
void TZelmModelDettDataAccess::DeleteByModel(int idModel) {
    TIBSQL& sql = DeleteByKeyStatement();
    sql.ParamByName("IDMODEL").SetInteger(idModel);
    sql.ExecQuery();
}

// --- options --------------------------------------------------------------------------------
const TSubRowsAccess::TTexts& TZelmModelOpzDataAccess::Texts() const {
    // Options and preferences differ only in table and generator names; the shared helpers build
    // the key texts from the table name.
    static const TTexts texts{"ZELMMODELOPZ", "ID_ZELMMODELOPZ_COUNTER",
                              VarianteSelect("ZELMMODELOPZ"), VarianteDelete("ZELMMODELOPZ"),
                              Upsert<TZelmModelOpzData>()};
    return texts;
}

bool TZelmModelOpzDataAccess::Load(int id, TZelmModelOpzData& to) {
    return LoadRecord(ById(id), to);
}
bool TZelmModelOpzDataAccess::LoadByVarianteModel(int idModel, int idVarianteModel,
                                                  TZelmModelOpzDataList& to) {
    return LoadList(ByVariante(idModel, idVarianteModel), to);
}
// --- preferences ----------------------------------------------------------------------------
const TSubRowsAccess::TTexts& TZelmModelPrefCompDataAccess::Texts() const {
    static const TTexts texts{
        "ZELMMODELPREFCOMP", "ID_ZELMMODELPREFCOMP_COUNTER", VarianteSelect("ZELMMODELPREFCOMP"),
        VarianteDelete("ZELMMODELPREFCOMP"), Upsert<TZelmModelPrefCompData>()};
    return texts;
}

bool TZelmModelPrefCompDataAccess::Load(int id, TZelmModelPrefCompData& to) {
    return LoadRecord(ById(id), to);
}
bool TZelmModelPrefCompDataAccess::LoadByVarianteModel(int idModel, int idVarianteModel,
                                                       TZelmModelPrefCompDataList& to) {
    return LoadList(ByVariante(idModel, idVarianteModel), to);
}
// --- annotations ----------------------------------------------------------------------------
const TSubRowsAccess::TTexts& TZelmModelStoDataAccess::Texts() const {
    static const TTexts texts{"ZELMMODELSTO",
                              "ID_ZELMMODELSTO_COUNTER",
                              {"SELECT", "  *", "FROM", "  ZELMMODELSTO", "WHERE",
                               "  IDMODEL=:IDMODEL", "ORDER BY", "  DATAANNOTAZIONE,", "  ID"},
                              {"DELETE FROM ZELMMODELSTO WHERE IDMODEL=:IDMODEL"},
                              Upsert<TZelmModelStoData>()};
    return texts;
}

bool TZelmModelStoDataAccess::Load(int id, TZelmModelStoData& to) {
    return LoadRecord(ById(id), to);
}
bool TZelmModelStoDataAccess::LoadByModel(int idModel, TZelmModelStoDataList& to) {
    TIBSQL& sql = ByKey();
    sql.ParamByName("IDMODEL").SetInteger(idModel);
    return LoadList(sql, to);
}
void TZelmModelStoDataAccess::DeleteByModel(int idModel) {
    TIBSQL& sql = DeleteByKeyStatement();
    sql.ParamByName("IDMODEL").SetInteger(idModel);
    sql.ExecQuery();
}
void TZelmModelStoDataAccess::LoadDistinctTipoAnnotazione(QStringList& to) {
    // The NOT NULL filter keeps an absent type out of the list; an empty text is not NULL and
    // still appears.
    LoadTexts(Sql(fTipi, {"SELECT", "  DISTINCT(TIPOANNOTAZIONE) AS TIPOANNOTAZIONE", "FROM",
                          "  ZELMMODELSTO", "WHERE", "  TIPOANNOTAZIONE IS NOT NULL", "ORDER BY",
                          "  TIPOANNOTAZIONE"}),
              to);
}

QStringList TipiAnnotazione(TIBDatabase& database) {
    // A snapshot of its own, rolled back after the read: it writes nothing, so there is nothing to
    // commit, and the window's transaction is neither used nor ended.
    std::unique_ptr<TIBTransaction> tr = CreaTransazione(database, TTipoTransazione::Snapshot);
    TZelmModelStoDataAccess access;
    access.SetIBDatabase(&database);
    access.SetIBTransaction(tr.get());
    QStringList types;
    access.LoadDistinctTipoAnnotazione(types);
    tr->Rollback();
    return types;
}
