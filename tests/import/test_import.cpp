// The workbook import through the real office and a real archive: workbooks written by the
// office as the source system lays them out, imported, logged, refused; folders; pictures.
#include "WorkbookFixture.h"
#include "import/FotoXls.h"
#include "import/ImportXls.h"

#include "control/office/OfficeSuite.h"
#include "framework/core/ScopeExit.h"
#include "framework/db/DatabaseError.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"

#include "HostDb.h"
#include "SiteRoles.h"
#include "framework/core/IniFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>

namespace {
// A solid-colour RGB32 image, used both as a picture put into workbooks and as input for the
// thumbnail sizes.
QImage Picture(int w, int h, Qt::GlobalColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}
} // namespace

// Provisions the demo host, opens its archive and builds an importer for user 1 with working and
// program folders inside the test folder; the suite runs only on embedded archives.
class ImportXls : public DbModeTest {
protected:
    void SetUp() override {
        DbModeTest::SetUp();
        if (IsSkipped())
            return;
        fHost = ProvisionDemo();
        fArchive.SetDatabaseName(fHost.Connection(fHost.archiveDb));
        fArchive.Open();
        // The importer is built on the open archive, which is why TearDown drops it before closing
        // that archive.
        fImport =
            std::make_unique<TImportXls>(fArchive, 1, fFolder.Path("tmp"), fFolder.Path("bin"));
    }
    void TearDown() override {
        fImport.reset();
        if (fArchive.Connected())
            fArchive.Close();
    }
    // One value from the fixture's own archive connection.
    QVariant Value(const QString& sql) { return QueryValue(fArchive, sql); }
    /// A second connection to the archive, as another user's.
    std::unique_ptr<TIBDatabase> AltraConnessione() {
        // A separate connection on the same archive: its uncommitted transactions are invisible to
        // the importer's connection, which lets tests stand in for another user importing at the
        // same moment.
        auto other = std::make_unique<TIBDatabase>();
        other->SetDatabaseName(fHost.Connection(fHost.archiveDb));
        other->Open();
        return other;
    }
    // The log's outcomes in ID order as "ESITO:NOMEFILE:NOTE", joined by " | "; a NULL note shows
    // as empty, so a clean import reads "OK:modello.xls:".
    QString Esiti() {
        return Value("SELECT LIST(ESITO || ':' || NOMEFILE || ':' || COALESCE(CAST(NOTE AS "
                     "VARCHAR(200)), ''), ' | ') FROM (SELECT * FROM ZELMLOGIMPXLS ORDER BY ID)")
            .toString();
    }

    THostFolder fHost;
    TIBDatabase fArchive;
    std::unique_ptr<TImportXls> fImport;
};
INSTANTIATE_TEST_SUITE_P(, ImportXls, ::testing::Values(DbMode::Embedded), DbModeName);

// The standard workbook written by the fixture becomes one sheet with its detail, option and
// preference rows; importing it again, elsewhere, or a file that is missing gives the outcomes
// logged at the end.
TEST_P(ImportXls, AWorkbookBecomesASheetWithItsRows) {
    QDir().mkpath(fFolder.Path("uno"));
    const QString path = fFolder.Path("uno/modello.xls");
    Scrivi(path);
    const TEsitoXls esito = fImport->Importa(path);
    ASSERT_EQ(esito.esito, "OK") << esito.note.toStdString();
    // MAX(ID) is the sheet just imported, as nothing else writes to this archive during the test.
    const int id = Value("SELECT MAX(ID) FROM ZELMMODEL").toInt();
    const int idModel =
        Value(QStringLiteral("SELECT IDMODEL FROM ZELMMODEL WHERE ID=%1").arg(id)).toInt();
    // QRCODE is "M", the model's IDMODEL padded to seven digits, then "V000": IDMODEL 42 gives
    // M0000042V000. TAGLIAOPERATIVA must be the code of the operative size whose first description
    // is "36", and a missing sample confirmation date shows as "-".
    EXPECT_EQ(
        Value(QStringLiteral(
                  "SELECT QRCODE || '|' || CODICECLIENTE || '|' || SIGLACLIENTE || '|' || "
                  "DATA || '|' || DATAPROTOTIPO || '|' || COALESCE(DATACONFERMACAMPIONE, "
                  "'-') || '|' || STAGIONE || '|' || TIPO || '|' || MODOLAVORAZIONE || '|' || "
                  "MODELLO || '|' || LINEA || '|' || INDUSTRIALIZZATORE || '|' || NOTEVARIE "
                  "|| '|' || TAGLIAOPERATIVA || '|' || SETOPZIONILAVORAZ || '|' || "
                  "SETPREFERENZECOMPONENTI || '|' || NOMEFILE || '|' || IDVARIANTE || '|' "
                  "|| COALESCE(STATUSSCHEDA, '-') FROM ZELMMODEL WHERE ID=%1")
                  .arg(id))
            .toString(),
        QStringLiteral("M%1V000|C001|MILANO MODA|2024-03-12|2024-02-01|-|PE 2025|Donna|"
                       "Montato|Aurora|Classica|Mario Rossi|Nota varia|%2|1|1|modello.xls|0|-")
            .arg(idModel, 7, 10, QLatin1Char('0'))
            .arg(Value("SELECT FIRST 1 CODICE FROM TAGLIEOPERATIVE WHERE DESCRIZIONE1='36'")
                     .toString()));
    // The folder is stored with native separators and a trailing "/", the same form the claim
    // tests below build by hand.
    EXPECT_EQ(
        Value(QStringLiteral("SELECT PERCORSOFILE FROM ZELMMODEL WHERE ID=%1").arg(id)).toString(),
        QDir::toNativeSeparators(fFolder.Path("uno")) + "/");
    // Each detail row as its type, a colon, its first four cells run together and the fifth or
    // "-"; two rows are expected, separated by a space.
    EXPECT_EQ(Value(QStringLiteral("SELECT LIST(TIPODETT || ':' || D1 || D2 || D3 || D4 || "
                                   "COALESCE(D5, '-'), ' ') FROM ZELMMODELDETT WHERE IDMODEL=%1")
                        .arg(idModel))
                  .toString(),
              "TOMAIA:X.X.- ALTEZZA:45454546-");
    // The option set chosen by the workbook gives six option rows under option set 1.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM ZELMMODELOPZ WHERE IDMODEL=%1 AND "
                                   "IDOPZIONE=1")
                        .arg(idModel))
                  .toInt(),
              6);
    // The two component preferences, in the order the workbook lists them.
    EXPECT_EQ(Value(QStringLiteral("SELECT LIST(ETICHETTA, ',') FROM ZELMMODELPREFCOMP WHERE "
                                   "IDMODEL=%1")
                        .arg(idModel))
                  .toString(),
              "Pelle vitello,Gomma antiscivolo");

    // Twice: already imported, nothing more written; the same workbook elsewhere: imported.
    EXPECT_EQ(fImport->Importa(path).esito, "FILE GIA ACQUISITO");
    // The same workbook copied to another folder is a new one to the importer, as the folder is
    // part of what marks a workbook as acquired.
    QDir().mkpath(fFolder.Path("due"));
    QFile::copy(path, fFolder.Path("due/modello.xls"));
    EXPECT_EQ(fImport->Importa(fFolder.Path("due/modello.xls")).esito, "OK");
    EXPECT_EQ(fImport->Importa(fFolder.Path("due/manca.xls")).esito, "FILE MANCANTE");
    // Every attempt is logged, refusals and missing files included, in the order they ran.
    EXPECT_EQ(Esiti(), "OK:modello.xls: | FILE GIA ACQUISITO:modello.xls: | OK:modello.xls: | "
                       "FILE MANCANTE:manca.xls:");
}

