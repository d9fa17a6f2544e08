// The link between a form's edits and the fields of the row it shows: which edit shows which
// field (a one-line edit, or a multi-line note; a date as dd/mm/yyyy), filled from the row and
// read back into it. Any form of fields uses it; the row itself is the form's.
#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

class QWidget;

class TFieldBinder {
public:
    struct TBinding {
        QWidget* control; ///< a QLineEdit or a QPlainTextEdit
        QString field;
        bool date = false;
    };

    void Add(QWidget* control, const QString& field, bool date = false);
    const std::vector<TBinding>& Bindings() const { return fBindings; }
    /// The control of `field`, none when no control shows it.
    QWidget* Control(const QString& field) const;

    /// Shows each field's value (`value(field)`; null as empty, a date as dd/mm/yyyy).
    void Load(const std::function<QVariant(const QString&)>& value) const;
    /// What every control holds, field by field (empty: null): a date that is not one raises the
    /// Italian message and takes the focus to its control, before anything is returned. A note
    /// keeps the host's CR LF line ends, and an untouched one its stored text (`stored`).
    std::vector<std::pair<QString, QVariant>>
    Read(const std::function<QVariant(const QString&)>& stored) const;

private:
    std::vector<TBinding> fBindings;
};
