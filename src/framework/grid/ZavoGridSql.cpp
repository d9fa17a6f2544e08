/*
 * Turns a search dialog's choices, an all-columns text or the title orderings into SQL lines that
 * are appended to a list's base text. Typed values are checked before any text is built: an
 * unreadable date or number raises EZavoError, so a caller can build a condition before it touches
 * its query. Typed text goes through OgniGrafia, which makes one test per apostrophe spelling and,
 * for number and date columns, drops spellings outside ASCII. The functions keep no state between
 * calls.
 */
#include "ZavoGridSql.h"

#include "framework/core/DataBreve.h"
#include "framework/core/ZavoError.h"
#include "framework/db/IBSQL.h"

#include <QCoreApplication>
#include <QDate>

namespace {
// An invalid QDate marks text that DataBreve cannot read; ReadDate and RicercaApplicabile both
// test for it.
QDate ParseDate(const QString& text) {
    return DataBreve(text);
}

// Dates go into the literal month first: 5 March 2024 is written "03/05/2024".
QString MonthFirst(const QDate& d) {
    return d.toString(QStringLiteral("MM/dd/yyyy"));
}

QDate ReadDate(const QString& text) {
    const QDate d = ParseDate(text);
    if (!d.isValid())
        throw EZavoError(QCoreApplication::translate("ZavoGridSql", "'%1' non è una data valida")
                             .arg(text.trimmed()));
    return d;
}

// UPPER wraps only text columns and only when the upper-case box is ticked, so numbers, dates and
// blobs are always compared as stored.
QString Expression(TClasseCampo classe, const QString& origin, const TParametriRicerca& p) {
    return p.upper && classe == clTesto ? QStringLiteral("UPPER(") + origin + ')' : origin;
}
} // namespace

QString OgniGrafia(const QString& text, const std::function<QString(const QString&)>& test,
                   bool soloAscii) {
    const QChar acute(0x00B4);
    QStringList spellings{text};
    // Example: "L'Aquila" gives two spellings, one with "'" and one with "´", so the result is two
    // tests joined by OR; a text with neither apostrophe gives one test.
    if (text.contains(QLatin1Char('\'')) || text.contains(acute))
        // Typed with either apostrophe, the row may hold the plain one or the host's "´".
        spellings = QStringList{QString(text).replace(acute, QLatin1Char('\'')),
                                QString(text).replace(QLatin1Char('\''), acute)};
    QStringList tests;
    for (const QString& spelling : spellings) {
        // A number's or a date's text never holds a character outside ASCII; the engine would
        // only fail to compare it (UTF8 connection).
        bool ascii = true;
        for (QChar ch : spelling)
            ascii = ascii && ch.unicode() < 128;
        // Example: "città" on a number column is dropped; if no spelling is left the result is
        // "1=0", which matches no row.
        if (ascii || !soloAscii)
            tests << test(LiteraleSql(spelling));
    }
    return tests.isEmpty() ? QStringLiteral("1=0") : tests.join(QStringLiteral(" OR "));
}

QString NumeroRicerca(const QString& text) {
    QString n = text.trimmed();
    n.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    n.toDouble(&ok);
    if (!ok)
        throw EZavoError(QCoreApplication::translate("ZavoGridSql", "'%1' non è un numero valido")
                             .arg(text.trimmed()));
    // The text that was checked is returned, not the parsed double, so the engine reads the digits
    // as the user typed them.
    return n;
}

TClasseCampo ClasseDaTipoSql(int sqlType) {
    switch (sqlType) {
    case SqlType::Short:
    case SqlType::Long:
    case SqlType::Int64:
    case SqlType::Float:
    case SqlType::Double:
    case SqlType::DFloat:
        return clNumero;
    case SqlType::Date:
        return clData;
    case SqlType::Timestamp:
        return clDataOra;
    case SqlType::Blob:
        return clBlob;
    // Any SQL type not listed here is searched as text.
    default:
        return clTesto;
    }
}

QString LiteraleRicerca(QString text) {
    return text.replace('\'', QChar(0x00B4));
}

// Any line that contains the letters WHERE, in any case and anywhere in the line, counts.
bool HaWhere(const QStringList& base) {
    for (const QString& line : base)
        if (line.toUpper().contains(QLatin1String("WHERE")))
            return true;
    return false;
}

bool RicercaApplicabile(TClasseCampo classe, const TParametriRicerca& p) {
    return classe != clDataOra || ParseDate(p.data1).isValid();
}

