/*
 * Runs a lookup dialog described by an XML definition. InizializzazioneZavo parses the XML, reads
 * the table's columns and builds one filter row per CampoRic element. It then opens the grid on a
 * query built from the filter texts. A change of the current row refills the read-only boxes and
 * decoded descriptions. Ritorna packs the chosen row's return columns into ParamRitorno and
 * accepts; the other close paths clear it, and every path saves the grid and window placement
 * once. MostraRicercaXml builds a context for the user, connects the database (reusing one
 * pre-opened on a worker thread when the remembered path still matches), runs the dialog modally
 * and returns ParamRitorno.
 */
#include "ZavoRicercheForm.h"

#include <future>
#include <mutex>

#include "framework/core/DataBreve.h"

#include "TabXForm.h"
#include "ZavoRicerca.h"
#include "ZavoRicercaSql.h"

#include "framework/core/Dialogs.h"
#include "framework/core/SlotGuard.h"
#include "framework/core/WinPath.h"
#include "framework/core/ZavoError.h"
#include "framework/db/DBConnection.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"
#include "framework/grid/FrameZavoGrid.h"
#include "framework/grid/ZavoGrid.h"
#include "framework/grid/ZavoQuery.h"
#include "framework/ui/PlacementStore.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Process-wide hook, set by SetOnRicercaAperta and called by MostraRicercaXml once per dialog,
// after its event loop has started.
std::function<void(TZavoRicercheForm&)>& OnAperta() {
    static std::function<void(TZavoRicercheForm&)> hook;
    return hook;
}
// Text of the first child element with that name; an empty string when there is none.
QString Child(const QDomElement& e, const char* name) {
    return e.firstChildElement(QString::fromLatin1(name)).text();
}
} // namespace

// Replaces any earlier hook; an empty function turns the call off.
void SetOnRicercaAperta(std::function<void(TZavoRicercheForm&)> hook) {
    OnAperta() = std::move(hook);
}

// Only builds the widgets: the grid has no database or query until InizializzazioneZavo. The
// module is dereferenced at once, so it must not be null.
TZavoRicercheForm::TZavoRicercheForm(TDataModuleDittaF* module, QWidget* parent)
    : QDialog(parent), fModule(module), fContext(module->PTabX()),
      fDefinition(std::make_unique<TZavoRicerca>()) {
    setObjectName(QStringLiteral("ZavoRicercheForm"));
    setWindowTitle(tr("Ricerca - Utente: %1 - Ditta: %2")
                       .arg(fContext->NomeUtenteCorrente, fContext->NomeProgetto));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(13);
    setFont(f);
    fFilters = new QWidget(this);
    ImagePreview = new QLabel(this);
    ImagePreview->setObjectName(QStringLiteral("ImagePreview"));
    ImagePreview->setFixedSize(200, 140);
    ImagePreview->setAlignment(Qt::AlignCenter);
    auto makeButton = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // No default button: Enter in a filter box applies the filters once, through the box.
        b->setAutoDefault(false);
        return b;
    };
    ButtonAttivaSel = makeButton("ButtonAttivaSel", tr("&Attiva selezione"));
    ButtonAnnSel = makeButton("ButtonAnnSel", tr("A&nnulla selezione"));
    ButtonRitorna = makeButton("ButtonRitorna", tr("&Ritorna"));
    ButtonChiudi = makeButton("ButtonChiudi", tr("&Chiudi"));
    ButtonRefresh = makeButton("ButtonRefresh", QStringLiteral("±"));
    ButtonRefresh->setFixedWidth(28);
    GridMain = new TFrameZavoGrid(this);
    GridMain->setObjectName(QStringLiteral("GridMain"));

    auto* top = new QHBoxLayout;
    top->addWidget(fFilters, 1);
    top->addWidget(ImagePreview, 0, Qt::AlignTop | Qt::AlignRight);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ButtonAttivaSel, ButtonAnnSel, ButtonRitorna, ButtonChiudi})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ButtonRefresh);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(GridMain, 1);
    resize(872, 422);

    connect(ButtonAttivaSel, &QPushButton::clicked, this, Guarded([this] { AttivaSelezione(); }));
    connect(ButtonAnnSel, &QPushButton::clicked, this, Guarded([this] { AnnullaSelezione(); }));
    connect(ButtonRitorna, &QPushButton::clicked, this, Guarded([this] { Ritorna(); }));
    connect(ButtonChiudi, &QPushButton::clicked, this, Guarded([this] { Chiudi(); }));
    // Close then Open re-runs the current SQL; the filters are not re-read.
    connect(ButtonRefresh, &QPushButton::clicked, this, Guarded([this] {
                GridMain->Close();
                GridMain->Open(); // the list's own transaction starts afresh
            }));
}

