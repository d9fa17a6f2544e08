/*
 * A dialog that shows the change history of one sheet, identified by `id`, `idModel` and
 * `idVariante`, in a grid frame. Two text filters, field and user, are passed with the three
 * identifiers to `SqlStoricoScheda` by `CostruisciSql`. The first show loads the list. After that,
 * typing in either filter restarts a 300 ms single-shot timer, and only when it fires does
 * `Applica` rebuild the SQL and refresh. `done` closes the frame before the dialog ends, and the
 * destructor deletes the frame explicitly.
 */
#include "StoricoForm.h"

#include "control/ElenchiSql.h"
#include "framework/core/SlotGuard.h"
#include "framework/grid/FrameZavoGrid.h"
#include "framework/grid/ZavoGrid.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TFormStoricoScheda::TFormStoricoScheda(TSession* session, int id, int idModel, int idVariante,
                                       QWidget* parent)
    : QDialog(parent), fId(id), fIdModel(idModel), fIdVariante(idVariante) {
    setObjectName(QStringLiteral("FormStoricoScheda"));
    // The title shows only the model and variant numbers, while `fId` is used only in the query.
    setWindowTitle(tr("Storico della scheda %1 variante %2").arg(idModel).arg(idVariante));
    resize(1120, 520);
    EditCampo = new QLineEdit(this);
    EditCampo->setObjectName(QStringLiteral("EditCampo"));
    EditCampo->setToolTip(tr("Solo i campi che contengono questo testo"));
    EditUtente = new QLineEdit(this);
    EditUtente->setObjectName(QStringLiteral("EditUtente"));
    EditUtente->setToolTip(tr("Solo gli utenti che contengono questo testo"));
    auto* labelCampo = new QLabel(tr("&Campo"), this);
    labelCampo->setBuddy(EditCampo);
    auto* labelUtente = new QLabel(tr("&Utente"), this);
    labelUtente->setBuddy(EditUtente);
    ButtonChiudi = new QPushButton(tr("C&hiudi"), this);
    ButtonChiudi->setObjectName(QStringLiteral("ButtonChiudi"));
    auto* filtri = new QHBoxLayout;
    filtri->addWidget(labelCampo);
    filtri->addWidget(EditCampo, 1);
    filtri->addWidget(labelUtente);
    filtri->addWidget(EditUtente, 1);
    filtri->addWidget(ButtonChiudi);

    FrameStorico = new TFrameZavoGrid(this);
    FrameStorico->setObjectName(QStringLiteral("FrameStorico"));
    FrameStorico->ZavoGrid()->setObjectName(QStringLiteral("GridStorico"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filtri);
    layout->addWidget(FrameStorico, 1);

    FrameStorico->SetSession(session);
    FrameStorico->SetSituazione(7);
    FrameStorico->SetFieldControl(new TFieldControlId(FrameStorico->Query(), FrameStorico));
    // Newest first until the user orders it otherwise.
    FrameStorico->ZavoGrid()->OrdinamentoDefault = OrdinamentoStorico();
    // Titles in the session's language; a stored layout keeps them as written here.
    const auto col = [](const char* titolo, int larghezza) {
        return TZavoGrid::TProgettoColonna{tr(titolo), larghezza, QString::fromUtf8(titolo)};
    };
    FrameStorico->ZavoGrid()->ProgettoColonne = {
        {"DATAORA", col(QT_TR_NOOP("Data e ora"), 115)},
        {"UTENTE", col(QT_TR_NOOP("Utente"), 110)},
        {"POSTAZIONE", col(QT_TR_NOOP("Postazione"), 150)},
        {"PROGRAMMA", col(QT_TR_NOOP("Programma"), 80)},
        {"OPERAZIONE", col(QT_TR_NOOP("Operazione"), 90)},
        {"OGGETTO", col(QT_TR_NOOP("Oggetto"), 80)},
        {"IDOGGETTO", col(QT_TR_NOOP("N. oggetto"), 75)},
        {"VOCE", col(QT_TR_NOOP("Campo"), 140)},
        {"CAMPO", col(QT_TR_NOOP("Colonna"), 140)},
        {"VALOREPRIMA", col(QT_TR_NOOP("Valore prima"), 190)},
        {"VALOREDOPO", col(QT_TR_NOOP("Valore dopo"), 190)},
        {"ID", col(QT_TR_NOOP("N. riga"), 60)}};
    // The constructor only sets the SQL, from the still-empty filters; the query itself waits for
    // the first show.
    FrameStorico->SQL = CostruisciSql();

    // The filters follow the typing, once it pauses.
    fTimer = new QTimer(this);
    // Single-shot with restart on every keystroke: typing "abc" quickly starts the timer three
    // times, so one query runs 300 ms after the last letter.
    fTimer->setSingleShot(true);
    fTimer->setInterval(300);
    connect(fTimer, &QTimer::timeout, this, Guarded([this] { Applica(); }));
    for (QLineEdit* e : {EditCampo, EditUtente})
        connect(e, &QLineEdit::textChanged, fTimer, qOverload<>(&QTimer::start));
    connect(ButtonChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

// The list runs on the session's connection: it goes first.
TFormStoricoScheda::~TFormStoricoScheda() {
    delete FrameStorico;
}

QStringList TFormStoricoScheda::CostruisciSql() const {
    // The filters are read at call time, so the SQL always reflects the current text of both
    // fields.
    return SqlStoricoScheda(fId, fIdModel, fIdVariante, EditCampo->text(), EditUtente->text());
}

void TFormStoricoScheda::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Later shows keep the list as it is; only `Applica` reloads it.
    if (fAperta)
        return;
    fAperta = true;
    RunGuarded([this] { FrameStorico->RefreshGrid(); });
}

void TFormStoricoScheda::Applica() {
    // Stopping the timer means a direct call to `Applica` is not followed by a second, redundant
    // refresh when a pending timeout fires.
    fTimer->stop();
    FrameStorico->SQL = CostruisciSql();
    // `rmCurrentRecord` is passed so the refresh is asked to keep the current record rather than
    // move to another row.
    FrameStorico->RefreshGrid(rmCurrentRecord);
}

void TFormStoricoScheda::done(int result) {
    // The list's layout is stored as the user left it.
    RunGuarded([this] { FrameStorico->Close(); });
    QDialog::done(result);
}
