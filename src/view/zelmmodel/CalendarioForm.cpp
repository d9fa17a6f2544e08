#include "CalendarioForm.h"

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
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
/// The widths of a day the zoom steps through, in pixels.
constexpr double kPassi[] = {0.75, 1, 1.5, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48};
constexpr int kPassoIniziale = 6;

const QColor kRitardo(0xc6, 0x28, 0x28);
const QColor kOggiColore(0xd3, 0x2f, 0x2f);

QColor ColoreTappa(TTappa t) {
    return QColor::fromRgb(Tappa(t).colore);
}

QString Data(QDate d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

/// The text that names a sheet on its row.
QString NomeScheda(const TRigaCalendario& r) {
    return QStringLiteral("%1/%2 %3 - %4 (%5)")
        .arg(r.idModel)
        .arg(r.idVariante)
        .arg(r.codice, r.modello, r.cliente);
}

/// One mark: outlined for a planned date, filled for a confirmation, a diamond for production.
void Segno(QPainter& p, QPointF c, double m, const QColor& colore, bool pieno, bool rombo,
           const QColor& bordo) {
    p.setPen(QPen(bordo, std::max(1.0, m / 5)));
    QColor tinta = colore;
    tinta.setAlpha(70); // a late planned mark still tells its milestone by a tint
    p.setBrush(pieno ? QBrush(colore) : QBrush(bordo == colore ? QColor(Qt::white) : tinta));
    const double r = m / 2;
    if (rombo) {
        const QPointF punti[] = {{c.x(), c.y() - r * 1.2},
                                 {c.x() + r * 1.2, c.y()},
                                 {c.x(), c.y() + r * 1.2},
                                 {c.x() - r * 1.2, c.y()}};
        p.drawPolygon(punti, 4);
    } else {
        p.drawEllipse(c, r, r);
    }
}

/// The marks of one sheet on a line at `y`: x of a day is `xBase + scala.X(day)` plus half a day.
void DisegnaSegni(QPainter& p, const std::vector<TSegnoTappa>& segni, const TScalaCalendario& s,
                  double xBase, double y, double m, QDate oggi) {
    const auto x = [&](QDate d) { return xBase + s.X(d) + s.giorno / 2; };
    for (const TSegnoTappa& g : segni) {
        const QColor colore = ColoreTappa(g.tappa);
        if (g.stato == TStatoTappa::InRitardo) {
            // The time it has been waiting, to today.
            p.setPen(QPen(kRitardo, std::max(1.0, m / 6), Qt::DashLine));
            p.drawLine(QPointF(x(g.prevista), y), QPointF(x(oggi), y));
        } else if (g.Inizio() != g.Fine()) {
            QColor barra = colore;
            barra.setAlpha(140);
            p.setPen(QPen(barra, std::max(1.0, m / 3), Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(x(g.Inizio()), y), QPointF(x(g.Fine()), y));
        }
        const bool rombo = Tappa(g.tappa).SoloConferma();
        if (g.prevista.isValid())
            Segno(p, {x(g.prevista), y}, m, colore, false, rombo,
                  g.stato == TStatoTappa::InRitardo ? kRitardo : colore);
        if (g.conferma.isValid())
            Segno(p, {x(g.conferma), y}, m, colore, true, rombo, colore.darker(130));
    }
}

enum class TUnita { Giorni, Settimane, Mesi };

TUnita UnitaAsse(const QFontMetricsF& fm, double giorno) {
    if (giorno >= fm.horizontalAdvance(QStringLiteral("88")) + 4)
        return TUnita::Giorni;
    if (giorno * 7 >= fm.horizontalAdvance(QStringLiteral("S88")) + 4)
        return TUnita::Settimane;
    return TUnita::Mesi;
}

/// The vertical lines of the unit shown, weekends shaded when days show, and today's line.
void DisegnaGriglia(QPainter& p, const QRectF& area, const TScalaCalendario& s, double xBase,
                    QDate da, QDate a, QDate oggi) {
    const TUnita u = UnitaAsse(QFontMetricsF(p.font(), p.device()), s.giorno);
    const QColor linea(0xe3, 0xe3, 0xe3), mese(0xc0, 0xc0, 0xc0);
    for (QDate d = da; d <= a; d = d.addDays(1)) {
        const double x = xBase + s.X(d);
        if (u == TUnita::Giorni && d.dayOfWeek() >= 6)
            p.fillRect(QRectF(x, area.top(), s.giorno, area.height()), QColor(0xf4, 0xf4, 0xf4));
        const bool inizioMese = d.day() == 1;
        const bool tacca =
            inizioMese || (u == TUnita::Giorni) || (u == TUnita::Settimane && d.dayOfWeek() == 1);
        if (tacca) {
            p.setPen(QPen(inizioMese ? mese : linea, 0));
            p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        }
    }
    if (oggi >= da && oggi <= a) {
        const double x = xBase + s.X(oggi) + s.giorno / 2;
        p.setPen(QPen(kOggiColore, std::max(1.0, s.giorno / 8 > 2 ? 2.0 : 1.5)));
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
}

/// The axis over [da, a] in two bands: months (or years) above, days, weeks or months below.
void DisegnaAsse(QPainter& p, const QRectF& area, const TScalaCalendario& s, double xBase, QDate da,
                 QDate a, QDate oggi) {
    const QLocale it(QLocale::Italian, QLocale::Italy);
    const QFontMetricsF fm(p.font(), p.device());
    const TUnita u = UnitaAsse(fm, s.giorno);
    const double meta = area.height() / 2;
    const QRectF alta(area.left(), area.top(), area.width(), meta);
    const QRectF bassa(area.left(), area.top() + meta, area.width(), meta);
    p.fillRect(area, QColor(0xf0, 0xf0, 0xf0));
    p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 0));
    p.drawLine(bassa.topLeft(), bassa.topRight());
    p.drawLine(area.bottomLeft(), area.bottomRight());
    const auto etichetta = [&](const QRectF& banda, double x0, double x1, const QString& testo,
                               bool grassetto = false) {
        p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 0));
        p.drawLine(QPointF(x0, banda.top()), QPointF(x0, banda.bottom()));
        // A label that does not fit its span is left out rather than cut.
        const double l = std::max(x0, banda.left()), r = std::min(x1, banda.right());
        if (r - l < fm.horizontalAdvance(testo) + 4)
            return;
        QFont f = p.font();
        f.setBold(grassetto);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRectF(l, banda.top(), r - l, banda.height()), Qt::AlignCenter, testo);
        f.setBold(false);
        p.setFont(f);
    };
    // Upper band.
    if (u == TUnita::Mesi) {
        for (int y = da.year(); y <= a.year(); ++y)
            etichetta(alta, xBase + s.X(QDate(y, 1, 1)), xBase + s.X(QDate(y + 1, 1, 1)),
                      QString::number(y), true);
    } else {
        for (QDate m(da.year(), da.month(), 1); m <= a; m = m.addMonths(1))
            etichetta(alta, xBase + s.X(m), xBase + s.X(m.addMonths(1)),
                      QStringLiteral("%1 %2").arg(it.standaloneMonthName(m.month())).arg(m.year()),
                      true);
    }
    // Lower band.
    switch (u) {
    case TUnita::Giorni:
        for (QDate d = da; d <= a; d = d.addDays(1))
            etichetta(bassa, xBase + s.X(d), xBase + s.X(d) + s.giorno, QString::number(d.day()),
                      d == oggi);
        break;
    case TUnita::Settimane: {
        QDate lun = da.addDays(1 - da.dayOfWeek());
        for (; lun <= a; lun = lun.addDays(7)) {
            const double x0 = xBase + s.X(lun), x1 = x0 + 7 * s.giorno;
            const QString lungo = QStringLiteral("sett. %1").arg(lun.weekNumber());
            etichetta(bassa, x0, x1,
                      x1 - x0 >= fm.horizontalAdvance(lungo) + 4
                          ? lungo
                          : QStringLiteral("S%1").arg(lun.weekNumber()));
        }
        break;
    }
    case TUnita::Mesi:
        for (QDate m(da.year(), da.month(), 1); m <= a; m = m.addMonths(1))
            etichetta(bassa, xBase + s.X(m), xBase + s.X(m.addMonths(1)),
                      it.standaloneMonthName(m.month(), QLocale::ShortFormat));
        break;
    }
    if (oggi >= da && oggi <= a) {
        const double x = xBase + s.X(oggi) + s.giorno / 2;
        p.setPen(QPen(kOggiColore, 2));
        p.drawLine(QPointF(x, bassa.top() + meta / 2), QPointF(x, bassa.bottom()));
    }
}

