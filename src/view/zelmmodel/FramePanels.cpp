/*
 * Builds the card's four sub-record panels: details tied to an operative size, the
 * processing-options set, the component-preferences set and dated annotations. Each panel keeps
 * its rows in memory: a TMemDataSet shown by a TPanelGrid, or a QListWidget of check items for
 * preferences. Rows are loaded through SetContext or SetData and read back as record lists through
 * GetData. The two set panels share TFrameZelmModelSet, which chooses and removes the set by
 * number. Each subclass supplies how its lines are shown (MostraSet), when they count as expressed
 * (Espresse) and when there are none (SenzaRighe). Every state change ends in Aggiorna, which
 * enables the header buttons and picks the panel's info text.
 */
#include "FramePanels.h"

#include "FieldControlZelmModel.h"
#include "StoWriteForm.h"

#include "control/ZelmModelService.h"
#include "framework/core/Dialogs.h"
#include "framework/core/SlotGuard.h"
#include "framework/session/Session.h"
#include "framework/ui/DataModuleQuenvar.h"
#include "framework/ui/InputDialog.h"
#include "framework/ui/ModalDialog.h"
#include "model/MemDataSet.h"
#include "model/QuenvarHelpers.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

namespace {
// Title colour of the size columns D1…Dn in the details grid.
const QColor kOrange(0xFF, 0x80, 0x40);

/// A 21-pixel header button: the shared image when there is one, else a short text.
QToolButton* HeaderButton(TFrameZelmModelControl* panel, QHBoxLayout* layout, const char* name,
                          const QString& hint, int image, const QString& text) {
    // Parented to the panel's header bar, so the panel owns and deletes the button.
    auto* b = new QToolButton(panel->PanelTop);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setFixedSize(21, 21);
    b->setFocusPolicy(Qt::TabFocus); // reached by Tab after the card's fields, pressed by Space
    // The icon comes from the shared data module when it exists and an image index is given; a
    // negative index or a missing module falls back to the text, such as "X" or "+".
    if (TDataModuleQuenvar* dm = DataModuleQuenvar(); dm && image >= 0)
        b->setIcon(dm->Icon(image));
    else
        b->setText(text);
    layout->addWidget(b);
    return b;
}

/// The rows of an in-memory table as records, in table order; none when it has no rows.
template <typename L> std::unique_ptr<L> RowsOf(TMemDataSet& table) {
    // Returning null rather than an empty list lets callers tell "no rows" apart from a list
    // without reading it.
    if (table.IsEmpty())
        return nullptr;
    auto list = std::make_unique<L>();
    // The current record is saved and restored so walking the table does not move the grid's
    // selected row. With 3 rows and row 1 current, rows 0, 1 and 2 are read, then row 1 is made
    // current again.
    const int keep = table.RecNo();
    for (int i = 0; i < table.RecordCount(); ++i) {
        table.SetRecNo(i);
        // Each row is turned into a record by the list's item type, so the same walk serves
        // details, options and annotations.
        list->Add(L::Item::FromRow(TDataSetRow(table)));
    }
    table.SetRecNo(keep);
    return list;
}

} // namespace

// --- details ------------------------------------------------------------------------------------

TFrameZelmModelDett::TFrameZelmModelDett(QWidget* parent)
    : TFrameZelmModelControl(tr("Taglia operativa"), QStringLiteral("TAGLIAOPERATIVA"), parent) {
    setObjectName(QStringLiteral("FrameDett"));
    ActionTagliaOperativa = HeaderButton(this, HeaderLayout(), "ActionTagliaOperativa",
                                         tr("Imposta taglia operativa"), 9, "...");
    ActionClear =
        HeaderButton(this, HeaderLayout(), "ActionClear", tr("Rimuovi taglia operativa"), 13, "X");
    HeaderLayout()->addStretch();
    ActionNuovo = HeaderButton(this, HeaderLayout(), "ActionNuovo", tr("Nuovo dettaglio"), 0, "+");
    ActionElimina =
        HeaderButton(this, HeaderLayout(), "ActionElimina", tr("Elimina dettaglio"), 6, "-");
    DataSet = new TMemDataSet(this);
    // The data set is a child of the panel, so it is deleted with it.
    DataSet->setObjectName(QStringLiteral("ClientDataSet")); // found by name like the widgets
    Grid = new TPanelGrid(DataSet, this);
    Grid->setObjectName(QStringLiteral("DBGrid"));
    Grid->Model()->setObjectName(QStringLiteral("DataSource"));
    SetBody(Grid);
    connect(ActionTagliaOperativa, &QToolButton::clicked, this,
            Guarded([this] { ImpostaTagliaOperativa(); }));
    connect(ActionClear, &QToolButton::clicked, this,
            Guarded([this] { RimuoviTagliaOperativa(); }));
    connect(ActionNuovo, &QToolButton::clicked, this, Guarded([this] { NuovoDettaglio(); }));
    connect(ActionElimina, &QToolButton::clicked, this, Guarded([this] { EliminaDettaglio(); }));
    // The panel starts read-only; the owner enables editing later.
    SetReadOnly(true);
}

