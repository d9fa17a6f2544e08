// searchdef: a lookup's search definition, an XML text from the host's tables, into the search
// model. Any text is read or refused in Italian; what was read, written again and read back,
// gives the same text (nothing is lost or invented on the way).
#include "FuzzSupport.h"

#include "framework/lookup/ZavoRicerca.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString xml =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TZavoRicerca ricerca;
    try {
        ricerca.SetStr(xml);
    } catch (const EZavoError& e) {
        RifiutoAccettabile(e);
        return 0;
    }
    const QString scritto = ricerca.GetStr();
    TZavoRicerca riletta;
    try {
        riletta.SetStr(scritto);
    } catch (const EZavoError&) {
        FUZZ_CHECK(false, "il testo scritto non si rilegge");
    }
    FUZZ_CHECK(riletta.GetStr() == scritto, "scritto e riletto non coincidono");
    return 0;
}