TZavoRicercheForm::~TZavoRicercheForm() {
    // The list goes before the context's connections.
    delete GridMain;
    GridMain = nullptr;
}

// Any value but "2" after trimming, an absent element included, selects database 1.
TIBDatabase& TZavoRicercheForm::SearchDatabase(const QDomElement& element) const {
    return fContext->IBDatabase(Child(element, "IBDatabase").trimmed() == "2" ? 2 : 1);
}

// Meant to run once per dialog before it is shown, since each call connects the grid's signals
// again. Throws EZavoError when the XML does not parse.
void TZavoRicercheForm::InizializzazioneZavo(const QString& xml) {
    if (!fXml.setContent(xml))
        throw EZavoError(tr("Definizione di ricerca non valida"));
    fRoot = fXml.documentElement();
    fDefinition->SetNode(fRoot);
    TIBDatabase& db = SearchDatabase(fRoot);
    // The names the definition gives are checked against the catalogue before any statement is
    // built from them.
    if (fColonneLette && fColonneLette->first == fDefinition->NomeTabella) {
        fColumns = std::move(fColonneLette->second); // read just now, with the connection
    } else {
        TIBTransaction tr(&db);
        tr.StartTransaction();
        fColumns = LeggiColonne(db, tr, fDefinition->NomeTabella); // read once per dialog
    }
    // Cleared on both paths, so a list read ahead is never used by a later call.
    fColonneLette.reset();
    GridMain->SetDatabase(&db, fContext->UtenteCorrente, fContext->GetV(QStringLiteral("BinDir")),
                          fContext->NomeProgetto);
    GridMain->ZavoGrid()->CheckTabZavoGrid();
    GridMain->ZavoGrid()->CodiceProgetto = fDefinition->CodiceProgetto;
    GridMain->SetSituazione(fDefinition->SituazioneZavoGrid);
    GridMain->SetTableName(fDefinition->NomeTabella);
    BuildRows();
    // The picture only where the definition has one; the list keeps room for a dozen rows
    // however many filter rows there are.
    ImagePreview->setVisible(!fDefinition->CampoFoto.isEmpty());
    // For example, a filter area whose hint is 200 pixels high gives a height of at least 500.
    resize(width(), std::max(height(), fFilters->sizeHint().height() + 300));
    connect(GridMain->ZavoGrid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            Guarded([this] { RowChanged(); }));
    connect(GridMain->ZavoGrid(), &QAbstractItemView::doubleClicked, this,
            Guarded([this] { Ritorna(); }));
    // The list's titles are the definition's labels; widths fitted to the first screen.
    std::map<QString, TZavoGrid::TProgettoColonna> design;
    for (const TRiga& row : fRows)
        design[row.nome.toUpper()] = {row.etichetta, 0};
    for (const TColonnaRicerca& c : fColumns)
        design.try_emplace(c.nome.toUpper(), TZavoGrid::TProgettoColonna{});
    GridMain->ZavoGrid()->ProgettoColonne = design;
    // The filter boxes already hold each field's ValoreDefault, so the first query is already
    // filtered.
    GridMain->SQL = QStringList{BuildQuery()};
    GridMain->Open();
    // Positions first, so RowChanged shows the row Posiziona chose.
    Posiziona();
    RowChanged();
}

