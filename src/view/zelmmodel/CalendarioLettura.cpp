/*
 * Opens one grid reading over a fixed list of columns: six identity fields, then for each
 * milestone its planned-date column (unless the milestone has a confirmation only) and its
 * confirmation column. Leggi unpacks each row by walking the same sequence, so both loops must
 * stay in step.
 */
#include "CalendarioLettura.h"

#include "framework/grid/ZavoGrid.h"

TLetturaCalendario::TLetturaCalendario(const TZavoGrid& grid) {
    QStringList campi{QStringLiteral("ID"),         QStringLiteral("IDMODEL"),
                      QStringLiteral("IDVARIANTE"), QStringLiteral("SIGLACLIENTE"),
                      QStringLiteral("CODICE"),     QStringLiteral("MODELLO")};
    for (const TDescrizioneTappa& t : Tappe()) {
        if (!t.SoloConferma())
            campi << QLatin1String(t.prevista);
        campi << QLatin1String(t.conferma);
    }
    fLettura = grid.ApriLettura(campi);
}

TLetturaCalendario::~TLetturaCalendario() = default;

bool TLetturaCalendario::Leggi(int quante, std::vector<TRigaCalendario>& righe) {
    // When the reading was not opened, this reports the end at once, so callers treat the reading
    // as complete.
    if (!fLettura)
        return false;
    // Index of the first date column, after the six fixed fields.
    constexpr int kPrimaData = 6;
    return fLettura->Leggi(quante, [&](const QVariantList& v) {
        TRigaCalendario r;
        r.id = v[0].toInt();
        r.idModel = v[1].toInt();
        r.idVariante = v[2].toInt();
        r.cliente = v[3].toString();
        r.codice = v[4].toString();
        r.modello = v[5].toString();
        int i = kPrimaData;
        for (size_t t = 0; t < kTappe; ++t) {
            if (!Tappe()[t].SoloConferma())
                r.date.prevista[t] = v[i++].toDate();
            r.date.conferma[t] = v[i++].toDate();
        }
        righe.push_back(std::move(r));
    });
}
