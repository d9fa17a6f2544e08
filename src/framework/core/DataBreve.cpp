/*
 * Reads and writes dates in the short day/month/year form and its date-and-time variant. DataBreve
 * tries four layouts in turn. DataBreveValida adds a check on top: empty text passes as a null
 * date, and any other text that is no date raises an error.
 */
#include "DataBreve.h"

#include "ZavoError.h"
#include <QCoreApplication>

QString TestoDataBreve(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString TestoDataOraBreve(const QDateTime& moment) {
    return moment.isValid()
               ? TestoDataBreve(moment.date()) + moment.toString(QStringLiteral(" hh:mm"))
               : QString();
}

QDate DataBreve(const QString& text) {
    const QString t = text.trimmed();
    // The first layout that yields a date in range wins. Padded layouts come first, so
    // "05/03/2025" and "5/3/2025" both read as 5 March 2025.
    for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "dd/MM/yy", "d/M/yy"}) {
        QDate d = QDate::fromString(t, QLatin1String(f));
        // Qt reads a signed year ("5/3/-2025"); the archive holds years 1 to 9999 only.
        if (d.isValid() && d.year() >= 1 && d.year() <= 9999) {
            // Qt puts a two-digit year in 1900–1999. Here "5/3/25" reads 1925, which is below
            // 1930, so it becomes 2025. "5/3/45" stays 1945.
            if (QLatin1String(f).endsWith(QLatin1String("/yy")) && d.year() < 1930)
                d = d.addYears(100);
            return d;
        }
    }
    return QDate();
}

QDate DataBreveValida(const QString& text) {
    const QString t = text.trimmed();
    const QDate d = DataBreve(t);
    if (!t.isEmpty() && !d.isValid())
        throw EZavoError(
            QCoreApplication::translate("DataBreve", "'%1' non è una data valida").arg(t));
    return d;
}
