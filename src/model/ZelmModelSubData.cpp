/*
 * Declares the columns of the four sub-record tables (details, options, preferences and
 * annotations) and the lists' lookups by text. Each type's Campi is built once, its Tabella is
 * made from it, and Read, Write and the header's StessiValori all walk those same entries. The
 * details table ends with a series of 17 size columns, all bound to one array member by index.
 */
#include "ZelmModelSubData.h"

#include <QCoreApplication>

namespace {
// The columns of the four tables. Titles are what a person reads for the column (the card's
// panels, the history); identifiers and keys are the program's, never edited.
TColonna Chiave(const char* nome, const char* titolo, bool nullSeZero = false) {
    // An integer column that nobody edits, with the same two trailing false flags as the sheet's
    // ZELM_CHIAVE. IDOPZIONE is the only caller that passes `nullSeZero` as true.
    return {nome, TColonna::Intero, 0, nullSeZero, titolo, false, false};
}
TColonna Testo(const char* nome, int lunghezza, const char* titolo) {
    return {nome, TColonna::Testo, lunghezza, false, titolo};
}
/// A set's label: the set gives it, the card only shows it.
TColonna EtichettaDelSet() {
    // Shared by options and preferences. The length 30 matches their ZELM_TEXT(Etichetta, 30).
    return {
        "ETICHETTA", TColonna::Testo, 30, false, QT_TRANSLATE_NOOP("Colonne", "Etichetta"), false,
        false};
}
} // namespace

// --- details --------------------------------------------------------------------------------

const std::vector<TCampo<TZelmModelDettData, TZelmModelDettData::kSizes>>&
TZelmModelDettData::Campi() {
    using C = TCampo<TZelmModelDettData, kSizes>;
    static const std::vector<C> campi = [] {
        // The three fixed columns come first; the size columns follow in order.
        std::vector<C> c{
            {Chiave("ID", QT_TRANSLATE_NOOP("Colonne", "ID")), &TZelmModelDettData::FId},
            {Chiave("IDMODEL", QT_TRANSLATE_NOOP("Colonne", "N. modello")),
             &TZelmModelDettData::FIdModel},
            {Testo("TIPODETT", 30, QT_TRANSLATE_NOOP("Colonne", "Tipo dettaglio")), nullptr,
             &TZelmModelDettData::FTipoDett}};
        // One column per size of the range, D1..D17, five characters each.
        static const std::array<QByteArray, kSizes> nomi = [] {
            std::array<QByteArray, kSizes> n;
            for (int i = 0; i < kSizes; ++i)
                n[static_cast<size_t>(i)] = "D" + QByteArray::number(i + 1);
            return n;
        }();
        static const std::array<QByteArray, kSizes> titoli = [] {
            std::array<QByteArray, kSizes> t;
            for (int i = 0; i < kSizes; ++i)
                t[static_cast<size_t>(i)] = "Taglia " + QByteArray::number(i + 1);
            return t;
        }();
        for (int i = 0; i < kSizes; ++i) {
            // Testo keeps only const char* pointers into `nomi` and `titoli`. That is why both
            // arrays are static: they must outlive this lambda and the table built from it.
            C d{Testo(nomi[static_cast<size_t>(i)].constData(), 5,
                      titoli[static_cast<size_t>(i)].constData())};
            // The entry binds to FD[i] instead of a member of its own, so column D1 is FD[0], the
            // value D(1) returns.
            d.serie = &TZelmModelDettData::FD;
            d.indice = i;
            c.push_back(d);
        }
        return c;
    }();
    return campi;
}

const TTabella& TZelmModelDettData::Tabella() {
    static const TTabella t = TabellaDi("ZELMMODELDETT", Campi());
    return t;
}

void TZelmModelDettData::Read(const TRow& r) {
    LeggiCampi(*this, r, Campi());
}

void TZelmModelDettData::Write(TRow& r) const {
    ScriviCampi(*this, r, Campi());
}

void TZelmModelDettData::ValidateTipoDett(const QString& value) {
    // The limit counts QString characters: 30 passes and 31 throws.
    if (value.size() > 30)
        throw EZavoError(tr("\"%1\" supera la dimensione massima (30 car.)").arg(value));
}

// --- options --------------------------------------------------------------------------------

