// The article creation window as a user drives it, on the demo archive: the model and customer
// picks, the proposed code, the customer typed, "Crea" with its question and messages.
#include "control/ZelmCreaArtService.h"
#include "framework/core/ScriptedDialogs.h"
#include "framework/db/IBDatabase.h"
#include "framework/session/Ricerche.h"
#include "framework/session/Session.h"
#include "view/zelmcreaart/ZelmCreaArtForm.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
/// Lookups answering with chosen keys (empty: cancelled).
class TPicks : public TRicerche {
public:
    using TRicerche::TRicerche;
    // Static, so every TPicks the window builds through the installed factory reads the answer the
    // test set just before clicking; SetUp resets it so one case's pick never leaks into the next.
    static inline QString cliente;
    static inline int modello = 0;
    // An empty code plays a cancelled lookup: it returns false and leaves `codice` untouched, so
    // the window keeps the customer it already had.
    bool FindCliente(QString& codice) override {
        if (cliente.isEmpty())
            return false;
        codice = cliente;
        return true;
    }
    // Zero plays a cancelled model lookup; the out-parameter is left as it was, which is how
    // ProposedArticleCodes checks that a cancel keeps model 6.
    bool FindZelmModel(int& id) override {
        if (modello == 0)
            return false;
        id = modello;
        return true;
    }
};
} // namespace

class CreaArtForm : public DemoHostTest {
protected:
    void SetUp() override {
        DemoHostTest::SetUp();
        if (IsSkipped())
            return;
        // Installed before any window is opened, so the forms built by Open get TPicks in place of
        // the real lookups.
        InstallaRicerche([](QObject* owner) { return new TPicks(owner); });
        // Cleared on every SetUp because the static answers outlive each test object.
        TPicks::cliente.clear();
        TPicks::modello = 0;
        // The test's own connection to the demo archive, which ExecSql and Value use to prepare
        // rows and to check what the window wrote.
        fArchive.SetDatabaseName(fHost.Connection(fHost.archiveDb));
        fArchive.Open();
    }
    void TearDown() override {
        // QPointer gives null when a case already deleted the form itself, and deleting null does
        // nothing.
        delete fForm.data();
        // Runs the deleteLater requests still queued so those objects go before the archive
        // connection closes and the fixture's host folder is dropped.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (fArchive.Connected())
            fArchive.Close();
    }
    // processEvents lets the work the window queues while showing run before a case reads its
    // fields.
    TFormZelmCreaArt& Open() {
        fForm = new TFormZelmCreaArt(1, 1);
        fForm->show();
        QCoreApplication::processEvents();
        return *fForm;
    }
    /// Picks model `id` through the lookup.
    void Modello(TFormZelmCreaArt& f, int id) {
        // The answer is set before the click; the click runs the slot synchronously, so the pick
        // is applied when Modello returns.
        TPicks::modello = id;
        f.ButtonSelezModello->click();
    }
    static void Numerata(TFormZelmCreaArt& f, const QString& descrizione) {
        // The items read "code - description" (as in "D35-42     - Numerata donna 35-42"), so the
        // code alone matches at the start; a text that matches nothing gives -1 and leaves the
        // combo with no selection.
        f.ComboNumerataOperativa->setCurrentIndex(
            f.ComboNumerataOperativa->findText(descrizione, Qt::MatchStartsWith));
    }
    QVariant Value(const QString& sql) { return QueryValue(fArchive, sql); }

    TScopedDialogs fDialogs;
    TIBDatabase fArchive;
    QPointer<TFormZelmCreaArt> fForm;
};
// Embedded mode only, so the suite has no server instance to skip.
INSTANTIATE_TEST_SUITE_P(, CreaArtForm, ::testing::Values(DbMode::Embedded), DbModeName);

TEST_P(CreaArtForm, ShownEmptyWithBothLists) {
    TFormZelmCreaArt& f = Open();
    EXPECT_EQ(f.windowTitle(), "Creazione articoli - Ditta: CALZATURIFICIO BRENTA - Utente: Mario "
                               "Rossi");
    EXPECT_EQ(f.LabelId->text(), "-");
    EXPECT_EQ(f.EditCodice->text(), "");
    EXPECT_EQ(f.ComboLissaColore->itemText(0), "F100       - Forma 100 punta tonda");
    EXPECT_GE(f.ComboNumerataOperativa->findText("D35-42     - Numerata donna 35-42"), 0);
    EXPECT_EQ(f.EditCodiceArticolo->maxLength(), 20);
    EXPECT_EQ(f.EditFondoDescrizione->maxLength(), 100);
    EXPECT_EQ(f.EditFormaArticolo->maxLength(), 15);
    EXPECT_EQ(f.EditCodiceCliente->maxLength(), 10);
}

