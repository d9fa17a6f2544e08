// The sheets' history: what each operation of a window, another program's statement, a save
// that changed nothing and a save rolled back leave in ZELMMODELSTORICO.
#include "control/ZelmModelService.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"
#include "framework/session/Session.h"
#include "model/Storico.h"

#include "ServiceWindow.h"
#include "support/TestSupport.h"

#include <functional>

namespace {
/// One user's window: a session and its service.
struct TFinestra : TFinestraDi<TZelmModelService> {
    // The transaction starts at construction, so a case's operation can run at once. Each case
    // ends it with EndTransaction: true commits, false rolls back.
    explicit TFinestra(int code) : TFinestraDi(code) { service->StartTransaction(); }
};
} // namespace

// fArchive is a connection separate from the windows. It only reads history and counts, so what it
// sees is what the windows committed.
class History : public DemoHostTest {
protected:
    void SetUp() override {
        DemoHostTest::SetUp();
        if (IsSkipped())
            return;
        fArchive.SetDatabaseName(fHost.Connection(fHost.archiveDb));
        fArchive.Open();
    }
    /// The rows written after `from`, one line each: operation|object|field|before|after, and
    /// user|program when `chi`.
    QStringList Righe(qint64 from, bool chi = false) {
        // Joins each history row after from into operation|object|field|before|after, with NULLs
        // as empty. When chi is set it adds user|program. The rows are taken in IDSTORICO order
        // and LIST joins them with '~'.
        const QString sql =
            QStringLiteral(
                "SELECT LIST(R, '~') FROM (SELECT OPERAZIONE || '|' || OGGETTO || '|' || "
                "COALESCE(CAMPO, '') || '|' || COALESCE(CAST(VALOREPRIMA AS VARCHAR(200)), '') "
                "|| '|' || COALESCE(CAST(VALOREDOPO AS VARCHAR(200)), '') %1 AS R FROM "
                "ZELMMODELSTORICO WHERE IDSTORICO > %2 ORDER BY IDSTORICO)")
                .arg(chi ? QStringLiteral("|| '|' || UTENTE || '|' || PROGRAMMA") : QString())
                .arg(from);
        const QString all = QueryValue(fArchive, sql).toString();
        // No rows leave LIST empty; this returns an empty list, not a list of one empty string.
        return all.isEmpty() ? QStringList() : all.split('~');
    }
    // The highest IDSTORICO, or 0 on an empty table. It is taken just before an operation, so
    // Righe(from) returns only that operation's rows.
    qint64 Ultima() {
        return QueryValue(fArchive, "SELECT COALESCE(MAX(IDSTORICO), 0) FROM ZELMMODELSTORICO")
            .toLongLong();
    }
    TIBDatabase fArchive;
};

