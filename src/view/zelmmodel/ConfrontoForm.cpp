/*
 * The comparison window builds a table model from the rows in fDati, filtered by the "Solo
 * differenze" check. It keeps fMostrate, which maps each model row back to its index in
 * fDati.righe. Navigation, Enter, printing and export all read rows through fMostrate, so they act
 * on exactly the rows on screen. Riempi rebuilds the model whenever the filter changes and keeps
 * the same source row current. RigheMostrate feeds both the Excel export and the print path;
 * PreparaStampa then splits long values over extra rows for both the preview (Stampa) and direct
 * painting (Disegna).
 */
#include "ConfrontoForm.h"

#include "framework/core/Dialogs.h"
#include "framework/core/SlotGuard.h"
#include "framework/core/ZavoError.h"
#include "framework/grid/ZavoGridExcel.h"
#include "framework/grid/ZavoGridStampa.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using zelm::confronto::TEsito;
using zelm::confronto::TRiga;

namespace {
// The list's columns; the two values are the 4th and 5th.
enum { kSezione, kOggetto, kCampo, kSinistra, kDestra, kDifferenza, kColonne };

/// Tints that a colour-blind reader tells apart (blue and orange, never red against green); the
/// words of the last column say the same without them.
QColor Tinta(TEsito esito) {
    switch (esito) {
    case TEsito::Cambiato:
        return QColor(255, 236, 179);
    case TEsito::SoloSinistra:
        return QColor(204, 224, 255);
    case TEsito::SoloDestra:
        return QColor(255, 214, 170);
    case TEsito::Uguale:
        break;
    }
    // An invalid colour. Riempi calls Tinta only for rows whose outcome is not Uguale, so equal
    // rows keep the view's default background.
    return {};
}

/// A printed cell holds this much of a long text; the rest goes on rows of its own.
constexpr int kTestoPerRigaStampata = 900;
} // namespace

// Gives the text of the last column. Uguale gives an empty string, so an equal row's Differenza
// cell is empty, and EsportaIn writes it as a null cell.
QString TFormConfronto::Segno(TEsito esito) {
    switch (esito) {
    case TEsito::Cambiato:
        return QStringLiteral("cambiato");
    case TEsito::SoloSinistra:
        return tr("solo a sinistra");
    case TEsito::SoloDestra:
        return tr("solo a destra");
    case TEsito::Uguale:
        break;
    }
    return {};
}

