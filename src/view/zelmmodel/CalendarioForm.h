// "Calendario": the milestone board over the sheets of the search list as it stands (its filters,
// its search, its order). One row per sheet, a time axis that zooms from days to months, a line
// for today, and each milestone's planned and confirmation dates as marks; printed over as many
// landscape pages as it needs, or written as PDF. The window and its print are here; the view,
// the drawing and the reading have files of their own.
#pragma once

#include "CalendarioLettura.h"
#include "CalendarioVista.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPagedPaintDevice;
class QPushButton;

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