// Each operation through a window's service, committed: the rows it leaves. A list of one
// "…|*" line stands for "rows of that prefix only, at least one".
TEST_P(History, EachOperationLeavesItsRows) {
    using Op = std::function<void(TFinestra&)>;
    // Loads a sheet through the window's service, applies the edit and saves it through the same
    // service.
    const auto salva = [](TFinestra& f, int id, const std::function<void(TZelmModelContext&)>& f2) {
        auto c = f->Load(id);
        f2(*c);
        f->Save(*c);
    };
    struct Caso {
        const char* nome;
        Op op;
        QStringList righe;
    } casi[] = {
        {"a field",
         [&](TFinestra& f) { salva(f, 1, [](auto& c) { c.Model()->SetCodice("H-1"); }); },
         {"Modifica|Scheda|CODICE|DEC-101|H-1"}},
        {"a detail cell",
         [&](TFinestra& f) { salva(f, 1, [](auto& c) { c.Dett()->Items(0)->SetD(2, "207"); }); },
         {"Modifica|Dettaglio|D2|205|207"}},
        {"a detail row added",
         [&](TFinestra& f) {
             salva(f, 1, [](auto& c) {
                 auto row = c.Dett()->Items(0)->Clone();
                 // A zero Id makes Save insert the clone as a new row. An added row is expected to
                 // leave one line with field, before and after all empty.
                 row->SetId(0);
                 row->SetTipoDett("Tallone");
                 c.Dett()->Add(std::move(row));
             });
         },
         {"Modifica|Dettaglio|||"}},
        {"a detail row removed",
         [&](TFinestra& f) { salva(f, 1, [](auto& c) { c.Dett()->Delete(2); }); },
         {"Modifica|Dettaglio|ID|3|", "Modifica|Dettaglio|IDMODEL|1|",
          "Modifica|Dettaglio|TIPODETT|Cambrione|", "Modifica|Dettaglio|D1|C1|",
          "Modifica|Dettaglio|D2|C1|", "Modifica|Dettaglio|D3|C1|", "Modifica|Dettaglio|D4|C1|",
          "Modifica|Dettaglio|D5|C1|", "Modifica|Dettaglio|D6|C1|", "Modifica|Dettaglio|D7|C2|",
          "Modifica|Dettaglio|D8|C2|"}},
        {"an option",
         [&](TFinestra& f) {
             salva(f, 1, [](auto& c) { c.Opz()->Items(0)->SetDescrizione("Cucitura doppia"); });
         },
         {"Modifica|Opzione|DESCRIZIONE|Standard cucitura tomaia|Cucitura doppia"}},
        {"a preference",
         [&](TFinestra& f) {
             salva(f, 1, [](auto& c) { c.PrefComp()->Items(1)->SetEtichetta("Cuoio naturale"); });
         },
         {"Modifica|Preferenza|ETICHETTA|Cuoio suola|Cuoio naturale"}},
        {"an annotation added",
         [&](TFinestra& f) {
             salva(f, 1, [](auto& c) {
                 auto row = c.Sto()->Items(0)->Clone();
                 row->SetId(0);
                 row->SetAnnotazione("Campione approvato");
                 c.Sto()->Add(std::move(row));
             });
         },
         {"Modifica|Annotazione|||"}},
        {"a save that changed nothing", [&](TFinestra& f) { salva(f, 1, [](auto&) {}); }, {}},
        {"release C",
         [](TFinestra& f) { f->RilasciaC(*f->Load(1)); },
         {"Rilascio C|Scheda|STATUSSCHEDA|InPreparazione|RilasciataC"}},
        {"suspension",
         [](TFinestra& f) { f->Sospendi(*f->Load(2)); },
         {"Sospensione|Scheda|STATUSSCHEDA|RilasciataC|Sospesa"}},
        {"a variant",
         [](TFinestra& f) {
             auto v = f->CreateVariante(*f->Load(3));
             f->Save(*v);
         },
         {"Variante|*"}},
        {"a duplicate",
         [](TFinestra& f) {
             auto d = f->CreateDuplicate(*f->Load(1));
             f->Save(*d);
         },
         {"Duplica|*"}},
        {"a deletion", [](TFinestra& f) { f->Delete(*f->Load(5)); }, {"Eliminazione|*"}},
    };
    // The cases run in this order against the same archive, each in a new window, committed. Later
    // cases start from what earlier ones left, such as sheet 1's status before "release C".
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const qint64 from = Ultima();
        {
            TFinestra f(1);
            c.op(f);
            f->EndTransaction(true);
        }
        const QStringList got = Righe(from);
        // A single expected line ending in '*' means at least one row, and every row starts with
        // that prefix.
        if (c.righe.size() == 1 && c.righe[0].endsWith('*')) {
            ASSERT_FALSE(got.isEmpty());
            const QString prefix = c.righe[0].chopped(1);
            for (const QString& r : got)
                EXPECT_TRUE(r.startsWith(prefix)) << r.toStdString();
        } else {
            EXPECT_EQ(got, c.righe);
        }
    }
    // Who and where: the window's user and program.
    const qint64 from = Ultima();
    {
        // Window 3 belongs to another user. The line below expects that user and the program
        // "scheda" in the last two fields.
        TFinestra f(3);
        salva(f, 1, [](auto& c) { c.Model()->SetForma("F-9"); });
        f->EndTransaction(true);
    }
    EXPECT_EQ(Righe(from, true), QStringList({"Modifica|Scheda|FORMA|F100|F-9|Luca Ferri|scheda"}));
}

