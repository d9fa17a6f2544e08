/*
 * Builds the search list of sheets: a command bar, a filter panel and a TFrameZavoGrid over the
 * ZELMMODEL table. The filter boxes feed CostruisciSql, which turns them into the grid's SQL.
 * Typing refreshes the list through a 500 ms single-shot timer, while Enter, date picks and client
 * picks refresh it at once. Buttons, double-clicks and Enter on a row go through Raise, which
 * checks for a selected row where one is needed and passes the command on through Command. A
 * scanned sheet code in a filter box emits MostraScheda with that sheet's id.
 */
#include "FrameRicerca.h"

#include "FieldControlZelmModel.h"

#include "control/ElenchiSql.h"
#include "control/ZelmModelService.h"
#include "framework/core/DataBreve.h"
#include "framework/core/Dialogs.h"
#include "framework/core/SlotGuard.h"
#include "framework/grid/ZavoGrid.h"
#include "framework/grid/ZavoQuery.h"
#include "framework/session/Ricerche.h"
#include "framework/session/Session.h"
#include "framework/ui/DataModuleQuenvar.h"
#include "model/ZelmModelData.h"

#include <algorithm>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TFrameZelmModelRicerca::TFrameZelmModelRicerca(QWidget* parent) : TFrameZelmModelMaster(parent) {
    setObjectName(QStringLiteral("FrameRicerca"));
    auto* tools = new QWidget(this);
    tools->setObjectName(QStringLiteral("PanelTools"));
    ButtonNuovo = ToolButton(tools, "ButtonNuovo", tr("&Nuovo"), tr("Nuova scheda"), 8);
    ButtonDuplica = ToolButton(tools, "ButtonDuplica", tr("&Duplica"), tr("Duplica scheda"), 17);
    ButtonElimina = ToolButton(tools, "ButtonElimina", tr("&Elimina"), QString(), 2);
    ButtonModifica = ToolButton(tools, "ButtonModifica", tr("M&odifica"), tr("Modifica scheda"), 7);
    ButtonSospendi =
        ToolButton(tools, "ButtonSospendi", tr("&Sospendi"), tr("Sospendi scheda"), 19);
    ButtonMostra = ToolButton(tools, "ButtonMostra", tr("&Mostra"), tr("Mostra scheda"), 5);
    ButtonConfronta = ToolButton(
        tools, "ButtonConfronta", tr("Con&fronta"),
        tr("La scheda della riga accanto a un'altra, o le due righe selezionate (Ctrl+clic), "
           "le differenze segnate"),
        9);
    ButtonCalendario =
        ToolButton(tools, "ButtonCalendario", tr("C&alendario"),
                   tr("Le tappe delle schede dell'elenco nel tempo: prototipo, campione, sfilata, "
                      "testa di serie, produzione"),
                   18);
    // These two captions are longer than the others, so they get their own widths.
    ButtonCalendario->setFixedWidth(100);
    ButtonEliminate = ToolButton(tools, "ButtonEliminate", tr("Sc&hede eliminate"),
                                 tr("Le schede eliminate, chi e quando; il loro ripristino"), 20);
    ButtonEliminate->setFixedWidth(130);
    ButtonEsci = ToolButton(tools, "ButtonEsci", tr("Es&ci"), tr("Chiudi la finestra"), 10);
    auto* toolsLayout = new QHBoxLayout(tools);
    toolsLayout->setContentsMargins(1, 1, 1, 1);
    toolsLayout->setSpacing(0);
    for (QPushButton* b : {ButtonNuovo, ButtonDuplica, ButtonElimina, ButtonModifica,
                           ButtonSospendi, ButtonMostra, ButtonConfronta, ButtonCalendario})
        toolsLayout->addWidget(b);
    toolsLayout->addSpacing(8);
    toolsLayout->addWidget(ButtonEliminate);
    toolsLayout->addSpacing(8);
    toolsLayout->addWidget(ButtonEsci);
    toolsLayout->addStretch();

    auto* filtro = new QWidget(this);
    filtro->setObjectName(QStringLiteral("PanelFiltro"));
    filtro->setFixedHeight(90);
    auto* titolo = new QLabel(tr("Filtri"), filtro);
    QFont bold = titolo->font();
    bold.setBold(true);
    titolo->setFont(bold);
    titolo->setStyleSheet(QStringLiteral("color: #008080;"));
    CheckNascondiSospesi = new QCheckBox(tr("Nascondi modelli sospesi"), filtro);
    CheckNascondiSospesi->setObjectName(QStringLiteral("CheckNascondiSospesi"));
    CheckNascondiSospesi->setChecked(true);

    // Creates each filter box as a child of the filter panel; box() below moves it into its group.
    auto edit = [&](const char* name, int width) {
        auto* e = new QLineEdit(filtro);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(width);
        return e;
    };
    EditSiglaCliente = edit("EditSiglaCliente", 120);
    EditLavorazione = edit("EditLavorazione", 110);
    EditCodice = edit("EditCodice", 110);
    EditForma = edit("EditForma", 90);
    EditTacco = edit("EditTacco", 90);
    EditPlato = edit("EditPlato", 90);
    EditDataInizio = edit("EditDataInizio", 80);
    EditDataFine = edit("EditDataFine", 80);
    EditDataInizio->setPlaceholderText(tr("gg/mm/aaaa"));
    EditDataFine->setPlaceholderText(tr("gg/mm/aaaa"));
    ActionRCliente = PickButton(filtro, "ActionRCliente", tr("Ricerca cliente"), 12);
    ActionPickDataInizio =
        PickButton(filtro, "ActionPickDataInizio", tr("Seleziona data inizio"), 18);
    ActionPickDataFine = PickButton(filtro, "ActionPickDataFine", tr("Seleziona data fine"), 18);

    auto* boxes = new QHBoxLayout;
    auto box = [&](const QString& caption, std::initializer_list<QWidget*> widgets) {
        auto* g = new QGroupBox(caption, filtro);
        auto* l = new QHBoxLayout(g);
        l->setContentsMargins(4, 2, 4, 4);
        l->setSpacing(2);
        for (QWidget* w : widgets) {
            // Reparenting into the group box lets the group lay the widget out and own it.
            w->setParent(g);
            l->addWidget(w);
        }
        boxes->addWidget(g);
    };
    box(tr("Cliente"), {EditSiglaCliente, ActionRCliente});
    box(tr("Lavorazione"), {EditLavorazione});
    box(tr("Codice"), {EditCodice});
    box(tr("Forma"), {EditForma});
    box(tr("Tacco"), {EditTacco});
    box(tr("Plato"), {EditPlato});
    box(tr("Data"), {new QLabel(tr("Da:")), EditDataInizio, ActionPickDataInizio,
                     new QLabel(tr("A:")), EditDataFine, ActionPickDataFine});
    boxes->addStretch();
    auto* filtroLayout = new QVBoxLayout(filtro);
    filtroLayout->setContentsMargins(4, 2, 4, 2);
    auto* header = new QHBoxLayout;
    header->addWidget(titolo);
    header->addSpacing(16);
    header->addWidget(CheckNascondiSospesi);
    header->addStretch();
    filtroLayout->addLayout(header);
    filtroLayout->addLayout(boxes);

    FrameZavoGrid = new TFrameZavoGrid(this);
    FrameZavoGrid->setObjectName(QStringLiteral("FrameZavoGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(filtro);
    layout->addWidget(FrameZavoGrid, 1);

    // Tab runs through the filters left to right and ends on the hide-suspended check.
    QWidget* order[] = {EditSiglaCliente, EditLavorazione, EditCodice,
                        EditForma,        EditTacco,       EditPlato,
                        EditDataInizio,   EditDataFine,    CheckNascondiSospesi};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    TimerFiltri = new QTimer(this);
    TimerFiltri->setObjectName(QStringLiteral("TimerFiltri"));
    TimerFiltri->setInterval(500);
    // Single-shot: one refresh after the typing stops, not one every 500 ms.
    TimerFiltri->setSingleShot(true);
    connect(TimerFiltri, &QTimer::timeout, this, Guarded([this] { ApplicaFiltri(); }));
    // Only what the user types restarts the timer: a refresh 500 ms after the last key.
    for (QLineEdit* e : {EditSiglaCliente, EditLavorazione, EditCodice, EditForma, EditTacco,
                         EditPlato, EditDataInizio, EditDataFine})
        connect(e, &QLineEdit::textEdited, TimerFiltri, [this] {
            TimerFiltri->stop();
            TimerFiltri->start();
        });
    connect(CheckNascondiSospesi, &QCheckBox::clicked, this, Guarded([this] { ApplicaFiltri(); }));
    connect(ActionPickDataInizio, &QToolButton::clicked, this,
            Guarded([this] { PickData(EditDataInizio, tr("Selezione data inizio")); }));
    connect(ActionPickDataFine, &QToolButton::clicked, this,
            Guarded([this] { PickData(EditDataFine, tr("Selezione data fine")); }));
    connect(ActionRCliente, &QToolButton::clicked, this, Guarded([this] { RicercaCliente(); }));
    // The picks from the keyboard, as on the card.
    PickDaTastiera(EditSiglaCliente, ActionRCliente);
    PickDaTastiera(EditDataInizio, ActionPickDataInizio);
    PickDaTastiera(EditDataFine, ActionPickDataFine);
    // Enter in a filter box applies the filters at once; a sheet's code as a scanner types it
    // (its QR text, then Enter) shows that sheet's card, whatever the other filters say.
    for (QLineEdit* e : {EditSiglaCliente, EditLavorazione, EditCodice, EditForma, EditTacco,
                         EditPlato, EditDataInizio, EditDataFine})
        connect(e, &QLineEdit::returnPressed, this, Guarded([this, e] { Invio(e); }));

    // Each button's command and whether it needs a selected row. New, calendar, deleted sheets and
    // exit work on an empty list; the others warn when no row is selected.
    const std::pair<QPushButton*, std::pair<TZelmModelCommand, bool>> commands[] = {
        {ButtonNuovo, {cmdNuovo, false}},
        {ButtonDuplica, {cmdDuplica, true}},
        {ButtonElimina, {cmdElimina, true}},
        {ButtonModifica, {cmdModifica, true}},
        {ButtonSospendi, {cmdSospendi, true}},
        {ButtonMostra, {cmdMostra, true}},
        {ButtonConfronta, {cmdConfronta, true}},
        {ButtonCalendario, {cmdCalendario, false}},
        {ButtonEliminate, {cmdSchedeEliminate, false}},
        {ButtonEsci, {cmdChiudi, false}}};
    for (const auto& [button, command] : commands)
        connect(button, &QPushButton::clicked, this,
                Guarded([this, c = command] { Raise(c.first, c.second); }));
    connect(FrameZavoGrid->ZavoGrid(), &QAbstractItemView::doubleClicked, this,
            Guarded([this] { Raise(cmdMostra, true); }));
    // Enter on a row does what a double-click does.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* enter =
            new QShortcut(keys, FrameZavoGrid->ZavoGrid(), nullptr, nullptr, Qt::WidgetShortcut);
        connect(enter, &QShortcut::activated, this, Guarded([this] { Raise(cmdMostra, true); }));
    }
    ButtonMostra->setToolTip(ButtonMostra->toolTip() + tr(" (Invio)"));
}