// `dati` is taken by value and moved into fDati. WA_DeleteOnClose makes Esc, Chiudi and the
// window's close box destroy the form.
TFormConfronto::TFormConfronto(TDatiConfronto dati, QWidget* parent)
    : QWidget(parent, Qt::Window), fDati(std::move(dati)) {
    setObjectName(QStringLiteral("FormConfronto"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Confronta - %1 / %2").arg(fDati.sinistra, fDati.destra));
    resize(1000, 640);

    // The side names are HTML-escaped here because the label renders the bold tags as rich text.
    // The window title above uses the names unescaped.
    LabelTitolo = new QLabel(tr("<b>A sinistra</b>: %1 &nbsp;&nbsp; <b>A destra</b>: %2")
                                 .arg(fDati.sinistra.toHtmlEscaped(), fDati.destra.toHtmlEscaped()),
                             this);
    LabelAvviso = new QLabel(fDati.avviso, this);
    LabelAvviso->setObjectName(QStringLiteral("LabelAvviso"));
    LabelAvviso->setWordWrap(true);
    // The notice line takes space only when the data carries one.
    LabelAvviso->setVisible(!fDati.avviso.isEmpty());
    LabelConteggi = new QLabel(this);
    LabelConteggi->setObjectName(QStringLiteral("LabelConteggi"));
    LabelConteggi->setWordWrap(true);
    CheckSoloDifferenze = new QCheckBox(tr("Solo &differenze"), this);
    // The check starts checked, so the first Riempi at the end of the constructor lists only
    // differences.
    CheckSoloDifferenze->setChecked(true);

    fModello = new QStandardItemModel(this);
    Vista = new QTableView(this);
    Vista->setObjectName(QStringLiteral("VistaConfronto"));
    Vista->setModel(fModello);
    // Single-cell selection makes the current column significant: Enter opens the side of that
    // column, and VaiAllaDifferenza keeps the column when it moves between rows.
    Vista->setSelectionBehavior(QAbstractItemView::SelectItems);
    Vista->setSelectionMode(QAbstractItemView::SingleSelection);
    Vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Vista->setWordWrap(true);
    Vista->setTabKeyNavigation(false);
    Vista->verticalHeader()->setVisible(false);
    Vista->horizontalHeader()->setStretchLastSection(false);

    auto bottone = [this](const QString& text, const QString& tip) {
        auto* b = new QPushButton(text, this);
        b->setToolTip(tip);
        b->setAutoDefault(false);
        return b;
    };
    ButtonPrecedente = bottone(tr("&Precedente"), tr("Differenza "
                                                     "precedente (Maiusc+F3)"));
    ButtonSuccessiva = bottone(tr("&Successiva"), tr("Differenza successiva (F3)"));
    ButtonStampa = bottone(tr("S&tampa…"), tr("Anteprima di stampa: stampa o PDF"));
    ButtonExcel = bottone(tr("&Excel…"), tr("Esporta in Excel (.xlsx)"));
    ButtonChiudi = bottone(tr("&Chiudi"), tr("Chiude (Esc)"));

    auto* testa = new QHBoxLayout;
    testa->addWidget(LabelTitolo, 1);
    testa->addWidget(CheckSoloDifferenze);
    auto* bottoni = new QHBoxLayout;
    for (QPushButton* b : {ButtonPrecedente, ButtonSuccessiva})
        bottoni->addWidget(b);
    bottoni->addStretch();
    for (QPushButton* b : {ButtonStampa, ButtonExcel, ButtonChiudi})
        bottoni->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(testa);
    layout->addWidget(LabelAvviso);
    layout->addWidget(LabelConteggi);
    layout->addWidget(Vista, 1);
    layout->addLayout(bottoni);

    // Toggling the filter rebuilds the whole list. The buttons and the F3 / Shift+F3 shortcuts
    // below reach the same two calls.
    connect(CheckSoloDifferenze, &QCheckBox::toggled, this, Guarded([this] { Riempi(); }));
    connect(ButtonPrecedente, &QPushButton::clicked, this,
            Guarded([this] { VaiAllaDifferenza(false); }));
    connect(ButtonSuccessiva, &QPushButton::clicked, this,
            Guarded([this] { VaiAllaDifferenza(true); }));
    connect(ButtonStampa, &QPushButton::clicked, this, Guarded([this] { Stampa(); }));
    connect(ButtonExcel, &QPushButton::clicked, this, Guarded([this] { Esporta(); }));
    connect(ButtonChiudi, &QPushButton::clicked, this, &QWidget::close);
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, this, Guarded([this] { VaiAllaDifferenza(true); }));
    auto* shiftF3 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this);
    connect(shiftF3, &QShortcut::activated, this, Guarded([this] { VaiAllaDifferenza(false); }));
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QWidget::close);

    // The count of differences per section, in the card's order.
    const QMap<QString, int> conta = zelm::confronto::DifferenzePerSezione(fDati.righe);
    QStringList parti;
    int totale = 0;
    for (const QString& sezione : zelm::confronto::Sezioni()) {
        parti << QStringLiteral("%1: %2")
                     .arg(zelm::confronto::TestoSezione(sezione))
                     .arg(conta.value(sezione));
        totale += conta.value(sezione);
    }
    // fTotale is kept because PreparaStampa prints it as the second header line when there is no
    // notice.
    fTotale = totale == 0 ? tr("Nessuna differenza") : tr("%n differenze", nullptr, totale);
    LabelConteggi->setText(fTotale + QStringLiteral(" — ") + parti.join(QStringLiteral(" · ")));
    Riempi();
    Vista->setFocus();
}

QStringList TFormConfronto::Titoli() const {
    return {tr("Sezione"),    tr("Oggetto"),  tr("Campo"),
            tr("A sinistra"), tr("A destra"), tr("Differenza")};
}

