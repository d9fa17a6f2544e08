// The milestone board of the sheets: a sheet's milestone dates turned into the marks the board
// paints, each with its state on a given day, and the counts per milestone over a list. Plain
// functions over plain values: the board, its print and the tests share them.
#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <vector>

/// A model's road to production, in order. The last has only a confirmation date (a new
/// milestone goes before it, and into Tappe()).
enum class TTappa { Prototipo, Campione, Sfilata, TestaDiSerie, Produzione };
inline constexpr int kTappe = static_cast<int>(TTappa::Produzione) + 1;

/// Everything the product says of a milestone, in one row: the board, its counts, legend and
/// tooltips, the card's band, the printed sheet and the workbook import read it from here.
/// Adding a milestone is one row here (and its columns, a schema step).
struct TDescrizioneTappa {
    TTappa tappa;
    const char* nome;       ///< the board's, the legend's and the tooltip's ("Testa di serie")
    const char* membro;     ///< the record's member after "Data"/"DataConferma" ("TestaDiSerie")
    const char* prevista;   ///< the planned date's column; nullptr: a confirmation only
    const char* conferma;   ///< the confirmation's column
    unsigned colore;        ///< 0xRRGGBB on the board and in the counts
    const char* didascalia; ///< the card's caption of the planned date (or the confirmation's,
                            ///< for a confirmation only)
    const char* modulo;     ///< the printed sheet's label of the planned date
    const char* moduloConferma; ///< … and of the confirmation
    const char* foglio;         ///< the source workbook's label of the planned date
    const char* foglioConferma; ///< … and of the confirmation
    /// Only a confirmation: painted as a diamond, never late, its own caption on the card.
    bool SoloConferma() const { return prevista == nullptr; }
};

/// The milestones, in order.
const std::array<TDescrizioneTappa, kTappe>& Tappe();
inline const TDescrizioneTappa& Tappa(TTappa t) {
    return Tappe()[static_cast<size_t>(t)];
}

/// The name of a milestone in the session's language ("Prototipo", …, "Conferma produzione").
QString NomeTappa(TTappa tappa);
/// One of the table's texts (name, caption, printed label) in the session's language.
QString TestoTappa(const char* testo);

/// The milestone dates of one sheet (null: not given).
struct TDateTappe {
    std::array<QDate, kTappe> prevista{}; ///< Produzione's stays null
    std::array<QDate, kTappe> conferma{};
};

/// Where a milestone stands on a day.
enum class TStatoTappa {
    Nessuna,   ///< no date at all: nothing is painted
    DaVenire,  ///< planned for today or later, not confirmed
    InRitardo, ///< planned before today and not confirmed
    Confermata ///< a confirmation date is given
};

/// One milestone of a sheet as the board paints it.
struct TSegnoTappa {
    TTappa tappa = TTappa::Prototipo;
    QDate prevista, conferma;
    TStatoTappa stato = TStatoTappa::Nessuna;
    /// Days past the planned date: until today while it waits, until its confirmation when it
    /// was confirmed late; 0 when on time or without a planned date.
    int giorniRitardo = 0;
    /// Its date falls before an earlier milestone's (a sample planned before its prototype):
    /// painted as it stands, told in the tooltip.
    bool fuoriOrdine = false;
    /// The span painted between the two marks (equal when there is one date).
    QDate Inizio() const;
    QDate Fine() const;
};

/// The marks of a sheet on `oggi`, one per milestone that has a date, in milestone order.
std::vector<TSegnoTappa> SegniTappe(const TDateTappe& date, QDate oggi);

/// A sheet on the board: what names it and its dates.
struct TRigaCalendario {
    int id = 0;
    int idModel = 0;
    int idVariante = 0;
    QString cliente, codice, modello;
    TDateTappe date;
};

/// Per milestone over a list: confirmed, late and still to come on a day.
struct TConteggioTappa {
    int confermate = 0, inRitardo = 0, daVenire = 0;
};
std::array<TConteggioTappa, kTappe> ContaTappe(const std::vector<TRigaCalendario>& righe,
                                               QDate oggi);

/// The first and last date any sheet of the list names (null when none does).
std::pair<QDate, QDate> EstensioneDate(const std::vector<TRigaCalendario>& righe);

/// The tooltip text of a mark ("Campione", "Prevista: 12/03/2027", …).
QString DescriviSegno(const TSegnoTappa& segno);