/// The row's title in its columns: customer, code, variant, model.
void DisegnaTitoloRiga(QPainter& p, const QRectF& r, const TRigaCalendario& riga,
                       const std::array<double, 4>& colonne) {
    const QFontMetricsF fm(p.font(), p.device());
    const QString testi[] = {riga.cliente, riga.codice, QString::number(riga.idVariante),
                             riga.modello};
    double x = r.left() + 4;
    for (int c = 0; c < 4; ++c) {
        const double w = colonne[static_cast<size_t>(c)] - 6;
        p.drawText(QRectF(x, r.top(), w, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   fm.elidedText(testi[c], Qt::ElideRight, w));
        x += colonne[static_cast<size_t>(c)];
    }
}

std::array<double, 4> ColonneTitolo(double larghezza) {
    return {larghezza * 0.27, larghezza * 0.23, larghezza * 0.11, larghezza * 0.39};
}

void DisegnaIntestazioneTitoli(QPainter& p, const QRectF& r, const std::array<double, 4>& colonne) {
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    TRigaCalendario titoli;
    titoli.cliente = QStringLiteral("Cliente");
    titoli.codice = QStringLiteral("Codice");
    titoli.modello = QStringLiteral("Modello");
    const QFontMetricsF fm(f, p.device());
    double x = r.left() + 4;
    const QString testi[] = {titoli.cliente, titoli.codice, QStringLiteral("Var."), titoli.modello};
    for (int c = 0; c < 4; ++c) {
        const double w = colonne[static_cast<size_t>(c)] - 6;
        p.drawText(QRectF(x, r.top(), w, r.height()), Qt::AlignBottom | Qt::AlignLeft,
                   fm.elidedText(testi[c], Qt::ElideRight, w));
        x += colonne[static_cast<size_t>(c)];
    }
    f.setBold(false);
    p.setFont(f);
}

/// The legend on one line from `origine`: what each mark and colour means. Without a painter it
/// only measures; the width it takes either way.
double Legenda(QPainter* p, const QFontMetricsF& fm, QPointF origine, double m) {
    // The marks leave their pen and brush behind: the caller's are given back.
    if (p)
        p->save();
    const TScopeExit ripristina([p] {
        if (p)
            p->restore();
    });
    double x = origine.x();
    const double y = origine.y();
    const auto voce = [&](const QString& testo) {
        if (p) {
            p->setPen(Qt::black);
            p->drawText(QPointF(x, y + fm.ascent() / 2 - 1), testo);
        }
        x += fm.horizontalAdvance(testo) + m * 2;
    };
    const auto segno = [&](const QColor& c, bool pieno, bool rombo, const QColor& bordo) {
        if (p)
            Segno(*p, {x + m / 2, y}, m, c, pieno, rombo, bordo);
        x += m * 1.6;
    };
    for (int t = 0; t < kTappe; ++t) {
        if (p)
            p->fillRect(QRectF(x, y - m / 2, m, m), ColoreTappa(static_cast<TTappa>(t)));
        x += m * 1.5;
        voce(NomeTappa(static_cast<TTappa>(t)));
    }
    x += m;
    const QColor c = ColoreTappa(TTappa::Campione);
    segno(c, false, false, c);
    voce(QStringLiteral("prevista"));
    segno(c, true, false, c.darker(130));
    voce(QStringLiteral("confermata"));
    segno(c, false, false, kRitardo);
    voce(QStringLiteral("in ritardo (non confermata)"));
    // The diamond of a milestone that is a confirmation only, in its colour and by its name.
    for (const TDescrizioneTappa& t : Tappe())
        if (t.SoloConferma()) {
            const QColor colore = ColoreTappa(t.tappa);
            segno(colore, true, true, colore);
            voce(NomeTappa(t.tappa).toLower());
        }
    if (p) {
        p->setPen(QPen(kOggiColore, 2));
        p->drawLine(QPointF(x + m / 2, y - m), QPointF(x + m / 2, y + m));
    }
    x += m * 1.6;
    voce(QStringLiteral("oggi"));
    return x - origine.x();
}

void DisegnaLegenda(QPainter& p, QPointF origine, double m) {
    Legenda(&p, QFontMetricsF(p.font(), p.device()), origine, m);
}

/// "■ Prototipo: 3 confermate, 1 in ritardo, 2 da venire" in rich text, the late in red.
QString TestoConteggio(TTappa t, const TConteggioTappa& c) {
    QStringList parti{QStringLiteral("%1 confermate").arg(c.confermate)};
    if (!Tappa(t).SoloConferma()) {
        const QString ritardo = QStringLiteral("%1 in ritardo").arg(c.inRitardo);
        parti << (c.inRitardo > 0 ? QStringLiteral("<span style=\"color:%1\"><b>%2</b></span>")
                                        .arg(kRitardo.name(), ritardo)
                                  : ritardo);
        parti << QStringLiteral("%1 da venire").arg(c.daVenire);
    }
    return QStringLiteral("<span style=\"color:%1\">&#9632;</span> <b>%2</b>: %3")
        .arg(ColoreTappa(t).name(), NomeTappa(t).toHtmlEscaped(), parti.join(QStringLiteral(", ")));
}
} // namespace

