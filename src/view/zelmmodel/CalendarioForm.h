// "Calendario": the milestone board over the sheets of the search list as it stands (its filters,
// its search, its order). One row per sheet, a time axis that zooms from days to months, a line
// for today, and each milestone's planned and confirmation dates as marks; printed over as many
// landscape pages as it needs, or written as PDF.
#pragma once

#include "model/Calendario.h"

#include <QAbstractScrollArea>
#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPagedPaintDevice;
class QPushButton;
class TZavoGrid;

/// Where the days fall: the day at x = 0 and the width of a day, in the painter's units.
struct TScalaCalendario {
    QDate inizio;
    double giorno = 8;
    double X(QDate d) const { return static_cast<double>(inizio.daysTo(d)) * giorno; }
    QDate Data(double x) const;
};

/// The board itself: row titles on the left, the axis on top, the marks in between; only the
/// rows and days in view are painted.
class TCalendarioVista : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TCalendarioVista(QWidget* parent = nullptr);

    /// The sheets to show (kept by the caller) and the day the states are computed on. The zoom
    /// stays; the row that was current stays current when it is still there.
    void SetRighe(const std::vector<TRigaCalendario>* righe, QDate oggi);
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
    TScalaCalendario fScala;
    int fCorrente = -1;
};

/// The board's window: its commands, the counts per milestone and the legend above the board.
class TFormCalendario : public QDialog {
    Q_OBJECT
public:
    explicit TFormCalendario(QWidget* parent = nullptr);

    /// Reads the sheets of the list as it stands now (the rows in the list's order).
    std::function<std::vector<TRigaCalendario>()> Leggi;
    /// The day states are computed on; today unless a test says otherwise.
    QDate Oggi = QDate::currentDate();

    /// Reads the sheets again and repaints, keeping the zoom and the current sheet.
    void Aggiorna();
    TCalendarioVista* Vista() const { return fVista; }
    const std::vector<TRigaCalendario>& Righe() const { return fRighe; }

    /// "Stampa": the print preview, landscape, on the paper chosen.
    void Stampa();
    /// "PDF": the same pages to a file the user names.
    void Pdf();
    /// Lays the board out over `device` (landscape pages of the paper chosen): every sheet, the
    /// days in view on screen; returns the pages drawn.
    int Disegna(QPagedPaintDevice& device) const;
    /// Writes the pages to `file` as PDF.
    void ScriviPdf(const QString& file) const;

    QPushButton *ButtonOggi, *ButtonPiu, *ButtonMeno, *ButtonStampa, *ButtonPdf, *ButtonChiudi;
    QComboBox* ComboCarta;

private:
    void AggiornaConteggi();

    TCalendarioVista* fVista;
    QLabel* fTitolo;
    std::vector<QLabel*> fConteggi;
    std::vector<TRigaCalendario> fRighe;
};

/// The sheets of a list's query in force with their milestone dates, in the list's order, read in
/// one statement.
std::vector<TRigaCalendario> RigheCalendario(const TZavoGrid& grid);
