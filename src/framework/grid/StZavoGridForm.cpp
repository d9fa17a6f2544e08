/*
 * A print-options dialog for one grid print job, which it holds by reference. It edits the heading
 * lines and their alignment, the page orientation, page numbering, truncation of texts, forcing of
 * the last column and the data font size. Applica copies the widgets into the job's fields. The
 * preview button and the context-menu action both call Applica first, then ask the job to print,
 * with true for the preview and false for editing the report. Nothing reaches the job until one of
 * those two runs, so closing straight away leaves it as the caller built it.
 */
#include "StZavoGridForm.h"

#include "ZavoGridStampa.h"

#include "framework/core/Dialogs.h"
#include "framework/core/SlotGuard.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// fJob is a reference, so the caller's job must outlive the dialog; ApriStampa keeps it on the
// stack around a blocking exec.
TStZavoGridForm::TStZavoGridForm(TZavoGridStampa& job, QWidget* parent)
    : QDialog(parent), fJob(job) {
    setObjectName(QStringLiteral("StZavoGridForm"));
    setWindowTitle(tr("Stampa ") + job.Tabella);
    // Removes the title bar's context-help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Each radio button is parented to the dialog and joined to one exclusive group, so there is
    // one choice per group even though the buttons sit in different layouts.
    auto radio = [this](const char* name, const QString& text, QButtonGroup* group) {
        auto* r = new QRadioButton(text, this);
        r->setObjectName(QLatin1String(name));
        group->addButton(r);
        return r;
    };
    auto check = [this](const char* name, const QString& text) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(QLatin1String(name));
        return c;
    };

    auto* intestazione = new QGroupBox(tr("Intestazione"), this);
    EditRiga1 = new QLineEdit(intestazione);
    EditRiga1->setObjectName(QStringLiteral("EditRiga1"));
    EditRiga2 = new QLineEdit(intestazione);
    EditRiga2->setObjectName(QStringLiteral("EditRiga2"));
    auto* allineamento = new QButtonGroup(this);
    RadioSinistra = radio("RadioSinistra", tr("A sinistra"), allineamento);
    RadioCentrale = radio("RadioCentrale", tr("Centrale"), allineamento);
    // The defaults are left alignment, portrait, no page numbers, no truncation, last column
    // forced and the medium font; Applica reads exactly these widgets.
    RadioSinistra->setChecked(true);
    auto* formI = new QFormLayout(intestazione);
    formI->addRow(tr("Riga 1:"), EditRiga1);
    formI->addRow(tr("Riga 2:"), EditRiga2);
    auto* rowA = new QHBoxLayout;
    rowA->addWidget(RadioSinistra);
    rowA->addWidget(RadioCentrale);
    rowA->addStretch();
    formI->addRow(tr("Allineamento"), rowA);

    auto* opzioni = new QGroupBox(tr("Opzioni stampa"), this);
    auto* orientamento = new QButtonGroup(this);
    RadioVerticale = radio("RadioVerticale", tr("Verticale"), orientamento);
    RadioOrizzontale = radio("RadioOrizzontale", tr("Orizzontale"), orientamento);
    RadioVerticale->setChecked(true);
    CheckNumeraPagine = check("CheckNumeraPagine", tr("Esponi numerazione pagine"));
    // Translated under the explicit "StZavoGridForm" context rather than through tr.
    CheckTroncaTesti = check("CheckTroncaTesti",
                             QCoreApplication::translate(
                                 "StZavoGridForm", "Tronca testi che eccedono i bordi in griglia"));
    CheckForzaUltimaColonna =
        check("CheckForzaUltimaColonna", tr("Forza esposizione ultima colonna"));
    CheckForzaUltimaColonna->setChecked(true);
    auto* font = new QButtonGroup(this);
    RadioPiccola = radio("RadioPiccola", tr("Piccola (Arial 8)"), font);
    RadioMedia = radio("RadioMedia", tr("Media (Arial 10)"), font);
    RadioGrande = radio("RadioGrande", tr("Grande (Arial 12)"), font);
    RadioMedia->setChecked(true);
    auto* formO = new QVBoxLayout(opzioni);
    auto* rowO = new QHBoxLayout;
    rowO->addWidget(new QLabel(tr("Orientamento pagina"), opzioni));
    rowO->addWidget(RadioVerticale);
    rowO->addWidget(RadioOrizzontale);
    rowO->addStretch();
    formO->addLayout(rowO);
    formO->addWidget(CheckNumeraPagine);
    formO->addWidget(CheckTroncaTesti);
    formO->addWidget(CheckForzaUltimaColonna);
    // Placed right under CheckForzaUltimaColonna and indented 20 px, so it reads as that option's
    // explanation.
    auto* nota = new QLabel(tr("(verrà utilizzato tutto lo spazio disponibile in "
                               "stampa, troncando l'ultima colonna)"),
                            opzioni);
    nota->setIndent(20);
    formO->addWidget(nota);
    auto* rowF = new QHBoxLayout;
    rowF->addWidget(new QLabel(tr("Dimensione font dati"), opzioni));
    rowF->addWidget(RadioPiccola);
    rowF->addWidget(RadioMedia);
    rowF->addWidget(RadioGrande);
    rowF->addStretch();
    formO->addLayout(rowF);

    ButtonAnteprima = new QPushButton(tr("Anteprima"), this);
    ButtonAnteprima->setObjectName(QStringLiteral("ButtonAnteprima"));
    // As the default button, Anteprima is what Enter triggers.
    ButtonAnteprima->setDefault(true);
    ButtonChiudi = new QPushButton(tr("Chiudi"), this);
    ButtonChiudi->setObjectName(QStringLiteral("ButtonChiudi"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonAnteprima);
    buttons->addWidget(ButtonChiudi);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intestazione);
    layout->addWidget(opzioni);
    layout->addLayout(buttons);
    // The dialog's size follows the layout's size hint and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ActionEditazione = new QAction(tr("Apri editazione report (assistenza tecnica)"), this);
    // A right click lists the widget's own actions, and the editing action is the only one added.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    addAction(ActionEditazione);
    // Both job-running slots go through Guarded rather than being connected directly.
    connect(ActionEditazione, &QAction::triggered, this, Guarded([this] { ApriEditazione(); }));
    connect(ButtonAnteprima, &QPushButton::clicked, this, Guarded([this] { Anteprima(); }));
    // Chiudi only rejects; it does not call Applica, so the job keeps whatever the last preview or
    // editing call wrote.
    connect(ButtonChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

// Maps the radio groups to the job's codes. Alignment is 1 for centred and 0 otherwise.
// Orientation is one of two fixed strings. The font is 8 for small, 12 for large and 10 otherwise;
// for example, RadioGrande checked gives 12.
void TStZavoGridForm::Applica() {
    fJob.Intestazione_Riga1 = EditRiga1->text();
    fJob.Intestazione_Riga2 = EditRiga2->text();
    fJob.Intestazione_Allineamento = RadioCentrale->isChecked() ? 1 : 0;
    fJob.OrientamentoPagina =
        RadioOrizzontale->isChecked() ? QStringLiteral("ORIZZONTALE") : QStringLiteral("VERTICALE");
    fJob.DimensioneFontDati = RadioPiccola->isChecked() ? 8 : RadioGrande->isChecked() ? 12 : 10;
    fJob.FlagNumeraPagine = CheckNumeraPagine->isChecked();
    fJob.FlagTroncaTesti = CheckTroncaTesti->isChecked();
    fJob.FlagForzaUltimaColonna = CheckForzaUltimaColonna->isChecked();
}

void TStZavoGridForm::Anteprima() {
    // Applied first, so the job carries the choices on screen now.
    Applica();
    // Without the host's print module the list is shown by our own preview.
    if (!fJob.Stampa(true))
        fJob.Anteprima(this);
}

// Runs the job in editing mode with the current choices. When Stampa reports failure, the user is
// warned that the named print module was not found, and the dialog stays open.
void TStZavoGridForm::ApriEditazione() {
    Applica();
    if (!fJob.Stampa(false))
        Dialogs().Warning(
            tr("Modulo di stampa \"%1\" non trovato").arg(QStringLiteral("PrentixLaunch")));
}
