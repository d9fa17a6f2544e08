// open: from the entry-point call to the model-sheet window painted with the first screen of its
// search list (embedded databases), against opening the same two connections and running the
// same reads and writes directly on the access layer (user row, "Archivio" parameter, handle
// report, placement read, the list's stored layout and the first rows of its query shown in a
// plain table view of the window's size, painted).
#include "BenchSupport.h"
#include "TabellaDiretta.h"

#include "HostDb.h"
#include "HostLoader.h"

#include "framework/db/DBConnection.h"
#include "framework/db/DbHelpers.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>

namespace {
double Ours(THostLoader& loader) {
    QElapsedTimer t;
    t.start();
    const bool called = loader.Call("ShowZelmModelFormX", 1, 1);
    QApplication::processEvents();
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) {
            w->repaint(); // the search page's first screen of rows, painted
            ++shown;
        }
    const double s = Seconds(t);
    BenchVerifica("open", called && shown == 1,
                  QStringLiteral("la finestra non si è aperta: %1").arg(loader.LastError()));
    QApplication::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return s;
}

double Anchor(const THostFolder& host) {
    QElapsedTimer t;
    t.start();
    TIBDatabase user;
    ConnettiIBDatabase(user, host.userDb);
    QString archivio;
    {
        TIBTransaction tr(&user);
        tr.StartTransaction();
        TIBSQL q(&user, &tr);
        q.ParamCheck = false;
        q.SetSQL("SELECT * FROM UTENTI WHERE CODICE=1");
        q.ExecQuery();
        const QString ditta = q.FieldByName("DITTA").AsString();
        q.ParamCheck = true;
        q.SetSQL("SELECT VALORE FROM TABTREBON WHERE UTENTE=1 AND INTESTAZIONE=:I AND "
                 "PARAMETRO=:P");
        q.ParamByName("I").SetString(ditta);
        q.ParamByName("P").SetString("Archivio");
        q.ExecQuery();
        archivio = q.Fields(0).AsString();
    }
    TIBDatabase archive;
    ConnettiIBDatabase(archive, archivio);
    {
        auto tr = CreaTransazione(user, TTipoTransazione::Snapshot);
        TIBSQL q(&user, tr.get());
        q.SetSQL("UPDATE SELBALOGFUNZ SET HANDLEFINESTRA=1 WHERE IDFINESTRA=1");
        q.ExecQuery();
        tr->Commit();
    }
    {
        auto tr = CreaTransazione(archive, TTipoTransazione::ReadCommitted);
        TIBSQL q(&archive, tr.get());
        q.SetSQL("SELECT * FROM STOPOS1 WHERE CODICESITUAZIONE=1 AND CODICEUTENTE=1 AND "
                 "CODICEPROGETTO=537");
        q.ExecQuery();
        q.SetSQL("SELECT * FROM STOASP1 WHERE CODICESITUAZIONE=2 AND CODICEUTENTE=1 AND "
                 "CODICEPROGETTO=537");
        q.ExecQuery();
        for (; !q.Eof(); q.Next()) {
        }
        q.SetSQL("SELECT * FROM ZELMMODEL WHERE ID IS NOT NULL AND STATUSSCHEDA IS DISTINCT "
                 "FROM 'Sospesa'");
        q.ExecQuery();
        // The rows in a plain table view of the window's size, shown and painted.
        QStandardItemModel model;
        RigheInModello(q, 250, model);
        BenchVerifica("open", model.rowCount() > 0, QStringLiteral("il riferimento non ha righe"));
        QTableView view;
        view.setModel(&model);
        view.resize(1404, 860);
        view.show();
        QApplication::processEvents();
        view.repaint();
    }
    return Seconds(t);
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const THostFolder host = ProvisionHostFolder(dir + "/open-host");
    qputenv("ZELM_HOST_DIR", QFile::encodeName(host.root));
    THostLoader loader;
    if (!loader.Load(ZELM_PLUGIN_PATH)) {
        std::fprintf(stderr, "open: %s\n", qPrintable(loader.ErrorString()));
        return 1;
    }
    Ours(loader); // first show loads fonts and styles once per process: not what is measured
    Anchor(host);
    RunBench(
        "open", 15, [&](int) { return Ours(loader); }, [&](int) { return Anchor(host); });
    return 0;
}
