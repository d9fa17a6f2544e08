// Values between the engine's messages and Qt: scaled integers, the engine's counts of days and
// of time, and the texts a column or a parameter may carry for a number or a date. Nothing here
// calls the client library or knows a statement's life: the statement owns the message, this
// reads and writes one value of it. Texts and blobs are the statement's (they need the
// connection's character set, a blob its transaction).
#pragma once

#include "IBSQL.h"
#include <QCoreApplication>

#include <cstdint>
#include <optional>

namespace ConversioneValori {

/// Fails with "Conversione non valida per NOME: COSA".
[[noreturn]] void Errore(const QString& nome, const QString& cosa);
/// A number written with a comma or a dot, blanks around it allowed.
double Numero(const QString& nome, const QString& testo);
/// A date, with or without its time, as the programs write it ("dd/MM/yyyy HH:mm:ss",
/// "dd/MM/yyyy", ISO); an impossible day fails.
QDateTime DataOra(const QString& nome, const QString& testo);

/// The engine's counts: days since 17 November 1858, ten-thousandths of a second since midnight.
std::int32_t CodificaData(const QDate& d);
std::uint32_t CodificaOra(const QTime& t);
QDate DecodificaData(std::int32_t giorni);
QTime DecodificaOra(std::uint32_t decimillesimi);

/// One column's value where the message holds it (`p`, not NULL), for the kinds that need no
/// connection; nothing for a kind that is not read so (a text, a blob, or a number as a date).
std::optional<qint64> Intero(const TFieldInfo& fi, const unsigned char* p);
std::optional<double> Reale(const TFieldInfo& fi, const unsigned char* p);
std::optional<QDateTime> DataOraDi(const TFieldInfo& fi, const unsigned char* p);
std::optional<QDate> DataDi(const TFieldInfo& fi, const unsigned char* p);
std::optional<QTime> OraDi(const TFieldInfo& fi, const unsigned char* p);
/// The text of a number, a date, a time or a boolean; empty for the other kinds.
QString Testo(const TFieldInfo& fi, const unsigned char* p);
/// The typed value grids and in-memory tables take, for the kinds above; nothing for texts.
std::optional<QVariant> Variante(const TFieldInfo& fi, const unsigned char* p);

/// What a QVariant binds: NULL for a null or invalid one, its own type for numbers, dates and
/// booleans, its text otherwise.
TSqlValue ValoreDaVariante(const QVariant& v);

/// A parameter's value as each kind of slot takes it; `nome` names it in a conversion error.
struct TValoreParametro {
    Q_DECLARE_TR_FUNCTIONS(TValoreParametro)

public:
    const QString& nome;
    const TSqlValue& v;
    QString Text() const;
    double Number() const;
    qint64 Scaled(int scale) const;
    QDateTime DateTime() const;
    QTime Time() const;
};

/// Writes `v` into a slot of a kind that needs no connection (numbers, dates, times, booleans);
/// false, and nothing written, for the other kinds.
bool Scrivi(unsigned tipo, int scala, unsigned char* p, const TValoreParametro& v);

} // namespace ConversioneValori