TEST_P(History, ARolledBackSaveLeavesNothingAndADeletionKeepsTheWholeSheet) {
    qint64 from = Ultima();
    {
        TFinestra f(1);
        auto c = f->Load(1);
        c->Model()->SetCodice("NON-SALVATO");
        f->Save(*c);
        // The save's history rows are written in the same transaction, so the rollback removes
        // them with the change.
        f->EndTransaction(false);
    }
    EXPECT_EQ(Righe(from), QStringList());

    // The last variant of model 4: the sheet, its details, options, preferences and notes.
    from = Ultima();
    // Counts of model 4's sub-records, taken before the deletion. Each must match the number of
    // distinct objects logged as deleted, so each sub-record is recorded.
    const auto count = [&](const QString& table) {
        return QueryValue(fArchive, "SELECT COUNT(*) FROM " + table + " WHERE IDMODEL = 4").toInt();
    };
    const int dett = count("ZELMMODELDETT"), sto = count("ZELMMODELSTO"),
              opz = count("ZELMMODELOPZ"), pref = count("ZELMMODELPREFCOMP");
    {
        TFinestra f(1);
        f->Delete(*f->Load(5));
        f->EndTransaction(true);
    }
    const auto oggetti = [&](const QString& oggetto) {
        return QueryValue(fArchive, QStringLiteral("SELECT COUNT(DISTINCT IDOGGETTO) FROM "
                                                   "ZELMMODELSTORICO WHERE IDSTORICO > %1 AND "
                                                   "OGGETTO = '%2' AND OPERAZIONE = 'Eliminazione'")
                                        .arg(from)
                                        .arg(oggetto))
            .toInt();
    };
    EXPECT_EQ(oggetti("Scheda"), 1);
    EXPECT_EQ(oggetti("Dettaglio"), dett);
    EXPECT_EQ(oggetti("Annotazione"), sto);
    EXPECT_EQ(oggetti("Opzione"), opz);
    EXPECT_EQ(oggetti("Preferenza"), pref);
    // Every field the sheet had, whole.
    EXPECT_EQ(QueryValue(fArchive, QStringLiteral("SELECT CAST(VALOREPRIMA AS VARCHAR(30)) FROM "
                                                  "ZELMMODELSTORICO WHERE IDSTORICO > %1 AND "
                                                  "OGGETTO = 'Scheda' AND CAMPO = 'STATUSSCHEDA'")
                                       .arg(from))
                  .toString(),
              "Sospesa");
}

// Another program's statement is recorded with the database's user, by the kind of statement.
TEST_P(History, AnotherProgramsChangeIsRecordedWithTheDatabaseUser) {
    const qint64 from = Ultima();
    // A statement sent straight through fArchive, not through a service. The recorded row must
    // name the database user and not the program "scheda".
    ExecSql(fArchive, "UPDATE ZELMMODEL SET TACCO = 'T-77' WHERE ID = 2");
    const QStringList righe = Righe(from, true);
    ASSERT_EQ(righe.size(), 1);
    EXPECT_TRUE(righe[0].startsWith("Modifica|Scheda|TACCO|")) << righe[0].toStdString();
    EXPECT_TRUE(righe[0].contains("|T-77|SYSDBA|")) << righe[0].toStdString();
    EXPECT_FALSE(righe[0].endsWith("|scheda")) << righe[0].toStdString();
}