const std::vector<TCampo<TZelmModelOpzData>>& TZelmModelOpzData::Campi() {
    // The columns in table order, which is also the order of reading, writing and upserting.
    static const std::vector<TCampo<TZelmModelOpzData>> campi = {
        {Chiave("ID", QT_TRANSLATE_NOOP("Colonne", "ID")), &TZelmModelOpzData::FId},
        {Chiave("IDMODEL", QT_TRANSLATE_NOOP("Colonne", "N. modello")),
         &TZelmModelOpzData::FIdModel},
        {Chiave("IDVARIANTEMODEL", QT_TRANSLATE_NOOP("Colonne", "Variante")),
         &TZelmModelOpzData::FIdVarianteModel},
        {Chiave("IDOPZIONE", QT_TRANSLATE_NOOP("Colonne", "N. opzione"), true),
         &TZelmModelOpzData::FIdOpzione},
        {EtichettaDelSet(), nullptr, &TZelmModelOpzData::FEtichetta},
        {Testo("DESCRIZIONE", 50, QT_TRANSLATE_NOOP("Colonne", "Descrizione")), nullptr,
         &TZelmModelOpzData::FDescrizione},
    };
    return campi;
}

const TTabella& TZelmModelOpzData::Tabella() {
    static const TTabella t = TabellaDi("ZELMMODELOPZ", Campi());
    return t;
}

void TZelmModelOpzData::Read(const TRow& r) {
    LeggiCampi(*this, r, Campi());
}

void TZelmModelOpzData::Write(TRow& r) const {
    ScriviCampi(*this, r, Campi());
}

// --- preferences ----------------------------------------------------------------------------

const std::vector<TCampo<TZelmModelPrefCompData>>& TZelmModelPrefCompData::Campi() {
    // The same columns as the options minus DESCRIZIONE. IDOPZIONE here is titled as the
    // preference's number.
    static const std::vector<TCampo<TZelmModelPrefCompData>> campi = {
        {Chiave("ID", QT_TRANSLATE_NOOP("Colonne", "ID")), &TZelmModelPrefCompData::FId},
        {Chiave("IDMODEL", QT_TRANSLATE_NOOP("Colonne", "N. modello")),
         &TZelmModelPrefCompData::FIdModel},
        {Chiave("IDVARIANTEMODEL", QT_TRANSLATE_NOOP("Colonne", "Variante")),
         &TZelmModelPrefCompData::FIdVarianteModel},
        {Chiave("IDOPZIONE", QT_TRANSLATE_NOOP("Colonne", "N. preferenza"), true),
         &TZelmModelPrefCompData::FIdOpzione},
        {EtichettaDelSet(), nullptr, &TZelmModelPrefCompData::FEtichetta},
    };
    return campi;
}

const TTabella& TZelmModelPrefCompData::Tabella() {
    static const TTabella t = TabellaDi("ZELMMODELPREFCOMP", Campi());
    return t;
}

void TZelmModelPrefCompData::Read(const TRow& r) {
    LeggiCampi(*this, r, Campi());
}

void TZelmModelPrefCompData::Write(TRow& r) const {
    ScriviCampi(*this, r, Campi());
}

// --- annotations ----------------------------------------------------------------------------

const std::vector<TCampo<TZelmModelStoData>>& TZelmModelStoData::Campi() {
    static const std::vector<TCampo<TZelmModelStoData>> campi = {
        {Chiave("ID", QT_TRANSLATE_NOOP("Colonne", "ID")), &TZelmModelStoData::FId},
        {Chiave("IDMODEL", QT_TRANSLATE_NOOP("Colonne", "N. modello")),
         &TZelmModelStoData::FIdModel},
        {Testo("TIPOANNOTAZIONE", 30, QT_TRANSLATE_NOOP("Colonne", "Tipo")), nullptr,
         &TZelmModelStoData::FTipoAnnotazione},
        {{"DATAANNOTAZIONE", TColonna::Data, 10, false, QT_TRANSLATE_NOOP("Colonne", "Data")},
         nullptr,
         nullptr,
         &TZelmModelStoData::FDataAnnotazione},
        {Testo("ANNOTAZIONE", 128, QT_TRANSLATE_NOOP("Colonne", "Annotazione")), nullptr,
         &TZelmModelStoData::FAnnotazione},
    };
    return campi;
}

const TTabella& TZelmModelStoData::Tabella() {
    static const TTabella t = TabellaDi("ZELMMODELSTO", Campi());
    return t;
}

void TZelmModelStoData::Read(const TRow& r) {
    LeggiCampi(*this, r, Campi());
}

void TZelmModelStoData::Write(TRow& r) const {
    ScriviCampi(*this, r, Campi());
}

// --- lists ----------------------------------------------------------------------------------
int TZelmModelDettDataList::IndexOf(const QString& tipoDett) const {
    // A linear scan that returns the first match, so with duplicate types the later rows are never
    // found.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->TipoDett() == tipoDett)
            return i;
    return -1;
}

int TZelmModelPrefCompDataList::IndexOf(const QString& etichetta) const {
    // An exact, case-sensitive comparison of labels; the first match wins and -1 is returned when
    // no label matches.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Etichetta() == etichetta)
            return i;
    return -1;
}
