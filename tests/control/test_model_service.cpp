// The model sheet service on the demo archive: rules, variants, duplicates, synchronised saves
// and two users working on the same sheets.
#include "control/StoricoDataAccess.h"
#include "control/ZelmModelService.h"
#include "framework/core/IniFile.h"
#include "framework/db/DatabaseError.h"
#include "framework/db/IBDatabase.h"
#include "framework/session/Session.h"
#include "model/Confronto.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <functional>

#include "ServiceWindow.h"
#include "support/TestSupport.h"

namespace {
// Demo sheets (db/sql/archive_demo.sql).
constexpr int kInPreparazione = 1; // model 1, variant 0, sizes D35-42, sets 1/1
constexpr int kRilasciataC = 2;    // model 2
// Sheets 3 and 4 are two variants of one model. The tests below expect them to share the model's
// detail and history rows, while options and component preferences belong to each variant.
constexpr int kRilasciataP = 3;    // model 3, variant 0
constexpr int kVariante1 = 4;      // model 3, variant 1
constexpr int kSospesa = 5;        // model 4

/// One user's window: a session and its service.
using TUser = TFinestraDi<TZelmModelService>;

// Collects row ids in list order. A null list gives an empty list, so a missing section compares
// equal to an empty one. The auto parameter accepts any list type whose rows offer Id().
QList<int> Ids(const auto* list) {
    QList<int> ids;
    if (list)
        for (const auto& row : *list)
            ids << row->Id();
    return ids;
}
} // namespace

// The fixture is instantiated by ZELM_DB_MODES at the end, so every TEST_P here runs under each
// parameter that macro supplies.
class ModelService : public DemoHostTest {};

// A and B connect as the same user id and both hold open transactions. Codes follow the cases
// table: 0 with no warnings, 1 with a status warning, 2 when an error is present. NewVariante is
// set exactly for the two statuses that warn.
TEST_P(ModelService, ValidateModifyByStatusAndLock) {
    TUser a(1), b(1);
    a->StartTransaction();
    b->StartTransaction();
    struct {
        int id;
        quint16 code;
        QStringList warnings;
    } cases[] = {{kInPreparazione, 0, {}},
                 {kRilasciataC, 0, {}},
                 {kRilasciataP, 1, {"Scheda già rilasciata"}},
                 {kSospesa, 1, {"Scheda sospesa"}}};
    // Each ValidateModify by A keeps the sheet held by A's transaction. The check on B further
    // down relies on the kRilasciataP pass having taken sheet 3.
    for (const auto& c : cases) {
        auto ctx = a->Load(c.id);
        auto r = a->ValidateModify(*ctx);
        EXPECT_EQ(r->Code(), c.code) << c.id;
        EXPECT_EQ(r->Warnings(), c.warnings) << c.id;
        EXPECT_EQ(r->NewVariante, !c.warnings.isEmpty()) << c.id;
    }
    // Held by A: B gets the error at once, with the status warning kept.
    auto ctx = b->Load(kRilasciataP);
    // B meets the lock A took on sheet 3 in the loop. The status warning is still reported
    // alongside the lock error, which raises the code to 2.
    auto r = b->ValidateModify(*ctx);
    EXPECT_EQ(r->Code(), 2);
    EXPECT_EQ(r->Warnings(), QStringList({"Scheda già rilasciata"}));
    EXPECT_EQ(r->Errors(), QStringList({"Record occupato da un altro utente"}));
    TZelmModelContext empty;
    // A default-built context has no sheet to check, and the service answers with no result at all
    // rather than a coded one.
    EXPECT_EQ(a->ValidateModify(empty), nullptr);
}

// Unlike modify, delete warns for both released statuses as well as suspended. The code is 1
// exactly when a warning is listed, and 0 for the sheet in preparation.
TEST_P(ModelService, ValidateDeleteWarnsForReleasedAndSuspended) {
    TUser a(1);
    a->StartTransaction();
    const std::pair<int, QStringList> cases[] = {{kInPreparazione, {}},
                                                 {kRilasciataC, {"Scheda rilasciata"}},
                                                 {kRilasciataP, {"Scheda rilasciata"}},
                                                 {kSospesa, {"Scheda sospesa"}}};
    for (const auto& [id, warnings] : cases) {
        auto r = a->ValidateDelete(*a->Load(id));
        EXPECT_EQ(r->Warnings(), warnings) << id;
        EXPECT_EQ(r->Code(), warnings.isEmpty() ? 0 : 1) << id;
    }
}

