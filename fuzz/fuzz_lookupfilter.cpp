// lookupfilter: a lookup's filter boxes from what a user types into the lookup's query, for
// every kind of column. Every literal is closed and nothing typed stands outside one.
#include "FuzzSupport.h"

#include "framework/lookup/ZavoRicercaSql.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    static const char* const kTipi[] = {"VARCHAR", "CHAR",   "INTEGER", "SMALLINT",  "BIGINT",
                                        "NUMERIC", "DOUBLE", "DATE",    "TIMESTAMP", "BLOB"};
    const QString tipo = QLatin1String(kTipi[in.ConsumeIntegralInRange<size_t>(0, 9)]);
    const QString testo = Testo(in, 4096);
    try {
        const QString condizione = CondizioneFiltro(QStringLiteral("CODICE"), tipo, testo);
        bool chiuso = false;
        const QString fuori = FuoriDaiLetterali(condizione, chiuso);
        FUZZ_CHECK(chiuso, "un letterale resta aperto");
        FUZZ_CHECK(SoloSintassi(fuori), "testo digitato fuori dai letterali");
        std::vector<TColonnaRicerca> colonne(1);
        colonne[0].nome = QStringLiteral("CODICE");
        colonne[0].tipo = tipo;
        const QString query = QueryRicerca(QStringLiteral("CLIENTI"), colonne,
                                           {{QStringLiteral("CODICE"), testo}}, nullptr);
        const QString fuoriQuery = FuoriDaiLetterali(query, chiuso);
        FUZZ_CHECK(chiuso, "un letterale della query resta aperto");
        FUZZ_CHECK(SoloSintassi(fuoriQuery), "testo digitato fuori dai letterali della query");
    } catch (const EZavoError& e) {
        RifiutoAccettabile(e);
    }
    return 0;
}
