// A clerk who never touches the mouse: the model-sheet window opened through the entry point,
// worked with keys alone (Tab, arrows, typing, Enter, Space, Alt+letter, Ctrl+S, Esc), the
// window's own message boxes and dialogs answered with keys too; each step checked against the
// rows it stored. The same day in Italian and in English (by the locale and by the user's
// parameter): the buttons' letters are the language's, what is stored is the same.
#include "HostLoader.h"

#include "framework/db/IBDatabase.h"

#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

namespace {
const QString kDescrizione = QStringLiteral("Cucitura doppia ");

QWidget* Focus() {
    return QApplication::focusWidget();
}

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* target = Focus() ? Focus() : QApplication::activeWindow();
    ASSERT_NE(target, nullptr) << "nothing has the keyboard";
    QTest::keyClick(target, key, modifiers);
    QCoreApplication::processEvents();
}

/// Types `text` one key at a time into whatever holds the keyboard (a cell opens its editor on
/// the first key, the rest go to the editor).
void Type(const QString& text) {
    for (const QChar ch : text) {
        QWidget* target = Focus() ? Focus() : QApplication::activeWindow();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, ch.toLatin1());
    }
    QCoreApplication::processEvents();
}

/// Whether a button of a visible window is shown pressed (an Alt+letter's moment before it acts).
bool AnyButtonDown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                if (b->isDown())
                    return true;
    return false;
}

/// A button's Alt+letter: the button shows itself pressed for a moment, then acts.
void Alt(char letter) {
    Key(Qt::Key(Qt::Key_A + (letter - 'a')), Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return !AnyButtonDown(); }, 10000));
    QCoreApplication::processEvents();
}

/// Presses Tab until `target` has the keyboard; false when it never comes.
bool TabTo(QWidget* target, int presses = 80) {
    for (int i = 0; i < presses && Focus() != target; ++i)
        Key(Qt::Key_Tab);
    return Focus() == target;
}

QString Describe(QWidget* w) {
    if (!w)
        return QStringLiteral("(nessuno)");
    return QStringLiteral("%1 %2 in %3")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
             w->parentWidget() ? w->parentWidget()->objectName() : QString());
}
} // namespace

/// A language the walk runs in: how the session chooses it, and the buttons' Alt letters.
struct TLinguaGiro {
    const char* nome;
    const char* lang;      ///< LANG for the session
    const char* parametro; ///< the user's "Lingua" parameter; nullptr: none
    bool inglese;
    char modificaScheda, modificaElenco, rilasciaC, rilasciaP, chiudi, si, duplica, elimina,
        calendario, sospendi, nuova, tipo;
};
const TLinguaGiro kLingue[] = {
    {"Italiano", "C.UTF-8", nullptr, false, 'm', 'o', 'c', 'p', 'h', 's', 'd', 'e', 'a', 's', 'n',
     't'},
    {"IngleseDaLocale", "en_GB.UTF-8", nullptr, true, 'e', 'i', 'r', 'p', 'l', 'y', 'd', 'l', 'a',
     's', 'n', 't'},
    {"IngleseDaParametro", "it_IT.UTF-8", "Inglese", true, 'e', 'i', 'r', 'p', 'l', 'y', 'd', 'l',
     'a', 's', 'n', 't'},
};