// Deleting variant 1 removes only its own options and component preferences for model 3. The three
// detail rows and three history rows stay for variant 0. Deleting variant 0, the last one, then
// removes the model's detail, history and option rows.
TEST_P(ModelService, DeletingVariantsKeepsModelRowsUntilTheLast) {
    TUser a(1);
    a->StartTransaction();
    auto v1 = a->Load(kVariante1);
    // Variant 1 must have options to begin with, so the null checks after the delete prove the
    // rows were removed rather than never present.
    ASSERT_NE(v1->Opz(), nullptr);
    a->Delete(*v1);
    EXPECT_EQ(a->SafeLoad(kVariante1), nullptr);
    auto v0 = a->Load(kRilasciataP);
    EXPECT_EQ(v0->Dett()->Count(), 3);
    EXPECT_EQ(v0->Sto()->Count(), 3);
    EXPECT_NE(v0->Opz(), nullptr);
    auto& dam = a->DataAccessManager();
    EXPECT_EQ(dam.ZelmModelOpzDataAccess().LoadByVarianteModel(3, 1), nullptr);
    EXPECT_EQ(dam.ZelmModelPrefCompDataAccess().LoadByVarianteModel(3, 1), nullptr);
    a->Delete(*v0);
    EXPECT_EQ(dam.ZelmModelDettDataAccess().LoadByModel(3), nullptr);
    EXPECT_EQ(dam.ZelmModelStoDataAccess().LoadByModel(3), nullptr);
    EXPECT_EQ(dam.ZelmModelOpzDataAccess().LoadByVarianteModel(3, 0), nullptr);
    a->EndTransaction(true);
}

// Variants 0 and 1 already exist, so the new one gets number 2. Its QR text is built from model
// and variant: model 3, variant 2 gives "M0000003V002". It gets today's variant date, the source's
// date and the InPreparazione status. Options are copied with Id 0 and variant 2, so Save inserts
// them. The detail and history lists keep the source's ids: shared rows, not copies.
TEST_P(ModelService, CreateVarianteThenSaveShowsExactlyTheNewRows) {
    TUser a(1);
    a->StartTransaction();
    auto from = a->Load(kRilasciataP);
    auto v = a->CreateVariante(*from);
    const TZelmModelData& s = *v->Model();
    EXPECT_NE(s.Id(), from->Model()->Id());
    EXPECT_EQ(s.IdModel(), 3);
    EXPECT_EQ(s.IdVariante(), 2);
    EXPECT_EQ(s.QrCode(), "M0000003V002");
    EXPECT_EQ(s.DataVariante(), QDate::currentDate());
    EXPECT_EQ(s.Data(), from->Model()->Data());
    EXPECT_EQ(s.StatusScheda(), "InPreparazione");
    for (const auto& row : *v->Opz()) {
        EXPECT_EQ(row->Id(), 0);
        EXPECT_EQ(row->IdVarianteModel(), 2);
    }
    EXPECT_EQ(Ids(v->Dett()), Ids(from->Dett()));
    EXPECT_EQ(Ids(v->Sto()), Ids(from->Sto()));
    EXPECT_EQ(from->Model()->IdVariante(), 0); // the source context is untouched
    // The variant must pass ValidateSave before it is saved.
    ASSERT_TRUE(a->ValidateSave(*v)->IsOk());
    a->Save(*v);
    a->EndTransaction(true);

    // After the commit a fresh load sees the new row with variant number 2. Its options and
    // preferences hold as many rows as the source. Model 3 now counts three rows: variants 0, 1
    // and 2.
    a->StartTransaction();
    auto back = a->Load(s.Id());
    EXPECT_EQ(back->Model()->IdVariante(), 2);
    EXPECT_EQ(back->Opz()->Count(), from->Opz()->Count());
    EXPECT_EQ(back->PrefComp()->Count(), from->PrefComp()->Count());
    EXPECT_EQ(Ids(back->Dett()), Ids(from->Dett())); // still the model's rows, not copies
    // The source keeps its own options, because the copies carried Id 0 and were inserted as new
    // rows instead of overwriting the source's.
    EXPECT_EQ(a->Load(kRilasciataP)->Opz()->Count(), from->Opz()->Count());
    EXPECT_EQ(a->DataAccessManager().ZelmModelDataAccess().CountModel(3), 3);
}

// A duplicate of variant 1 of model 3 starts a new model number at variant 0. It has no variant
// date, today's date, and the QR text of that new model. Every detail, history and option row is
// copied with Id 0 under the new model, options under variant 0.
TEST_P(ModelService, CreateDuplicateStartsANewModel) {
    TUser a(1);
    a->StartTransaction();
    auto from = a->Load(kVariante1);
    auto d = a->CreateDuplicate(*from);
    const TZelmModelData& s = *d->Model();
    EXPECT_NE(s.IdModel(), 3);
    EXPECT_EQ(s.IdVariante(), 0);
    EXPECT_FALSE(s.DataVariante().isValid());
    EXPECT_EQ(s.Data(), QDate::currentDate());
    EXPECT_EQ(s.QrCode(), TZelmModelData::QrText(s.IdModel(), 0));
    // The casts to const void* let the two different list types share one initializer list for the
    // null check.
    for (const auto* list :
         {static_cast<const void*>(d->Dett()), static_cast<const void*>(d->Sto())})
        EXPECT_NE(list, nullptr);
    for (const auto& row : *d->Dett())
        EXPECT_TRUE(row->Id() == 0 && row->IdModel() == s.IdModel());
    for (const auto& row : *d->Sto())
        EXPECT_TRUE(row->Id() == 0 && row->IdModel() == s.IdModel());
    for (const auto& row : *d->Opz())
        EXPECT_TRUE(row->Id() == 0 && row->IdModel() == s.IdModel() && row->IdVarianteModel() == 0);
    a->Save(*d);
    a->EndTransaction(true);

    a->StartTransaction();
    auto back = a->Load(s.Id());
    // The reloaded duplicate has as many rows in each section as its source, while the source's
    // detail ids stay unchanged.
    EXPECT_EQ(back->Dett()->Count(), from->Dett()->Count());
    EXPECT_EQ(back->Sto()->Count(), from->Sto()->Count());
    EXPECT_EQ(back->Opz()->Count(), from->Opz()->Count());
    EXPECT_EQ(back->PrefComp()->Count(), from->PrefComp()->Count());
    EXPECT_EQ(Ids(a->Load(kVariante1)->Dett()), Ids(from->Dett())); // the original is intact
}