QList<int> TFrameZelmModelRicerca::IdSelezionati() const {
    TZavoQuery* q = FrameZavoGrid->Query();
    const int id = q->FieldIndex(QStringLiteral("ID"));
    QList<int> righe;
    // Selected rows come in selection order; they are sorted so the ids follow the list's order.
    // Selecting row 5 and then row 2 gives the ids of rows 2 and 5.
    for (const QModelIndex& r : FrameZavoGrid->ZavoGrid()->selectionModel()->selectedRows())
        righe << r.row();
    std::sort(righe.begin(), righe.end());
    QList<int> ids;
    for (int r : righe)
        ids << q->Value(r, id).toInt();
    return ids;
}

void TFrameZelmModelRicerca::SetSession(TSession* session) {
    TFrameZelmModelMaster::SetSession(session);
    // The list's design: the columns' titles; widths fitted to the titles and the first screen.
    std::map<QString, TZavoGrid::TProgettoColonna> design;
    for (const TColonna& c : TZelmModelData::Colonne())
        design[QLatin1String(c.nome)] = {TitoloColonna(c), 0, QString::fromUtf8(c.titolo)};
    FrameZavoGrid->ZavoGrid()->ProgettoColonne = design;
    // A new session replaces the field-control object over the grid's query; the previous one is
    // deleted first.
    delete fCurrentRecord;
    fCurrentRecord = new TFieldControlZelmModel(FrameZavoGrid->Query(), this);
    FrameZavoGrid->SetSession(session);
    FrameZavoGrid->SetTableName(QStringLiteral("ZELMMODEL"));
    FrameZavoGrid->SetSituazione(2);
    FrameZavoGrid->SetFieldControl(fCurrentRecord);
    // Without a session all buttons stay enabled; with read-only access, the buttons that change
    // sheets are disabled.
    const bool full = !session || session->DirittoAccesso() != daSolaLettura;
    for (QPushButton* b :
         {ButtonNuovo, ButtonDuplica, ButtonElimina, ButtonModifica, ButtonSospendi})
        b->setEnabled(full);
}

