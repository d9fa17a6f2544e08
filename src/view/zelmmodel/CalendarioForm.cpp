/*
 * Builds the board's window and feeds its view from a reading opened through NuovaLettura. The
 * window has a row of commands, one count label per milestone, the scrolling view, and a legend
 * strip painted with the board's own marks. Aggiorna reads a small first batch at once, then
 * chains Continua through zero-delay timers. Each link checks fGenerazione, so a later Aggiorna or
 * a hide drops an older chain. Stampa and ScriviPdf call Completa first, then hand a paged device
 * to Disegna, which spreads every row over landscape pages using the days the view shows. fRighe
 * is owned here; the view keeps only a pointer to it.
 */
#include "CalendarioForm.h"

#include "framework/core/DataBreve.h"
#include "framework/core/Dialogs.h"
#include "framework/core/ScopeExit.h"
#include "framework/core/SlotGuard.h"
#include "framework/core/ZavoError.h"
#include "framework/grid/ZavoGrid.h"
#include "framework/ui/ModalDialog.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

using namespace calendario;

TFormCalendario::TFormCalendario(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormCalendario"));
    setWindowTitle(tr("Calendario delle schede"));
    setModal(false);
    resize(1200, 720);
    // Every button has autoDefault off, so none becomes the dialog's default button and takes
    // Enter away from the board, which opens the current sheet on Enter.
    const auto bottone = [this](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        return b;
    };
    ButtonOggi = bottone("ButtonOggi", tr("&Oggi"), tr("Porta in vista il giorno di oggi"));
    ButtonPiu =
        bottone("ButtonPiu", QStringLiteral("+"), tr("Ingrandisci (tasto + o Ctrl+rotellina)"));
    ButtonMeno = bottone("ButtonMeno", QStringLiteral("\u2212"),
                         tr("Riduci (tasto \u2212 o Ctrl+rotellina)"));
    ButtonPiu->setFixedWidth(32);
    ButtonMeno->setFixedWidth(32);
    ComboCarta = new QComboBox(this);
    ComboCarta->setObjectName(QStringLiteral("ComboCarta"));
    ComboCarta->addItems({QStringLiteral("A4"), QStringLiteral("A3")});
    auto* carta = new QLabel(tr("C&arta:"), this);
    carta->setBuddy(ComboCarta);
    ButtonStampa =
        bottone("ButtonStampa", tr("&Stampa"),
                QCoreApplication::translate(
                    "CalendarioForm", "Stampa il calendario (i giorni in vista, tutte le schede)"));
    ButtonPdf =
        bottone("ButtonPdf", QStringLiteral("&PDF"), tr("Salva il calendario in un file PDF"));
    ButtonChiudi = bottone("ButtonChiudi", tr("C&hiudi"), tr("Chiudi (Esc)"));
    fTitolo = new QLabel(this);
    fTitolo->setObjectName(QStringLiteral("LabelTitolo"));

    auto* comandi = new QHBoxLayout;
    comandi->addWidget(fTitolo);
    comandi->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{ButtonOggi, ButtonMeno, ButtonPiu})
        comandi->addWidget(w);
    comandi->addSpacing(16);
    comandi->addWidget(carta);
    comandi->addWidget(ComboCarta);
    for (QWidget* w : std::initializer_list<QWidget*>{ButtonStampa, ButtonPdf, ButtonChiudi})
        comandi->addWidget(w);

    auto* conteggi = new QHBoxLayout;
    // One label per milestone, pushed in milestone order. AggiornaConteggi indexes fConteggi by
    // the milestone's number, so it relies on this order and on there being kTappe entries.
    for (int t = 0; t < kTappe; ++t) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("LabelConteggio%1").arg(t));
        l->setTextFormat(Qt::RichText);
        fConteggi.push_back(l);
        conteggi->addWidget(l);
        conteggi->addSpacing(12);
    }
    conteggi->addStretch();

    // The legend, painted with the board's own marks.
    class TLegenda : public QWidget {
    public:
        using QWidget::QWidget;

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            // The mark size is half of font height + 8, the same formula the view uses for its row
            // height, so legend marks match the marks on the board.
            DisegnaLegenda(p, QPointF(4, height() / 2.0),
                           std::round((fontMetrics().height() + 8) * 0.5));
        }
    };
    auto* legenda = new TLegenda(this);
    legenda->setObjectName(QStringLiteral("Legenda"));
    // The strip is as tall as one board row, and the legend is centred vertically in it.
    legenda->setFixedHeight(fontMetrics().height() + 8);

    fVista = new TCalendarioVista(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(comandi);
    layout->addLayout(conteggi);
    layout->addWidget(fVista, 1);
    layout->addWidget(legenda);
    // Focusing the window puts the keyboard in the board, where the arrows, zoom keys and Enter
    // are handled.
    setFocusProxy(fVista);

    connect(ButtonOggi, &QPushButton::clicked, this, Guarded([this] { fVista->MostraOggi(); }));
    connect(ButtonPiu, &QPushButton::clicked, this, Guarded([this] { fVista->Zoom(1); }));
    connect(ButtonMeno, &QPushButton::clicked, this, Guarded([this] { fVista->Zoom(-1); }));
    connect(ButtonStampa, &QPushButton::clicked, this, Guarded([this] { Stampa(); }));
    connect(ButtonPdf, &QPushButton::clicked, this, Guarded([this] { Pdf(); }));
    // reject hides this non-modal dialog, and hideEvent then stops any reading still under way.
    connect(ButtonChiudi, &QPushButton::clicked, this, &QDialog::reject);
    // Every button gives the keyboard back to the board.
    for (QPushButton* b : {ButtonOggi, ButtonPiu, ButtonMeno, ButtonStampa, ButtonPdf})
        connect(b, &QPushButton::clicked, fVista, [this] { fVista->setFocus(); });
}