void TFrameZelmModelDett::SetSession(TSession* session) {
    TFrameZelmModelControl::SetSession(session);
    // The table's fields must be defined before SetColumns, which builds one column per field, and
    // before Aggiorna checks whether the table is empty.
    TZelmModelDettData::Tabella().DefinisciTabella(*DataSet);
    SetColumns();
    Aggiorna();
}

void TFrameZelmModelDett::SetReadOnly(bool readOnly) {
    TFrameZelmModelControl::SetReadOnly(readOnly);
    Grid->SetReadOnly(readOnly);
    Aggiorna();
}

void TFrameZelmModelDett::SetColumns() {
    // One column per field, in field order. A field matching none of the cases below keeps a
    // default-constructed TPanelColumn.
    std::vector<TPanelColumn> columns(DataSet->FieldCount());
    for (int i = 0; i < DataSet->FieldCount(); ++i) {
        const QString name = DataSet->FieldDef(i).name;
        TPanelColumn& c = columns[i];
        if (name == QLatin1String("TIPODETT")) {
            // The detail type is shown with its title but not typed in the grid; it is set only
            // when a detail is created.
            c = Shown(TZelmModelDettData::Tabella().Titolo(name), 130);
        } else if (name.size() > 1 && name.startsWith(QLatin1Char('D')) &&
                   name.mid(1).toInt() >= 1 && name.mid(1).toInt() <= TZelmModelDettData::kSizes) {
            // Column Di shows the i-th size of the operative size, titled by its description.
            const int size = name.mid(1).toInt();
            c.editable = true;
            c.width = 50;
            c.alignment = Qt::AlignCenter;
            c.highlighted = true;
            c.titleColor = kOrange;
            // A size column is shown only when the operative size has that many sizes. For "D3"
            // with four sizes loaded, size is 3, the column is visible and titled by fTaglie[2].
            // With two sizes loaded it is hidden and untitled. Names such as "DX" give toInt() 0
            // and fall through to the later cases.
            c.visible = size <= fTaglie.Count();
            c.title = c.visible ? fTaglie[size - 1]->Descrizione1() : QString();
        } else if (const TColonna* d = TZelmModelDettData::Tabella().Colonna(name);
                   d && d->modificabile) {
            // A column declared since: shown by its title, typed in place.
            c = Shown(TZelmModelDettData::Tabella().Titolo(name), 100, true);
        }
    }
    // Columns are replaced as a whole and then applied, so titles and visibility follow the sizes
    // now in fTaglie.
    Grid->Model()->columns = std::move(columns);
    Grid->ApplyColumns();
}

void TFrameZelmModelDett::SetContext(const TZelmModelDettContext& from) {
    // The sizes are cloned from the context, so the panel keeps its own copy after the context is
    // gone.
    fTaglie.Clear();
    if (from.TaglieOperative())
        for (int i = 0; i < from.TaglieOperative()->Count(); ++i)
            fTaglie.Add(from.TaglieOperative()->Items(i)->Clone());
    // Columns are rebuilt before the rows are loaded, so the size columns already carry the right
    // titles and visibility.
    SetColumns();
    ReplaceRecordsFrom(*DataSet, from.Dett());
    Grid->SyncCurrent();
    RefreshHeader();
    Aggiorna();
}

std::unique_ptr<TZelmModelDettDataList> TFrameZelmModelDett::GetData() {
    // Commits a cell still being edited, so the value typed last is included in the returned rows.
    Grid->CommitEdit();
    return RowsOf<TZelmModelDettDataList>(*DataSet);
}

