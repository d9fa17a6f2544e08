// The rows of a list's query in force read whole for a view over all of them (the milestone
// board), apart from the lazily fetched rows the grid shows.
#include "ZavoGrid.h"
#include "ZavoQuery.h"

#include "framework/db/DBConnection.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"

void TZavoGrid::LeggiInVigore(const QStringList& campi,
                              const std::function<void(const QVariantList&)>& riga) const {
    if (!fQuery || !fQuery->Active() || !fQuery->Database() || campi.isEmpty())
        return;
    TIBDatabase* db = fQuery->Database();
    auto tr = CreaTransazione(*db, TTipoTransazione::ReadCommitted);
    TIBSQL sql(db, tr.get());
    sql.ParamCheck = false;
    sql.SetSQL(SoloCampi(fQuery->SQL, campi));
    sql.ExecQuery();
    QVariantList valori;
    valori.reserve(campi.size());
    for (; !sql.Eof(); sql.Next()) {
        valori.clear();
        for (int f = 0; f < campi.size(); ++f)
            valori.append(sql.Fields(f).AsVariant());
        riga(valori);
    }
}
