// Accessors against real archives, embedded and on the test server.
#include "control/DataAccessManager.h"
#include "framework/db/DBConnection.h"
#include "framework/db/DatabaseError.h"
#include "framework/db/DbHelpers.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"
#include "model/Colonne.h"
#include "model/QuenvarHelpers.h"

#include "support/TestSupport.h"

namespace {
/// A manager with its own connection and a started snapshot transaction, as a service has.
struct TWorkspace {
    // Declared first, so it is destroyed last: members go in reverse order, so the manager and
    // then the transaction are gone before the connection they point at is closed.
    std::unique_ptr<TIBDatabase> db;
    std::unique_ptr<TIBTransaction> tr;
    TDataAccessManager dam;
    explicit TWorkspace(std::unique_ptr<TIBDatabase> database) : db(std::move(database)) {
        // The transaction is started at once, so every accessor call a test makes through dam runs
        // inside it without further setup.
        tr = CreaTransazione(*db, TTipoTransazione::Snapshot, false);
        tr->StartTransaction();
        // The manager gets raw pointers only. The workspace owns both objects and must outlive
        // every accessor reference taken from dam.
        dam.SetIBDatabase(db.get());
        dam.SetIBTransaction(tr.get());
    }
};

// Builds an unsaved sheet for one model and variant, with a code taken from the model number
// (idModel 9 gives "MOD-9"). Id is left unset, so Save assigns one unless a test sets it first.
std::unique_ptr<TZelmModelData> NewSheet(int idModel, int variante) {
    auto s = std::make_unique<TZelmModelData>();
    s->SetIdModel(idModel);
    s->SetIdVariante(variante);
    s->SetCodice("MOD-" + QString::number(idModel));
    return s;
}
} // namespace

// Each test gets a fresh archive built from the schema script in SetUp. Open gives a new workspace
// on its own connection, so a test that opens two workspaces acts as two users whose uncommitted
// work the other does not see.
class DataAccess : public DbModeTest {
protected:
    void SetUp() override {
        DbModeTest::SetUp();
        // A skipped mode creates no archive, and the test body is not meant to run.
        if (IsSkipped())
            return;
        CreateDatabaseFromScripts(Connection("a.fdb"), {"archive_schema.sql"});
    }
    // Each call opens a separate connection to the same file, with its own snapshot transaction
    // started at that moment.
    std::unique_ptr<TWorkspace> Open() { return std::make_unique<TWorkspace>(OpenDb("a.fdb")); }
};

// Writes one article through the *OrNull helpers and reads it back, pinning each rule. An empty
// string becomes NULL. An integer with the flag set is stored as NULL, while 0 with the flag clear
// is kept. A float with the flag set becomes NULL at 1e-12 and -1e-12 but is kept at 2e-12. A
// float with the flag clear is kept even at 0. An invalid date becomes NULL.
TEST_P(DataAccess, NullMappingBothWays) {
    auto w = Open();
    TIBSQL ins(w->db.get(), w->tr.get());
    ins.SetSQL("INSERT INTO ANAMAG (ID, CODICE, CODIVA, STATUS, PESO, SCONTO1, SCONTO2, INFO4, "
               "DATACREAZIONE) VALUES (:ID, :CODICE, :CODIVA, :STATUS, :PESO, :SCONTO1, :SCONTO2, "
               ":INFO4, :DATACREAZIONE)");
    TStatementRow row(ins);
    SetIntegerOrNull(row, "ID", 1, false);
    SetStringOrNull(row, "CODICE", "");
    SetIntegerOrNull(row, "CODIVA", 0, true);
    SetIntegerOrNull(row, "STATUS", 0, false);
    SetFloatOrNull(row, "PESO", true, 1e-12);
    SetFloatOrNull(row, "SCONTO1", true, -1e-12);
    SetFloatOrNull(row, "SCONTO2", true, 2e-12);
    SetFloatOrNull(row, "INFO4", false, 0);
    SetDateOrNull(row, "DATACREAZIONE", QDate());
    ins.ExecQuery();
    TIBSQL sel(w->db.get(), w->tr.get());
    sel.SetSQL("SELECT * FROM ANAMAG WHERE ID=1");
    sel.ExecQuery();
    // These are exactly the columns the helpers turned into NULL above; the next loop covers the
    // ones they kept.
    for (const char* isNull : {"CODICE", "CODIVA", "PESO", "SCONTO1", "DATACREAZIONE"})
        EXPECT_TRUE(sel.FieldByName(isNull).IsNull()) << isNull;
    for (const char* notNull : {"STATUS", "SCONTO2", "INFO4"})
        EXPECT_FALSE(sel.FieldByName(notNull).IsNull()) << notNull;
    // FromRow maps NULLs back to the defaults the setters started from: empty code, VAT code 0,
    // invalid date. A write followed by a read therefore returns the values the object had.
    const TAnaMagData art = *TAnaMagData::FromRow(TStatementRow{sel});
    EXPECT_EQ(art.Codice(), "");
    EXPECT_EQ(art.CodIva(), 0);
    EXPECT_FALSE(art.DataCreazione().isValid());
    EXPECT_DOUBLE_EQ(art.Sconto2(), 2e-12);
}

