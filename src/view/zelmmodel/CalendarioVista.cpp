/*
 * Scrolling board over rows owned by its window, with a cache of marks per row built as rows
 * arrive. The horizontal scroll value is in pixels from the scale's first day; the vertical value
 * is the first row shown. SetRighe resets the view and remembers the current sheet's id.
 * RigheAggiunte extends the mark cache, the date span and the scroll ranges, and finds that id
 * again. paintEvent draws row backgrounds, grid, marks, axis and then the title column. Keys,
 * wheel and mouse move the current row or zoom through a fixed list of day widths, emitting
 * Seleziona and Apri with sheet ids.
 */
#include "CalendarioVista.h"

#include "CalendarioDisegno.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace calendario;

namespace {
/// The widths of a day the zoom steps through, in pixels.
constexpr double kPassi[] = {0.75, 1, 1.5, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48};
// Index into kPassi: the board starts at 6 pixels a day.
constexpr int kPassoIniziale = 6;

} // namespace

TCalendarioVista::TCalendarioVista(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("VistaCalendario"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    fScala.giorno = kPassi[kPassoIniziale];
    horizontalScrollBar()->setSingleStep(40);
    // The vertical value counts rows, not pixels, so one step moves one row.
    verticalScrollBar()->setSingleStep(1);
}

int TCalendarioVista::AltezzaRiga() const {
    return fontMetrics().height() + 8;
}

int TCalendarioVista::AltezzaAsse() const {
    // Two bands, each one line of text plus 6 pixels.
    return 2 * (fontMetrics().height() + 6);
}

void TCalendarioVista::SetRighe(const std::vector<TRigaCalendario>* righe, QDate oggi) {
    // The id is taken before the pointer changes, because fCorrente would otherwise index the new
    // rows.
    fIdDaRitrovare = IdCorrente();
    fRighe = righe;
    fOggi = oggi;
    // Clearing the cache makes RigheAggiunte rebuild the marks from the first row.
    fSegni.clear();
    fPrimaData = fUltimaData = QDate();
    fCorrente = -1;
    RigheAggiunte();
}

void TCalendarioVista::RigheAggiunte() {
    if (!fRighe)
        return;
    // The days in view stay where they are; the first time, today comes into view.
    const QDate sinistra =
        fScala.inizio.isValid() ? fScala.Data(horizontalScrollBar()->value()) : QDate();
    const auto tieni = [this](QDate d) {
        if (!fPrimaData.isValid() || d < fPrimaData)
            fPrimaData = d;
        if (!fUltimaData.isValid() || d > fUltimaData)
            fUltimaData = d;
    };
    // Only rows past the cache are processed, so repeated calls cost only the new rows.
    for (size_t i = fSegni.size(); i < fRighe->size(); ++i) {
        const TRigaCalendario& r = (*fRighe)[i];
        fSegni.push_back(SegniTappe(r.date, fOggi));
        for (const TSegnoTappa& g : fSegni.back()) {
            tieni(g.Inizio());
            tieni(g.Fine());
        }
        // The remembered id is found when its row arrives. Zero means there is nothing to find.
        if (fIdDaRitrovare && r.id == fIdDaRitrovare) {
            fCorrente = static_cast<int>(i);
            fIdDaRitrovare = 0;
        }
    }
    // The axis runs from a month before the first date (or today) to two months after the last.
    QDate prima = fPrimaData.isValid() ? std::min(fPrimaData, fOggi) : fOggi;
    QDate ultima = fUltimaData.isValid() ? std::max(fUltimaData, fOggi) : fOggi;
    prima = prima.addMonths(-1);
    fScala.inizio = QDate(prima.year(), prima.month(), 1);
    ultima = ultima.addMonths(2);
    fFine = QDate(ultima.year(), ultima.month(), 1).addDays(-1);
    // When the remembered sheet is not among the rows, the first row becomes current.
    if (fCorrente < 0 && !fRighe->empty())
        fCorrente = 0;
    AggiornaBarre();
    if (sinistra.isValid())
        horizontalScrollBar()->setValue(static_cast<int>(fScala.X(sinistra)));
    else
        MostraOggi();
    SetCorrente(fCorrente);
}

void TCalendarioVista::AggiornaBarre() {
    const int corpo = std::max(1, viewport()->width() - kIntestazione);
    // The total width includes the last day's own width and is rounded up, so the final day can be
    // scrolled fully into view.
    const int totale =
        fScala.inizio.isValid() ? static_cast<int>(std::ceil(fScala.X(fFine) + fScala.giorno)) : 0;
    horizontalScrollBar()->setRange(0, std::max(0, totale - corpo));
    horizontalScrollBar()->setPageStep(corpo);
    const int visibili =
        std::max(1, (viewport()->height() - AltezzaAsse()) / std::max(1, AltezzaRiga()));
    const int righe = fRighe ? static_cast<int>(fRighe->size()) : 0;
    verticalScrollBar()->setRange(0, std::max(0, righe - visibili));
    verticalScrollBar()->setPageStep(visibili);
}

void TCalendarioVista::SetCorrente(int row) {
    const int n = fRighe ? static_cast<int>(fRighe->size()) : 0;
    if (n == 0) {
        fCorrente = -1;
        viewport()->update();
        return;
    }
    // The row is clamped to the list. A row above the first visible one scrolls to the top; a row
    // past the page scrolls to the bottom line.
    fCorrente = std::clamp(row, 0, n - 1);
    const int prima = verticalScrollBar()->value();
    const int visibili = verticalScrollBar()->pageStep();
    if (fCorrente < prima)
        verticalScrollBar()->setValue(fCorrente);
    else if (fCorrente >= prima + visibili)
        verticalScrollBar()->setValue(fCorrente - visibili + 1);
    viewport()->update();
}

int TCalendarioVista::IdCorrente() const {
    return fRighe && fCorrente >= 0 && fCorrente < static_cast<int>(fRighe->size())
               ? (*fRighe)[static_cast<size_t>(fCorrente)].id
               : 0;
}

void TCalendarioVista::Zoom(int passi, double xAncora) {
    // The small tolerance lets the stored width match its own entry exactly, so the current step
    // is found even with rounding. A width between steps maps to the next step up.
    const auto* it = std::lower_bound(std::begin(kPassi), std::end(kPassi), fScala.giorno - 1e-9);
    const int attuale = static_cast<int>(it - std::begin(kPassi));
    const int nuovo = std::clamp(attuale + passi, 0, static_cast<int>(std::size(kPassi)) - 1);
    // Nothing happens at either end of the steps or before the scale exists.
    if (nuovo == attuale || !fScala.inizio.isValid())
        return;
    // The day under the anchor (the pointer, else the middle of the body) stays where it is.
    const double corpo = viewport()->width() - kIntestazione;
    const double ancora = xAncora >= kIntestazione ? xAncora - kIntestazione : corpo / 2;
    // Example: scroll 600, anchor 300, 6 px a day gives 150 days. At 8 px the new scroll is 150 ×
    // 8 − 300 = 900.
    const double giorni = (horizontalScrollBar()->value() + ancora) / fScala.giorno;
    fScala.giorno = kPassi[nuovo];
    AggiornaBarre();
    horizontalScrollBar()->setValue(static_cast<int>(giorni * fScala.giorno - ancora));
    viewport()->update();
}

void TCalendarioVista::MostraOggi() {
    if (!fScala.inizio.isValid())
        return;
    const double corpo = viewport()->width() - kIntestazione;
    // Today is placed a third of the body's width from its left edge.
    horizontalScrollBar()->setValue(static_cast<int>(fScala.X(fOggi) - corpo / 3));
    viewport()->update();
}

std::pair<QDate, QDate> TCalendarioVista::GiorniVisibili() const {
    if (!fScala.inizio.isValid())
        return {};
    const int x = horizontalScrollBar()->value();
    const QDate da = fScala.Data(x);
    const QDate a =
        std::min(fFine, fScala.Data(x + std::max(1, viewport()->width() - kIntestazione) - 1));
    return {da, std::max(da, a)};
}

int TCalendarioVista::RigaA(int y) const {
    if (!fRighe || y < AltezzaAsse())
        return -1;
    // Integer division maps y to a row; a y in the partial last row still counts as that row.
    const int r = verticalScrollBar()->value() + (y - AltezzaAsse()) / AltezzaRiga();
    return r < static_cast<int>(fRighe->size()) ? r : -1;
}

void TCalendarioVista::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QRect v = viewport()->rect();
    const int asse = AltezzaAsse(), h = AltezzaRiga();
    p.fillRect(v, Qt::white);
    if (!fRighe || !fScala.inizio.isValid())
        return;
    const QRectF corpo(kIntestazione, asse, v.width() - kIntestazione, v.height() - asse);
    // The scale's x = 0 moves left as the view scrolls right.
    const double xBase = kIntestazione - horizontalScrollBar()->value();
    const auto [da, a] = GiorniVisibili();
    const int prima = verticalScrollBar()->value();
    const int ultima =
        std::min(static_cast<int>(fRighe->size()) - 1, prima + (v.height() - asse) / h + 1);
    const QColor evidenza(0xcc, 0xe4, 0xff);
    const double m = std::round(h * 0.5);

    p.save();
    p.setClipRect(corpo);
    for (int r = prima; r <= ultima; ++r) {
        const QRectF riga(corpo.left(), asse + (r - prima) * h, corpo.width(), h);
        if (r == fCorrente)
            p.fillRect(riga, evidenza);
        else if (r % 2)
            p.fillRect(riga, QColor(0xfa, 0xfa, 0xfa));
    }
    // The grid goes after the row backgrounds and before the marks, so marks are drawn over the
    // lines.
    DisegnaGriglia(p, corpo, fScala, xBase, da, a, fOggi);
    p.setRenderHint(QPainter::Antialiasing);
    for (int r = prima; r <= ultima; ++r)
        DisegnaSegni(p, fSegni[static_cast<size_t>(r)], fScala, xBase,
                     asse + (r - prima) * h + h / 2.0, m, fOggi);
    p.restore();

    p.save();
    p.setClipRect(QRectF(kIntestazione, 0, corpo.width(), asse));
    DisegnaAsse(p, QRectF(kIntestazione, 0, corpo.width(), asse), fScala, xBase, da, a, fOggi);
    p.restore();

    // Row titles.
    const auto colonne = ColonneTitolo(kIntestazione);
    // The title column is painted after the body with its own clip, so nothing scrolled sideways
    // shows under the titles.
    p.fillRect(QRect(0, 0, kIntestazione, v.height()), QColor(0xf0, 0xf0, 0xf0));
    p.save();
    p.setClipRect(QRect(0, asse, kIntestazione, v.height() - asse));
    for (int r = prima; r <= ultima; ++r) {
        const QRectF riga(0, asse + (r - prima) * h, kIntestazione, h);
        if (r == fCorrente)
            p.fillRect(riga, evidenza);
        p.setPen(Qt::black);
        DisegnaTitoloRiga(p, riga, (*fRighe)[static_cast<size_t>(r)], colonne);
    }
    p.restore();
    p.setPen(Qt::black);
    DisegnaIntestazioneTitoli(p, QRectF(0, 0, kIntestazione, asse - 3), colonne);
    p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 0));
    p.drawLine(kIntestazione - 1, 0, kIntestazione - 1, v.height());
    p.drawLine(0, asse - 1, kIntestazione, asse - 1);
    if (fRighe->empty()) {
        p.setPen(Qt::darkGray);
        p.drawText(corpo, Qt::AlignCenter, tr("Nessuna scheda nell'elenco"));
    }
}

