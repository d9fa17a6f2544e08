/*
 * Reads host reference rows into records by column name, writes only the set rows back, finds a
 * preference by its label and matches a workbook's labels against candidate sets.
 */
#include "ReferenceData.h"

#include "QuenvarHelpers.h"

void TTaglieOperativeData::Read(const TRow& r) {
    FCodice = r.AsString("CODICE");
    FNRiga = r.AsInteger("NRIGA");
    FDescrizione1 = r.AsString("DESCRIZIONE1");
    FDescrizione2 = r.AsString("DESCRIZIONE2");
    FDescrizione3 = r.AsString("DESCRIZIONE3");
    FDescrizione4 = r.AsString("DESCRIZIONE4");
}

void TZelmSetData::Read(const TRow& r) {
    FNSet = r.AsInteger("NSET");
    FNRiga = r.AsInteger("NRIGA");
    FEtichetta = r.AsString("ETICHETTA");
}

// NSET and NRIGA pass false as the last argument of SetIntegerOrNull, where the photo rows pass
// true.
void TZelmSetData::Write(TRow& r) const {
    SetIntegerOrNull(r, "NSET", FNSet, false);
    SetIntegerOrNull(r, "NRIGA", FNRiga, false);
    SetStringOrNull(r, "ETICHETTA", FEtichetta);
}

void TClientiData::Read(const TRow& r) {
    FCodice = r.AsString("CODICE");
    FRagSoc = r.AsString("RAGSOC");
    FDescrizioneSintetica = r.AsString("DESCRIZIONESINTETICA");
}

void TClassificazioneData::Read(const TRow& r) {
    FCodice = r.AsInteger("CODICE");
    FDescrizione = r.AsString("DESCRIZIONE");
    FDescrizione1 = r.AsString("DESCRIZIONE1");
    FCodiceCollegamento = r.AsInteger("CODICECOLLEGAMENTO");
    FDescrizione2 = r.AsString("DESCRIZIONE2");
    FDescrizione3 = r.AsString("DESCRIZIONE3");
}

// Linear scan; with duplicate labels the first wins.
int TZelmSetPreferenzeComponentiDataList::IndexOf(const QString& etichetta) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Etichetta() == etichetta)
            return i;
    return -1;
}

// Label counts must match first; then each pair is compared with the set's label trimmed and case
// ignored, while the wanted labels are used as given. Example: set labels " Base", "TOP" match
// "base", "top" but not " base".
std::optional<int> TrovaSet(const QList<TSetCandidato>& sets, const QStringList& etichette) {
    for (const TSetCandidato& s : sets) {
        if (s.Etichette.size() != etichette.size())
            continue;
        bool same = true;
        for (int i = 0; same && i < etichette.size(); ++i)
            same = s.Etichette[i].trimmed().compare(etichette[i], Qt::CaseInsensitive) == 0;
        if (same)
            return s.NSet;
    }
    return std::nullopt;
}
