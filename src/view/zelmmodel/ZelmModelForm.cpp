/*
 * Runs the model-sheet window as a two-tab notebook: the search list and a card built on first use
 * both raise commands, and Esegui sends each one to its own method. Most commands follow the same
 * path through the service. First a checking step runs: Verifica, or VerificaDaCapo when nothing
 * is open, which drops any edit and starts a transaction. Then Conferma asks a question built from
 * the service's validation. Last comes a write that Scrivi commits, or an Apri that puts a context
 * on the card. The current tab is the window's mode and decides which sheet IdCorrente reads. The
 * calendar board and the comparison windows lead back into MostraScheda.
 */
#include "ZelmModelForm.h"

#include "CalendarioForm.h"
#include "ConfrontoForm.h"
#include "SchedeEliminateForm.h"
#include "framework/ui/ModalDialog.h"

#include "FieldControlZelmModel.h"
#include "FrameRicerca.h"
#include "FrameScheda.h"

#include "control/ExportExcelScheda.h"
#include "control/ZelmModelService.h"
#include "framework/core/DataBreve.h"
#include "framework/core/Dialogs.h"
#include "framework/core/ScopeExit.h"
#include "framework/core/SlotGuard.h"
#include "framework/core/ZavoError.h"
#include "framework/grid/FrameZavoGrid.h"
#include "framework/grid/ZavoGrid.h"
#include "framework/grid/ZavoQuery.h"
#include "framework/session/Ricerche.h"
#include "framework/session/Session.h"
#include "framework/session/ZavoUser.h"
#include "framework/ui/FrameDlg.h"
#include "framework/ui/ZavoQrCode.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTimer>
#include <QVBoxLayout>

