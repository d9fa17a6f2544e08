/*
 * A form that creates articles from a model sheet. Picking a sheet fills the read-only model
 * fields and proposes the article code, form and customer; the user then sets the customer,
 * description, form, numerata and lissa/colore, and Crea validates and creates. All database work
 * goes through a TZelmCreaArtService that the first FormShow builds and the destructor releases.
 * Each load runs in its own transaction, ended by a scope guard with EndTransaction(false), and
 * only a successful Creazione passes true. EseguiModale runs the form modally on its own event
 * loop, which closeEvent quits, and returns the outcome that Termina stored.
 */
#include "ZelmCreaArtForm.h"

#include "control/ZelmCreaArtService.h"
#include "framework/core/Dialogs.h"
#include "framework/core/ScopeExit.h"
#include "framework/core/SlotGuard.h"
#include "framework/session/Ricerche.h"
#include "framework/session/Session.h"
#include "framework/session/ZavoUser.h"
#include "framework/ui/DataModuleQuenvar.h"
#include "framework/ui/FrameDlg.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Pads Descrizione with spaces to at least 10 characters (leftJustified does not truncate here)
// and appends " - " and Descrizione1. For example, "AB" and "Nero" give "AB", eight spaces, then "
// - Nero", so the second parts of short codes start in the same column.
QString Voce(const TClassificazioneData& c) {
    return QStringLiteral("%1 - %2").arg(c.Descrizione().leftJustified(10, QLatin1Char(' ')),
                                         c.Descrizione1());
}
} // namespace

// Both constructors only build the widgets; the service and the lists wait for FormShow.
TFormZelmCreaArt::TFormZelmCreaArt(int utente, int idFinestra) : TFormBase(utente, idFinestra) {
    Build();
}

TFormZelmCreaArt::TFormZelmCreaArt(QWidget* owner, TSession* session) : TFormBase(owner, session) {
    Build();
}

// The service uses the session's connection: it goes before the session does.
TFormZelmCreaArt::~TFormZelmCreaArt() {
    fService.reset();
}

QString TFormZelmCreaArt::GetTitolo() const {
    return tr("Creazione articoli - Ditta: %1 - Utente: %2")
        .arg(FSession->ZavoUser()->DittaUtente(), FSession->ZavoUser()->NomeUtente());
}

