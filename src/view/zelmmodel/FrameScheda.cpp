/*
 * Builds and runs the sheet page of the model-sheet window: a command bar, a top panel of bound
 * edits, milestone date bands, memos, QR code and file link, and four sub-panels (details,
 * options, preferences, history). Edits are registered in fCampi, which fills them from the
 * one-row ClientDataSet in LoadControls and reads them back in PostEdits. The pick actions (date,
 * customer, file) post pending edits first, change the row through fFieldsCache, post it and
 * reload. SetSession creates fFieldsCache, which LoadControls dereferences, so it must come before
 * SetContext. SetContext fills the row and panels from a context, and GetContext gathers them back
 * after posting edits.
 */
#include "FrameScheda.h"

#include "StoricoForm.h"

#include "FieldControlZelmModel.h"
#include "FileWriteForm.h"
#include "FramePanels.h"

#include "control/LumetraViewer.h"
#include "control/ZelmModelService.h"
#include "framework/core/DataBreve.h"
#include "framework/core/Dialogs.h"
#include "framework/core/SlotGuard.h"
#include "framework/session/Ricerche.h"
#include "framework/session/Session.h"
#include "framework/ui/DataModuleQuenvar.h"
#include "framework/ui/FieldBinder.h"
#include "framework/ui/InputDialog.h"
#include "framework/ui/ModalDialog.h"
#include "framework/ui/ZavoQrCode.h"
#include "model/Calendario.h"
#include "model/Confronto.h"
#include "model/MemDataSet.h"
#include "model/QuenvarHelpers.h"
#include "model/ZelmModelData.h"
#include "view/foto/VisoreFoto.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// Assignable opener used by ClickFile. By default it opens the path as a local-file URL with the
// desktop's associated application and returns false when that fails.
std::function<bool(const QString&)> TFrameZelmModelScheda::ApriFile = [](const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
};

namespace {
// Grey shared by the Industrializzatore box and by every milestone band.
const QColor kSilver(0xC0, 0xC0, 0xC0);

/// A caption over its control(s), optionally on a coloured band.
QWidget* Box(QWidget* parent, const QString& caption, std::initializer_list<QWidget*> controls,
             const QString& captionStyle = QString(), const QColor& band = QColor()) {
    // The box becomes the controls' parent, so controls created on another widget (usually top)
    // are moved into it.
    auto* box = new QWidget(parent);
    if (band.isValid()) {
        box->setAutoFillBackground(true);
        QPalette p = box->palette();
        p.setColor(QPalette::Window, band);
        box->setPalette(p);
    }
    auto* label = new QLabel(caption, box);
    if (!captionStyle.isEmpty())
        label->setStyleSheet(captionStyle);
    auto* row = new QHBoxLayout;
    row->setSpacing(1);
    bool fixed = true;
    // A stretch is added only when no control in the row can grow.
    for (QWidget* c : controls) {
        c->setParent(box);
        row->addWidget(c);
        // A control grows only if its horizontal policy expands and its width is not pinned. A
        // date edit given setFixedWidth(80) has min == max == 80, so it counts as fixed even
        // though a QLineEdit's policy expands.
        const bool grows = (c->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag) &&
                           c->minimumWidth() != c->maximumWidth();
        fixed = fixed && !grows;
    }
    // Controls of fixed width (a date and its "...") sit together under their caption, not
    // spread over the box.
    if (fixed)
        row->addStretch(1);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 1, 2, 2);
    layout->setSpacing(1);
    layout->addWidget(label);
    layout->addLayout(row);
    // Keeps the caption and its row at the top when the grid cell is taller than the box needs.
    layout->addStretch();
    return box;
}

const QString kBold = QStringLiteral("font-weight: bold;");
} // namespace

// Creates a bound edit. Its length is capped only when the column is known and has a positive
// length. The edit is then registered in fCampi, so LoadControls, PostEdits, SetReadOnly and
// OrdinaTabulazione reach it through fCampi.Bindings().
QLineEdit* TFrameZelmModelScheda::AddEdit(const char* name, const QString& field, bool date) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    // A box takes what its column holds: a date's "gg/mm/aaaa", a text's characters.
    if (const TColonna* c = TZelmModelData::Colonna(field); c && c->lunghezza > 0)
        e->setMaxLength(c->lunghezza);
    fCampi.Add(e, field, date);
    return e;
}