bool TFrameZelmModelRicerca::RowSelected() const {
    return FrameZavoGrid->RowSelected();
}

QStringList TFrameZelmModelRicerca::CostruisciSql() const {
    TFiltriRicerca f;
    f.nascondiSospese = CheckNascondiSospesi->isChecked();
    f.siglaCliente = EditSiglaCliente->text();
    f.lavorazione = EditLavorazione->text();
    f.codice = EditCodice->text();
    f.forma = EditForma->text();
    f.tacco = EditTacco->text();
    f.plato = EditPlato->text();
    // The date boxes are read as short dates, the same form PickData writes.
    f.dataInizio = DataBreve(EditDataInizio->text());
    f.dataFine = DataBreve(EditDataFine->text());
    return SqlRicercaSchede(f);
}

void TFrameZelmModelRicerca::Open() {
    // Unlike ApplicaFiltri, opening refreshes without a relocate mode.
    FrameZavoGrid->SQL = CostruisciSql();
    FrameZavoGrid->RefreshGrid();
}

void TFrameZelmModelRicerca::Close() {
    FrameZavoGrid->Close();
}

void TFrameZelmModelRicerca::RefreshGrid(int id) {
    FrameZavoGrid->RefreshGrid(QVariant(id));
}

void TFrameZelmModelRicerca::RefreshGrid(TRelocateMode mode) {
    FrameZavoGrid->RefreshGrid(mode);
}

