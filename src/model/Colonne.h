// The declaration of a table the product owns: one row per column (its kind, length, NULL rule,
// title (Italian, translated where shown), whether a user edits it, the schema version that brought
// it) and the record's member it is read into. A record's read and write, its statements' column
// lists, the card's in-memory tables and the titles shown for a column all come from here; a test
// holds each declaration against a provisioned archive's catalogue.
#pragma once

#include "DataObject.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class TMemDataSet;

/// A column as every program sees it: its kind, how many characters a text holds (0: a note,
/// unlimited), whether an integer 0 is stored as NULL, its title as written in Italian (the lists,
/// the sheet lookup, the board, the history), whether the workbook import writes it as it read it
/// (an empty cell an empty text, not NULL: the host suite's programs tell them apart), whether a
/// user edits it on the card (identifiers and keys are the program's), and the schema version
/// step that added it (1: the archive as the product first provisioned it).
struct TColonna {
    enum TTipo { Intero, Testo, Data };
    const char* nome;
    TTipo tipo;
    int lunghezza;
    bool nullSeZero;
    const char* titolo;
    bool comeLetto = false;
    bool modificabile = true;
    int versione = 1;
};

/// The title a person reads for `colonna`, in the language of the session.
QString TitoloColonna(const TColonna& colonna);

/// A table's declared columns, in the table's order.
struct TTabella {
    const char* nome;
    std::vector<TColonna> colonne;

    /// The column named (upper case); none when the table has no such column.
    const TColonna* Colonna(const QString& nome) const;
    /// Its title (TitoloColonna); the name itself for a column the table does not have.
    QString Titolo(const QString& nome) const;
    /// The names, in order (the statements' column lists).
    QStringList Nomi() const;
    /// Shapes `table` as one row of this table: one field per column, of its kind, a text as
    /// long as its column.
    void DefinisciTabella(TMemDataSet& table) const;
};

/// The tables the product owns, in the order the card shows them (the sheet first).
const std::vector<const TTabella*>& TabelleProdotto();
/// The declaration of `nome` (upper case), none for a table the product does not own.
const TTabella* Tabella(const QString& nome);

/// A column and the record's member it is read into (a text of a series, such as a size's
/// value, by its index).
template <class R, size_t N = 1> struct TCampo {
    TColonna colonna;
    int R::*intero = nullptr;
    QString R::*testo = nullptr;
    QDate R::*data = nullptr;
    std::array<QString, N> R::*serie = nullptr;
    int indice = 0;
};

/// A record's members from `row`, column by column.
template <class R, size_t N>
void LeggiCampi(R& record, const TRow& row, const std::vector<TCampo<R, N>>& campi) {
    for (const TCampo<R, N>& c : campi) {
        const char* nome = c.colonna.nome;
        if (c.intero)
            record.*c.intero = row.AsInteger(nome);
        else if (c.testo)
            record.*c.testo = row.AsString(nome);
        else if (c.data)
            record.*c.data = GetDayOrZero(row, nome);
        else
            (record.*c.serie)[static_cast<size_t>(c.indice)] = row.AsString(nome);
    }
}

/// A record's members into `row`, with each column's NULL rule.
template <class R, size_t N>
void ScriviCampi(const R& record, TRow& row, const std::vector<TCampo<R, N>>& campi) {
    for (const TCampo<R, N>& c : campi) {
        const char* nome = c.colonna.nome;
        if (c.intero)
            SetIntegerOrNull(row, nome, record.*c.intero, c.colonna.nullSeZero);
        else if (c.testo)
            SetStringOrNull(row, nome, record.*c.testo);
        else if (c.data)
            SetDateOrNull(row, nome, record.*c.data);
        else
            SetStringOrNull(row, nome, (record.*c.serie)[static_cast<size_t>(c.indice)]);
    }
}

/// Whether two records hold the same values in every declared column: what a save compares
/// with the row it read, member by member. Equal members write equal values.
template <class R, size_t N>
bool StessiCampi(const R& a, const R& b, const std::vector<TCampo<R, N>>& campi) {
    for (const TCampo<R, N>& c : campi) {
        if (c.intero  ? a.*c.intero != b.*c.intero
            : c.testo ? a.*c.testo != b.*c.testo
            : c.data  ? a.*c.data != b.*c.data
                      : (a.*c.serie)[static_cast<size_t>(c.indice)] !=
                           (b.*c.serie)[static_cast<size_t>(c.indice)])
            return false;
    }
    return true;
}

/// The declaration a field table makes.
template <class R, size_t N>
TTabella TabellaDi(const char* nome, const std::vector<TCampo<R, N>>& campi) {
    TTabella t{nome, {}};
    for (const TCampo<R, N>& c : campi)
        t.colonne.push_back(c.colonna);
    return t;
}
