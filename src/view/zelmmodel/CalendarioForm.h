// "Calendario": the milestone board over the sheets of the search list as it stands (its filters,
// its search, its order). One row per sheet, a time axis that zooms from days to months, a line
// for today, and each milestone's planned and confirmation dates as marks; printed over as many
// landscape pages as it needs, or written as PDF.
#pragma once

#include "model/Calendario.h"

#include <QAbstractScrollArea>
#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPagedPaintDevice;
class QPushButton;
class TZavoGrid;
class TZavoGridLettura;

/// The sheets of a list's query in force with their milestone dates, in the list's order, read
/// in one statement a batch at a time.
class TLetturaCalendario {
public:
    /// Nothing to read when the list is not open.
    explicit TLetturaCalendario(const TZavoGrid& grid);
    ~TLetturaCalendario();
    /// Up to `quante` more sheets appended to `righe`; false once the last has been read.
    bool Leggi(int quante, std::vector<TRigaCalendario>& righe);

private:
    std::unique_ptr<TZavoGridLettura> fLettura;
};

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

/// The board's window: its commands, the counts per milestone and the legend above the board.
class TFormCalendario : public QDialog {
    Q_OBJECT
public:
    explicit TFormCalendario(QWidget* parent = nullptr);

    /// Opens a reading of the sheets of the list as it stands now (in the list's order).
    std::function<std::unique_ptr<TLetturaCalendario>()> NuovaLettura;
    /// Sheets read before the first screen is shown; the rest follow in batches.
    static constexpr int kPrimaPartita = 200, kPartita = 5000;
    /// The day states are computed on; today unless a test says otherwise.
    QDate Oggi = QDate::currentDate();

    /// Reads the sheets again and repaints, keeping the zoom and the current sheet: the first
    /// batch at once, the others as the window is idle.
    void Aggiorna();
    /// Reads what is left of the sheets now (before printing).
    void Completa();
    /// Every sheet of the list has been read.
    bool Completo() const { return !fLettura; }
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
    void ScriviPdf(const QString& file);

    QPushButton *ButtonOggi, *ButtonPiu, *ButtonMeno, *ButtonStampa, *ButtonPdf, *ButtonChiudi;
    QComboBox* ComboCarta;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void AggiornaConteggi();
    /// The next batch of the reading `generazione`, when it is still the one in force.
    void Continua(int generazione);

    std::unique_ptr<TLetturaCalendario> fLettura;
    int fGenerazione = 0;
    TCalendarioVista* fVista;
    QLabel* fTitolo;
    std::vector<QLabel*> fConteggi;
    std::vector<TRigaCalendario> fRighe;
};
