/*
 * A dialog that lists deleted sheets in a grid frame and restores the selected one through the
 * `Ripristina` callable. The constructor builds the grid, its columns and its SQL but does not
 * query; the first `showEvent` runs the first refresh, and later shows reuse that list.
 * `RipristinaCorrente` reads the selected row's key, asks for confirmation and refreshes the list
 * only when the callable reports success. `done` closes the frame before the dialog ends, and the
 * destructor deletes the frame explicitly.
 */
#include "SchedeEliminateForm.h"

#include "control/ElenchiSql.h"
#include "framework/core/Dialogs.h"
#include "framework/core/SlotGuard.h"
#include "framework/grid/FrameZavoGrid.h"
#include "framework/grid/ZavoGrid.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormSchedeEliminate::TFormSchedeEliminate(TSession* session, bool puoRipristinare, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FormSchedeEliminate"));
    setWindowTitle(tr("Schede eliminate"));
    resize(960, 460);
    FrameEliminate = new TFrameZavoGrid(this);
    FrameEliminate->setObjectName(QStringLiteral("FrameEliminate"));
    FrameEliminate->ZavoGrid()->setObjectName(QStringLiteral("GridEliminate"));
    ButtonRipristina = new QPushButton(tr("&Ripristina"), this);
    ButtonRipristina->setObjectName(QStringLiteral("ButtonRipristina"));
    // The restore button stays visible for read-only users but is disabled, and its tooltip then
    // says why instead of describing the restore.
    ButtonRipristina->setToolTip(puoRipristinare ? tr("Riporta la scheda com'era, con i suoi "
                                                      "dettagli, opzioni, preferenze e annotazioni")
                                                 : tr("L'utente ha accesso in sola lettura"));
    ButtonRipristina->setEnabled(puoRipristinare);
    ButtonChiudi = new QPushButton(tr("C&hiudi"), this);
    ButtonChiudi->setObjectName(QStringLiteral("ButtonChiudi"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonRipristina);
    buttons->addWidget(ButtonChiudi);
    auto* layout = new QVBoxLayout(this);
    // Stretch 1 gives the grid all spare height, so the button row keeps its natural size.
    layout->addWidget(FrameEliminate, 1);
    layout->addLayout(buttons);

    FrameEliminate->SetSession(session);
    FrameEliminate->SetSituazione(8);
    FrameEliminate->SetFieldControl(new TFieldControlId(FrameEliminate->Query(), FrameEliminate));
    FrameEliminate->ZavoGrid()->OrdinamentoDefault = OrdinamentoStorico();
    // Titles in the session's language; a stored layout keeps them as written here.
    const auto col = [](const char* titolo, int larghezza) {
        // Each column carries the translated title for display and the untranslated UTF-8 source
        // text; QT_TR_NOOP only marks the literals for extraction, and `tr` translates them here.
        return TZavoGrid::TProgettoColonna{tr(titolo), larghezza, QString::fromUtf8(titolo)};
    };
    FrameEliminate->ZavoGrid()->ProgettoColonne = {
        {"DATAORA", col(QT_TR_NOOP("Eliminata il"), 120)},
        {"UTENTE", col(QT_TR_NOOP("Da"), 120)},
        {"PROGRAMMA", col(QT_TR_NOOP("Programma"), 80)},
        {"IDMODEL", col(QT_TR_NOOP("Modello"), 70)},
        {"IDVARIANTE", col(QT_TR_NOOP("Variante"), 65)},
        {"SIGLACLIENTE", col(QT_TR_NOOP("Cliente"), 120)},
        {"CODICE", col(QT_TR_NOOP("Codice"), 110)},
        {"MODELLO", col(QT_TR_NOOP("Descrizione"), 170)},
        {"ID", {QStringLiteral("ID"), 50}}};
    // The last deletion of every sheet that is not in the archive now.
    FrameEliminate->SQL = SqlSchedeEliminate();

    connect(ButtonRipristina, &QPushButton::clicked, this,
            Guarded([this] { RipristinaCorrente(); }));
    connect(ButtonChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

// The list runs on the session's connection: it goes first.
TFormSchedeEliminate::~TFormSchedeEliminate() {
    delete FrameEliminate;
}

void TFormSchedeEliminate::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // `fAperta` makes the query run only on the first show, so hiding and showing the dialog again
    // does not reload the list.
    if (fAperta)
        return;
    fAperta = true;
    RunGuarded([this] { FrameEliminate->RefreshGrid(); });
}

void TFormSchedeEliminate::RipristinaCorrente() {
    const QVariant id = FrameEliminate->FieldControl()->GetKeyValues();
    // A null key means no row is selected, so there is nothing to restore and the user is warned.
    if (id.isNull()) {
        Dialogs().Warning(tr("Nessuna scheda eliminata selezionata"));
        return;
    }
    if (!Dialogs().Question(tr("Ripristinare la scheda %1?").arg(id.toInt())))
        return;
    // If no `Ripristina` callable is set, confirming does nothing; the list is refreshed only when
    // the restore returns true.
    if (Ripristina && Ripristina(id.toInt()))
        FrameEliminate->RefreshGrid(rmNextRecord);
}

void TFormSchedeEliminate::done(int result) {
    RunGuarded([this] { FrameEliminate->Close(); });
    QDialog::done(result);
}