void TFormCalendario::Aggiorna() {
    ++fGenerazione; // a reading still under way is left for this one
    fLettura.reset();
    // The rows are cleared before the new reading starts, so the old sheets are never mixed with
    // the new ones.
    fRighe.clear();
    if (!NuovaLettura)
        return;
    fLettura = NuovaLettura();
    try {
        // False from Leggi means the list is exhausted. Dropping fLettura then marks the reading
        // complete, and no further batch is queued.
        if (!fLettura->Leggi(kPrimaPartita, fRighe))
            fLettura.reset();
    } catch (...) {
        // Before the exception propagates, the view gets the rows read so far. Its cached marks
        // were built for the rows cleared above, so they must be rebuilt to match fRighe again.
        fLettura.reset();
        fVista->SetRighe(&fRighe, Oggi);
        AggiornaConteggi();
        throw;
    }
    fVista->SetRighe(&fRighe, Oggi);
    AggiornaConteggi();
    if (fLettura)
        QTimer::singleShot(0, this, Guarded([this, g = fGenerazione] { Continua(g); }));
}

void TFormCalendario::Continua(int generazione) {
    // The check returns early when a newer Aggiorna or a hide has bumped fGenerazione, or when
    // Completa has already finished the reading.
    if (generazione != fGenerazione || !fLettura)
        return;
    try {
        if (!fLettura->Leggi(kPartita, fRighe))
            fLettura.reset();
    } catch (...) {
        fLettura.reset();
        throw;
    }
    // RigheAggiunte only appends the new rows' marks, keeping the scroll position and the current
    // row where they were.
    fVista->RigheAggiunte();
    AggiornaConteggi();
    if (fLettura)
        QTimer::singleShot(0, this, Guarded([this, generazione] { Continua(generazione); }));
}

void TFormCalendario::Completa() {
    if (!fLettura)
        return;
    try {
        // The loop drains the rest in batches of 50000 until Leggi reports the end. Afterwards
        // fLettura is reset, so any Continua still queued returns at its !fLettura check.
        while (fLettura->Leggi(50000, fRighe)) {
        }
    } catch (...) {
        fLettura.reset();
        throw;
    }
    fLettura.reset();
    fVista->RigheAggiunte();
    AggiornaConteggi();
}