// The claims against double imports never switch themselves off: an archive kept from before
// them gains the table when it is provisioned again, and an importer whose user has no rights on
// it refuses to start, saying what the administrator must run.
TEST_P(ImportXls, ClaimsAreThereOrTheImporterRefusesToStart) {
    // The importer is dropped before its claims table is removed and the archive is closed.
    fImport.reset();
    // An archive at the first step: before the claims.
    ExecSql(fArchive, "DROP TABLE ZELMIMPXLSLOCK");
    // With the schema rows from version 2 on deleted and the table gone, the archive looks as it
    // was at its first step.
    ExecSql(fArchive, "DELETE FROM ZELMSCHEMA WHERE VERSIONE >= 2");
    fArchive.Close();
    // Provisioning the same folder again must bring the claims table back while keeping the sheets
    // already stored.
    ProvisionHostFolder(fFolder.Path("host"), true, false);
    fArchive.Open();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                    "'ZELMIMPXLSLOCK'")
                  .toInt(),
              1);
    EXPECT_GT(Value("SELECT COUNT(*) FROM ZELMMODEL").toInt(), 0); // the data kept

    // A site user with rights on everything but the claims.
    ExecSql(fArchive,
            "EXECUTE BLOCK AS DECLARE n VARCHAR(63); BEGIN "
            "FOR SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
            "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$RELATION_NAME <> 'ZELMIMPXLSLOCK' INTO :n DO "
            "EXECUTE STATEMENT 'GRANT ALL ON \"' || n || '\" TO USER IMPIEGATO'; "
            "FOR SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE "
            "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :n DO "
            "EXECUTE STATEMENT 'GRANT USAGE ON SEQUENCE \"' || n || '\" TO USER IMPIEGATO'; END");
    // A second connection logged in as the site user that got every right except on the claims
    // table.
    TIBDatabase clerk;
    clerk.SetDatabaseName(fHost.Connection(fHost.archiveDb));
    clerk.Params << "user_name=IMPIEGATO"
                 << "password=segreta";
    clerk.Open();
    // The constructor must refuse by itself with the importer's message naming the provisioning
    // command; an engine error reaching the test instead counts as a failure.
    try {
        TImportXls refused(clerk, 1, fFolder.Path("tmp"), fFolder.Path("bin"));
        ADD_FAILURE() << "started without rights on the claims";
    } catch (const EDatabaseError& e) {
        ADD_FAILURE() << e.what();
    } catch (const EZavoError& e) {
        EXPECT_TRUE(e.Message().startsWith("Importazione non disponibile: l'utente dell'archivio "
                                           "non ha i diritti sulla tabella ZELMIMPXLSLOCK"))
            << e.what();
        EXPECT_TRUE(e.Message().contains("zelm-provision CARTELLA --aggiorna")) << e.what();
    }
    ExecSql(fArchive, "GRANT ALL ON ZELMIMPXLSLOCK TO USER IMPIEGATO");
    // The grant takes effect only on a new connection, hence the close and reopen before trying
    // again.
    clerk.Close(); // rights are read when a connection opens
    clerk.Open();
    // Built and discarded at once: only the constructor's check on the claims is exercised.
    EXPECT_NO_THROW(TImportXls(clerk, 1, fFolder.Path("tmp"), fFolder.Path("bin")));
    clerk.Close();
}

// A workbook that leaves its header texts empty, a detail row without its label, options
// without descriptions and dates missing or ":": every column of the sheet and its rows read back
// with its NULL-ness. A text the import fills from a cell is an empty text when the cell is
// empty (the host suite's programs tell '' from NULL); a date missing, the columns the import
// leaves alone and the sizes past a row's values are NULL.
TEST_P(ImportXls, EmptyCellsAreStoredAsTheImportWritesThem) {
    // Cells are cleared by column and row as the list's own notes name them; the import must still
    // succeed and each column is compared against its expected NULL-ness.
    const QString path = fFolder.Path("vuote.xls");
    Scrivi(path, [](TSpreadsheet& doc) {
        for (const auto& [col, row] : std::initializer_list<std::pair<int, int>>{
                 {2, 1},
                 {3, 1},
                 {5, 1},
                 {6, 1}, // LAVORAZIONE, CODICE, TACCO, PLATO
                 {1, 3}, // STAGIONE (the sizes' label stays)
                 {1, 7},
                 {1, 8},
                 {1, 9},
                 {1, 11}, // TIPO, LAVORAZ., MODELLO, LINEA
                 {2, 19},
                 {1, 62}, // INDUSTRIALIZZATORE, VARIE
                 {4, 0},  // the label FORMA itself: its value is missing
                 {0, 6}}) // the label of the row ALTEZZA
            doc.SetString(col, row, QString());
    });
    const TEsitoXls esito = fImport->Importa(path);
    ASSERT_EQ(esito.esito, "OK") << esito.note.toStdString();
    const int id = Value("SELECT MAX(ID) FROM ZELMMODEL").toInt();
    const int idModel =
        Value(QStringLiteral("SELECT IDMODEL FROM ZELMMODEL WHERE ID=%1").arg(id)).toInt();
    // Marker standing for NULL in the texts compared below.
    const QString kNull = QStringLiteral("<NULL>");
    // Lists one column of a table's matching rows in ID order, joined by "|", with NULL shown as
    // the marker and the value cast to text so blob notes compare too: two detail rows with no
    // fifth size give "<NULL>|<NULL>".
    const auto stored = [&](const QString& table, const QString& column, const QString& where) {
        return Value(QStringLiteral("SELECT LIST(COALESCE(CAST(%2 AS VARCHAR(300)), '<NULL>'), "
                                    "'|') FROM (SELECT %2 FROM %1 WHERE %3 ORDER BY ID)")
                         .arg(table, column, where))
            .toString();
    };
    // Sheet columns are selected by the sheet's ID, the child tables by the model's IDMODEL.
    const QString sheet = QStringLiteral("ID=%1").arg(id);
    const QString model = QStringLiteral("IDMODEL=%1").arg(idModel);
    // One expected text per table and column: "" where the import wrote an empty text from an
    // empty cell, the marker where it wrote NULL or left the column alone.
    const struct {
        const char* table;
        const char* column;
        QString expected;
    } cases[] = {
        {"ZELMMODEL", "IDVARIANTE", "0"},
        {"ZELMMODEL", "DATAVARIANTE", kNull},
        {"ZELMMODEL", "CODICECLIENTE", "C001"},
        {"ZELMMODEL", "SIGLACLIENTE", "MILANO MODA"},
        {"ZELMMODEL", "LAVORAZIONE", ""},
        {"ZELMMODEL", "CODICE", ""},
        {"ZELMMODEL", "FORMA", ""},
        {"ZELMMODEL", "TACCO", ""},
        {"ZELMMODEL", "PLATO", ""},
        {"ZELMMODEL", "\"DATA\"", "2024-03-12"},
        {"ZELMMODEL", "STAGIONE", ""},
        {"ZELMMODEL", "TIPO", ""},
        {"ZELMMODEL", "MODOLAVORAZIONE", ""},
        {"ZELMMODEL", "MODELLO", ""},
        {"ZELMMODEL", "LINEA", ""},
        {"ZELMMODEL", "INDUSTRIALIZZATORE", ""},
        {"ZELMMODEL", "DATAPROTOTIPO", "2024-02-01"},
        {"ZELMMODEL", "DATACONFERMAPROTOTIPO", kNull},
        {"ZELMMODEL", "DATACAMPIONE", kNull},
        {"ZELMMODEL", "DATACONFERMACAMPIONE", kNull}, // ":"
        {"ZELMMODEL", "DATASFILATA", kNull},
        {"ZELMMODEL", "DATACONFERMAPRODUZIONE", kNull},
        {"ZELMMODEL", "NOTEVARIE", ""},
        {"ZELMMODEL", "NOTECUOIO", ""},
        {"ZELMMODEL", "NOTECAMP", ""},
        {"ZELMMODEL", "STATUSSCHEDA", kNull},
        {"ZELMMODEL", "NOMEFILE", "vuote.xls"},
        {"ZELMMODEL", "SETOPZIONILAVORAZ", "1"},
        {"ZELMMODEL", "SETPREFERENZECOMPONENTI", "1"},
        {"ZELMMODELDETT", "TIPODETT", "TOMAIA|"},
        {"ZELMMODELDETT", "D2", ".|45"},
        {"ZELMMODELDETT", "D4", ".|46"},
        {"ZELMMODELDETT", "D5", kNull + "|" + kNull},
        {"ZELMMODELOPZ", "ETICHETTA", "Cucitura tomaia|FODERA|Sottopiede|Suola|Tacco|Bordo"},
        {"ZELMMODELOPZ", "DESCRIZIONE", "Doppia|||||"},
        {"ZELMMODELPREFCOMP", "ETICHETTA", "Pelle vitello|Gomma antiscivolo"},
    };
    // ZELMMODEL is filtered by the sheet, every other table by the model.
    for (const auto& c : cases) {
        const QString table = QLatin1String(c.table);
        EXPECT_EQ(stored(table, QLatin1String(c.column), table == "ZELMMODEL" ? sheet : model),
                  c.expected)
            << c.table << "." << c.column;
    }
}