// Creates every widget, lays them out as the model box, the article grid and the button row, then
// wires the signals; the button and timer slots are wrapped in Guarded.
void TFormZelmCreaArt::Build() {
    setObjectName(QStringLiteral("FormZelmCreaArt"));
    resize(760, 420);
    // Icons come from the shared data module only when it exists; without it the buttons keep just
    // their text.
    auto image = [](QPushButton* b, int index) {
        if (TDataModuleQuenvar* dm = DataModuleQuenvar())
            b->setIcon(dm->Icon(index));
    };
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    // Buttons that only name their field: flat, no focus.
    auto caption = [&](const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setFlat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(140);
        b->setStyleSheet(QStringLiteral("text-align: left;"));
        return b;
    };
    // A maxLength of 0 keeps the QLineEdit default. A read-only edit also drops out of the focus
    // chain and takes the window colour as its background, so it reads as a display field.
    auto edit = [&](const char* name, int maxLength, bool readOnly) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        if (readOnly) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            QPalette p = e->palette();
            p.setColor(QPalette::Base, p.color(QPalette::Window));
            e->setPalette(p);
        }
        return e;
    };
    auto value = [&](const char* name) {
        // "-" is the same text MostraModello shows when no model is loaded.
        auto* l = new QLabel(QStringLiteral("-"), this);
        l->setObjectName(QLatin1String(name));
        l->setMinimumWidth(50);
        return l;
    };

    ButtonSelezModello = button("ButtonSelezModello", tr("Selez. modello"));
    image(ButtonSelezModello, 5);
    LabelId = value("LabelId");
    LabelIdModel = value("LabelIdModel");
    LabelIdVariante = value("LabelIdVariante");
    LabelDataVariante = value("LabelDataVariante");
    // Wider than the other values so a dd/MM/yyyy date fits.
    LabelDataVariante->setMinimumWidth(90);
    EditCliente = edit("EditCliente", 0, true);
    EditLavorazione = edit("EditLavorazione", 0, true);
    EditCodice = edit("EditCodice", 0, true);
    EditForma = edit("EditForma", 0, true);
    EditTacco = edit("EditTacco", 0, true);
    EditPlato = edit("EditPlato", 0, true);
    EditData = edit("EditData", 0, true);
    EditCodiceArticolo = edit("EditCodiceArticolo", 20, false);
    EditCodiceCliente = edit("EditCodiceCliente", 10, false);
    ButtonCliente = button("ButtonCliente", tr("Cliente"));
    ButtonCliente->setMinimumWidth(140);
    EditSiglaCliente = edit("EditSiglaCliente", 0, true);
    EditRagSocCliente = edit("EditRagSocCliente", 0, true);
    EditFondoDescrizione = edit("EditFondoDescrizione", 100, false);
    EditFormaArticolo = edit("EditFormaArticolo", 15, false);
    ComboNumerataOperativa = new QComboBox(this);
    ComboNumerataOperativa->setObjectName(QStringLiteral("ComboNumerataOperativa"));
    ComboLissaColore = new QComboBox(this);
    ComboLissaColore->setObjectName(QStringLiteral("ComboLissaColore"));
    for (QComboBox* c : {ComboNumerataOperativa, ComboLissaColore})
        c->setMinimumWidth(320);
    ButtonCrea = button("ButtonCrea", tr("Crea"));
    image(ButtonCrea, 16);
    ButtonChiudi = button("ButtonChiudi", tr("Chiudi"));
    image(ButtonChiudi, 10);

    // --- the model
    auto* modello = new QGroupBox(this);
    auto* ids = new QHBoxLayout;
    ids->addWidget(ButtonSelezModello);
    ids->addSpacing(12);
    // QT_TR_NOOP only marks the texts for translation; tr translates them when each label is
    // built.
    for (auto [label, v] :
         {std::pair{QT_TR_NOOP("ID:"), LabelId}, std::pair{QT_TR_NOOP("ID Model:"), LabelIdModel},
          std::pair{QT_TR_NOOP("Variante:"), LabelIdVariante}}) {
        auto* l = new QLabel(tr(label), modello);
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
        ids->addWidget(l);
        ids->addWidget(v);
    }
    ids->addWidget(LabelDataVariante);
    ids->addStretch();
    auto* boxes = new QGridLayout;
    int column = 0;
    // The seven model fields share one grid: each caption goes on row 0 with its edit below it on
    // row 1, one column per field.
    for (auto [text, e] :
         {std::pair{QT_TR_NOOP("Cliente"), EditCliente},
          std::pair{QT_TR_NOOP("Lavorazione"), EditLavorazione},
          std::pair{QT_TR_NOOP("Codice"), EditCodice}, std::pair{QT_TR_NOOP("Forma"), EditForma},
          std::pair{QT_TR_NOOP("Tacco"), EditTacco}, std::pair{QT_TR_NOOP("Plato"), EditPlato},
          std::pair{QT_TR_NOOP("Data"), EditData}}) {
        boxes->addWidget(new QLabel(tr(text), modello), 0, column);
        boxes->addWidget(e, 1, column++);
    }
    auto* modelloLayout = new QVBoxLayout(modello);
    modelloLayout->addLayout(ids);
    modelloLayout->addLayout(boxes);

    // --- the article
    auto* articolo = new QGridLayout;
    articolo->addWidget(caption(tr("Codice articolo")), 0, 0);
    articolo->addWidget(EditCodiceArticolo, 0, 1);
    articolo->addWidget(ButtonCliente, 1, 0);
    auto* cliente = new QHBoxLayout;
    cliente->addWidget(EditCodiceCliente);
    cliente->addWidget(EditSiglaCliente);
    cliente->addWidget(EditRagSocCliente, 2);
    articolo->addLayout(cliente, 1, 1);
    articolo->addWidget(caption(tr("Fondo / Descrizione")), 2, 0);
    articolo->addWidget(EditFondoDescrizione, 2, 1);
    articolo->addWidget(caption(tr("Forma")), 3, 0);
    articolo->addWidget(EditFormaArticolo, 3, 1, Qt::AlignLeft);
    articolo->addWidget(caption(tr("Numerata operativa")), 4, 0);
    articolo->addWidget(ComboNumerataOperativa, 4, 1, Qt::AlignLeft);
    articolo->addWidget(caption(tr("Lissa / Colore")), 5, 0);
    articolo->addWidget(ComboLissaColore, 5, 1, Qt::AlignLeft);
    EditFormaArticolo->setFixedWidth(160);
    EditCodiceCliente->setFixedWidth(100);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonCrea);
    buttons->addWidget(ButtonChiudi);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(modello);
    layout->addLayout(articolo);
    layout->addStretch();
    layout->addLayout(buttons);

    // Debounce for the customer code: every edit restarts this 200 ms single shot, so
    // CaricaCliente runs once, after typing pauses.
    TimerCliente = new QTimer(this);
    TimerCliente->setObjectName(QStringLiteral("TimerCliente"));
    TimerCliente->setInterval(200);
    TimerCliente->setSingleShot(true);
    connect(TimerCliente, &QTimer::timeout, this, Guarded([this] { CaricaCliente(); }));
    // textEdited fires only on user edits. setText from SelezionaModello or RicercaCliente
    // therefore neither drops the customer nor starts the timer.
    connect(EditCodiceCliente, &QLineEdit::textEdited, this, [this] {
        // The loaded customer is dropped at once, so the shown sigla and name never belong to
        // another code while the timer waits.
        fCliente.reset();
        MostraCliente();
        TimerCliente->start();
    });
    connect(ButtonSelezModello, &QPushButton::clicked, this,
            Guarded([this] { SelezionaModello(); }));
    connect(ButtonCliente, &QPushButton::clicked, this, Guarded([this] { RicercaCliente(); }));
    connect(ButtonCrea, &QPushButton::clicked, this, Guarded([this] { Crea(); }));
    connect(ButtonChiudi, &QPushButton::clicked, this, Guarded([this] { Termina(mrCancel); }));
}