// First the source index of the current row is read (-1 when there is none or it is out of range).
// Then the model is cleared, which also drops its headers, so titles and header tooltips are set
// again. Finally fMostrate is rebuilt row by row, in step with appendRow, so model row k always
// shows fDati.righe[fMostrate[k]].
void TFormConfronto::Riempi() {
    const bool solo = CheckSoloDifferenze->isChecked();
    const int corrente =
        Vista->currentIndex().isValid() ? fMostrate.value(Vista->currentIndex().row(), -1) : -1;
    fModello->clear();
    fModello->setHorizontalHeaderLabels(Titoli());
    // The two value columns' header tooltips carry the full names of the sides.
    fModello->setHeaderData(kSinistra, Qt::Horizontal, fDati.sinistra, Qt::ToolTipRole);
    fModello->setHeaderData(kDestra, Qt::Horizontal, fDati.destra, Qt::ToolTipRole);
    fMostrate.clear();
    QFont grassetto = Vista->font();
    grassetto.setBold(true);
    for (int i = 0; i < fDati.righe.size(); ++i) {
        const TRiga& r = fDati.righe[i];
        if (solo && r.esito == TEsito::Uguale)
            continue;
        QList<QStandardItem*> celle;
        for (const QString& testo : {zelm::confronto::TestoSezione(r.sezione), r.oggetto, r.campo,
                                     r.sinistra, r.destra, Segno(r.esito)}) {
            auto* item = new QStandardItem(testo);
            // A cell that shows only the start of a long text gets a tooltip capped at 4000
            // characters.
            if (testo.size() > 200) // the whole text where the cell shows its start
                item->setToolTip(testo.left(4000));
            celle << item;
        }
        // Each differing row is tinted across all its cells, and its two values and its outcome
        // word are shown in bold.
        if (r.esito != TEsito::Uguale) {
            const QColor tinta = Tinta(r.esito);
            for (QStandardItem* c : celle)
                c->setBackground(tinta);
            for (int c : {kSinistra, kDestra, kDifferenza})
                celle[c]->setFont(grassetto);
        }
        fModello->appendRow(celle);
        fMostrate << i;
    }
    // Columns first fit their contents and are then capped: 320 px for the two value columns and
    // 200 px for the rest. A 500 px Sinistra column becomes 320; a 150 px Oggetto column stays
    // 150.
    Vista->resizeColumnsToContents();
    for (int c = 0; c < kColonne; ++c)
        Vista->setColumnWidth(
            c, std::min(Vista->columnWidth(c), c == kSinistra || c == kDestra ? 320 : 200));
    // indexOf gives -1 when the previous current row is no longer listed, for example an equal row
    // after the filter is turned on, or when there was none; the max then falls back to row 0.
    // Example: corrente 7 and fMostrate {2, 7, 9} give row 1.
    const int riga = std::max<qsizetype>(0, fMostrate.indexOf(corrente));
    if (!fMostrate.isEmpty())
        Vista->setCurrentIndex(fModello->index(static_cast<int>(riga), kCampo));
}

// The scan starts from the row after (or before) the current one and skips equal rows, which are
// present only when the filter is off. It stops at either end without wrapping and returns false.
// With no current row, da is -1, so a forward scan starts at row 0 and a backward scan finds
// nothing.
bool TFormConfronto::VaiAllaDifferenza(bool avanti) {
    const int n = static_cast<int>(fMostrate.size());
    const int da = Vista->currentIndex().isValid() ? Vista->currentIndex().row() : -1;
    const int colonna = Vista->currentIndex().isValid() ? Vista->currentIndex().column() : kCampo;
    for (int r = avanti ? da + 1 : da - 1; r >= 0 && r < n; r += avanti ? 1 : -1)
        if (fDati.righe[fMostrate[r]].esito != TEsito::Uguale) {
            Vista->setCurrentIndex(fModello->index(r, colonna));
            Vista->scrollTo(Vista->currentIndex());
            return true;
        }
    return false;
}

// The six texts are rebuilt from fDati rather than read from the model. They match the cells in
// content and order, with the full text instead of the 4000-character tooltip.
QList<QStringList> TFormConfronto::RigheMostrate() const {
    QList<QStringList> righe;
    for (int i : fMostrate) {
        const TRiga& r = fDati.righe[i];
        righe << QStringList{zelm::confronto::TestoSezione(r.sezione),
                             r.oggetto,
                             r.campo,
                             r.sinistra,
                             r.destra,
                             Segno(r.esito)};
    }
    return righe;
}