void TFrameZelmModelRicerca::ApplicaFiltri() {
    // Stopping the timer keeps a refresh already pending from running a second time.
    TimerFiltri->stop();
    FrameZavoGrid->SQL = CostruisciSql();
    // Refreshes with the new SQL and asks the grid to stay on the current record.
    FrameZavoGrid->RefreshGrid(rmCurrentRecord);
}

void TFrameZelmModelRicerca::Raise(TZelmModelCommand command, bool needsRow) {
    if (needsRow && !RowSelected()) {
        Dialogs().Warning(tr("Nessun record selezionato"));
        return;
    }
    Command(command);
}

void TFrameZelmModelRicerca::Invio(QLineEdit* edit) {
    int idModel = 0, idVariante = 0;
    // Text that does not read as a sheet code is treated as a filter: Enter applies the filters at
    // once.
    if (!TZelmModelData::LeggiQrText(edit->text(), idModel, idVariante)) {
        ApplicaFiltri();
        return;
    }
    // The code is kept, trimmed and upper-cased, before the box is cleared, so the warning can
    // show it.
    const QString code = edit->text().trimmed().toUpper();
    edit->clear(); // a code is no filter: the list stays as the other boxes say
    ApplicaFiltri();
    // An id of 0 means no sheet matches the model and variant read from the code.
    const int id = Service()->IdDaQrText(idModel, idVariante);
    if (id == 0) {
        Dialogs().Warning(tr("Nessuna scheda con il codice %1").arg(code));
        return;
    }
    emit MostraScheda(id);
}

void TFrameZelmModelRicerca::PickData(QLineEdit* edit, const QString& title) {
    // The dialog starts from the date already in the box.
    QDate date = DataBreve(edit->text());
    if (!Dialogs().InputDate(title, date))
        return;
    edit->setText(TestoDataBreve(date));
    // setText does not restart the timer, so the filters are applied here.
    ApplicaFiltri();
}

void TFrameZelmModelRicerca::RicercaCliente() {
    QString codice;
    // Without a session, or when the client search is cancelled, the filter is left unchanged.
    if (!Session() || !Session()->Ricerche()->FindCliente(codice))
        return;
    TClientiData cliente;
    if (Service()->LoadClienteOwnTransaction(codice, cliente)) {
        // The client box takes the client's short description, not the code returned by the
        // search.
        EditSiglaCliente->setText(cliente.DescrizioneSintetica());
        ApplicaFiltri();
    }
}