class KeyboardOnly : public ::testing::TestWithParam<TLinguaGiro> {
protected:
    void SetUp() override {
        fLang = qgetenv("LANG");
        qputenv("LANG", GetParam().lang);
        fHost = ProvisionHostFolder(fFolder.Path("host"));
        if (GetParam().parametro) {
            TIBDatabase utenti;
            utenti.SetDatabaseName(fHost.userDb);
            utenti.Open();
            ExecSql(utenti, QStringLiteral("INSERT INTO TABTREBON (UTENTE, INTESTAZIONE, "
                                           "PARAMETRO, VALORE, PROGRESSIVO) VALUES (1, "
                                           "'CALZATURIFICIO BRENTA', 'Lingua', '%1', 9)")
                                .arg(QLatin1String(GetParam().parametro)));
            utenti.Close();
        }
        fGuard = std::make_unique<THostDirGuard>(fHost.root);
        ASSERT_TRUE(fLoader.Load(ZELM_PLUGIN_PATH)) << fLoader.ErrorString().toStdString();
        fArchive.SetDatabaseName(fHost.archiveDb);
        fArchive.Open();
        // Every modal window the walk meets is answered by the next entry, with keys.
        fWatcher.setInterval(20);
        QObject::connect(&fWatcher, &QTimer::timeout, [this] { AnswerModal(); });
        fWatcher.start();
    }
    void TearDown() override {
        fAnswers.clear(); // a question on closing gets Esc
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fWatcher.stop();
        if (fArchive.Connected())
            fArchive.Close();
        qputenv("LANG", fLang);
    }

