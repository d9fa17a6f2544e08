#include "Calendario.h"

#include <QStringList>

#include <algorithm>

QString NomeTappa(TTappa tappa) {
    switch (tappa) {
    case TTappa::Prototipo:
        return QStringLiteral("Prototipo");
    case TTappa::Campione:
        return QStringLiteral("Campione");
    case TTappa::Sfilata:
        return QStringLiteral("Sfilata");
    case TTappa::TestaDiSerie:
        return QStringLiteral("Testa di serie");
    case TTappa::Produzione:
        return QStringLiteral("Conferma produzione");
    }
    return {};
}

TColonneTappa ColonneTappa(TTappa tappa) {
    switch (tappa) {
    case TTappa::Prototipo:
        return {"DATAPROTOTIPO", "DATACONFERMAPROTOTIPO"};
    case TTappa::Campione:
        return {"DATACAMPIONE", "DATACONFERMACAMPIONE"};
    case TTappa::Sfilata:
        return {"DATASFILATA", "DATACONFERMASFILATA"};
    case TTappa::TestaDiSerie:
        return {"DATATESTADISERIE", "DATACONFERMATESTADISERIE"};
    case TTappa::Produzione:
        return {"", "DATACONFERMAPRODUZIONE"};
    }
    return {"", ""};
}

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
        s.prevista = s.tappa == TTappa::Produzione ? QDate() : date.prevista[t];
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
        s.fuoriOrdine = ultima.isValid() && propria < ultima;
        ultima = std::max(ultima.isValid() ? ultima : propria, propria);
        segni.push_back(s);
    }
    return segni;
}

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
        righe << QStringLiteral("Prevista: %1").arg(data(segno.prevista));
    if (segno.conferma.isValid())
        righe << QStringLiteral("Confermata: %1").arg(data(segno.conferma));
    else if (segno.tappa != TTappa::Produzione)
        righe << QStringLiteral("Non confermata");
    if (segno.giorniRitardo > 0)
        righe << (segno.giorniRitardo == 1
                      ? QStringLiteral("1 giorno di ritardo")
                      : QStringLiteral("%1 giorni di ritardo").arg(segno.giorniRitardo));
    if (segno.fuoriOrdine)
        righe << QStringLiteral("Data anteriore a una tappa precedente");
    return righe.join(QLatin1Char('\n'));
}
