// compare: "Confronta" on the read-only card of a sheet with 40 details, 30 options, 30
// preferences and 200 annotations, against another as large (a tenth of its rows different),
// the other sheet picked at once (the lookup answered), until the comparison's window is
// painted; against the same reads (the card's sheet as shown, the other loaded through the
// service), the same comparison, and its rows in a plain QTableView of the window's size,
// painted.
// compare-history: "Com'era il…" on that sheet saved 20 times since the moment picked (a field
// and a detail row each time), until the window is painted; against the service's rebuild, the
// card's sheet as shown, the same comparison, and the plain view.
#include "BenchSupport.h"
#include "Dipinto.h"

#include "HostDb.h"

#include "control/ZelmModelService.h"
#include "framework/core/ScriptedDialogs.h"
#include "framework/db/IBDatabase.h"
#include "framework/session/Ricerche.h"
#include "model/Confronto.h"
#include "view/zelmmodel/ConfrontoForm.h"
#include "view/zelmmodel/FieldControlZelmModel.h"
#include "view/zelmmodel/FrameRicerca.h"
#include "view/zelmmodel/FrameScheda.h"
#include "view/zelmmodel/ZelmModelForm.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <QThread>

namespace {
constexpr int kSinistra = 100, kDestra = 200;

/// The lookup answering with the other sheet at once.
class TRicercaPronta : public TRicerche {
public:
    using TRicerche::TRicerche;
    bool FindCliente(QString&) override { return false; }
    bool FindZelmModel(int& id) override {
        id = kDestra;
        return true;
    }
};

/// Sheet `id` (model `id`, variant 0) with its rows; `diversa` changes a tenth of them.
QStringList Scheda(int id, bool diversa) {
    const QString v = diversa ? QStringLiteral("B") : QStringLiteral("A");
    QStringList sql{
        QStringLiteral("INSERT INTO ZELMMODEL (ID, IDMODEL, IDVARIANTE, CODICECLIENTE, "
                       "SIGLACLIENTE, CODICE, FORMA, DATA, TAGLIAOPERATIVA, SETOPZIONILAVORAZ, "
                       "SETPREFERENZECOMPONENTI, STATUSSCHEDA, QRCODE) VALUES (%1, %1, 0, 'C001', "
                       "'MILANO MODA', 'BENCH-%1', 'F-%2', '2026-01-10', 'D35-42', 1, 50, "
                       "'InPreparazione', 'M%3V000')")
            .arg(id)
            .arg(v)
            .arg(id, 7, 10, QLatin1Char('0'))};
    const auto cambia = [&](int i) { return diversa && i % 10 == 0 ? v : QStringLiteral("A"); };
    for (int i = 1; i <= 40; ++i)
        sql << QStringLiteral("INSERT INTO ZELMMODELDETT (ID, IDMODEL, TIPODETT, D1, D2, D3, D4, "
                              "D5, D6, D7, D8) VALUES (%1, %2, 'Misura %3', '1%4', '2', '3', '4', "
                              "'5', '6', '7', '8')")
                   .arg(id * 1000 + i)
                   .arg(id)
                   .arg(i)
                   .arg(cambia(i));
    for (int i = 1; i <= 30; ++i) {
        sql << QStringLiteral("INSERT INTO ZELMMODELOPZ (ID, IDMODEL, IDVARIANTEMODEL, IDOPZIONE, "
                              "ETICHETTA, DESCRIZIONE) VALUES (%1, %2, 0, 1, 'Opzione %3', "
                              "'Descrizione %3 %4')")
                   .arg(id * 1000 + i)
                   .arg(id)
                   .arg(i)
                   .arg(cambia(i));
        sql << QStringLiteral("INSERT INTO ZELMMODELPREFCOMP (ID, IDMODEL, IDVARIANTEMODEL, "
                              "IDOPZIONE, ETICHETTA) VALUES (%1, %2, 0, 50, 'Preferenza %3')")
                   .arg(id * 1000 + i)
                   .arg(id)
                   .arg(i);
    }
    for (int i = 1; i <= 200; ++i)
        sql << QStringLiteral("INSERT INTO ZELMMODELSTO (ID, IDMODEL, TIPOANNOTAZIONE, "
                              "DATAANNOTAZIONE, ANNOTAZIONE) VALUES (%1, %2, 'Tipo %3', "
                              "DATEADD(%4 DAY TO DATE '2025-01-01'), 'Annotazione %5 %6')")
                   .arg(id * 1000 + i)
                   .arg(id)
                   .arg(i % 7)
                   .arg(i)
                   .arg(i)
                   .arg(cambia(i));
    return sql;
}

/// The direct way to show `righe`: a plain table of the window's size, painted.
void Mostra(const QList<zelm::confronto::TRiga>& righe, const QSize& size, int* mostrate) {
    QStandardItemModel model;
    for (const zelm::confronto::TRiga& r : righe)
        if (r.esito != zelm::confronto::TEsito::Uguale)
            model.appendRow({new QStandardItem(r.sezione), new QStandardItem(r.oggetto),
                             new QStandardItem(r.campo), new QStandardItem(r.sinistra),
                             new QStandardItem(r.destra),
                             new QStandardItem(TFormConfronto::Segno(r.esito))});
    QTableView view;
    view.resize(size);
    view.setModel(&model);
    *mostrate = Dipingi(view) > 0 ? model.rowCount() : 0;
}
} // namespace