// Who and where never fail a write: a client in a folder longer than the column is named by its
// file (a Windows client's too), and a context value longer than its column is fitted to it.
TEST_P(History, ALongProcessPathOrContextValueNeverFailsAWrite) {
    // A folder of 80 characters makes the process path longer than the column. The first two cases
    // expect only the file name, for a POSIX and for a backslash path. The third also sets program
    // and user context values of 70 characters and expects the first 64 of each.
    const QString cartella = QStringLiteral("/srv/") + QString(80, QLatin1Char('c')) + '/';
    struct Caso {
        QString processo, programma, utente;
        const char* atteso;
    } casi[] = {
        {cartella + "zelm-altro", {}, {}, "|SYSDBA|zelm-altro"},
        {"C:\\Programmi\\" + QString(80, QLatin1Char('w')) + "\\ALTRO.EXE",
         {},
         {},
         "|SYSDBA|ALTRO.EXE"},
        {cartella + "zelm-altro", QString(70, QLatin1Char('p')), QString(70, QLatin1Char('u')),
         nullptr},
    };
    int tacco = 0;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.processo.toStdString());
        TIBDatabase altro;
        altro.SetDatabaseName(fHost.Connection(fHost.archiveDb));
        // The connection parameter sets the process name the server reports for this connection.
        altro.Params << QStringLiteral("process_name=") + caso.processo;
        altro.Open();
        const qint64 from = Ultima();
        TIBTransaction tr(&altro);
        tr.StartTransaction();
        TIBSQL sql(&altro, &tr);
        // The values are set in the USER_TRANSACTION namespace, which holds them only for this
        // transaction, so they must go on the same transaction as the UPDATE. Empty values are
        // skipped, leaving the defaults.
        for (const auto& [var, valore] : {std::pair{zelm::storico::kVarProgramma, caso.programma},
                                          std::pair{zelm::storico::kVarUtente, caso.utente}})
            if (!valore.isEmpty()) {
                sql.SetSQL(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', :V, :X) "
                                          "FROM RDB$DATABASE"));
                sql.ParamByName("V").SetString(var);
                sql.ParamByName("X").SetString(valore);
                sql.ExecQuery();
                sql.Close();
            }
        sql.SetSQL(QStringLiteral("UPDATE ZELMMODEL SET TACCO = :T WHERE ID = 2"));
        // The cases write T-1, T-2, T-3, so each update changes the value and writes exactly one
        // row.
        sql.ParamByName("T").SetString(QStringLiteral("T-%1").arg(++tacco));
        EXPECT_NO_THROW(sql.ExecQuery());
        tr.Commit();
        const QStringList righe = Righe(from, true);
        ASSERT_EQ(righe.size(), 1);
        if (caso.atteso)
            EXPECT_TRUE(righe[0].endsWith(QString::fromLatin1(caso.atteso)))
                << righe[0].toStdString();
        else
            EXPECT_TRUE(
                righe[0].endsWith('|' + caso.utente.left(64) + '|' + caso.programma.left(64)))
                << righe[0].toStdString();
    }
}

// Tests defined after this line are still part of the instantiated suite.
ZELM_DB_MODES(History);