// Construction order matters. The bindings and DatePicks must all exist before OrdinaTabulazione
// and CollegaComandi walk them. The frame then starts read-only.
TFrameZelmModelScheda::TFrameZelmModelScheda(QWidget* parent) : TFrameZelmModelMaster(parent) {
    setObjectName(QStringLiteral("FrameScheda"));
    // One-row in-memory table holding the current sheet. Its columns are defined only later, in
    // SetSession.
    ClientDataSet = new TMemDataSet(this);

    QWidget* tools = CostruisciComandi();

    // --- top line: identifiers and file reference
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("PanelTop"));
    // Bold caption label for the identifier line.
    auto bold = [&](const QString& text) {
        auto* l = new QLabel(text, top);
        l->setStyleSheet(kBold);
        return l;
    };
    // Empty value label that LoadControls fills from fFieldsCache.
    auto value = [&](const char* name) {
        auto* l = new QLabel(top);
        l->setObjectName(QLatin1String(name));
        l->setMinimumWidth(50);
        return l;
    };
    LabelId = value("LabelId");
    LabelIdModel = value("LabelIdModel");
    LabelIdVariante = value("LabelIdVariante");
    LabelDataVariante = value("LabelDataVariante");
    LabelFile = new QLabel(tr("Nessun riferimento file"), top);
    LabelFile->setObjectName(QStringLiteral("LabelFile"));
    LabelFile->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont underlined = LabelFile->font();
    underlined.setUnderline(true);
    LabelFile->setFont(underlined);
    LabelFile->setCursor(Qt::PointingHandCursor);
    // Clicks on the file label reach eventFilter, which runs ClickFile.
    LabelFile->installEventFilter(this);
    ActionWriteFile = PickButton(top, "ActionWriteFile", tr("Modifica riferimenti file"), 9);
    auto* idLine = new QHBoxLayout;
    idLine->addWidget(bold(tr("ID:")));
    idLine->addWidget(LabelId);
    idLine->addWidget(bold(tr("ID Model:")));
    idLine->addWidget(LabelIdModel);
    idLine->addWidget(bold(tr("Variante:")));
    idLine->addWidget(LabelIdVariante);
    idLine->addWidget(LabelDataVariante);
    idLine->addStretch();
    idLine->addWidget(LabelFile);
    idLine->addWidget(ActionWriteFile);

    // --- left block
    QLineEdit* cliente = AddEdit("DBEditSiglaCliente", QStringLiteral("SIGLACLIENTE"));
    // Created on top and moved into clienteRow below, beside the customer edit.
    LabelCodiceCliente = new QLabel(top);
    LabelCodiceCliente->setObjectName(QStringLiteral("LabelCodiceCliente"));
    LabelCodiceCliente->setFont(underlined);
    LabelCodiceCliente->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelCodiceCliente->setMinimumWidth(50);
    ActionRicercaCliente = PickButton(top, "ActionRicercaCliente", tr("Ricerca cliente"), 12);
    QLineEdit* lavorazione = AddEdit("DBEditLavorazione", QStringLiteral("LAVORAZIONE"));
    QLineEdit* codice = AddEdit("DBEditCodice", QStringLiteral("CODICE"));
    QLineEdit* forma = AddEdit("DBEditForma", QStringLiteral("FORMA"));
    QLineEdit* tacco = AddEdit("DBEditTacco", QStringLiteral("TACCO"));
    QLineEdit* plato = AddEdit("DBEditPlato", QStringLiteral("PLATO"));
    QLineEdit* data = AddEdit("DBEditData", QStringLiteral("DATA"), true);
    auto* pickData = PickButton(top, "ActionData", tr("Seleziona data"), 18);
    // Recorded so that CollegaComandi connects the button to PickData, and SetReadOnly enables it
    // only while editing.
    DatePicks.push_back({QStringLiteral("DATA"), pickData, tr("Selezione data")});
    QLineEdit* stagione = AddEdit("DBEditStagione", QStringLiteral("STAGIONE"));
    QLineEdit* linea = AddEdit("DBEditLinea", QStringLiteral("LINEA"));
    QLineEdit* industrializzatore =
        AddEdit("DBEditIndustrializzatore", QStringLiteral("INDUSTRIALIZZATORE"));
    // Not bound in fCampi. LoadControls fills it from fFieldsCache, and it is never editable or
    // focusable.
    DBEditStatusScheda = new QLineEdit(top);
    DBEditStatusScheda->setObjectName(QStringLiteral("DBEditStatusScheda"));
    DBEditStatusScheda->setReadOnly(true);
    DBEditStatusScheda->setFocusPolicy(Qt::NoFocus);
    for (QLineEdit* e : {data})
        e->setFixedWidth(80);

    auto* left = new QGridLayout;
    left->setSpacing(2);
    // Edit, code label and search button are wrapped in one widget so Box treats them as a single
    // control. The edit takes the spare width (stretch 1).
    auto* clienteRow = new QWidget(top);
    {
        auto* l = new QHBoxLayout(clienteRow);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(1);
        cliente->setParent(clienteRow);
        LabelCodiceCliente->setParent(clienteRow);
        ActionRicercaCliente->setParent(clienteRow);
        l->addWidget(cliente, 1);
        l->addWidget(LabelCodiceCliente);
        l->addWidget(ActionRicercaCliente);
    }
    left->addWidget(Box(top, tr("Cliente"), {clienteRow}), 0, 0);
    left->addWidget(Box(top, tr("Lavorazione"), {lavorazione}), 0, 1);
    left->addWidget(Box(top, tr("Codice"), {codice}), 0, 2);
    left->addWidget(Box(top, tr("Forma"), {forma}), 1, 0);
    left->addWidget(Box(top, tr("Tacco"), {tacco}), 1, 1);
    left->addWidget(Box(top, tr("Plato"), {plato}), 1, 2);
    // Both the date edit and its "..." are fixed-width, so Box adds a stretch and keeps them
    // together on the left.
    left->addWidget(Box(top, tr("Data"), {data, pickData}), 2, 0);
    left->addWidget(Box(top, tr("Stagione"), {stagione},
                        QStringLiteral("color: white; font-weight: bold; background: #008000; "
                                       "padding: 0 4px;")),
                    2, 1, 1, 2);
    left->addWidget(Box(top, tr("Linea"), {linea}), 3, 0, 1, 3);
    left->addWidget(Box(top, tr("Industrializzatore"), {industrializzatore}, QString(), kSilver), 4,
                    0, 1, 3);

    // Fixed 74x74 square. RefreshQrCode derives the scale factor of the QR image from this size.
    ImageQrCode = new QLabel(top);
    ImageQrCode->setObjectName(QStringLiteral("ImageQrCode"));
    ImageQrCode->setFixedSize(74, 74);
    ImageQrCode->setAlignment(Qt::AlignCenter);
    ImageQrCode->setStyleSheet(QStringLiteral("background: white;"));
    ActionOrvoPhoto = new QPushButton(tr("&OrvoPhoto"), top);
    ActionOrvoPhoto->setObjectName(QStringLiteral("ActionOrvoPhoto"));
    ActionOrvoPhoto->setToolTip(tr("Visualizza foto collegate alla scheda"));
    ActionOrvoPhoto->setFocusPolicy(Qt::NoFocus);
    // Without a data module the button stays without an icon.
    if (TDataModuleQuenvar* dm = DataModuleQuenvar())
        ActionOrvoPhoto->setIcon(dm->Icon(21));
    MnemonicInTooltip(ActionOrvoPhoto);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(Box(top, tr("Status scheda"), {DBEditStatusScheda}), 1);
    auto* qr = new QVBoxLayout;
    qr->addWidget(ImageQrCode, 0, Qt::AlignHCenter);
    qr->addWidget(ActionOrvoPhoto);
    statusRow->addLayout(qr);
    left->addLayout(statusRow, 5, 0, 1, 3);
    // The empty row below the status absorbs extra height, so the boxes above keep their natural
    // size.
    left->setRowStretch(6, 1);

    // --- right block
    QLineEdit* tipo = AddEdit("DBEditTipo", QStringLiteral("TIPO"));
    QLineEdit* modo = AddEdit("DBEditModoLavorazione", QStringLiteral("MODOLAVORAZIONE"));
    QLineEdit* modello = AddEdit("DBEditModello", QStringLiteral("MODELLO"));
    auto* right = new QGridLayout;
    right->setSpacing(2);
    right->addWidget(Box(top, tr("Tipo"), {tipo}, QStringLiteral("color: red; font-weight: bold;")),
                     0, 0);
    right->addWidget(
        Box(top, tr("Lavoraz."), {modo}, QStringLiteral("color: blue; font-weight: bold;")), 0, 1);
    right->addWidget(Box(top, tr("Modello"), {modello},
                         QStringLiteral("color: blue; font-weight: bold;"), QColor(0xFF, 0xA5, 0)),
                     0, 2);
    // Shared row counter: CostruisciTappe advances it by one per milestone band, and the memos are
    // placed after the last band.
    int row = 1;
    CostruisciTappe(top, right, row);
    auto memo = [&](const char* name, const char* field) {
        auto* m = new QPlainTextEdit(top);
        m->setObjectName(QLatin1String(name));
        // Room for two text lines plus a margin.
        m->setFixedHeight(2 * m->fontMetrics().lineSpacing() + 10);
        // Tab leaves the memo instead of inserting a tab, so it does not trap keyboard navigation.
        m->setTabChangesFocus(true);
        m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fCampi.Add(m, QLatin1String(field));
        return m;
    };
    QPlainTextEdit* varie = memo("DBMemoNoteVarie", "NOTEVARIE");
    QPlainTextEdit* cuoio = memo("DBMemoNoteCuoio", "NOTECUOIO");
    QPlainTextEdit* camp = memo("DBMemoNoteCamp", "NOTECAMP");
    right->addWidget(Box(top, tr("Varie"), {varie}, kBold), row++, 0, 1, 3);
    right->addWidget(Box(top, tr("Cuoio"), {cuoio},
                         QStringLiteral("color: white; font-weight: bold; background: #0000FF; "
                                        "padding: 0 4px;")),
                     row++, 0, 1, 3);
    right->addWidget(Box(top, tr("Camp."), {camp}, kBold), row++, 0, 1, 3);

    // The detail panel belongs to the top area. The other three panels share the lower client
    // area.
    FrameDett = new TFrameZelmModelDett(top);
    auto* blocks = new QHBoxLayout;
    blocks->addLayout(left, 1);
    blocks->addSpacing(8);
    blocks->addLayout(right, 1);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(2, 2, 2, 2);
    topLayout->addLayout(idLine);
    topLayout->addLayout(blocks);
    FrameDett->setMinimumHeight(130);
    topLayout->addWidget(FrameDett, 1);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("PanelClient"));
    FrameOpz = new TFrameZelmModelOpz(client);
    FramePrefComp = new TFrameZelmModelPrefComp(client);
    FrameSto = new TFrameZelmModelSto(client);
    auto* clientLayout = new QHBoxLayout(client);
    clientLayout->setContentsMargins(2, 0, 2, 2);
    clientLayout->setSpacing(6);
    // Width shares 3:2:5 among options, preferences and history.
    clientLayout->addWidget(FrameOpz, 3);
    clientLayout->addWidget(FramePrefComp, 2);
    clientLayout->addWidget(FrameSto, 5);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    client->setMinimumHeight(150);
    // The top area gets 3 parts of spare height and the client area 2. Both areas have minimum
    // heights so neither collapses.
    layout->addWidget(top, 3);
    layout->addWidget(client, 2);

    OrdinaTabulazione();
    CollegaComandi();
    SetReadOnly(true);
}