// An archive kept from the versions that stored an imported sheet's empty texts as NULL gets them
// back as empty texts when it is provisioned again, once: only the sheets the import's log names,
// not a sheet made on the card that refers to a workbook of the same kind.
TEST_P(ImportXls, AKeptArchiveGetsTheImportedSheetsEmptyTextsBack) {
    // An imported sheet and a demo sheet are both given NULL texts; only the one named in the
    // import log may be mended by provisioning again.
    const QString path = fFolder.Path("modello.xls");
    Scrivi(path);
    ASSERT_EQ(fImport->Importa(path).esito, "OK");
    const int imported = Value("SELECT MAX(ID) FROM ZELMMODEL").toInt();
    // Stands in for the old storing: the imported sheet's empty FORMA and NOTECUOIO become NULL.
    ExecSql(fArchive, QStringLiteral("UPDATE ZELMMODEL SET FORMA = NULL, NOTECUOIO = NULL WHERE "
                                     "ID = %1")
                          .arg(imported));
    // Demo sheet 1 is made to look like an import of the same workbook, from another folder, yet
    // it has no row in the import log.
    ExecSql(fArchive, QStringLiteral("UPDATE ZELMMODEL SET FORMA = NULL, NOMEFILE = 'modello.xls', "
                                     "PERCORSOFILE = 'C:\\altrove\\' WHERE ID = 1"));
    // An archive from before the mend: its fourth step and those after it not applied.
    ExecSql(fArchive, "DELETE FROM ZELMSCHEMA WHERE VERSIONE >= 4");
    // The importer and the connection are released before the folder is provisioned again.
    fImport.reset();
    fArchive.Close();
    // The returned list names each step applied; step 4 must report exactly one sheet corrected,
    // the imported one.
    const THostFolder kept = ProvisionHostFolder(fFolder.Path("host"), true, false);
    ASSERT_FALSE(kept.aggiornamenti.isEmpty());
    EXPECT_EQ(kept.aggiornamenti.first(),
              "4: testi vuoti delle schede importate registrati come NULL riportati a testi "
              "vuoti (1 scheda corretta)");
    fArchive.Open();
    const auto forma = [&](int id) {
        return Value(QStringLiteral("SELECT COALESCE(FORMA, '<NULL>') || '|' || "
                                    "COALESCE(CAST(NOTECUOIO AS VARCHAR(100)), '<NULL>') FROM "
                                    "ZELMMODEL WHERE ID = %1")
                         .arg(id))
            .toString();
    };
    // The imported sheet has both texts empty again; sheet 1 keeps its NULL FORMA and its own
    // note.
    EXPECT_EQ(forma(imported), "|");
    EXPECT_EQ(forma(1), "<NULL>|Vitello pieno fiore");
    fArchive.Close();
    // A third provisioning applies nothing: the mend runs only once.
    EXPECT_TRUE(ProvisionHostFolder(fFolder.Path("host"), true, false).aggiornamenti.isEmpty());
}

// A note is a text blob: however long, it is stored whole (never refused for a column width).
TEST_P(ImportXls, ALongNoteIsStoredWhole) {
    // Repeats a numbered line until the text reaches 5000 characters, then cuts it to exactly
    // 5000.
    QString note;
    for (int i = 0; note.size() < 5000; ++i)
        note += QStringLiteral("riga %1 della nota; ").arg(i);
    note.truncate(5000);
    const QString path = fFolder.Path("nota.xls");
    // Cell (1, 62) is the one holding the sheet's VARIE note.
    Scrivi(path, [&note](TSpreadsheet& doc) { doc.SetString(1, 62, note); });
    const TEsitoXls esito = fImport->Importa(path);
    ASSERT_EQ(esito.esito, "OK") << esito.note.toStdString();
    EXPECT_EQ(Value("SELECT NOTEVARIE FROM ZELMMODEL WHERE ID = (SELECT MAX(ID) FROM ZELMMODEL)")
                  .toString(),
              note);
}