    void AnswerModal() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == fAnswered)
            return;
        fAnswered = modal;
        QString text = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            text += QStringLiteral(": ") + box->text();
        fSeen << text;
        if (fAnswers.empty()) {
            fUnexpected << text;
            QTest::keyClick(modal, Qt::Key_Escape);
            if (fWindow && !QApplication::activeModalWidget())
                QApplication::setActiveWindow(fWindow);
            return;
        }
        const auto answer = fAnswers.front();
        fAnswers.pop_front();
        // The dialog has the keyboard, as the window system gives it on a desktop; closed, it
        // gives it back to the window.
        QApplication::setActiveWindow(modal);
        QCoreApplication::processEvents();
        answer(modal);
        if (fWindow && !QApplication::activeModalWidget())
            QApplication::setActiveWindow(fWindow);
    }
    /// The next modal window gets these keys (typed text, then the given keys).
    void ThenDialog(const QString& typed,
                    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys) {
        fAnswers.push_back([typed, keys](QWidget*) {
            Type(typed);
            for (const auto& [k, m] : keys)
                Key(k, m);
        });
    }
    void ThenYes() {
        fAnswers.push_back([si = GetParam().si](QWidget*) { Alt(si); });
    }

    QVariant Value(const QString& sql) { return QueryValue(fArchive, sql); }
    QTabWidget* Notebook() { return fWindow->findChild<QTabWidget*>("Notebook"); }
    QWidget* Panel(const char* name) { return fWindow->findChild<QWidget*>(name); }
    QWidget* InPanel(const char* panel, const char* child) {
        QWidget* p = Panel(panel);
        return p ? p->findChild<QWidget*>(child) : nullptr;
    }
    QAbstractItemView* List() {
        return fWindow->findChild<QWidget*>("FrameRicerca")
            ->findChild<QAbstractItemView*>("ZavoGrid");
    }
    /// The ID of the search list's current row.
    int CurrentId() {
        QAbstractItemView* list = List();
        const QModelIndex i = list->currentIndex();
        return list->model()->index(i.row(), 0).data().toInt();
    }
    /// The search list shows the sheets whose code starts with `code`.
    void FilterCode(const QString& code) {
        ASSERT_TRUE(TabTo(Panel("EditCodice"))) << Describe(Focus()).toStdString();
        Key(Qt::Key_A, Qt::ControlModifier);
        Type(code);
        // The filter follows the keys half a second after the last.
        auto* timer = fWindow->findChild<QTimer*>("TimerFiltri");
        ASSERT_NE(timer, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([timer] { return !timer->isActive(); }, 10000));
        QCoreApplication::processEvents();
        ASSERT_TRUE(TabTo(List())) << Describe(Focus()).toStdString();
    }

    TTestFolder fFolder;
    THostFolder fHost;
    std::unique_ptr<THostDirGuard> fGuard;
    THostLoader fLoader;
    TIBDatabase fArchive;
    QPointer<QWidget> fWindow;
    QTimer fWatcher;
    QPointer<QWidget> fAnswered;
    std::deque<std::function<void(QWidget*)>> fAnswers;
    QStringList fSeen, fUnexpected;
    QByteArray fLang;
};
void PrintTo(const TLinguaGiro& l, std::ostream* os) {
    *os << l.nome;
}
INSTANTIATE_TEST_SUITE_P(, KeyboardOnly, ::testing::ValuesIn(kLingue),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_P(KeyboardOnly, AClerksDayWithoutTheMouse) {
    const TLinguaGiro& l = GetParam();
    ASSERT_TRUE(fLoader.Call("ShowZelmModelFormX", 1, 1)) << fLoader.LastError().toStdString();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            fWindow = w;
    ASSERT_TRUE(fWindow);
    EXPECT_EQ(fWindow->windowTitle(),
              l.inglese ? "Model sheets - Company: CALZATURIFICIO BRENTA - User: Mario Rossi"
                        : "Schede modelli - Ditta: CALZATURIFICIO BRENTA - Utente: Mario Rossi");
    EXPECT_EQ(Notebook()->tabText(0), l.inglese ? "Search" : "Ricerca");
    // What a clerk sees, kept to be looked at: the search page and, below, the card.
    const auto foto = [&](const char* pagina) {
        QDir().mkpath(ZELM_SCREENSHOT_DIR);
        fWindow->grab().save(QStringLiteral(ZELM_SCREENSHOT_DIR "/%1-%2.png")
                                 .arg(QLatin1String(pagina), QLatin1String(l.nome)));
    };
    foto("ricerca");
    QApplication::setActiveWindow(fWindow);
    QCoreApplication::processEvents();
    const int sheets = Value("SELECT COUNT(*) FROM ZELMMODEL").toInt();

    struct TStep {
        const char* what;
        std::function<void()> keys;
        QString sql; // what the archive holds afterwards
        QString expected;
    };
    int duplicate = 0;
    // The operations the history names for the rows `where` picks, each once.
    const auto operazioni = [this](const QString& where) {
        return Value(QStringLiteral("SELECT LIST(OPERAZIONE, ',') FROM (SELECT DISTINCT "
                                    "OPERAZIONE FROM ZELMMODELSTORICO WHERE %1)")
                         .arg(where))
            .toString();
    };
    const TStep steps[] = {
        {"find a sheet by its code and open it with Enter",
         [&] {
             FilterCode("DEC-1");
             Key(Qt::Key_Return);
             EXPECT_EQ(Notebook()->currentIndex(), 1);
             foto("scheda");
         },
         "SELECT CODICE FROM ZELMMODEL WHERE ID=1", "DEC-101"},
        {"modify it: Alt+M, the code retyped",
         [&] {
             Alt(l.modificaScheda);
             ASSERT_TRUE(TabTo(Panel("DBEditCodice"))) << Describe(Focus()).toStdString();
             Key(Qt::Key_A, Qt::ControlModifier);
             Type("KB-101");
         },
         "SELECT CODICE FROM ZELMMODEL WHERE ID=1", "DEC-101"}, // not yet saved
        {"a new detail and two of its sizes",
         [&] {
             ASSERT_TRUE(TabTo(InPanel("FrameDett", "ActionNuovo")))
                 << Describe(Focus()).toStdString();
             ThenDialog("Larghezza pianta", {{Qt::Key_Return, {}}});
             Key(Qt::Key_Space);
             ASSERT_TRUE(TabTo(InPanel("FrameDett", "DBGrid")));
             Key(Qt::Key_Home);
             Key(Qt::Key_Right);
             Type("250");
             Key(Qt::Key_Return);
             Key(Qt::Key_Right);
             Type("255");
             Key(Qt::Key_Return);
         },
         "SELECT COUNT(*) FROM ZELMMODELDETT WHERE IDMODEL=1", "3"},
        {"an option's description",
         [&] {
             ASSERT_TRUE(TabTo(InPanel("FrameOpz", "DBGrid")));
             Key(Qt::Key_Home);
             Key(Qt::Key_Right);
             // 60 keys into a 50-character column: the editor stops at 50, nothing is cut later.
             Type(kDescrizione + QString(60 - kDescrizione.size(), 'x'));
             Key(Qt::Key_Return);
         },
         QString(), QString()},
        {"a preference ticked",
         [&] {
             ASSERT_TRUE(TabTo(InPanel("FramePrefComp", "CheckListBox")));
             Key(Qt::Key_End);
             Key(Qt::Key_Space);
         },
         QString(), QString()},
        {"an annotation, typed in its dialog",
         [&] {
             ASSERT_TRUE(TabTo(InPanel("FrameSto", "ActionNuovo")));
             fAnswers.push_back([tipo = l.tipo](QWidget*) {
                 Type("Provata senza mouse");
                 Alt(tipo);
                 Type("Prototipo");
                 Key(Qt::Key_Return);
             });
             Key(Qt::Key_Space);
         },
         QString(), QString()},
        {"Ctrl+S saves the whole card",
         [&] {
             Key(Qt::Key_S, Qt::ControlModifier);
             EXPECT_EQ(Notebook()->currentIndex(), 0);
             // The list keeps its filter: the new code is not "DEC-1…" any more.
             EXPECT_EQ(List()->model()->rowCount(), 0);
         },
         "SELECT CODICE || ' ' || (SELECT D1 || '/' || D2 FROM ZELMMODELDETT WHERE IDMODEL=1 AND "
         "TIPODETT='Larghezza pianta') || ' ' || (SELECT COUNT(*) FROM ZELMMODELPREFCOMP WHERE "
         "IDMODEL=1) || ' ' || (SELECT COUNT(*) FROM ZELMMODELOPZ WHERE IDMODEL=1 AND "
         "DESCRIZIONE='Cucitura doppia " +
             QString(34, 'x') +
             "') || ' ' || (SELECT TIPOANNOTAZIONE FROM ZELMMODELSTO "
             "WHERE IDMODEL=1 AND ANNOTAZIONE='Provata senza mouse') FROM ZELMMODEL WHERE ID=1",
         "KB-101 250/255 4 1 Prototipo"},
        {"release for sampling: Alt+O, Alt+C, Alt+S(ì), Alt+H",
         [&] {
             FilterCode("KB-1");
             ASSERT_EQ(CurrentId(), 1);
             Alt(l.modificaElenco);
             ThenYes();
             Alt(l.rilasciaC);
             EXPECT_EQ(Notebook()->currentIndex(), 1);
             Alt(l.chiudi);
             EXPECT_EQ(Notebook()->currentIndex(), 0);
         },
         "SELECT STATUSSCHEDA FROM ZELMMODEL WHERE ID=1", "RilasciataC"},
        {"release for production, then a variant of it",
         [&] {
             Alt(l.modificaElenco);
             ThenYes();
             Alt(l.rilasciaP);
             Alt(l.chiudi);
             ThenYes(); // "Creare una nuova variante?"
             Alt(l.modificaElenco);
             EXPECT_EQ(Notebook()->currentIndex(), 1);
             Key(Qt::Key_S, Qt::ControlModifier);
             EXPECT_EQ(Notebook()->currentIndex(), 0);
         },
         "SELECT COUNT(*) || ' ' || MAX(IDVARIANTE) FROM ZELMMODEL WHERE IDMODEL=1", "2 1"},
        {"the variant's history says Variante, the releases theirs",
         [&] {
             EXPECT_EQ(operazioni("ID=1 AND CAMPO='STATUSSCHEDA'"), "Rilascio C,Rilascio P");
             EXPECT_EQ(operazioni("IDMODEL=1 AND IDVARIANTE=1"), "Variante");
         },
         QString(), QString()},
        {"duplicate the current sheet: Alt+D, Ctrl+S",
         [&] {
             Alt(l.duplica);
             EXPECT_EQ(Notebook()->currentIndex(), 1);
             Key(Qt::Key_S, Qt::ControlModifier);
             EXPECT_EQ(Notebook()->currentIndex(), 0);
             duplicate = CurrentId();
             // The duplicate is a model of its own: every row of it was added by "Duplica".
             EXPECT_EQ(operazioni(QStringLiteral("IDMODEL=(SELECT IDMODEL FROM ZELMMODEL WHERE "
                                                 "ID=%1)")
                                      .arg(duplicate)),
                       "Duplica");
         },
         "SELECT COUNT(*) FROM ZELMMODEL", QString::number(sheets + 2)},
        {"delete the duplicate: Alt+E, Alt+S(ì)",
         [&] {
             ASSERT_GT(duplicate, 0);
             ThenYes();
             Alt(l.elimina);
         },
         "SELECT COUNT(*) FROM ZELMMODEL", QString::number(sheets + 1)},
        {"the milestone board: Alt+A, Down, Enter opens that sheet, Esc closes the board",
         [&] {
             Alt(l.calendario);
             QWidget* board = nullptr;
             for (QWidget* w : QApplication::topLevelWidgets())
                 if (w->objectName() == "FormCalendario" && w->isVisible())
                     board = w;
             ASSERT_TRUE(board);
             QApplication::setActiveWindow(board);
             QCoreApplication::processEvents();
             ASSERT_EQ(Describe(Focus()).section(' ', 1, 1), "VistaCalendario")
                 << Describe(Focus()).toStdString();
             Key(Qt::Key_Down);
             Key(Qt::Key_Return);
             EXPECT_EQ(Notebook()->currentIndex(), 1);
             QApplication::setActiveWindow(fWindow);
             Alt(l.chiudi);
             EXPECT_EQ(Notebook()->currentIndex(), 0);
             QApplication::setActiveWindow(board);
             Key(Qt::Key_Escape);
             EXPECT_FALSE(board->isVisible());
             QApplication::setActiveWindow(fWindow);
         },
         QString(), QString()},
        {"suspend another sheet: its code, Alt+S, Alt+S(ì)",
         [&] {
             FilterCode("MOC-2");
             ThenYes();
             Alt(l.sospendi);
         },
         "SELECT STATUSSCHEDA FROM ZELMMODEL WHERE ID=2", "Sospesa"},
        {"a new sheet: Alt+N, its code, Ctrl+S",
         [&] {
             Alt(l.nuova);
             ASSERT_EQ(Notebook()->currentIndex(), 1);
             ASSERT_TRUE(TabTo(Panel("DBEditCodice"))) << Describe(Focus()).toStdString();
             Type("KB-NUOVA");
             Key(Qt::Key_S, Qt::ControlModifier);
             EXPECT_EQ(Notebook()->currentIndex(), 0);
             const int id = Value("SELECT ID FROM ZELMMODEL WHERE CODICE='KB-NUOVA'").toInt();
             ASSERT_GT(id, 0);
             EXPECT_EQ(operazioni(QStringLiteral("ID=%1").arg(id)), "Nuova");
         },
         QString(), QString()},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.keys();
        QCoreApplication::processEvents();
        EXPECT_TRUE(fAnswers.empty()) << "a dialog did not come";
        fAnswers.clear();
        EXPECT_EQ(fUnexpected, QStringList()) << fSeen.join(" | ").toStdString();
        fUnexpected.clear();
        if (!step.sql.isEmpty())
            EXPECT_EQ(Value(step.sql).toString(), step.expected) << fSeen.join(" | ").toStdString();
        if (HasFatalFailure())
            return;
    }
    EXPECT_EQ(
        Value(QStringLiteral("SELECT COUNT(*) FROM ZELMMODEL WHERE ID=%1").arg(duplicate)).toInt(),
        0);
    // The questions in the walk's language; the history's operations were stored as always.
    const QString visti = fSeen.join(QStringLiteral(" | "));
    for (const char* attesa :
         {l.inglese ? "Confirm: Release the sheet (sample)?"
                    : "Conferma: Rilasciare la scheda (campione)?",
          l.inglese ? "Create a new variant?" : "Creare una nuova variante?",
          l.inglese ? "Delete the current sheet?" : "Eliminare la scheda corrente?"})
        EXPECT_TRUE(visti.contains(QString::fromUtf8(attesa))) << attesa << "\n"
                                                               << visti.toStdString();
}