// Each CampoRic gives a grid line: caption button in column 0, filter box in 1, pick buttons in 2,
// current value in 3. A Decodifica adds a second line with its caption and two description boxes.
// Object names are the field name behind a fixed prefix.
void TZavoRicercheForm::BuildRows() {
    auto* grid = new QGridLayout(fFilters);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    int line = 0;
    QWidget* focus = nullptr;
    const QDomElement fields = fRoot.firstChildElement(QStringLiteral("CampiRic"));
    for (QDomElement c = fields.firstChildElement(QStringLiteral("CampoRic")); !c.isNull();
         c = c.nextSiblingElement(QStringLiteral("CampoRic"))) {
        TRiga row;
        row.nome = Child(c, "Nome");
        row.decodifica = c.firstChildElement(QStringLiteral("Decodifica"));
        row.secondoLivello = c.firstChildElement(QStringLiteral("RicercaSecLiv"));
        row.etichetta = Child(c, "Etichetta");
        const QString label = row.etichetta.isEmpty() ? row.nome : row.etichetta;
        auto* button = new QPushButton(label, fFilters);
        button->setObjectName(QStringLiteral("B") + row.nome);
        button->setFocusPolicy(Qt::NoFocus);
        row.filtro = new QLineEdit(Child(c, "ValoreDefault"), fFilters);
        row.filtro->setObjectName(QStringLiteral("FB") + row.nome);
        row.corrente = new QLineEdit(fFilters);
        row.corrente->setObjectName(QStringLiteral("CB") + row.nome);
        row.corrente->setReadOnly(true);
        row.corrente->setFocusPolicy(Qt::NoFocus);
        AspettoSolaLettura(row.corrente);
        grid->addWidget(button, line, 0);
        grid->addWidget(row.filtro, line, 1);
        grid->addWidget(row.corrente, line, 3);
        QLineEdit* filtro = row.filtro;
        // The caption button takes no focus itself; clicking it moves focus to its filter box.
        connect(button, &QPushButton::clicked, filtro, [filtro] { filtro->setFocus(); });
        connect(filtro, &QLineEdit::returnPressed, this, Guarded([this] { AttivaSelezione(); }));
        // The lambdas capture the row's index, not a reference: fRows grows by push_back and may
        // reallocate, so they look the row up at click time. The row is pushed below, so the index
        // is its final position.
        const size_t index = fRows.size();
        // A field may be both a nested lookup and the file field: it gets both buttons.
        auto* picks = new QHBoxLayout;
        picks->setSpacing(2);
        if (!row.secondoLivello.isNull()) {
            auto* more = new QPushButton(QStringLiteral("..."), fFilters);
            more->setObjectName(QStringLiteral("BRIC") + row.nome);
            more->setFixedWidth(25);
            more->setAutoDefault(false);
            more->setToolTip(tr("Ricerca"));
            picks->addWidget(more);
            connect(more, &QPushButton::clicked, this,
                    Guarded([this, index] { SecondoLivello(fRows[index]); }));
        }
        if (row.nome == fDefinition->CampoFile && !row.nome.isEmpty()) {
            auto* file = new QPushButton(QStringLiteral("..."), fFilters);
            file->setObjectName(QStringLiteral("BC") + row.nome);
            file->setFixedWidth(25);
            file->setAutoDefault(false);
            file->setToolTip(tr("Scegli file"));
            picks->addWidget(file);
            connect(file, &QPushButton::clicked, this,
                    Guarded([this, index] { ScegliFile(fRows[index]); }));
        }
        grid->addLayout(picks, line, 2);
        // If several rows name the initial focus, the last one wins; with none, no focus is set.
        if (row.nome == fDefinition->FocusIniziale)
            focus = row.filtro;
        ++line;
        if (!row.decodifica.isNull()) {
            auto* caption = new QLabel(Child(row.decodifica, "Etichetta"), fFilters);
            caption->setObjectName(QStringLiteral("C") + row.nome);
            caption->setAlignment(Qt::AlignCenter);
            row.descrFiltro = new QLineEdit(fFilters);
            row.descrFiltro->setObjectName(QStringLiteral("IFFB") + row.nome);
            row.descrFiltro->setReadOnly(true);
            AspettoSolaLettura(row.descrFiltro);
            row.descrCorrente = new QLineEdit(fFilters);
            row.descrCorrente->setObjectName(QStringLiteral("IRCB") + row.nome);
            row.descrCorrente->setReadOnly(true);
            AspettoSolaLettura(row.descrCorrente);
            grid->addWidget(caption, line, 0);
            grid->addWidget(row.descrFiltro, line, 1);
            grid->addWidget(row.descrCorrente, line, 3);
            // Decodes on every keystroke, one query per change; an emptied box clears the
            // description without a query.
            connect(filtro, &QLineEdit::textChanged, this,
                    Guarded([this, index](const QString& text) {
                        fRows[index].descrFiltro->setText(
                            text.isEmpty() ? QString() : Descrizione(fRows[index], text));
                    }));
            ++line;
        }
        fRows.push_back(row);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    if (focus)
        QTimer::singleShot(0, focus, [focus] { focus->setFocus(); });
}

// One name/text pair per row in row order, raw as typed; QueryRicerca also receives the catalogue
// columns and the definition's own filter.
QString TZavoRicercheForm::BuildQuery() {
    std::vector<std::pair<QString, QString>> filters;
    for (const TRiga& row : fRows)
        filters.emplace_back(row.nome, row.filtro->text());
    return QueryRicerca(fDefinition->NomeTabella, fColumns, filters, fDefinition->Filtro());
}

// Opens a short transaction per call. The statement is built once per row and kept in decSql;
// later calls only bind the value. Returns an empty string when no record matches.
QString TZavoRicercheForm::Descrizione(const TRiga& row, const QString& value) const {
    TIBDatabase& db = SearchDatabase(row.decodifica);
    TIBTransaction tr(&db);
    tr.StartTransaction();
    if (row.decSql.isEmpty()) {
        // The names come from the definition and are checked against the catalogue once per
        // field; the value is bound, so a quote in it is just a character.
        const QString table = Child(row.decodifica, "TabellaCol");
        const QString key = Child(row.decodifica, "CampoCol");
        const QString description = Child(row.decodifica, "CampoDec");
        // Read on the first call for each row only, since later calls reuse decSql.
        const std::vector<TColonnaRicerca> columns = LeggiColonne(db, tr, table);
        auto known = [&](const QString& name) {
            return std::any_of(columns.begin(), columns.end(),
                               [&](const TColonnaRicerca& c) { return c.nome == name; });
        };
        // Either name missing throws; the message names the key field and the table.
        if (!known(key) || !known(description))
            throw EZavoError(TZavoRicercheForm::tr("Campo \"%1\" non presente nella tabella %2")
                                 .arg(key, table));
        row.decSql =
            QStringLiteral("SELECT %1 FROM %2 WHERE %3=:VALORE").arg(description, table, key);
    }
    TIBSQL sql(&db, &tr);
    sql.SetSQL(row.decSql);
    sql.ParamByName("VALORE").SetString(value);
    sql.ExecQuery();
    return sql.Eof() ? QString() : sql.Fields(0).AsString();
}

// With no selected row every current box and description is emptied. A row whose name is not a
// query field also gets an empty value and no decoding.
void TZavoRicercheForm::RowChanged() {
    TZavoQuery* q = GridMain->Query();
    const bool row = GridMain->RowSelected() && q->RecNo() >= 0;
    for (TRiga& r : fRows) {
        const int field = q->FieldIndex(r.nome);
        const QString value =
            row && field >= 0 ? TestoValore(q->Value(q->RecNo(), field)) : QString();
        r.corrente->setText(value);
        if (r.descrCorrente)
            r.descrCorrente->setText(value.isEmpty() ? QString() : Descrizione(r, value));
    }
    ImagePreview->clear();
    // -1 when the definition has no photo field or the query lacks it.
    const int foto = fDefinition->CampoFoto.isEmpty() ? -1 : q->FieldIndex(fDefinition->CampoFoto);
    if (row && foto >= 0) {
        const QString path = q->Value(q->RecNo(), foto).toString();
        // The field's value is taken as a file path; the picture is shown scaled to the label only
        // when that file exists.
        if (!path.isEmpty() && QFileInfo::exists(path))
            ImagePreview->setPixmap(QPixmap(path).scaled(ImagePreview->size(), Qt::KeepAspectRatio,
                                                         Qt::SmoothTransformation));
    }
}

// Each PosizionaCampo pair must match as a case-insensitive prefix: a value "ro" matches "Roma"
// and "ROVIGO", and the first such record in query order is chosen. A name that is not a query
// field makes every record fail, so all are fetched and the first row is kept.
void TZavoRicercheForm::Posiziona() {
    const TZavoCampoPosList* pos = fDefinition->PosizionaCampo.get();
    if (!pos || pos->Count() == 0)
        return;
    TZavoQuery* q = GridMain->Query();
    std::vector<int> fields;
    QStringList values;
    for (int i = 0; i < pos->Count(); ++i) {
        fields.push_back(q->FieldIndex(pos->Get(i).Nome()));
        values << pos->Get(i).Valore();
    }
    // Case-insensitive prefixes, fetching on as needed; no match keeps the first row.
    for (int r = 0;; ++r) {
        // Fetches batch by batch until record r exists or nothing is left to fetch.
        while (r >= q->RecordCount() && q->canFetchMore())
            q->fetchMore();
        if (r >= q->RecordCount())
            return;
        bool match = true;
        for (size_t k = 0; k < fields.size() && match; ++k)
            match =
                fields[k] >= 0 && q->Value(r, fields[k])
                                      .toString()
                                      .startsWith(values[static_cast<int>(k)], Qt::CaseInsensitive);
        if (match) {
            GridMain->RefreshGrid(TBookmark{r});
            return;
        }
    }
}

// Rebuilds the SQL from the current filter texts, reloads the grid and refills the current boxes.
void TZavoRicercheForm::AttivaSelezione() {
    GridMain->SQL = QStringList{BuildQuery()};
    GridMain->RefreshGrid();
    RowChanged();
}

void TZavoRicercheForm::AnnullaSelezione() {
    for (TRiga& r : fRows)
        r.filtro->clear();
    AttivaSelezione();
}

// Return columns default to the table's key columns when the definition names none. A column
// missing from the query still gives an empty entry, so positions stay aligned.
void TZavoRicercheForm::Ritorna() {
    TZavoQuery* q = GridMain->Query();
    if (!GridMain->RowSelected() || q->RecNo() < 0) {
        // Nothing to return: the dialog closes returning nothing.
        Chiudi();
        return;
    }
    QStringList columns = fDefinition->CampiRitorno;
    if (columns.isEmpty()) {
        TIBDatabase& db = SearchDatabase(fRoot);
        TIBTransaction tr(&db);
        tr.StartTransaction();
        columns = ColonneChiave(db, tr, fDefinition->NomeTabella);
    }
    QStringList values;
    for (const QString& c : columns) {
        const int field = q->FieldIndex(c);
        values << (field >= 0 ? TestoValore(q->Value(q->RecNo(), field)) : QString());
    }
    ParamRitorno = TestoRitorno(values);
    // Saved before accept; fClosed keeps later close paths from saving again, and accept does not
    // pass through the reject override, so ParamRitorno survives.
    SaveOnClose();
    accept();
}

// Chiudi's reject() runs the override below, which clears the result again and finds SaveOnClose
// already done.
void TZavoRicercheForm::Chiudi() {
    ParamRitorno.clear();
    SaveOnClose();
    reject();
}

// The RicercaSecLiv subtree is copied into its own document and run as a nested modal lookup tied
// to this window's id. Its result replaces the filter text and the filters are applied again.
void TZavoRicercheForm::SecondoLivello(TRiga& row) {
    QDomDocument nested;
    nested.appendChild(nested.importNode(row.secondoLivello, true));
    if (row.secondoLivello.isNull() || !row.secondoLivello.hasChildNodes()) {
        Dialogs().Error(tr("Errore interno. Impossibile avviare la ricerca di secondo "
                           "livello."));
        return;
    }
    const QString result =
        MostraRicercaXml(fContext->UtenteCorrente, static_cast<int>(winId()), nested.toString(-1));
    row.filtro->setText(result); // cancelled: the box is emptied
    AttivaSelezione();
}

// Unlike the nested lookup, cancelling the file dialog leaves the filter text unchanged.
void TZavoRicercheForm::ScegliFile(TRiga& row) {
    const QString file = Dialogs().ChooseOpenFile(tr("Apri"), QString(), QStringLiteral("*.*"));
    if (file.isEmpty())
        return;
    row.filtro->setText(file);
    AttivaSelezione();
}

// Runs at most once per dialog because of fClosed; the grid is closed before the window placement
// is written to database 1.
void TZavoRicercheForm::SaveOnClose() {
    if (fClosed)
        return;
    fClosed = true;
    GridMain->Close(); // saves the user's layout
    ScriviPosizioneForm(this, fContext->UtenteCorrente, fDefinition->SituazioneForm,
                        fContext->IBDatabase(1), fDefinition->CodiceProgettoForm);
}

// Placement is read on every show, after the base class has handled the event; failures go through
// RunGuarded and do not stop the show.
void TZavoRicercheForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunGuarded([this] {
        LeggiPosizioneForm(this, fContext->UtenteCorrente, fDefinition->SituazioneForm,
                           fContext->IBDatabase(1), fDefinition->CodiceProgettoForm);
    });
}