// Any column other than the right value column opens the left side. When the chosen side's id is
// 0, nothing is emitted, but Enter is still consumed and does not reach QWidget.
void TFormConfronto::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        Vista->currentIndex().isValid()) {
        // The side the cursor is on; the right value column opens the right sheet.
        const int id =
            Vista->currentIndex().column() == kDestra ? fDati.idDestra : fDati.idSinistra;
        const TRiga& r = fDati.righe[fMostrate[Vista->currentIndex().row()]];
        if (id != 0)
            emit ApriScheda(id, r.sezione, r.oggetto, r.colonna);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFormConfronto::PreparaStampa(TZavoGridStampa& job, std::vector<TColonnaStampa>& colonne,
                                   QList<QStringList>& righe) const {
    job.Tabella = tr("Confronto");
    job.Intestazione_Riga1 = tr("Confronto: %1 / %2").arg(fDati.sinistra, fDati.destra);
    // The second header line shows the notice when there is one, and otherwise the total such as
    // "3 differenze".
    job.Intestazione_Riga2 = fDati.avviso.isEmpty() ? fTotale : fDati.avviso;
    job.OrientamentoPagina = QStringLiteral("ORIZZONTALE");
    job.DimensioneFontDati = 9;
    job.FlagNumeraPagine = true;
    const QStringList t = Titoli();
    const int mm[kColonne] = {34, 38, 36, 74, 74, 26}; // the landscape page's 282 mm
    colonne.clear();
    for (int c = 0; c < kColonne; ++c)
        colonne.push_back({t[c], t[c], mm[c]});
    // A long text (a note) goes on over as many rows as it needs, each marked: nothing is cut.
    righe.clear();
    for (const QStringList& riga : RigheMostrate()) {
        const qsizetype lunga = std::max(riga[kSinistra].size(), riga[kDestra].size());
        // The condition `da == 0` yields one row even when both values are empty. Example: a
        // 2000-character left value gives da = 0, 900 and 1800, so three rows. The later two have
        // " (segue)" appended to Campo, and the other columns are repeated. The shorter side's mid
        // past its end gives an empty cell.
        for (qsizetype da = 0; da == 0 || da < lunga; da += kTestoPerRigaStampata) {
            QStringList parte = riga;
            parte[kSinistra] = riga[kSinistra].mid(da, kTestoPerRigaStampata);
            parte[kDestra] = riga[kDestra].mid(da, kTestoPerRigaStampata);
            if (da > 0)
                parte[kCampo] += tr(" (segue)");
            righe << parte;
        }
    }
}

// Prepares the same rows as Stampa but paints straight onto the given device, with no preview.
void TFormConfronto::Disegna(QPagedPaintDevice& device) const {
    TZavoGridStampa job;
    std::vector<TColonnaStampa> colonne;
    QList<QStringList> righe;
    PreparaStampa(job, colonne, righe);
    job.Disegna(device, colonne, righe);
}

void TFormConfronto::Stampa() {
    TZavoGridStampa job;
    std::vector<TColonnaStampa> colonne;
    QList<QStringList> righe;
    PreparaStampa(job, colonne, righe);
    job.Anteprima(this, colonne, righe);
}

// Each column carries its title, then a second text that is the side's name for the two value
// columns and the title elsewhere, then a width. Empty strings become null variants, so the cells
// stay blank.
void TFormConfronto::EsportaIn(const QString& file) const {
    TZavoGridExcel job;
    job.FileName = file;
    const QStringList titoli = Titoli();
    const int larghezze[kColonne] = {150, 170, 160, 320, 320, 110};
    for (int c = 0; c < kColonne; ++c)
        job.Colonne.push_back({titoli[c],
                               c == kSinistra ? fDati.sinistra
                               : c == kDestra ? fDati.destra
                                              : titoli[c],
                               larghezze[c]});
    QList<QVariantList> righe;
    for (const QStringList& riga : RigheMostrate()) {
        QVariantList valori;
        for (const QString& v : riga)
            valori << (v.isEmpty() ? QVariant() : QVariant(v));
        righe << valori;
    }
    job.Righe = std::move(righe);
    job.Esegui();
}

// A cancelled dialog returns an empty name and nothing is written. The ".xlsx" suffix is added
// only when it is missing, in any letter case. The message counts the rows shown, not the split
// printed rows.
void TFormConfronto::Esporta() {
    QString file = Dialogs().ChooseSaveFile(tr("Esporta il confronto in Excel"), QString(),
                                            tr("Excel (*.xlsx)|*.xlsx"));
    if (file.isEmpty())
        return;
    if (!file.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        file += QStringLiteral(".xlsx");
    EsportaIn(file);
    Dialogs().Information(tr("Esportate %1 righe in \"%2\"")
                              .arg(fMostrate.size())
                              .arg(QDir::toNativeSeparators(file)));
}
