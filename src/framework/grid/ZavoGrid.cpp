/*
 * A read-only table view over a TZavoQuery model that keeps each list's looks and ordering in a
 * settings database. SetSorgenteDati wraps the query's BeforeOpen and AfterOpen hooks around the
 * owner's own. Before each open the grid reads the stored layout rows once and appends ORDER BY
 * lines from the user's ordering, a default or the primary key. After the open it restores column
 * order, widths, visibility, titles and colours from those same rows. The ordering state is fMode:
 * 0 means not decided yet, 1 means the single entry fOrd and 2 means the list fMulti.
 * Double-clicking a title changes that state, saves the layout and reopens the query. A context
 * menu with F5–F9 keys drives search, query, width, customisation, print and export.
 */
#include "ZavoGrid.h"

#include "PZavoGridForm.h"
#include "ZavoQuery.h"

#include "Dravik.h"
#include "StZavoGridForm.h"
#include "ZavoGridStampa.h"

#include "framework/core/Dialogs.h"
#include "framework/core/ScopeExit.h"
#include "framework/core/SlotGuard.h"
#include "framework/core/ZavoError.h"
#include "framework/db/DBConnection.h"
#include "framework/db/DbHelpers.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"
#include "framework/session/ZavoTabX.h"
#include "framework/ui/PlacementStore.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QStyledItemDelegate>

#include <numeric>

namespace {
// Title colours for the second and for later columns of a multi-column ordering, given in the
// stored form FromStored reads.
const QColor kSecondOrd = TZavoGrid::FromStored(0x00B4B4F3);
const QColor kLaterOrd = TZavoGrid::FromStored(0x0077A4FF);
// Marked for translation here and translated by tr() where the warning is shown.
const char* const kNonIndicizzato = QT_TRANSLATE_NOOP(
    "TZavoGrid",
    "Attenzione: Non è possibile eseguire la ricerca su un campo non indicizzato di una tabella "
    "di grandi dimensioni");

// The order matches the entries built in BuildMenu, so each value indexes fEntries and is what
// EntryEnabled switches on.
enum { eRicerca, eAnnulla, eChiave, eQuery, eDimezza, ePersonalizza, eStampa, eExcel };

/// The primary key's columns of `table`; a table's key does not change while the program runs,
/// so it is read once per database and table.
QStringList PrimaryKeyColumns(TIBDatabase& db, const QString& table) {
    // The cache is process-wide and keyed by database name and table; an empty result is cached as
    // well.
    static QHash<QString, QStringList> cache;
    const QString key = db.DatabaseName() + '|' + table;
    if (auto it = cache.find(key); it != cache.end())
        return *it;
    auto tr = CreaTransazione(db, TTipoTransazione::ReadCommitted);
    TIBSQL sql(&db, tr.get());
    sql.ParamCheck = false;
    // The table name is put into a string literal, so any quote in it is doubled.
    sql.SetSQL(QStringList{"SELECT B.RDB$FIELD_NAME", "FROM RDB$RELATION_CONSTRAINTS A LEFT JOIN",
                           "RDB$INDEX_SEGMENTS B ON", "(A.RDB$INDEX_NAME=B.RDB$INDEX_NAME)",
                           QStringLiteral("WHERE (A.RDB$RELATION_NAME='%1')")
                               .arg(QString(table).replace('\'', QStringLiteral("''"))),
                           "AND(A.RDB$CONSTRAINT_TYPE='PRIMARY KEY')",
                           "ORDER BY B.RDB$FIELD_POSITION"});
    QStringList found;
    // Rows come ordered by field position, so a key of several columns is returned in key order.
    for (sql.ExecQuery(); !sql.Eof(); sql.Next())
        found << sql.Fields(0).AsString();
    cache.insert(key, found);
    return found;
}
/// Cells painted as a data grid paints them: background, text clipped to the cell, selection.
/// The read-only grid needs none of the item view's general machinery (icons, check boxes,
/// word wrap, elision), which lays every text out several times per paint.
class TCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Selected cells are filled with the Highlight brush of the active or inactive palette group;
    // other cells use the model's background if it gives one. Text is drawn on one line, clipped
    // to the cell, and is aligned as the model says, or left and vertically centred. A focused
    // cell gets a dotted frame.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette::ColorGroup group =
            option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        if (selected) {
            painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
        } else {
            const QVariant background = index.data(Qt::BackgroundRole);
            if (background.isValid())
                painter->fillRect(option.rect, background.value<QColor>());
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty()) {
            painter->save();
            painter->setPen(
                option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
            painter->setFont(option.font);
            // Three pixels of padding on each side; a 100 px cell leaves 94 px for text.
            const QRect area = option.rect.adjusted(3, 0, -3, 0);
            painter->setClipRect(area);
            const QVariant alignment = index.data(Qt::TextAlignmentRole);
            const int flags =
                alignment.isValid() ? alignment.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter);
            painter->drawText(area, flags | Qt::TextSingleLine, text);
            painter->restore();
        }
        if (option.state & QStyle::State_HasFocus) {
            painter->save();
            painter->setPen(QPen(option.palette.color(group, QPalette::Text), 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }
};
} // namespace

TZavoGrid::TZavoGrid(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new TCellDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers); // the grid never edits what it shows
    // A list, not a sheet of cells: Tab leaves it for the next control, the arrows move in it.
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows have a fixed height of the font height plus 6 px.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A data grid shows no row numbers; the current row is the highlighted one.
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(true);
    // The header reports a logical section, but OrdinaPerTitolo takes a visual column, hence the
    // conversion. Ctrl held during the double-click builds a multi-column ordering.
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            Guarded([this](int logical) {
                if (!AbilitaOrdinamento)
                    return;
                OrdinaPerTitolo(horizontalHeader()->visualIndex(logical),
                                QApplication::keyboardModifiers() & Qt::ControlModifier);
            }));
    // These are the defaults until ReadSettings replaces them from the stored settings.
    fColoreRecordSelezionato = palette().color(QPalette::Highlight);
    fColoreCampiIndic = FromStored(0x0000FFFF);
    fColoreCampoOrd = FromStored(0x000000FF);
    BuildMenu();
}