// Date cells in the default short-date format read the same whatever the locale of the process
// that starts the office: a day above 12 and one at most 12, in .xlsx and in .xls.
TEST_P(ImportXls, DateCellsReadTheSameInEveryLocale) {
    const QString xlsx = fFolder.Path("date.xlsx"), xls = fFolder.Path("date.xls");
    // Two date cells: the 25th cannot be read as a month, the 12th can, so a day and month swapped
    // by a locale would show on the second.
    ScriviXlsx(xlsx, {{1, 1, QDate(2024, 3, 25)}, {2, 2, QDate(2024, 3, 12)}});
    {
        // The same dates also saved by the office as an Excel 97 workbook, so both formats are
        // imported.
        auto doc = TOfficeSuite::Instance().LoadSpreadsheet(xlsx);
        doc->StoreAsExcel97(xls);
        doc->Close();
    }
    // The locale variables are saved and restored at scope exit, after the office is shut down, so
    // later tests start it in the original locale.
    const QByteArray lcAll = qgetenv("LC_ALL"), lang = qgetenv("LANG");
    TScopeExit restore([&] {
        TOfficeSuite::Instance().Shutdown();
        qputenv("LC_ALL", lcAll);
        qputenv("LANG", lang);
    });
    QStringList rows;
    // Each locale needs the office shut down first, since it reads the locale only when it starts.
    for (const char* locale : {"C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", "it_IT.UTF-8"}) {
        // The office takes the locale of the process at its start.
        TOfficeSuite::Instance().Shutdown();
        qputenv("LC_ALL", locale);
        qputenv("LANG", locale);
        for (const QString& source : {xlsx, xls}) {
            // Every locale and format gets its own folder; copying into one folder would have the
            // second import refused as already acquired.
            const QString dir = fFolder.Path(
                QStringLiteral("%1-%2").arg(QLatin1String(locale), QFileInfo(source).suffix()));
            QDir().mkpath(dir);
            const QString copy = dir + "/" + QFileInfo(source).fileName();
            QFile::copy(source, copy);
            const TEsitoXls e = fImport->Importa(copy);
            ASSERT_EQ(e.esito, "OK") << locale << " " << e.note.toStdString();
            rows << QStringLiteral("%1 %2: %3")
                        .arg(QLatin1String(locale), QFileInfo(source).suffix(),
                             Value("SELECT DATA || ' ' || DATAPROTOTIPO FROM ZELMMODEL WHERE "
                                   "ID=(SELECT MAX(ID) FROM ZELMMODEL)")
                                 .toString());
        }
    }
    // Each of the eight imports must read 25 March and 12 March whatever the locale.
    for (const QString& row : rows)
        EXPECT_TRUE(row.endsWith(": 2024-03-25 2024-03-12")) << row.toStdString();
}

// Each broken workbook fails with its own note and leaves no sheet; the good one after them still
// imports and each failure is logged.
TEST_P(ImportXls, AFailedWorkbookLeavesNothingAndTheNextOneGoesOn) {
    const int before = Value("SELECT COUNT(*) FROM ZELMMODEL").toInt();
    // Each case writes the standard workbook with one or two cells changed and expects the exact
    // note.
    const struct {
        QString file, note;
        std::function<void(TSpreadsheet&)> change;
    } cases[] = {
        {"senza-cliente.xls", "Errore ZELMMODEL: SiglaCliente mancante",
         [](TSpreadsheet& d) { d.SetString(0, 0, "Cliente"); }},
        {"cliente-ignoto.xls", "Errore ZELMMODEL: CodiceCliente non trovato",
         [](TSpreadsheet& d) { d.SetString(0, 1, "NESSUNO"); }},
        {"data.xls", "DATA: 'da definire' non è una data valida (atteso gg/mm/aaaa)",
         [](TSpreadsheet& d) { d.SetString(1, 1, "da definire"); }},
        {"prototipo.xls", "PROTOTIPO: '12 March 2024' non è una data valida (atteso gg/mm/aaaa)",
         [](TSpreadsheet& d) { d.SetString(2, 2, "12 March 2024"); }},
        // The customer is checked before the dates.
        {"cliente-e-data.xls", "Errore ZELMMODEL: CodiceCliente non trovato",
         [](TSpreadsheet& d) {
             // Both the customer and the date are broken: the note is the customer's, so the
             // customer is checked first.
             d.SetString(0, 1, "NESSUNO");
             d.SetString(1, 1, "da definire");
         }},
        {"modello-lungo.xls",
         "Errore insert ZELMMODEL: il valore di MODELLO è lungo 300 caratteri, l'archivio ne "
         "registra al massimo 30",
         [](TSpreadsheet& d) { d.SetString(1, 9, QString(300, 'M')); }},
        {"stagione.xls",
         "Impossibile impostare la taglia operativa: Elenco taglie vuoto nel documento.",
         [](TSpreadsheet& d) {
             // Clearing the sizes' label and writing STAGIONE elsewhere leaves the workbook with
             // no size list to read.
             d.SetString(0, 3, "");
             d.SetString(0, 13, "STAGIONE");
         }},
        {"taglia.xls", "Taglia operativa non trovata per il valore: \"99\"",
         [](TSpreadsheet& d) { d.SetValue(1, 4, 99); }},
        {"set.xls", "Nessun Set Opzioni trovato.", [](TSpreadsheet& d) { d.SetString(0, 17, ""); }},
    };
    // The trace names the workbook when a case fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        Scrivi(fFolder.Path(c.file), c.change);
        const TEsitoXls e = fImport->Importa(fFolder.Path(c.file));
        EXPECT_EQ(e.esito, "ERRORE");
        EXPECT_EQ(e.note, c.note);
    }
    {
        // A workbook with nothing in it, saved by the office.
        auto empty = TOfficeSuite::Instance().NewSpreadsheet();
        empty->StoreAsExcel97(fFolder.Path("vuoto.xls"));
        empty->Close();
        const TEsitoXls e = fImport->Importa(fFolder.Path("vuoto.xls"));
        EXPECT_EQ(e.note, "Il foglio di lavoro è vuoto o non leggibile");
    }
    // A plain text file carrying an .xls name, which the import must refuse as well.
    QFile text(fFolder.Path("testo.xls"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("non è un foglio\n");
    text.close();
    EXPECT_EQ(fImport->Importa(fFolder.Path("testo.xls")).esito, "ERRORE");
    // No failure above left a sheet behind.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZELMMODEL").toInt(), before);
    Scrivi(fFolder.Path("buono.xls"));
    EXPECT_EQ(fImport->Importa(fFolder.Path("buono.xls")).esito, "OK");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZELMMODEL").toInt(), before + 1);
    // Nine cases, the empty workbook and the text file make eleven logged errors.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZELMLOGIMPXLS WHERE ESITO='ERRORE'").toInt(), 11);
}

// Names and folders longer than the archive records are refused by name and logged cut to fit;
// the batch goes on with the next workbook.
TEST_P(ImportXls, LongNamesAndFoldersAreLoggedAndTheBatchGoesOn) {
    // 140 characters plus ".xls" make 144, more than the 128 the archive records.
    const QString longName = QString(140, 'n') + ".xls";
    // The folder grows by whole segments until its path is longer than 140 characters.
    QString deep = fFolder.Path("cartelle");
    while (deep.size() <= 140)
        deep += "/una cartella condivisa";
    QDir().mkpath(deep);
    Scrivi(fFolder.Path(longName));
    Scrivi(deep + "/corto.xls");
    Scrivi(fFolder.Path("buono.xls"));
    // One outcome per file in the order given; the two failures do not stop the third.
    const QList<TEsitoXls> esiti = fImport->ImportaFile(
        {fFolder.Path(longName), deep + "/corto.xls", fFolder.Path("buono.xls")});
    ASSERT_EQ(esiti.size(), 3);
    EXPECT_EQ(esiti[0].esito, "ERRORE");
    EXPECT_EQ(esiti[0].note, "Il nome del file è lungo 144 caratteri: l'archivio ne registra al "
                             "massimo 128. Rinominare il file e ripetere l'importazione.");
    EXPECT_EQ(esiti[1].esito, "ERRORE");
    EXPECT_TRUE(esiti[1].note.startsWith("Il percorso della cartella è lungo "))
        << esiti[1].note.toStdString();
    EXPECT_EQ(esiti[2].esito, "OK") << esiti[2].note.toStdString();
    // Error log rows hold the name cut to 128 with its folder, and the short name (9 characters)
    // with the long folder; each folder length counts one more for the trailing separator.
    EXPECT_EQ(Value("SELECT LIST(CHAR_LENGTH(NOMEFILE) || '/' || CHAR_LENGTH(PERCORSOFILE), ' ') "
                    "FROM (SELECT * FROM ZELMLOGIMPXLS WHERE ESITO='ERRORE' ORDER BY ID)")
                  .toString(),
              QStringLiteral("128/%1 9/%2")
                  .arg(QDir::toNativeSeparators(fFolder.Path()).size() + 1)
                  .arg(deep.size() + 1));
}

// Set labels typed in another case than stored still find their set; the rows keep what was
// typed.
TEST_P(ImportXls, SetLabelsMatchIgnoringCase) {
    // An option label in row 12 and a preference label in the same row, typed in upper case while
    // the sets store them otherwise.
    Scrivi(fFolder.Path("maiuscole.xls"), [](TSpreadsheet& d) {
        d.SetString(0, 12, "CUCITURA TOMAIA");
        d.SetString(10, 12, "PELLE VITELLO");
    });
    const TEsitoXls e = fImport->Importa(fFolder.Path("maiuscole.xls"));
    ASSERT_EQ(e.esito, "OK") << e.note.toStdString();
    const int idModel = Value("SELECT IDMODEL FROM ZELMMODEL WHERE ID=(SELECT MAX(ID) FROM "
                              "ZELMMODEL)")
                            .toInt();
    // The option row keeps the upper-case label as typed.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM ZELMMODELOPZ WHERE IDMODEL=%1 AND "
                                   "ETICHETTA='CUCITURA TOMAIA'")
                        .arg(idModel))
                  .toInt(),
              1);
    // The preference keeps the typed label; the second one, left alone, keeps its stored case.
    EXPECT_EQ(Value(QStringLiteral("SELECT LIST(ETICHETTA, ',') FROM ZELMMODELPREFCOMP WHERE "
                                   "IDMODEL=%1")
                        .arg(idModel))
                  .toString(),
              "PELLE VITELLO,Gomma antiscivolo");
}

