// The rows of a list's query in force read whole for a view over all of them (the milestone
// board), a batch at a time so that the view shows its first screen before the last row is read.
#include "ZavoGrid.h"
#include "ZavoQuery.h"

#include "framework/db/DBConnection.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"

struct TZavoGridLettura::TStato {
    std::unique_ptr<TIBTransaction> transazione;
    std::unique_ptr<TIBSQL> sql;
    int campi = 0;
    QVariantList valori;
};

TZavoGridLettura::TZavoGridLettura(std::unique_ptr<TStato> stato) : d(std::move(stato)) {}

// The statement goes before its transaction, which only read.
TZavoGridLettura::~TZavoGridLettura() {
    d->sql.reset();
}

bool TZavoGridLettura::Finita() const {
    return d->sql->Eof();
}

bool TZavoGridLettura::Leggi(int quante, const std::function<void(const QVariantList&)>& riga) {
    TIBSQL& sql = *d->sql;
    for (int n = 0; n < quante && !sql.Eof(); ++n, sql.Next()) {
        d->valori.clear();
        for (int f = 0; f < d->campi; ++f)
            d->valori.append(sql.Fields(f).AsVariant());
        riga(d->valori);
    }
    return !sql.Eof();
}

std::unique_ptr<TZavoGridLettura> TZavoGrid::ApriLettura(const QStringList& campi) const {
    if (!fQuery || !fQuery->Active() || !fQuery->Database() || campi.isEmpty())
        return nullptr;
    TIBDatabase* db = fQuery->Database();
    auto stato = std::make_unique<TZavoGridLettura::TStato>();
    stato->transazione = CreaTransazione(*db, TTipoTransazione::ReadCommitted);
    stato->sql = std::make_unique<TIBSQL>(db, stato->transazione.get());
    stato->sql->ParamCheck = false;
    stato->sql->SetSQL(SoloCampi(fQuery->SQL, campi));
    stato->sql->ExecQuery();
    stato->campi = static_cast<int>(campi.size());
    stato->valori.reserve(stato->campi);
    return std::unique_ptr<TZavoGridLettura>(new TZavoGridLettura(std::move(stato)));
}