// One save has to delete, update and insert rows at once. The second of three detail rows is
// removed, the first one's D(1) is edited, a history row is added, and the preference panel is
// dropped entirely.
TEST_P(ModelService, SaveSynchronisesEachKindOfRows) {
    TUser a(1);
    a->StartTransaction();
    auto ctx = a->Load(kInPreparazione);
    const QList<int> before = Ids(ctx->Dett());
    ASSERT_EQ(before.size(), 3);
    // Delete takes a position: index 1 removes the second row.
    ctx->Dett()->Delete(1);
    (*ctx->Dett())[0]->SetD(1, "999");
    auto added = std::make_unique<TZelmModelStoData>();
    added->SetIdModel(1);
    added->SetAnnotazione("nuova");
    added->SetDataAnnotazione(QDate(2027, 1, 1));
    ctx->Sto()->Add(std::move(added));
    ctx->SetPrefComp(nullptr); // an empty panel: every stored preference goes
    a->Save(*ctx);
    // Save writes the generated key back into the in-memory row, so the appended history row now
    // has a positive Id.
    EXPECT_GT(ctx->Sto()->Items(ctx->Sto()->Count() - 1)->Id(), 0);
    a->EndTransaction(true);

    a->StartTransaction();
    auto back = a->Load(kInPreparazione);
    // Only the first and third detail ids survive, in their original order. The history grows from
    // 3 rows to 4, with the new row last at index 3. Options, left untouched, are still there.
    EXPECT_EQ(Ids(back->Dett()), QList<int>({before[0], before[2]}));
    EXPECT_EQ((*back->Dett())[0]->D(1), "999");
    EXPECT_EQ(back->Sto()->Count(), 4);
    EXPECT_EQ(back->Sto()->Items(3)->Annotazione(), "nuova");
    EXPECT_EQ(back->PrefComp(), nullptr);
    EXPECT_NE(back->Opz(), nullptr);
}

// A new sheet starts in preparation, dated today, and is valid. With two bad references set, only
// the first is reported. Fixing each reveals the next, in this order: operating size, processing
// option set, component preference set.
TEST_P(ModelService, ReferenceCheckReportsOnlyTheFirstMissingReference) {
    TUser a(1);
    a->StartTransaction();
    auto ctx = a->CreateNew();
    EXPECT_EQ(ctx->Model()->StatusScheda(), "InPreparazione");
    EXPECT_EQ(ctx->Model()->Data(), QDate::currentDate());
    EXPECT_TRUE(a->ValidateSave(*ctx)->IsOk());
    // Both bad values are set before the first check, so the single error proves later references
    // are not examined.
    ctx->Model()->SetTagliaOperativa("NOPE");
    ctx->Model()->SetSetOpzioniLavoraz(99);
    auto r = a->ValidateSave(*ctx);
    EXPECT_EQ(r->Errors(), QStringList({"Taglia operativa \"NOPE\" non codificata"}));
    ctx->Model()->SetTagliaOperativa("D35-42");
    EXPECT_EQ(a->ValidateSave(*ctx)->Errors(),
              QStringList({"Set opzioni lavoraz. 99 non codificato"}));
    ctx->Model()->SetSetOpzioniLavoraz(1);
    ctx->Model()->SetSetPreferenzeComponenti(77);
    EXPECT_EQ(a->ValidateSave(*ctx)->Errors(),
              QStringList({"Set preferenze componenti 77 non codificato"}));
}

// Closing an idle transaction and starting one that is already active are both no-ops. SafeLoad
// answers a missing id with null, while Load throws with the id in the message. The customer is
// resolved from the customer code, and the operating sizes come with the sheet.
TEST_P(ModelService, LoadsStatusChangesAndIdleTransactions) {
    TUser a(1);
    a->EndTransaction(true); // idle: nothing happens
    a->StartTransaction();
    a->StartTransaction(); // already active: nothing happens
    EXPECT_EQ(a->SafeLoad(999), nullptr);
    try {
        a->Load(999);
        FAIL();
    } catch (const EZavoError& e) {
        EXPECT_EQ(e.Message(), "Record ID 999 non trovato");
    }
    auto ctx = a->Load(kInPreparazione);
    ASSERT_NE(ctx->Cliente(), nullptr);
    EXPECT_EQ(ctx->Cliente()->DescrizioneSintetica(), "MILANO MODA");
    EXPECT_EQ(ctx->TaglieOperative()->Count(), 8);
    // Save here runs without ValidateSave, so the unknown code is stored. The reload in the same
    // transaction then finds no customer for it.
    ctx->Model()->SetCodiceCliente("SCONOSC");
    a->Save(*ctx);
    EXPECT_EQ(a->Load(kInPreparazione)->Cliente(), nullptr);

    // Production release is refused from preparation, because the sample release must come first.
    // The check reads the status of ctx as it is in memory.
    EXPECT_EQ(a->ValidateRilasciaP(*ctx)->Errors(),
              QStringList({"Scheda in preparazione - deve prima essere rilasciata campione"}));
    ASSERT_TRUE(a->ValidateRilasciaC(*ctx)->IsOk());
    a->RilasciaC(*ctx);
    a->EndTransaction(true);
    a->StartTransaction();
    // After the committed sample release, the stored status reads back as sRilasciataC.
    EXPECT_EQ(a->Load(kInPreparazione)->Model()->GetStatusScheda(), sRilasciataC);
    // Detail and set contexts are built from the loaded sheet. On the demo data they give 8
    // operating sizes and 4 preference sets.
    auto dett = a->BuildDettContext(*ctx);
    EXPECT_EQ(dett->TaglieOperative()->Count(), 8);
    EXPECT_EQ(a->BuildSetContext<TTipoSet::Preferenze>(*ctx)->SetList()->Count(), 4);
}

