/*
 * Builds the lookup dialog's searches on customers and on model sheets. Each one fills a
 * TZavoRicerca with the table, the columns to search and show, and the single column to return.
 * When the caller holds a current value, the list opens positioned on it. The request then goes to
 * EseguiRicerca under the session user's code, and the caller's value is replaced only when that
 * call reports a pick.
 */
#include "RicercheZavo.h"

#include "control/ElenchiSql.h"
#include "framework/lookup/ZavoRicerca.h"
#include "framework/lookup/ZavoRicercheForm.h"
#include "framework/session/ZavoUser.h"
#include "model/ZelmModelData.h"

bool TRicercheZavo::FindCliente(QString& codice) {
    TZavoRicerca r;
    r.NomeTabella = QStringLiteral("CLIENTI");
    r.CodiceProgetto = 537;
    r.SituazioneForm = 5;
    r.SituazioneZavoGrid = 6;
    r.CampiRic.New(QStringLiteral("CODICE"), tr("Codice"));
    r.CampiRic.New(QStringLiteral("RAGSOC"), tr("Rag. Soc."));
    r.CampiRic.New(QStringLiteral("DESCRIZIONESINTETICA"), tr("Sigla"));
    r.CampiRitorno << QStringLiteral("CODICE");
    // An empty code opens the list unpositioned.
    if (!codice.isEmpty())
        r.AddPosizionaCampo({TZavoCampoPos(QStringLiteral("CODICE"), codice)});
    QString result;
    if (!EseguiRicerca(r, FZavoUser->CodiceUtente(), result))
        return false;
    codice = result;
    return true;
}

bool TRicercheZavo::FindZelmModel(int& id) {
    TZavoRicerca r;
    r.NomeTabella = QStringLiteral("ZELMMODEL");
    r.CodiceProgetto = 537;
    r.SituazioneForm = 8;
    r.SituazioneZavoGrid = 9;
    // The titles of the sheet's columns, as the search list shows them.
    for (const char* campo : {"ID", "IDMODEL", "IDVARIANTE", "SIGLACLIENTE", "LAVORAZIONE",
                              "CODICE", "FORMA", "TACCO", "PLATO", "DATA"})
        r.CampiRic.New(QLatin1String(campo), TZelmModelData::Titolo(QLatin1String(campo)));
    // Suspended sheets are never offered.
    r.FiltroRaw().QueryRaw = '(' + CondizioneNonSospesa() + ')';
    r.CampiRitorno << QStringLiteral("ID");
    // Zero stands for no current sheet, so the list is not positioned.
    if (id != 0)
        r.AddPosizionaCampo({TZavoCampoPos(QStringLiteral("ID"), QString::number(id))});
    QString result;
    if (!EseguiRicerca(r, FZavoUser->CodiceUtente(), result))
        return false;
    id = result.toInt(); // not a number: 0
    return true;
}

void InstallaRicercheZavo() {
    // The factory builds one TRicercheZavo for each owner it is handed.
    InstallaRicerche([](QObject* owner) { return new TRicercheZavo(owner); });
}