TEST_P(CreaArtForm, ProposedArticleCodes) {
    // Three shapes of the same model code: with a form, with a processing but no form, with
    // neither; a space becomes a dash, e.g. 'MOD 12' and 'F 33' give "MOD-12-F-33", and neither
    // gives a trailing "?".
    ExecSql(fArchive, "UPDATE ZELMMODEL SET CODICE='MOD 12', FORMA='F 33' WHERE ID=1");
    ExecSql(fArchive, "UPDATE ZELMMODEL SET CODICE='MOD 12', FORMA=NULL, LAVORAZIONE='LAV' "
                      "WHERE ID=2");
    ExecSql(fArchive, "UPDATE ZELMMODEL SET CODICE='MOD 12', FORMA=NULL, LAVORAZIONE=NULL "
                      "WHERE ID=6");
    TFormZelmCreaArt& f = Open();
    const struct {
        int id;
        QString code;
    } cases[] = {{1, "MOD-12-F-33"}, {2, "MOD-12-LAV"}, {6, "MOD-12-?"}};
    // One window takes the three picks in a row; each replaces the proposed code and the id label.
    for (const auto& c : cases) {
        Modello(f, c.id);
        EXPECT_EQ(f.EditCodiceArticolo->text(), c.code);
        EXPECT_EQ(f.LabelId->text(), QString::number(c.id));
    }
    // The model's customer came with the first pick and stays.
    EXPECT_EQ(f.EditCodiceCliente->text(), "C001");
    EXPECT_EQ(f.EditSiglaCliente->text(), "MILANO MODA");
    // A cancelled pick keeps the model.
    TPicks::modello = 0;
    f.ButtonSelezModello->click();
    EXPECT_EQ(f.LabelId->text(), "6");
    ASSERT_NE(f.Model(), nullptr);
}

TEST_P(CreaArtForm, CreateWithAPickedModelAndCustomer) {
    TFormZelmCreaArt& f = Open();
    Modello(f, 4); // model 3 variant 1, customer C003
    // Model 4 is a variant, so its number and date fill the variant labels.
    EXPECT_EQ(f.LabelIdVariante->text(), "1");
    EXPECT_EQ(f.LabelDataVariante->text(), "20/10/2026");
    // The customer lookup's C005 replaces the C003 that came with the model.
    TPicks::cliente = "C005";
    f.ButtonCliente->click();
    EXPECT_EQ(f.EditSiglaCliente->text(), "TORINO PASSI");
    f.EditFondoDescrizione->setText("Stivaletto Arno in vitello");
    Numerata(f, "D35-42");
    f.ComboLissaColore->setCurrentIndex(1);
    QDir().mkpath(ZELM_SCREENSHOT_DIR);
    f.grab().save(ZELM_SCREENSHOT_DIR "/creaart.png");

    // The confirmation is answered no: only the question is shown and nothing is written.
    fDialogs->answers = {false};
    f.ButtonCrea->click();
    EXPECT_EQ(fDialogs->Texts(), QStringList{"Effettuare la creazione dell'articolo nelle varie "
                                             "taglie previste dalla numerata operativa?"});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ANAMAG WHERE CODICE='STI-303-F100'").toInt(), 0);

    fDialogs->Clear();
    fDialogs->answers = {true};
    // Answered yes, D35-42 gives 8 rows, one per size from 35 to 42, all with the picked customer.
    f.ButtonCrea->click();
    EXPECT_EQ(fDialogs->Texts().last(), "Operazione effettuata");
    EXPECT_EQ(Value("SELECT COUNT(*) || '|' || MIN(CLIENTE) || '|' || MIN(CLASSIFICAZIONE1) || "
                    "'|' || MIN(DESCRIZIONE1) FROM ANAMAG WHERE CODICE='STI-303-F100'")
                  .toString(),
              "8|C005|F200|Stivaletto Arno in vitello");
    // The fields stay: the same creation again is refused.
    fDialogs->Clear();
    // No answer is queued: the duplicate check refuses before the question is asked.
    f.ButtonCrea->click();
    EXPECT_EQ(fDialogs->Texts(), QStringList{"Operazione non consentita\r\nCodice articolo "
                                             "\"STI-303-F100\" già presente"});
}