// The rule for absent keys. Load into an existing object returns false and leaves it as it was
// ("resta" survives). Loaders that return an object or a list give nullptr rather than an empty
// list, so callers must check for null before using Count.
TEST_P(DataAccess, MissingKeysGiveFalseOrNone) {
    auto w = Open();
    TZelmModelData untouched;
    untouched.SetCodice("resta");
    EXPECT_FALSE(w->dam.ZelmModelDataAccess().Load(42, untouched));
    EXPECT_EQ(untouched.Codice(), "resta");
    EXPECT_EQ(w->dam.ZelmModelDataAccess().Load(42), nullptr);
    EXPECT_EQ(w->dam.ZelmModelDettDataAccess().LoadByModel(42), nullptr);
    EXPECT_EQ(w->dam.ZelmModelOpzDataAccess().LoadByVarianteModel(42, 0), nullptr);
    EXPECT_EQ(w->dam.TaglieOperativeDataAccess().Load("NESSUNA"), nullptr);
    EXPECT_EQ(w->dam.ClientiDataAccess().Load("NESSUNO"), nullptr);
    // Even LoadAll on an empty table gives nullptr, not an empty list.
    EXPECT_EQ(w->dam.Classificazione1DataAccess().LoadAll(), nullptr);
    EXPECT_EQ(w->dam.AnaMagDataAccess().Load(QString("NESSUNO")), nullptr);
    // The manager hands out one accessor per table.
    EXPECT_EQ(&w->dam.ZelmModelDataAccess(), &w->dam.ZelmModelDataAccess());
}

// A sheet without identifiers gets Id and IdModel from Save, status "InPreparazione" and a QR text
// built from the new IdModel and variant 0. A sheet whose fields are all set keeps every one of
// them.
TEST_P(DataAccess, SaveFillsOnlyWhatIsMissing) {
    auto w = Open();
    TZelmModelDataAccess& acc = w->dam.ZelmModelDataAccess();
    TZelmModelData fresh;
    fresh.SetCodice("NUOVA");
    acc.Save(fresh);
    EXPECT_GT(fresh.Id(), 0);
    EXPECT_GT(fresh.IdModel(), 0);
    EXPECT_EQ(fresh.StatusScheda(), "InPreparazione");
    EXPECT_EQ(fresh.QrCode(), TZelmModelData::QrText(fresh.IdModel(), 0));

    TZelmModelData full;
    full.SetId(500);
    full.SetIdModel(77);
    full.SetIdVariante(4);
    // The constant is stored as the text "RilasciataC", as checked after the reload.
    full.SetStatusScheda(sRilasciataC);
    full.SetQrCode("QR-PROPRIO");
    full.SetDataPrototipo(QDate(2026, 2, 3));
    full.SetSetOpzioniLavoraz(0);
    // The accented note checks that non-ASCII text survives the round trip unchanged.
    full.SetNoteVarie(QString::fromUtf8("Nota con accenti: perché sì"));
    acc.Save(full);
    auto back = acc.Load(500);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->IdModel(), 77);
    EXPECT_EQ(back->StatusScheda(), "RilasciataC");
    EXPECT_EQ(back->QrCode(), "QR-PROPRIO");
    EXPECT_EQ(back->DataPrototipo(), QDate(2026, 2, 3));
    // DataCampione was never set and reads back invalid, so an unset date is stored as NULL.
    EXPECT_FALSE(back->DataCampione().isValid());
    EXPECT_EQ(back->NoteVarie(), full.NoteVarie());
    // Saved again: the same row is updated, not duplicated.
    back->SetModello("Rinominato");
    acc.Save(*back);
    // One row for model 77 after the second Save: a sheet whose Id already exists is updated in
    // place.
    EXPECT_EQ(acc.CountModel(77), 1);
    EXPECT_EQ(acc.Load(500)->Modello(), "Rinominato");
}