// An office lock file left by an importer that was killed is removed; one of an office on
// another workstation means the workbook is open there.
TEST_P(ImportXls, StaleOfficeLocksAreRemovedLiveOnesNamed) {
    // Writes an office lock file beside the workbook, naming the workstation that holds it in its
    // third field.
    auto lock = [&](const QString& workbook, const QString& host) {
        QFile f(fFolder.Path(".~lock." + workbook + "#"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral(",operatore,%1,10.12.2026 10:00,file:///tmp/zelm-office-999999-x;")
                    .arg(host)
                    .toUtf8());
    };
    Scrivi(fFolder.Path("orfano.xls"));
    Scrivi(fFolder.Path("aperto.xls"));
    // A lock naming this machine is taken as left over: it is removed and the import succeeds.
    lock("orfano.xls", QSysInfo::machineHostName());
    // A lock naming another workstation means the workbook is open there, so the import is
    // refused.
    lock("aperto.xls", "altro-pc");
    const TEsitoXls orphan = fImport->Importa(fFolder.Path("orfano.xls"));
    EXPECT_EQ(orphan.esito, "OK") << orphan.note.toStdString();
    EXPECT_FALSE(QFileInfo::exists(fFolder.Path(".~lock.orfano.xls#")));
    const TEsitoXls open = fImport->Importa(fFolder.Path("aperto.xls"));
    EXPECT_EQ(open.esito, "ERRORE");
    EXPECT_EQ(open.note, "File in uso da un altro utente o applicazione");
}

// Another importer in the middle of the same workbook (its claim and its sheet not committed
// yet): this one refuses it as in use, and once the other committed finds it already imported.
TEST_P(ImportXls, AWorkbookBeingImportedElsewhereIsNotStoredAgain) {
    const QString path = fFolder.Path("condiviso.xls");
    Scrivi(path);
    // The folder in the form the import stores it, native separators and trailing "/", so the
    // claim key below equals the one the importer computes.
    const QString folder = QDir::toNativeSeparators(fFolder.Path()) + "/";
    auto other = AltraConnessione();
    TIBTransaction tr(other.get());
    tr.StartTransaction();
    TIBSQL sql(other.get(), &tr);
    // The other connection claims the workbook and inserts its sheet, committing neither.
    sql.SetSQL("INSERT INTO ZELMIMPXLSLOCK (CHIAVE) VALUES (:CHIAVE)");
    sql.ParamByName("CHIAVE").SetString(TImportXls::ChiaveWorkbook(folder, "condiviso.xls"));
    sql.ExecQuery();
    sql.SetSQL("INSERT INTO ZELMMODEL (ID, IDMODEL, IDVARIANTE, NOMEFILE, PERCORSOFILE) VALUES "
               "(GEN_ID(ID_ZELMMODEL_COUNTER, 1), GEN_ID(IDMODEL_ZELMMODEL_COUNTER, 1), 0, "
               "'condiviso.xls', :PERCORSO)");
    sql.ParamByName("PERCORSO").SetString(folder);
    sql.ExecQuery();
    // This importer meets the uncommitted claim and refuses the workbook as being imported
    // elsewhere.
    const TEsitoXls busy = fImport->Importa(path);
    EXPECT_EQ(busy.esito, "ERRORE");
    EXPECT_EQ(busy.note, "File in uso da un altro utente: la sua importazione è in corso");
    // The claim is removed and the sheet committed, as a finished import leaves them; the next
    // attempt then finds the workbook already acquired and only one sheet stored.
    sql.SetSQL("DELETE FROM ZELMIMPXLSLOCK");
    sql.ExecQuery();
    tr.Commit();
    EXPECT_EQ(fImport->Importa(path).esito, "FILE GIA ACQUISITO");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZELMMODEL WHERE NOMEFILE='condiviso.xls'").toInt(), 1);
}

// Another user's uncommitted sheet on the identifier the import draws next: the no-wait write
// transaction fails the workbook at once instead of waiting.
TEST_P(ImportXls, ALockHeldElsewhereFailsTheWorkbookAtOnce) {
    Scrivi(fFolder.Path("lock.xls"));
    auto other = AltraConnessione();
    {
        TIBTransaction tr(other.get());
        tr.StartTransaction();
        TIBSQL sql(other.get(), &tr);
        // GEN_ID with a step of 0 reads the generator without advancing it, so the uncommitted row
        // takes the ID the import will draw next.
        sql.SetSQL("INSERT INTO ZELMMODEL (ID, IDMODEL, IDVARIANTE) VALUES "
                   "(GEN_ID(ID_ZELMMODEL_COUNTER, 0) + 1, 999, 0)");
        sql.ExecQuery();
        // The import must fail straight away with the duplicate-value note instead of waiting for
        // the other transaction to end.
        const TEsitoXls e = fImport->Importa(fFolder.Path("lock.xls"));
        EXPECT_EQ(e.esito, "ERRORE");
        EXPECT_EQ(e.note, "Errore insert ZELMMODEL: Valore già presente nell'archivio");
        // After the rollback nothing of the other user's row is left.
        tr.Rollback();
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZELMMODEL WHERE IDMODEL=999").toInt(), 0);
}

TEST_P(ImportXls, AFolderTakesItsWorkbooksAndStopsWhenAsked) {
    const QString dir = fFolder.Path("cartella");
    QDir().mkpath(dir + "/sotto");
    Scrivi(dir + "/a.xls");
    Scrivi(dir + "/b.XLSX");
    Scrivi(dir + "/c.xlsm");
    Scrivi(dir + "/sotto/d.xls");
    // Only the top level of the folder is listed, .xls and .xlsx in any case; .xlsm and the
    // subfolder's workbook are left out.
    QStringList files = TImportXls::FileDellaCartella(dir);
    for (QString& f : files)
        f = QFileInfo(f).fileName();
    files.sort();
    EXPECT_EQ(files, (QStringList{"a.xls", "b.XLSX"}));

    QStringList seen;
    const QList<TEsitoXls> esiti = fImport->ImportaFile(
        TImportXls::FileDellaCartella(dir), [&](int n, int count, const QString& file) {
            seen << QStringLiteral("%1/%2 %3").arg(n).arg(count).arg(QFileInfo(file).fileName());
            return n < 2; // the user stops before the second
        });
    EXPECT_EQ(esiti.size(), 1);
    EXPECT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].startsWith("1/2 "));
}