void TFrameZelmModelDett::Aggiorna() {
    // Without the card's field cache, or with no operative size code, details can be neither added
    // nor removed, and neither can the size be cleared.
    const bool taglia = FieldsCache && !FieldsCache->TagliaOperativa().isEmpty();
    const bool editable = !ReadOnly();
    ActionTagliaOperativa->setEnabled(editable);
    ActionNuovo->setEnabled(taglia && editable);
    ActionElimina->setEnabled(taglia && editable);
    ActionClear->setEnabled(taglia && editable);
    // The messages are checked in order: a missing operative size comes first, then an empty
    // table; otherwise the info text is cleared.
    if (!taglia)
        ShowInfo(tr("Taglia operativa non impostata"));
    else if (IsDataSetEmpty(*DataSet))
        ShowInfo(tr("Nessun dettaglio"));
    else
        ShowInfo(QString());
}

void TFrameZelmModelDett::ImpostaTagliaOperativa() {
    Grid->CommitEdit();
    // While details exist the size stays fixed, because the Di columns take their titles and
    // visibility from the sizes loaded here. Changing the size would re-map the values already
    // typed.
    if (!DataSet->IsEmpty()) {
        Dialogs().Warning(QStringLiteral(
            "Non è possibile cambiare taglia operativa se sono presenti dei dettagli"));
        return;
    }
    QStringList codici = Service()->CodiciTaglieOperative();
    QString codice = FieldsCache->TagliaOperativa();
    // The current code is passed in and replaced by the chosen one; a cancelled dialog leaves
    // everything unchanged.
    if (!InputDialogListValue(tr("Selezione taglia operativa"), tr("Codice"), codici, codice))
        return;
    // The code goes into the card's fields first. The sizes are then reloaded for it and the
    // columns rebuilt from them.
    FieldsCache->SetTagliaOperativa(codice);
    fTaglie.Clear();
    Service()->LoadTaglieOperative(codice, fTaglie);
    SetColumns();
    RefreshHeader();
    Aggiorna();
}

void TFrameZelmModelDett::RimuoviTagliaOperativa() {
    Grid->CommitEdit();
    // The question is stronger when details exist, because they are removed together with the
    // size.
    const bool ok =
        DataSet->IsEmpty()
            ? Dialogs().Question(tr("Rimuovere la taglia operativa?"))
            : Dialogs().WarningQuestion(tr("Rimuovere la taglia operativa e tutti i dettagli?"));
    if (!ok)
        return;
    FieldsCache->SetTagliaOperativa(QString());
    fTaglie.Clear();
    // With fTaglie now empty, every size column becomes hidden.
    SetColumns();
    DataSet->EmptyDataSet();
    RefreshHeader();
    Aggiorna();
}

void TFrameZelmModelDett::NuovoDettaglio() {
    QString tipo;
    // Asks until a valid, unused type is typed or the dialog is cancelled. Each refusal shows a
    // warning, and the next prompt starts from the text already typed.
    for (;;) {
        if (!Dialogs().InputText(tr("Nuovo dettaglio"), tr("Tipo"), tipo))
            return;
        QString refusal;
        if (tipo.isEmpty()) {
            refusal = tr("Tipo dettaglio obbligatorio");
        } else {
            try {
                // Format rules live in the data class: a refused type throws EZavoError, and its
                // message becomes the warning shown.
                TZelmModelDettData::ValidateTipoDett(tipo);
                // Each existing row is compared by its TIPODETT value; the first match refuses the
                // type.
                for (int i = 0; i < DataSet->RecordCount() && refusal.isEmpty(); ++i)
                    if (DataSet->Value(i, DataSet->FieldIndex(QStringLiteral("TIPODETT")))
                            .toString() == tipo)
                        refusal = tr("Tipo dettaglio \"%1\" già usato").arg(tipo);
            } catch (const EZavoError& e) {
                refusal = e.Message();
            }
        }
        if (refusal.isEmpty())
            break;
        // The dialog opens again on what was typed.
        Dialogs().Warning(refusal);
    }
    // A pending grid edit is committed before the table gains a record, so the edit is not lost
    // when the current row moves.
    Grid->CommitEdit();
    TZelmModelDettData row;
    // The new detail is tied to the card through its model id; only the type is filled, and the
    // size cells are left for the user.
    row.SetIdModel(FieldsCache->IdModel());
    row.SetTipoDett(tipo);
    AppendRecordFrom(*DataSet, row);
    Grid->SyncCurrent();
    Aggiorna();
}