// Creates the command buttons and the language combo in one fixed-height bar. CollegaComandi
// connects them later.
QWidget* TFrameZelmModelScheda::CostruisciComandi() {
    auto* tools = new QWidget(this);
    tools->setObjectName(QStringLiteral("PanelTools"));
    tools->setFixedHeight(28);
    ActionModifica = ToolButton(tools, "ActionModifica", tr("&Modifica"), tr("Modifica scheda"), 7);
    ActionSalva = ToolButton(tools, "ActionSalva", tr("&Salva"), tr("Salva modifiche"), 14);
    ActionAnnulla = ToolButton(tools, "ActionAnnulla", tr("&Annulla"), tr("Annulla modifiche"), 13);
    ActionRilasciaC = ToolButton(tools, "ActionRilasciaC", tr("Rilascia &C."),
                                 tr("Rilascia scheda campione"), 15);
    ActionRilasciaP = ToolButton(tools, "ActionRilasciaP", tr("Rilascia &P."),
                                 tr("Rilascia scheda produzione"), 15);
    ActionExportXls =
        ToolButton(tools, "ActionExportXls", tr("&Export"), tr("Esporta file Excel"), 4);
    ActionStorico = ToolButton(tools, "ActionStorico", tr("S&torico"),
                               tr("Chi ha cambiato la scheda, che cosa e quando"), 9);
    ActionConfronta = ToolButton(tools, "ActionConfronta", tr("Con&fronta"),
                                 tr("Questa scheda accanto a un'altra, le differenze segnate"), 9);
    ActionComEra = ToolButton(tools, "ActionComEra", tr("Com'era &il…"),
                              tr("Questa scheda ora e com'era in una data e ora scelte"), 9);
    ActionComEra->setFixedWidth(104);
    ActionChiudi = ToolButton(tools, "ActionChiudi", tr("C&hiudi"), tr("Chiudi scheda"), 1);
    ComboLinguaScheda = new QComboBox(tools);
    ComboLinguaScheda->setObjectName(QStringLiteral("ComboLinguaScheda"));
    ComboLinguaScheda->setToolTip(tr("Lingua della scheda esportata e stampata"));
    ComboLinguaScheda->setAccessibleName(tr("Lingua della scheda"));
    // Each item carries the language enum as an int, which LinguaScheda casts back.
    ComboLinguaScheda->addItem(tr("Italiano"), static_cast<int>(zelm::lingua::TLingua::Italiano));
    ComboLinguaScheda->addItem(tr("Inglese"), static_cast<int>(zelm::lingua::TLingua::Inglese));
    // Starts on the active language. If that language is not in the list, findData gives -1,
    // nothing is selected, and LinguaScheda then returns the enum value 0.
    ComboLinguaScheda->setCurrentIndex(
        ComboLinguaScheda->findData(static_cast<int>(zelm::lingua::Attiva())));
    auto* toolsLayout = new QHBoxLayout(tools);
    toolsLayout->setContentsMargins(1, 1, 1, 1);
    toolsLayout->setSpacing(0);
    for (QPushButton* b :
         {ActionModifica, ActionSalva, ActionAnnulla, ActionRilasciaC, ActionRilasciaP,
          ActionExportXls, ActionStorico, ActionConfronta, ActionComEra, ActionChiudi}) {
        toolsLayout->addWidget(b);
        // The combo is placed right after Export, since it chooses the language of the exported
        // sheet.
        if (b == ActionExportXls)
            toolsLayout->addWidget(ComboLinguaScheda);
    }
    toolsLayout->addStretch();
    return tools;
}