void TCalendarioVista::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Both scroll ranges depend on the viewport's size.
    AggiornaBarre();
}

void TCalendarioVista::scrollContentsBy(int, int) {
    // Nothing is shifted in place: the painting is driven by the scroll values, so a repaint is
    // enough.
    viewport()->update();
}

void TCalendarioVista::keyPressEvent(QKeyEvent* event) {
    const int pagina = verticalScrollBar()->pageStep();
    switch (event->key()) {
    case Qt::Key_Up:
        SetCorrente(fCorrente - 1);
        return;
    case Qt::Key_Down:
        SetCorrente(fCorrente + 1);
        return;
    case Qt::Key_PageUp:
        SetCorrente(fCorrente - pagina);
        return;
    case Qt::Key_PageDown:
        SetCorrente(fCorrente + pagina);
        return;
    case Qt::Key_Home:
        SetCorrente(0);
        return;
    case Qt::Key_End:
        SetCorrente(fRighe ? static_cast<int>(fRighe->size()) - 1 : 0);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // A week's width, but at least 20 pixels. For example, 1.5 px a day gives 10.5, so 20 is
        // used; 8 px a day gives 56.
        const int passo = std::max(20, static_cast<int>(fScala.giorno * 7));
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() +
                                        (event->key() == Qt::Key_Left ? -passo : passo));
        return;
    }
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        Zoom(1);
        return;
    case Qt::Key_Minus:
        Zoom(-1);
        return;
    // Enter opens the current sheet only when there is one, that is when the id is nonzero.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const int id = IdCorrente())
            emit Apri(id);
        return;
    default:
        // Esc and the rest go on to the window.
        event->ignore();
    }
}

