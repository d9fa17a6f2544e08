// workbook: the import's reading of a sheet's cells (as the office gives them, CSV of the texts
// shown) into the neutral sheet rows. Any grid gives rows or an Italian refusal, never a crash
// and never a loop that does not end (libFuzzer's -timeout).
#include "FuzzSupport.h"

#include "import/FoglioXls.h"
#include "import/LetturaScheda.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TFoglioXls foglio = TFoglioXls::DaCsv(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    try {
        const TTestataXls testata = LeggiTestata(foglio);
        FUZZ_CHECK(!testata.SiglaCliente.isEmpty(), "testata letta senza cliente");
    } catch (const EZavoError& e) {
        RifiutoAccettabile(e);
    }
    try {
        const TTaglieXls taglie = LeggiTaglie(foglio);
        for (const TRigaDettaglio& r : taglie.Righe)
            FUZZ_CHECK(r.Dati.size() <= TFoglioXls::kColonne, "più dati che colonne");
        LeggiOpzioni(foglio);
        LeggiPreferenze(foglio);
    } catch (const EZavoError& e) {
        RifiutoAccettabile(e);
    }
    for (int c = 0; c < TFoglioXls::kColonne; ++c)
        for (int r = 0; r < TFoglioXls::kRighe; r += 7)
            FUZZ_CHECK(foglio.Larghezza(c, r) >= 1, "larghezza di un'area minore di 1");
    return 0;
}
