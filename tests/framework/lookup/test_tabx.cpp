// The lookup's own connection context on a provisioned host folder: user, company, parameters,
// named values, the archive opened (never created) and the handle report.
#include "framework/core/ScriptedDialogs.h"
#include "framework/core/ZavoError.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBTransaction.h"
#include "framework/lookup/TabXForm.h"

#include "support/TestSupport.h"

#include <QFileInfo>

namespace {
// Adds nothing to DemoHostTest: each test gets the provisioned demo host folder, with its user
// database and archive, and runs once per database mode through the instantiation at the end of
// the file.
class LookupContext : public DemoHostTest {};
} // namespace

// The context is built on the host's user database; the demo user 1 gives back the name, password
// and company read from its row, and the checks below rely on it being the current user.
TEST_P(LookupContext, UserCompanyParametersAndTheArchive) {
    TTabXForm tabx(nullptr, IniSuDataBase);
    ASSERT_TRUE(tabx.IBDatabaseUser().Connected());
    EXPECT_FALSE(tabx.SetUserPerNum(1));
    EXPECT_EQ(tabx.GetNumUser(), 1);
    EXPECT_EQ(tabx.GetNomeUser(), "Mario Rossi");
    EXPECT_EQ(tabx.PasswordUtenteCorrente, "mario");
    EXPECT_EQ(tabx.NomeProgetto, "CALZATURIFICIO BRENTA");
    // A parameter is read for the current user; a name with no row gives an empty text rather than
    // an error.
    const QString archivio = tabx.CaricaParametro("Archivio");
    EXPECT_TRUE(archivio.endsWith("dati/archivio.fdb")) << archivio.toStdString();
    EXPECT_EQ(tabx.CaricaParametro("Nessuno"), "");

    // Inserting the same code and name twice must leave one row, updated, so GetV still returns
    // the single value; an unknown name gives an empty text.
    tabx.Inserisci("SFT", "Archivio", "", archivio, "", "", "", "", "1");
    tabx.Inserisci("SFT", "Archivio", "", archivio, "", "", "", "", "1"); // updated, not added
    tabx.Inserisci("ALT", "Altro", "", "x", "", "", "", "", "2");
    EXPECT_EQ(tabx.GetV("Archivio"), archivio);
    EXPECT_EQ(tabx.GetV("Manca"), "");
    // Opens database slot 1 from the path the "Archivio" value holds; the company data module
    // built on the context then finds its second transaction already started.
    tabx.ConnettiDatabase1("Archivio");
    EXPECT_TRUE(tabx.IBDatabase(1).Connected());
    TDataModuleDittaF module(nullptr, &tabx);
    EXPECT_TRUE(module.Transazione2().InTransaction());
    EXPECT_EQ(QueryValue(tabx.IBDatabase(1), "SELECT COUNT(*) FROM ZELMMODEL").toInt() > 0, true);

    // The handle report: the host's row gets it; a row that is not there changes nothing.
    ExecSql(tabx.IBDatabaseUser(), "INSERT INTO SELBALOGFUNZ (IDFINESTRA, UTENTE) VALUES (77, 1)");
    // The demo window 77 has a row for user 1, so the handle is written there and read back as
    // 4242.
    EXPECT_TRUE(tabx.ScritturaHandleDiApertura(77, 4242));
    EXPECT_EQ(QueryValue(tabx.IBDatabaseUser(),
                         "SELECT HANDLEFINESTRA FROM SELBALOGFUNZ WHERE IDFINESTRA=77")
                  .toLongLong(),
              4242);
    // No row exists for window 0, yet the call still returns true; the count below proves nothing
    // was added: one matching row, window 77 with its handle, and none carrying handle 1.
    EXPECT_TRUE(tabx.ScritturaHandleDiApertura(0, 1));
    EXPECT_EQ(
        QueryValue(tabx.IBDatabaseUser(),
                   "SELECT COUNT(*) || ':' || LIST(IDFINESTRA || '=' || "
                   "COALESCE(HANDLEFINESTRA, 0)) FROM SELBALOGFUNZ WHERE IDFINESTRA IN (0, 77) "
                   "OR HANDLEFINESTRA = 1")
            .toString(),
        "1:77=4242");
}

