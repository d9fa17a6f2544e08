/*
 * An annotation dialog with three fields: type, date and text. `SetData` fills the controls from a
 * `TZelmModelStoData`, and `GetData` writes them back, reading the date with `DataBreve`. "Ok"
 * goes through `Conferma`, which accepts only a non-empty annotation and a date that
 * `DataBreveValida` does not reject. The type list comes from the service, if one is given, when
 * the dialog is built.
 */
#include "StoWriteForm.h"

#include "FrameCustom.h"

#include "control/ZelmModelService.h"
#include "framework/core/DataBreve.h"
#include "framework/core/Dialogs.h"
#include "framework/core/SlotGuard.h"
#include "framework/core/ZavoError.h"
#include "framework/ui/DataModuleQuenvar.h"
#include "model/ZelmModelSubData.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TFormZelmModelStoWrite::TFormZelmModelStoWrite(QWidget* parent, TZelmModelService* service)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FormZelmModelStoWrite"));
    setWindowTitle(tr("Annotazione"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // These flat buttons act as field labels. Their mnemonic letter or a click moves the focus to
    // the matching field, and NoFocus keeps them out of the Tab chain.
    auto flat = [this](const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setFlat(true);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    QPushButton* tipo = flat(tr("&Tipo")); // Alt+letter: to the field
    QPushButton* data = flat(tr("&Data"));
    QPushButton* annotazione = flat(tr("A&nnotazione"));
    DBComboTipo = new QComboBox(this);
    DBComboTipo->setObjectName(QStringLiteral("DBComboTipo"));
    DBComboTipo->setEditable(true);
    // The type is typed freely or picked from the list. NoInsert keeps typed types out of the
    // list, and the length is capped at 30 characters.
    DBComboTipo->setInsertPolicy(QComboBox::NoInsert);
    DBComboTipo->lineEdit()->setMaxLength(30);
    DBComboTipo->setMinimumWidth(300);
    DBEditData = new QLineEdit(this);
    DBEditData->setObjectName(QStringLiteral("DBEditData"));
    DBEditData->setFixedWidth(90);
    ActionData = PickButton(this, "ActionData", tr("Selezione data annotazione"), 18);
    DBEditAnnotazione = new QLineEdit(this);
    DBEditAnnotazione->setObjectName(QStringLiteral("DBEditAnnotazione"));
    DBEditAnnotazione->setMaxLength(128);
    DBEditAnnotazione->setMinimumWidth(700);
    ButtonOk = new QPushButton(QStringLiteral("Ok"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    if (TDataModuleQuenvar* dm = DataModuleQuenvar()) {
        ButtonOk->setIcon(dm->Icon(16));
        ButtonCancel->setIcon(dm->Icon(13));
    }

    auto* fields = new QGridLayout;
    fields->addWidget(tipo, 0, 0);
    fields->addWidget(DBComboTipo, 0, 1, Qt::AlignLeft);
    auto* dataRow = new QHBoxLayout;
    dataRow->addWidget(DBEditData);
    dataRow->addWidget(ActionData);
    dataRow->addStretch();
    fields->addWidget(data, 1, 0);
    fields->addLayout(dataRow, 1, 1);
    fields->addWidget(annotazione, 2, 0);
    fields->addWidget(DBEditAnnotazione, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog's size follow the layout, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(tipo, &QPushButton::clicked, DBComboTipo, [this] { DBComboTipo->setFocus(); });
    connect(data, &QPushButton::clicked, DBEditData, [this] { DBEditData->setFocus(); });
    connect(annotazione, &QPushButton::clicked, DBEditAnnotazione,
            [this] { DBEditAnnotazione->setFocus(); });
    connect(ActionData, &QToolButton::clicked, this, Guarded([this] { PickData(); }));
    connect(ButtonOk, &QPushButton::clicked, this, Guarded([this] { Conferma(); }));
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    // With a null service, the type combo has an empty list and only accepts typed text.
    if (service)
        DBComboTipo->addItems(service->TipiAnnotazione());
}

void TFormZelmModelStoWrite::SetData(const TZelmModelStoData& from) {
    // Clearing the selection before setting the text makes the combo show the stored type exactly,
    // even one that is not in the list, with no list item selected.
    DBComboTipo->setCurrentIndex(-1);
    DBComboTipo->setEditText(from.TipoAnnotazione());
    DBEditData->setText(TestoDataBreve(from.DataAnnotazione()));
    DBEditAnnotazione->setText(from.Annotazione());
}

void TFormZelmModelStoWrite::GetData(TZelmModelStoData& to) const {
    to.SetTipoAnnotazione(DBComboTipo->currentText());
    to.SetDataAnnotazione(DataBreve(DBEditData->text()));
    to.SetAnnotazione(DBEditAnnotazione->text());
}

void TFormZelmModelStoWrite::Conferma() {
    // The annotation is checked first, so an empty text is reported even when the date is also
    // invalid. Focus goes to the field the warning is about.
    if (DBEditAnnotazione->text().isEmpty()) {
        Dialogs().Warning(tr("Inserire un'annotazione"));
        DBEditAnnotazione->setFocus();
        return;
    }
    try {
        // `DataBreveValida` is called only for its exception. Its message is shown, the focus
        // moves to the date, and the dialog stays open.
        DataBreveValida(DBEditData->text());
    } catch (const EZavoError& e) {
        Dialogs().Warning(e.Message());
        DBEditData->setFocus();
        return;
    }
    accept();
}

void TFormZelmModelStoWrite::PickData() {
    QDate date = DataBreve(DBEditData->text());
    // An unreadable or empty date opens the calendar on today instead.
    if (!date.isValid())
        date = QDate::currentDate();
    // If the calendar is cancelled, the typed text is left as it was.
    if (!Dialogs().InputDate(tr("Selezione data annotazione"), date))
        return;
    DBEditData->setFocus();
    DBEditData->setText(TestoDataBreve(date));
}

void TFormZelmModelStoWrite::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Every show, including the first, starts the keyboard on the annotation text, which
    // `Conferma` requires.
    DBEditAnnotazione->setFocus();
}