void TFrameZelmModelDett::EliminaDettaglio() {
    Grid->CommitEdit();
    if (DataSet->IsEmpty()) {
        Dialogs().Warning(tr("Nessun dettaglio selezionato"));
        return;
    }
    if (!Dialogs().Question(tr("Eliminare il dettaglio selezionato?")))
        return;
    // Deletes the grid's current record, after the confirmation above.
    DataSet->Delete();
    Grid->SyncCurrent();
    Aggiorna();
}

// --- sets ---------------------------------------------------------------------------------------

namespace {
// The set panels keep a reference to their descriptor, so both descriptors live for the whole
// program as file-level constants. The captions are marked with QT_TRANSLATE_NOOP and translated
// when used, through TFrameZelmModelSet::tr.
const TFrameZelmModelSet::TDescrittore kOpzioni{
    TTipoSet::Opzioni,
    "FrameOpz",
    QT_TRANSLATE_NOOP("TFrameZelmModelSet", "Set opzioni lavoraz."),
    "SETOPZIONILAVORAZ",
    "ActionSetOpzioniLavoraz",
    QT_TRANSLATE_NOOP("TFrameZelmModelSet", "opzioni lavorazioni"),
    QT_TRANSLATE_NOOP("TFrameZelmModelSet", "Set opzioni lavorazione non impostato")};
const TFrameZelmModelSet::TDescrittore kPreferenze{
    TTipoSet::Preferenze,
    "FramePrefComp",
    QT_TRANSLATE_NOOP("TFrameZelmModelSet", "Set preferenze componenti"),
    "SETPREFERENZECOMPONENTI",
    "ActionSetPreferenzeComponenti",
    QT_TRANSLATE_NOOP("TFrameZelmModelSet", "preferenze componenti"),
    QT_TRANSLATE_NOOP("TFrameZelmModelSet", "Set preferenze componenti non impostato")};

/// QT_TRANSLATE_NOOP("TFrameZelmModelSet", "Set opzioni lavoraz.") → "Imposta set opzioni lavoraz."
/// and the like.
QString ConTitolo(const QString& verbo, const char* titolo) {
    QString t = TFrameZelmModelSet::tr(titolo);
    // Only the first letter is lowered, so the caption reads as the object of the verb.
    t[0] = t[0].toLower();
    return verbo + QLatin1Char(' ') + t;
}
} // namespace

TFrameZelmModelSet::TFrameZelmModelSet(const TDescrittore& d, QWidget* parent)
    : TFrameZelmModelControl(tr(d.titolo), QString::fromLatin1(d.campo), parent), fDescrittore(d) {
    setObjectName(QString::fromLatin1(d.nomePannello));
    ActionSet = HeaderButton(this, HeaderLayout(), d.nomeAzione, ConTitolo(tr("Imposta"), d.titolo),
                             9, "...");
    ActionClear = HeaderButton(this, HeaderLayout(), "ActionClear",
                               ConTitolo(tr("Rimuovi"), d.titolo), 13, "X");
    HeaderLayout()->addStretch();
    connect(ActionSet, &QToolButton::clicked, this, Guarded([this] { ImpostaSet(); }));
    connect(ActionClear, &QToolButton::clicked, this, Guarded([this] { RimuoviSet(); }));
}

int TFrameZelmModelSet::NumeroSet() const {
    // Without a field cache the panel reads as having no set (0).
    if (!FieldsCache)
        return 0;
    // The descriptor's kind picks which of the card's two set-number fields is read; SetNumeroSet
    // writes the same one.
    return fDescrittore.tipo == TTipoSet::Opzioni ? FieldsCache->SetOpzioniLavoraz()
                                                  : FieldsCache->SetPreferenzeComponenti();
}

void TFrameZelmModelSet::SetNumeroSet(int nSet) {
    if (fDescrittore.tipo == TTipoSet::Opzioni)
        FieldsCache->SetSetOpzioniLavoraz(nSet);
    else
        FieldsCache->SetSetPreferenzeComponenti(nSet);
}