// Language chosen in the combo for export and print.
zelm::lingua::TLingua TFrameZelmModelScheda::LinguaScheda() const {
    return static_cast<zelm::lingua::TLingua>(ComboLinguaScheda->currentData().toInt());
}

// Adds one grey band per milestone to the right grid, starting at row. Each date edit is bound
// with the date flag and recorded in DatePicks.
void TFrameZelmModelScheda::CostruisciTappe(QWidget* top, QGridLayout* right, int& row) {
    // One silver band per milestone: its planned date and its confirmation, half the band's
    // width each; a confirmation only stands alone, in bold.
    for (const TDescrizioneTappa& t : Tappe()) {
        auto* band = new QWidget(top);
        band->setAutoFillBackground(true);
        QPalette p = band->palette();
        p.setColor(QPalette::Window, kSilver);
        band->setPalette(p);
        auto* bandLayout = new QHBoxLayout(band);
        bandLayout->setContentsMargins(2, 0, 2, 0);
        right->addWidget(band, row++, 0, 1, 3);
        // Lower-cased milestone name, used inside the pick dialogs' titles.
        const QString nome = TestoTappa(t.nome).toLower();
        const auto data = [&](const char* field, const QString& member, const QString& caption,
                              const QString& title, const QString& style) {
            // Object names come from the milestone member. For a member "Xyz" the planned date is
            // "DBEditDataXyz" with button "ActionDataXyz", and the confirmation is
            // "DBEditDataConfermaXyz".
            QLineEdit* e = AddEdit(QByteArray("DBEdit" + member.toLatin1()).constData(),
                                   QLatin1String(field), true);
            e->setFixedWidth(80);
            QToolButton* pick =
                PickButton(top, QByteArray("Action" + member.toLatin1()).constData(), title, 18);
            DatePicks.push_back({QLatin1String(field), pick, title});
            bandLayout->addWidget(Box(band, caption, {e, pick}, style), 1);
        };
        const QString membro = QLatin1String(t.membro);
        if (t.SoloConferma()) {
            data(t.conferma, "DataConferma" + membro, TestoTappa(t.didascalia),
                 tr("Selezione data ") + nome, kBold);
            // With only a confirmation, the stretch fills the second half, so the lone box keeps
            // half the band's width.
            bandLayout->addStretch(1);
        } else {
            data(t.prevista, "Data" + membro, TestoTappa(t.didascalia),
                 tr("Selezione data ") + nome, QString());
            data(t.conferma, "DataConferma" + membro, tr("Conferma"),
                 tr("Selezione data conferma ") + nome, QString());
        }
    }
}

