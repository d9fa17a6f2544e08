// The board's scrolling view: one row per sheet, the axis on top, the marks in between.
#pragma once

#include "CalendarioDisegno.h"

#include <QAbstractScrollArea>

#include <vector>

/// The board itself: row titles on the left, the axis on top, the marks in between; only the
/// rows and days in view are painted.
class TCalendarioVista : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TCalendarioVista(QWidget* parent = nullptr);

    /// The sheets to show (kept by the caller) and the day the states are computed on. The zoom
    /// and the days in view stay; the row that was current stays current when it is still there.
    void SetRighe(const std::vector<TRigaCalendario>* righe, QDate oggi);
    /// The caller appended sheets to the list it gave: they are shown too, the axis grows to
    /// hold their dates and the days in view stay.
    void RigheAggiunte();
    int Corrente() const { return fCorrente; }
    void SetCorrente(int row);
    /// The id of the current sheet, 0 without one.
    int IdCorrente() const;

    /// Width of a day in pixels, among the zoom steps.
    double Giorno() const { return fScala.giorno; }
    void Zoom(int passi, double xAncora = -1);
    /// Brings today into view, a third of the way across.
    void MostraOggi();
    /// The days in view (first and last).
    std::pair<QDate, QDate> GiorniVisibili() const;

    static constexpr int kIntestazione = 340; ///< width of the row titles
    int AltezzaRiga() const;
    int AltezzaAsse() const;

signals:
    /// Enter or a double-click on a row: the sheet is to be shown.
    void Apri(int id);
    /// A click on a row's title: the sheet is to be selected in the list.
    void Seleziona(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void AggiornaBarre();
    int RigaA(int y) const;
    /// The tooltip of the marks under a point of the body, empty when none is there.
    QString Suggerimento(const QPoint& pos) const;

    const std::vector<TRigaCalendario>* fRighe = nullptr;
    std::vector<std::vector<TSegnoTappa>> fSegni;
    QDate fOggi, fFine;
    QDate fPrimaData, fUltimaData; ///< of the sheets shown
    int fIdDaRitrovare = 0;        ///< the current sheet before a reload, until it is read again
    TScalaCalendario fScala;
    int fCorrente = -1;
};