// The setup below runs only on the first show, with fService acting as the flag, so showing the
// form again keeps the user's picks.
void TFormZelmCreaArt::FormShow() {
    TFormBase::FormShow();
    if (fService)
        return;
    fModel.reset();
    fCliente.reset();
    MostraModello();
    MostraCliente();
    fService = std::make_unique<TZelmCreaArtService>();
    fService->SetSession(FSession);
    fService->StartTransaction();
    // Ends the transaction when the scope is left, including when a load throws.
    TScopeExit end([this] { fService->EndTransaction(false); });
    fLissaColore = fService->LoadLissaColoreList();
    fNumerate = fService->LoadNumerataOperativa();
    ComboLissaColore->clear();
    // Items are added in list order, so a combo index is also the index into fLissaColore and
    // fNumerate, which Crea relies on.
    for (int i = 0; i < fLissaColore->Count(); ++i)
        ComboLissaColore->addItem(Voce(*fLissaColore->Items(i)));
    ComboNumerataOperativa->clear();
    for (int i = 0; i < fNumerate->Count(); ++i)
        ComboNumerataOperativa->addItem(Voce(*fNumerate->Items(i)));
    // Starts with nothing selected, so Crea sets no lissa or numerata unless the user picks one.
    ComboLissaColore->setCurrentIndex(-1);
    ComboNumerataOperativa->setCurrentIndex(-1);
}