// --- two users, as on two workstations ------------------------------------------------------
TEST_P(ModelService, SecondUserIsRefusedWhileTheFirstEditsThenMayEdit) {
    // Two different user ids. A's successful ValidateModify takes the lock, so B's modify, delete
    // and spreadsheet export checks all fail with the same busy error. B rolls back, then A saves
    // and commits, which frees the sheet. B's next load shows A's text and may edit.
    TUser a(1), b(3);
    a->StartTransaction();
    auto ctxA = a->Load(kInPreparazione);
    ASSERT_TRUE(a->ValidateModify(*ctxA)->IsOk());

    b->StartTransaction();
    auto ctxB = b->Load(kInPreparazione);
    const QStringList busy{"Record occupato da un altro utente"};
    EXPECT_EQ(b->ValidateModify(*ctxB)->Errors(), busy);
    EXPECT_EQ(b->ValidateDelete(*ctxB)->Errors(), busy);
    EXPECT_EQ(b->ValidateExportXls(*ctxB)->Errors(), busy);
    b->EndTransaction(false);

    ctxA->Model()->SetModello("Modificato da A");
    ASSERT_TRUE(a->ValidateSave(*ctxA)->IsOk());
    a->Save(*ctxA);
    a->EndTransaction(true);

    b->StartTransaction();
    ctxB = b->Load(kInPreparazione);
    EXPECT_EQ(ctxB->Model()->Modello(), "Modificato da A");
    EXPECT_TRUE(b->ValidateModify(*ctxB)->IsOk());
    b->EndTransaction(false);
}

