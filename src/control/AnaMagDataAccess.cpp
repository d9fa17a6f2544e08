/*
 * Reads ANAMAG records by id or by code and inserts them, each statement prepared once in its own
 * slot and reused on later calls.
 */
#include "AnaMagDataAccess.h"

bool TAnaMagDataAccess::Load(int id, TAnaMagData& to) {
    TIBSQL& sql = Sql(fById, {"SELECT * FROM ANAMAG WHERE ID=:ID"});
    sql.ParamByName("ID").SetInteger(id);
    return LoadRecord(sql, to);
}

bool TAnaMagDataAccess::Load(const QString& codice, TAnaMagDataList& to) {
    TIBSQL& sql = Sql(fByCode, {"SELECT", "  *", "FROM", "  ANAMAG", "WHERE", "  CODICE=:CODICE",
                                "ORDER BY", "  ESTENSIONE"});
    // Only the first 20 characters of the code are matched; several rows with that code come back
    // in ESTENSIONE order.
    sql.ParamByName("CODICE").SetString(codice.left(20));
    return LoadList(sql, to);
}

int TAnaMagDataAccess::GenId() {
    return NextValue(QStringLiteral("IDANAMAGCOUNTER"));
}

void TAnaMagDataAccess::Save(TAnaMagData& data) {
    // A record with id 0 takes the next IDANAMAGCOUNTER value before the insert, and keeps it
    // afterwards.
    if (data.Id() == 0)
        data.SetId(GenId());
    TIBSQL& sql = Sql(fInsert, InsertLines("ANAMAG", TAnaMagData::NomiColonne()));
    TStatementRow row(sql);
    data.AssignTo(row);
    sql.ExecQuery();
}