void TFrameZelmModelSet::SetReadOnly(bool readOnly) {
    TFrameZelmModelControl::SetReadOnly(readOnly);
    Aggiorna();
}

void TFrameZelmModelSet::Aggiorna() {
    const bool editable = !ReadOnly();
    ActionSet->setEnabled(editable);
    // Remove is offered only when a set number above 0 is stored.
    ActionClear->setEnabled(editable && NumeroSet() > 0);
    ShowInfo(SenzaRighe() ? tr(fDescrittore.nonImpostato) : QString());
}

void TFrameZelmModelSet::ImpostaSet() {
    const QString righe = tr(fDescrittore.righe);
    // Once a line is expressed (a description typed, or a preference checked), the set stays
    // fixed, because showing another set replaces the lines with new, unexpressed ones.
    if (Espresse()) {
        Dialogs().Warning(
            tr("Non è possibile cambiare set se sono state espresse delle %1").arg(righe));
        return;
    }
    const QStringList sets = Service()->NumeriSet(fDescrittore.tipo);
    // The current number is passed in as text, for example "0" when no set is stored, and comes
    // back as the chosen one.
    QString numero = QString::number(NumeroSet());
    if (!InputDialogListValue(ConTitolo(tr("Selezione"), fDescrittore.titolo), tr("Numero"), sets,
                              numero))
        return;
    // The number is stored before MostraSet runs, because the options panel builds its rows with
    // the set number read back from the card's fields.
    SetNumeroSet(numero.toInt());
    MostraSet(numero.toInt());
    RefreshHeader();
}

void TFrameZelmModelSet::RimuoviSet() {
    const QString righe = tr(fDescrittore.righe);
    const bool ok =
        Espresse() ? Dialogs().WarningQuestion(tr("Rimuovere il set e tutte le %1?").arg(righe))
                   : Dialogs().Question(tr("Rimuovere il set %1?").arg(righe));
    if (!ok)
        return;
    // Setting 0 and showing set 0 clears both the stored number and the lines on screen.
    SetNumeroSet(0);
    MostraSet(0);
    RefreshHeader();
}

// Options: the set's lines as rows of a grid, each with a description to type.

TFrameZelmModelOpz::TFrameZelmModelOpz(QWidget* parent) : TFrameZelmModelSet(kOpzioni, parent) {
    DataSet = new TMemDataSet(this);
    DataSet->setObjectName(QStringLiteral("ClientDataSet")); // found by name like the widgets
    Grid = new TPanelGrid(DataSet, this);
    Grid->setObjectName(QStringLiteral("DBGrid"));
    Grid->Model()->setObjectName(QStringLiteral("DataSource"));
    SetBody(Grid);
    // A description typed makes the set unchangeable: the buttons follow at once.
    connect(DataSet, &QAbstractItemModel::dataChanged, this, [this] { Aggiorna(); });
    // Read-only until the owner enables editing; the call also runs Aggiorna once on the empty
    // table.
    SetReadOnly(true);
}

void TFrameZelmModelOpz::SetSession(TSession* session) {
    TFrameZelmModelSet::SetSession(session);
    TZelmModelOpzData::Tabella().DefinisciTabella(*DataSet);
    std::vector<TPanelColumn> columns(DataSet->FieldCount());
    for (int i = 0; i < DataSet->FieldCount(); ++i) {
        const QString name = DataSet->FieldDef(i).name;
        // The label comes from the set and stays read-only; only the description is typed.
        if (name == QLatin1String("ETICHETTA"))
            columns[i] = Shown(TZelmModelOpzData::Tabella().Titolo(name), 200);
        else if (name == QLatin1String("DESCRIZIONE"))
            columns[i] = Shown(TZelmModelOpzData::Tabella().Titolo(name), 400, true);
        else if (const TColonna* c = TZelmModelOpzData::Tabella().Colonna(name);
                 c && c->modificabile)
            // A column declared since: shown by its title, typed in place.
            columns[i] = Shown(TZelmModelOpzData::Tabella().Titolo(name), 100, true);
    }
    Grid->Model()->columns = std::move(columns);
    Grid->ApplyColumns();
    Aggiorna();
}

void TFrameZelmModelOpz::SetReadOnly(bool readOnly) {
    // The grid is switched first, so the base class's Aggiorna runs after the grid's state has
    // changed.
    Grid->SetReadOnly(readOnly);
    TFrameZelmModelSet::SetReadOnly(readOnly);
}