void TZavoRicercheForm::reject() {
    // Esc ends here without a close event: the placement is kept all the same.
    ParamRitorno.clear();
    RunGuarded([this] { SaveOnClose(); });
    QDialog::reject();
}

// The window's close button returns nothing, like Chiudi.
void TZavoRicercheForm::closeEvent(QCloseEvent* event) {
    ParamRitorno.clear();
    RunGuarded([this] { SaveOnClose(); });
    QDialog::closeEvent(event);
}

// A timestamp at exactly 00:00:00 is shown like a plain date; any other time adds hours, minutes
// and seconds. Other types use QVariant's own text.
QString TestoValore(const QVariant& value) {
    // Dates as the user reads and types them, not in the engine's ISO form.
    if (value.typeId() == QMetaType::QDate)
        return TestoDataBreve(value.toDate());
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime t = value.toDateTime();
        return t.time() == QTime(0, 0) ? TestoDataBreve(t.date())
                                       : t.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    return value.toString();
}

// Changes only this widget's palette copy; other widgets keep theirs.
void AspettoSolaLettura(QLineEdit* edit) {
    // The look of a box that only shows: the window's colour, not the editable white.
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    edit->setPalette(p);
}

// --- running a lookup ---------------------------------------------------------------------------

QString MostraRicercaXml(int utente, int idFinestra, const QString& xml) {
    // Parsed here as well to choose the database and archive parameter; invalid XML throws before
    // anything is opened.
    QDomDocument doc;
    if (!doc.setContent(xml))
        throw EZavoError(
            QCoreApplication::translate("ZavoRicercheForm", "Definizione di ricerca non valida"));
    const QDomElement root = doc.documentElement();
    const bool archivio = Child(root, "IBDatabase").trimmed() != "2";
    // An empty ParametroArchivio means the parameter named "Archivio".
    const QString nomeArchivio = Child(root, "ParametroArchivio").isEmpty()
                                     ? QStringLiteral("Archivio")
                                     : Child(root, "ParametroArchivio");
    // The archive this user's lookups opened last in this process is attached on a worker
    // thread while the user database is opened and read; it is taken only when the parameter
    // still names it, otherwise it is closed and the named one opened as always.
    static std::mutex ultimiLock;
    static QHash<QString, QString> ultimi;
    // One entry per program directory, user and parameter name: user 7 with "Archivio" gives
    // "<dir>|7|Archivio".
    const QString chiave = HostProgramDir() + QLatin1Char('|') + QString::number(utente) +
                           QLatin1Char('|') + nomeArchivio;
    QString anticipato;
    {
        std::lock_guard<std::mutex> guard(ultimiLock);
        // Lookups on database 2 never pre-open, and the first lookup for a key has no path to
        // pre-open.
        anticipato = archivio ? ultimi.value(chiave) : QString();
    }
    // The worker also reads the table's columns on it, which the dialog asks for first.
    struct TAnticipo {
        std::unique_ptr<TIBDatabase> db;
        std::optional<std::pair<QString, std::vector<TColonnaRicerca>>> colonne;
    };
    const QString tabella = Child(root, "NomeTabella");
    // Stays invalid when nothing is pre-opened. An exception other than EZavoError thrown on the
    // worker comes back out of get() below.
    std::future<TAnticipo> anticipo;
    if (!anticipato.isEmpty())
        anticipo = std::async(std::launch::async, [anticipato, tabella] {
            TAnticipo a;
            try {
                a.db = ConnettiRiusando(anticipato);
            } catch (const EZavoError&) {
                return a; // opened again below, where its failure is told
            }
            try {
                TIBTransaction tr(a.db.get());
                tr.StartTransaction();
                a.colonne.emplace(tabella, LeggiColonne(*a.db, tr, tabella));
            } catch (const EZavoError&) {
                // read again by the dialog, where its failure is told
            }
            return a;
        });
    std::optional<std::pair<QString, std::vector<TColonnaRicerca>>> colonne;
    auto context = std::make_unique<TTabXForm>(nullptr, IniSuDataBase);
    context->SetUserPerNum(utente);
    context->Inserisci(QStringLiteral("SFT"), QStringLiteral("BinDir"), QString(),
                       context->CaricaParametro(QStringLiteral("Directory bin")), QString(),
                       QString(), QString(), QString(), QString::number(utente));
    if (archivio) {
        const QString& name = nomeArchivio;
        context->Inserisci(QStringLiteral("SFT"), name, QString(), context->CaricaParametro(name),
                           QString(), QString(), QString(), QString(), QString::number(utente));
        const QString path = context->GetV(name);
        // get() waits for the worker. The connection is adopted only if the parameter still gives
        // the remembered path; otherwise it is destroyed at the end of this if. Columns are only
        // taken together with the connection.
        if (anticipo.valid())
            if (TAnticipo a = anticipo.get(); a.db && path == anticipato) {
                context->AdottaDatabase(1, std::move(a.db));
                colonne = std::move(a.colonne);
            }
        // Connects normally when nothing was adopted or the adopted connection is not connected.
        if (!context->IBDatabase(1).Connected())
            context->ConnettiDatabase1(name);
        // Reached only once the connection step has not thrown, so only a path that opened is
        // remembered for the next lookup.
        std::lock_guard<std::mutex> guard(ultimiLock);
        ultimi.insert(chiave, path);
    } else {
        const QString name = QStringLiteral("Directory listino");
        context->Inserisci(QStringLiteral("SFT"), name, QString(), context->CaricaParametro(name),
                           QString(), QString(), QString(), QString(), QString::number(utente));
        // An empty directory leaves database 2 unconnected.
        if (!context->GetV(name).isEmpty())
            context->ConnettiDatabase2(name);
    }
    // Declared before the form, so the form is destroyed first and the module and context outlive
    // it.
    auto module = std::make_unique<TDataModuleDittaF>(nullptr, context.get());
    TZavoRicercheForm form(module.get());
    // InizializzazioneZavo uses these only when they belong to the definition's table.
    form.fColonneLette = std::move(colonne);
    form.InizializzazioneZavo(xml);
    context->ScritturaHandleDiApertura(idFinestra, static_cast<qint64>(form.winId()));
    // Queued so the hook runs once exec() has started the event loop and the dialog is showing.
    if (OnAperta())
        QTimer::singleShot(0, &form, [&form] { OnAperta()(form); });
    form.exec();
    // Empty when the dialog closed without a choice.
    return form.ParamRitorno;
}

// True only when the lookup returned something; window id 0 means no owner window.
bool EseguiRicercaXml(const QString& xml, int utente, QString& result) {
    result.clear();
    result = MostraRicercaXml(utente, 0, xml);
    return !result.isEmpty();
}

bool EseguiRicerca(const TZavoRicerca& ricerca, int utente, QString& result) {
    return EseguiRicercaXml(ricerca.GetStr(), utente, result);
}