// A creation that fails at its fifth size (the archive refuses that row) leaves none of the
// sizes written before it: the window gives the transaction back, says why, and the same
// creation goes through once the archive takes it.
TEST_P(CreaArtForm, AFailedCreationLeavesNoSizeBehind) {
    // The refusal lasts while PROVA_BLOCCO has a row (a statement already prepared keeps a
    // constraint dropped later: the data, not the schema, lifts it).
    ExecSql(fArchive, "CREATE TABLE PROVA_BLOCCO (X INTEGER)");
    ExecSql(fArchive, "INSERT INTO PROVA_BLOCCO VALUES (1)");
    // The check blocks only size '39', the fifth of D35-42 (35, 36, 37, 38, 39), so four sizes are
    // written before the refusal and must be rolled back.
    ExecSql(fArchive, "ALTER TABLE ANAMAG ADD CONSTRAINT CK_PROVA_TAGLIA CHECK (ESTENSIONE IS "
                      "DISTINCT FROM '39' OR NOT EXISTS (SELECT 1 FROM PROVA_BLOCCO))");
    TFormZelmCreaArt& f = Open();
    Modello(f, 4);
    Numerata(f, "D35-42");
    fDialogs->answers = {true};
    f.ButtonCrea->click();
    // Guards the last() calls below, which need a non-empty list.
    ASSERT_FALSE(fDialogs->shown.empty());
    EXPECT_TRUE(fDialogs->Texts().last().startsWith("Operazione fallita"))
        << fDialogs->Texts().join(" / ").toStdString();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ANAMAG WHERE CODICE='STI-303-F100'").toInt(), 0);

    // Emptying the table lifts the check without changing the schema, so the window's prepared
    // statements keep working.
    ExecSql(fArchive, "DELETE FROM PROVA_BLOCCO");
    fDialogs->Clear();
    fDialogs->answers = {true};
    f.ButtonCrea->click();
    EXPECT_EQ(fDialogs->Texts().last(), "Operazione effettuata");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ANAMAG WHERE CODICE='STI-303-F100'").toInt(), 8);
}

TEST_P(CreaArtForm, TypedCustomerAndMissingNumbering) {
    TFormZelmCreaArt& f = Open();
    Modello(f, 6);
    f.EditCodiceCliente->clear();
    QTest::keyClicks(f.EditCodiceCliente, "C002");
    // Typing starts the timer; the customer is looked up only when it fires, and qWaitFor keeps
    // the event loop turning for up to ten seconds meanwhile.
    EXPECT_TRUE(f.TimerCliente->isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.TimerCliente->isActive(); }, 10000));
    EXPECT_EQ(f.EditSiglaCliente->text(), "NAPOLI CALZ");
    EXPECT_EQ(f.EditRagSocCliente->text(), "Calzature Napoli S.p.A.");
    f.EditCodiceCliente->clear();
    QTest::keyClicks(f.EditCodiceCliente, "C999");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.TimerCliente->isActive(); }, 10000));
    // An unknown code clears the customer fields and leaves no customer object.
    EXPECT_EQ(f.EditSiglaCliente->text(), "");
    EXPECT_EQ(f.Cliente(), nullptr);

    // Numerata has not been called in this case, so the numbering is still unset.
    f.ButtonCrea->click(); // no numbering chosen
    EXPECT_EQ(fDialogs->Texts(),
              QStringList{"Operazione non consentita\r\nNumerata operativa non specificata"});
    fDialogs->Clear();
    Numerata(f, "U36-44");
    fDialogs->answers = {true};
    // U36-44 counts half sizes: 36, 36.5, … 44 is 8 × 2 + 1 = 17 rows.
    f.ButtonCrea->click(); // an unknown customer code: created without a customer
    EXPECT_EQ(fDialogs->Texts().last(), "Operazione effettuata");
    EXPECT_EQ(Value("SELECT COUNT(*) || '|' || COALESCE(MAX(CLIENTE), '-') FROM ANAMAG WHERE "
                    "CODICE='SAN-505-F100'")
                  .toString(),
              "17|-"); // U36-44 has 17 sizes, half sizes included
}

TEST_P(CreaArtForm, ModalUseAnswersOkOrCancel) {
    // A session for user 1; the windows below take it explicitly and have no parent.
    auto session = std::make_unique<TSession>(nullptr, 1);
    {
        TFormZelmCreaArt f(nullptr, session.get());
        // singleShot(0) fires only once EseguiModale's loop is running, so the click arrives while
        // the window is modal.
        QTimer::singleShot(0, [&] { f.ButtonChiudi->click(); });
        EXPECT_EQ(f.EseguiModale(), TFormZelmCreaArt::mrCancel);
    }
    {
        TFormZelmCreaArt f(nullptr, session.get());
        fDialogs->answers = {true};
        QTimer::singleShot(0, [&] {
            Modello(f, 1);
            Numerata(f, "D35-42");
            f.ButtonCrea->click();
        });
        EXPECT_EQ(f.EseguiModale(), TFormZelmCreaArt::mrOk);
        // In modal use the success message is not shown; closing with mrOk stands for it.
        EXPECT_TRUE(fDialogs->Texts().filter("Operazione effettuata").isEmpty());
    }
    // Model 1 with D35-42 gives its 8 sizes.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ANAMAG WHERE CODICE='DEC-101-F100'").toInt(), 8);
}