bool TFrameZelmModelOpz::Espresse() {
    // Commits any edit in progress, so a description still being typed counts as expressed.
    Grid->CommitEdit();
    const int column = DataSet->FieldIndex(QStringLiteral("DESCRIZIONE"));
    // A missing DESCRIZIONE field (index -1) makes the loop skip and the result false.
    for (int i = 0; column >= 0 && i < DataSet->RecordCount(); ++i)
        if (!DataSet->Value(i, column).toString().isEmpty())
            return true;
    return false;
}

bool TFrameZelmModelOpz::SenzaRighe() const {
    return IsDataSetEmpty(*DataSet);
}

void TFrameZelmModelOpz::ShowRows(const TZelmModelOpzDataList* rows) {
    // Loads the given rows as the table's records, then puts the grid's current row in step and
    // refreshes the buttons.
    ReplaceRecordsFrom(*DataSet, rows);
    Grid->SyncCurrent();
    Aggiorna();
}

void TFrameZelmModelOpz::BuildRows(const TZelmSetOpzioniLavorazDataList& set) {
    TZelmModelOpzDataList rows;
    // One row per line of the set, carrying the card's model, variant and stored set number plus
    // the line's label. The description is left empty, so the new rows start unexpressed.
    for (int i = 0; i < set.Count(); ++i) {
        auto row = std::make_unique<TZelmModelOpzData>();
        row->SetIdModel(FieldsCache->IdModel());
        row->SetIdVarianteModel(FieldsCache->IdVariante());
        row->SetIdOpzione(FieldsCache->SetOpzioniLavoraz());
        row->SetEtichetta(set[i]->Etichetta());
        rows.Add(std::move(row));
    }
    ShowRows(&rows);
}

void TFrameZelmModelOpz::MostraSet(int nSet) {
    TZelmSetOpzioniLavorazDataList set;
    // The set's lines come from the archive through the service, by set kind and number.
    Service()->LoadSet<TTipoSet::Opzioni>(nSet, set);
    BuildRows(set);
}

void TFrameZelmModelOpz::SetContext(const TZelmModelOpzContext& from) {
    // Saved rows come first. Without them, a set with no saved rows is shown as fresh lines;
    // without a set, the table is emptied.
    if (from.Righe() && !from.Righe()->IsEmpty())
        ShowRows(from.Righe());
    else if (from.SetList())
        BuildRows(*from.SetList());
    else
        ShowRows(nullptr);
    RefreshHeader();
}

std::unique_ptr<TZelmModelOpzDataList> TFrameZelmModelOpz::GetData() {
    Grid->CommitEdit();
    return RowsOf<TZelmModelOpzDataList>(*DataSet);
}

// Preferences: the set's lines as a check list.

TFrameZelmModelPrefComp::TFrameZelmModelPrefComp(QWidget* parent)
    : TFrameZelmModelSet(kPreferenze, parent) {
    CheckListBox = new QListWidget(this);
    CheckListBox->setObjectName(QStringLiteral("CheckListBox"));
    SetBody(CheckListBox);
    SetReadOnly(true);
}

void TFrameZelmModelPrefComp::SetReadOnly(bool readOnly) {
    // Checking is allowed only when editable, by adding or removing the checkable flag on every
    // existing item; BuildItems does the same for new items.
    for (int i = 0; i < CheckListBox->count(); ++i) {
        QListWidgetItem* item = CheckListBox->item(i);
        item->setFlags(readOnly ? item->flags() & ~Qt::ItemIsUserCheckable
                                : item->flags() | Qt::ItemIsUserCheckable);
    }
    TFrameZelmModelSet::SetReadOnly(readOnly);
}

bool TFrameZelmModelPrefComp::Espresse() {
    // Any checked item counts as expressed.
    for (int i = 0; i < CheckListBox->count(); ++i)
        if (CheckListBox->item(i)->checkState() == Qt::Checked)
            return true;
    return false;
}

bool TFrameZelmModelPrefComp::SenzaRighe() const {
    return CheckListBox->count() == 0;
}