void TCalendarioVista::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // One wheel notch is 120. Smaller deltas round to zero and do not zoom, but the event is
        // still accepted so the view does not scroll.
        const int scatti = event->angleDelta().y() / 120;
        if (scatti != 0)
            Zoom(scatti, event->position().x());
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void TCalendarioVista::mousePressEvent(QMouseEvent* event) {
    const int r = RigaA(static_cast<int>(event->position().y()));
    if (r < 0)
        return;
    SetCorrente(r);
    // Any click on a row makes it current; only a click on the title also emits Seleziona.
    if (event->position().x() < kIntestazione)
        emit Seleziona(IdCorrente());
}

void TCalendarioVista::mouseDoubleClickEvent(QMouseEvent* event) {
    const int r = RigaA(static_cast<int>(event->position().y()));
    if (r < 0)
        return;
    SetCorrente(r);
    emit Apri(IdCorrente());
}

QString TCalendarioVista::Suggerimento(const QPoint& pos) const {
    const int r = RigaA(pos.y());
    if (r < 0)
        return {};
    const TRigaCalendario& riga = (*fRighe)[static_cast<size_t>(r)];
    if (pos.x() < kIntestazione)
        return NomeScheda(riga);
    const double xBase = kIntestazione - horizontalScrollBar()->value();
    const double m = std::round(AltezzaRiga() * 0.5);
    // A mark is hit within half its size plus 2 pixels, or half a day when days are wider.
    // Example: a 26 px row gives m = 13, so the tolerance is 8.5 at 6 px a day.
    const double vicino = std::max(m / 2 + 2, fScala.giorno / 2);
    const auto x = [&](QDate d) { return xBase + fScala.X(d) + fScala.giorno / 2; };
    QStringList testi;
    for (const TSegnoTappa& g : fSegni[static_cast<size_t>(r)]) {
        const double x0 = x(g.Inizio()) - vicino;
        // A late mark's span runs on to today, so the tooltip also appears over its late stretch.
        const double x1 =
            (g.stato == TStatoTappa::InRitardo ? std::max(x(g.Fine()), x(fOggi)) : x(g.Fine())) +
            vicino;
        // Overlapping spans each add their description, joined under the sheet's name.
        if (pos.x() >= x0 && pos.x() <= x1)
            testi << DescriviSegno(g);
    }
    if (testi.isEmpty())
        return {};
    return NomeScheda(riga) + QStringLiteral("\n\n") + testi.join(QStringLiteral("\n\n"));
}

bool TCalendarioVista::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString testo = Suggerimento(help->pos());
        if (testo.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), testo, viewport());
        }
        // The tooltip event is always consumed here, so the base class does not show a tip of its
        // own.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}