TEST_P(ImportXls, PicturesGoToThePhotoStore) {
    const QString store = fFolder.Path("foto");
    QDir().mkpath(store);
    // Without the control row nothing is imported and nothing is logged.
    ExecSql(fArchive, "DELETE FROM LUMETRACONTROL");
    // Turns on the picture step, which needs a control row on LUMETRACONTROL.
    fImport->AcquisisciFoto = true;
    Scrivi(fFolder.Path("foto.xls"), [&](TSpreadsheet& d) {
        const QString png = fFolder.Path("rosso.png"), jpg = fFolder.Path("blu.jpg");
        Picture(600, 400, Qt::red).save(png);
        Picture(100, 50, Qt::blue).save(jpg, "JPEG", 90);
        d.InsertImage(png, 12, 2, 4000, 3000);
        d.InsertImage(jpg, 12, 20, 2000, 1000);
    });
    // Without the control row the import throws instead of returning an outcome, and nothing
    // reaches the log.
    try {
        fImport->Importa(fFolder.Path("foto.xls"));
        FAIL() << "imported without a photo control";
    } catch (const EZavoError& e) {
        EXPECT_EQ(e.Message(), "Errore: Nessun pulsante FOTO MODELLI trovato su LUMETRACONTROL");
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZELMLOGIMPXLS").toInt(), 0);

    // The control row points at the store folder and tells the import to look up the folder name
    // in CARTELLE by key.
    ExecSql(fArchive, QStringLiteral("INSERT INTO LUMETRACONTROL (CODICESITUAZIONE, "
                                     "CONTROLLOCODICE, CONTROLLOETICHETTA, IMAGEPATH, "
                                     "FILLORVOITEMPHOTO, TABELLARICERCA, CAMPORICERCA, "
                                     "CAMPORITORNO, PREFISSORITORNO) VALUES (3, 'FM', 'Foto "
                                     "modelli', '%1', 1, 'CARTELLE', 'NOME', 'CHIAVE', 'm')")
                          .arg(store));
    ExecSql(fArchive, "CREATE TABLE CARTELLE (CHIAVE VARCHAR(20), NOME VARCHAR(40))");
    // The next IDMODEL is read without drawing it, so the code matches the one the import will
    // give the sheet; CARTELLE is keyed by that code without its leading "M".
    const int next =
        Value("SELECT GEN_ID(IDMODEL_ZELMMODEL_COUNTER, 0) + 1 FROM RDB$DATABASE").toInt();
    const QString code = QStringLiteral("M%1V000").arg(next, 7, 10, QLatin1Char('0'));
    ExecSql(fArchive,
            QStringLiteral("INSERT INTO CARTELLE VALUES ('%1', 'CLIENTE A/B')").arg(code.mid(1)));
    const TEsitoXls e = fImport->Importa(fFolder.Path("foto.xls"));
    ASSERT_EQ(e.esito, "OK") << e.note.toStdString();
    // The folder name "CLIENTE A/B" is stored without its slash, under a folder named by today's
    // date.
    const QString folder = store + "/CLIENTE AB/" + QDate::currentDate().toString("yyyy MM dd");
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    // Both pictures, the PNG too, are stored as JPEG files numbered from 001.
    EXPECT_EQ(files, (QStringList{code + "_001.jpg", code + "_002.jpg"}));
    QStringList sizes;
    // Each thumbnail sits under "miniature" with the same number; sorted sizes avoid relying on
    // which picture got which number.
    for (int i = 1; i <= 2; ++i) {
        const QImage thumb(QStringLiteral("%1/miniature/%2_%3.tbn")
                               .arg(folder, code)
                               .arg(i, 3, 10, QLatin1Char('0')));
        sizes << QStringLiteral("%1x%2").arg(thumb.width()).arg(thumb.height());
    }
    sizes.sort();
    EXPECT_EQ(sizes, (QStringList{"100x50", "180x120"}));
    // One ATTIVO row per picture, both carrying 12 and the model's code.
    EXPECT_EQ(Value("SELECT LIST(NOMEFILE || ':' || ESTENSIONE_FILE || ':' || STATUS || ':' || "
                    "REGOLAINSTRADAMENTOFOTO || ':' || CODICEITEM, ' ') FROM (SELECT * FROM "
                    "ORVOITEMPHOTO ORDER BY NOMEFILE)")
                  .toString(),
              QStringLiteral("%1_001:jpg:ATTIVO:12:%1 %1_002:jpg:ATTIVO:12:%1").arg(code));
    EXPECT_FALSE(QDir(fFolder.Path("tmp/foto")).exists()); // the working folder is removed

    // A store folder that is not there fails the workbook and leaves no row.
    ExecSql(fArchive, QStringLiteral("UPDATE LUMETRACONTROL SET IMAGEPATH='%1/manca', "
                                     "TABELLARICERCA=NULL")
                          .arg(store));
    // A new importer picks up the changed control row; the workbook is copied to another folder so
    // it is not refused as already acquired.
    auto again =
        std::make_unique<TImportXls>(fArchive, 1, fFolder.Path("tmp"), fFolder.Path("bin"));
    again->AcquisisciFoto = true;
    QDir().mkpath(fFolder.Path("altra"));
    QFile::copy(fFolder.Path("foto.xls"), fFolder.Path("altra/foto.xls"));
    const TEsitoXls failed = again->Importa(fFolder.Path("altra/foto.xls"));
    EXPECT_EQ(failed.esito, "ERRORE");
    EXPECT_EQ(failed.note, QStringLiteral("Directory \"%1/manca\" non trovata").arg(store));
    // The failed workbook added no photo row: the two from before remain.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ORVOITEMPHOTO").toInt(), 2);
}

// The command-line importer: one line per workbook, the exit code of the worst outcome. An
// embedded archive is open in one process at a time, so the importer and the test share it
// through the server.
class ImportXlsCli : public ImportXls {};
// The command-line importer runs against a server archive, so the test and the child process can
// use it at once.
INSTANTIATE_TEST_SUITE_P(, ImportXlsCli, ::testing::Values(DbMode::Server), DbModeName);

TEST_P(ImportXlsCli, CommandLineImporter) {
    QString fErr;
    const QString dir = fFolder.Path("cli");
    QDir().mkpath(dir);
    Scrivi(dir + "/uno.xls");
    Scrivi(dir + "/due.xlsx", [](TSpreadsheet& d) { d.SetString(0, 0, "Cliente"); });
    // The diagnostic log goes to a state folder of the test's own.
    QTemporaryDir state;
    // Runs the importer with its log sent to the test's state folder; "--folder" and the host
    // folder are put first except when the arguments are "--folder" alone, which checks an option
    // missing its value.
    auto run = [&](const QStringList& args, QString* out = nullptr) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_STATE_HOME", state.path());
        p.setProcessEnvironment(env);
        p.start(ZELM_IMPORT, args == QStringList{"--folder"}
                                 ? args
                                 : QStringList{"--folder", fHost.root} + args);
        // Two minutes per run; standard error is kept for the failure messages.
        EXPECT_TRUE(p.waitForFinished(120000));
        fErr = QString::fromUtf8(p.readAllStandardError());
        if (out)
            *out = QString::fromUtf8(p.readAllStandardOutput());
        return p.exitCode();
    };
    QString out;
    EXPECT_EQ(run({dir + "/uno.xls"}, &out), 0) << fErr.toStdString();
    // One line per workbook: outcome, file name and note, separated by tabs.
    EXPECT_EQ(out, "OK\tuno.xls\t\n");
    // The sheet's history names the import, its user and program (another process of the site).
    EXPECT_EQ(Value("SELECT LIST(DISTINCT OPERAZIONE || '|' || UTENTE || '|' || PROGRAMMA) FROM "
                    "ZELMMODELSTORICO WHERE IDMODEL = (SELECT IDMODEL FROM ZELMMODEL WHERE "
                    "NOMEFILE = 'uno.xls')")
                  .toString(),
              "Import|Mario Rossi|import");
    // An already acquired workbook and a refused one give exit code 1; the lines are sorted since
    // the order files are taken in is not checked.
    EXPECT_EQ(run({dir}, &out), 1); // uno already imported, due refused
    QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"ERRORE\tdue.xlsx\tErrore ZELMMODEL: SiglaCliente mancante",
                                  "FILE GIA ACQUISITO\tuno.xls\t"}));
    // The diagnostic log sits under the state folder given through XDG_STATE_HOME.
    QFile log(state.path() + "/zelm/zelm.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains(QRegularExpression(
        "zelm\\.import info: cartella di lavoro \\S*/due\\.xlsx esito ERRORE in \\d+ ms \\| nota: "
        "Errore ZELMMODEL: SiglaCliente mancante")))
        << logged.toStdString();
    EXPECT_TRUE(logged.contains("avvio: zelm-import zelm ")) << logged.toStdString();
    EXPECT_EQ(run({dir + "/manca.xls"}, &out), 1);
    EXPECT_EQ(out, "FILE MANCANTE\tmanca.xls\t\n");
    // A tab and a newline in the name are written as "\t" and "\n", keeping one line per workbook.
    EXPECT_EQ(run({dir + "/manca\tdue\nrighe.xls"}, &out), 1);
    EXPECT_EQ(out, "FILE MANCANTE\tmanca\\tdue\\nrighe.xls\t\n");
    // A bad command line exits with 2: a missing option value, no workbook given, or a user code
    // of 77.
    EXPECT_EQ(run({"--folder"}), 2);
    EXPECT_TRUE(fErr.contains("Manca il valore dell'opzione --folder\n")) << fErr.toStdString();
    EXPECT_EQ(run({}), 2);
    EXPECT_EQ(run({"--user", "77", dir}), 2);
    // With no control row, "--foto" exits with 2 before writing any outcome line.
    ExecSql(fArchive, "DELETE FROM LUMETRACONTROL");
    EXPECT_EQ(run({"--foto", dir + "/uno.xls"}, &out), 2);
    EXPECT_EQ(out, "");
}