QDate TScalaCalendario::Data(double x) const {
    return inizio.addDays(static_cast<qint64>(std::floor(x / giorno)));
}

// --- the board
// ------------------------------------------------------------------------------------

TCalendarioVista::TCalendarioVista(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("VistaCalendario"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    fScala.giorno = kPassi[kPassoIniziale];
    horizontalScrollBar()->setSingleStep(40);
    verticalScrollBar()->setSingleStep(1);
}

int TCalendarioVista::AltezzaRiga() const {
    return fontMetrics().height() + 8;
}

int TCalendarioVista::AltezzaAsse() const {
    return 2 * (fontMetrics().height() + 6);
}

void TCalendarioVista::SetRighe(const std::vector<TRigaCalendario>* righe, QDate oggi) {
    fIdDaRitrovare = IdCorrente();
    fRighe = righe;
    fOggi = oggi;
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
    for (size_t i = fSegni.size(); i < fRighe->size(); ++i) {
        const TRigaCalendario& r = (*fRighe)[i];
        fSegni.push_back(SegniTappe(r.date, fOggi));
        for (const TSegnoTappa& g : fSegni.back()) {
            tieni(g.Inizio());
            tieni(g.Fine());
        }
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
    const auto* it = std::lower_bound(std::begin(kPassi), std::end(kPassi), fScala.giorno - 1e-9);
    const int attuale = static_cast<int>(it - std::begin(kPassi));
    const int nuovo = std::clamp(attuale + passi, 0, static_cast<int>(std::size(kPassi)) - 1);
    if (nuovo == attuale || !fScala.inizio.isValid())
        return;
    // The day under the anchor (the pointer, else the middle of the body) stays where it is.
    const double corpo = viewport()->width() - kIntestazione;
    const double ancora = xAncora >= kIntestazione ? xAncora - kIntestazione : corpo / 2;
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
        p.drawText(corpo, Qt::AlignCenter, QStringLiteral("Nessuna scheda nell'elenco"));
    }
}

void TCalendarioVista::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    AggiornaBarre();
}

