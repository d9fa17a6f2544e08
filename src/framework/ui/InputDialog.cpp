/*
 * Wraps the dialog interface in functions that copy a result back only on OK, and builds the input
 * dialogs that its Qt implementation shows. TInputForm lays out a prompt, one control and
 * OK/Cancel around a control handed in by a derived form, which reaches it through Input. The list
 * form and the text form differ only in that control. TInputDateForm is a separate calendar dialog
 * that tracks its own selection. The wrappers go through Dialogs(), so whichever implementation is
 * installed answers them.
 */
#include "InputDialog.h"

#include "framework/core/Lingua.h"

#include "DataModuleQuenvar.h"

#include "framework/core/Dialogs.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

bool InputDialogList(const QString& title, const QString& prompt, const QStringList& items,
                     int& index) {
    return Dialogs().InputList(title, prompt, items, index);
}

bool InputDialogListValue(const QString& title, const QString& prompt, const QStringList& items,
                          QString& value) {
    // indexOf gives -1 for a value not in the list, so the dialog opens with nothing selected. An
    // OK with nothing selected then fails the range check below, just as Cancel would.
    int index = items.indexOf(value);
    if (!InputDialogList(title, prompt, items, index) || index < 0 || index >= items.size())
        return false;
    value = items[index];
    return true;
}

bool InputDialogText(const QString& title, const QString& prompt, QString& text) {
    return Dialogs().InputText(title, prompt, text);
}

bool InputDialogDate(const QString& title, QDate& date) {
    // Works on a copy, so the caller's date is left untouched after Cancel or when no day was
    // picked.
    QDate chosen = date;
    if (!Dialogs().InputDate(title, chosen) || !chosen.isValid())
        return false;
    date = chosen;
    return true;
}

namespace {
QPushButton* Button(const QString& caption, int glyph, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    // The icon is set only when the image module exists; without it the button shows its caption
    // alone.
    if (TDataModuleQuenvar* images = DataModuleQuenvar())
        b->setIcon(images->Icon(glyph));
    return b;
}
} // namespace

TInputForm::TInputForm(const QString& title, const QString& prompt, QWidget* input, QWidget* parent)
    : QDialog(parent), Input(input) {
    setWindowTitle(title);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(10);
    setFont(f);
    LabelPrompt = new QLabel(prompt, this);
    LabelPrompt->setWordWrap(true);
    ButtonOk = Button(QStringLiteral("OK"), 16, this);
    ButtonOk->setDefault(true);
    ButtonCancel = Button(QStringLiteral("Cancel"), 13, this);
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The layout follows the dialog units: about 45 average characters wide.
    const int width = fontMetrics().averageCharWidth() * 45;
    // Reparenting makes the dialog own the control and delete it along with itself. The width is
    // measured after setFont, so it follows Tahoma 10.
    input->setParent(this);
    input->setMinimumWidth(width);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelPrompt);
    layout->addWidget(input);
    layout->addSpacing(10);
    layout->addLayout(buttons);
    // A fixed size constraint sizes the dialog to its contents and stops the user from resizing
    // it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    input->setFocus(); // the dialog opens ready for typing
}

TInputListForm::TInputListForm(const QString& title, const QString& prompt,
                               const QStringList& items, int index, QWidget* parent)
    : TInputForm(title, prompt, new QComboBox, parent) {
    // Named once the base is built: a member of ours does not exist before that.
    ComboList = static_cast<QComboBox*>(Input);
    ComboList->addItems(items); // a drop-down list: no typing
    // An index outside the items becomes -1, which selects nothing: for example -1 from a value
    // not found, or 5 in a list of 3.
    ComboList->setCurrentIndex(index >= 0 && index < items.size() ? index : -1);
}

TInputTextForm::TInputTextForm(const QString& title, const QString& prompt, const QString& text,
                               QWidget* parent)
    : TInputForm(title, prompt, new QLineEdit, parent) {
    EditText = static_cast<QLineEdit*>(Input);
    // The limit is set before the text, so an initial text longer than 255 characters is cut to
    // 255.
    EditText->setMaxLength(255);
    EditText->setText(text);
    // Selecting a given text lets the first keystroke replace it.
    if (!text.isEmpty())
        EditText->selectAll();
}

TInputDateForm::TInputDateForm(const QString& title, const QDate& date, QWidget* parent)
    : QDialog(parent), fSelected(date) {
    setWindowTitle(title);
    Calendar = new QCalendarWidget(this);
    Calendar->setLocale(zelm::lingua::Locale(zelm::lingua::Attiva())); // month and day names
    Calendar->setFirstDayOfWeek(Qt::Monday);
    Calendar->setFixedSize(400, 400);
    Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // A null date leaves nothing selected and opens on today's month; fSelected stays null until
    // the user clicks a day.
    if (date.isValid())
        Calendar->setSelectedDate(date);
    else
        Calendar->setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
    // A single click only records the day. Activation, by double click or Enter, records it and
    // accepts at once.
    connect(Calendar, &QCalendarWidget::clicked, this, [this](const QDate& d) { fSelected = d; });
    connect(Calendar, &QCalendarWidget::activated, this, [this](const QDate& d) {
        fSelected = d;
        accept();
    });
    ButtonOk = Button(QStringLiteral("OK"), 16, this);
    ButtonOk->setDefault(true);
    ButtonCancel = Button(QStringLiteral("Cancel"), 13, this);
    for (QPushButton* b : {ButtonOk, ButtonCancel})
        b->setFixedSize(80, 28);
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOk);
    buttons->addStretch();
    buttons->addWidget(ButtonCancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Calendar);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Calendar->setFocus(); // the arrows move the day, Enter takes it
}
