/*
 * A search dialog that reports what the user does through signals and never runs a search itself.
 * It offers a search-text field, or two date fields after ModoData. It has a radio group for the
 * search type and one for the ordering, plus an "Upper" check box, a "+" button and the initially
 * disabled "Generica" and "Esegui" controls. Editing the text or pressing "+" emits Modificata
 * unless Generica is checked. Enter in a field emits Conferma and Escape emits Annulla. The three
 * fields swap any typed quote for "´" as it arrives.
 */
#include "RZavoGridForm.h"

#include "EditData.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Buttons get ids equal to their index in labels, so checkedId and button() work with those
// indices; a chosen index outside the list leaves every button unchecked.
QButtonGroup* Choices(QGroupBox* box, const QStringList& labels, int chosen) {
    // The group is parented to the box, so it lives exactly as long as the box.
    auto* group = new QButtonGroup(box);
    auto* layout = new QHBoxLayout(box);
    for (int i = 0; i < labels.size(); ++i) {
        auto* radio = new QRadioButton(labels[i], box);
        group->addButton(radio, i);
        layout->addWidget(radio);
        // The group is exclusive, so checking one button unchecks the button checked before it.
        radio->setChecked(i == chosen);
    }
    return group;
}
} // namespace

TRZavoGridForm::TRZavoGridForm(QWidget* parent) : QDialog(parent) {
    LabelStringa = new QLabel(tr("Stringa di ricerca"), this);
    EditStringa = new QLineEdit(this);
    EditData1 = new TEditData(this);
    EditData2 = new TEditData(this);
    LabelData2 = new QLabel(tr("e (facoltativo):"), this);
    EditData1->hide();
    EditData2->hide();
    LabelData2->hide();
    BoxTipoRicerca = new QGroupBox(tr(" Tipo ricerca "), this);
    // The search type starts on id 0; TipoRicercaScelto returns these ids.
    TipoRicerca = Choices(BoxTipoRicerca, {">=", "LIKE %%", "LIKE %"}, 0);
    CheckUpper = new QCheckBox(QStringLiteral("Upper"), this);
    CheckUpper->setChecked(true);
    BoxTipoOrdinamento = new QGroupBox(tr(" Tipo ordinamento "), this);
    // The ordering starts on id 1, the second label.
    TipoOrdinamento = Choices(BoxTipoOrdinamento, {"No", "Cresc.", "Decres."}, 1);
    ButtonPiu = new QPushButton(QStringLiteral("&+"), this);
    CheckGenerica = new QCheckBox(QStringLiteral("Generica"), this);
    CheckGenerica->setEnabled(false);
    ButtonEsegui = new QPushButton(tr("Esegui"), this);
    ButtonEsegui->setEnabled(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(LabelStringa, 0, 0, 1, 3);
    grid->addWidget(EditStringa, 1, 0, 1, 2);
    // The date widgets share row 1 with EditStringa, and EditData1 overlaps its cell; only one set
    // is visible at a time, and ModoData swaps them.
    grid->addWidget(EditData1, 1, 0);
    grid->addWidget(LabelData2, 1, 1);
    grid->addWidget(EditData2, 1, 2);
    grid->addWidget(ButtonPiu, 1, 3);
    grid->addWidget(BoxTipoRicerca, 2, 0, 1, 3);
    grid->addWidget(CheckUpper, 2, 3);
    grid->addWidget(BoxTipoOrdinamento, 3, 0, 1, 3);
    grid->addWidget(CheckGenerica, 4, 0);
    grid->addWidget(ButtonEsegui, 4, 3);
    // The dialog takes its size once, here, and the user cannot resize it.
    setFixedSize(sizeHint());

    // TEditData is used as a QLineEdit here, so both date fields get the same key filter and quote
    // replacement.
    for (QLineEdit* edit :
         {EditStringa, static_cast<QLineEdit*>(EditData1), static_cast<QLineEdit*>(EditData2)}) {
        edit->installEventFilter(this);
        // A quote never reaches a condition: typed or pasted, it becomes "´".
        connect(edit, &QLineEdit::textChanged, this, [edit](const QString& text) {
            if (!text.contains('\''))
                return;
            // setText moves the cursor to the end, so the position is saved first; the replacement
            // keeps the length, so the saved position is still valid.
            const int at = edit->cursorPosition();
            // This setText fires textChanged again, but the new text has no quote, so the handler
            // returns at its first test and does not recurse.
            edit->setText(QString(text).replace('\'', QChar(0x00B4)));
            edit->setCursorPosition(at);
        });
    }
    // textEdited fires only for the user's edits, so the quote replacement's setText does not emit
    // Modificata.
    connect(EditStringa, &QLineEdit::textEdited, this, [this] {
        if (!CheckGenerica->isChecked())
            emit Modificata();
    });
    connect(ButtonPiu, &QPushButton::clicked, this, &TRZavoGridForm::Modificata);
    connect(CheckGenerica, &QCheckBox::toggled, this, &TRZavoGridForm::GenericaCambiata);
    connect(ButtonEsegui, &QPushButton::clicked, this, &TRZavoGridForm::Esegui);
}

// checkedId is -1 when no button is checked; that case reads as 0.
int TRZavoGridForm::TipoRicercaScelto() const {
    return std::max(0, TipoRicerca->checkedId());
}

// A choice that has no button, such as one removed by RiduciTipiRicerca or a number beyond the
// list, falls back to trMaggioreUguale.
void TRZavoGridForm::SetTipoRicerca(int choice) {
    QAbstractButton* b = TipoRicerca->button(choice); // none when the choice is not offered
    if (!b)
        b = TipoRicerca->button(trMaggioreUguale);
    b->setChecked(true);
}

int TRZavoGridForm::TipoOrdinamentoScelto() const {
    return std::max(0, TipoOrdinamento->checkedId());
}

// An unknown choice is ignored and the current choice stays.
void TRZavoGridForm::SetTipoOrdinamento(int choice) {
    if (QAbstractButton* b = TipoOrdinamento->button(choice))
        b->setChecked(true);
}

// If the removed button was checked, the check moves to trMaggioreUguale first. Otherwise the
// group would report a hidden choice.
void TRZavoGridForm::RiduciTipiRicerca() {
    QAbstractButton* third = TipoRicerca->button(trIniziaCon);
    if (third->isChecked())
        TipoRicerca->button(trMaggioreUguale)->setChecked(true);
    TipoRicerca->removeButton(third);
    third->hide();
}

// Switches the dialog to a date range. The search-type box is hidden, so its current choice can no
// longer be changed.
void TRZavoGridForm::ModoData() {
    EditStringa->hide();
    EditData1->show();
    EditData2->show();
    LabelData2->show();
    LabelStringa->setText(tr("Inserisci una data compresa tra:"));
    BoxTipoRicerca->hide();
    EditData1->setFocus();
}

// Installed on the three fields. Enter confirms unless it comes from EditStringa while Generica is
// checked; that key goes on to the field's normal handling. Returning true keeps a handled key
// from the field.
bool TRZavoGridForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            !(watched == EditStringa && CheckGenerica->isChecked())) {
            emit Conferma();
            return true;
        }
        if (key == Qt::Key_Escape) {
            emit Annulla();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Escape on the dialog emits Annulla instead of QDialog's default reject, so closing is left to
// whoever handles the signal.
void TRZavoGridForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit Annulla();
        return;
    }
    QDialog::keyPressEvent(event);
}