// Builds the tab chain once, links it with setTabOrder, and keeps it in fTabOrder for
// FocusPrimoCampo.
void TFrameZelmModelScheda::OrdinaTabulazione() {
    // Tab order: the left block, the status, the right block, the dates, the memos, the details.
    std::vector<QWidget*> order;
    for (const TFieldBinder::TBinding& b : fCampi.Bindings()) {
        order.push_back(b.control);
        // The status edit is not bound, so it is inserted by hand after Industrializzatore.
        if (b.field == QLatin1String("INDUSTRIALIZZATORE"))
            order.push_back(DBEditStatusScheda);
    }
    // Then each panel: its commands, then its list.
    for (TFrameZelmModelControl* panel : std::initializer_list<TFrameZelmModelControl*>{
             FrameDett, FrameOpz, FramePrefComp, FrameSto}) {
        // Only tool buttons that are direct children of the panel's PanelTop are included, in
        // findChildren's order.
        for (QToolButton* b :
             panel->PanelTop->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            order.push_back(b);
        if (QWidget* body = panel->FocusWidget())
            order.push_back(body);
    }
    // Links consecutive pairs, chaining the whole list. Fewer than two widgets adds no link.
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    fTabOrder = order;
}

// Connects every command button, every date pick, the customer search, the file, photo and history
// actions, and the keyboard shortcuts. It needs DatePicks already filled by the constructor.
void TFrameZelmModelScheda::CollegaComandi() {
    const std::pair<QPushButton*, TZelmModelCommand> commands[] = {
        {ActionModifica, cmdModifica},   {ActionSalva, cmdSalva},
        {ActionAnnulla, cmdAnnulla},     {ActionRilasciaC, cmdRilasciaC},
        {ActionRilasciaP, cmdRilasciaP}, {ActionExportXls, cmdExportXls},
        {ActionConfronta, cmdConfronta}, {ActionComEra, cmdComEra},
        {ActionChiudi, cmdChiudi}};
    for (const auto& [button, command] : commands)
        connect(button, &QPushButton::clicked, this, Guarded([this, c = command] { Command(c); }));
    for (const TDatePick& pick : DatePicks)
        connect(pick.button, &QToolButton::clicked, this,
                Guarded([this, f = pick.field, t = pick.title] { PickData(f, t); }));
    connect(ActionRicercaCliente, &QToolButton::clicked, this,
            Guarded([this] { RicercaCliente(); }));
    connect(ActionWriteFile, &QToolButton::clicked, this, Guarded([this] { WriteFile(); }));
    connect(ActionOrvoPhoto, &QPushButton::clicked, this, Guarded([this] { OrvoPhoto(); }));
    connect(ActionStorico, &QPushButton::clicked, this, Guarded([this] { MostraStorico(); }));

    // The keyboard, as business forms have it: Ctrl+S saves, Esc cancels (each only where its
    // button is enabled), F4 or Alt+Down on an edit opens its pick ("...").
    auto shortcut = [this](const QKeySequence& keys, QWidget* on, Qt::ShortcutContext context,
                           QAbstractButton* button) {
        // WidgetWithChildrenShortcut makes the key fire only while focus is inside this frame.
        auto* s = new QShortcut(keys, on, nullptr, nullptr, context);
        connect(s, &QShortcut::activated, this, [button] {
            // Checking enabled and visible makes Ctrl+S and Esc do nothing in read-only mode,
            // where Salva and Annulla are disabled.
            if (button->isEnabled() && button->isVisible())
                button->click();
        });
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this, Qt::WidgetWithChildrenShortcut, ActionSalva);
    shortcut(QKeySequence(Qt::Key_Escape), this, Qt::WidgetWithChildrenShortcut, ActionAnnulla);
    ActionSalva->setToolTip(ActionSalva->toolTip() + tr(" (Ctrl+S)"));
    ActionAnnulla->setToolTip(ActionAnnulla->toolTip() + tr(" (Esc)"));
    // Maps each pickable field to its button: the customer edit to the customer search, and each
    // date edit to its "...".
    std::vector<std::pair<QString, QAbstractButton*>> picks{
        {QStringLiteral("SIGLACLIENTE"), ActionRicercaCliente}};
    for (const TDatePick& pick : DatePicks)
        picks.emplace_back(pick.field, pick.button);
    // Matches each pick to its bound edit by field name. A field with no binding simply gets no
    // keyboard pick.
    for (const auto& [field, button] : picks)
        for (const TFieldBinder::TBinding& b : fCampi.Bindings())
            if (b.field == field)
                PickDaTastiera(b.control, button);
}

// Focuses the first widget in tab order that accepts tab focus, is enabled, is visible within this
// frame, and is not a read-only line edit. If none qualifies, focus stays where it is.
void TFrameZelmModelScheda::FocusPrimoCampo() {
    for (QWidget* w : fTabOrder) {
        const auto* edit = qobject_cast<QLineEdit*>(w);
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this) &&
            !(edit && edit->isReadOnly())) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// Defines the table's columns and rebuilds the field cache over ClientDataSet. The four panels
// share this cache and receive the session.
void TFrameZelmModelScheda::SetSession(TSession* session) {
    TFrameZelmModelMaster::SetSession(session);
    TZelmModelData::DefinisciTabella(*ClientDataSet);
    // Deleting the previous cache means repeated calls replace it rather than keep two.
    delete fFieldsCache;
    fFieldsCache = new TFieldControlZelmModel(ClientDataSet, this);
    for (TFrameZelmModelControl* panel : std::initializer_list<TFrameZelmModelControl*>{
             FrameDett, FrameOpz, FramePrefComp, FrameSto}) {
        panel->SetFieldsCache(fFieldsCache);
        panel->SetSession(session);
    }
    // With read-only rights the label loses its hand cursor, since ClickFile returns early for
    // those users.
    if (session->DirittoAccesso() == daSolaLettura)
        LabelFile->setCursor(Qt::ArrowCursor);
    // Reapplies the current mode, so the rights just known can decide whether Modifica is enabled.
    SetReadOnly(ReadOnly());
}

// Passes the service on to the base class and to all four panels.
void TFrameZelmModelScheda::SetService(TZelmModelService* service) {
    TFrameZelmModelMaster::SetService(service);
    for (TFrameZelmModelCustom* panel : std::initializer_list<TFrameZelmModelCustom*>{
             FrameDett, FrameOpz, FramePrefComp, FrameSto})
        panel->SetService(service);
}

// Moves focus to an item named by a comparison: a section name, an object key and a column.
void TFrameZelmModelScheda::VaiA(const QString& sezione, const QString& oggetto,
                                 const QString& colonna) {
    const QStringList sezioni = zelm::confronto::Sezioni();
    const qsizetype n = sezioni.indexOf(sezione);
    // The first and last sections are the sheet's own fields, the last also covering the file
    // reference. If no visible bound control matches the column, the last section falls back to
    // the file button.
    if (n == 0 || n == sezioni.size() - 1) {
        // The sheet's own fields and its file reference.
        for (const TFieldBinder::TBinding& b : fCampi.Bindings())
            if (b.field == colonna && b.control->isVisibleTo(this)) {
                b.control->setFocus(Qt::OtherFocusReason);
                return;
            }
        if (n == sezioni.size() - 1)
            ActionWriteFile->setFocus(Qt::OtherFocusReason);
        return;
    }
    const TFrameZelmModelControl* pannelli[] = {FrameDett, FrameOpz, FramePrefComp, FrameSto};
    // Sections 1 to 4 map, in order, to details, options, preferences and history. Any other index
    // does nothing.
    if (n < 1 || n > 4)
        return;
    auto* lista = qobject_cast<QAbstractItemView*>(pannelli[n - 1]->FocusWidget());
    if (!lista || !lista->model())
        return;
    lista->setFocus(Qt::OtherFocusReason);
    // The object's key: a set's line by its number; a detail row by its label; an annotation
    // by its date and kind ("dd/MM/yyyy - Tipo"). A second object of the same key ("#2") is
    // looked for as the first.
    const QString chiave = QString(oggetto).remove(QRegularExpression(QStringLiteral(" #\\d+$")));
    const QAbstractItemModel* m = lista->model();
    int riga = -1;
    if (const auto set =
            QRegularExpression(QStringLiteral("^Set \\d+, riga (\\d+)$")).match(chiave);
        set.hasMatch()) {
        // "Set 2, riga 3" gives riga 2, because the number in the key is 1-based and the model row
        // is 0-based.
        riga = set.captured(1).toInt() - 1;
    } else {
        // Each " - " part must equal some cell of the row. For "A - B", the first row having a
        // cell "A" and a cell "B" is chosen.
        const QStringList parti = chiave.split(QStringLiteral(" - "));
        for (int r = 0; r < m->rowCount() && riga < 0; ++r) {
            QStringList celle;
            for (int c = 0; c < m->columnCount(); ++c)
                celle << m->index(r, c).data().toString();
            if (std::all_of(parti.cbegin(), parti.cend(),
                            [&](const QString& p) { return celle.contains(p); }))
                riga = r;
        }
    }
    // A set line past the end of the list is ignored. The current column is kept, or column 0 if
    // there is none.
    if (riga >= 0 && riga < m->rowCount())
        lista->setCurrentIndex(
            m->index(riga, lista->currentIndex().isValid() ? lista->currentIndex().column() : 0));
}

// An empty reason enables "Com'era il…" with its normal tooltip. Any other reason disables it and
// shows the reason instead.
void TFrameZelmModelScheda::SetStoricoAssente(const QString& motivo) {
    ActionComEra->setEnabled(motivo.isEmpty());
    ActionComEra->setToolTip(motivo.isEmpty() ? tr("Questa scheda ora e com'era in una data e ora "
                                                   "scelte")
                                              : tr("Non disponibile: ") + motivo);
    if (motivo.isEmpty())
        MnemonicInTooltip(ActionComEra);
}

// Switches the page between browse and edit. Commands, bound controls, date picks and all four
// panels are toggled together, and the status and file label are refreshed.
void TFrameZelmModelScheda::SetReadOnly(bool readOnly) {
    // Typed values are written to the row before the controls become read-only.
    if (readOnly && ClientDataSet->Active())
        PostEdits();
    TFrameZelmModelMaster::SetReadOnly(readOnly);
    // The session may still be unset, as during construction, where read-only rights cannot yet be
    // checked.
    const bool solaLettura = Session() && Session()->DirittoAccesso() == daSolaLettura;
    // Modifica is active only while browsing and only for users with write rights.
    ActionModifica->setEnabled(readOnly && !solaLettura);
    for (QWidget* w :
         {static_cast<QWidget*>(ActionSalva), static_cast<QWidget*>(ActionAnnulla),
          static_cast<QWidget*>(ActionWriteFile), static_cast<QWidget*>(ActionRicercaCliente)})
        w->setEnabled(!readOnly);
    for (const TDatePick& pick : DatePicks)
        pick.button->setEnabled(!readOnly);
    // Export and Chiudi are available only while browsing, not during an edit.
    ActionExportXls->setEnabled(readOnly);
    ActionChiudi->setEnabled(readOnly);
    for (const TFieldBinder::TBinding& b : fCampi.Bindings())
        SetControlReadOnly(b.control, readOnly);
    SetControlReadOnly(DBEditStatusScheda);
    for (TFrameZelmModelCustom* panel : std::initializer_list<TFrameZelmModelCustom*>{
             FrameDett, FrameOpz, FramePrefComp, FrameSto})
        panel->SetReadOnly(readOnly);
    // Runs after the base call, because RefreshStatus reads ReadOnly() to enable the release
    // buttons.
    RefreshStatus();
    RefreshFile();
}

// Replaces the row with the context's model, refreshes the top panel, then builds each panel's
// context through the service. A null result gives the panel an empty default context.
void TFrameZelmModelScheda::SetContext(const TZelmModelContext& from) {
    fOperazioneStorico = from.OperazioneStorico;
    ClientDataSet->EmptyDataSet();
    // With no model the dataset stays empty, and LoadControls then shows null values.
    if (from.Model())
        AppendRecordFrom(*ClientDataSet, *from.Model());
    LoadControls();
    RefreshStatus();
    RefreshQrCode();
    RefreshFile();
    std::unique_ptr<TZelmModelDettContext> dett = Service()->BuildDettContext(from);
    FrameDett->SetContext(dett ? *dett : TZelmModelDettContext());
    std::unique_ptr<TZelmModelOpzContext> opz = Service()->BuildSetContext<TTipoSet::Opzioni>(from);
    FrameOpz->SetContext(opz ? *opz : TZelmModelOpzContext());
    std::unique_ptr<TZelmModelPrefCompContext> pref =
        Service()->BuildSetContext<TTipoSet::Preferenze>(from);
    FramePrefComp->SetContext(pref ? *pref : TZelmModelPrefCompContext());
    FrameSto->SetData(from.Sto());
}

// Posts pending edits so the row matches the controls, then copies the row and each panel's data
// into a new context. An empty row leaves the model unset.
std::unique_ptr<TZelmModelContext> TFrameZelmModelScheda::GetContext() {
    PostEdits();
    auto context = std::make_unique<TZelmModelContext>();
    if (!ClientDataSet->IsEmpty())
        context->SetModel(TZelmModelData::FromRow(TDataSetRow(*ClientDataSet)));
    context->SetDett(FrameDett->GetData());
    context->SetOpz(FrameOpz->GetData());
    context->SetPrefComp(FramePrefComp->GetData());
    context->SetSto(FrameSto->GetData());
    context->OperazioneStorico = fOperazioneStorico;
    return context;
}

// Fills the bound controls from the row, or with nulls if the row is empty. The identifier labels,
// customer code and status are taken from fFieldsCache.
void TFrameZelmModelScheda::LoadControls() {
    fCampi.Load([this](const QString& field) {
        return ClientDataSet->IsEmpty() ? QVariant() : ClientDataSet->Value(field);
    });
    auto number = [&](const char* field) {
        const QVariant v = fFieldsCache->FieldValue(QLatin1String(field));
        // A null value shows as an empty label.
        return v.isNull() ? QString() : v.toString();
    };
    LabelId->setText(number("ID"));
    LabelIdModel->setText(number("IDMODEL"));
    LabelIdVariante->setText(number("IDVARIANTE"));
    LabelDataVariante->setText(TestoDataBreve(fFieldsCache->Date("DATAVARIANTE")));
    LabelCodiceCliente->setText(fFieldsCache->CodiceCliente());
    DBEditStatusScheda->setText(fFieldsCache->StatusScheda());
}

// Writes the controls' values into the row. Only fields whose value differs are set, and the row
// is posted.
void TFrameZelmModelScheda::PostEdits() {
    if (!ClientDataSet->Active() || ClientDataSet->IsEmpty())
        return;
    // Every control is read first: a date that is not one leaves the row as it was.
    const std::vector<std::pair<QString, QVariant>> values =
        fCampi.Read([this](const QString& field) { return ClientDataSet->Value(field); });
    bool changed = false;
    for (const auto& [field, v] : values) {
        const QVariant old = ClientDataSet->Value(field);
        // Null equals only null. A stored date-time is compared by its date alone, so an edit
        // showing the same day as a stored value with a time of day counts as unchanged.
        const bool same = old.isNull() ? v.isNull()
                                       : !v.isNull() && (old.typeId() == QMetaType::QDateTime
                                                             ? old.toDateTime().date() == v.toDate()
                                                             : old == v);
        if (same)
            continue;
        // The row enters edit state once, at the first changed field.
        if (ClientDataSet->State() == TMemDataSet::dsBrowse)
            ClientDataSet->Edit();
        ClientDataSet->SetValue(field, v);
        changed = true;
    }
    // Also posts when the row was already in an editing state left by other code, even if nothing
    // changed here.
    if (changed || ClientDataSet->State() != TMemDataSet::dsBrowse)
        ClientDataSet->Post();
}

// Colours the status: green for released C or P, red for suspended, yellow otherwise. Outside
// read-only mode, release C is enabled only in preparation and release P only after release C.
void TFrameZelmModelScheda::RefreshStatus() {
    const QString status = fFieldsCache ? fFieldsCache->StatusScheda() : QString();
    const TStatusScheda s = TZelmModelData::CastStatusScheda(status);
    QColor colour = Qt::yellow;
    if (s == sRilasciataC || s == sRilasciataP)
        colour = QColor(0, 0xFF, 0);
    else if (s == sSospesa)
        colour = Qt::red;
    QPalette p = DBEditStatusScheda->palette();
    p.setColor(QPalette::Base, colour);
    DBEditStatusScheda->setPalette(p);
    ActionRilasciaC->setEnabled(!ReadOnly() && s == sInPreparazione);
    ActionRilasciaP->setEnabled(!ReadOnly() && s == sRilasciataC);
}

// Shows the sheet's QR code in ImageQrCode, or clears it when there is no text.
void TFrameZelmModelScheda::RefreshQrCode() {
    const QString text = fFieldsCache ? fFieldsCache->QrCode() : QString();
    if (text.isEmpty()) {
        ImageQrCode->clear();
        return;
    }
    // One pixel per module, enlarged by the largest whole factor that fits: every module the
    // same size and sharp (a scanner reads it off the screen), and no large picture to shrink.
    const QImage bitmap = GetQrCodeBitmap(text, 1);
    const int side = std::min(ImageQrCode->width(), ImageQrCode->height());
    // Integer factor of the 74-pixel side. A 25-module code gives 74 / 25 = 2, so a 50-pixel
    // image. A code wider than 74 modules stays at factor 1, and a zero width is kept from
    // dividing by zero.
    const int factor = std::max(1, side / std::max(1, bitmap.width()));
    ImageQrCode->setPixmap(QPixmap::fromImage(
        bitmap.scaled(bitmap.size() * factor, Qt::KeepAspectRatio, Qt::FastTransformation)));
}

// Shows the file name, or a placeholder when empty. The tooltip carries the full file name from
// GetFileName.
void TFrameZelmModelScheda::RefreshFile() {
    const QString nome = fFieldsCache ? fFieldsCache->NomeFile() : QString();
    LabelFile->setText(nome.isEmpty() ? tr("Nessun riferimento file") : nome);
    LabelFile->setToolTip(fFieldsCache ? fFieldsCache->GetFileName() : QString());
}

// Asks for a date for field and stores it. Pending edits are posted first, because the closing
// LoadControls overwrites the controls from the row.
void TFrameZelmModelScheda::PickData(const QString& field, const QString& title) {
    PostEdits();
    const QByteArray name = field.toLatin1();
    QDate date = fFieldsCache->Date(name.constData());
    // A cancelled dialog changes nothing beyond the edits already posted.
    if (!InputDialogDate(title, date))
        return;
    fFieldsCache->SetDate(name.constData(), date);
    ClientDataSet->Post();
    LoadControls();
}

// Lets the user search for a customer and stores the chosen code. The short description is loaded
// when found, and cleared when the code loads no customer.
void TFrameZelmModelScheda::RicercaCliente() {
    PostEdits();
    QString codice = fFieldsCache->CodiceCliente();
    // FindCliente updates codice in place. A false result leaves the sheet as it was.
    if (!Session()->Ricerche()->FindCliente(codice))
        return;
    TClientiData cliente;
    const bool found = Service()->LoadCliente(codice, cliente);
    fFieldsCache->SetCodiceCliente(codice);
    fFieldsCache->SetSiglaCliente(found ? cliente.DescrizioneSintetica() : QString());
    ClientDataSet->Post();
    LoadControls();
}

// Edits the file name and path in a modal dialog. Only on Accepted are both stored, the row posted
// and the label refreshed.
void TFrameZelmModelScheda::WriteFile() {
    PostEdits();
    TFormZelmModelFileWrite dialog(this);
    dialog.SetNomeFile(fFieldsCache->NomeFile());
    dialog.SetPercorsoFile(fFieldsCache->PercorsoFile());
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    fFieldsCache->SetNomeFile(dialog.NomeFile());
    fFieldsCache->SetPercorsoFile(dialog.PercorsoFile());
    ClientDataSet->Post();
    RefreshFile();
}

// Returns the first failing check, in order: folder, then file, then read access. An empty string
// means the file can be opened.
QString TFrameZelmModelScheda::MotivoApertura(const QString& path) {
    const QFileInfo file(path);
    if (!file.dir().exists())
        return tr("Percorso non trovato.");
    if (!file.exists())
        return tr("File non trovato.");
    if (!file.isReadable())
        return tr("Accesso negato.");
    return QString();
}

// Opens the referenced file. Without a session, without a cache, or with read-only rights it does
// nothing. With no reference it opens the reference dialog, but only while editing.
void TFrameZelmModelScheda::ClickFile() {
    if (!Session() || Session()->DirittoAccesso() == daSolaLettura || !fFieldsCache)
        return;
    const QString path = fFieldsCache->GetFileName();
    if (path.isEmpty()) {
        if (!ReadOnly())
            WriteFile();
        return;
    }
    // A folder kept in Windows form is looked for with this system's separators.
    const QString local = QDir::fromNativeSeparators(QString(path).replace('\\', '/'));
    if (const QString motivo = MotivoApertura(local); !motivo.isEmpty()) {
        Dialogs().Warning(motivo);
        return;
    }
    // A false result from ApriFile means no application took the file.
    if (!ApriFile(local))
        Dialogs().Warning(tr("Nessuna applicazione associata a questo tipo di file."));
}

// Opens the modal history of this sheet. If RichiediStorico throws, the current error is shown and
// no window opens.
void TFrameZelmModelScheda::MostraStorico() {
    if (!fFieldsCache || !Service())
        return;
    try {
        Service()->RichiediStorico();
    } catch (...) {
        ShowCurrentError(false);
        return;
    }
    TFormStoricoScheda storico(Session(), fFieldsCache->Id(), fFieldsCache->IdModel(),
                               fFieldsCache->IdVariante(), window());
    ExecModal(storico);
}

// Shows the pictures linked to the sheet's QR code. Preparation failures, including an empty QR
// code, report "non consentita". Failures while showing report "fallita".
void TFrameZelmModelScheda::OrvoPhoto() {
    TLumetraViewer viewer;
    // Without the companion program, our own viewer shows the pictures.
    TVisoreFotoQt visore(window(), Session());
    viewer.VisoreIncorporato = &visore;
    try {
        const QString qr = fFieldsCache ? fFieldsCache->QrCode() : QString();
        if (qr.isEmpty())
            throw EZavoError(tr("QRCode non valorizzato"));
        viewer.Session = Session();
        viewer.CodiceItem = qr;
        viewer.Prepare();
    } catch (...) {
        ShowCurrentError(false, tr("Operazione non consentita\r\n"));
        return;
    }
    try {
        viewer.Show();
    } catch (...) {
        ShowCurrentError(false, tr("Operazione fallita\r\n"));
    }
}

// A left-button release on the file label is consumed and runs ClickFile under RunGuarded. All
// other events go to the base class.
bool TFrameZelmModelScheda::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LabelFile && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        RunGuarded([this] { ClickFile(); });
        return true;
    }
    return TFrameZelmModelMaster::eventFilter(watched, event);
}
