// Identifier generators.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TIBDatabase;
class TIBTransaction;

/// The selectable procedure (SEQUENZA, QUANTI) -> (ID) through which a database that has it
/// hands out identifiers: it alone may move the sequences it serves, one step at a time, so no
/// account can move a sequence back or to its end. A database without it is asked directly.
inline const QString kProceduraIdentificatori = QStringLiteral("ZELM_NUOVI_ID");
/// The most identifiers the procedure hands out in one call.
inline constexpr int kIdentificatoriPerChiamata = 1000;

/// Next value of `generator` drawn in a short transaction of its own that is always rolled back:
/// generators are outside transactions, so two callers never get the same value.
int GeneratorNextValue(TIBDatabase& database, const QString& generator);
/// `count` new values of `generator`, in increasing order, each the caller's alone (consecutive
/// only where the database has no identifiers' procedure).
QList<int> GeneratorNextValues(TIBDatabase& database, const QString& generator, int count);
/// An expression for the next value of `generator` inside a statement (an insert's VALUES).
QString EspressioneNuovoId(TIBDatabase& database, const QString& generator);

class TIBSQL;

/// Creates `table` with `createLines` (a trailing ";" is dropped) when RDB$RELATIONS does not
/// list it; `sql` runs in the caller's transaction. Returns true when it was created.
bool CreaTabellaSeManca(TIBSQL& sql, const QString& table, const QStringList& createLines);
/// Runs one statement without parameters (DDL, grants) in `tr`.
void EseguiIstruzione(TIBDatabase& database, TIBTransaction& tr, const QString& statement);
/// Of `tables`, those RDB$RELATIONS lists, read in one statement.
QStringList TabelleEsistenti(TIBSQL& sql, const QStringList& tables);

/// A name as a quoted identifier ("NAME", quotes doubled): for names read from the catalogue.
QString IdentificatoreSql(const QString& nome);
/// A text as a quoted literal ('text', quotes doubled).
QString TestoSql(const QString& testo);

/// The longest literal (characters, quotes doubled) a typed filter puts between quotes: on a
/// UTF8 connection the engine refuses a literal of more than 16,383 characters, and the
/// wildcards around it need a few.
constexpr int kMaxLiteraleRicerca = 16000;
/// The text of a typed value inside a literal: each quote doubled, so nothing typed can end it.
/// Raises an Italian message for a text longer than kMaxLiteraleRicerca.
QString LiteraleSql(const QString& text);
/// The first column of every row of `query` (no parameters), blanks trimmed.
QStringList PrimaColonna(TIBDatabase& database, TIBTransaction& tr, const QString& query);

/// Statements made from what a database holds now (its catalogue), in groups that are committed
/// one by one (a DDL group before the grants that name its objects).
using TIstruzioni = QList<QStringList> (*)(TIBDatabase&, TIBTransaction&);
/// The statements `istruzioni` makes, read in a transaction of their own.
QList<QStringList> LeggiIstruzioni(TIBDatabase& database, TIstruzioni istruzioni);
/// Runs `gruppi`, each group in a transaction of its own.
void EseguiGruppi(TIBDatabase& database, const QList<QStringList>& gruppi);
/// The statements `istruzioni` makes, read, then run.
void RifaiDalCatalogo(TIBDatabase& database, TIstruzioni istruzioni);