// The query's hooks hold lambdas that capture this grid, so the owner's originals go back before
// the grid is gone.
TZavoGrid::~TZavoGrid() {
    if (fQuery) {
        fQuery->BeforeOpen = fOwnerBeforeOpen;
        fQuery->AfterOpen = fOwnerAfterOpen;
    }
}

// Packs red into the low byte, then green, then blue; an invalid colour stores as 0. For example,
// pure blue (0,0,255) becomes 0xFF0000.
int TZavoGrid::ToStored(const QColor& c) {
    return c.isValid() ? c.red() | (c.green() << 8) | (c.blue() << 16) : 0;
}

// 0 means no colour. A value with all high-byte bits set reads as the palette's Highlight whatever
// its low bytes hold. Otherwise the low three bytes are red, green and blue, so 0x00332211 gives
// red 0x11, green 0x22 and blue 0x33.
QColor TZavoGrid::FromStored(int v) {
    if (v == 0)
        return QColor();
    if ((static_cast<quint32>(v) & 0xFF000000u) == 0xFF000000u) // a system colour by number
        return QApplication::palette().color(QPalette::Highlight);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// DatabaseImpostazioni comes first and the query's database second; with neither, the call throws,
// which SetSorgenteDati avoids by testing both before ReadSettings.
TIBDatabase& TZavoGrid::SettingsDatabase() const {
    if (DatabaseImpostazioni)
        return *DatabaseImpostazioni;
    if (fQuery && fQuery->Database())
        return *fQuery->Database();
    throw EZavoError(tr("Database delle impostazioni della griglia non impostato"));
}

// The store is keyed by the current fSituazione, which GridAfterOpen may have made negative.
TZavoLayoutStore TZavoGrid::LayoutStore() const {
    return TZavoLayoutStore(SettingsDatabase(), TabellaAspettoGriglia, CodiceProgetto, fSituazione,
                            Utente);
}

// A custom field is decoded through the list that runs parallel to CampiPersonalizzati, by the
// same index. Otherwise the query's origin is used, or the upper-case name when the origin is
// empty.
QString TZavoGrid::Origin(int field) const {
    const QString name = fQuery->FieldName(field).toUpper();
    const int custom = CampiPersonalizzati.indexOf(name);
    if (custom >= 0 && custom < CampiPersonalizzatiDecodifica.size())
        return CampiPersonalizzatiDecodifica[custom];
    const QString origin = fQuery->FieldOrigin(field);
    return origin.isEmpty() ? name : origin;
}

TZavoGrid::TClasse TZavoGrid::Classe(int field) const {
    return ClasseDaTipoSql(fQuery->FieldType(field));
}

// A hidden column's view width is not its real width, so the width remembered when it was hidden
// is reported instead.
int TZavoGrid::ColumnWidth(int field) const {
    auto it = fHiddenWidths.find(field);
    return isColumnHidden(field) && it != fHiddenWidths.end() ? it->second : columnWidth(field);
}

// A hidden column only has its remembered width changed; SetColumnVisible applies it when the
// column is shown again.
void TZavoGrid::SetColumnWidth(int field, int width) {
    if (isColumnHidden(field))
        fHiddenWidths[field] = width;
    else
        setColumnWidth(field, width);
}

// Asking for the state the column already has does nothing, so a width remembered earlier is not
// overwritten by the hidden column's view width.
void TZavoGrid::SetColumnVisible(int field, bool visible) {
    if (visible == !isColumnHidden(field))
        return;
    if (!visible) {
        fHiddenWidths[field] = columnWidth(field);
        setColumnHidden(field, true);
    } else {
        setColumnHidden(field, false);
        if (auto it = fHiddenWidths.find(field); it != fHiddenWidths.end())
            setColumnWidth(field, it->second);
        fHiddenWidths.erase(field);
    }
}

int TZavoGrid::FieldOfColumn(int visual) const {
    return horizontalHeader()->logicalIndex(visual);
}

// Unhooks the previous query by giving back its owner's hooks and dropping the menu connections.
// Then it saves the new query's hooks and chains them, the owner's first and the grid's second.
// The default settings table names fill only empty fields, and the settings are read only when a
// database can be found.
void TZavoGrid::SetSorgenteDati(TZavoQuery* query) {
    if (fQuery) {
        fQuery->BeforeOpen = fOwnerBeforeOpen;
        fQuery->AfterOpen = fOwnerAfterOpen;
        disconnect(fOpened);
        disconnect(fClosed);
    }
    fQuery = query;
    setModel(query);
    if (!query) {
        AggiornaMenu();
        return;
    }
    // A new source always starts as the base kind of list (0), which is the only kind that gets
    // orderings, printing and the user in ApriQuery.
    TipoTabella = 0;
    fOwnerBeforeOpen = query->BeforeOpen;
    fOwnerAfterOpen = query->AfterOpen;
    query->BeforeOpen = [this] {
        if (fOwnerBeforeOpen)
            fOwnerBeforeOpen();
        GridBeforeOpen();
    };
    query->AfterOpen = [this] {
        if (fOwnerAfterOpen)
            fOwnerAfterOpen();
        GridAfterOpen();
    };
    fOpened = connect(query, &TZavoQuery::Opened, this, &TZavoGrid::AggiornaMenu);
    fClosed = connect(query, &TZavoQuery::Closed, this, &TZavoGrid::AggiornaMenu);
    if (TabellaAspettoGriglia.isEmpty())
        TabellaAspettoGriglia = QStringLiteral("STOASP1");
    if (TabellaPosizioneFinestre.isEmpty())
        TabellaPosizioneFinestre = QStringLiteral("STOPOS1");
    if (TabellaAspettoGriglie.isEmpty())
        TabellaAspettoGriglie = QStringLiteral("SETGRID");
    AggiornaMenu();
    if (DatabaseImpostazioni || query->Database())
        ReadSettings();
}

void TZavoGrid::ReadSettings() {
    TIBDatabase& db = SettingsDatabase();
    const TZavoGridSettings s =
        TZavoLayoutStore::ReadSettings(db, TabellaAspettoGriglie, CodiceProgetto, Utente);
    fColoreRecordSelezionato = FromStored(s.coloreRecordSelezionato);
    fColoreCampiIndic = FromStored(s.coloreCampiIndicizzati);
    fColoreCampoOrd = FromStored(s.coloreCampoOrdinamento);
    fTimerRic = s.timerRicerca;
    fRicF5Sempre = s.ricercaF5Sempre;
    if (s.disabilitaMemPosGriglie)
        DisabilitaMemPosGriglie = *s.disabilitaMemPosGriglie;
}

// Builds one row per visual position, in screen order. In single mode the sorted field stores its
// direction. In multi mode each field in fMulti stores 10 times its rank (counting from 1),
// negated for direction 2; for example, the second entry with direction 2 stores -20.
// GridBeforeOpen reads a magnitude above 2 as multi mode.
std::vector<TZavoLayoutRow> TZavoGrid::CurrentLayout() const {
    std::vector<TZavoLayoutRow> rows;
    const int columns = fQuery->FieldCount();
    for (int i = 0; i < columns; ++i) {
        const int field = FieldOfColumn(i);
        TZavoLayoutRow r;
        r.field = fQuery->FieldName(field).toUpper();
        r.origin = Origin(field);
        r.title = TitoloSalvato(r.field, fQuery->Title(field));
        r.position = i;
        r.width = ColumnWidth(field);
        r.colour = ToStored(fQuery->ColumnColor(field));
        r.visible = !isColumnHidden(field);
        if (fMode == 1 && r.field == fOrd.field)
            r.ordinamento = fOrd.direction;
        if (fMode == 2)
            for (size_t k = 0; k < fMulti.size(); ++k)
                if (fMulti[k].field == r.field)
                    r.ordinamento =
                        static_cast<int>(10 * (k + 1)) * (fMulti[k].direction == 2 ? -1 : 1);
        rows.push_back(r);
    }
    return rows;
}

// A stored title equal to the design's source title is shown as the design's title; any other
// title is shown as stored. TitoloSalvato is the inverse.
QString TZavoGrid::TitoloMostrato(const QString& field, const QString& stored) const {
    const auto it = ProgettoColonne.find(field.toUpper());
    if (it != ProgettoColonne.end() && !it->second.sorgente.isEmpty() &&
        stored == it->second.sorgente)
        return it->second.titolo;
    return stored;
}

QString TZavoGrid::TitoloSalvato(const QString& field, const QString& shown) const {
    const auto it = ProgettoColonne.find(field.toUpper());
    if (it != ProgettoColonne.end() && !it->second.sorgente.isEmpty() && shown == it->second.titolo)
        return it->second.sorgente;
    return shown;
}

// Only an open query has columns to save.
void TZavoGrid::SalvaAspettoSuStorico() {
    if (!fQuery || !fQuery->Active())
        return;
    LayoutStore().Save(CurrentLayout(), fMode == 1, fMode == 2 && !fMulti.empty());
}

void TZavoGrid::RecuperaAspettodaStorico() {
    if (!fQuery)
        return;
    // With the query closed there is no column to restore; the filter is appended to its SQL
    // instead.
    if (!fQuery->Active()) {
        if (!SQLFiltro.isEmpty())
            fQuery->SQL << SQLFiltro;
        return;
    }
    ApplicaAspetto(LayoutStore().ReadRows());
}

// The first pass moves every known field to its stored place. The second pass then reads the field
// now at each stored position, so it depends on the first pass being complete. Rows for fields the
// query lacks, or with positions outside 0..columns-1, are skipped in both passes.
void TZavoGrid::ApplicaAspetto(const std::vector<TZavoLayoutRow>& rows) {
    const int columns = fQuery->FieldCount();
    QHeaderView* header = horizontalHeader();
    for (const TZavoLayoutRow& r : rows) { // first pass: order
        const int field = fQuery->FieldIndex(r.field);
        if (field < 0 || r.position < 0 || r.position >= columns)
            continue; // a field that is gone, or a place beyond the columns
        header->moveSection(header->visualIndex(field), r.position);
    }
    for (const TZavoLayoutRow& r : rows) { // second pass: looks, as stored
        if (r.position < 0 || r.position >= columns || fQuery->FieldIndex(r.field) < 0)
            continue;
        const int field = FieldOfColumn(r.position);
        SetColumnVisible(field, r.visible);
        SetColumnWidth(field, r.width);
        fQuery->SetTitle(field, TitoloMostrato(r.field, r.title));
        fQuery->SetColumnColor(field, FromStored(r.colour));
    }
    // A column the stored layout does not know (added to the list since it was saved) comes
    // with its designed title and width, not its raw name; the user's columns stay as saved.
    if (!rows.empty() && !ProgettoColonne.empty()) {
        // Marks which query fields the stored rows mention; the rest get the design's title and
        // width through ApplicaProgetto.
        std::vector<bool> known(static_cast<size_t>(columns), false);
        for (const TZavoLayoutRow& r : rows)
            if (const int field = fQuery->FieldIndex(r.field); field >= 0)
                known[static_cast<size_t>(field)] = true;
        std::vector<int> nuovi;
        for (int f = 0; f < columns; ++f)
            if (!known[static_cast<size_t>(f)])
                nuovi.push_back(f);
        ApplicaProgetto(nuovi);
    }
    // The single-ordering column's title keeps its colour after the restore.
    if (fMode == 1 && fOrd.column >= 0 && fOrd.column < columns)
        fQuery->SetTitleColor(FieldOfColumn(fOrd.column), fColoreCampoOrd);
}

// The rows read here are kept in fRowsOfOpen, and GridAfterOpen uses them for the restore instead
// of reading again.
void TZavoGrid::GridBeforeOpen() {
    TIBDatabase& db = SettingsDatabase();
    // One read of the stored rows serves the orderings now and the restore after the open.
    fRowsOfOpen = LayoutStore().ReadRows();
    const std::vector<TOrdEntry> stored = TZavoLayoutStore::Orderings(
        *fRowsOfOpen, CampiPersonalizzati, CampiPersonalizzatiDecodifica);
    // An undecided mode is settled from the stored rows: any magnitude above 2 means a multi
    // ordering, anything else a single one.
    if (fMode == 0)
        fMode = std::any_of(stored.begin(), stored.end(),
                            [](const TOrdEntry& e) { return std::abs(e.direction) > 2; })
                    ? 2
                    : 1;
    // An empty list clears the single ordering. A stored first entry with direction 0 leaves the
    // current fOrd as it is.
    if (fMode == 1) {
        if (stored.empty())
            fOrd = TOrdEntry{};
        else if (stored.front().direction != 0)
            fOrd = stored.front();
    } else {
        fMulti.clear();
        for (TOrdEntry e : stored) {
            if (e.direction == 0)
                continue;
            // Stored multi values become direction 2 when below 1 and 1 otherwise; for example,
            // -20 becomes 2 and 10 becomes 1.
            e.direction = e.direction < 1 ? 2 : 1;
            fMulti.push_back(e);
        }
    }
    // A search writes its own ordering: nothing is appended while one runs.
    if (!OrderBy || TipoTabella != 0 || fSearchDialog || fSearchQuery)
        return;

    // Orderings apply to columns the base query really has (or custom fields).
    const bool ordered = (fMode == 1 && !fOrd.field.isEmpty()) || (fMode == 2 && !fMulti.empty());
    if (ordered) {
        QStringList origins;
        // The base SQL is only prepared, not run, in a scratch transaction, to learn which fields
        // come from which table as RELATION.FIELD. OrderingLines receives those origins.
        if (!SQLIniziale.isEmpty()) {
            auto scratch = CreaTransazione(*fQuery->Database(), TTipoTransazione::ReadCommitted);
            TIBSQL base(fQuery->Database(), scratch.get());
            base.ParamCheck = false;
            base.SetSQL(SQLIniziale);
            base.Prepare();
            for (const TFieldInfo& f : base.FieldInfos())
                if (!f.relation.isEmpty())
                    origins << (f.relation + '.' + f.name).toUpper();
        }
        fQuery->SQL << OrderingLines(fMode, fOrd, fMulti, CampiPersonalizzati, origins, OrderBy);
        return;
    }
    // The fallbacks run in order: the user's ordering first, then OrdinamentoDefault, then the
    // primary key when ChiavePrimariaOrdDefault is set and the table is named.
    if (!OrdinamentoDefault.isEmpty()) {
        fQuery->SQL << OrdinamentoDefault;
        return;
    }
    if (!ChiavePrimariaOrdDefault || NomeTabellaQuery.isEmpty())
        return;
    const QString line =
        OrdinamentoChiavePrimaria(NomeTabellaQuery, PrimaryKeyColumns(db, NomeTabellaQuery));
    if (!line.isEmpty())
        fQuery->SQL << line;
}

void TZavoGrid::GridAfterOpen() {
    // The rows the open has just read serve its restore.
    if (fRowsOfOpen) {
        // The rows are moved out and the optional reset, so a later open without BeforeOpen reads
        // the store afresh.
        const std::vector<TZavoLayoutRow> rows = std::move(*fRowsOfOpen);
        fRowsOfOpen.reset();
        if (rows.empty() && !ProgettoColonne.empty())
            ApplicaProgetto(); // no layout of the user's yet: the owner's design
        else
            ApplicaAspetto(rows);
    } else {
        RecuperaAspettodaStorico();
    }
    // During a search the searched column is selected again after the reopen.
    if (fSearchDialog && fCampoRicerca >= 0)
        selectColumn(fCampoRicerca);
    ColourTitles();
    // The code is negated only while positive, so this switch happens once per grid.
    if (DisabilitaMemPosGriglie && fSituazione > 0) {
        // The stored layout under the positive code is where every new window starts; this
        // window's changes go to the negative copy.
        fSituazione = -fSituazione;
        SalvaAspettoSuStorico();
    }
}

// Applies the design to every field of the query.
void TZavoGrid::ApplicaProgetto() {
    if (!fQuery)
        return;
    std::vector<int> fields(static_cast<size_t>(fQuery->FieldCount()));
    std::iota(fields.begin(), fields.end(), 0);
    ApplicaProgetto(fields);
}

// A field gets the design's title, or its raw name. Its width is the design's width when positive.
// Otherwise it is the title's width plus 28, widened to each of the first 40 rows' text plus 16
// and capped at 420. For example, a 60 px title with a 150 px longest value gives 166, and a 500
// px value gives 420.
void TZavoGrid::ApplicaProgetto(const std::vector<int>& fields) {
    const QFontMetrics titles(horizontalHeader()->font());
    const QFontMetrics cells(font());
    const int sample = std::min(fQuery->rowCount(), 40); // the first screen
    for (const int f : fields) {
        const auto it = ProgettoColonne.find(fQuery->FieldName(f).toUpper());
        const QString title = it != ProgettoColonne.end() && !it->second.titolo.isEmpty()
                                  ? it->second.titolo
                                  : fQuery->FieldName(f);
        fQuery->SetTitle(f, title);
        int width = it != ProgettoColonne.end() ? it->second.larghezza : 0;
        if (width <= 0) {
            // The title and the first screen's values, nothing cut, within reason.
            width = titles.horizontalAdvance(title) + 28;
            for (int r = 0; r < sample; ++r)
                width = std::max(
                    width,
                    cells.horizontalAdvance(fQuery->data(fQuery->index(r, f)).toString()) + 16);
            width = std::min(width, 420);
        }
        SetColumnWidth(f, width);
    }
}

// Every field is searchable on a small table or when F5 searches are always allowed. Otherwise the
// field must appear in the semicolon list CampiIndicizzati, trimmed and case-insensitive; for
// example, "CODICE; nome" makes NOME searchable.
bool TZavoGrid::Searchable(int field) const {
    if (TabellaPiccola || fRicF5Sempre)
        return true;
    const QString name = fQuery->FieldName(field).toUpper();
    for (const QString& f : CampiIndicizzati.split(';', Qt::SkipEmptyParts))
        if (f.trimmed().toUpper() == name)
            return true;
    return false;
}

// First each title is reset to the indexed colour or to none. Then the ordering colours are laid
// over it: the first ordered column gets fColoreCampoOrd, the second kSecondOrd and later ones
// kLaterOrd. The stored columns are visual positions, so they are mapped back to fields.
void TZavoGrid::ColourTitles() {
    if (!fQuery)
        return;
    const int columns = fQuery->FieldCount();
    QStringList indexed;
    for (const QString& f : CampiIndicizzati.split(';', Qt::SkipEmptyParts))
        indexed << f.trimmed().toUpper();
    // The searchable fields are marked whatever the size of the list.
    for (int f = 0; f < columns; ++f)
        fQuery->SetTitleColor(
            f, indexed.contains(fQuery->FieldName(f).toUpper()) ? fColoreCampiIndic : QColor());
    auto colourAt = [&](int column, const QColor& c) {
        if (column >= 0 && column < columns)
            fQuery->SetTitleColor(FieldOfColumn(column), c);
    };
    if (fMode == 1) {
        colourAt(fOrd.column, fColoreCampoOrd);
    } else if (fMode == 2) {
        for (size_t k = 0; k < fMulti.size(); ++k)
            colourAt(fMulti[k].column,
                     k == 0 ? fColoreCampoOrd : (k == 1 ? kSecondOrd : kLaterOrd));
    }
}

void TZavoGrid::OrdinaPerTitolo(int column, bool ctrl) {
    if (!fQuery || !fQuery->Active() || column < 0 || column >= fQuery->FieldCount())
        return;
    const int field = FieldOfColumn(column);
    const QString name = fQuery->FieldName(field).toUpper();
    // Ctrl turns a single ordering into a multi one, keeping the current field as its first entry.
    // A plain double-click in multi mode keeps only the first entry as the single ordering.
    if (ctrl && fMode != 2) {
        fMulti.clear();
        if (!fOrd.field.isEmpty())
            fMulti.push_back(fOrd);
        fMode = 2;
    } else if (!ctrl && fMode == 2) {
        if (!fMulti.empty())
            fOrd = fMulti[0];
        fMulti.clear();
        fMode = 1;
    }
    if (fMode != 2) {
        fMode = 1;
        // The same field with direction 1 flips to 2; any other case, including a new field,
        // starts at 1.
        fOrd.direction = (name == fOrd.field && fOrd.direction == 1) ? 2 : 1;
        fOrd.field = name;
        fOrd.origin = Origin(field);
        fOrd.column = column;
    } else {
        auto it = std::find_if(fMulti.begin(), fMulti.end(),
                               [&](const TOrdEntry& e) { return e.field == name; });
        // In multi mode a field already listed flips its direction and keeps its rank; a new field
        // is appended with direction 1.
        if (it != fMulti.end()) {
            it->direction = it->direction == 1 ? 2 : 1;
            it->origin = Origin(field);
            it->column = column;
        } else {
            fMulti.push_back({name, Origin(field), column, 1});
        }
    }
    // The new ordering state is set before this test, and the warning returns before the query is
    // reopened.
    if (!Searchable(field)) {
        Dialogs().Warning(tr(kNonIndicizzato));
        return;
    }
    SalvaAspettoSuStorico();
    fQuery->Close();
    // The SQL is rebuilt from the base plus the filter; GridBeforeOpen appends the ORDER BY lines
    // while the query opens.
    fQuery->SQL = SQLIniziale;
    if (!SQLFiltro.isEmpty())
        fQuery->SQL << SQLFiltro;
    fQuery->Open();
    selectColumn(FieldOfColumn(column));
}

// Leaves the mode undecided, so the next GridBeforeOpen chooses it again from the stored rows.
void TZavoGrid::SettaGridPerForzaturaOrdinamento() {
    fMode = 0;
    fOrd.field.clear();
}

void TZavoGrid::DimezzaLarghezzaColonna() {
    // currentIndex gives a logical field. Without one, the field shown first is halved. Integer
    // division applies, so 101 becomes 50.
    const int field = currentIndex().isValid() ? currentIndex().column() : FieldOfColumn(0);
    if (field >= 0)
        SetColumnWidth(field, ColumnWidth(field) / 2);
}

void TZavoGrid::CheckTabZavoGrid() {
    TIBDatabase& db = SettingsDatabase();
    // Once per database and set of names in a process: a table that exists stays.
    static QSet<QString> checked;
    const QString key = db.DatabaseName() + '|' + TabellaAspettoGriglia + '|' +
                        TabellaPosizioneFinestre + '|' + TabellaAspettoGriglie;
    if (checked.contains(key))
        return;
    auto tr = CreaTransazione(db, TTipoTransazione::Snapshot);
    TIBSQL sql(&db, tr.get());
    const std::pair<QString, QStringList> tables[] = {
        {TabellaAspettoGriglia, TZavoLayoutStore::CreateLayoutTableLines(TabellaAspettoGriglia)},
        {TabellaPosizioneFinestre, CreatePlacementTableLines(TabellaPosizioneFinestre)},
        {TabellaAspettoGriglie, TZavoLayoutStore::CreateSettingsTableLines(TabellaAspettoGriglie)},
        {QStringLiteral("TABX"), TZavoTabX::CreateTableLines()}};
    QStringList names;
    for (const auto& t : tables)
        names << t.first;
    // One read tells which exist: every list that opens asks.
    const QStringList existing = TabelleEsistenti(sql, names);
    for (const auto& [table, lines] : tables)
        if (!existing.contains(table))
            CreaTabellaSeManca(sql, table, lines);
    tr->Commit();
    checked.insert(key);
}

// --- customisation -------------------------------------------------------------------------------

void TZavoGrid::Personalizza() {
    if (!fQuery)
        return;
    // The layout is saved first so the customisation form starts from what is on screen, and it is
    // reapplied from the store once the form closes.
    SalvaAspettoSuStorico();
    TPZavoGridForm form(*this, SettingsDatabase(), this);
    form.exec();
    RecuperaAspettodaStorico();
}

bool TZavoGrid::AspettoBase() {
    RecuperoAspettoBaseInCorso = true;
    // The flag is cleared on every exit, including an exception from the store.
    TScopeExit done([this] { RecuperoAspettoBaseInCorso = false; });
    LayoutStore().Reset(TabellaPosizioneFinestre);
    // The columns as the owner built them: order, widths, titles, colours, all shown.
    QHeaderView* header = horizontalHeader();
    for (int f = 0; f < (fQuery ? fQuery->FieldCount() : 0); ++f) {
        // Each field is moved back to the position equal to its index, shown, titled with its raw
        // name and left uncoloured, before any design is applied on top.
        header->moveSection(header->visualIndex(f), f);
        SetColumnVisible(f, true);
        fQuery->SetTitle(f, fQuery->FieldName(f));
        fQuery->SetColumnColor(f, QColor());
    }
    if (!ProgettoColonne.empty())
        ApplicaProgetto();
    if (fQuery && fQuery->Active()) {
        ReopenBase();
        SalvaAspettoSuStorico();
    }
    // Always returns true.
    return true;
}

// --- context menu -------------------------------------------------------------------------------

QString TZavoGrid::TableOfBaseQuery() const {
    // The text between the first two double quotes after the first FROM.
    const QString text = SQLIniziale.join('\n');
    // For example, SELECT * FROM "CLIENTI" WHERE ... gives CLIENTI. With no FROM, or fewer than
    // two quotes after it, the result is empty.
    const int from = text.indexOf(QLatin1String("FROM"), 0, Qt::CaseInsensitive);
    if (from < 0)
        return QString();
    const int open = text.indexOf('"', from);
    const int close = open < 0 ? -1 : text.indexOf('"', open + 1);
    return close < 0 ? QString() : text.mid(open + 1, close - open - 1);
}

// F5 depends only on AbilitaRicercheF5 and F6 is always allowed. F7 is never allowed, and
// BuildMenu hides it. The query entry needs an open list and a table name, given or found in the
// base SQL. Print and Excel need an open list and NomeTabellaQuery. Every other entry needs an
// open list.
bool TZavoGrid::EntryEnabled(int entry) const {
    const bool open = fQuery && fQuery->Active();
    switch (entry) {
    case eRicerca:
        return AbilitaRicercheF5;
    case eAnnulla:
        return true;
    case eChiave:
        return false;
    case eQuery:
        return open && (!NomeTabellaQuery.isEmpty() || !TableOfBaseQuery().isEmpty());
    case eStampa:
    case eExcel:
        return open && !NomeTabellaQuery.isEmpty();
    default:
        return open;
    }
}

void TZavoGrid::AggiornaMenu() {
    for (int i = 0; i < fEntries.size(); ++i)
        fEntries[i]->setEnabled(EntryEnabled(i));
}

// The own menu stays as fOwnMenu, so SetMenuProprietario can return the entries to it.
void TZavoGrid::BuildMenu() {
    fOwnMenu = new QMenu(this);
    fMenu = fOwnMenu;
    struct {
        const char* caption;
        QKeySequence key;
        std::function<void()> action;
    } entries[] = {
        {QT_TR_NOOP("Ricerca su campo Corrente"), Qt::Key_F5, [this] { AttivaRicerche(); }},
        {QT_TR_NOOP("Annulla ricerca"), Qt::Key_F6, [this] { AnnullaRicerca(); }},
        {QT_TR_NOOP("Ricerca su chiave "), Qt::Key_F7, [] {}},
        {QT_TR_NOOP("Query"), Qt::Key_F8, [this] { ApriQuery(); }},
        {QT_TR_NOOP("Dimezza larghezza colonna"), Qt::Key_F9,
         [this] { DimezzaLarghezzaColonna(); }},
        {QT_TR_NOOP("Personalizza Griglia"), QKeySequence(), [this] { Personalizza(); }},
        {QT_TR_NOOP("Stampa"), QKeySequence(), [this] { ApriStampa(); }},
        {QT_TR_NOOP("Esporta in Excel…"), QKeySequence(), [this] { EsportaExcel(); }}};
    // The count of 8 must match both the entries array and the enum.
    for (int i = 0; i < 8; ++i) {
        auto& e = entries[i];
        QAction* a = fMenu->addAction(tr(e.caption));
        a->setShortcut(e.key);
        // The keys work while the grid or any of its children has focus.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The rule is checked again at the key: a field the owner changed since the last update
        // must not let a disabled entry run.
        connect(a, &QAction::triggered, this, Guarded([this, i, action = e.action] {
                    if (EntryEnabled(i))
                        action();
                }));
        addAction(a); // the keys work without opening the menu
        fEntries << a;
    }
    fEntries[eChiave]->setVisible(false);
    AggiornaMenu();
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The owner's callback runs before the enabled states are refreshed, so changes it makes show
    // in the menu that opens.
    connect(this, &QWidget::customContextMenuRequested, this, Guarded([this](const QPoint& at) {
                if (fOwnerPopup)
                    fOwnerPopup();
                AggiornaMenu();
                fMenu->popup(viewport()->mapToGlobal(at));
            }));
}

void TZavoGrid::ApriQuery() {
    TDravikComando_VisualizzaConQuery comando;
    // A base list with no table name uses the table found in its base SQL; the user code is passed
    // only for the base kind of list.
    comando.FTabella =
        TipoTabella == 0 && NomeTabellaQuery.isEmpty() ? TableOfBaseQuery() : NomeTabellaQuery;
    comando.FDatabaseName =
        fQuery && fQuery->Database() ? fQuery->Database()->DatabaseName() : QString();
    comando.FBinDir = FDirectoryBin;
    comando.FNomeProgetto = NomeProgetto;
    comando.FUtente = TipoTabella == 0 ? Utente : 0;
    TDravikFacade tool(comando);
    // Both a failing check and a failed run end in a warning, not an exception.
    try {
        tool.Check();
        if (!tool.Esegui())
            throw EZavoError(tr("Esecuzione non riuscita"));
    } catch (const EZavoError& e) {
        Dialogs().Warning(e.Message());
    }
}

void TZavoGrid::ApriStampa() {
    if (TipoTabella != 0) {
        Dialogs().Warning(tr("Funzionalità non disponibile per questo tipo di vista"));
        return;
    }
    // The stored layout is brought up to date before the print job is built.
    SalvaAspettoSuStorico();
    TZavoGridStampa job;
    job.Progetto = CodiceProgetto;
    job.Situazione = Situazione();
    job.Utente = Utente;
    job.Tabella = NomeTabellaQuery;
    job.SQLRif = fQuery ? fQuery->SQL.join('\n') : QString();
    job.BinDir = FDirectoryBin;
    job.DatabaseRif = &SettingsDatabase();
    job.DatabaseDati = fQuery ? fQuery->Database() : nullptr;
    // The form holds the job by reference; exec blocks, so the job on this stack outlives it.
    TStZavoGridForm form(job, this);
    form.setFont(font());
    form.exec();
}

// Moves the grid's entries from the current menu to the owner's, after a separator, or back to the
// grid's own menu when menu is null. The popup callback is replaced each time.
void TZavoGrid::SetMenuProprietario(QMenu* menu, std::function<void()> onPopup) {
    for (QAction* a : fEntries)
        fMenu->removeAction(a);
    fMenu = menu ? menu : fOwnMenu;
    if (menu)
        menu->addSeparator();
    fMenu->addActions(fEntries);
    fOwnerPopup = std::move(onPopup);
}

// Returns the visual position of the column whose field name matches exactly, case included, or -1
// when there is no query or no match.
int FindColumnByField(const TZavoGrid& grid, const QString& fieldName) {
    const TZavoQuery* query = grid.SorgenteDati();
    if (!query)
        return -1;
    for (int visual = 0; visual < query->FieldCount(); ++visual)
        if (query->FieldName(grid.horizontalHeader()->logicalIndex(visual)) == fieldName)
            return visual;
    return -1;
}