void TCalendarioVista::scrollContentsBy(int, int) {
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
    const double vicino = std::max(m / 2 + 2, fScala.giorno / 2);
    const auto x = [&](QDate d) { return xBase + fScala.X(d) + fScala.giorno / 2; };
    QStringList testi;
    for (const TSegnoTappa& g : fSegni[static_cast<size_t>(r)]) {
        const double x0 = x(g.Inizio()) - vicino;
        const double x1 =
            (g.stato == TStatoTappa::InRitardo ? std::max(x(g.Fine()), x(fOggi)) : x(g.Fine())) +
            vicino;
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
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// --- the window
// -----------------------------------------------------------------------------------

TFormCalendario::TFormCalendario(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormCalendario"));
    setWindowTitle(QStringLiteral("Calendario delle schede"));
    setModal(false);
    resize(1200, 720);
    const auto bottone = [this](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        return b;
    };
    ButtonOggi = bottone("ButtonOggi", QStringLiteral("&Oggi"),
                         QStringLiteral("Porta in vista il giorno di oggi"));
    ButtonPiu = bottone("ButtonPiu", QStringLiteral("+"),
                        QStringLiteral("Ingrandisci (tasto + o Ctrl+rotellina)"));
    ButtonMeno = bottone("ButtonMeno", QStringLiteral("\u2212"),
                         QStringLiteral("Riduci (tasto \u2212 o Ctrl+rotellina)"));
    ButtonPiu->setFixedWidth(32);
    ButtonMeno->setFixedWidth(32);
    ComboCarta = new QComboBox(this);
    ComboCarta->setObjectName(QStringLiteral("ComboCarta"));
    ComboCarta->addItems({QStringLiteral("A4"), QStringLiteral("A3")});
    auto* carta = new QLabel(QStringLiteral("C&arta:"), this);
    carta->setBuddy(ComboCarta);
    ButtonStampa =
        bottone("ButtonStampa", QStringLiteral("&Stampa"),
                QStringLiteral("Stampa il calendario (i giorni in vista, tutte le schede)"));
    ButtonPdf = bottone("ButtonPdf", QStringLiteral("&PDF"),
                        QStringLiteral("Salva il calendario in un file PDF"));
    ButtonChiudi =
        bottone("ButtonChiudi", QStringLiteral("C&hiudi"), QStringLiteral("Chiudi (Esc)"));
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
            DisegnaLegenda(p, QPointF(4, height() / 2.0),
                           std::round((fontMetrics().height() + 8) * 0.5));
        }
    };
    auto* legenda = new TLegenda(this);
    legenda->setObjectName(QStringLiteral("Legenda"));
    legenda->setFixedHeight(fontMetrics().height() + 8);

    fVista = new TCalendarioVista(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(comandi);
    layout->addLayout(conteggi);
    layout->addWidget(fVista, 1);
    layout->addWidget(legenda);
    setFocusProxy(fVista);

    connect(ButtonOggi, &QPushButton::clicked, this, Guarded([this] { fVista->MostraOggi(); }));
    connect(ButtonPiu, &QPushButton::clicked, this, Guarded([this] { fVista->Zoom(1); }));
    connect(ButtonMeno, &QPushButton::clicked, this, Guarded([this] { fVista->Zoom(-1); }));
    connect(ButtonStampa, &QPushButton::clicked, this, Guarded([this] { Stampa(); }));
    connect(ButtonPdf, &QPushButton::clicked, this, Guarded([this] { Pdf(); }));
    connect(ButtonChiudi, &QPushButton::clicked, this, &QDialog::reject);
    // Every button gives the keyboard back to the board.
    for (QPushButton* b : {ButtonOggi, ButtonPiu, ButtonMeno, ButtonStampa, ButtonPdf})
        connect(b, &QPushButton::clicked, fVista, [this] { fVista->setFocus(); });
}

void TFormCalendario::Aggiorna() {
    ++fGenerazione; // a reading still under way is left for this one
    fLettura.reset();
    fRighe.clear();
    if (!NuovaLettura)
        return;
    fLettura = NuovaLettura();
    try {
        if (!fLettura->Leggi(kPrimaPartita, fRighe))
            fLettura.reset();
    } catch (...) {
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
    if (generazione != fGenerazione || !fLettura)
        return;
    try {
        if (!fLettura->Leggi(kPartita, fRighe))
            fLettura.reset();
    } catch (...) {
        fLettura.reset();
        throw;
    }
    fVista->RigheAggiunte();
    AggiornaConteggi();
    if (fLettura)
        QTimer::singleShot(0, this, Guarded([this, generazione] { Continua(generazione); }));
}

void TFormCalendario::Completa() {
    if (!fLettura)
        return;
    try {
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
    const QString schede = fRighe.size() == 1 ? QStringLiteral("1 scheda")
                                              : QStringLiteral("%1 schede").arg(fRighe.size());
    fTitolo->setText(fLettura
                         ? QStringLiteral("<b>%1</b> lette finora, lettura in corso…").arg(schede)
                         : QStringLiteral("<b>%1</b> - oggi %2").arg(schede, Data(Oggi)));
    for (int t = 0; t < kTappe; ++t)
        fConteggi[static_cast<size_t>(t)]->setText(
            TestoConteggio(static_cast<TTappa>(t), conti[static_cast<size_t>(t)]));
}

namespace {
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
        throw EZavoError(QStringLiteral("Impossibile avviare la stampa"));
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
    const double numero = fm.horizontalAdvance(QStringLiteral("Pagina 9999 di 9999")) + 3 * mm;
    const bool legendaSola = Legenda(nullptr, fm, {}, marca) > w - numero;
    const double alto = 15 * mm, asse = 9 * mm, riga = 5 * mm;
    const double piede = legendaSola ? 12 * mm : 7 * mm;
    const double intestazione = 75 * mm;
    const int perPagina = std::max(1, static_cast<int>((h - alto - asse - piede) / riga));
    const int n = static_cast<int>(fRighe.size());
    const int pagine = std::max(1, (n + perPagina - 1) / perPagina);
    auto [da, a] = fVista->GiorniVisibili();
    if (!da.isValid())
        da = a = Oggi;
    TScalaCalendario s;
    s.inizio = da;
    s.giorno = (w - intestazione) / static_cast<double>(da.daysTo(a) + 1);
    const auto colonne = ColonneTitolo(intestazione);
    const auto conti = ContaTappe(fRighe, Oggi);
    const QString stampato =
        QStringLiteral("Stampato il %1")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    for (int pg = 0; pg < pagine; ++pg) {
        if (pg > 0 && !device.newPage())
            throw EZavoError(QStringLiteral("Impossibile aggiungere una pagina alla stampa"));
        p.setFont(titolo);
        p.setPen(Qt::black);
        p.drawText(
            QRectF(0, 0, w, 6 * mm), Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("Calendario delle schede - %1 - %2")
                .arg(n == 1 ? QStringLiteral("1 scheda") : QStringLiteral("%1 schede").arg(n),
                     QStringLiteral("dal %1 al %2").arg(Data(da), Data(a))));
        p.setFont(base);
        p.drawText(QRectF(0, 0, w, 6 * mm), Qt::AlignRight | Qt::AlignVCenter, stampato);
        // The counts side by side, one milestone a column: its name and confirmed ones above,
        // the late and the coming ones below.
        for (int t = 0; t < kTappe; ++t) {
            const QRectF cella(t * w / kTappe + 3 * mm, 6.5 * mm, w / kTappe - 4 * mm, 7 * mm);
            const TConteggioTappa& c = conti[static_cast<size_t>(t)];
            p.fillRect(QRectF(cella.left() - 3 * mm, cella.top() + 1 * mm, 2 * mm, 2 * mm),
                       ColoreTappa(static_cast<TTappa>(t)));
            QFont nome = base;
            nome.setBold(true);
            p.setFont(nome);
            const QString titolo = NomeTappa(static_cast<TTappa>(t)) + QStringLiteral(": ");
            p.drawText(cella, Qt::AlignLeft | Qt::AlignTop, titolo);
            const double dopo = QFontMetricsF(nome, &device).horizontalAdvance(titolo);
            p.setFont(base);
            p.drawText(cella.adjusted(dopo, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                       QStringLiteral("%1 confermate").arg(c.confermate));
            if (!Tappe()[static_cast<size_t>(t)].SoloConferma()) {
                p.setPen(c.inRitardo > 0 ? kRitardo : QColor(Qt::black));
                p.drawText(cella, Qt::AlignLeft | Qt::AlignBottom,
                           QStringLiteral("%1 in ritardo").arg(c.inRitardo));
                const double r =
                    QFontMetricsF(base, &device)
                        .horizontalAdvance(QStringLiteral("%1 in ritardo").arg(c.inRitardo));
                p.setPen(Qt::black);
                p.drawText(cella.adjusted(r, 0, 0, 0), Qt::AlignLeft | Qt::AlignBottom,
                           QStringLiteral(", %1 da venire").arg(c.daVenire));
            }
        }
        const QRectF asseR(intestazione, alto, w - intestazione, asse);
        const int prima = pg * perPagina;
        const int quante = std::min(perPagina, n - prima);
        const QRectF corpo(intestazione, alto + asse, w - intestazione, quante * riga);
        p.save();
        p.setClipRect(corpo);
        for (int r = 0; r < quante; ++r)
            if ((prima + r) % 2)
                p.fillRect(QRectF(corpo.left(), corpo.top() + r * riga, corpo.width(), riga),
                           QColor(0xf6, 0xf6, 0xf6));
        DisegnaGriglia(p, corpo, s, intestazione, da, a, Oggi);
        p.setRenderHint(QPainter::Antialiasing);
        for (int r = 0; r < quante; ++r)
            DisegnaSegni(p, SegniTappe(fRighe[static_cast<size_t>(prima + r)].date, Oggi), s,
                         intestazione, corpo.top() + (r + 0.5) * riga, riga * 0.5, Oggi);
        p.restore();
        p.save();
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
        p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 0));
        p.drawLine(QPointF(intestazione, alto), QPointF(intestazione, corpo.bottom()));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0, alto, w, asse + quante * riga));
        p.setFont(base);
        DisegnaLegenda(p, QPointF(0, legendaSola ? h - piede + 3.5 * mm : h - piede / 2), marca);
        p.setPen(Qt::black);
        const double rigaNumero = legendaSola ? 5 * mm : piede;
        p.drawText(QRectF(0, h - rigaNumero, w, rigaNumero), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Pagina %1 di %2").arg(pg + 1).arg(pagine));
    }
    p.end();
    return pagine;
}

void TFormCalendario::Stampa() {
    Completa();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(Pagina(ComboCarta->currentText()));
    printer.setDocName(QStringLiteral("Calendario delle schede"));
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Anteprima - Calendario delle schede"));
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
        throw EZavoError(QStringLiteral("Impossibile scrivere il file \"%1\"").arg(shown));
    {
        QPdfWriter pdf(&out);
        pdf.setPageLayout(Pagina(ComboCarta->currentText()));
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral("Calendario delle schede"));
        pdf.setCreator(QStringLiteral("Schede modelli"));
        Disegna(pdf);
    }
    if (!out.commit())
        throw EZavoError(QStringLiteral("Impossibile scrivere il file \"%1\"").arg(shown));
}

