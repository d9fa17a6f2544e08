// dates: the short dates users type and the dates of imported cells, and the numbers typed into a
// search. A date accepted is a real day whose day and month are the ones written (no 31/02 rolled
// into March) and reads back from its own text; a number accepted is one the engine reads.
#include "FuzzSupport.h"

#include "framework/core/DataBreve.h"
#include "framework/grid/ZavoGridSql.h"
#include "import/LetturaScheda.h"

#include <QRegularExpression>

namespace {
/// The day and month written first in `text`, when it starts with two numbers.
bool GiornoMeseScritti(const QString& text, int& giorno, int& mese) {
    static const QRegularExpression numeri(QStringLiteral("^\\s*(\\d+)\\D+(\\d+)"));
    const QRegularExpressionMatch m = numeri.match(text);
    if (!m.hasMatch())
        return false;
    giorno = m.captured(1).toInt();
    mese = m.captured(2).toInt();
    return true;
}

void VerificaData(const QString& testo, const QDate& d) {
    if (!d.isValid())
        return;
    FUZZ_CHECK(d.year() >= 1 && d.year() <= 9999, "anno fuori misura");
    FUZZ_CHECK(DataBreve(TestoDataBreve(d)) == d, "la data non torna dal suo testo");
    int giorno = 0, mese = 0;
    if (GiornoMeseScritti(testo, giorno, mese))
        FUZZ_CHECK(giorno == d.day() && mese == d.month(), "data impossibile accettata");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const QString testo = Testo(in, 64);
    VerificaData(testo, DataBreve(testo));
    try {
        VerificaData(testo, DataBreveValida(testo));
    } catch (const EZavoError& e) {
        RifiutoAccettabile(e);
    }
    try {
        const QDate d = NormalizzaData(testo);
        if (d.isValid()) {
            FUZZ_CHECK(DataBreve(TestoDataBreve(d)) == d, "data importata che non torna");
            // The import drops every "OK" the source system writes beside a date first.
            QString scritto = testo.toUpper();
            scritto.remove(QStringLiteral("OK"));
            int giorno = 0, mese = 0;
            if (GiornoMeseScritti(scritto, giorno, mese))
                FUZZ_CHECK(giorno == d.day() && mese == d.month(),
                           "data importata impossibile accettata");
        }
    } catch (const EZavoError& e) {
        RifiutoAccettabile(e);
    }
    try {
        const QString numero = NumeroRicerca(testo);
        bool ok = false;
        numero.toDouble(&ok);
        FUZZ_CHECK(ok, "numero accettato che il motore non legge");
    } catch (const EZavoError& e) {
        RifiutoAccettabile(e);
    }
    return 0;
}
