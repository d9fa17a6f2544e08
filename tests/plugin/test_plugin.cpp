// The plug-in as the host reaches it: loaded by path, entry points called by name, windows
// opened offscreen, closed by the user and destroyed with their sessions and connections.
#include "HostLoader.h"

#include "framework/db/IBDatabase.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

// initTestCase provisions one host folder and loads the plug-in once, so all test functions share
// the databases and the loader. Each must leave no window or connection behind, because later
// counts expect none.
class TestPlugin : public QObject {
    Q_OBJECT

    TTestFolder fFolder;
    // Paths of the host root, the user database and the archive.
    THostFolder fHost;
    std::unique_ptr<THostDirGuard> fGuard;
    THostLoader fLoader;
    TIBDatabase fWatch, fWatchArchive; // connections of the test's own, to count the others

    // Counts user attachments other than this connection: CURRENT_CONNECTION leaves out the
    // watcher itself, and MON$SYSTEM_FLAG = 0 leaves out the server's own attachments.
    static int Others(TIBDatabase& db) {
        return QueryValue(db, "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE "
                              "MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0")
            .toInt();
    }
    /// Connections open on the user database and the archive, besides the test's own.
    int Attachments() { return Others(fWatch) + Others(fWatchArchive); }
    // Only visible top-level widgets count; a hidden one that still exists is left out.
    QList<QWidget*> Windows() {
        QList<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                out << w;
        return out;
    }
    // Runs the deleteLater deletions first, so that a closed window and its connections are gone
    // before the test counts them.
    static void Flush() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase() {
        fHost = ProvisionHostFolder(fFolder.Path("host"));
        fGuard = std::make_unique<THostDirGuard>(fHost.root);
        // Nothing can run without the plug-in; on failure the loader's ErrorString is reported.
        QVERIFY2(fLoader.Load(ZELM_PLUGIN_PATH), qPrintable(fLoader.ErrorString()));
        // The watchers connect only after the load; Others leaves each watcher out of its own
        // count.
        fWatch.SetDatabaseName(fHost.userDb);
        fWatch.Open();
        fWatchArchive.SetDatabaseName(fHost.archiveDb);
        fWatchArchive.Open();
    }