void TFrameZelmModelPrefComp::BuildItems(const TZelmSetPreferenzeComponentiDataList& set) {
    // The list items and fSetList are rebuilt together, so item i always matches fSetList[i];
    // GetData reads labels through this match.
    CheckListBox->clear();
    fSetList.Clear();
    for (int i = 0; i < set.Count(); ++i) {
        fSetList.Add(set[i]->Clone());
        auto* item = new QListWidgetItem(set[i]->Etichetta(), CheckListBox);
        item->setFlags(ReadOnly() ? item->flags() & ~Qt::ItemIsUserCheckable
                                  : item->flags() | Qt::ItemIsUserCheckable);
        // New items start unchecked and carry no stored id.
        item->setCheckState(Qt::Unchecked);
    }
    Aggiorna();
}

void TFrameZelmModelPrefComp::MostraSet(int nSet) {
    TZelmSetPreferenzeComponentiDataList set;
    Service()->LoadSet<TTipoSet::Preferenze>(nSet, set);
    BuildItems(set);
}

void TFrameZelmModelPrefComp::SetContext(const TZelmModelPrefCompContext& from) {
    const TZelmSetPreferenzeComponentiDataList none;
    // A null set list builds an empty check list through the local empty list.
    BuildItems(from.SetList() ? *from.SetList() : none);
    if (from.Righe())
        for (int i = 0; i < from.Righe()->Count(); ++i) {
            const TZelmModelPrefCompData& saved = *from.Righe()->Items(i);
            // Saved rows are matched to items by label. A saved label that is no longer in the set
            // is skipped.
            const int index = fSetList.IndexOf(saved.Etichetta());
            if (index < 0)
                continue;
            // The stored row keeps its identifier: saved again unchanged, it is not rewritten.
            CheckListBox->item(index)->setCheckState(Qt::Checked);
            CheckListBox->item(index)->setData(Qt::UserRole, saved.Id());
        }
    RefreshHeader();
}

std::unique_ptr<TZelmModelPrefCompDataList> TFrameZelmModelPrefComp::GetData() const {
    auto list = std::make_unique<TZelmModelPrefCompDataList>();
    // Only checked items become rows. An item never saved has no id stored, and its invalid
    // QVariant gives 0 from toInt().
    for (int i = 0; i < CheckListBox->count(); ++i) {
        if (CheckListBox->item(i)->checkState() != Qt::Checked)
            continue;
        auto row = std::make_unique<TZelmModelPrefCompData>();
        row->SetId(CheckListBox->item(i)->data(Qt::UserRole).toInt());
        row->SetIdModel(FieldsCache->IdModel());
        row->SetIdVarianteModel(FieldsCache->IdVariante());
        // The set number is read from the card's fields when the data is collected, so it is the
        // number stored at that time.
        row->SetIdOpzione(FieldsCache->SetPreferenzeComponenti());
        row->SetEtichetta(fSetList[i]->Etichetta());
        list->Add(std::move(row));
    }
    // Like RowsOf, returns null when no item is checked.
    return list->IsEmpty() ? nullptr : std::move(list);
}

// --- annotations --------------------------------------------------------------------------------

TFrameZelmModelSto::TFrameZelmModelSto(QWidget* parent)
    : TFrameZelmModelControl(tr("Annotazioni"), QString(), parent) {
    setObjectName(QStringLiteral("FrameSto"));
    ActionNuovo =
        HeaderButton(this, HeaderLayout(), "ActionNuovo", tr("Nuova annotazione"), 0, "+");
    ActionElimina =
        HeaderButton(this, HeaderLayout(), "ActionElimina", tr("Elimina annotazione"), 6, "-");
    ActionModifica =
        HeaderButton(this, HeaderLayout(), "ActionModifica", tr("Modifica annotazione"), 9, "M");
    HeaderLayout()->addStretch();
    DataSet = new TMemDataSet(this);
    DataSet->setObjectName(QStringLiteral("ClientDataSet")); // found by name like the widgets
    Grid = new TPanelGrid(DataSet, this);
    Grid->setObjectName(QStringLiteral("DBGrid"));
    Grid->Model()->setObjectName(QStringLiteral("DataSource"));
    SetBody(Grid);
    connect(ActionNuovo, &QToolButton::clicked, this, Guarded([this] { NuovaAnnotazione(); }));
    connect(ActionElimina, &QToolButton::clicked, this, Guarded([this] { EliminaAnnotazione(); }));
    connect(ActionModifica, &QToolButton::clicked, this,
            Guarded([this] { ModificaAnnotazione(); }));
    // Moving between rows re-runs Aggiorna.
    connect(DataSet, &TMemDataSet::CurrentChanged, this, [this] { Aggiorna(); });
    SetReadOnly(true);
}

