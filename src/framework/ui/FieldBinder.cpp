/*
 * Keeps the pairs of control and field in the order they were added. Load pushes each field's
 * value into its control as text. Read goes back over the same list and turns each control's text
 * into a field value: empty becomes null, a date is parsed, and a note's line ends are kept.
 * Controls that are neither a QLineEdit nor a QPlainTextEdit are skipped by Load, and Read treats
 * them as empty.
 */
#include "FieldBinder.h"

#include "framework/core/DataBreve.h"
#include "framework/core/ZavoError.h"

#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>

void TFieldBinder::Add(QWidget* control, const QString& field, bool date) {
    fBindings.push_back({control, field, date});
}

// When a field is bound more than once, the first control added for it is returned.
QWidget* TFieldBinder::Control(const QString& field) const {
    for (const TBinding& b : fBindings)
        if (b.field == field)
            return b.control;
    return nullptr;
}

// A date field is formatted from v.toDate() even when the value is null. Any other null value is
// shown as an empty text.
void TFieldBinder::Load(const std::function<QVariant(const QString&)>& value) const {
    for (const TBinding& b : fBindings) {
        const QVariant v = value(b.field);
        QString text;
        if (b.date)
            text = TestoDataBreve(v.toDate());
        else if (!v.isNull())
            text = v.toString();
        if (auto* e = qobject_cast<QLineEdit*>(b.control))
            e->setText(text);
        else if (auto* m = qobject_cast<QPlainTextEdit*>(b.control))
            m->setPlainText(text);
    }
}

// When a note's text, with its CR LF turned into LF, matches the edit, the stored text is kept.
// For example, stored "a\r\nb" against an edit showing "a\nb" keeps "a\r\nb", while an edit
// changed to "a\nc" becomes "a\r\nc".
std::vector<std::pair<QString, QVariant>>
TFieldBinder::Read(const std::function<QVariant(const QString&)>& stored) const {
    std::vector<std::pair<QString, QVariant>> values;
    for (const TBinding& b : fBindings) {
        QString text;
        if (auto* e = qobject_cast<QLineEdit*>(b.control)) {
            text = e->text();
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(b.control)) {
            // Notes keep the host's CR LF line ends; an untouched note is left as stored.
            text = m->toPlainText();
            const QString prima = stored(b.field).toString();
            if (QString(prima).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) == text)
                text = prima;
            else
                text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        }
        // When the text is not a valid date, the exception propagates and no values are returned
        // at all. A valid parse that yields an invalid QDate is stored as null.
        if (b.date) {
            QDate d;
            try {
                d = DataBreveValida(text);
            } catch (const EZavoError&) {
                b.control->setFocus();
                throw;
            }
            values.emplace_back(b.field, d.isValid() ? QVariant(d) : QVariant());
        } else {
            // Empty text is returned as null, so clearing an edit clears its field.
            values.emplace_back(b.field, text.isEmpty() ? QVariant() : QVariant(text));
        }
    }
    return values;
}