// With no model every value shows "-" or empty. A variant id of 0 shows empty rather than "0", and
// an invalid date shows empty.
void TFormZelmCreaArt::MostraModello() {
    const TZelmModelData* m = fModel.get();
    LabelId->setText(m ? QString::number(m->Id()) : QStringLiteral("-"));
    LabelIdModel->setText(m ? QString::number(m->IdModel()) : QStringLiteral("-"));
    LabelIdVariante->setText(!m                     ? QStringLiteral("-")
                             : m->IdVariante() == 0 ? QString()
                                                    : QString::number(m->IdVariante()));
    auto data = [](const QDate& d) {
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    };
    LabelDataVariante->setText(m ? data(m->DataVariante()) : QString());
    EditCliente->setText(m ? m->SiglaCliente() : QString());
    EditLavorazione->setText(m ? m->Lavorazione() : QString());
    EditCodice->setText(m ? m->Codice() : QString());
    EditForma->setText(m ? m->Forma() : QString());
    EditTacco->setText(m ? m->Tacco() : QString());
    EditPlato->setText(m ? m->Plato() : QString());
    EditData->setText(m ? data(m->Data()) : QString());
}

void TFormZelmCreaArt::MostraCliente() {
    EditSiglaCliente->setText(fCliente ? fCliente->DescrizioneSintetica() : QString());
    QString ragSoc = fCliente ? fCliente->RagSoc() : QString();
    // The company name can hold line breaks, but the field is single-line. "\r\n" is replaced
    // first so a CR-LF pair becomes one space, not two: "Rossi\r\nSpa" gives "Rossi Spa".
    ragSoc.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    ragSoc.replace(QLatin1Char('\n'), QLatin1Char(' '));
    ragSoc.replace(QLatin1Char('\r'), QLatin1Char(' '));
    EditRagSocCliente->setText(ragSoc);
}

void TFormZelmCreaArt::SelezionaModello() {
    // The search opens on the current sheet, or unpositioned (0) when there is none.
    int id = fModel ? fModel->Id() : 0;
    // A cancelled pick keeps the model in view, and the one the creation uses.
    if (!FSession->Ricerche()->FindZelmModel(id))
        return;
    // The old model is dropped before loading, so a failed load leaves no model and MostraModello
    // shows blanks.
    fModel.reset();
    fService->StartTransaction();
    TScopeExit end([this] { fService->EndTransaction(false); });
    fModel = fService->LoadZelmModel(id);
    MostraModello();
    if (!fModel)
        return;
    // The sheet's customer is loaded only when none is chosen yet, so a customer the user picked
    // is kept.
    if (!fModel->CodiceCliente().isEmpty() && !fCliente) {
        fCliente = fService->LoadCliente(fModel->CodiceCliente());
        // setText raises no textEdited, so the debounce timer stays idle.
        if (fCliente)
            EditCodiceCliente->setText(fCliente->Codice());
        MostraCliente();
    }
    // The code's second part is Forma, else Lavorazione, else "?". All spaces then become hyphens:
    // Codice "AB 12" with Forma "F 3" gives "AB 12-F 3" and then "AB-12-F-3".
    const QString seconda = !fModel->Forma().isEmpty()         ? fModel->Forma()
                            : !fModel->Lavorazione().isEmpty() ? fModel->Lavorazione()
                                                               : QStringLiteral("?");
    EditCodiceArticolo->setText(QStringLiteral("%1-%2")
                                    .arg(fModel->Codice(), seconda)
                                    .replace(QLatin1Char(' '), QLatin1Char('-')));
    EditFormaArticolo->setText(fModel->Forma());
}

void TFormZelmCreaArt::RicercaCliente() {
    // Positions on the loaded customer's code, or on whatever was typed when none is loaded.
    QString codice = fCliente ? fCliente->Codice() : EditCodiceCliente->text();
    if (!FSession->Ricerche()->FindCliente(codice))
        return;
    // A timer still pending from typing would load the customer a second time after the direct
    // load below.
    TimerCliente->stop();
    EditCodiceCliente->setText(codice);
    CaricaCliente();
}

// Clears the customer first. An empty code opens no transaction and shows no customer; otherwise
// the shown customer is whatever LoadCliente returns for the typed code.
void TFormZelmCreaArt::CaricaCliente() {
    TimerCliente->stop();
    fCliente.reset();
    const QString codice = EditCodiceCliente->text();
    if (!codice.isEmpty()) {
        fService->StartTransaction();
        TScopeExit end([this] { fService->EndTransaction(false); });
        fCliente = fService->LoadCliente(codice);
    }
    MostraCliente();
}