QString CondizioneRicerca(TClasseCampo classe, const QString& origin, const TParametriRicerca& p,
                          bool baseHasWhere) {
    const QString keyword = baseHasWhere ? QStringLiteral("AND") : QStringLiteral("WHERE");
    const bool isDate = classe == clData || classe == clDataOra;
    if (isDate) {
        // An empty first date gives no condition, even when a second date is filled in.
        if (p.data1.trimmed().isEmpty())
            return QString();
        // Example with origin T.D and no WHERE in the base: 5/3/2024 to 10/3/2024 on a date column
        // gives "WHERE(T.D >= '03/05/2024')AND(T.D <= '03/10/2024')"; on a date-time column the
        // second test becomes "< '03/11/2024'".
        QString line =
            keyword + '(' + origin + QStringLiteral(" >= '") + MonthFirst(ReadDate(p.data1)) + "')";
        if (!p.data2.trimmed().isEmpty()) {
            const QDate to = ReadDate(p.data2);
            // The last day is included whole: a time of day on it is still within the range.
            line += classe == clDataOra ? QStringLiteral("AND(") + origin + QStringLiteral(" < '") +
                                              MonthFirst(to.addDays(1)) + "')"
                                        : QStringLiteral("AND(") + origin +
                                              QStringLiteral(" <= '") + MonthFirst(to) + "')";
        }
        return line;
    }
    if (p.testo.isEmpty())
        return QString();
    const bool upper = p.upper && classe == clTesto;
    // A "starts with" search on a number is done as ">=". A "contains" search on a number stays a
    // LIKE.
    const int tipo = classe == clNumero && p.tipo == 2 ? 0 : p.tipo;
    // A number is compared as a number: the Italian decimal comma is read, anything else that
    // is not a number is refused before the engine sees it.
    const QString text = classe == clNumero && tipo == 0 ? NumeroRicerca(p.testo)
                         : upper                         ? p.testo.toUpper()
                                                         : p.testo;
    const QString expression = Expression(classe, origin, p);
    return keyword + '(' +
           OgniGrafia(
               text,
               [&](const QString& literal) {
                   switch (tipo) {
                   case 1:
                       return expression + QStringLiteral(" LIKE '%") + literal + "%'";
                   case 2:
                       return expression + QStringLiteral(" LIKE '") + literal + "%'";
                   default:
                       return expression + QStringLiteral(" >= '") + literal + "'";
                   }
               },
               classe == clNumero) +
           ')';
}

QString OrdinamentoRicerca(TClasseCampo classe, const QString& origin, const TParametriRicerca& p) {
    // Ordering 0, or any value other than 1 and 2, asks for no ORDER BY line.
    if (p.ordinamento != 1 && p.ordinamento != 2)
        return QString();
    return QStringLiteral("ORDER BY ") + Expression(classe, origin, p) +
           (p.ordinamento == 2 ? QStringLiteral(" DESC") : QString());
}

QStringList RicercaGenericaLines(const QStringList& base, const std::vector<TCampoRicerca>& fields,
                                 const QString& testo) {
    // The CONTAINING tests take the text upper-cased.
    const QString value = testo.toUpper();
    QStringList lines = base;
    lines << (HaWhere(base) ? QStringLiteral("AND(") : QStringLiteral("WHERE("));
    // A number or a date never contains a character outside ASCII; asking the database would
    // only fail to transliterate the text (the connection speaks UTF8), so such columns are left
    // out when the text has one.
    bool ascii = true;
    for (QChar ch : value)
        ascii = ascii && ch.unicode() < 128;
    bool first = true;
    int size = 0;
    for (const TCampoRicerca& f : fields) {
        // Columns with no origin are always skipped; when the text has a non-ASCII character,
        // every column that is neither text nor blob is skipped too.
        if (f.origin.isEmpty() || (!ascii && f.classe != clTesto && f.classe != clBlob))
            continue;
        const QString line =
            (first ? QString() : QStringLiteral("OR")) + '(' +
            OgniGrafia(
                value,
                [&](const QString& literal) {
                    return f.origin + QStringLiteral(" CONTAINING '") + literal + "'";
                },
                f.classe != clTesto && f.classe != clBlob) +
            ')';
        // The whole statement must stay within what the engine accepts.
        size += static_cast<int>(line.toUtf8().size());
        if (size > 2 * kMaxLiteraleRicerca)
            throw EZavoError(QCoreApplication::translate(
                "ZavoGridSql", "Il testo da cercare è troppo lungo per la ricerca "
                               "su tutti i campi"));
        lines << line;
        first = false;
    }
    lines << QStringLiteral(")");
    return lines;
}

QStringList OrderingLines(int mode, const TOrdEntry& single, const std::vector<TOrdEntry>& multi,
                          const QStringList& customFields, const QStringList& origins,
                          bool orderBy) {
    auto applies = [&](const TOrdEntry& e) {
        return customFields.contains(e.field) || origins.contains(e.origin.toUpper());
    };
    QStringList lines;
    // Mode 1 writes one line for the single ordering, and only when its field is set and applies
    // to this query.
    if (mode == 1 && !single.field.isEmpty() && applies(single))
        lines << QStringLiteral("ORDER BY ") + single.origin +
                     (single.direction == 2 ? QStringLiteral(" DESC") : QString());
    // Mode 2 needs orderBy. Example: A ascending and B descending give "ORDER BY A" and ",B DESC"
    // on separate lines.
    if (mode == 2 && orderBy)
        for (const TOrdEntry& e : multi)
            if (applies(e))
                lines << (lines.isEmpty() ? QStringLiteral("ORDER BY ") : QStringLiteral(",")) +
                             e.origin + (e.direction == 2 ? QStringLiteral(" DESC") : QString());
    return lines;
}

QString OrdinamentoChiavePrimaria(const QString& table, const QStringList& keyColumns) {
    QStringList names;
    // Example: table T with columns "A " and " B" gives "ORDER BY T.A,T.B".
    for (QString column : keyColumns)
        names << table + '.' + column.remove(' ');
    return names.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + names.join(',');
}

QString SoloCampi(const QStringList& sql, const QStringList& campi) {
    // A derived table keeps the list's own text whole (joins, search, order) and the engine
    // reads its rows in the order it gives them.
    return QStringLiteral("SELECT %1 FROM (\n%2\n) ZAVOVIGORE")
        .arg(campi.join(QStringLiteral(", ")), sql.join(QLatin1Char('\n')));
}
