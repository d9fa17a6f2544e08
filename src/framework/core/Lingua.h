// The language a person reads the product in. Italian is the source of every text; English comes
// from the catalogue compiled into the program. What is stored never depends on it.
#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace zelm::lingua {

enum class TLingua { Italiano, Inglese };

/// The user's parameter that chooses the language ("Italiano" or "Inglese"; "English" and the
/// two-letter codes are understood as well).
inline constexpr char kParametro[] = "Lingua";

/// The language a parameter's text names; nothing for an empty or unknown text.
std::optional<TLingua> DaTesto(const QString& testo);
/// The session's locale: LC_ALL, else LC_MESSAGES, else LANG, as the C library reads them.
/// English for an English locale ("en", "en_GB.UTF-8"…), Italian for every other ("C.UTF-8" too).
TLingua DaAmbiente();
/// The parameter's language when it names one, else the session's.
TLingua Scelta(const QString& parametro);

/// Makes `lingua` the language of every text the process shows from now on, and of the numbers
/// the lists show (QLocale's default: British English for English; for Italian the session's own
/// locale, Italian's when that is English). Dates keep their day/month/year; month and day names
/// ask Locale(Attiva()). Called from the thread the application runs in.
void Attiva(TLingua lingua);
/// The language made active last (the session's locale until anything is).
TLingua Attiva();

/// A text in `lingua` without changing the process's language: a sheet printed in English from an
/// Italian session. `n` >= 0 chooses the plural form of a "%n" text.
QString Traduci(TLingua lingua, const char* contesto, const char* testo, int n = -1);

/// Dates and numbers as `lingua` writes them: Italian, or British English (day/month/year too).
QLocale Locale(TLingua lingua);
/// The name the parameter and the export's option use for it ("Italiano", "Inglese").
QString Nome(TLingua lingua);

} // namespace zelm::lingua
