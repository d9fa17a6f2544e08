/*
 * Turns a sheet read from a workbook into the records the archive stores, after checking that its
 * texts fit their columns. Testi pairs each header text, and the workbook's name and folder, with
 * the name of the column it goes to. TestoTroppoLungo walks those pairs against the column table
 * of TZelmModelData and reports the first text that overflows. MappaScheda builds the model
 * record, one detail record per size row, one option record per option and one preference record
 * per marked preference, then hands them all to a new context marked as an import, together with
 * the labels the option and preference sets are matched by.
 */
#include "MappaturaScheda.h"

#include "model/Storico.h"

namespace {
/// The header's texts with the column each goes to.
std::vector<std::pair<const char*, QString>> Testi(const TSchedaXls& s) {
    const TTestataXls& t = s.Testata;
    return {{"SIGLACLIENTE", t.SiglaCliente},
            {"LAVORAZIONE", t.Lavorazione},
            {"CODICE", t.Codice},
            {"FORMA", t.Forma},
            {"TACCO", t.Tacco},
            {"PLATO", t.Plato},
            {"STAGIONE", t.Stagione},
            {"TIPO", t.Tipo},
            {"MODOLAVORAZIONE", t.ModoLavorazione},
            {"MODELLO", t.Modello},
            {"LINEA", t.Linea},
            {"INDUSTRIALIZZATORE", t.Industrializzatore},
            {"NOTEVARIE", t.NoteVarie},
            {"NOTECUOIO", t.NoteCuoio},
            {"NOTECAMP", t.NoteCamp},
            {"NOMEFILE", s.NomeFile},
            {"PERCORSOFILE", s.PercorsoFile}};
}
} // namespace

// Stops at the first overflowing pair in Testi's order, so only one text is reported per sheet; a
// name the column table does not know (Colonna gives null) is skipped. Example: a 25-character
// text in a 20-character column gives "… è lungo 25 caratteri, l'archivio ne registra al massimo
// 20".
QString TestoTroppoLungo(const TSchedaXls& scheda) {
    for (const auto& [nome, valore] : Testi(scheda)) {
        const TColonna* colonna = TZelmModelData::Colonna(QLatin1String(nome));
        // A note (length 0) takes any text.
        if (colonna && colonna->lunghezza > 0 && valore.size() > colonna->lunghezza)
            return QStringLiteral("Errore insert ZELMMODEL: il valore di %1 è lungo %2 caratteri, "
                                  "l'archivio ne registra al massimo %3")
                .arg(QLatin1String(nome))
                .arg(valore.size())
                .arg(colonna->lunghezza);
    }
    return QString();
}

TSchedaMappata MappaScheda(const TSchedaXls& s) {
    const TTestataXls& t = s.Testata;
    auto m = std::make_unique<TZelmModelData>();
    m->SetIdVariante(0);
    m->SetSiglaCliente(t.SiglaCliente);
    m->SetLavorazione(t.Lavorazione);
    m->SetCodice(t.Codice);
    m->SetForma(t.Forma);
    m->SetTacco(t.Tacco);
    m->SetPlato(t.Plato);
    m->SetData(t.Data);
    m->SetStagione(t.Stagione);
    m->SetTipo(t.Tipo);
    m->SetModoLavorazione(t.ModoLavorazione);
    m->SetModello(t.Modello);
    m->SetLinea(t.Linea);
    m->SetIndustrializzatore(t.Industrializzatore);
    // The milestones the workbook has labels for; the others keep what the sheet has.
    for (const TDescrizioneTappa& tappa : Tappe()) {
        // The milestone's own enum value indexes TDateTappe's arrays; a row whose workbook label
        // is nullptr (Produzione's planned date) leaves that column untouched.
        const auto i = static_cast<size_t>(tappa.tappa);
        if (tappa.foglio)
            m->SetDataColonna(tappa.prevista, t.Tappe.prevista[i]);
        if (tappa.foglioConferma)
            m->SetDataColonna(tappa.conferma, t.Tappe.conferma[i]);
    }
    m->SetNoteVarie(t.NoteVarie);
    m->SetNoteCuoio(t.NoteCuoio);
    m->SetNoteCamp(t.NoteCamp);
    m->SetNomeFile(s.NomeFile);
    m->SetPercorsoFile(s.PercorsoFile);

    auto dett = std::make_unique<TZelmModelDettDataList>();
    for (const TRigaDettaglio& riga : s.Taglie.Righe) {
        auto d = std::make_unique<TZelmModelDettData>();
        d->SetTipoDett(riga.Nome);
        // Sizes past the row's last value stay empty (NULL in the archive).
        for (int i = 0; i < riga.Dati.size() && i < TZelmModelDettData::kSizes; ++i)
            d->SetD(i + 1, riga.Dati[i]);
        dett->Add(std::move(d));
    }

    TSchedaMappata out;
    auto opz = std::make_unique<TZelmModelOpzDataList>();
    for (const TSetOpzioniItem& o : s.Opzioni) {
        auto r = std::make_unique<TZelmModelOpzData>();
        // Identifiers stay 0 here; the archive gives the real ones when it stores the context.
        r->SetIdVarianteModel(0);
        r->SetEtichetta(o.Etichetta);
        r->SetDescrizione(o.Descrizione);
        opz->Add(std::move(r));
        // Every option's label is collected, one per option, in the sheet's order.
        out.EtichetteOpzioni << o.Etichetta;
    }
    auto pref = std::make_unique<TZelmModelPrefCompDataList>();
    for (const TPreferenzeComp& p : s.Preferenze) {
        // The label is taken before the Presente test, so an unmarked preference still counts in
        // the set's labels while getting no record.
        out.EtichettePreferenze << p.Etichetta;
        if (!p.Presente)
            continue;
        auto r = std::make_unique<TZelmModelPrefCompData>();
        r->SetIdVarianteModel(0);
        r->SetEtichetta(p.Etichetta);
        pref->Add(std::move(r));
    }

    out.Contesto = std::make_unique<TZelmModelContext>();
    out.Contesto->SetModel(std::move(m));
    out.Contesto->SetDett(std::move(dett));
    out.Contesto->SetOpz(std::move(opz));
    out.Contesto->SetPrefComp(std::move(pref));
    // An empty annotation list: the import adds no annotations of its own.
    out.Contesto->SetSto(std::make_unique<TZelmModelStoDataList>());
    out.Contesto->OperazioneStorico = zelm::storico::kImport;
    return out;
}
