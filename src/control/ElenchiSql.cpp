/*
 * Builds the SQL text for the model sheet search, a sheet's change history, the deleted sheets and
 * the import log. Filter values go into the text through LiteraleSql or TestoSql and dates as
 * dot-separated day, month and year. History titles come from the declared tables' columns through
 * a CASE expression built at call time. OrdinamentoStorico is kept apart from SqlStoricoScheda so
 * a caller appends it after the filters.
 */
#include "ElenchiSql.h"

#include "framework/db/DbHelpers.h"
#include "model/Colonne.h"
#include "model/Storico.h"
#include "model/ZelmModelData.h"

namespace {
QString DataSql(const QDate& d) {
    // Two-digit day and month and a four-digit year, separated by dots.
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

/// A value the deleted sheet had, from the rows its deletion left.
QString ValoreEliminato(const char* campo, const char* tipo) {
    // The correlated subquery takes the value before the change from a row of the same transaction
    // and sheet whose object is 'Scheda' and whose field is campo, casts it to tipo and names the
    // column after campo; FIRST 1 keeps one value when several rows match.
    return QStringLiteral("(SELECT FIRST 1 CAST(C.VALOREPRIMA AS %2) FROM ZELMMODELSTORICO C "
                          "WHERE C.TRANSAZIONE = ZELMMODELSTORICO.TRANSAZIONE AND C.ID = "
                          "ZELMMODELSTORICO.ID AND C.OGGETTO = 'Scheda' AND C.CAMPO = '%1') AS %1")
        .arg(QLatin1String(campo), QLatin1String(tipo));
}
/// The title a person reads for a history row's field: the declared column's, by the row's
/// object (a sheet's "DATACAMPIONE" is "Campione"); the name itself for a column no table of
/// the product declares (one the host suite added).
QString TitoloCampoStorico() {
    // The key is the row's object and field joined by a dot, such as "Scheda.DATACAMPIONE".
    QString caso = QStringLiteral("CASE ZELMMODELSTORICO.OGGETTO || '.' || ZELMMODELSTORICO.CAMPO");
    for (const zelm::storico::TOggetto& o : zelm::storico::kOggetti) {
        const TTabella* tabella = Tabella(QLatin1String(o.tabella));
        // An object whose table is not declared adds no WHEN branches, so its fields fall through
        // to the raw name.
        if (!tabella)
            continue;
        for (const TColonna& c : tabella->colonne)
            caso += QStringLiteral(" WHEN %1 THEN %2")
                        .arg(TestoSql(QLatin1String(o.oggetto) + '.' + QLatin1String(c.nome)),
                             TestoSql(TitoloColonna(c)));
    }
    // CASE gives NULL for an unmatched key, which COALESCE turns into the field name itself.
    return QStringLiteral("COALESCE(") + caso + QStringLiteral(" END, ZELMMODELSTORICO.CAMPO)");
}
} // namespace

QString CondizioneNonSospesa() {
    // IS DISTINCT FROM also keeps sheets whose status is NULL, which a plain inequality would
    // drop.
    return QStringLiteral("STATUSSCHEDA IS DISTINCT FROM '%1'")
        .arg(TZelmModelData::CastStatusScheda(sSospesa));
}

QStringList SqlRicercaSchede(const TFiltriRicerca& f) {
    // ID IS NOT NULL holds for stored rows and lets each filter start with AND; with no filters
    // every sheet is returned.
    QStringList sql{QStringLiteral("SELECT * FROM ZELMMODEL"),
                    QStringLiteral("WHERE ID IS NOT NULL")};
    if (f.nascondiSospese)
        sql << QStringLiteral("AND ") + CondizioneNonSospesa();
    // The client initials must match exactly, while the text fields below match any substring
    // through CONTAINING.
    if (!f.siglaCliente.isEmpty())
        sql << QStringLiteral("AND SIGLACLIENTE='%1'").arg(LiteraleSql(f.siglaCliente));
    const std::pair<const char*, const QString*> contenuti[] = {{"LAVORAZIONE", &f.lavorazione},
                                                                {"CODICE", &f.codice},
                                                                {"FORMA", &f.forma},
                                                                {"TACCO", &f.tacco},
                                                                {"PLATO", &f.plato}};
    // An empty text adds no condition for its column.
    for (const auto& [campo, testo] : contenuti)
        if (!testo->isEmpty())
            sql << QStringLiteral("AND %1 CONTAINING '%2'")
                       .arg(QLatin1String(campo), LiteraleSql(*testo));
    // Both bounds are inclusive; an invalid date leaves that side open.
    if (f.dataInizio.isValid())
        sql << QStringLiteral("AND DATA>='%1'").arg(DataSql(f.dataInizio));
    if (f.dataFine.isValid())
        sql << QStringLiteral("AND DATA<='%1'").arg(DataSql(f.dataFine));
    return sql;
}

QString OrdinamentoStorico() {
    return QStringLiteral("ORDER BY ZELMMODELSTORICO.IDSTORICO DESC");
}

QStringList SqlStoricoScheda(int id, int idModel, int idVariante, const QString& campo,
                             const QString& utente) {
    // Built once because the same expression is both the shown VOCE column and part of the field
    // filter.
    const QString titolo = TitoloCampoStorico();
    // A row belongs when it is the sheet's own, or when it is of the same model and either of the
    // same variant or of no variant, so model-wide rows show with every variant.
    QStringList sql{
        QStringLiteral("SELECT ZELMMODELSTORICO.DATAORA, "
                       "ZELMMODELSTORICO.UTENTE, "
                       // What the server vouches for: the account and the client's address.
                       "TRIM(ZELMMODELSTORICO.UTENTEDB) || COALESCE(' da ' || "
                       "ZELMMODELSTORICO.INDIRIZZO, '') AS POSTAZIONE, "
                       "ZELMMODELSTORICO.PROGRAMMA, "
                       "ZELMMODELSTORICO.OPERAZIONE, ZELMMODELSTORICO.OGGETTO, "
                       "ZELMMODELSTORICO.IDOGGETTO, %1 AS VOCE, ZELMMODELSTORICO.CAMPO, "
                       "CAST(ZELMMODELSTORICO.VALOREPRIMA AS VARCHAR(4000)) AS VALOREPRIMA, "
                       "CAST(ZELMMODELSTORICO.VALOREDOPO AS VARCHAR(4000)) AS VALOREDOPO, "
                       "ZELMMODELSTORICO.IDSTORICO AS ID FROM ZELMMODELSTORICO")
            .arg(titolo),
        QStringLiteral("WHERE (ZELMMODELSTORICO.ID = %1 OR (ZELMMODELSTORICO.IDMODEL = %2 AND "
                       "(ZELMMODELSTORICO.IDVARIANTE = %3 OR ZELMMODELSTORICO.IDVARIANTE IS "
                       "NULL)))")
            .arg(id)
            .arg(idModel)
            .arg(idVariante)};
    // The field filter finds a row by its column's name or by the title shown for it.
    if (const QString c = campo.trimmed(); !c.isEmpty())
        sql << QStringLiteral("AND (ZELMMODELSTORICO.CAMPO CONTAINING '%1' OR %2 CONTAINING '%1')")
                   .arg(LiteraleSql(c), titolo);
    // The user filter is a substring match on the recorded user name.
    if (const QString u = utente.trimmed(); !u.isEmpty())
        sql << QStringLiteral("AND ZELMMODELSTORICO.UTENTE CONTAINING '%1'").arg(LiteraleSql(u));
    return sql;
}

// A deletion is a 'Scheda' row whose ID field went to NULL; a sheet is listed only while no
// ZELMMODEL row has its ID, and only by its latest such row, so it appears once however many
// deletions it had.
QStringList SqlSchedeEliminate() {
    // The initials, code and model are the values the sheet had before its deletion, read back
    // through ValoreEliminato.
    return {QStringLiteral("SELECT ZELMMODELSTORICO.DATAORA, ZELMMODELSTORICO.UTENTE, "
                           "ZELMMODELSTORICO.PROGRAMMA, ZELMMODELSTORICO.IDMODEL, "
                           "ZELMMODELSTORICO.IDVARIANTE, %1, %2, %3, ZELMMODELSTORICO.ID")
                .arg(ValoreEliminato("SIGLACLIENTE", "VARCHAR(20)"),
                     ValoreEliminato("CODICE", "VARCHAR(30)"),
                     ValoreEliminato("MODELLO", "VARCHAR(30)")),
            QStringLiteral("FROM ZELMMODELSTORICO"),
            QStringLiteral("WHERE ZELMMODELSTORICO.OGGETTO = 'Scheda' AND ZELMMODELSTORICO.CAMPO "
                           "= 'ID' AND ZELMMODELSTORICO.VALOREDOPO IS NULL"),
            QStringLiteral("AND NOT EXISTS (SELECT 1 FROM ZELMMODEL M WHERE M.ID = "
                           "ZELMMODELSTORICO.ID)"),
            QStringLiteral("AND ZELMMODELSTORICO.IDSTORICO = (SELECT MAX(L.IDSTORICO) FROM "
                           "ZELMMODELSTORICO L WHERE L.ID = ZELMMODELSTORICO.ID AND L.OGGETTO = "
                           "'Scheda' AND L.CAMPO = 'ID' AND L.VALOREDOPO IS NULL)")};
}

QStringList SqlLogImportazioni() {
    // NOTE is cast to a VARCHAR of 255 characters so it is read back as plain text.
    return {
        QStringLiteral("SELECT ZELMLOGIMPXLS.ID, ZELMLOGIMPXLS.DATAORA, ZELMLOGIMPXLS.OPERATORE, "
                       "ZELMLOGIMPXLS.NOMEFILE, ZELMLOGIMPXLS.PERCORSOFILE, ZELMLOGIMPXLS.ESITO, "
                       "CAST(ZELMLOGIMPXLS.NOTE AS VARCHAR(255)) AS NOTE FROM ZELMLOGIMPXLS")};
}