// GenIdVariante gives 1 for a model with no sheets, one past the highest saved variant otherwise.
// Variants 0, 1 and 2 give 3. Deleting variant 2 brings the answer back to 2, so it follows the
// rows, not a counter.
TEST_P(DataAccess, VariantNumbersFollowTheHighestVariant) {
    auto w = Open();
    TZelmModelDataAccess& acc = w->dam.ZelmModelDataAccess();
    EXPECT_EQ(acc.GenIdVariante(9), 1);
    std::vector<int> ids;
    for (int v = 0; v < 3; ++v) {
        auto s = NewSheet(9, v);
        acc.Save(*s);
        ids.push_back(s->Id());
    }
    EXPECT_EQ(acc.GenIdVariante(9), 3);
    EXPECT_EQ(acc.CountModel(9), 3);
    acc.Delete(ids[2]);
    EXPECT_EQ(acc.GenIdVariante(9), 2);
    // Generator values increase across rolled-back transactions and both connections.
    auto other = OpenDb("a.fdb");
    const int a = acc.GenId();
    const int b = GeneratorNextValue(*other, "ID_ZELMMODEL_COUNTER");
    w->tr->Rollback();
    w->tr->StartTransaction();
    EXPECT_GT(b, a);
    EXPECT_GT(acc.GenId(), b);
}

TEST_P(DataAccess, LockRefusesASecondUserAtOnceAndSeesDeletedRows) {
    {
        auto setup = Open();
        auto s = NewSheet(1, 0);
        s->SetId(10);
        setup->dam.ZelmModelDataAccess().Save(*s);
        auto t = NewSheet(2, 0);
        t->SetId(11);
        setup->dam.ZelmModelDataAccess().Save(*t);
        // Committed so that workspaces opened afterwards, each with its own snapshot, see rows 10
        // and 11.
        setup->tr->Commit();
    }
    auto a = Open();
    auto b = Open();
    a->dam.ZelmModelDataAccess().Lock(10);
    try {
        // B's lock on a row A holds fails at once with ERecordLocked and the Italian message,
        // instead of waiting for A to finish.
        b->dam.ZelmModelDataAccess().Lock(10);
        FAIL() << "second lock succeeded";
    } catch (const ERecordLocked& e) {
        EXPECT_EQ(e.Message(), "Record occupato da un altro utente");
    }
    // B's transaction stays usable.
    EXPECT_NE(b->dam.ZelmModelDataAccess().Load(11), nullptr);

    a->dam.ZelmModelDataAccess().Delete(11);
    a->tr->Commit();
    a->tr->StartTransaction();
    // c's snapshot starts after A committed the delete of row 11, so locking 11 raises
    // ERecordNotFound, not ERecordLocked.
    auto c = Open(); // a transaction that starts after the delete
    try {
        c->dam.ZelmModelDataAccess().Lock(11);
        FAIL();
    } catch (const ERecordNotFound& e) {
        EXPECT_EQ(e.Message(), "Record eliminato in un'altra sessione");
    }
}

