// "Confronta": two sheets side by side, or a sheet now and as it stood at a moment; one row per
// field or object, the differences marked in words (they read in print and without colours),
// printed through the preview and exported as .xlsx like any list.
#pragma once

#include "model/Confronto.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QLabel;
class QPagedPaintDevice;
class QPushButton;
class QStandardItemModel;
class QTableView;
class TZavoGridStampa;
struct TColonnaStampa;

/// What a comparison shows: its rows and how to name its two sides.
struct TDatiConfronto {
    QString sinistra, destra;         ///< the two sides' names ("Scheda 12 - M001 var. 0")
    int idSinistra = 0, idDestra = 0; ///< the cards Enter opens (0: none)
    QString avviso;                   ///< a line above the list (where the history starts)
    QList<zelm::confronto::TRiga> righe;
};

class TFormConfronto : public QWidget {
    Q_OBJECT
public:
    explicit TFormConfronto(TDatiConfronto dati, QWidget* parent = nullptr);

    QLabel *LabelTitolo, *LabelAvviso, *LabelConteggi;
    QCheckBox* CheckSoloDifferenze;
    QTableView* Vista;
    QPushButton *ButtonPrecedente, *ButtonSuccessiva, *ButtonStampa, *ButtonExcel, *ButtonChiudi;

    /// The word that marks a row's outcome ("cambiato", "solo a sinistra", …; empty when equal).
    static QString Segno(zelm::confronto::TEsito esito);
    /// The list's titles, and its rows as shown (the filter applied).
    QStringList Titoli() const;
    QList<QStringList> RigheMostrate() const;
    /// Moves to the next (or previous) difference from the current row; false when none.
    bool VaiAllaDifferenza(bool avanti);
    /// The rows as printed (a long text split over rows marked "(segue)") on `device`.
    void Disegna(QPagedPaintDevice& device) const;
    /// Writes the rows shown as .xlsx at `file`; an Italian message when it cannot.
    void EsportaIn(const QString& file) const;

signals:
    /// Enter on a row: the card of the side the cursor is on, at that row's place.
    void ApriScheda(int id, const QString& sezione, const QString& oggetto, const QString& colonna);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Riempi();
    void Stampa();
    /// The print job, its columns and its rows (a long text split over rows marked "(segue)").
    void PreparaStampa(TZavoGridStampa& job, std::vector<TColonnaStampa>& colonne,
                       QList<QStringList>& righe) const;
    void Esporta();
    TDatiConfronto fDati;
    QStandardItemModel* fModello;
    QList<int> fMostrate; ///< index in fDati.righe of each row shown
    QString fTotale;      ///< "3 differenze"
};
