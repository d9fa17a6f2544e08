/*
 * Imports xls workbooks, either one chosen file or every file of a folder, through a TImportXls
 * bound to the session's database, user and folders, and lists the import log table ZELMLOGIMPXLS
 * in a grid below. The constructor builds the two pick-and-import rows and the grid and creates
 * the importer; FormShow sets the grid's columns and opens it; each import reloads it. An
 * EZavoError from an import is shown and the work goes on, and the folder import shows a
 * cancellable progress dialog and reports each workbook through WorkbookInCorso.
 */
#include "ImpXlsHelvoForm.h"

#include "control/ElenchiSql.h"
#include "framework/core/Dialogs.h"
#include "framework/core/ScopeExit.h"
#include "framework/core/SlotGuard.h"
#include "framework/core/WinPath.h"
#include "framework/core/ZavoError.h"
#include "framework/grid/FrameZavoGrid.h"
#include "framework/grid/ZavoGrid.h"
#include "framework/grid/ZavoQuery.h"
#include "framework/session/Session.h"
#include "framework/session/ZavoUser.h"
#include "framework/ui/DataModuleQuenvar.h"
#include "import/ImportXls.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

TImpXlsHelvoForm::TImpXlsHelvoForm(int utente, int idFinestra) : TFormBase(utente, idFinestra) {
    setObjectName(QStringLiteral("ImpXlsHelvoForm"));
    resize(1100, 600);
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    GroupBox1 = new QGroupBox(tr("Importa un file"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox2 = new QGroupBox(tr("Importa tutti i file di una cartella"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    ButtonFile = button("ButtonFile", tr("File"));
    EditFile = new QLineEdit(this);
    EditFile->setObjectName(QStringLiteral("EditFile"));
    ButtonImportaFile = button("ButtonImportaFile", tr("Importa"));
    ButtonPercorso = button("ButtonPercorso", tr("Percorso"));
    EditPercorso = new QLineEdit(this);
    EditPercorso->setObjectName(QStringLiteral("EditPercorso"));
    ButtonImportaPercorso = button("ButtonImportaPercorso", tr("Importa"));
    CheckBoxAcqFoto = new QCheckBox(tr("Acquisisci foto quando presenti"), this);
    CheckBoxAcqFoto->setObjectName(QStringLiteral("CheckBoxAcqFoto"));
    ButtonAggiorna = button("ButtonAggiorna", QString());
    ButtonAggiorna->setToolTip(tr("Aggiorna"));
    // The shared icon when the data module exists, otherwise a text arrow, so the button is never
    // blank.
    if (TDataModuleQuenvar* dm = DataModuleQuenvar())
        ButtonAggiorna->setIcon(dm->Icon(11));
    else
        ButtonAggiorna->setText(QStringLiteral("↻"));
    ButtonChiudi = button("ButtonChiudi", tr("Chiudi"));

    // Moves the three widgets into their group box and lays them out as pick button, stretching
    // edit, import button.
    auto group = [](QGroupBox* box, QPushButton* pick, QLineEdit* edit, QPushButton* go) {
        auto* l = new QHBoxLayout(box);
        pick->setParent(box);
        edit->setParent(box);
        go->setParent(box);
        l->addWidget(pick);
        l->addWidget(edit, 1);
        l->addWidget(go);
    };
    group(GroupBox1, ButtonFile, EditFile, ButtonImportaFile);
    group(GroupBox2, ButtonPercorso, EditPercorso, ButtonImportaPercorso);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(CheckBoxAcqFoto);
    bottom->addStretch();
    bottom->addWidget(ButtonAggiorna);
    bottom->addWidget(ButtonChiudi);

    FrameLog = new TFrameZavoGrid(this);
    FrameLog->setObjectName(QStringLiteral("FrameLog"));
    FrameLog->ZavoGrid()->setObjectName(QStringLiteral("GridDati"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    layout->addLayout(bottom);
    layout->addWidget(FrameLog, 1);

    connect(ButtonFile, &QPushButton::clicked, this, Guarded([this] { ScegliFile(); }));
    connect(ButtonPercorso, &QPushButton::clicked, this, Guarded([this] { ScegliPercorso(); }));
    connect(ButtonImportaFile, &QPushButton::clicked, this, Guarded([this] { ImportaFile(); }));
    connect(ButtonImportaPercorso, &QPushButton::clicked, this,
            Guarded([this] { ImportaPercorso(); }));
    connect(ButtonAggiorna, &QPushButton::clicked, this, Guarded([this] { Aggiorna(); }));
    connect(ButtonChiudi, &QPushButton::clicked, this, [this] { close(); });

    // The log list: its own query on the session's archive, its layout kept per user.
    FrameLog->SetSession(FSession);
    FrameLog->SetTableName(QStringLiteral("ZELMLOGIMPXLS"));
    FrameLog->SetSituazione(4);
    FrameLog->SetFieldControl(new TFieldControlId(FrameLog->Query(), FrameLog));
    FrameLog->SQL = SqlLogImportazioni();
    // The importer takes the session's database, user code, temp folder and host program folder;
    // the user's name is set on it afterwards.
    fImport =
        std::make_unique<TImportXls>(FSession->IBDatabase(), FSession->ZavoUser()->CodiceUtente(),
                                     FSession->ParametriTrebon()->TempDir(), HostProgramDir());
    fImport->NomeUtente = FSession->ZavoUser()->NomeUtente();
}

// The list and the importer use the session's connection: they go before it does.
TImpXlsHelvoForm::~TImpXlsHelvoForm() {
    // Deleted here, in the derived destructor, because the base widget deletes its children only
    // later in its own destructor, after this class's members are gone.
    delete FrameLog;
    fImport.reset();
}

QString TImpXlsHelvoForm::GetTitolo() const {
    // The title carries the DittaUtente and NomeUtente of the session's user.
    return tr("Acquisizione xls helvo - Ditta: %1 - Utente: %2")
        .arg(FSession->ZavoUser()->DittaUtente(), FSession->ZavoUser()->NomeUtente());
}

void TImpXlsHelvoForm::FormShow() {
    TFormBase::FormShow();
    // While the user picks a folder the office starts: the first workbook will not wait for it.
    TImportXls::PreparaOffice();
    // The log's design, for a first look without a stored layout: titles in the session's
    // language (a stored layout keeps them as written here), the folder and the note readable.
    const auto col = [](const char* titolo, int larghezza) {
        // The title is translated for display, and the untranslated text is kept as the third
        // field.
        return TZavoGrid::TProgettoColonna{tr(titolo), larghezza, QString::fromUtf8(titolo)};
    };
    // Widths in pixels, keyed by field name; QT_TR_NOOP only marks the titles, and tr() in col
    // translates them. ID keeps a fixed title.
    FrameLog->ZavoGrid()->ProgettoColonne = {{"ID", {QStringLiteral("ID"), 60}},
                                             {"DATAORA", col(QT_TR_NOOP("Data e ora"), 130)},
                                             {"OPERATORE", col(QT_TR_NOOP("Operatore"), 100)},
                                             {"NOMEFILE", col(QT_TR_NOOP("File"), 160)},
                                             {"PERCORSOFILE", col(QT_TR_NOOP("Cartella"), 260)},
                                             {"ESITO", col(QT_TR_NOOP("Esito"), 140)},
                                             {"NOTE", col(QT_TR_NOOP("Note"), 380)}};
    // Opened only after the columns are set, so the first load uses them.
    ApriLog();
}

bool TImpXlsHelvoForm::FormClose() {
    // If closing the grid fails, the window refuses to close.
    if (!RunGuarded([this] { FrameLog->Close(); }))
        return false;
    return TFormBase::FormClose();
}

void TImpXlsHelvoForm::ApriLog() {
    FrameLog->RefreshGrid();
}

void TImpXlsHelvoForm::Aggiorna() {
    // Refreshes keeping the current record, unlike ApriLog's plain refresh.
    FrameLog->RefreshGrid(rmCurrentRecord);
}

void TImpXlsHelvoForm::ScegliFile() {
    const QString file =
        Dialogs().ChooseOpenFile(QString(), EditFile->text(), tr("File excel|*.*"));
    // An empty result means the dialog was cancelled, and the edit keeps its text; otherwise the
    // path is shown with native separators.
    if (!file.isEmpty())
        EditFile->setText(QDir::toNativeSeparators(file));
}

void TImpXlsHelvoForm::ScegliPercorso() {
    const QString folder =
        Dialogs().ChooseFolder(tr("Seleziona una cartella"), EditPercorso->text());
    if (!folder.isEmpty())
        EditPercorso->setText(QDir::toNativeSeparators(folder));
}

bool TImpXlsHelvoForm::Importa(const QString& file) {
    // The photo option is read from the check box at each import.
    fImport->AcquisisciFoto = CheckBoxAcqFoto->isChecked();
    try {
        // Only EZavoError is handled here; it returns false, so ImportaFile shows no completion
        // message. Any other exception goes to the caller.
        fImport->Importa(file);
    } catch (const EZavoError&) {
        // The photo store's set-up, or a log that could not be written: nothing was imported.
        // Told in Italian, the engine's detail to the log.
        ShowCurrentError(false);
        return false;
    }
    return true;
}

void TImpXlsHelvoForm::ImportaFile() {
    if (EditFile->text().isEmpty()) {
        Dialogs().Warning(tr("Selezionare un file"));
        return;
    }
    // Disabled during the import and re-enabled by the scope exit when the method leaves.
    ButtonImportaFile->setEnabled(false);
    TScopeExit enable([this] { ButtonImportaFile->setEnabled(true); });
    const bool done = Importa(EditFile->text());
    // Reloaded whether or not the import succeeded.
    ApriLog();
    if (done)
        Dialogs().Information(tr("Operazione completata"));
}

void TImpXlsHelvoForm::ImportaPercorso() {
    if (EditPercorso->text().isEmpty()) {
        Dialogs().Warning(tr("Selezionare un percorso"));
        return;
    }
    // The empty check uses the raw text and the folder check the trimmed one, so a path of only
    // spaces passes the first and fails the second.
    const QString folder = EditPercorso->text().trimmed();
    if (!QFileInfo(folder).isDir()) {
        Dialogs().Warning(tr("Il percorso specificato non è valido o non esiste."));
        return;
    }
    ButtonImportaPercorso->setEnabled(false);
    // An empty folder gives a zero-length progress and goes straight to the completion message.
    const QStringList files = TImportXls::FileDellaCartella(folder);
    // The range runs from 0 to the file count; the value is set to i before each workbook and to
    // the count at the end.
    QProgressDialog progress(QString(), tr("Interrompi"), 0, static_cast<int>(files.size()), this);
    progress.setWindowTitle(tr("Importazione cartella"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // The scope exit, declared after the dialog, resets Progresso to null before the dialog on
    // this frame is destroyed.
    Progresso = &progress;
    TScopeExit end([this] {
        Progresso = nullptr;
        ButtonImportaPercorso->setEnabled(true);
    });
    // A workbook whose photo set-up fails is reported and skipped; the next one tries the
    // set-up again, and the batch ends as any other.
    for (int i = 0; i < files.size(); ++i) {
        // A stop asked for ends the batch after the workbook in hand.
        if (progress.wasCanceled())
            break;
        progress.setLabelText(tr("File %1 di %2\n%3")
                                  .arg(i + 1)
                                  .arg(files.size())
                                  .arg(QFileInfo(files[i]).fileName()));
        progress.setValue(i);
        emit WorkbookInCorso(i + 1, static_cast<int>(files.size()), files[i]);
        // Lets the dialog paint and take a click on Interrompi before the workbook starts; the
        // second wasCanceled check catches a stop asked for in that moment.
        QCoreApplication::processEvents();
        if (progress.wasCanceled())
            break;
        // The result is not checked: a failed workbook has already been reported, and the loop
        // moves to the next one.
        Importa(files[i]);
        ApriLog();
    }
    progress.setValue(static_cast<int>(files.size()));
    // Shown also after a stop or after failed workbooks.
    Dialogs().Information(tr("Operazione completata"));
}