TEST_P(DataAccess, SubRecordsRoundTripInTheirOrder) {
    auto w = Open();
    TZelmModelDettDataList details;
    for (const char* tipo : {"Altezza tacco", "Lunghezza"}) {
        auto d = std::make_unique<TZelmModelDettData>();
        d->SetIdModel(3);
        d->SetTipoDett(tipo);
        // Column D17 is set; D1 is never set and reads back as an empty string.
        d->SetD(17, "99");
        details.Add(std::move(d));
    }
    // Saving the list assigns Ids in list order and ascending; LoadByModel returns the rows in
    // that same order.
    w->dam.ZelmModelDettDataAccess().Save(details);
    EXPECT_GT(details[0]->Id(), 0);
    EXPECT_GT(details[1]->Id(), details[0]->Id());
    auto loaded = w->dam.ZelmModelDettDataAccess().LoadByModel(3);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->Count(), 2);
    EXPECT_EQ((*loaded)[1]->TipoDett(), "Lunghezza");
    EXPECT_EQ((*loaded)[1]->D(17), "99");
    EXPECT_EQ((*loaded)[1]->D(1), "");

    TZelmModelOpzDataList opz;
    auto o = std::make_unique<TZelmModelOpzData>();
    o->SetIdModel(3);
    o->SetIdVarianteModel(1);
    o->SetEtichetta("Fodera");
    opz.Add(std::move(o));
    w->dam.ZelmModelOpzDataAccess().Save(opz);
    TIBSQL raw(w->db.get(), w->tr.get());
    raw.SetSQL("SELECT IDOPZIONE FROM ZELMMODELOPZ");
    raw.ExecQuery();
    EXPECT_TRUE(raw.Fields(0).IsNull()); // IdOpzione 0 is stored as NULL
    raw.Close();
    EXPECT_EQ(w->dam.ZelmModelOpzDataAccess().LoadByVarianteModel(3, 1)->Items(0)->IdOpzione(), 0);
    // Only variant 1 of model 3 has options, so variant 0 gives nullptr.
    EXPECT_EQ(w->dam.ZelmModelOpzDataAccess().LoadByVarianteModel(3, 0), nullptr);

    TZelmModelStoDataList sto;
    // Days 20, 5, 20 and 1, one with an empty type. The history comes back by date, then by Id:
    // day 1 (sto[3]), day 5 (sto[1]), then the two day-20 rows, sto[0] before sto[2].
    for (const auto& [day, tipo] : std::vector<std::pair<int, QString>>{
             {20, "Prova"}, {5, "Campionario"}, {20, "Prova"}, {1, ""}}) {
        auto s = std::make_unique<TZelmModelStoData>();
        s->SetIdModel(3);
        s->SetDataAnnotazione(QDate(2026, 6, day));
        s->SetTipoAnnotazione(tipo);
        sto.Add(std::move(s));
    }
    w->dam.ZelmModelStoDataAccess().Save(sto);
    auto history = w->dam.ZelmModelStoDataAccess().LoadByModel(3);
    ASSERT_EQ(history->Count(), 4);
    EXPECT_EQ((*history)[0]->DataAnnotazione().day(), 1);
    EXPECT_EQ((*history)[2]->Id(), sto[0]->Id()); // same date: by identifier
    EXPECT_EQ((*history)[3]->Id(), sto[2]->Id());
    QStringList tipi{"già qui"};
    // Appends to the list passed in, keeping "già qui" first, then the distinct non-empty types in
    // order. The empty type is left out.
    w->dam.ZelmModelStoDataAccess().LoadDistinctTipoAnnotazione(tipi);
    EXPECT_EQ(tipi, QStringList({"già qui", "Campionario", "Prova"}));

    // Deleting by model removes every row, after which the loaders give nullptr again.
    w->dam.ZelmModelDettDataAccess().DeleteByModel(3);
    w->dam.ZelmModelOpzDataAccess().DeleteByVarianteModel(3, 1);
    EXPECT_EQ(w->dam.ZelmModelDettDataAccess().LoadByModel(3), nullptr);
    EXPECT_EQ(w->dam.ZelmModelOpzDataAccess().LoadByVarianteModel(3, 1), nullptr);
}