void TFormCalendario::hideEvent(QHideEvent* event) {
    // A closed board reads nothing more: it reads the list again when it opens.
    ++fGenerazione;
    fLettura.reset();
    QDialog::hideEvent(event);
}

void TFormCalendario::AggiornaConteggi() {
    const auto conti = ContaTappe(fRighe, Oggi);
    const QString schede = tr("%n schede", nullptr, static_cast<int>(fRighe.size()));
    // While the reading is under way, the title says how many sheets have been read so far. Once
    // it is complete, the title shows the count and today's date.
    fTitolo->setText(fLettura ? tr("<b>%1</b> lette finora, lettura in corso…").arg(schede)
                              : tr("<b>%1</b> - oggi %2").arg(schede, TestoDataBreve(Oggi)));
    for (int t = 0; t < kTappe; ++t)
        fConteggi[static_cast<size_t>(t)]->setText(
            TestoConteggio(static_cast<TTappa>(t), conti[static_cast<size_t>(t)]));
}

namespace {
// A3 only when the combo reads exactly "A3", otherwise A4. The page is always landscape with 10 mm
// margins.
QPageLayout Pagina(const QString& carta) {
    return QPageLayout(QPageSize(carta == QLatin1String("A3") ? QPageSize::A3 : QPageSize::A4),
                       QPageLayout::Landscape, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}
} // namespace

namespace {
/// A proportional face whatever the machine has: a family name that is not there resolves to
/// fontconfig's nearest, which may be a monospaced face too wide for the page's lines.
QFont CarattereStampa() {
    const QStringList famiglie = QFontDatabase::families();
    for (const char* f : {"DejaVu Sans", "Liberation Sans", "Carlito"})
        if (famiglie.contains(QLatin1String(f)))
            return QFont(QString::fromLatin1(f));
    QFont generico;
    generico.setStyleHint(QFont::SansSerif);
    return generico;
}
} // namespace

int TFormCalendario::Disegna(QPagedPaintDevice& device) const {
    QPainter p;
    if (!p.begin(&device))
        throw EZavoError(tr("Impossibile avviare la stampa"));
    // Device pixels per millimetre. At the PDF's 300 dpi, for example, this is about 11.8, so 5 mm
    // is about 59 pixels.
    const double mm = device.logicalDpiX() / 25.4;
    const double w = device.width(), h = device.height();
    QFont base = CarattereStampa();
    base.setPointSizeF(7);
    QFont titolo = base;
    titolo.setPointSizeF(12);
    titolo.setBold(true);
    // The legend and the page number share the foot's line when the legend leaves room for the
    // number; otherwise the legend has a line of its own above it.
    const QFontMetricsF fm(base, &device);
    const double marca = 2.5 * mm;
    const double numero = fm.horizontalAdvance(tr("Pagina 9999 di 9999")) + 3 * mm;
    // The page number's width is measured on a large sample, so the legend goes on its own line
    // whenever it would crowd the widest possible number.
    const bool legendaSola = LarghezzaLegenda(fm, marca) > w - numero;
    const double alto = 15 * mm, asse = 9 * mm, riga = 5 * mm;
    const double piede = legendaSola ? 12 * mm : 7 * mm;
    const double intestazione = 75 * mm;
    // Rows per page are what fits between the header, the axis and the foot, with at least 1.
    // Example: with a 190 mm printable height and a 7 mm foot, (190 - 15 - 9 - 7) / 5 = 31.8, so
    // 31 rows.
    const int perPagina = std::max(1, static_cast<int>((h - alto - asse - piede) / riga));
    const int n = static_cast<int>(fRighe.size());
    // Ceiling division with a minimum of 1, so an empty list still prints one page with its header
    // and legend. Example: 70 rows at 31 a page gives 3 pages.
    const int pagine = std::max(1, (n + perPagina - 1) / perPagina);
    auto [da, a] = fVista->GiorniVisibili();
    // The view returns an invalid range when it has no scale yet. The page then shows today alone.
    if (!da.isValid())
        da = a = Oggi;
    TScalaCalendario s;
    s.inizio = da;
    // The days in view, counted at both ends, share the width right of the 75 mm title column.
    // Example: 31 days over 202 mm gives about 6.5 mm a day.
    s.giorno = (w - intestazione) / static_cast<double>(da.daysTo(a) + 1);
    const auto colonne = ColonneTitolo(intestazione);
    const auto conti = ContaTappe(fRighe, Oggi);
    // The print time is taken once, so every page carries the same stamp.
    const QString stampato =
        tr("Stampato il %1")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    for (int pg = 0; pg < pagine; ++pg) {
        if (pg > 0 && !device.newPage())
            throw EZavoError(tr("Impossibile aggiungere una pagina alla stampa"));
        p.setFont(titolo);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, 0, w, 6 * mm), Qt::AlignLeft | Qt::AlignVCenter,
                   tr("Calendario delle schede - %1 - %2")
                       .arg(tr("%n schede", nullptr, n),
                            tr("dal %1 al %2").arg(TestoDataBreve(da), TestoDataBreve(a))));
        p.setFont(base);
        p.drawText(QRectF(0, 0, w, 6 * mm), Qt::AlignRight | Qt::AlignVCenter, stampato);
        // The counts side by side, one milestone a column: its name and confirmed ones above,
        // the late and the coming ones below.
        for (int t = 0; t < kTappe; ++t) {
            // The page width is split into kTappe equal columns. The text starts 3 mm in, leaving
            // room for the 2 mm colour square drawn just left of it.
            const QRectF cella(t * w / kTappe + 3 * mm, 6.5 * mm, w / kTappe - 4 * mm, 7 * mm);
            const TConteggioTappa& c = conti[static_cast<size_t>(t)];
            p.fillRect(QRectF(cella.left() - 3 * mm, cella.top() + 1 * mm, 2 * mm, 2 * mm),
                       ColoreTappa(static_cast<TTappa>(t)));
            QFont nome = base;
            nome.setBold(true);
            p.setFont(nome);
            const QString titolo = NomeTappa(static_cast<TTappa>(t)) + QStringLiteral(": ");
            p.drawText(cella, Qt::AlignLeft | Qt::AlignTop, titolo);
            // The bold name is measured so the plain confirmed count starts right after it.
            const double dopo = QFontMetricsF(nome, &device).horizontalAdvance(titolo);
            p.setFont(base);
            p.drawText(cella.adjusted(dopo, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                       tr("%1 confermate").arg(c.confermate));
            // A milestone with a confirmation only has no planned dates, so it has no late or
            // coming counts to show.
            if (!Tappe()[static_cast<size_t>(t)].SoloConferma()) {
                // The late count turns red only when it is above zero.
                p.setPen(c.inRitardo > 0 ? kRitardo : QColor(Qt::black));
                p.drawText(cella, Qt::AlignLeft | Qt::AlignBottom,
                           tr("%1 in ritardo").arg(c.inRitardo));
                // The late text is measured so ", N da venire" follows it on the same line.
                const double r = QFontMetricsF(base, &device)
                                     .horizontalAdvance(tr("%1 in ritardo").arg(c.inRitardo));
                p.setPen(Qt::black);
                p.drawText(cella.adjusted(r, 0, 0, 0), Qt::AlignLeft | Qt::AlignBottom,
                           tr(", %1 da venire").arg(c.daVenire));
            }
        }
        const QRectF asseR(intestazione, alto, w - intestazione, asse);
        const int prima = pg * perPagina;
        // The last page takes the remainder. Example: 70 rows at 31 a page leaves 8 on page 3.
        const int quante = std::min(perPagina, n - prima);
        const QRectF corpo(intestazione, alto + asse, w - intestazione, quante * riga);
        p.save();
        // The body is clipped so that grid lines and marks falling outside the days in view stay
        // out of the title column and the foot.
        p.setClipRect(corpo);
        for (int r = 0; r < quante; ++r)
            if ((prima + r) % 2)
                p.fillRect(QRectF(corpo.left(), corpo.top() + r * riga, corpo.width(), riga),
                           QColor(0xf6, 0xf6, 0xf6));
        DisegnaGriglia(p, corpo, s, intestazione, da, a, Oggi);
        // Antialiasing is set after the grid, so only the marks are smoothed.
        p.setRenderHint(QPainter::Antialiasing);
        for (int r = 0; r < quante; ++r)
            DisegnaSegni(p, SegniTappe(fRighe[static_cast<size_t>(prima + r)].date, Oggi), s,
                         intestazione, corpo.top() + (r + 0.5) * riga, riga * 0.5, Oggi);
        p.restore();
        p.save();
        // The axis is clipped to its own band, so labels of days partly in view do not spill into
        // the title column.
        p.setClipRect(asseR);
        DisegnaAsse(p, asseR, s, intestazione, da, a, Oggi);
        p.restore();
        p.setPen(Qt::black);
        DisegnaIntestazioneTitoli(p, QRectF(0, alto, intestazione, asse - 0.5 * mm), colonne);
        for (int r = 0; r < quante; ++r) {
            p.setPen(Qt::black);
            DisegnaTitoloRiga(p, QRectF(0, corpo.top() + r * riga, intestazione, riga),
                              fRighe[static_cast<size_t>(prima + r)], colonne);
        }
        // A pen of width 0 is cosmetic, one device pixel wide whatever the resolution.
        p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 0));
        p.drawLine(QPointF(intestazione, alto), QPointF(intestazione, corpo.bottom()));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0, alto, w, asse + quante * riga));
        p.setFont(base);
        // With the legend on its own line, it sits 3.5 mm below the top of the 12 mm foot and the
        // number takes the bottom 5 mm. Otherwise both are centred on the single 7 mm foot line.
        DisegnaLegenda(p, QPointF(0, legendaSola ? h - piede + 3.5 * mm : h - piede / 2), marca);
        p.setPen(Qt::black);
        const double rigaNumero = legendaSola ? 5 * mm : piede;
        p.drawText(QRectF(0, h - rigaNumero, w, rigaNumero), Qt::AlignRight | Qt::AlignVCenter,
                   tr("Pagina %1 di %2").arg(pg + 1).arg(pagine));
    }
    // The painter is ended so the device finishes its last page before the page count is returned.
    p.end();
    return pagine;
}

