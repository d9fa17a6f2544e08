/*
 * Holds the milestone table and derives the board's marks from a sheet's dates. SegniTappe walks
 * the milestones in order, skips those without any date, and gives each the rest a state on the
 * given day, its days of delay and whether its own date falls before the latest earlier one.
 * ContaTappe counts those marks over a list, DescriviSegno writes one mark's tooltip, and
 * EstensioneDate scans the raw dates for the board's span. All texts go through the "Tappe"
 * translation context.
 */
#include "Calendario.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

// Rows are in enum order, since Tappa() indexes this array by the enum value. Produzione's
// planned-date column, printed label and workbook label are nullptr, which is what makes its
// SoloConferma() true.
const std::array<TDescrizioneTappa, kTappe>& Tappe() {
    static const std::array<TDescrizioneTappa, kTappe> tappe = {{
        {TTappa::Prototipo, QT_TRANSLATE_NOOP("Tappe", "Prototipo"), "Prototipo", "DATAPROTOTIPO",
         "DATACONFERMAPROTOTIPO", 0x1f6fb4, QT_TRANSLATE_NOOP("Tappe", "Prototipo"),
         QT_TRANSLATE_NOOP("Tappe", "PROTOTIPO"), QT_TRANSLATE_NOOP("Tappe", "CONFERMA PROTOTIPO"),
         "PROTOTIPO", "CONFERMA PROTOTIPO"},
        {TTappa::Campione, QT_TRANSLATE_NOOP("Tappe", "Campione"), "Campione", "DATACAMPIONE",
         "DATACONFERMACAMPIONE", 0x2e8b3a, QT_TRANSLATE_NOOP("Tappe", "Campione"),
         QT_TRANSLATE_NOOP("Tappe", "CAMPIONE"), QT_TRANSLATE_NOOP("Tappe", "CONFERMA CAMPIONE"),
         "CAMPIONE", "CONFERMA CAMPIONE"},
        {TTappa::Sfilata, QT_TRANSLATE_NOOP("Tappe", "Sfilata"), "Sfilata", "DATASFILATA",
         "DATACONFERMASFILATA", 0x834fb0, QT_TRANSLATE_NOOP("Tappe", "Sfilata"),
         QT_TRANSLATE_NOOP("Tappe", "SFILATA"), QT_TRANSLATE_NOOP("Tappe", "CONFERMA SFILATA"),
         "SFILATA", "CONFERMA SFILATA"},
        {TTappa::TestaDiSerie, QT_TRANSLATE_NOOP("Tappe", "Testa di serie"), "TestaDiSerie",
         "DATATESTADISERIE", "DATACONFERMATESTADISERIE", 0xe07b10,
         QT_TRANSLATE_NOOP("Tappe", "Testa di serie"), QT_TRANSLATE_NOOP("Tappe", "TESTA DI SERIE"),
         QT_TRANSLATE_NOOP("Tappe", "CONFERMA T. DI SERIE"), "TESTA DI SERIE",
         "CONFERMA T. DI SERIE"},
        {TTappa::Produzione, QT_TRANSLATE_NOOP("Tappe", "Conferma produzione"), "Produzione",
         nullptr, "DATACONFERMAPRODUZIONE", 0x5d4037,
         QT_TRANSLATE_NOOP("Tappe", "Conferma produzione"), nullptr,
         QT_TRANSLATE_NOOP("Tappe", "CONFERMA PROD"), nullptr, "CONFERMA PROD."},
    }};
    return tappe;
}

QString NomeTappa(TTappa tappa) {
    return TestoTappa(Tappa(tappa).nome);
}

QString TestoTappa(const char* testo) {
    return QCoreApplication::translate("Tappe", testo);
}

// With one valid date, Inizio and Fine both return it; with neither, both are null.
QDate TSegnoTappa::Inizio() const {
    if (!prevista.isValid())
        return conferma;
    if (!conferma.isValid())
        return prevista;
    return std::min(prevista, conferma);
}

QDate TSegnoTappa::Fine() const {
    if (!prevista.isValid())
        return conferma;
    if (!conferma.isValid())
        return prevista;
    return std::max(prevista, conferma);
}