void TFrameZelmModelSto::SetSession(TSession* session) {
    TFrameZelmModelControl::SetSession(session);
    TZelmModelStoData::Tabella().DefinisciTabella(*DataSet);
    // The index on the annotation date keeps the rows in date order, including rows added or
    // edited later.
    DataSet->SetIndexFieldName(QStringLiteral("DATAANNOTAZIONE"));
    std::vector<TPanelColumn> columns(DataSet->FieldCount());
    for (int i = 0; i < DataSet->FieldCount(); ++i) {
        const QString name = DataSet->FieldDef(i).name;
        if (name == QLatin1String("TIPOANNOTAZIONE"))
            columns[i] = Shown(TZelmModelStoData::Tabella().Titolo(name), 300);
        else if (name == QLatin1String("DATAANNOTAZIONE"))
            columns[i] = Shown(TZelmModelStoData::Tabella().Titolo(name), 90);
        else if (name == QLatin1String("ANNOTAZIONE"))
            columns[i] = Shown(TZelmModelStoData::Tabella().Titolo(name), 500);
    }
    Grid->Model()->columns = std::move(columns);
    Grid->ApplyColumns();
    Aggiorna();
}

void TFrameZelmModelSto::SetReadOnly(bool readOnly) {
    TFrameZelmModelControl::SetReadOnly(readOnly);
    // The grid is always read-only, whatever the panel's state; the panel's own flag still
    // controls the buttons.
    Grid->SetReadOnly(true); // the list is edited through the dialog only
    Aggiorna();
}

void TFrameZelmModelSto::SetData(const TZelmModelStoDataList* from) {
    ReplaceRecordsFrom(*DataSet, from);
    Grid->SyncCurrent();
    Aggiorna();
}

std::unique_ptr<TZelmModelStoDataList> TFrameZelmModelSto::GetData() {
    return RowsOf<TZelmModelStoDataList>(*DataSet);
}

void TFrameZelmModelSto::Aggiorna() {
    const bool editable = !ReadOnly();
    for (QToolButton* b : {ActionNuovo, ActionElimina, ActionModifica})
        b->setEnabled(editable);
    // The buttons follow only the read-only state; the edit and delete handlers check themselves
    // for an empty table.
    ShowInfo(IsDataSetEmpty(*DataSet) ? tr("Nessuna annotazione") : QString());
}

void TFrameZelmModelSto::NuovaAnnotazione() {
    TZelmModelStoData record;
    // A new annotation starts with the card's model id and today's date; the dialog fills the
    // rest.
    record.SetIdModel(FieldsCache->IdModel());
    record.SetDataAnnotazione(QDate::currentDate());
    TFormZelmModelStoWrite dialog(this, Service());
    dialog.SetData(record);
    // A cancelled dialog adds nothing.
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    dialog.GetData(record);
    AppendRecordFrom(*DataSet, record);
    Grid->SyncCurrent();
    Aggiorna();
}

void TFrameZelmModelSto::ModificaAnnotazione() {
    Grid->CommitEdit();
    if (DataSet->IsEmpty()) {
        Dialogs().Warning(tr("Nessuna annotazione selezionata"));
        return;
    }
    // The grid's current row is copied into a record, edited in the dialog and written back over
    // the same record on acceptance.
    auto record = TZelmModelStoData::FromRow(TDataSetRow(*DataSet));
    TFormZelmModelStoWrite dialog(this, Service());
    dialog.SetData(*record);
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    dialog.GetData(*record);
    // Writes over the current record instead of appending, so the annotation keeps its place and
    // identity in the table.
    EditRecordFrom(*DataSet, *record);
    Grid->SyncCurrent();
    Aggiorna();
}

void TFrameZelmModelSto::EliminaAnnotazione() {
    if (DataSet->IsEmpty()) {
        Dialogs().Warning(tr("Nessuna annotazione selezionata"));
        return;
    }
    if (!Dialogs().Question(tr("Eliminare l'annotazione selezionata?")))
        return;
    // Deletes the current record once the question is confirmed.
    DataSet->Delete();
    Grid->SyncCurrent();
    Aggiorna();
}