// The window in the language the user reads: the parameter "Lingua" first, else the locale
// (English only for an English one). The walk is the same in each; what is stored is not
// translated.
TEST_P(CreaArtForm, ItsLanguageIsTheUsersParameterElseTheLocale) {
    struct Caso {
        // The first and last cases set a parameter that contradicts LANG, so the parameter's
        // precedence over the locale is what they check.
        const char* parametro; // nullptr: none
        const char* lang;
        bool inglese;
    } casi[] = {{"Inglese", "it_IT.UTF-8", true},
                {nullptr, "en_GB.UTF-8", true},
                {nullptr, "C.UTF-8", false},
                {"Italiano", "en_GB.UTF-8", false}};
    TIBDatabase utenti;
    // The "Lingua" parameter lives in the user database, not in the archive.
    utenti.SetDatabaseName(fHost.Connection(fHost.userDb));
    utenti.Open();
    const QByteArray lang = qgetenv("LANG");
    int articolo = 0;
    for (const Caso& c : casi) {
        // Failure messages name the LANG of the failing case.
        SCOPED_TRACE(c.lang);
        // Deleted every time so one case's parameter does not carry over into a case without one.
        ExecSql(utenti, "DELETE FROM TABTREBON WHERE UTENTE=1 AND PARAMETRO='Lingua'");
        if (c.parametro)
            ExecSql(utenti, QStringLiteral("INSERT INTO TABTREBON (UTENTE, INTESTAZIONE, "
                                           "PARAMETRO, VALORE, PROGRESSIVO) VALUES (1, "
                                           "'CALZATURIFICIO BRENTA', 'Lingua', '%1', 9)")
                                .arg(QLatin1String(c.parametro)));
        // Set before Open, as the window's language is taken when it is built.
        qputenv("LANG", c.lang);
        TFormZelmCreaArt& f = Open();
        EXPECT_EQ(f.windowTitle(), c.inglese ? "Item creation - Company: CALZATURIFICIO BRENTA - "
                                               "User: Mario Rossi"
                                             : "Creazione articoli - Ditta: CALZATURIFICIO "
                                               "BRENTA - Utente: Mario Rossi");
        EXPECT_EQ(f.ButtonCrea->text(), c.inglese ? "Create" : "Crea");
        EXPECT_EQ(f.ButtonSelezModello->text(), c.inglese ? "Choose model" : "Selez. modello");
        if (c.inglese) {
            QDir().mkpath(ZELM_SCREENSHOT_DIR);
            f.grab().save(ZELM_SCREENSHOT_DIR "/creaart-en.png");
        }
        // Keyboard only: the numbering is missing, then given, and the creation confirmed.
        Modello(f, 6);
        // A distinct code per case: reusing one would make the second creation refused as already
        // present.
        f.EditCodiceArticolo->setText(QStringLiteral("LINGUA-%1").arg(++articolo));
        f.ButtonCrea->setFocus();
        // Space on the focused button clicks it, as a keyboard user would.
        QTest::keyClick(f.ButtonCrea, Qt::Key_Space);
        EXPECT_EQ(fDialogs->Texts(),
                  QStringList{c.inglese ? "Operation not allowed\r\nSize range not given"
                                        : "Operazione non consentita\r\nNumerata operativa non "
                                          "specificata"});
        fDialogs->Clear();
        Numerata(f, "D35-42");
        fDialogs->answers = {true};
        QTest::keyClick(f.ButtonCrea, Qt::Key_Space);
        EXPECT_EQ(fDialogs->Texts(),
                  (QStringList{c.inglese ? "Create the item in every size of the size range?"
                                         : "Effettuare la creazione dell'articolo nelle varie "
                                           "taglie previste dalla numerata operativa?",
                               c.inglese ? "Done" : "Operazione effettuata"}));
        fDialogs->Clear();
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM ANAMAG WHERE CODICE='LINGUA-%1'")
                            .arg(articolo))
                      .toInt(),
                  8);
        // Deleted and flushed so the next case's Open builds a fresh window in its own language.
        delete fForm.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Restores the LANG that main set, so later tests still get the Italian texts.
    qputenv("LANG", lang);
    utenti.Close();
}