// A locks the sheet, changes the model name, clears every detail row and saves without committing.
// The admin connection then deletes A's row in MON$ATTACHMENTS, which ends that attachment on the
// server. The commit throws, and a new user finds the old name, all 3 detail rows and no lock.
TEST_P(ModelService, ADroppedConnectionLeavesTheSheetAsItWas) {
    TUser a(1);
    a->StartTransaction();
    auto ctx = a->Load(kInPreparazione);
    const QString modello = ctx->Model()->Modello();
    ASSERT_TRUE(a->ValidateModify(*ctx)->IsOk());
    ctx->Model()->SetModello("mai salvato");
    ctx->SetDett(nullptr);
    a->Save(*ctx);

    // Another connection drops A's attachment in the middle of the edit.
    auto admin = OpenDb("host/dati/archivio.fdb");
    // CURRENT_CONNECTION, asked through A's own database, gives the attachment id the admin
    // connection must delete.
    const int attachment =
        QueryValue(a.session->IBDatabase(), "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").toInt();
    ExecSql(
        *admin,
        QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID=%1").arg(attachment));
    EXPECT_THROW(a->EndTransaction(true), EZavoError);

    TUser b(1);
    b->StartTransaction();
    auto back = b->Load(kInPreparazione);
    EXPECT_EQ(back->Model()->Modello(), modello);
    EXPECT_EQ(back->Dett()->Count(), 3);
    EXPECT_TRUE(b->ValidateModify(*back)->IsOk()); // the lock went with the connection
}

// A sheet taken for editing loses its lock when its connection breaks (a server restart, or an
// administrator cutting it). Meanwhile a colleague acts on the free sheet. Whoever notices the
// break first (the save itself, or another transaction of the same connection, as the annotation
// dialog's or the photo call's), the colleague's data stays and the first user is told; also
// when the command is a release, and when the caller rolls back after each failure (a rollback
// gives the lock back too: only giving the edit up forgets the sheet as loaded).
class ModelServiceServer : public ModelService {}; // a local archive never loses its connection
// The server-only fixture reuses every ModelService helper but is registered through
// ZELM_SERVER_ONLY instead of ZELM_DB_MODES.
ZELM_SERVER_ONLY(ModelServiceServer);

// Each case pairs the path that first notices the lost connection with what the colleague does
// meanwhile. told is the text expected in A's final message; an empty one means A's save must go
// through.
TEST_P(ModelServiceServer, ALostLockNeverOverwritesAColleague) {
    enum class Colleague { Changes, Deletes, MakesVariant, Nothing };
    const struct {
        const char* name;
        bool otherNotices;
        Colleague colleague;
        const char* told; // empty: the save goes through
    } cases[] = {
        {"save notices, colleague changes", false, Colleague::Changes, "modificata"},
        {"other notices, colleague changes", true, Colleague::Changes, "modificata"},
        {"save notices, colleague deletes", false, Colleague::Deletes, "eliminata"},
        {"other notices, colleague deletes", true, Colleague::Deletes, "eliminata"},
        {"other notices, colleague makes a variant", true, Colleague::MakesVariant, ""},
        {"save notices, nobody else", false, Colleague::Nothing, ""},
    };
    auto admin = OpenDb("host/dati/archivio.fdb");
    // Each case as a save and as a release, by a caller that keeps its transaction after a
    // failure and by one that rolls it back.
    const int n = static_cast<int>(std::size(cases));
    // With n cases, four passes are run. Case is run % n, release is the odd value of run / n, and
    // rollsBack is run / n / 2. For n = 6, run 14 gives case 2, a save, with rollback after each
    // failure.
    for (int run = 0; run < 4 * n; ++run) {
        const auto& c = cases[run % n];
        const bool release = run / n % 2 == 1;
        const bool rollsBack = run / n / 2 == 1;
        SCOPED_TRACE(std::string(c.name) + (release ? ", a release" : ", a save") +
                     (rollsBack ? ", the caller rolls back after a failure" : ""));
        // Every run creates and commits its own sheet, so a colleague's delete or change in one
        // run cannot affect the next.
        int id = 0; // a sheet of the case's own
        {
            TUser maker(1);
            maker->StartTransaction();
            auto fresh = maker->CreateNew();
            fresh->Model()->SetModello("nuova");
            maker->Save(*fresh);
            maker->EndTransaction(true);
            id = fresh->Model()->Id();
        }
        TUser a(1);
        a->StartTransaction();
        auto ctx = a->Load(id);
        // A holds the lock and has typed a change. Its attachment is then cut, which drops the
        // lock with it.
        ASSERT_TRUE(a->ValidateModify(*ctx)->IsOk());
        ctx->Model()->SetModello("di A");
        const int attachment =
            QueryValue(a.session->IBDatabase(), "SELECT CURRENT_CONNECTION FROM RDB$DATABASE")
                .toInt();
        ExecSql(*admin, QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID=%1")
                            .arg(attachment));

        // Holds the id of the colleague's saved variant. It stays 0 unless the case makes one, and
        // the final check runs only when it is set.
        int variant = 0;
        {
            TUser b(1);
            b->StartTransaction();
            auto theirs = b->Load(id);
            switch (c.colleague) {
            case Colleague::Changes:
                ASSERT_TRUE(b->ValidateModify(*theirs)->IsOk());
                theirs->Model()->SetModello("di B");
                b->Save(*theirs);
                break;
            case Colleague::Deletes:
                b->Delete(*theirs);
                break;
            case Colleague::MakesVariant: {
                auto v = b->CreateVariante(*theirs);
                b->Save(*v);
                variant = v->Model()->Id();
                break;
            }
            case Colleague::Nothing:
                break;
            }
            b->EndTransaction(true);
        }
        // Reconnecting here lets a different path than the save discover the break first, as the
        // cases flagged otherNotices require.
        if (c.otherNotices) { // another transaction of the connection reconnects it first
            EXPECT_TRUE(a.session->IBDatabase().ReconnectIfLost(true));
        }

        QString told;
        bool saved = false;
        // Up to four attempts, stopping on success or on a verdict. Messages about the interrupted
        // connection, or asking to repeat, are transient steps and are retried. Any other message
        // is the verdict on the sheet and ends the loop.
        for (int attempt = 0; attempt < 4 && !saved && told.isEmpty(); ++attempt) {
            try {
                a->StartTransaction();
                if (release)
                    a->RilasciaC(*ctx);
                else
                    a->Save(*ctx);
                a->EndTransaction(true);
                saved = true;
            } catch (const EZavoError& e) {
                if (rollsBack)
                    a->EndTransaction(false);
                // The break itself is told first, then the reconnection; what follows is
                // the verdict on the sheet.
                const QString m = e.TestoUtente();
                if (!m.contains("ripetere") && !m.startsWith("Connessione all'archivio "
                                                             "interrotta"))
                    told = m;
            }
        }
        // A final rollback. It is a no-op when the transaction is idle, so it is harmless whether
        // or not an attempt left one open.
        a->EndTransaction(false);
        // MAX over zero rows is null, so a deleted sheet reads back as "<eliminata>" instead of
        // failing the query.
        const QString stored =
            QueryValue(*admin, QStringLiteral("SELECT COALESCE(MAX(MODELLO), '<eliminata>') FROM "
                                              "ZELMMODEL WHERE ID = %1")
                                   .arg(id))
                .toString();
        // A non-empty told string means A must be refused. The colleague's data or deletion stays,
        // and A's typed text is kept in memory.
        if (*c.told) {
            EXPECT_FALSE(saved);
            EXPECT_TRUE(told.contains(c.told)) << told.toStdString();
            EXPECT_TRUE(told.contains("Nulla è stato salvato")) << told.toStdString();
            EXPECT_EQ(stored, c.colleague == Colleague::Deletes ? "<eliminata>" : "di B");
            EXPECT_EQ(ctx->Model()->Modello(), "di A"); // what was typed stays
        } else {
            EXPECT_TRUE(saved) << told.toStdString();
            EXPECT_EQ(stored, "di A");
        }
        // The colleague's variant must still exist exactly once after A's save.
        if (variant) {
            EXPECT_EQ(QueryValue(*admin, QStringLiteral("SELECT COUNT(*) FROM ZELMMODEL WHERE "
                                                        "ID = %1")
                                             .arg(variant))
                          .toInt(),
                      1);
        }
    }
}

// All eight users load sheet 3 and each is given variant number 2. They then save in turn while
// the others still hold their transactions. Every save must succeed under a distinct number, with
// the QR text, name and options following the final number.
TEST_P(ModelService, VariantsCreatedTogetherAllSaveUnderDistinctNumbers) {
    // Eight users vary the same sheet at once: each proposes the same next number.
    std::vector<std::unique_ptr<TUser>> users;
    std::vector<std::unique_ptr<TZelmModelContext>> variants;
    for (int i = 0; i < 8; ++i) {
        users.push_back(std::make_unique<TUser>(1));
        (*users.back())->StartTransaction();
        auto from = (*users.back())->Load(kRilasciataP);
        variants.push_back((*users.back())->CreateVariante(*from));
        variants.back()->Model()->SetModello(QStringLiteral("variante di %1").arg(i));
        EXPECT_EQ(variants.back()->Model()->IdVariante(), 2);
    }
    // They save in turn while the others still hold their transactions.
    int lost = 0;
    for (int i = 0; i < 8; ++i) {
        try {
            (*users[i])->Save(*variants[i]);
            (*users[i])->EndTransaction(true);
        } catch (const EZavoError& e) {
            ADD_FAILURE() << i << ": " << e.what();
            ++lost;
        }
    }
    EXPECT_EQ(lost, 0);
    auto db = OpenDb("host/dati/archivio.fdb");
    // Concatenating COUNT(DISTINCT) with COUNT(*) yields "8/8" only when there are eight rows and
    // no two share a variant number.
    EXPECT_EQ(QueryValue(*db, "SELECT COUNT(DISTINCT IDVARIANTE) || '/' || COUNT(*) FROM "
                              "ZELMMODEL WHERE IDMODEL=3 AND IDVARIANTE >= 2")
                  .toString(),
              "8/8");
    for (int i = 0; i < 8; ++i) {
        const TZelmModelData& m = *variants[i]->Model();
        EXPECT_EQ(m.QrCode(), TZelmModelData::QrText(3, m.IdVariante())); // the card's number
        EXPECT_EQ(QueryValue(*db, QString("SELECT MODELLO FROM ZELMMODEL WHERE IDMODEL=3 AND "
                                          "IDVARIANTE=%1")
                                      .arg(m.IdVariante()))
                      .toString(),
                  QString("variante di %1").arg(i));
        // Its options went with it, under its final number.
        EXPECT_EQ(QueryValue(*db, QString("SELECT COUNT(*) FROM ZELMMODELOPZ WHERE IDMODEL=3 AND "
                                          "IDVARIANTEMODEL=%1")
                                      .arg(m.IdVariante()))
                      .toInt(),
                  variants[i]->Opz()->Count());
    }
}

// Variants 0 and 1 of model 3 share the detail rows. A saves a change to row 0 and commits first.
// B's save, based on its older copy, must throw with the concurrent-change message, and a third
// user still sees A's value.
TEST_P(ModelService, TwoUsersOnTwoVariantsOfOneModelGetAClearRefusal) {
    TUser a(1), b(1);
    a->StartTransaction();
    b->StartTransaction();
    auto va = a->Load(kRilasciataP); // model 3, variant 0
    auto vb = b->Load(kVariante1);   // model 3, variant 1: the same details
    ASSERT_FALSE(va->Dett()->IsEmpty());
    va->Dett()->Items(0)->SetD(1, "A");
    vb->Dett()->Items(0)->SetD(1, "B");
    a->Save(*va);
    a->EndTransaction(true);
    try {
        b->Save(*vb);
        ADD_FAILURE() << "the second save went through";
    } catch (const EZavoError& e) {
        EXPECT_TRUE(e.Message().contains("Un altro utente ha modificato nel frattempo i "
                                         "dettagli"))
            << e.what();
    }
    b->EndTransaction(false);
    TUser c(1);
    c->StartTransaction();
    EXPECT_EQ(c->Load(kVariante1)->Dett()->Items(0)->D(1), "A"); // nothing of B's attempt
}

// After the connection is cut, ValidateModify may return a failed result or throw. Either way the
// message must not be the busy-record one reserved for a real lock conflict.
TEST_P(ModelService, OnlyALockConflictReadsAsAnOccupiedRecord) {
    TUser a(1);
    a->StartTransaction();
    auto ctx = a->Load(kInPreparazione);
    auto admin = OpenDb("host/dati/archivio.fdb");
    const int attachment =
        QueryValue(a.session->IBDatabase(), "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").toInt();
    ExecSql(
        *admin,
        QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID=%1").arg(attachment));
    try {
        auto result = a->ValidateModify(*ctx);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->Errors().contains("Record occupato da un altro utente"))
            << result->Errors().join(' ').toStdString();
        EXPECT_FALSE(result->IsOk());
    } catch (const EZavoError& e) {
        EXPECT_NE(e.Message(), "Record occupato da un altro utente");
    }
}

// User id 2 has read-only rights. Each of the five writing calls runs on a fresh transaction and
// must throw a read-only message, then roll back. stored counts any commit that got through. The
// ZELMMODEL snapshot compares id, status and name for every row.
TEST_P(ModelService, AReadOnlyUserWritesNothing) {
    TUser ro(2); // Giulia Bianchi, profile 25: read only
    ASSERT_EQ(ro.session->DirittoAccesso(), daSolaLettura);
    auto db = OpenDb("host/dati/archivio.fdb");
    // LIST over an ordered subquery turns the whole table into one string, so a single comparison
    // covers every row.
    const QString before =
        QueryValue(*db, "SELECT LIST(ID || ':' || STATUSSCHEDA || ':' || MODELLO, ',') FROM "
                        "(SELECT * FROM ZELMMODEL ORDER BY ID)")
            .toString();
    const std::function<void(TZelmModelService&, TZelmModelContext&)> writes[] = {
        [](TZelmModelService& s, TZelmModelContext& c) { s.Save(c); },
        [](TZelmModelService& s, TZelmModelContext& c) { s.Delete(c); },
        [](TZelmModelService& s, TZelmModelContext& c) { s.RilasciaC(c); },
        [](TZelmModelService& s, TZelmModelContext& c) { s.RilasciaP(c); },
        [](TZelmModelService& s, TZelmModelContext& c) { s.Sospendi(c); }};
    int stored = 0;
    for (const auto& write : writes) {
        ro->StartTransaction();
        auto ctx = ro->Load(kInPreparazione);
        ctx->Model()->SetModello("scritto in sola lettura");
        try {
            write(*ro.service, *ctx);
            ro->EndTransaction(true);
            ++stored;
        } catch (const EZavoError& e) {
            EXPECT_TRUE(e.Message().contains("sola lettura")) << e.what();
            ro->EndTransaction(false);
        }
    }
    EXPECT_EQ(stored, 0);
    EXPECT_EQ(QueryValue(*db, "SELECT LIST(ID || ':' || STATUSSCHEDA || ':' || MODELLO, ',') FROM "
                              "(SELECT * FROM ZELMMODEL ORDER BY ID)")
                  .toString(),
              before);
}

// "Com'era il…": a sheet saved five times through the service, with changes of every kind, then
// rebuilt from the history as it stood after each save: identical to what was loaded then; before
// the history, as its first change left it; deleted, as it was when deleted.
TEST_P(ModelService, ASheetIsRebuiltAsItWasAfterEachOfItsSaves) {
    // stati[i] is the sheet reloaded after the i-th save, and ultimi[i] is the highest history id
    // right after it. Each rebuild starts from the current sheet and the history rows written by
    // later saves. For the last save no rows are later, so the rebuild must equal the current
    // sheet.
    TUser a(1);
    TIBDatabase& db = a.session->IBDatabase();
    std::vector<std::unique_ptr<TZelmModelContext>> stati;
    QList<qint64> ultimi; // the history's last row after each save
    const QList<std::function<void(TZelmModelContext&)>> modifiche{
        [](TZelmModelContext& c) {
            c.Model()->SetForma("F-UNO");
            c.Model()->SetNoteVarie(QString(3000, QLatin1Char('n')));
        },
        [](TZelmModelContext& c) {
            c.Dett()->Delete(1);
            (*c.Dett())[0]->SetD(2, "  ");
            auto riga = std::make_unique<TZelmModelDettData>();
            riga->SetIdModel(1);
            riga->SetTipoDett("Suola nuova");
            riga->SetD(1, "S1");
            c.Dett()->Add(std::move(riga));
        },
        [](TZelmModelContext& c) {
            c.Model()->SetData(QDate(2027, 2, 3));
            c.Sto()->Items(0)->SetAnnotazione("cambiata");
            c.Sto()->Delete(1);
        },
        [](TZelmModelContext& c) {
            c.Model()->SetSetPreferenzeComponenti(2);
            c.SetPrefComp(nullptr);
            c.Model()->SetForma(QString());
        },
        [](TZelmModelContext& c) { c.Model()->SetForma("F-CINQUE"); },
    };
    // Each change is saved and committed, then reloaded in its own transaction. The snapshot
    // therefore holds exactly what was stored.
    for (const auto& modifica : modifiche) {
        a->StartTransaction();
        auto ctx = a->Load(kInPreparazione);
        modifica(*ctx);
        a->Save(*ctx);
        a->EndTransaction(true);
        a->StartTransaction();
        stati.push_back(a->Load(kInPreparazione));
        a->EndTransaction(true);
        ultimi << QueryValue(db, "SELECT MAX(IDSTORICO) FROM ZELMMODELSTORICO").toLongLong();
    }
    a->StartTransaction();
    auto ora = a->Load(kInPreparazione);
    QList<QDateTime> momenti;
    const QList<zelm::storico::TRigaStorico> righe =
        RigheStoricoScheda(db, a->IBTransaction(), kInPreparazione, &momenti);
    ASSERT_FALSE(righe.isEmpty());
    for (size_t i = 0; i < stati.size(); ++i) {
        SCOPED_TRACE(i + 1);
        QList<zelm::storico::TRigaStorico> dopo;
        for (const auto& r : righe)
            if (r.id > ultimi[static_cast<qsizetype>(i)])
                dopo << r;
        // The rebuilt sheet must match on stored data and on every field Confronta compares; any
        // difference prints its section, object, field and both values.
        const auto com = zelm::storico::Ricostruisci(*ora, dopo);
        EXPECT_TRUE(StessiDatiArchiviati(*com, *stati[i]));
        for (const auto& r : zelm::confronto::Confronta(*com, *stati[i]))
            EXPECT_EQ(r.esito, zelm::confronto::TEsito::Uguale)
                << (r.sezione + " " + r.oggetto + " " + r.campo + ": " + r.sinistra + " / " +
                    r.destra)
                       .toStdString();
    }
    // Before the history: the first save's effect stays, the later ones are undone.
    QDateTime inizio;
    // A moment before any history returns the sheet as its first save left it. inizio reports the
    // earliest recorded history moment.
    const auto primo = a->ComEra(kInPreparazione, QDateTime(QDate(2000, 1, 1), QTime()), &inizio);
    EXPECT_EQ(inizio, momenti.first());
    EXPECT_TRUE(StessiDatiArchiviati(*primo, *stati[0]));
    // A moment after the last change: as it is.
    EXPECT_TRUE(StessiDatiArchiviati(
        *a->ComEra(kInPreparazione, QDateTime::currentDateTime().addDays(1)), *ora));
    a->EndTransaction(true);

    // Deleted: rebuilt as it was when deleted. The moment is the server's, once its clock has
    // passed the last save's rows.
    const QDateTime prima =
        QueryValue(db, "SELECT MAX(DATAORA) FROM ZELMMODELSTORICO").toDateTime();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return QueryValue(db, "SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE").toDateTime() >
                   prima;
        },
        5000));
    a->StartTransaction();
    a->Delete(*a->Load(kInPreparazione));
    a->EndTransaction(true);
    a->StartTransaction();
    const auto eliminata = a->ComEra(kInPreparazione, prima);
    ASSERT_NE(eliminata->Model(), nullptr);
    EXPECT_EQ(eliminata->Model()->Forma(), "F-CINQUE");
    EXPECT_TRUE(StessiDatiArchiviati(*eliminata, *ora));
    a->EndTransaction(true);
}