// A scheduled service hands the site account's password over as a credential file
// ($CREDENTIALS_DIRECTORY/password): dati.ini names the account and its role without the
// password, and the importer logs in with the credential's.
TEST_P(ImportXlsCli, TheSiteAccountsPasswordComesAsAServiceCredential) {
    // An account name unique to this test process, created on the server and dropped by the guard
    // at the end.
    const QString account = QStringLiteral("ZIMP%1").arg(QCoreApplication::applicationPid());
    const QString user = fHost.Connection(fHost.userDb);
    {
        TIBDatabase admin;
        admin.SetDatabaseName(user);
        admin.Open();
        ExecSql(admin, "CREATE OR ALTER USER " + account + " PASSWORD 'cred2026' USING PLUGIN Srp");
    }
    const auto riprendi = qScopeGuard([&] {
        TIBDatabase admin;
        admin.SetDatabaseName(user);
        admin.Open();
        ExecSql(admin, "DROP USER " + account + " USING PLUGIN Srp");
    });
    // Both databases get the site roles, with the operator role given to the new account.
    for (const QString& c : {user, fHost.Connection(fHost.archiveDb)}) {
        zelm::sito::ApplicaRuoli(c);
        zelm::sito::AssegnaRuolo(c, zelm::sito::kOperatore, account);
    }
    {
        // The dati.ini beside the user database names the server, alias, account and role, with an
        // empty password.
        TIniFile ini(QFileInfo(fHost.userDb).path() + "/dati.ini");
        ini.WriteString("CONFIG", "Nome Server", qEnvironmentVariable("ZELM_TEST_SERVER"));
        ini.WriteString("CONFIG", "Alias", fHost.userDb);
        ini.WriteString("CONFIG", "Utente", account);
        ini.WriteString("CONFIG", "Password", "");
        ini.WriteString("CONFIG", "Ruolo", zelm::sito::kOperatore);
    }
    const QString dir = fFolder.Path("servizio");
    QDir().mkpath(dir);
    Scrivi(dir + "/pianificato.xls");
    QTemporaryDir state, credentials;
    // A null password runs with no credential folder at all; any other text, even empty, is
    // written as the credential file.
    const auto run = [&](const QString& password, QString* err) {
        if (!password.isNull()) {
            QFile f(credentials.path() + "/password");
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(password.toUtf8());
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_STATE_HOME", state.path());
        if (!password.isNull())
            env.insert("CREDENTIALS_DIRECTORY", credentials.path());
        p.setProcessEnvironment(env);
        p.start(ZELM_IMPORT, {"--folder", fHost.root, dir});
        EXPECT_TRUE(p.waitForFinished(120000));
        *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    };
    QString err;
    // With no credential the account cannot log in, and the importer exits with 2 and its message.
    EXPECT_EQ(run(QString(), &err), 2);
    EXPECT_TRUE(err.contains("Utente o password dell'archivio non accettati")) << err.toStdString();
    EXPECT_EQ(run("sbagliata", &err), 2);
    // A trailing newline in the credential file is accepted, and the workbook is stored once.
    EXPECT_EQ(run("cred2026\n", &err), 0) << err.toStdString();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZELMMODEL WHERE NOMEFILE='pianificato.xls'").toInt(), 1);
    // An empty credential file is refused by name, not passed on as an empty password.
    EXPECT_EQ(run("", &err), 2);
    EXPECT_TRUE(err.contains("Credenziale vuota")) << err.toStdString();
}

// A server's archive older than the program: zelm-import stores nothing and names the command
// the administrator runs (exit 2); once upgraded, it imports.
TEST_P(ImportXlsCli, AnOlderServerArchiveIsRefusedNamingTheUpgrade) {
    const QString dir = fFolder.Path("vecchio");
    QDir().mkpath(dir);
    Scrivi(dir + "/vecchio.xls");
    // Without the row for version 6 the archive reports version 5, older than the program.
    ExecSql(fArchive, "DELETE FROM ZELMSCHEMA WHERE VERSIONE = 6");
    const auto run = [&](QString* err) {
        QProcess p;
        p.start(ZELM_IMPORT, {"--folder", fHost.root, dir});
        EXPECT_TRUE(p.waitForFinished(120000));
        *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    };
    QString err;
    // Exit 2 with the message naming the upgrade command; neither a sheet nor a log row is
    // written.
    EXPECT_EQ(run(&err), 2);
    EXPECT_TRUE(err.contains("L'archivio è alla versione 5, questo programma richiede la 6: "
                             "l'amministratore lo aggiorni sul server con \"zelm-provision "
                             "CARTELLA --server HOST/PORTA: --alias --aggiorna\""))
        << err.toStdString();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZELMMODEL WHERE NOMEFILE = 'vecchio.xls'").toInt(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZELMLOGIMPXLS WHERE NOMEFILE = 'vecchio.xls'").toInt(),
              0);
    // With the version row back, the same workbook imports.
    ExecSql(fArchive, "INSERT INTO ZELMSCHEMA (VERSIONE, DATAORA) VALUES (6, CURRENT_TIMESTAMP)");
    EXPECT_EQ(run(&err), 0) << err.toStdString();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZELMMODEL WHERE NOMEFILE = 'vecchio.xls'").toInt(), 1);
}