TEST_P(DataAccess, ReferenceTablesInTheirOrder) {
    auto w = Open();
    TIBSQL ins(w->db.get(), w->tr.get());
    // Turned off so the literal statements run as written, with no scan for parameters.
    ins.ParamCheck = false;
    for (const char* sql :
         {"INSERT INTO TAGLIEOPERATIVE (CODICE, NRIGA, DESCRIZIONE1, DESCRIZIONE2) VALUES "
          "('T1', 3, '40', '400')",
          "INSERT INTO TAGLIEOPERATIVE (CODICE, NRIGA, DESCRIZIONE1, DESCRIZIONE2) VALUES "
          "('T1', 1, '38', '380')",
          "INSERT INTO TAGLIEOPERATIVE (CODICE, NRIGA, DESCRIZIONE1, DESCRIZIONE2) VALUES "
          "('T1', 2, '39', '390')",
          "INSERT INTO ZELMSETOPZIONILAVORAZ (NSET, NRIGA, ETICHETTA) VALUES (10, 2, 'B')",
          "INSERT INTO ZELMSETOPZIONILAVORAZ (NSET, NRIGA, ETICHETTA) VALUES (10, 1, 'A')",
          "INSERT INTO ZELMSETOPZIONILAVORAZ (NSET, NRIGA, ETICHETTA) VALUES (2, 1, 'X')",
          "INSERT INTO ZELMSETOPZIONILAVORAZ (NSET, NRIGA, ETICHETTA) VALUES (1, 1, 'Y')",
          "INSERT INTO ZELMSETPREFERENZECOMPONENTI (NSET, NRIGA, ETICHETTA) VALUES (4, 2, 'Q')",
          "INSERT INTO ZELMSETPREFERENZECOMPONENTI (NSET, NRIGA, ETICHETTA) VALUES (4, 1, 'P')",
          "INSERT INTO CLIENTI (CODICE, RAGSOC, DESCRIZIONESINTETICA) VALUES ('C123456789', "
          "'Cliente', 'CLI')",
          "INSERT INTO CLASSIFICAZIONE1 (CODICE, DESCRIZIONE) VALUES (2, 'F2')",
          "INSERT INTO CLASSIFICAZIONE1 (CODICE, DESCRIZIONE) VALUES (1, 'F1')"}) {
        ins.SetSQL(sql);
        ins.ExecQuery();
    }
    // Rows inserted with NRIGA 3, 1, 2 come back as 1, 2, 3: "38" first, and Descrizione2 "400"
    // last.
    auto sizes = w->dam.TaglieOperativeDataAccess().Load("T1");
    ASSERT_EQ(sizes->Count(), 3);
    EXPECT_EQ((*sizes)[0]->Descrizione1(), "38");
    EXPECT_EQ((*sizes)[2]->Descrizione2(), "400");
    // Set 10 was inserted as rows 2 then 1, and row 1 ("A") comes back first. The same holds for
    // preference set 4.
    auto opz = w->dam.ZelmSetOpzioniLavorazDataAccess().Load(10);
    EXPECT_EQ((*opz)[0]->Etichetta(), "A");
    auto pref = w->dam.ZelmSetPreferenzeComponentiDataAccess().Load(4);
    EXPECT_EQ((*pref)[1]->Etichetta(), "Q");
    QStringList sets;
    w->dam.ZelmSetOpzioniLavorazDataAccess().LoadDistinctNSet(sets);
    // The sets come back as text in numeric order, 1, 2, 10. Text order would have put "10" before
    // "2".
    EXPECT_EQ(sets, QStringList({"1", "2", "10"}));
    QStringList codes;
    w->dam.TaglieOperativeDataAccess().LoadDistinctCodice(codes);
    EXPECT_EQ(codes, QStringList({"T1"}));
    // Keys longer than the column find the row of their first 10 characters.
    auto cliente = w->dam.ClientiDataAccess().Load("C123456789XYZ");
    ASSERT_NE(cliente, nullptr);
    EXPECT_EQ(cliente->DescrizioneSintetica(), "CLI");
    // LoadAll orders by code, so code 1 ("F1") is first even though it was inserted last.
    auto classi = w->dam.Classificazione1DataAccess().LoadAll();
    ASSERT_EQ(classi->Count(), 2);
    EXPECT_EQ((*classi)[0]->Descrizione(), "F1");
    EXPECT_EQ(w->dam.Classificazione1DataAccess().Load(2)->Descrizione(), "F2");
}

// Three extensions of one code are saved as 42, 38, 40. Loading by code returns them sorted by
// extension, 38 to 42, with Status defaulting to 0.
TEST_P(DataAccess, ArticlesByCodeAndTheKeyViolationOnASecondSave) {
    auto w = Open();
    TAnaMagDataAccess& acc = w->dam.AnaMagDataAccess();
    for (const char* ext : {"42", "38", "40"}) {
        TAnaMagData art;
        art.SetCodice("SCARPA");
        art.SetEstensione(ext);
        art.SetTipoArticolo(taaProdFinito);
        art.SetDataCreazione(QDate(2026, 12, 9));
        acc.Save(art);
    }
    auto list = acc.Load(QString("SCARPA"));
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ((*list)[0]->Estensione(), "38");
    EXPECT_EQ((*list)[2]->Estensione(), "42");
    EXPECT_EQ((*list)[0]->GetTipoArticolo(), taaProdFinito);
    EXPECT_EQ((*list)[0]->Status(), 0);

    TAnaMagData twice;
    twice.SetCodice("ALTRA");
    acc.Save(twice);
    ASSERT_GT(twice.Id(), 0);
    twice.SetEstensione("XX"); // a new extension: only the ID collides
    try {
        // The test expects a second Save of an article that already has an Id to insert again, so
        // the archive refuses the repeated ID with a unique-key violation. For sheets, by
        // contrast, Save updates.
        acc.Save(twice);
        FAIL() << "second save of the same article accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.HasCode(FbCode::UniqueKeyViolation)) << e.what();
    }
}