    // Each row gives the entry point, the user passed to it and the caption its window must show.
    void entryPointOpensItsWindow_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("utente");
        QTest::addColumn<QString>("caption");
        QTest::newRow("schede") << "ShowZelmModelFormX" << 1
                                << "Schede modelli - Ditta: CALZATURIFICIO BRENTA - Utente: Mario "
                                   "Rossi";
        QTest::newRow("import") << "ShowImpXlsHelvoFormX" << 2
                                << "Acquisizione xls helvo - Ditta: CALZATURIFICIO BRENTA - "
                                   "Utente: Giulia Bianchi";
        QTest::newRow("articoli") << "ShowZelmCreaArtFormX" << 3
                                  << "Creazione articoli - Ditta: CALZATURIFICIO BRENTA - Utente: "
                                     "Luca Ferri";
    }

    void entryPointOpensItsWindow() {
        QFETCH(QString, entry);
        QFETCH(int, utente);
        QFETCH(QString, caption);
        const int before = Attachments();
        // The last argument, 1, is the same number the host log row is looked up by as IDFINESTRA
        // below.
        QVERIFY2(fLoader.Call(entry, utente, 1), qPrintable(fLoader.LastError()));
        QCOMPARE(Windows().size(), 1);
        QPointer<QWidget> window = Windows().first();
        QCOMPARE(window->windowTitle(), caption);
        // A window opens two connections of its own: the user database and the archive.
        QCOMPARE(Attachments(), before + 2); // user database and archive
        QVERIFY(QueryValue(fWatch, "SELECT HANDLEFINESTRA FROM SELBALOGFUNZ WHERE IDFINESTRA=1")
                    .isValid());
        // A screenshot named after the entry point, saved in the working directory.
        window->grab().save(QStringLiteral("%1.png").arg(entry));

        window->close();
        Flush();
        // The QPointer is null only if the window was deleted, not merely hidden.
        QVERIFY(window.isNull());
        QCOMPARE(Attachments(), before);
    }

    void twoWindowsLiveIndependently() {
        // The same entry point twice, with windows numbered 1 and 2.
        QVERIFY(fLoader.Call("ShowZelmModelFormX", 1, 1));
        QVERIFY(fLoader.Call("ShowZelmModelFormX", 1, 2));
        QCOMPARE(Windows().size(), 2);
        QPointer<QWidget> first = Windows()[0];
        QPointer<QWidget> second = Windows()[1];
        first->close();
        Flush();
        QVERIFY(first.isNull());
        QVERIFY(!second.isNull());
        QCOMPARE(Attachments(), 2);                   // the second window's two connections
        second->move(second->pos() + QPoint(15, 15)); // still alive and working
        second->close();
        Flush();
        QVERIFY(second.isNull());
        // Both windows are gone, so no connection remains; this relies on the earlier functions
        // leaving none.
        QCOMPARE(Attachments(), 0);
    }

    void unknownUserLeavesNoWindow() {
        const int before = QApplication::topLevelWidgets().size();
        // User 77 does not exist, so the call fails with that message.
        QVERIFY(!fLoader.Call("ShowZelmModelFormX", 77, 1));
        QCOMPARE(fLoader.LastError(), QStringLiteral("Utente 77 non trovato"));
        Flush();
        QCOMPARE(QApplication::topLevelWidgets().size(), before);
        QCOMPARE(Attachments(), 0);
        QVERIFY(fLoader.Call("ShowZelmCreaArtFormX", 1, 1)); // the next call starts clean
        QCOMPARE(fLoader.LastError(), QString());
        // Closes the window the clean call just opened.
        QApplication::closeAllWindows();
        Flush();
    }

    void failedHandleReportLeavesNothingAttached() {
        // The host's log refuses the handle: the window is never built, and its session with
        // both connections goes with it.
        ExecSql(fWatch, "CREATE EXCEPTION LOG_RIFIUTATO 'log rifiutato'");
        // The trigger makes every update of SELBALOGFUNZ raise the exception, so the handle report
        // fails.
        ExecSql(fWatch, "CREATE TRIGGER RIFIUTA_HANDLE FOR SELBALOGFUNZ BEFORE UPDATE AS "
                        "BEGIN EXCEPTION LOG_RIFIUTATO; END");
        const int windows = QApplication::topLevelWidgets().size();
        const bool opened = fLoader.Call("ShowZelmModelFormX", 1, 1);
        const QString error = fLoader.LastError();
        Flush();
        // Counted before the trigger and exception are dropped; the checks come after the cleanup,
        // because a failing check returns from the function.
        const int attached = Attachments();
        ExecSql(fWatch, "DROP TRIGGER RIFIUTA_HANDLE");
        ExecSql(fWatch, "DROP EXCEPTION LOG_RIFIUTATO");
        QVERIFY(!opened);
        QVERIFY2(error.contains("log rifiutato"), qPrintable(error));
        QCOMPARE(QApplication::topLevelWidgets().size(), windows);
        QCOMPARE(attached, 0);
    }

    void failedListAtShowLeavesNothingAttached() {
        // The sheets' list fails while the window is shown: no window stays, no connection.
        ExecSql(fWatchArchive, "ALTER TABLE ZELMMODEL ADD GUASTO COMPUTED BY (1 / 0)");
        const int windows = QApplication::topLevelWidgets().size();
        const bool opened = fLoader.Call("ShowZelmModelFormX", 1, 1);
        const QString error = fLoader.LastError();
        Flush();
        const int attached = Attachments();
        const int left = QApplication::topLevelWidgets().size();
        // Dropped before the checks, so a failure cannot leave ZELMMODEL unreadable for the
        // functions that follow.
        ExecSql(fWatchArchive, "ALTER TABLE ZELMMODEL DROP GUASTO");
        QVERIFY(!opened);
        QVERIFY2(!error.isEmpty(), "no error reported");
        QCOMPARE(left, windows);
        QCOMPARE(attached, 0);
    }

    void anOlderEmbeddedArchiveIsUpgradedAndSaidOnce() {
        // The archive as the previous version left it: its last step not applied.
        ExecSql(fWatchArchive, "DELETE FROM ZELMSCHEMA WHERE VERSIONE = 6");
        QString said;
        // The notice comes as the window's first event, modal: answered as a user would.
        QTimer answer;
        // Every 20 ms the timer looks for a modal message box; it records the box's text and
        // accepts it.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                said = box->text();
                box->accept();
            }
        });
        answer.start(20);
        QVERIFY2(fLoader.Call("ShowZelmModelFormX", 1, 1), qPrintable(fLoader.LastError()));
        QVERIFY(QTest::qWaitFor([&] { return !said.isEmpty(); }, 15000));
        // The notice names both versions and the path of the copy under the host's "copie" folder.
        QVERIFY2(said.startsWith("L'archivio è stato aggiornato dalla versione 5 alla 6; la copia "
                                 "di prima è " +
                                 fHost.root + "/copie/archivio-v5-"),
                 qPrintable(said));
        // The upgrade has put version 6 back into ZELMSCHEMA.
        QCOMPARE(QueryValue(fWatchArchive, "SELECT MAX(VERSIONE) FROM ZELMSCHEMA").toInt(), 6);
        QApplication::closeAllWindows();
        Flush();
        // Once: the next window finds it up to date and says nothing.
        said.clear();
        QVERIFY(fLoader.Call("ShowZelmModelFormX", 1, 1));
        Flush();
        // The second window gets 200 ms; the timer would have recorded any notice in that time.
        QTest::qWait(200);
        QCOMPARE(said, QString());
        QApplication::closeAllWindows();
        Flush();
    }

    void unknownEntryPointIsReported() {
        // An unknown entry point fails, and the error names it.
        QVERIFY(!fLoader.Call("ShowNienteX", 1, 1));
        QVERIFY(fLoader.LastError().contains("ShowNienteX"));
    }
};

QTEST_MAIN(TestPlugin)
#include "test_plugin.moc"
