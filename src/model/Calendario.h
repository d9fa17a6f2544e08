// The milestone board of the sheets: a sheet's milestone dates turned into the marks the board
// paints, each with its state on a given day, and the counts per milestone over a list. Plain
// functions over plain values: the board, its print and the tests share them.
#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <vector>

/// A model's road to production, in order. The last has only a confirmation date.
enum class TTappa { Prototipo, Campione, Sfilata, TestaDiSerie, Produzione };
inline constexpr int kTappe = 5;

/// The Italian name of a milestone ("Prototipo", …, "Conferma produzione").
QString NomeTappa(TTappa tappa);
/// The two columns of a milestone in ZELMMODEL: the planned date's (empty for production) and
/// the confirmation's.
struct TColonneTappa {
    const char* prevista;
    const char* conferma;
};
TColonneTappa ColonneTappa(TTappa tappa);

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