void TFormZelmCreaArt::Crea() {
    std::unique_ptr<TFrameDlg> overlay(TFrameDlg::BuildFrameDlg(this, tr("Verifica"), false));
    // The code was typed but the timer has not fired yet, so the customer is loaded now rather
    // than left out of the creation.
    if (!fCliente && !EditCodiceCliente->text().isEmpty())
        CaricaCliente();
    // Every way out that is not the commit gives the transaction back: nothing of a refused or
    // failed creation stays.
    fService->StartTransaction();
    TScopeExit rollback([this] { fService->EndTransaction(false); });
    TZelmCreaArtContext context;
    try {
        context.SetModel(CloneOrNone(fModel.get()));
        context.SetCodiceArticolo(EditCodiceArticolo->text());
        context.SetCliente(CloneOrNone(fCliente.get()));
        context.SetFondoDescrizione(EditFondoDescrizione->text());
        context.SetForma(EditFormaArticolo->text());
        // Each combo index is checked against its list. An index of -1 (nothing chosen) leaves the
        // item unset, and the taglie are loaded only for a chosen numerata, by its Descrizione.
        const int lissa = ComboLissaColore->currentIndex();
        if (lissa >= 0 && lissa < fLissaColore->Count())
            context.SetLissaColore(fLissaColore->Items(lissa)->Clone());
        const int numerata = ComboNumerataOperativa->currentIndex();
        if (numerata >= 0 && numerata < fNumerate->Count()) {
            context.SetNumerataOperativa(fNumerate->Items(numerata)->Clone());
            context.SetTaglieOperative(
                fService->LoadTaglieOperative(context.NumerataOperativa()->Descrizione()));
        }
        // A refusal arrives as an exception. catch (...) takes any exception, shows the generic
        // refusal with the current error, and returns while the guard rolls back.
        fService->ValidateCreazione(context);
    } catch (...) {
        // The overlay is closed before any message, so it does not sit over the dialog.
        overlay.reset();
        ShowCurrentError(false, tr("Operazione non consentita\r\n"));
        return;
    }
    overlay.reset();
    // The transaction from validation is still open while the user answers; a "no" returns, and
    // the guard ends it uncommitted.
    if (!Dialogs().Question(tr("Effettuare la creazione dell'articolo nelle varie "
                               "taglie previste dalla numerata operativa?")))
        return;
    try {
        overlay.reset(TFrameDlg::BuildFrameDlg(this, tr("Creazione"), false));
        fService->Creazione(context);
        // The commit comes only after Creazione returns. If Creazione throws, the guard still ends
        // the transaction without commit.
        fService->EndTransaction(true);
    } catch (...) {
        overlay.reset();
        ShowCurrentError(true, tr("Operazione fallita\r\n"));
        return;
    }
    overlay.reset();
    // Stops the guard from ending the transaction again after the commit.
    rollback.Dismiss();
    // A modal run closes with mrOk so EseguiModale returns it; otherwise the form stays open for
    // another article.
    if (fModale)
        Termina(mrOk);
    else
        Dialogs().Information(tr("Operazione effettuata"));
}

// Shows the form application-modal and spins a local loop until closeEvent quits it. A close that
// never passed through Termina leaves mrNone, which is returned as mrCancel.
int TFormZelmCreaArt::EseguiModale() {
    fModale = true;
    // Resets the outcome so a previous run's result is not returned.
    fEsito = mrNone;
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    fLoop = &loop;
    loop.exec();
    fLoop = nullptr;
    fModale = false;
    return fEsito == mrNone ? mrCancel : fEsito;
}

void TFormZelmCreaArt::Termina(int esito) {
    // The outcome is stored before close because closeEvent may end the modal loop immediately.
    fEsito = esito;
    close();
}

void TFormZelmCreaArt::closeEvent(QCloseEvent* event) {
    TFormBase::closeEvent(event);
    // Quits only when the base class accepted the close; fLoop is null outside EseguiModale.
    if (event->isAccepted() && fLoop)
        fLoop->quit();
}