// Apostrophes in the user's name, the company and a parameter's name must reach the database and
// come back single, not doubled.
TEST_P(LookupContext, NamesWithQuotesAndAMissingArchive) {
    {
        // The rows are written through a first context, closed before the second one reads them.
        TTabXForm setup(nullptr, IniSuDataBase);
        ExecSql(setup.IBDatabaseUser(),
                "INSERT INTO UTENTI (CODICE, NOMEUTENTE, DITTA, PWDUTENTE) VALUES (9, "
                "'Anna D''Angelo', 'L''ARTE DEL PIEDE', 'anna')");
        ExecSql(setup.IBDatabaseUser(),
                "INSERT INTO TABTREBON (UTENTE, INTESTAZIONE, PARAMETRO, VALORE) VALUES (9, "
                "'L''ARTE DEL PIEDE', 'Archivio ''vecchio''', 'nessun/percorso.fdb')");
    }
    TTabXForm tabx(nullptr, IniSuDataBase);
    tabx.SetUserPerNum(9);
    EXPECT_EQ(tabx.GetNomeUser(), "Anna D'Angelo");
    EXPECT_EQ(tabx.NomeProgetto, "L'ARTE DEL PIEDE");
    EXPECT_EQ(tabx.CaricaParametro("Archivio 'vecchio'"), "nessun/percorso.fdb");
    // The same name under another company, another code: each code its own company.
    ExecSql(tabx.IBDatabaseUser(), "INSERT INTO UTENTI (CODICE, NOMEUTENTE, DITTA, PWDUTENTE) "
                                   "VALUES (10, 'Anna D''Angelo', 'SECONDA DITTA', 'anna2')");
    // User 10 has the same name but another company and password; the parameter stored for code 9
    // is not seen, so parameters follow the user's code, and switching back to 9 restores its
    // company.
    tabx.SetUserPerNum(10);
    EXPECT_EQ(tabx.NomeProgetto, "SECONDA DITTA");
    EXPECT_EQ(tabx.PasswordUtenteCorrente, "anna2");
    EXPECT_EQ(tabx.CaricaParametro("Archivio 'vecchio'"), "");
    tabx.SetUserPerNum(9);
    EXPECT_EQ(tabx.NomeProgetto, "L'ARTE DEL PIEDE");

    // A wrong path: the lookup fails with its message and no database appears there.
    const QString missing = fFolder.Path("dati/manca.fdb");
    // The archive value for user 9 now points, with the database mode's prefix, to a file that
    // does not exist.
    tabx.Inserisci("SFT", "Archivio", "", fPrefix + missing, "", "", "", "", "9");
    try {
        // Opening must fail with the lookup's own message; afterwards no file has appeared at the
        // path and slot 1 stays disconnected.
        tabx.ConnettiDatabase1("Archivio");
        ADD_FAILURE() << "a missing archive opened";
    } catch (const EZavoError& e) {
        EXPECT_TRUE(e.Message().startsWith("Errore apertura archivio")) << e.what();
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(tabx.IBDatabase(1).Connected());
}

// A user database path under an empty folder: the constructor shows one message and does not
// throw, and leaves no file behind.
TEST_P(LookupContext, AUserDatabaseThatCannotBeOpenedIsToldAndTheLookupGoesOn) {
    TScopedDialogs dialogs;
    TTestFolder empty;
    TTabXForm tabx(nullptr, IniSuDataBase, empty.Path("nessuno"));
    EXPECT_EQ(dialogs->Texts(), QStringList({"Errore inizializzazione database utenti"}));
    EXPECT_FALSE(tabx.IBDatabaseUser().Connected());
    EXPECT_FALSE(QFileInfo::exists(empty.Path("nessuno/user/user.fdb")));
}

// Runs every test above once for each database mode.
ZELM_DB_MODES(LookupContext);
