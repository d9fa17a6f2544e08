// What the milestone board paints, apart from the widgets that show it and the pages that print
// it: the time scale, the marks, the grid and the axis, the rows' titles, the legend and the
// counts. The board, its window and its print draw with these.
#pragma once

#include "model/Calendario.h"

#include <QColor>
#include <QDate>
#include <QFontMetricsF>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <vector>

class QPainter;

/// Where the days fall: the day at x = 0 and the width of a day, in the painter's units.
struct TScalaCalendario {
    QDate inizio;
    double giorno = 8;
    double X(QDate d) const { return static_cast<double>(inizio.daysTo(d)) * giorno; }
    QDate Data(double x) const;
};

namespace calendario {

inline const QColor kRitardo(0xc6, 0x28, 0x28);
inline const QColor kOggiColore(0xd3, 0x2f, 0x2f);

/// A milestone's colour on the board.
QColor ColoreTappa(TTappa t);
/// The text that names a sheet on its row.
QString NomeScheda(const TRigaCalendario& r);
/// One mark: outlined for a planned date, filled for a confirmation, a diamond for a
/// confirmation only.
void Segno(QPainter& p, QPointF c, double m, const QColor& colore, bool pieno, bool rombo,
           const QColor& bordo);
/// The marks of one sheet on a line at `y`: x of a day is `xBase + scala.X(day)` plus half a day.
void DisegnaSegni(QPainter& p, const std::vector<TSegnoTappa>& segni, const TScalaCalendario& s,
                  double xBase, double y, double m, QDate oggi);

/// What the axis's lower band counts at a day's width.
enum class TUnita { Giorni, Settimane, Mesi };
TUnita UnitaAsse(const QFontMetricsF& fm, double giorno);
/// The vertical lines of the unit shown, weekends shaded when days show, and today's line.
void DisegnaGriglia(QPainter& p, const QRectF& area, const TScalaCalendario& s, double xBase,
                    QDate da, QDate a, QDate oggi);
/// The axis over [da, a] in two bands: months (or years) above, days, weeks or months below.
void DisegnaAsse(QPainter& p, const QRectF& area, const TScalaCalendario& s, double xBase, QDate da,
                 QDate a, QDate oggi);

/// The widths of the row titles' columns (customer, code, variant, model) in `larghezza`.
std::array<double, 4> ColonneTitolo(double larghezza);
/// The row's title in its columns.
void DisegnaTitoloRiga(QPainter& p, const QRectF& r, const TRigaCalendario& riga,
                       const std::array<double, 4>& colonne);
void DisegnaIntestazioneTitoli(QPainter& p, const QRectF& r, const std::array<double, 4>& colonne);

/// The width the legend takes on one line with marks of size `m`.
double LarghezzaLegenda(const QFontMetricsF& fm, double m);
/// The legend on one line from `origine`: what each mark and colour means.
void DisegnaLegenda(QPainter& p, QPointF origine, double m);

/// "■ Prototipo: 3 confermate, 1 in ritardo, 2 da venire" in rich text, the late in red.
QString TestoConteggio(TTappa t, const TConteggioTappa& c);

} // namespace calendario