// Every table the product owns, declared once, against the archive the product provisions:
// every column there, of its kind, a text as long as the archive's (a note a text blob), and no
// column of the archive left out. The setters cut at the declared lengths: a declaration that
// drifted from the archive would cut a text the archive holds, or let through one it refuses.
TEST_P(DataAccess, EveryDeclaredTableIsTheArchivesOwn) {
    // Its own connection and a read-committed transaction, with no workspace needed for a
    // catalogue read.
    auto db = OpenDb("a.fdb");
    auto tr = CreaTransazione(*db, TTipoTransazione::ReadCommitted);
    // The exact count makes this test fail when a table is added to or removed from
    // TabelleProdotto, so the list here is kept in step.
    ASSERT_EQ(TabelleProdotto().size(), 5u);
    for (const TTabella* tabella : TabelleProdotto()) {
        SCOPED_TRACE(tabella->nome);
        TIBSQL sql(db.get(), tr.get());
        // Lists the table's columns from the system catalogue in position order, with type,
        // subtype and character length (0 for types without one).
        sql.SetSQL(QStringList{
            "SELECT TRIM(rf.RDB$FIELD_NAME) NOME, f.RDB$FIELD_TYPE TIPO, f.RDB$FIELD_SUB_TYPE SUB,",
            "  COALESCE(f.RDB$CHARACTER_LENGTH, 0) LUNGHEZZA",
            "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = "
            "rf.RDB$FIELD_SOURCE",
            "WHERE rf.RDB$RELATION_NAME = :TABELLA ORDER BY rf.RDB$FIELD_POSITION"});
        sql.ParamByName("TABELLA").SetString(QLatin1String(tabella->nome));
        QStringList archivio;
        for (sql.ExecQuery(); !sql.Eof(); sql.Next()) {
            const QString nome = sql.FieldByName("NOME").AsString();
            archivio << nome;
            const TColonna* c = tabella->Colonna(nome);
            // ASSERT ends this table's loop at the first column the declaration lacks.
            ASSERT_NE(c, nullptr) << nome.toStdString() << " is not declared";
            const int tipo = sql.FieldByName("TIPO").AsInteger();
            switch (c->tipo) {
            case TColonna::Intero:
                EXPECT_TRUE(tipo == 7 || tipo == 8) << c->nome; // SMALLINT, INTEGER
                break;
            case TColonna::Data:
                EXPECT_TRUE(tipo == 12 || tipo == 35) << c->nome; // DATE, TIMESTAMP
                break;
            case TColonna::Testo:
                // A declared length of zero marks a note stored as a text blob.
                if (c->lunghezza == 0) {
                    EXPECT_EQ(tipo, 261) << c->nome; // BLOB SUB_TYPE TEXT
                    EXPECT_EQ(sql.FieldByName("SUB").AsInteger(), 1) << c->nome;
                } else {
                    EXPECT_TRUE(tipo == 37 || tipo == 14) << c->nome; // VARCHAR, CHAR
                    EXPECT_EQ(sql.FieldByName("LUNGHEZZA").AsInteger(), c->lunghezza) << c->nome;
                }
                break;
            }
            // Every declared column must have a non-empty title.
            EXPECT_GT(QString::fromUtf8(c->titolo).size(), 0) << c->nome;
        }
        // The ordered comparison also catches a declared column the archive lacks, and
        // declarations out of column order.
        EXPECT_EQ(archivio, tabella->Nomi());
    }
}

// Runs every test of this suite once per database mode.
ZELM_DB_MODES(DataAccess);
