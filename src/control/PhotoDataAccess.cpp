/*
 * Reads and writes the photo application's rows: a control row keyed by situation code and control
 * code, the pictures of an item, and viewer-call rows. Each method gets its statement from Sql
 * with its own member slot and SQL text, binds named parameters, then either passes the statement
 * to LoadRecord or runs it directly. LoadItem is the one method that walks a result set itself.
 * New pictures and viewer calls draw their Id from a named counter only when it is 0, so a caller
 * may set its own Id.
 */
#include "PhotoDataAccess.h"

bool TLumetraControlAccess::Load(int codiceSituazione, const QString& controlloCodice,
                                 TLumetraControlData& to) {
    TIBSQL& sql = Sql(fLoad, {"SELECT", "  *", "FROM", "  LUMETRACONTROL", "WHERE",
                              "  CODICESITUAZIONE=:CODICESITUAZIONE", "  AND",
                              "  CONTROLLOCODICE=:CONTROLLOCODICE"});
    // Both key parts are bound, so a record is found only when the situation and the control code
    // match together.
    sql.ParamByName("CODICESITUAZIONE").SetInteger(codiceSituazione);
    sql.ParamByName("CONTROLLOCODICE").SetString(controlloCodice);
    return LoadRecord(sql, to);
}

bool TOrvoItemPhotoAccess::Load(int id, TOrvoItemPhotoData& to) {
    TIBSQL& sql = Sql(fLoad, {"SELECT * FROM ORVOITEMPHOTO WHERE ID=:ID"});
    sql.ParamByName("ID").SetInteger(id);
    return LoadRecord(sql, to);
}

std::vector<std::unique_ptr<TOrvoItemPhotoData>>
TOrvoItemPhotoAccess::LoadItem(const QString& codiceItem) {
    TIBSQL& sql =
        Sql(fLoadItem,
            {"SELECT * FROM ORVOITEMPHOTO WHERE CODICEITEM=:CODICEITEM", "  AND STATUS='ATTIVO'",
             "ORDER BY CASE WHEN CLASSIFICAZIONE='COVER' THEN 0 ELSE 1 END,", "  NOMEFILE, ID"});
    sql.ParamByName("CODICEITEM").SetString(codiceItem);
    std::vector<std::unique_ptr<TOrvoItemPhotoData>> out;
    // Each row becomes its own heap object owned by the vector; a query with no rows gives an
    // empty vector.
    for (sql.ExecQuery(); !sql.Eof(); sql.Next()) {
        auto photo = std::make_unique<TOrvoItemPhotoData>();
        photo->Assign(TStatementRow(sql));
        out.push_back(std::move(photo));
    }
    // Closing the cursor after the last row leaves the statement ready for the next call.
    sql.Close();
    return out;
}

void TOrvoItemPhotoAccess::Insert(TOrvoItemPhotoData& data) {
    // The drawn Id is written back into data, so the caller sees the key the row was stored under.
    if (data.Id() == 0)
        data.SetId(NextValue(QStringLiteral("IDORVOITEMPHOTOCOUNTER")));
    TIBSQL& sql = Sql(
        fInsert, InsertLines(QStringLiteral("ORVOITEMPHOTO"), TOrvoItemPhotoData::NomiColonne()));
    TStatementRow row(sql);
    // The data's column values reach the statement's parameters through the row wrapper before it
    // runs.
    data.AssignTo(row);
    sql.ExecQuery();
}

void TOrvoItemPhotoAccess::ResetCover(int idAlbum, int exceptId) {
    TIBSQL& sql = Sql(fCover, {"MERGE INTO ORVOITEMPHOTO A",
                               "USING",
                               "  (",
                               "    SELECT",
                               "      C.IDITEMPHOTO",
                               "    FROM",
                               "      ORVOTRANSFLOG C",
                               "      LEFT JOIN ORVOITEMPHOTO D ON",
                               "      C.IDITEMPHOTO=D.ID",
                               "    WHERE",
                               "      C.IDALBUM=:IDALBUM",
                               "      AND",
                               "      D.CLASSIFICAZIONE='COVER'",
                               "      AND",
                               "      D.ID IS DISTINCT FROM :ID",
                               "  ) B",
                               "ON",
                               "  A.ID=B.IDITEMPHOTO",
                               "WHEN MATCHED THEN UPDATE SET",
                               "  A.CLASSIFICAZIONE=NULL"});
    sql.ParamByName("IDALBUM").SetInteger(idAlbum);
    // An exceptId of 0 binds NULL. IS DISTINCT FROM NULL is true for every non-null ID, so every
    // cover of the album is cleared, where a plain <> against NULL would match no row.
    if (exceptId == 0)
        sql.ParamByName("ID").SetNull();
    else
        sql.ParamByName("ID").SetInteger(exceptId);
    sql.ExecQuery();
}

bool TOrvoViewerCallDataAccess::Load(int id, TOrvoViewerCallData& to) {
    TIBSQL& sql = Sql(fLoad, {"SELECT * FROM ORVOVIEWERCALL WHERE ID=:ID"});
    sql.ParamByName("ID").SetInteger(id);
    return LoadRecord(sql, to);
}

void TOrvoViewerCallDataAccess::Save(TOrvoViewerCallData& data) {
    if (data.Id() == 0)
        data.SetId(NextValue(QStringLiteral("ID_ORVOVIEWERCALL_COUNTER")));
    TIBSQL& sql = Sql(
        fSave, UpsertLines(QStringLiteral("ORVOVIEWERCALL"), TOrvoViewerCallData::NomiColonne()));
    TStatementRow row(sql);
    data.AssignTo(row);
    sql.ExecQuery();
}