TFormZelmModel::TFormZelmModel(int utente, int idFinestra) : TFormBase(utente, idFinestra) {
    setObjectName(QStringLiteral("FormZelmModel"));
    resize(1404, 860); // the stored placement wins once there is one
    Notebook = new QTabWidget(this);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    FrameRicerca = new TFrameZelmModelRicerca(Notebook);
    // The card is built the first time a sheet is opened: most sessions only search.
    fPaginaScheda = new QWidget(Notebook);
    fPaginaScheda->setObjectName(QStringLiteral("PaginaScheda"));
    auto* pagina = new QVBoxLayout(fPaginaScheda);
    pagina->setContentsMargins(0, 0, 0, 0);
    Notebook->addTab(FrameRicerca, tr("Ricerca"));
    Notebook->addTab(fPaginaScheda, tr("Scheda"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Notebook);
    // FrameScheda is still null here, which is fine because page 0 only touches the search list.
    MostraPagina(0);
    // The search page's commands and its request to show a sheet both end in this window. The
    // card's commands are connected later, in Scheda().
    connect(FrameRicerca, &TFrameZelmModelMaster::OnCommand, this,
            Guarded([this](TFrameZelmModelMaster*, TZelmModelCommand c) { Esegui(c); }));
    connect(FrameRicerca, &TFrameZelmModelRicerca::MostraScheda, this,
            Guarded([this](int id) { MostraScheda(id); }));
}

// The pages and the service use the session's connection: they go before it does.
TFormZelmModel::~TFormZelmModel() {
    // The board goes first: its reader factory and its Seleziona handler hold FrameRicerca's grid,
    // which is deleted next.
    delete Calendario;
    delete FrameRicerca;
    delete FrameScheda;
    fService.reset();
}

QString TFormZelmModel::GetTitolo() const {
    return tr("Schede modelli - Ditta: %1 - Utente: %2")
        .arg(FSession->ZavoUser()->DittaUtente(), FSession->ZavoUser()->NomeUtente());
}

void TFormZelmModel::FormShow() {
    TFormBase::FormShow();
    // Only the first show wires the session and the service; later shows return here and keep the
    // page and the transaction as they are.
    if (fService)
        return;
    fService = std::make_unique<TZelmModelService>();
    fService->SetSession(FSession);
    FrameRicerca->SetSession(FSession);
    FrameRicerca->SetService(fService.get());
    MostraPagina(0);
    FrameRicerca->Open();
}

void TFormZelmModel::closeEvent(QCloseEvent* event) {
    // While a sheet is on the card (page 1), closing is refused; Chiudi on page 0 reaches this
    // check with the list showing and passes.
    if (PaginaCorrente() == 1) {
        Dialogs().Warning(tr("Per chiudere la finestra è necessario chiudere prima la scheda"));
        event->ignore();
        return;
    }
    TFormBase::closeEvent(event);
}

bool TFormZelmModel::FormClose() {
    if (fService) {
        // A failure closing the search page keeps the window open; the abandon that follows
        // ignores its own outcome.
        if (!RunGuarded([this] { FrameRicerca->Close(); }))
            return false;
        // Nothing is open on the search page: whatever the last command left is given back.
        RunGuarded([this] { fService->AbbandonaModifica(); });
    }
    return TFormBase::FormClose();
}

TFrameZelmModelScheda* TFormZelmModel::Scheda() {
    // Built once; later calls return the same card, which lives inside fPaginaScheda's layout.
    if (!FrameScheda) {
        FrameScheda = new TFrameZelmModelScheda(fPaginaScheda);
        fPaginaScheda->layout()->addWidget(FrameScheda);
        // The service first: the panels shape their tables through it when the session comes.
        FrameScheda->SetService(fService.get());
        FrameScheda->SetSession(FSession);
        connect(FrameScheda, &TFrameZelmModelMaster::OnCommand, this,
                Guarded([this](TFrameZelmModelMaster*, TZelmModelCommand c) { Esegui(c); }));
    }
    return FrameScheda;
}

int TFormZelmModel::PaginaCorrente() const {
    return Notebook->currentIndex();
}

void TFormZelmModel::MostraPagina(int page) {
    // The pages are the window's mode: the user moves between them through the commands only.
    Notebook->setTabEnabled(page, true);
    Notebook->setCurrentIndex(page);
    Notebook->setTabEnabled(1 - page, false);
    // The keyboard follows the page: the list, or the card's first field.
    if (page == 0)
        FrameRicerca->FrameZavoGrid->ZavoGrid()->setFocus(Qt::OtherFocusReason);
    else
        FrameScheda->FocusPrimoCampo();
}

int TFormZelmModel::IdCorrente() const {
    // Page 1 reads FrameScheda directly; it is reachable only after Apri has built the card.
    return PaginaCorrente() == 0 ? FrameRicerca->CurrentRecord()->Id()
                                 : FrameScheda->FieldsCache()->Id();
}

void TFormZelmModel::NuovaTransazione() {
    // Every command from the search page or a read-only card starts here: no edit goes on.
    fService->AbbandonaModifica();
    fService->StartTransaction();
}

bool TFormZelmModel::Verifica(const std::function<bool()>& work) {
    // A false answer from work means declined, with no message; an exception of any kind is shown
    // as a refusal and also gives false.
    try {
        return work();
    } catch (...) {
        ShowCurrentError(false, tr("Operazione non consentita\r\n"));
        return false;
    }
}

bool TFormZelmModel::VerificaDaCapo(const std::function<bool()>& work) {
    const bool ok = Verifica([&] {
        NuovaTransazione();
        return work();
    });
    // On success the transaction stays open for the write or the card that follows.
    if (!ok)
        fService->AbbandonaModifica();
    return ok;
}

void TFormZelmModel::Apri(const TZelmModelContext& context, bool readOnly) {
    // Context, history notice and read-only state are set before the page switch, so the focus
    // given by MostraPagina lands on a card already in its final mode.
    Scheda()->SetContext(context);
    Scheda()->SetStoricoAssente(fService->MotivoSenzaStorico());
    Scheda()->SetReadOnly(readOnly);
    MostraPagina(1);
}

bool TFormZelmModel::Esecuzione(const std::function<void()>& work, bool comeErrore) {
    try {
        // comeErrore is passed on to ShowCurrentError and decides whether the failure is shown as
        // an error or as a warning.
        work();
        return true;
    } catch (...) {
        ShowCurrentError(comeErrore, tr("Operazione fallita\r\n"));
        return false;
    }
}

bool TFormZelmModel::Conferma(const TValidationResult* result, const QString& question,
                              const QString& plainQuestion) {
    // A missing or passing result asks nothing when plainQuestion is empty (the caller simply goes
    // on); Elimina and Sospendi pass the same question twice so the user is asked in every case.
    if (!result || result->IsOk())
        return plainQuestion.isEmpty() || Dialogs().Question(plainQuestion);
    if (result->IsWarning()) {
        // For example, two warnings give "Attenzione:", each warning on its own line, then the
        // question, all shown in one warning dialog.
        QString text = tr("Attenzione:\r\n");
        for (const QString& w : result->Warnings())
            text += w + QStringLiteral("\r\n");
        text += question + QStringLiteral("\r\n");
        return Dialogs().WarningQuestion(text);
    }
    // Errors are thrown, not returned, so the surrounding Verifica shows them as "Operazione non
    // consentita" and the command stops.
    throw EZavoError(result->Errors().join(QStringLiteral("\r\n")));
}

void TFormZelmModel::Esegui(TZelmModelCommand command) {
    // A value not listed falls through and does nothing.
    switch (command) {
    case cmdNuovo:
        Nuovo();
        break;
    case cmdDuplica:
        Duplica();
        break;
    case cmdModifica:
        Modifica();
        break;
    case cmdElimina:
        Elimina();
        break;
    case cmdMostra:
        Mostra();
        break;
    case cmdSalva:
        Salva();
        break;
    case cmdAnnulla:
        Annulla();
        break;
    case cmdRilasciaC:
        Rilascia(false);
        break;
    case cmdRilasciaP:
        Rilascia(true);
        break;
    case cmdSospendi:
        Sospendi();
        break;
    case cmdExportXls:
        ExportXls();
        break;
    case cmdChiudi:
        Chiudi();
        break;
    case cmdSchedeEliminate:
        SchedeEliminate();
        break;
    case cmdCalendario:
        ApriCalendario();
        break;
    case cmdConfronta:
        Confronta();
        break;
    case cmdComEra:
        ComEra();
        break;
    }
}

// A command that starts from the search page or from a read-only card opens nothing unless it
// succeeds: its transaction is given back when it is refused, so that a later attempt sees what
// others committed meanwhile.
void TFormZelmModel::Nuovo() {
    std::unique_ptr<TZelmModelContext> context;
    if (VerificaDaCapo([&] {
            // On success the new context goes to an editable card, and the transaction stays open
            // for Salva or Annulla.
            context = fService->CreateNew();
            return true;
        }))
        Apri(*context, false);
}

void TFormZelmModel::Duplica() {
    std::unique_ptr<TZelmModelContext> duplicate;
    if (VerificaDaCapo([&] {
            // The current sheet is loaded in the fresh transaction and a duplicate is built from
            // it; the original stays untouched.
            duplicate = fService->CreateDuplicate(*fService->Load(IdCorrente()));
            return true;
        }))
        Apri(*duplicate, false);
}

void TFormZelmModel::Modifica() {
    // The id is read before the transaction starts, while the list row or the card still shows it.
    const int id = IdCorrente();
    std::unique_ptr<TZelmModelContext> context;
    if (!VerificaDaCapo([&] {
            context = fService->Load(id);
            std::unique_ptr<TValidationModifyResult> result = fService->ValidateModify(*context);
            // When the service asks for a new variant, the question changes and the loaded context
            // is replaced by the variant's, so the card edits the new variant rather than the
            // stored sheet.
            const bool variante = result && result->NewVariante;
            if (!Conferma(result.get(),
                          variante ? tr("Creare una nuova variante?") : tr("Continuare?")))
                return false;
            if (variante)
                context = fService->CreateVariante(*context);
            return true;
        }))
        return;
    Apri(*context, false);
}

void TFormZelmModel::Elimina() {
    std::unique_ptr<TZelmModelContext> context;
    const QString question = tr("Eliminare la scheda corrente?");
    if (!VerificaDaCapo([&] {
            context = fService->Load(IdCorrente());
            return Conferma(fService->ValidateDelete(*context).get(), question, question);
        }))
        return;
    // comeErrore is false, so a failed delete is shown as a warning; the transaction is then
    // rolled back because nothing stays open on the list.
    if (!Scrivi([&] { fService->Delete(*context); }, false)) {
        fService->EndTransaction(false);
        return;
    }
    // The list moves on to the next record, since the deleted row is no longer there.
    FrameRicerca->RefreshGrid(rmNextRecord);
}

void TFormZelmModel::SchedeEliminate() {
    try {
        // With no history to read, the error is shown and the deleted-sheets window never opens.
        fService->RichiediStorico();
    } catch (...) {
        ShowCurrentError(false);
        return;
    }
    // Restoring is allowed unless the session's access is read-only.
    TFormSchedeEliminate form(FSession, FSession->DirittoAccesso() != daSolaLettura, this);
    form.Ripristina = [this](int id) {
        // A fresh transaction with nothing to check: it drops any edit left over and starts a new
        // one for the restore.
        if (!VerificaDaCapo([] { return true; }))
            return false;
        QStringList perse;
        // perse receives what the restore could not bring back; it is listed in the message when
        // it is not empty.
        if (!Scrivi([&] { perse = fService->Ripristina(id); }, true)) {
            fService->EndTransaction(false);
            return false;
        }
        // The list is refreshed and placed on the restored sheet.
        FrameRicerca->RefreshGrid(id);
        QString detto = tr("Scheda %1 ripristinata").arg(id);
        if (!perse.isEmpty())
            detto += tr("\nNon più presenti nell'archivio, quindi non ripristinati: %1")
                         .arg(perse.join(QStringLiteral(", ")));
        Dialogs().Information(detto);
        return true;
    };
    ExecModal(form);
}

void TFormZelmModel::ApriCalendario() {
    // Built once and kept; later calls only refresh it and bring it forward.
    if (!Calendario) {
        Calendario = new TFormCalendario(this);
        Calendario->setWindowFlag(Qt::Window);
        TFrameZavoGrid* lista = FrameRicerca->FrameZavoGrid;
        // Each refresh of the board reads the search grid as it stands, with its filters and
        // search applied.
        Calendario->NuovaLettura = [lista] {
            return std::make_unique<TLetturaCalendario>(*lista->ZavoGrid());
        };
        connect(Calendario->Vista(), &TCalendarioVista::Apri, this,
                Guarded([this](int id) { MostraDaCalendario(id); }));
        connect(Calendario->Vista(), &TCalendarioVista::Seleziona, this, Guarded([lista](int id) {
                    if (!lista->Seleziona(QVariant(id)))
                        Dialogs().Warning(tr("La scheda %1 non è più nell'elenco").arg(id));
                }));
        // A refresh of the list (filters, search, a command) is followed by the board, once the
        // list has settled.
        connect(lista->Query(), &TZavoQuery::Opened, Calendario, [this] {
            // Several Opened signals in one pass of the event loop schedule a single refresh. The
            // flag stays set until the zero-delay timer runs, and a hidden board is not refreshed
            // at all.
            if (!Calendario->isVisible() || fCalendarioInAttesa)
                return;
            fCalendarioInAttesa = true;
            // Both the connection and the timer use Calendario as their context, so neither can
            // run after the board is deleted.
            QTimer::singleShot(0, Calendario, Guarded([this] {
                                   fCalendarioInAttesa = false;
                                   if (Calendario->isVisible())
                                       Calendario->Aggiorna();
                               }));
        });
    }
    // Every call refreshes, shows and activates the board and gives its view the keyboard, even
    // when it already existed.
    Calendario->Aggiorna();
    Calendario->show();
    Calendario->raise();
    Calendario->activateWindow();
    Calendario->Vista()->setFocus(Qt::OtherFocusReason);
}

void TFormZelmModel::MostraDaCalendario(int id) {
    if (PaginaCorrente() == 1) {
        Dialogs().Warning(tr("Una scheda è già aperta: chiuderla prima di aprirne un'altra"));
        return;
    }
    // The main window comes forward over the board before the sheet opens on the card.
    activateWindow();
    MostraScheda(id);
}

namespace {
/// A side's name in a comparison.
QString NomeScheda(const TZelmModelContext& c) {
    const TZelmModelData* m = c.Model();
    if (!m)
        return QCoreApplication::translate("ZelmModelForm", "Scheda");
    // For example, a sheet with id 12, model 5 and variant 2 gives "Scheda 12 (modello 5 var. 2)",
    // followed by the code when there is one.
    QString nome = QCoreApplication::translate("ZelmModelForm", "Scheda %1 (modello %2 var. %3)")
                       .arg(m->Id())
                       .arg(m->IdModel())
                       .arg(m->IdVariante());
    if (!m->Codice().isEmpty())
        nome += QLatin1Char(' ') + m->Codice();
    return nome;
}

/// "14:30", "14.30", "14" or nothing (the day's end); an invalid time for any other text.
QTime OraDigitata(const QString& testo, bool* valida) {
    const QString t = testo.trimmed();
    *valida = true;
    if (t.isEmpty())
        return QTime(23, 59, 59, 999);
    // The formats are tried in order and the first valid one wins. "14.30" fails "H:mm" and parses
    // as "H.mm" to 14:30, "14" gives 14:00, and "25" fails every format and sets valida to false.
    for (const char* formato : {"H:mm", "H.mm", "H", "H:mm:ss"})
        if (const QTime ora = QTime::fromString(t, QLatin1String(formato)); ora.isValid())
            return ora;
    *valida = false;
    return {};
}
} // namespace

bool TFormZelmModel::LetturaConfronto(const std::function<bool()>& work) {
    // While the card is being edited, the read joins the card's own work without dropping its
    // edit; a refusal then keeps the edit. In every other case the read runs in a fresh
    // transaction.
    if (PaginaCorrente() == 1 && !Scheda()->ReadOnly())
        return Verifica([&] {
            fService->StartTransaction();
            return work();
        });
    return VerificaDaCapo(work);
}

void TFormZelmModel::Confronta() {
    std::unique_ptr<TZelmModelContext> sinistra, destra;
    const bool daScheda = PaginaCorrente() == 1;
    const int id = IdCorrente();
    // Two rows selected in the list: those two, no lookup.
    const QList<int> scelte = daScheda ? QList<int>() : FrameRicerca->IdSelezionati();
    if (!LetturaConfronto([&] {
            // With exactly two rows selected, the first is shown on the left and the second on the
            // right.
            if (scelte.size() == 2) {
                sinistra = fService->Load(scelte[0]);
                destra = fService->Load(scelte[1]);
                return true;
            }
            // From the card, the left side is the card's context, unsaved edits included; from the
            // list, it is the stored sheet.
            sinistra = daScheda ? Scheda()->GetContext() : fService->Load(id);
            const TZelmModelData* m = sinistra->Model();
            if (!m)
                return false;
            // The service offers the model's other variant. The lookup starts from that offer;
            // declining it, or ending on 0, returns false and no window opens.
            int altra = fService->IdDaConfrontare(m->IdModel(), m->IdVariante());
            if (!FSession->Ricerche()->FindZelmModel(altra) || altra == 0)
                return false;
            destra = fService->Load(altra);
            return true;
        }))
        return;
    TDatiConfronto dati;
    dati.sinistra = NomeScheda(*sinistra);
    dati.destra = NomeScheda(*destra);
    dati.idSinistra = sinistra->Model()->Id();
    dati.idDestra = destra->Model()->Id();
    // The notice is shown only when the left side can hold edits that are not stored.
    if (daScheda && !Scheda()->ReadOnly())
        dati.avviso = tr("A sinistra la scheda come è sulla maschera, modifiche non "
                         "ancora salvate comprese");
    dati.righe = zelm::confronto::Confronta(*sinistra, *destra);
    ApriConfronto(std::move(dati));
}

void TFormZelmModel::ComEra() {
    // The command works only on the card: the moment is always asked for the sheet on the card.
    if (PaginaCorrente() != 1)
        return;
    const int id = Scheda()->FieldsCache()->Id();
    QDate giorno = QDate::currentDate();
    // The date defaults to today; cancelling either dialog ends the command without a message.
    if (!Dialogs().InputDate(tr("Com'era il…"), giorno) || !giorno.isValid())
        return;
    QString testo;
    if (!Dialogs().InputText(tr("Com'era il %1").arg(TestoDataBreve(giorno)),
                             tr("Ora (ad esempio 14:30; vuota: a fine giornata)"), testo))
        return;
    bool valida = false;
    const QTime ora = OraDigitata(testo, &valida);
    if (!valida) {
        Dialogs().Warning(tr("Ora non valida: \"%1\" (scrivere ad esempio 14:30)").arg(testo));
        return;
    }
    const QDateTime momento(giorno, ora);
    std::unique_ptr<TZelmModelContext> prima, adesso;
    QDateTime inizio;
    if (!LetturaConfronto([&] {
            // inizio receives where the sheet's history starts, and the right side is the card as
            // it is now.
            prima = fService->ComEra(id, momento, &inizio);
            adesso = Scheda()->GetContext();
            return true;
        }))
        return;
    // With no time typed, the label shows only the day, because the moment is then the day's end.
    const QString quando =
        testo.trimmed().isEmpty() ? TestoDataBreve(giorno) : TestoDataOraBreve(momento);
    TDatiConfronto dati;
    dati.sinistra = tr("Scheda %1 com'era il %2").arg(id).arg(quando);
    dati.destra = tr("Scheda %1 ora").arg(id);
    dati.idSinistra = dati.idDestra = id;
    // Asking for a moment before the history's start shows the sheet as it was at that start, and
    // the notice says so. The edit notice is used only when this one is not.
    if (momento < inizio)
        dati.avviso = tr("La storia di questa scheda inizia il %1: a sinistra la "
                         "scheda com'era allora")
                          .arg(TestoDataOraBreve(inizio));
    else if (!Scheda()->ReadOnly())
        dati.avviso = tr("A destra la scheda come è sulla maschera, modifiche non "
                         "ancora salvate comprese");
    dati.righe = zelm::confronto::Confronta(*prima, *adesso);
    ApriConfronto(std::move(dati));
}

void TFormZelmModel::ApriConfronto(TDatiConfronto dati) {
    // The window has this form as its parent and is shown non-modal, so several comparisons can
    // stay open next to the card.
    auto* finestra = new TFormConfronto(std::move(dati), this);
    connect(finestra, &TFormConfronto::ApriScheda, this,
            Guarded([this](int id, const QString& sezione, const QString& oggetto,
                           const QString& colonna) {
                MostraDaConfronto(id, sezione, oggetto, colonna);
            }));
    finestra->show();
    finestra->raise();
    finestra->activateWindow();
}

void TFormZelmModel::MostraDaConfronto(int id, const QString& sezione, const QString& oggetto,
                                       const QString& colonna) {
    // When the card does not already show that sheet, opening it goes through MostraDaCalendario.
    // If another sheet is on the card, that call warns and leaves the page alone.
    if (PaginaCorrente() != 1 || Scheda()->FieldsCache()->Id() != id)
        MostraDaCalendario(id);
    // The same check again tells whether the opening worked. For example, with sheet 7 on the card
    // and a row of sheet 9, the warning is shown and nothing more happens.
    if (PaginaCorrente() != 1 || Scheda()->FieldsCache()->Id() != id)
        return; // refused: another card is open
    activateWindow();
    raise();
    Scheda()->VaiA(sezione, oggetto, colonna);
}

void TFormZelmModel::Mostra() {
    MostraScheda(IdCorrente());
}

void TFormZelmModel::MostraScheda(int id) {
    std::unique_ptr<TZelmModelContext> context;
    // Shown read-only; the fresh transaction stays open while the card shows the sheet.
    if (VerificaDaCapo([&] {
            context = fService->Load(id);
            return true;
        }))
        Apri(*context, true);
}

void TFormZelmModel::Salva() {
    std::unique_ptr<TZelmModelContext> context;
    // A refusal or a failure leaves the card open with the user's changes.
    if (!Verifica([&] {
            context = Scheda()->GetContext();
            fService->StartTransaction();
            return Conferma(fService->ValidateSave(*context).get(), tr("Continuare?"));
        }))
        return;
    if (!Scrivi([&] { fService->Save(*context); }, true))
        return;
    MostraPagina(0);
    // The list is placed on the saved sheet, or given 0 when the context has no model.
    FrameRicerca->RefreshGrid(context->Model() ? context->Model()->Id() : 0);
}

void TFormZelmModel::Annulla() {
    fService->AbbandonaModifica();
    MostraPagina(0);
    FrameRicerca->RefreshGrid(rmCurrentRecord);
}

void TFormZelmModel::Rilascia(bool produzione) {
    std::unique_ptr<TZelmModelContext> context;
    const QString fase = produzione ? tr("produzione") : tr("campione");
    if (!Verifica([&] {
            context = Scheda()->GetContext();
            fService->StartTransaction();
            // The release stores the whole card as "Salva" would: what it refuses to save
            // refuses the release too.
            const std::unique_ptr<TValidationResult> save = fService->ValidateSave(*context);
            // Errors from the save check stop the release. Its warnings are not asked about here;
            // only the release's own warnings are.
            if (save && !save->Errors().isEmpty())
                throw EZavoError(save->Errors().join(QStringLiteral("\r\n")));
            const std::unique_ptr<TValidationResult> result =
                produzione ? fService->ValidateRilasciaP(*context)
                           : fService->ValidateRilasciaC(*context);
            // The second question is asked when the release check passes cleanly, the first when
            // it has warnings.
            return Conferma(result.get(), tr("Rilasciare comunque la scheda (%1)?").arg(fase),
                            tr("Rilasciare la scheda (%1)?").arg(fase));
        }))
        return;
    // A failure leaves the card open and editable, with the user's changes.
    if (!Scrivi(
            [&] {
                // The panels' pending edits go with the status, in the same transaction: the
                // read-only card then shows what is stored. Saved first, so that the history
                // tells the edits (or the new sheet) apart from the release itself.
                fService->Save(*context);
                if (produzione)
                    fService->RilasciaP(*context);
                else
                    fService->RilasciaC(*context);
            },
            true))
        return;
    // After the commit the list follows the released sheet, and a new transaction holds the card,
    // which is reset read-only on the stored context.
    FrameRicerca->RefreshGrid(context->Model()->Id());
    fService->StartTransaction();
    Scheda()->SetContext(*context);
    Scheda()->SetReadOnly(true);
}

void TFormZelmModel::Sospendi() {
    std::unique_ptr<TZelmModelContext> context;
    const QString question = tr("Vuoi sospendere irrevocabilmente la scheda corrente?");
    if (!VerificaDaCapo([&] {
            context = fService->Load(IdCorrente());
            return Conferma(fService->ValidateSospendi(*context).get(), question, question);
        }))
        return;
    // As in Elimina, a failure is shown as a warning and rolled back, because the command started
    // from nothing open.
    if (!Scrivi([&] { fService->Sospendi(*context); }, false)) {
        fService->EndTransaction(false);
        return;
    }
    // The suspended sheet stays in the list, so the current row is kept.
    FrameRicerca->RefreshGrid(rmCurrentRecord);
}

bool TFormZelmModel::Scrivi(const std::function<void()>& work, bool comeErrore) {
    // If work throws, the commit is skipped. The callers that started from the list then roll back
    // themselves; Salva and Rilascia leave their transaction to the card.
    return Esecuzione(
        [&] {
            work();
            fService->EndTransaction(true);
        },
        comeErrore);
}

void TFormZelmModel::ExportXls() {
    std::unique_ptr<TZelmModelContext> context;
    TExportExcelScheda exporter;
    std::unique_ptr<QTemporaryFile> qrFile;
    if (!Verifica([&] {
            // The export reads the sheet as stored, under the card's id, so unsaved edits on the
            // card are not exported.
            fService->StartTransaction();
            context = fService->Load(Scheda()->FieldsCache()->Id());
            // The sheet's own file name is offered as the default only when that file exists.
            const QString reference = context->Model()->GetFileName();
            if (!Conferma(fService->ValidateExportXls(*context).get(),
                          tr("Esportare comunque la scheda?")))
                return false;
            // The kind chosen, or the extension typed, picks the writer; no extension: Excel 97.
            QString file = Dialogs().ChooseSaveFile(
                tr("Export XLS"), QFileInfo::exists(reference) ? reference : QString(),
                tr("Excel 97 (*.xls)|*.xls|Excel (*.xlsx)|*.xlsx|PDF (*.pdf)|*.pdf|"
                   "Tutti i file (*.*)|*.*"));
            if (file.isEmpty())
                return false;
            // A name with no extension becomes an ".xls" file, so the writer picked from the
            // extension is Excel 97.
            if (QFileInfo(file).suffix().isEmpty())
                file += QStringLiteral(".xls");
            exporter.Context = context.get();
            exporter.FileName = file;
            exporter.Lingua = Scheda()->LinguaScheda();
            // Only the PDF format gets the QR picture. It is written to a temporary file that
            // lives until this method returns, which is after Exec has read it.
            if (TExportExcelScheda::FormatoDi(file) == TExportExcelScheda::TFormato::Pdf) {
                // The code that travels on paper with the prototype, as a picture for the page.
                qrFile = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                                          QStringLiteral("/zelm-qr-XXXXXX.png"));
                if (!qrFile->open() ||
                    !GetQrCodeBitmap(context->Model()->QrCode(), 10).save(qrFile.get(), "PNG"))
                    throw EZavoError(tr("Immagine del QR code non creata"));
                qrFile->close();
                exporter.FileQrCode = qrFile->fileName();
            }
            // The exporter's own preparation gives one more validation, which can still refuse or
            // warn before anything is written.
            return Conferma(exporter.Prepare().get(), tr("Continuare?"));
        }))
        return;
    if (!Esecuzione(
            [&] {
                TFrameDlg* overlay =
                    TFrameDlg::BuildFrameDlg(Scheda(), tr("Export in corso"), false);
                // The "Export in corso" overlay on the card is deleted when the lambda ends, even
                // when Exec throws.
                TScopeExit remove([overlay] { delete overlay; });
                exporter.Exec();
            },
            true))
        return;
    Dialogs().Information(tr("Operazione completata"));
}

void TFormZelmModel::Chiudi() {
    // On the list this closes the window through the usual close checks. On the card it returns to
    // the list and refreshes the current row, and the transaction is left for the next command
    // that starts afresh, or for FormClose, to give back.
    if (PaginaCorrente() == 0) {
        close();
        return;
    }
    MostraPagina(0);
    FrameRicerca->RefreshGrid(rmCurrentRecord);
}