std::vector<TSegnoTappa> SegniTappe(const TDateTappe& date, QDate oggi) {
    std::vector<TSegnoTappa> segni;
    QDate ultima; // the latest date of the milestones before this one
    for (int t = 0; t < kTappe; ++t) {
        TSegnoTappa s;
        s.tappa = static_cast<TTappa>(t);
        // A confirmation-only milestone ignores any planned date left in its array slot.
        s.prevista = Tappa(s.tappa).SoloConferma() ? QDate() : date.prevista[t];
        s.conferma = date.conferma[t];
        if (!s.prevista.isValid() && !s.conferma.isValid())
            continue;
        if (s.conferma.isValid()) {
            s.stato = TStatoTappa::Confermata;
            if (s.prevista.isValid())
                s.giorniRitardo =
                    static_cast<int>(std::max<qint64>(0, s.prevista.daysTo(s.conferma)));
        } else if (s.prevista < oggi) {
            s.stato = TStatoTappa::InRitardo;
            s.giorniRitardo = static_cast<int>(s.prevista.daysTo(oggi));
        } else {
            s.stato = TStatoTappa::DaVenire;
        }
        // The milestone's own date is the planned one where there is one.
        const QDate propria = s.prevista.isValid() ? s.prevista : s.conferma;
        // Compared against the latest date seen so far, not only the previous milestone's. With
        // Prototipo on 10 May, Campione on 1 May and Sfilata on 5 May, both Campione and Sfilata
        // are out of order.
        s.fuoriOrdine = ultima.isValid() && propria < ultima;
        // Keeps the maximum own date so far; on the first dated milestone it simply takes that
        // date.
        ultima = std::max(ultima.isValid() ? ultima : propria, propria);
        segni.push_back(s);
    }
    return segni;
}

// Every mark's state is one of the three counted, since SegniTappe skips milestones without dates;
// the Nessuna case only keeps the switch complete.
std::array<TConteggioTappa, kTappe> ContaTappe(const std::vector<TRigaCalendario>& righe,
                                               QDate oggi) {
    std::array<TConteggioTappa, kTappe> conti{};
    for (const TRigaCalendario& r : righe)
        for (const TSegnoTappa& s : SegniTappe(r.date, oggi)) {
            TConteggioTappa& c = conti[static_cast<size_t>(s.tappa)];
            switch (s.stato) {
            case TStatoTappa::Confermata:
                ++c.confermate;
                break;
            case TStatoTappa::InRitardo:
                ++c.inRitardo;
                break;
            case TStatoTappa::DaVenire:
                ++c.daVenire;
                break;
            case TStatoTappa::Nessuna:
                break;
            }
        }
    return conti;
}

// Reads the arrays directly, so Produzione's planned slot is included here even though SegniTappe
// ignores it.
std::pair<QDate, QDate> EstensioneDate(const std::vector<TRigaCalendario>& righe) {
    QDate prima, ultima;
    const auto tieni = [&](QDate d) {
        if (!d.isValid())
            return;
        if (!prima.isValid() || d < prima)
            prima = d;
        if (!ultima.isValid() || d > ultima)
            ultima = d;
    };
    for (const TRigaCalendario& r : righe)
        for (int t = 0; t < kTappe; ++t) {
            tieni(r.date.prevista[t]);
            tieni(r.date.conferma[t]);
        }
    return {prima, ultima};
}

QString DescriviSegno(const TSegnoTappa& segno) {
    const auto data = [](QDate d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    QStringList righe{NomeTappa(segno.tappa)};
    if (segno.prevista.isValid())
        righe << QCoreApplication::translate("Tappe", "Prevista: %1").arg(data(segno.prevista));
    if (segno.conferma.isValid())
        righe << QCoreApplication::translate("Tappe", "Confermata: %1").arg(data(segno.conferma));
    else if (!Tappa(segno.tappa).SoloConferma())
        righe << QCoreApplication::translate("Tappe", "Non confermata");
    if (segno.giorniRitardo > 0)
        righe << QCoreApplication::translate("Tappe", "%n giorni di ritardo", nullptr,
                                             segno.giorniRitardo);
    if (segno.fuoriOrdine)
        righe << QCoreApplication::translate("Tappe", "Data anteriore a una tappa precedente");
    return righe.join(QLatin1Char('\n'));
}
