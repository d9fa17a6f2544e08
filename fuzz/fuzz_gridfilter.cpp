// gridfilter: a list's search (F5 on a column, and the all-columns search) from what a user
// types into the statement. Whatever is typed, every literal is closed and nothing of it stands
// outside a literal: the statement's shape is the product's own.
#include "FuzzSupport.h"

#include "framework/grid/ZavoGridSql.h"

namespace {
void Verifica(const QString& sql) {
    bool chiuso = false;
    const QString fuori = FuoriDaiLetterali(sql, chiuso);
    FUZZ_CHECK(chiuso, "un letterale resta aperto");
    FUZZ_CHECK(SoloSintassi(fuori), "testo digitato fuori dai letterali");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const auto classe = static_cast<TClasseCampo>(in.ConsumeIntegralInRange<int>(0, 4));
    TParametriRicerca p;
    p.tipo = in.ConsumeIntegralInRange<int>(0, 2);
    p.upper = in.ConsumeBool();
    p.ordinamento = in.ConsumeIntegralInRange<int>(0, 2);
    p.data1 = Testo(in, 24);
    p.data2 = Testo(in, 24);
    const bool haWhere = in.ConsumeBool();
    p.testo = Testo(in, 4096);
    const QString origin = QStringLiteral("ZELMMODEL.CODICE");
    try {
        if (RicercaApplicabile(classe, p)) {
            Verifica(CondizioneRicerca(classe, origin, p, haWhere));
            Verifica(OrdinamentoRicerca(classe, origin, p));
        }
    } catch (const EZavoError& e) {
        RifiutoAccettabile(e);
    }
    try {
        const QStringList base{QStringLiteral("SELECT * FROM ZELMMODEL"),
                               QStringLiteral("WHERE ID IS NOT NULL")};
        const QStringList righe = RicercaGenericaLines(base,
                                                       {{origin, clTesto},
                                                        {QStringLiteral("ZELMMODEL.ID"), clNumero},
                                                        {QStringLiteral("ZELMMODEL.DATA"), clData}},
                                                       p.testo);
        Verifica(righe.mid(base.size()).join(QLatin1Char(' ')));
    } catch (const EZavoError& e) {
        RifiutoAccettabile(e);
    }
    return 0;
}
