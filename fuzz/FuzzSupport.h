// Shared by the fuzz targets: texts from the fuzzer's bytes, the check that stops a run with its
// reason, and the reading of a statement outside its literals.
#pragma once

#include "framework/core/ZavoError.h"

#include <QString>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>

/// A property that does not hold: the run stops and the input is kept as a crash.
#define FUZZ_CHECK(cond, what)                                                                     \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "proprietà violata: %s (%s)\n", what, #cond);                     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

/// A text of at most `max` bytes, read as UTF-8 (invalid sequences become U+FFFD, as Qt reads).
inline QString Testo(FuzzedDataProvider& in, size_t max) {
    const std::string s = in.ConsumeRandomLengthString(max);
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

/// A refusal must be an Italian message, never an empty one.
inline void RifiutoAccettabile(const EZavoError& e) {
    FUZZ_CHECK(!e.Message().isEmpty(), "un rifiuto senza messaggio");
}

/// The statement with the content of every literal dropped ('…' with '' inside); `chiuso` tells
/// whether every literal was closed.
inline QString FuoriDaiLetterali(const QString& sql, bool& chiuso) {
    QString fuori;
    bool dentro = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'')) {
            if (dentro && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('\'')) {
                ++i; // a doubled quote stays inside
                continue;
            }
            dentro = !dentro;
            fuori += c;
            continue;
        }
        if (!dentro)
            fuori += c;
    }
    chiuso = !dentro;
    return fuori;
}

/// What a condition may hold outside its literals: names, numbers, operators, parentheses, and
/// nothing that ends or comments out a statement.
inline bool SoloSintassi(const QString& fuori) {
    if (fuori.contains(QLatin1Char(';')) || fuori.contains(QStringLiteral("--")) ||
        fuori.contains(QStringLiteral("/*")))
        return false;
    for (const QChar c : fuori)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) &&
            !QStringLiteral(" _().,<>=%|'*:+-\"$").contains(c))
            return false;
    return true;
}