// A deleted sheet comes back as it was, with its identifiers and every sub-record, and the
// history says so; not when its model and variant were taken meanwhile, nor for a reader.
TEST_P(History, ADeletedSheetIsRestoredWholeUnlessItsVariantWasTaken) {
    // For each row of a table, ordered by ID, joins the chosen columns into one string and the
    // rows with '~'. For the sheet these are its own fields, including notes, status, QR code and
    // option set. For the sub-tables they are ID, IDMODEL and one text column.
    const auto dump = [&](const QString& table, const QString& where) {
        return QueryValue(fArchive,
                          QStringLiteral("SELECT LIST(R, '~') FROM (SELECT %1 AS R FROM %2 "
                                         "WHERE %3 ORDER BY ID)")
                              .arg(table == "ZELMMODEL"
                                       ? "ID || CODICE || COALESCE(DATA, '') || "
                                         "COALESCE(CAST(NOTEVARIE AS VARCHAR(500)), '') || "
                                         "STATUSSCHEDA || QRCODE || SETOPZIONILAVORAZ"
                                       : "ID || '|' || IDMODEL || '|' || COALESCE(CAST(" +
                                             QString(table == "ZELMMODELDETT"  ? "D1"
                                                     : table == "ZELMMODELSTO" ? "ANNOTAZIONE"
                                                                               : "ETICHETTA") +
                                             " AS VARCHAR(200)), '')",
                                   table, where))
            .toString();
    };
    const QStringList tables{"ZELMMODEL", "ZELMMODELDETT", "ZELMMODELSTO", "ZELMMODELOPZ",
                             "ZELMMODELPREFCOMP"};
    // One string per table for a model. Equal snapshots before and after show that identifiers and
    // contents came back unchanged.
    const auto snapshot = [&](int idModel) {
        QStringList all;
        for (const QString& t : tables)
            all << dump(t, QStringLiteral("IDMODEL = %1").arg(idModel));
        return all;
    };
    const QStringList before = snapshot(4);
    ASSERT_FALSE(before[0].isEmpty());
    {
        TFinestra f(1);
        f->Delete(*f->Load(5));
        f->EndTransaction(true);
    }
    ASSERT_EQ(QueryValue(fArchive, "SELECT COUNT(*) FROM ZELMMODEL WHERE IDMODEL = 4").toInt(), 0);
    {
        // Window 2's profile is read-only, and the restore is refused with EZavoError.
        TFinestra reader(2); // a read-only profile
        ASSERT_EQ(reader.session->DirittoAccesso(), daSolaLettura);
        EXPECT_THROW(reader->Ripristina(5), EZavoError);
    }
    const qint64 from = Ultima();
    {
        TFinestra f(1);
        f->Ripristina(5);
        f->EndTransaction(true);
    }
    EXPECT_EQ(snapshot(4), before);
    const QStringList righe = Righe(from, true);
    ASSERT_FALSE(righe.isEmpty());
    // Every row the restore wrote is marked "Ripristino", with window 1's user and the program
    // "scheda".
    for (const QString& r : righe)
        EXPECT_TRUE(r.startsWith("Ripristino|") && r.endsWith("|Mario Rossi|scheda"))
            << r.toStdString();
    {
        TFinestra f(1);
        try {
            // Sheet 5 is back in the archive, so a second restore is refused with a message saying
            // so.
            f->Ripristina(5);
            ADD_FAILURE() << "restored a sheet that is there";
        } catch (const EZavoError& e) {
            EXPECT_TRUE(e.Message().contains("presente nell'archivio"))
                << e.Message().toStdString();
        }
    }

    // Variant 1 of model 3 deleted, then a new variant of model 3 takes number 1 again.
    {
        TFinestra f(1);
        f->Delete(*f->Load(4));
        f->EndTransaction(true);
    }
    {
        TFinestra f(1);
        // The new variant of model 3 takes number 1 again, because the deleted sheet 4 no longer
        // counts as the highest.
        auto v = f->CreateVariante(*f->Load(3));
        f->Save(*v);
        f->EndTransaction(true);
    }
    TFinestra f(1);
    try {
        f->Ripristina(4);
        ADD_FAILURE() << "restored over a variant taken meanwhile";
    } catch (const EZavoError& e) {
        EXPECT_TRUE(e.Message().contains("appartiene ora a un'altra scheda"))
            << e.Message().toStdString();
    }
    // An Id that was never deleted is refused too.
    EXPECT_THROW(f->Ripristina(999), EZavoError);
}

// An archive of the host suite without the history: the windows save and delete as before and
// the card's "Storico" knows there is none.
TEST_P(History, AnArchiveWithoutTheHistoryWorksAsBefore) {
    // Dropping the triggers, the procedure and the table leaves this archive with no history
    // objects at all.
    for (const char* t :
         {"ZELMMODEL", "ZELMMODELDETT", "ZELMMODELOPZ", "ZELMMODELPREFCOMP", "ZELMMODELSTO"})
        ExecSql(fArchive, QStringLiteral("DROP TRIGGER ZELMSTORICO_%1").arg(t));
    ExecSql(fArchive, "DROP PROCEDURE ZELMSTORICO_SCRIVI");
    ExecSql(fArchive, "DROP TABLE ZELMMODELSTORICO");
    TFinestra f(1);
    // Without the history, HaStorico is false, but the save and the delete below still commit
    // normally.
    EXPECT_FALSE(f->HaStorico());
    auto c = f->Load(1);
    c->Model()->SetCodice("SENZA-STORICO");
    f->Save(*c);
    f->Delete(*f->Load(6));
    f->EndTransaction(true);
    EXPECT_EQ(QueryValue(fArchive, "SELECT CODICE FROM ZELMMODEL WHERE ID = 1").toString(),
              "SENZA-STORICO");
    EXPECT_EQ(QueryValue(fArchive, "SELECT COUNT(*) FROM ZELMMODEL WHERE ID = 6").toInt(), 0);
}