int main(int argc, char** argv) {
    OffscreenByDefault();
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const THostFolder host = ProvisionHostFolder(dir + "/compare-host");
    qputenv("ZELM_HOST_DIR", QFile::encodeName(host.root));
    {
        TIBDatabase db;
        db.SetDatabaseName(host.archiveDb);
        db.Open();
        QStringList sql;
        for (int i = 1; i <= 30; ++i)
            sql << QStringLiteral("INSERT INTO ZELMSETPREFERENZECOMPONENTI (NSET, NRIGA, "
                                  "ETICHETTA) VALUES (50, %1, 'Preferenza %1')")
                       .arg(i);
        sql << Scheda(kSinistra, false) << Scheda(kDestra, true);
        RunSqlScript(db, sql.join(";\n") + ";");
    }
    InstallaRicerche([](QObject* owner) { return new TRicercaPronta(owner); });
    TScopedDialogs dialogs;

    auto* form = new TFormZelmModel(1, 1);
    form->resize(1404, 860);
    form->show();
    QApplication::processEvents();
    form->FrameRicerca->FrameZavoGrid->RefreshGrid(QVariant(kSinistra));
    form->Esegui(cmdMostra);
    const auto chiudiFinestre = [&] {
        for (TFormConfronto* f : form->findChildren<TFormConfronto*>())
            delete f;
    };

    // Ours: the command until its window is painted.
    QSize size(1000, 640);
    const auto nostra = [&](const char* name, TZelmModelCommand command) {
        chiudiFinestre();
        QElapsedTimer t;
        t.start();
        form->Esegui(command);
        const QList<TFormConfronto*> aperte = form->findChildren<TFormConfronto*>();
        const int dipinti = aperte.isEmpty() ? 0 : Dipingi(*aperte.front());
        const double s = Seconds(t);
        BenchVerifica(
            name, aperte.size() == 1 && !aperte.front()->RigheMostrate().isEmpty() && dipinti > 0,
            QStringLiteral("la finestra del confronto non si è aperta: %1")
                .arg(dialogs->shown.empty() ? QString() : dialogs->shown.back().text));
        size = aperte.front()->size();
        chiudiFinestre();
        return s;
    };
    const auto diretta = [&](const char* name,
                             const std::function<QList<zelm::confronto::TRiga>()>& leggi) {
        QElapsedTimer t;
        t.start();
        int mostrate = 0;
        Mostra(leggi(), size, &mostrate);
        const double s = Seconds(t);
        BenchVerifica(name, mostrate > 0, QStringLiteral("il riferimento non ha mostrato righe"));
        return s;
    };
    TZelmModelService& service = *form->Service();
    nostra("compare", cmdConfronta); // fonts and styles are loaded once per process
    RunBench(
        "compare", 15, [&](int) { return nostra("compare", cmdConfronta); },
        [&](int) {
            return diretta("compare", [&] {
                service.EndTransaction(false);
                service.StartTransaction();
                const auto sinistra = form->Scheda()->GetContext(); // the card as shown
                const auto destra = service.Load(kDestra);
                return zelm::confronto::Confronta(*sinistra, *destra);
            });
        });

    // The sheet saved 20 times after the moment the user picks.
    form->Esegui(cmdChiudi);
    QThread::msleep(1100); // the moment, a whole second before the first save
    const QDateTime momento = QDateTime::currentDateTime().addMSecs(-600);
    // As the user types it: to the second.
    const QDateTime secondo(momento.date(), QTime(momento.time().hour(), momento.time().minute(),
                                                  momento.time().second()));
    for (int i = 1; i <= 20; ++i) {
        service.EndTransaction(false);
        service.StartTransaction();
        auto c = service.Load(kSinistra);
        c->Model()->SetForma(QStringLiteral("F-%1").arg(i));
        (*c->Dett())[i % 40]->SetD(2, QString::number(i));
        service.Save(*c);
        service.EndTransaction(true);
    }
    form->FrameRicerca->FrameZavoGrid->RefreshGrid(QVariant(kSinistra));
    form->Esegui(cmdMostra);
    const auto risposte = [&] {
        dialogs->dateAnswers = {momento.date()};
        dialogs->textAnswers = {momento.toString(QStringLiteral("HH:mm:ss"))};
    };
    risposte();
    nostra("compare-history", cmdComEra);
    RunBench(
        "compare-history", 15,
        [&](int) {
            risposte();
            return nostra("compare-history", cmdComEra);
        },
        [&](int) {
            return diretta("compare-history", [&] {
                service.EndTransaction(false);
                service.StartTransaction();
                const auto prima = service.ComEra(kSinistra, secondo);
                const auto ora = form->Scheda()->GetContext();
                return zelm::confronto::Confronta(*prima, *ora);
            });
        });
    form->close();
    delete form;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