void TFormCalendario::Stampa() {
    // The rest of the list is read first, so the print covers every sheet and not only the batches
    // loaded so far.
    Completa();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(Pagina(ComboCarta->currentText()));
    printer.setDocName(tr("Calendario delle schede"));
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setWindowTitle(tr("Anteprima - Calendario delle schede"));
    // The preview emits paintRequested each time it renders, so Disegna draws the pages again on
    // every render.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
            [this](QPrinter* target) { RunGuarded([&] { Disegna(*target); }); });
    ExecModal(dialog);
}

void TFormCalendario::ScriviPdf(const QString& file) {
    Completa();
    const QString shown = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    // Written whole or not at all: a failure leaves the file that was there.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw EZavoError(tr("Impossibile scrivere il file \"%1\"").arg(shown));
    {
        QPdfWriter pdf(&out);
        pdf.setPageLayout(Pagina(ComboCarta->currentText()));
        pdf.setResolution(300);
        pdf.setTitle(tr("Calendario delle schede"));
        pdf.setCreator(tr("Schede modelli"));
        Disegna(pdf);
    }
    if (!out.commit())
        throw EZavoError(tr("Impossibile scrivere il file \"%1\"").arg(shown));
}

void TFormCalendario::Pdf() {
    QString file = Dialogs().ChooseSaveFile(tr("Salva il calendario in PDF"), tr("calendario.pdf"),
                                            tr("PDF (*.pdf)|*.pdf"));
    // An empty name means the user cancelled the dialog.
    if (file.isEmpty())
        return;
    // The extension is added only when the name has none. For example, "calendario" becomes
    // "calendario.pdf", but "calendario.old" is kept as it is.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".pdf");
    ScriviPdf(file);
    Dialogs().Information(tr("Calendario salvato in \"%1\"")
                              .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())));
}