// Registers the ModelService fixture for the database modes defined by ZELM_DB_MODES.
ZELM_DB_MODES(ModelService);

// Eight processes on the test server vary one sheet and save at the same moment.
TEST(VariantRaceServer, EightProcessesSaveEightDistinctVariants) {
    const QString prefix = TestServerPrefix();
    if (prefix.isEmpty())
        GTEST_SKIP() << "Nessun server Firebird di prova (ZELM_TEST_SERVER non impostata)";
    TTestFolder folder;
    const THostFolder host = ProvisionHostFolder(folder.Path("host"), true, true, prefix);
    {
        // Every process reaches the user database through the server too.
        TIniFile ini(QFileInfo(host.userDb).path() + "/dati.ini");
        // Every process reaches the user database through the test server too, as named by the
        // ZELM_TEST_SERVER variable.
        ini.WriteString("CONFIG", "Nome Server", qEnvironmentVariable("ZELM_TEST_SERVER"));
        ini.WriteString("CONFIG", "Alias", host.userDb);
    }
    // The go path is passed to every process. The file is created only after all eight have
    // printed PRONTO, so their saves start together.
    const QString go = folder.Path("via");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZELM_HOST_DIR", host.root);
    std::vector<std::unique_ptr<QProcess>> users;
    for (int i = 0; i < 8; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(ZELM_VARIANT_SAVER, {QString::number(kRilasciataP), go});
        users.push_back(std::move(p));
    }
    for (auto& p : users) { // every one holds its variant, numbered alike
        ASSERT_TRUE(p->waitForReadyRead(60000)) << p->readAllStandardError().toStdString();
        ASSERT_EQ(QString::fromUtf8(p->readLine().trimmed()), "PRONTO");
    }
    QFile(go).open(QIODevice::WriteOnly);
    QSet<int> numbers;
    int lost = 0;
    for (auto& p : users) {
        ASSERT_TRUE(p->waitForFinished(60000));
        const QString out = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
        // A process counts as lost unless it exits with 0 and prints "VARIANTE <number> <qr>". The
        // QR must equal QrText for model 3 and that number.
        if (p->exitCode() != 0 || !out.startsWith("VARIANTE ")) {
            ADD_FAILURE() << out.toStdString();
            ++lost;
            continue;
        }
        const QStringList parts = out.split(' ');
        numbers << parts[1].toInt();
        EXPECT_EQ(parts[2], TZelmModelData::QrText(3, parts[1].toInt()));
    }
    EXPECT_EQ(lost, 0) << "concurrent variant saves lost";
    EXPECT_EQ(numbers.size(), 8);
    TIBDatabase db;
    // The archive path gets the server prefix unless it already carries it.
    db.SetDatabaseName(host.archiveDb.startsWith(prefix) ? host.archiveDb
                                                         : prefix + host.archiveDb);
    db.Open();
    EXPECT_EQ(QueryValue(db, "SELECT COUNT(*) FROM ZELMMODEL WHERE IDMODEL=3 AND IDVARIANTE >= 2")
                  .toInt(),
              8);
}