// Several importers on one folder of one server archive: each workbook is stored once; the others
// find it already imported, or in use while it is being imported.
TEST_P(ImportXlsCli, SeveralImportersStoreEachWorkbookOnce) {
    // Two rounds, with 2 and then 4 importers, each on its own folder of six workbooks.
    for (int importers : {2, 4}) {
        SCOPED_TRACE(importers);
        const QString dir = fFolder.Path(QStringLiteral("insieme%1").arg(importers));
        QDir().mkpath(dir);
        for (int i = 0; i < 6; ++i)
            Scrivi(QStringLiteral("%1/m%2.xls").arg(dir).arg(i));
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = 0; i < importers; ++i) {
            processes.push_back(std::make_unique<QProcess>());
            // All processes are started before any is waited on, so they work on the folder at the
            // same time.
            processes.back()->start(ZELM_IMPORT, {"--folder", fHost.root, dir});
        }
        QStringList lines;
        for (auto& p : processes) {
            ASSERT_TRUE(p->waitForFinished(300000));
            lines << QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        }
        const QString where = QDir::toNativeSeparators(dir) + "/";
        // Six sheets with six distinct names, six OK lines in all, every other line already
        // acquired or in use, and no claim left behind.
        EXPECT_EQ(
            Value(
                QStringLiteral("SELECT COUNT(*) FROM ZELMMODEL WHERE PERCORSOFILE='%1'").arg(where))
                .toInt(),
            6);
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(DISTINCT NOMEFILE) FROM ZELMMODEL WHERE "
                                       "PERCORSOFILE='%1'")
                            .arg(where))
                      .toInt(),
                  6);
        EXPECT_EQ(lines.filter(QRegularExpression("^OK\t")).size(), 6)
            << lines.join('|').toStdString();
        for (const QString& line : lines)
            EXPECT_TRUE(line.startsWith("OK\t") || line.startsWith("FILE GIA ACQUISITO\t") ||
                        line.endsWith("\tFile in uso da un altro utente: la sua importazione è "
                                      "in corso"))
                << line.toStdString();
        EXPECT_EQ(Value("SELECT COUNT(*) FROM ZELMIMPXLSLOCK").toInt(), 0);
    }
}

// A thumbnail fits within 180x120 keeping its proportions and is never enlarged: 600x400 gives
// 180x120, 100x50 stays, 1000x100 gives 180x18.
TEST(FotoXls, ThumbnailsFitWithoutGrowing) {
    EXPECT_EQ(TFotoXls::Miniatura(Picture(600, 400, Qt::red)).size(), QSize(180, 120));
    EXPECT_EQ(TFotoXls::Miniatura(Picture(100, 50, Qt::red)).size(), QSize(100, 50));
    EXPECT_EQ(TFotoXls::Miniatura(Picture(1000, 100, Qt::red)).size(), QSize(180, 18));
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Google Test takes its own flags out of argv first; the application then loads the image
    // plugins the JPEG pictures and thumbnails need.
    QGuiApplication app(argc, argv); // image plugins (JPEG)
    return RUN_ALL_TESTS();
}
