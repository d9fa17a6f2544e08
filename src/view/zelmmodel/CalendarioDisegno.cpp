/*
 * Paints the calendar of model sheets. TScalaCalendario maps dates to x offsets at a fixed day
 * width, and every painter adds the caller's xBase so the grid, axis and marks line up. The day
 * width also decides whether the axis shows days, weeks or months. The legend is laid out once as
 * a list of positioned items; LarghezzaLegenda and DisegnaLegenda both use that list, so the
 * measured width and the painted legend agree. TestoConteggio gives one milestone's counts as rich
 * text.
 */
#include "CalendarioDisegno.h"

#include "framework/core/Lingua.h"

#include "framework/core/ScopeExit.h"

#include <QLocale>
#include <QPainter>

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

// Floor of x over the day width, counted in days from inizio, so a negative x maps to an earlier
// day. With giorno 20, x 39.9 gives inizio plus 1 and x -0.5 gives inizio minus 1.
QDate TScalaCalendario::Data(double x) const {
    return inizio.addDays(static_cast<qint64>(std::floor(x / giorno)));
}

namespace calendario {

QColor ColoreTappa(TTappa t) {
    return QColor::fromRgb(Tappa(t).colore);
}

/// The text that names a sheet on its row.
QString NomeScheda(const TRigaCalendario& r) {
    // For idModel 12, idVariante 3, codice "A1", modello "M" and cliente "C", the result is "12/3
    // A1 - M (C)".
    return QStringLiteral("%1/%2 %3 - %4 (%5)")
        .arg(r.idModel)
        .arg(r.idVariante)
        .arg(r.codice, r.modello, r.cliente);
}

/// One mark: outlined for a planned date, filled for a confirmation, a diamond for production.
void Segno(QPainter& p, QPointF c, double m, const QColor& colore, bool pieno, bool rombo,
           const QColor& bordo) {
    // The outline grows with the mark but is never under 1: m 10 gives width 2.
    p.setPen(QPen(bordo, std::max(1.0, m / 5)));
    QColor tinta = colore;
    tinta.setAlpha(70); // a late planned mark still tells its milestone by a tint
    // An unfilled mark outlined in its own colour is white inside; one with a different outline
    // (late, in kRitardo) takes the tint.
    p.setBrush(pieno ? QBrush(colore) : QBrush(bordo == colore ? QColor(Qt::white) : tinta));
    const double r = m / 2;
    if (rombo) {
        // The diamond's corners stand 1.2 radii above, right of, below and left of the centre.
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
    // The half day centres each mark in its day's column, as the grid centres today's line.
    const auto x = [&](QDate d) { return xBase + s.X(d) + s.giorno / 2; };
    for (const TSegnoTappa& g : segni) {
        const QColor colore = ColoreTappa(g.tappa);
        // A late milestone gets a dashed line from its planned date to today instead of a bar.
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
        // Milestones that are confirmation only draw diamonds for both their marks.
        const bool rombo = Tappa(g.tappa).SoloConferma();
        if (g.prevista.isValid())
            Segno(p, {x(g.prevista), y}, m, colore, false, rombo,
                  g.stato == TStatoTappa::InRitardo ? kRitardo : colore);
        if (g.conferma.isValid())
            Segno(p, {x(g.conferma), y}, m, colore, true, rombo, colore.darker(130));
    }
}

// Days are shown when a day is wide enough for "88" plus 4 px, weeks when seven days fit "S88"
// plus 4 px, and months otherwise. If "88" measures 14 px, a day of 18 px shows days; a day of 10
// px gives a 70 px week, which shows weeks.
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
    // The same choice as DisegnaAsse makes, so grid lines fall on the axis's divisions.
    const TUnita u = UnitaAsse(QFontMetricsF(p.font(), p.device()), s.giorno);
    const QColor linea(0xe3, 0xe3, 0xe3), mese(0xc0, 0xc0, 0xc0);
    for (QDate d = da; d <= a; d = d.addDays(1)) {
        const double x = xBase + s.X(d);
        // Qt numbers Saturday 6 and Sunday 7.
        if (u == TUnita::Giorni && d.dayOfWeek() >= 6)
            p.fillRect(QRectF(x, area.top(), s.giorno, area.height()), QColor(0xf4, 0xf4, 0xf4));
        const bool inizioMese = d.day() == 1;
        // The first of a month always gets the darker line. In day mode every day gets a line, in
        // week mode each Monday does, and in month mode only month starts do.
        const bool tacca =
            inizioMese || (u == TUnita::Giorni) || (u == TUnita::Settimane && d.dayOfWeek() == 1);
        if (tacca) {
            // Width 0 is a cosmetic pen, one pixel at any scale.
            p.setPen(QPen(inizioMese ? mese : linea, 0));
            p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        }
    }
    if (oggi >= da && oggi <= a) {
        const double x = xBase + s.X(oggi) + s.giorno / 2;
        // The line is 2 px when a day is wider than 16 px, otherwise 1.5.
        p.setPen(QPen(kOggiColore, std::max(1.0, s.giorno / 8 > 2 ? 2.0 : 1.5)));
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
}

/// The axis over [da, a] in two bands: months (or years) above, days, weeks or months below.
void DisegnaAsse(QPainter& p, const QRectF& area, const TScalaCalendario& s, double xBase, QDate da,
                 QDate a, QDate oggi) {
    // Month names follow the locale of the active language.
    const QLocale locale = zelm::lingua::Locale(zelm::lingua::Attiva());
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
        // The fit is measured on the span clipped to the band, so a month cut off at the edge
        // loses its label.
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
        // In month mode the upper band shows years; otherwise it shows month and year.
        for (int y = da.year(); y <= a.year(); ++y)
            etichetta(alta, xBase + s.X(QDate(y, 1, 1)), xBase + s.X(QDate(y + 1, 1, 1)),
                      QString::number(y), true);
    } else {
        // Starts at the first of da's month, so a month only partly in view still gets its
        // boundary and label.
        for (QDate m(da.year(), da.month(), 1); m <= a; m = m.addMonths(1))
            etichetta(
                alta, xBase + s.X(m), xBase + s.X(m.addMonths(1)),
                QStringLiteral("%1 %2").arg(locale.standaloneMonthName(m.month())).arg(m.year()),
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
        // Steps back to the Monday of da's week: a Wednesday (3) moves back 2 days.
        QDate lun = da.addDays(1 - da.dayOfWeek());
        for (; lun <= a; lun = lun.addDays(7)) {
            const double x0 = xBase + s.X(lun), x1 = x0 + 7 * s.giorno;
            const QString lungo =
                QCoreApplication::translate("CalendarioDisegno", "sett. %1").arg(lun.weekNumber());
            // Uses the long "sett." label when the week's span fits it, and otherwise the short
            // "S" form.
            etichetta(bassa, x0, x1,
                      x1 - x0 >= fm.horizontalAdvance(lungo) + 4
                          ? lungo
                          : QCoreApplication::translate("CalendarioDisegno", "S%1")
                                .arg(lun.weekNumber()));
        }
        break;
    }
    case TUnita::Mesi:
        for (QDate m(da.year(), da.month(), 1); m <= a; m = m.addMonths(1))
            etichetta(bassa, xBase + s.X(m), xBase + s.X(m.addMonths(1)),
                      locale.standaloneMonthName(m.month(), QLocale::ShortFormat));
        break;
    }
    if (oggi >= da && oggi <= a) {
        // Only a short tick in the lower half of the lower band, above the grid's full-height
        // line.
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
    // Text starts 4 px in and is 6 px narrower than its column, leaving a gap; text too long is
    // cut with an ellipsis.
    double x = r.left() + 4;
    for (int c = 0; c < 4; ++c) {
        const double w = colonne[static_cast<size_t>(c)] - 6;
        p.drawText(QRectF(x, r.top(), w, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   fm.elidedText(testi[c], Qt::ElideRight, w));
        x += colonne[static_cast<size_t>(c)];
    }
}

// Customer, code, variant and model take 27, 23, 11 and 39 percent of the width, 100 in all.
std::array<double, 4> ColonneTitolo(double larghezza) {
    return {larghezza * 0.27, larghezza * 0.23, larghezza * 0.11, larghezza * 0.39};
}

// The headers use the rows' columns, bold and bottom-aligned; the painter's font goes back to
// non-bold at the end.
void DisegnaIntestazioneTitoli(QPainter& p, const QRectF& r, const std::array<double, 4>& colonne) {
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    TRigaCalendario titoli;
    titoli.cliente = QCoreApplication::translate("CalendarioDisegno", "Cliente");
    titoli.codice = QCoreApplication::translate("CalendarioDisegno", "Codice");
    titoli.modello = QCoreApplication::translate("CalendarioDisegno", "Modello");
    const QFontMetricsF fm(f, p.device());
    double x = r.left() + 4;
    const QString testi[] = {titoli.cliente, titoli.codice,
                             QCoreApplication::translate("CalendarioDisegno", "Var."),
                             titoli.modello};
    for (int c = 0; c < 4; ++c) {
        const double w = colonne[static_cast<size_t>(c)] - 6;
        p.drawText(QRectF(x, r.top(), w, r.height()), Qt::AlignBottom | Qt::AlignLeft,
                   fm.elidedText(testi[c], Qt::ElideRight, w));
        x += colonne[static_cast<size_t>(c)];
    }
    f.setBold(false);
    p.setFont(f);
}

namespace {
/// One item of the legend, laid out once: where it stands from the legend's start and what it
/// shows. Measuring takes the last item's end; painting draws each.
struct TVoceLegenda {
    // The type picks how DisegnaLegenda paints the item and which of the other fields it reads.
    enum TTipo { Colore, Segno, Oggi, Testo } tipo;
    double x;      ///< from the legend's start
    QColor colore; ///< a colour's or a mark's
    bool pieno = false, rombo = false;
    QColor bordo; ///< a mark's outline
    QString testo;
};

/// The legend's items on one line: each milestone's colour and name, what each mark means,
/// today's line; and the width the line takes.
std::vector<TVoceLegenda> VociLegenda(const QFontMetricsF& fm, double m, double* larghezza) {
    std::vector<TVoceLegenda> voci;
    double x = 0;
    // Text advances by its own width plus 2m of gap, a mark by 1.6m and a colour square by 1.5m.
    const auto voce = [&](const QString& testo) {
        voci.push_back({TVoceLegenda::Testo, x, {}, false, false, {}, testo});
        x += fm.horizontalAdvance(testo) + m * 2;
    };
    const auto segno = [&](const QColor& c, bool pieno, bool rombo, const QColor& bordo) {
        voci.push_back({TVoceLegenda::Segno, x, c, pieno, rombo, bordo, {}});
        x += m * 1.6;
    };
    for (const TDescrizioneTappa& t : Tappe()) {
        voci.push_back({TVoceLegenda::Colore, x, ColoreTappa(t.tappa), false, false, {}, {}});
        x += m * 1.5;
        voce(NomeTappa(t.tappa));
    }
    // An extra gap of m separates the milestone colours from the meanings of the marks.
    x += m;
    // The sample marks use Campione's colour.
    const QColor c = ColoreTappa(TTappa::Campione);
    segno(c, false, false, c);
    voce(QStringLiteral("prevista"));
    segno(c, true, false, c.darker(130));
    voce(QStringLiteral("confermata"));
    segno(c, false, false, kRitardo);
    voce(QCoreApplication::translate("CalendarioDisegno", "in ritardo (non confermata)"));
    // The diamond of a milestone that is a confirmation only, in its colour and by its name.
    for (const TDescrizioneTappa& t : Tappe())
        if (t.SoloConferma()) {
            const QColor colore = ColoreTappa(t.tappa);
            segno(colore, true, true, colore);
            voce(NomeTappa(t.tappa).toLower());
        }
    voci.push_back({TVoceLegenda::Oggi, x, kOggiColore, false, false, {}, {}});
    x += m * 1.6;
    voce(QStringLiteral("oggi"));
    // The width is x after the last item, so it includes the 2m gap after "oggi".
    if (larghezza)
        *larghezza = x;
    return voci;
}
} // namespace

// Measures through the same layout that painting uses, so the two cannot drift apart.
double LarghezzaLegenda(const QFontMetricsF& fm, double m) {
    double larghezza = 0;
    VociLegenda(fm, m, &larghezza);
    return larghezza;
}

void DisegnaLegenda(QPainter& p, QPointF origine, double m) {
    // The marks leave their pen and brush behind: the caller's are given back.
    p.save();
    // Restores on every way out of the function.
    const TScopeExit ripristina([&p] { p.restore(); });
    const QFontMetricsF fm(p.font(), p.device());
    const double y = origine.y();
    for (const TVoceLegenda& v : VociLegenda(fm, m, nullptr)) {
        const double x = origine.x() + v.x;
        switch (v.tipo) {
        case TVoceLegenda::Colore:
            // The square is centred vertically on y, as the marks are.
            p.fillRect(QRectF(x, y - m / 2, m, m), v.colore);
            break;
        case TVoceLegenda::Segno:
            Segno(p, {x + m / 2, y}, m, v.colore, v.pieno, v.rombo, v.bordo);
            break;
        case TVoceLegenda::Oggi:
            p.setPen(QPen(v.colore, 2));
            p.drawLine(QPointF(x + m / 2, y - m), QPointF(x + m / 2, y + m));
            break;
        case TVoceLegenda::Testo:
            p.setPen(Qt::black);
            // The baseline sits half an ascent below y, so the text centres on the line the marks
            // sit on.
            p.drawText(QPointF(x, y + fm.ascent() / 2 - 1), v.testo);
            break;
        }
    }
}

/// "■ Prototipo: 3 confermate, 1 in ritardo, 2 da venire" in rich text, the late in red.
QString TestoConteggio(TTappa t, const TConteggioTappa& c) {
    QStringList parti{
        QCoreApplication::translate("CalendarioDisegno", "%1 confermate").arg(c.confermate)};
    // Milestones that are confirmation only show just their confirmed count.
    if (!Tappa(t).SoloConferma()) {
        const QString ritardo =
            QCoreApplication::translate("CalendarioDisegno", "%1 in ritardo").arg(c.inRitardo);
        parti << (c.inRitardo > 0 ? QStringLiteral("<span style=\"color:%1\"><b>%2</b></span>")
                                        .arg(kRitardo.name(), ritardo)
                                  : ritardo);
        parti << QCoreApplication::translate("CalendarioDisegno", "%1 da venire").arg(c.daVenire);
    }
    // The square character takes the milestone's colour. The name is HTML-escaped; the counts are
    // numbers and need no escaping.
    return QStringLiteral("<span style=\"color:%1\">&#9632;</span> <b>%2</b>: %3")
        .arg(ColoreTappa(t).name(), NomeTappa(t).toHtmlEscaped(), parti.join(QStringLiteral(", ")));
}

} // namespace calendario
