// lookup: FindCliente on an archive of 100,000 customers, a session whose lookups already ran
// (their connection open), until the dialog's first screen of rows is painted, against the same
// query's first 250 rows fetched on a connection already open and painted in a plain QTableView
// of the dialog's size. lookup-cold: the first lookup of a new session (the user database read,
// the archive attached) against attaching, fetching the same 250 rows and painting them.
// Both sides check the rows they show.
#include "BenchSupport.h"
#include "Dipinto.h"
#include "TabellaDiretta.h"

#include "HostDb.h"

#include "framework/db/ConnessioniInAttesa.h"
#include "framework/db/DBConnection.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"
#include "framework/grid/FrameZavoGrid.h"
#include "framework/grid/ZavoGrid.h"
#include "framework/grid/ZavoQuery.h"
#include "framework/lookup/ZavoRicercheForm.h"
#include "framework/session/Session.h"
#include "view/ricerche/RicercheZavo.h"

#include <QApplication>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {
constexpr int kRighe = 250; // the lookup's first fetch
const char* const kQuery = "SELECT CODICE,RAGSOC,DESCRIZIONESINTETICA FROM CLIENTI WHERE 1=1 "
                           "ORDER BY CLIENTI.CODICE";

/// Our lookup from the call to its first screen painted; checks it shows the first customers.
double Nostra(const char* name, TSession& session) {
    QElapsedTimer t;
    double s = 0;
    int righe = 0, dipinti = 0;
    QString prima;
    SetOnRicercaAperta([&](TZavoRicercheForm& f) {
        dipinti = Dipingi(f); // the first screen, painted
        s = Seconds(t);
        TZavoQuery* q = f.GridMain->Query();
        righe = q->RecordCount();
        prima = righe > 0 ? q->Value(0, 0).toString() : QString();
        f.ButtonChiudi->click();
    });
    t.start();
    QString codice;
    session.Ricerche()->FindCliente(codice);
    SetOnRicercaAperta({});
    BenchVerifica(name, righe >= kRighe && prima == QLatin1String("C001") && dipinti > 0,
                  QStringLiteral("la ricerca ha mostrato %1 righe, la prima '%2', dipinta %3 volte")
                      .arg(righe)
                      .arg(prima)
                      .arg(dipinti));
    return s;
}

/// The direct way: the query on `db`, its first 250 rows into a model shown in a table view of
/// the dialog's grid's size, opened as the dialog is, painted.
double Diretta(const char* name, TIBDatabase& db, const QSize& size, QElapsedTimer& t) {
    QTableView view;
    view.resize(size);
    view.show();
    auto tr = CreaTransazione(db, TTipoTransazione::ReadCommitted);
    TIBSQL sql(&db, tr.get());
    sql.SetSQL(QString::fromLatin1(kQuery));
    QStandardItemModel model;
    sql.ExecQuery();
    const int n = RigheInModello(sql, kRighe, model);
    view.setModel(&model);
    const int dipinti = Dipingi(view);
    const double s = Seconds(t);
    BenchVerifica(
        name, n == kRighe && model.item(0, 0)->text() == QLatin1String("C001") && dipinti > 0,
        QStringLiteral("il riferimento ha letto %1 righe, dipinto %2 volte").arg(n).arg(dipinti));
    view.setModel(nullptr);
    return s;
}
} // namespace

int main(int argc, char** argv) {
    OffscreenByDefault();
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const THostFolder host = ProvisionHostFolder(dir + "/lookup-host");
    qputenv("ZELM_HOST_DIR", QFile::encodeName(host.root));
    {
        TIBDatabase db;
        ConnettiIBDatabase(db, host.archiveDb);
        TIBTransaction tr(&db);
        tr.StartTransaction();
        TIBSQL sql(&db, &tr);
        sql.ParamCheck = false;
        sql.SetSQL("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 100000) DO BEGIN "
                   "INSERT INTO CLIENTI VALUES ('K' || LPAD(:I, 7, '0'), 'Cliente numero ' || :I, "
                   "'SIGLA ' || :I); I = I + 1; END END");
        sql.ExecQuery();
        tr.Commit();
    }
    InstallaRicercheZavo();
    // The plain view has the dialog's size.
    QSize size(800, 500);
    {
        TSession probe(nullptr, 1);
        SetOnRicercaAperta([&](TZavoRicercheForm& f) {
            size = f.GridMain->size();
            f.ButtonChiudi->click();
        });
        QString codice;
        probe.Ricerche()->FindCliente(codice);
        SetOnRicercaAperta({});
    }
    {
        TSession session(nullptr, 1);
        Nostra("lookup", session); // its lookup connection is open from now on
        TIBDatabase db;
        ConnettiIBDatabase(db, host.archiveDb);
        RunBench(
            "lookup", 15, [&](int) { return Nostra("lookup", session); },
            [&](int) {
                QElapsedTimer t;
                t.start();
                return Diretta("lookup", db, size, t);
            });
    }
    RunBench(
        "lookup-cold", 11,
        [&](int) {
            ConnessioniInAttesa::Chiudi(); // no connection of an earlier lookup to take
            TSession session(nullptr, 1);
            return Nostra("lookup-cold", session);
        },
        [&](int) {
            QElapsedTimer t;
            t.start();
            TIBDatabase db;
            ConnettiIBDatabase(db, host.archiveDb);
            return Diretta("lookup-cold", db, size, t);
        });
    return 0;
}