void TFormCalendario::Pdf() {
    QString file = Dialogs().ChooseSaveFile(QStringLiteral("Salva il calendario in PDF"),
                                            QStringLiteral("calendario.pdf"),
                                            QStringLiteral("PDF (*.pdf)|*.pdf"));
    if (file.isEmpty())
        return;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".pdf");
    ScriviPdf(file);
    Dialogs().Information(QStringLiteral("Calendario salvato in \"%1\"")
                              .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())));
}

TLetturaCalendario::TLetturaCalendario(const TZavoGrid& grid) {
    QStringList campi{QStringLiteral("ID"),         QStringLiteral("IDMODEL"),
                      QStringLiteral("IDVARIANTE"), QStringLiteral("SIGLACLIENTE"),
                      QStringLiteral("CODICE"),     QStringLiteral("MODELLO")};
    for (int t = 0; t < kTappe; ++t) {
        const TColonneTappa c = ColonneTappa(static_cast<TTappa>(t));
        if (*c.prevista)
            campi << QLatin1String(c.prevista);
        campi << QLatin1String(c.conferma);
    }
    fLettura = grid.ApriLettura(campi);
}

TLetturaCalendario::~TLetturaCalendario() = default;

bool TLetturaCalendario::Leggi(int quante, std::vector<TRigaCalendario>& righe) {
    if (!fLettura)
        return false;
    constexpr int kPrimaData = 6;
    return fLettura->Leggi(quante, [&](const QVariantList& v) {
        TRigaCalendario r;
        r.id = v[0].toInt();
        r.idModel = v[1].toInt();
        r.idVariante = v[2].toInt();
        r.cliente = v[3].toString();
        r.codice = v[4].toString();
        r.modello = v[5].toString();
        int i = kPrimaData;
        for (size_t t = 0; t < kTappe; ++t) {
            if (*ColonneTappa(static_cast<TTappa>(t)).prevista)
                r.date.prevista[t] = v[i++].toDate();
            r.date.conferma[t] = v[i++].toDate();
        }
        righe.push_back(std::move(r));
    });
}
