// Records, lists, contexts and validation results, without a database.
#include "model/AnaMagData.h"
#include "model/MemDataSet.h"
#include "model/ReferenceData.h"
#include "model/ZelmModelData.h"
#include "model/ZelmModelSubData.h"

#include "support/TestSupport.h"

#include <cstring>

// --- status rules: every cell of the table ---------------------------------------------------
struct StatusCase {
    // The status the sheet is in before the change, and the status it is asked to move to.
    TStatusScheda from, to;
    const char* error; // nullptr: allowed
};
// Parameterized fixture: each instance is one cell of the table of four statuses against four
// statuses.
class StatusChange : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusChange, AllowsOrRefusesWithTheRuleMessage) {
    const StatusCase& c = GetParam();
    TZelmModelData sheet;
    // The sheet starts in `from`. ValidateStatusChange only checks the move; the refused path
    // confirms at the end that the status is still `from`.
    sheet.SetStatusScheda(c.from);
    if (!c.error) {
        // An allowed change must not throw. The test returns here without checking the status
        // afterwards.
        EXPECT_NO_THROW(sheet.ValidateStatusChange(c.to));
        return;
    }
    // A refused change must throw EZavoError; reaching FAIL means the rule let the change through.
    try {
        sheet.ValidateStatusChange(c.to);
        FAIL() << "change allowed";
    } catch (const EZavoError& e) {
        // The message is compared whole after decoding the case text as UTF-8, since the rule
        // texts carry accented letters.
        EXPECT_EQ(e.Message(), QString::fromUtf8(c.error));
    }
    // A refusal leaves the sheet in the status it started in.
    EXPECT_EQ(sheet.GetStatusScheda(), c.from);
}

// Sixteen cases, one for each from/to pair. The allowed moves are preparation to sample release or
// suspension, sample release to production release or suspension, and production release to
// suspension. A suspended sheet allows no move.
INSTANTIATE_TEST_SUITE_P(
    , StatusChange,
    ::testing::Values(StatusCase{sInPreparazione, sInPreparazione, "Scheda già in preparazione"},
                      StatusCase{sInPreparazione, sRilasciataC, nullptr},
                      StatusCase{sInPreparazione, sRilasciataP,
                                 "Scheda in preparazione - deve prima essere rilasciata campione"},
                      StatusCase{sInPreparazione, sSospesa, nullptr},
                      StatusCase{sRilasciataC, sInPreparazione, "Scheda già rilasciata (campione)"},
                      StatusCase{sRilasciataC, sRilasciataC, "Scheda già rilasciata (campione)"},
                      StatusCase{sRilasciataC, sRilasciataP, nullptr},
                      StatusCase{sRilasciataC, sSospesa, nullptr},
                      StatusCase{sRilasciataP, sInPreparazione,
                                 "Scheda già rilasciata (produzione)"},
                      StatusCase{sRilasciataP, sRilasciataC, "Scheda già rilasciata (produzione)"},
                      StatusCase{sRilasciataP, sRilasciataP, "Scheda già rilasciata (produzione)"},
                      StatusCase{sRilasciataP, sSospesa, nullptr},
                      StatusCase{sSospesa, sInPreparazione, "Scheda sospesa"},
                      StatusCase{sSospesa, sRilasciataC, "Scheda sospesa"},
                      StatusCase{sSospesa, sRilasciataP, "Scheda sospesa"},
                      StatusCase{sSospesa, sSospesa, "Scheda già sospesa"}),
    CaseIndex());

// What a handheld scanner types is read back into the model and variant it was made from;
// anything else is no code (and is searched as typed).
// The sheet's one column table: the record reads and writes every column through it, the card's
// in-memory row takes its shape from it, and the setters cut texts at its lengths.
TEST(ZelmModelData, TheColumnTableShapesTheRowAndTheRecordRoundTrips) {
    // Names and column declarations come in matching numbers, and the first name is the key column
    // ID.
    EXPECT_EQ(TZelmModelData::NomiColonne().size(), TZelmModelData::Colonne().size());
    EXPECT_EQ(TZelmModelData::NomiColonne().front(), "ID");
    // Titolo gives the column's caption, and for a name that no column has, it gives the name
    // itself back.
    EXPECT_EQ(TZelmModelData::Titolo("IDMODEL"), "N. modello");
    EXPECT_EQ(TZelmModelData::Titolo("NONCE"), "NONCE");
    ASSERT_NE(TZelmModelData::Colonna("NOTEVARIE"), nullptr);
    // A width of 0 means the notes column has no limit; the setter loop below expects all 300
    // characters back for it.
    EXPECT_EQ(TZelmModelData::Colonna("NOTEVARIE")->lunghezza, 0);

    TMemDataSet table;
    // DefinisciTabella adds one field to the in-memory table for each declared column.
    TZelmModelData::DefinisciTabella(table);
    EXPECT_EQ(table.FieldCount(), static_cast<int>(TZelmModelData::Colonne().size()));
    TZelmModelData sheet;
    for (const TColonna& c : TZelmModelData::Colonne()) {
        const int index = table.FieldIndex(QLatin1String(c.nome));
        ASSERT_GE(index, 0) << c.nome;
        // Only text columns carry their width into the field definition; integer and date fields
        // have size 0.
        EXPECT_EQ(table.FieldDef(index).size, c.tipo == TColonna::Testo ? c.lunghezza : 0);
    }
    // Every setter keeps as many characters as its column holds, no more, no fewer.
    const QString lungo(300, QLatin1Char('x'));
    // Each entry pairs a column name with a lambda that sets the 300-character text on the same
    // sheet and reads it back.
    const std::pair<const char*, std::function<QString()>> testi[] = {
        {"CODICE",
         [&] {
             sheet.SetCodice(lungo);
             return sheet.Codice();
         }},
        {"SIGLACLIENTE",
         [&] {
             sheet.SetSiglaCliente(lungo);
             return sheet.SiglaCliente();
         }},
        {"TIPO",
         [&] {
             sheet.SetTipo(lungo);
             return sheet.Tipo();
         }},
        {"NOMEFILE",
         [&] {
             sheet.SetNomeFile(lungo);
             return sheet.NomeFile();
         }},
        {"NOTEVARIE", [&] {
             sheet.SetNoteVarie(lungo);
             return sheet.NoteVarie();
         }}};
    for (const auto& [nome, set] : testi) {
        // Expected length: the declared width, or all 300 characters when the width is 0
        // (NOTEVARIE).
        const int len = TZelmModelData::Colonna(nome)->lunghezza;
        EXPECT_EQ(set().size(), len > 0 ? len : lungo.size()) << nome;
    }

    sheet.SetId(7);
    sheet.SetIdModel(3);
    sheet.SetCodice("DEC-101");
    sheet.SetDataCampione(QDate(2027, 3, 1));
    sheet.SetSetOpzioniLavoraz(0); // stored as NULL
    // 5000 characters, far more than the 300 above, to show that the unbounded notes survive the
    // trip through the row.
    sheet.SetNoteVarie(QString(5000, QLatin1Char('n')));
    // The row is written while the table is in append state and then posted; TDataSetRow works on
    // the table's current row.
    table.Append();
    TDataSetRow row(table);
    sheet.AssignTo(row);
    table.Post();
    EXPECT_TRUE(row.IsNull("SETOPZIONILAVORAZ"));
    // DATAPROTOTIPO was never set, so its empty date goes to the row as NULL.
    EXPECT_TRUE(row.IsNull("DATAPROTOTIPO"));
    TZelmModelData back;
    // Assign reads every column of the row into a fresh record; SameValues then compares the two
    // records column by column.
    back.Assign(row);
    EXPECT_TRUE(SameValues(sheet, back));
    EXPECT_EQ(back.NoteVarie().size(), 5000);
    EXPECT_EQ(back.DataCampione(), QDate(2027, 3, 1));
}

// The sub-records' declarations: each record writes every declared column and reads it back
// through an in-memory table shaped by the same declaration, with its NULL rules, and its
// setters cut texts at the declared lengths.
TEST(ZelmModelSubData, EachDeclarationShapesItsRowAndTheRecordRoundTrips) {
    const QString lungo(300, QLatin1Char('x'));
    TMemDataSet table; // the row last written
    // The round trip: it reshapes the one table from the record's declaration, appends and posts a
    // row written by `record`, reads that row into `back`, and returns a row handle so the caller
    // can check NULLs.
    const auto giro = [&table](const auto& record, const TTabella& tabella, auto& back) {
        tabella.DefinisciTabella(table);
        EXPECT_EQ(table.FieldCount(), static_cast<int>(tabella.colonne.size())) << tabella.nome;
        table.Append();
        TDataSetRow row(table);
        record.AssignTo(row);
        table.Post();
        back.Assign(row);
        return std::make_unique<TDataSetRow>(table);
    };
    {
        TZelmModelDettData d;
        d.SetId(4);
        d.SetIdModel(9);
        d.SetTipoDett(lungo);
        EXPECT_EQ(d.TipoDett().size(),
                  TZelmModelDettData::Tabella().Colonna("TIPODETT")->lunghezza);
        // Each size column gets i+33 followed by ".5xx"; for i = 17 that is "50.5xx".
        for (int i = 1; i <= TZelmModelDettData::kSizes; ++i)
            d.SetD(i, QStringLiteral("%1.5xx").arg(i + 33));
        EXPECT_EQ(d.D(17).size(), TZelmModelDettData::Tabella().Colonna("D17")->lunghezza);
        TZelmModelDettData back;
        giro(d, TZelmModelDettData::Tabella(), back);
        EXPECT_TRUE(SameValues(d, back));
        EXPECT_EQ(back.D(17), "50.5x");
        // Size columns have numbered captions.
        EXPECT_EQ(TZelmModelDettData::Tabella().Titolo("D3"), "Taglia 3");
    }
    {
        TZelmModelOpzData o;
        o.SetId(1);
        o.SetIdModel(2);
        // Variant 0 is kept as a value in the row, unlike option 0 on the next line.
        o.SetIdVarianteModel(0);
        o.SetIdOpzione(0); // stored as NULL
        o.SetDescrizione(lungo);
        EXPECT_EQ(o.Descrizione().size(),
                  TZelmModelOpzData::Tabella().Colonna("DESCRIZIONE")->lunghezza);
        TZelmModelOpzData back;
        auto row = giro(o, TZelmModelOpzData::Tabella(), back);
        EXPECT_TRUE(row->IsNull("IDOPZIONE"));
        EXPECT_TRUE(row->IsNull("ETICHETTA"));        // an empty text is NULL
        EXPECT_FALSE(row->IsNull("IDVARIANTEMODEL")); // variant 0 is a variant
        EXPECT_TRUE(SameValues(o, back));
    }
    {
        TZelmModelStoData a;
        a.SetId(3);
        a.SetIdModel(2);
        a.SetAnnotazione(lungo);
        EXPECT_EQ(a.Annotazione().size(),
                  TZelmModelStoData::Tabella().Colonna("ANNOTAZIONE")->lunghezza);
        TZelmModelStoData back;
        auto row = giro(a, TZelmModelStoData::Tabella(), back);
        // The annotation date was never set, so the row holds NULL there.
        EXPECT_TRUE(row->IsNull("DATAANNOTAZIONE"));
        // A second trip through the reshaped table, now with a date, read into the same `back`.
        a.SetDataAnnotazione(QDate(2026, 12, 13));
        giro(a, TZelmModelStoData::Tabella(), back);
        EXPECT_EQ(back.DataAnnotazione(), QDate(2026, 12, 13));
        EXPECT_TRUE(SameValues(a, back));
    }
    // The key columns are the program's: no declaration lets a user edit them.
    for (const TTabella* t : TabelleProdotto())
        for (const char* chiave : {"ID", "IDMODEL"})
            EXPECT_FALSE(t->Colonna(QLatin1String(chiave))->modificabile) << t->nome << chiave;
    // Tabella(name) finds a declaration among the product's tables by its table name; a name
    // outside them gives nullptr.
    EXPECT_EQ(Tabella("ZELMMODELPREFCOMP"), &TZelmModelPrefCompData::Tabella());
    EXPECT_EQ(Tabella("CLIENTI"), nullptr);
}

// A save skips a row whose record compares equal to the row it read: a column the comparison
// missed would be a change never written.
template <class R> void OgniColonnaCambiaIlConfronto() {
    // R must provide a static Tabella() declaration, Assign from a row, and StessiValori.
    const TTabella& tabella = R::Tabella();
    TMemDataSet table;
    tabella.DefinisciTabella(table);
    // The record read from a row holding `valore` in every column, `diversa` given another.
    const auto letto = [&](const char* diversa) {
        // EmptyDataSet drops the previous row, so each read finds exactly one row.
        table.EmptyDataSet();
        table.Append();
        for (const TColonna& c : tabella.colonne) {
            // Only the column named by `diversa` gets the other value; with nullptr every column
            // gets the base value.
            const bool altro = diversa && std::strcmp(c.nome, diversa) == 0;
            // Integers get 5 or 6, dates 1 or 2 January 2026, and every other type the text "a" or
            // "b".
            table.SetValue(QLatin1StringView(c.nome),
                           c.tipo == TColonna::Intero ? QVariant(altro ? 6 : 5)
                           : c.tipo == TColonna::Data
                               ? QVariant(QDate(2026, 1, altro ? 2 : 1))
                               : QVariant(QString::fromLatin1(altro ? "b" : "a")));
        }
        table.Post();
        R record;
        record.Assign(TDataSetRow(table));
        return record;
    };
    const R base = letto(nullptr);
    // Two reads of identical rows must compare equal; otherwise every save would rewrite rows that
    // did not change.
    EXPECT_TRUE(base.StessiValori(letto(nullptr))) << tabella.nome;
    for (const TColonna& c : tabella.colonne) {
        // A record that differs in this column alone must be unequal under the save's comparison
        // and under the test helper alike.
        const R cambiato = letto(c.nome);
        EXPECT_FALSE(base.StessiValori(cambiato)) << tabella.nome << "." << c.nome;
        EXPECT_FALSE(SameValues(base, cambiato)) << tabella.nome << "." << c.nome;
    }
}

TEST(ZelmModelSubData, TheSavesComparisonSeesEveryDeclaredColumn) {
    // The check runs once for each sub-record type.
    OgniColonnaCambiaIlConfronto<TZelmModelDettData>();
    OgniColonnaCambiaIlConfronto<TZelmModelOpzData>();
    OgniColonnaCambiaIlConfronto<TZelmModelPrefCompData>();
    OgniColonnaCambiaIlConfronto<TZelmModelStoData>();
}

TEST(ZelmModelData, AScannedQrTextIsReadBack) {
    const struct {
        const char* name;
        const char* text;
        bool code;
        // The numbers expected from the text; they are checked only when `code` is true.
        int model, variante;
    } cases[] = {{"as printed", "M0000123V000", true, 123, 0},
                 {"a variant", "M0000005V002", true, 5, 2},
                 {"lower case and blanks", "  m0000123v001 ", true, 123, 1},
                 {"the longest made", "M12345678V1234", true, 12345678, 1234},
                 {"too short", "M123V000", false, 0, 0},
                 {"a customer code", "DEC-101", false, 0, 0},
                 {"model zero", "M0000000V000", false, 0, 0},
                 {"trailing text", "M0000123V000X", false, 0, 0},
                 {"empty", "", false, 0, 0}};
    for (const auto& c : cases) {
        // The outputs start at -1 so the checks see values that LeggiQrText actually wrote.
        int model = -1, variante = -1;
        EXPECT_EQ(TZelmModelData::LeggiQrText(c.text, model, variante), c.code) << c.name;
        if (c.code) {
            EXPECT_EQ(model, c.model) << c.name;
            EXPECT_EQ(variante, c.variante) << c.name;
            // Rebuilding the text from the numbers read gives the scanned text trimmed and
            // upper-cased; for example, "  m0000123v001 " becomes "M0000123V001".
            EXPECT_EQ(TZelmModelData::QrText(model, variante), QString(c.text).trimmed().toUpper())
                << c.name;
        }
    }
}

TEST(ZelmModelData, StatusTextsQrTextsAndFileNames) {
    // Reading a status text needs an exact match: the wrong case and the empty text both fall back
    // to sInPreparazione.
    EXPECT_EQ(TZelmModelData::CastStatusScheda("RilasciataP"), sRilasciataP);
    EXPECT_EQ(TZelmModelData::CastStatusScheda("rilasciatap"), sInPreparazione);
    EXPECT_EQ(TZelmModelData::CastStatusScheda(""), sInPreparazione);
    // The overload taking a status gives its text.
    EXPECT_EQ(TZelmModelData::CastStatusScheda(sSospesa), "Sospesa");

    // The model is padded to seven digits and the variant to three; wider numbers such as 12345678
    // and 1234 are written in full.
    EXPECT_EQ(TZelmModelData::QrText(123, 0), "M0000123V000");
    EXPECT_EQ(TZelmModelData::QrText(5, 2), "M0000005V002");
    EXPECT_EQ(TZelmModelData::QrText(12345678, 1234), "M12345678V1234");
    TZelmModelData sheet;
    sheet.SetIdModel(12345678);
    sheet.SetIdVariante(1234);
    sheet.UpdateQrCode(); // not cut to 20 (it would fit anyway), stored as built
    EXPECT_EQ(sheet.QrCode(), "M12345678V1234");

    // SetFileName splits a path into the folder, keeping its trailing separator, and the name;
    // GetFileName joins them again.
    sheet.SetFileName("C:\\docs\\a.xls");
    EXPECT_EQ(sheet.PercorsoFile(), "C:\\docs\\");
    EXPECT_EQ(sheet.NomeFile(), "a.xls");
    EXPECT_EQ(sheet.GetFileName(), "C:\\docs\\a.xls");
    sheet.SetFileName("b.xls"); // a bare name keeps the folder
    EXPECT_EQ(sheet.GetFileName(), "C:\\docs\\b.xls");
    // Forward slashes split the path the same way.
    sheet.SetFileName("/home/ut/schede/c.xls");
    EXPECT_EQ(sheet.PercorsoFile(), "/home/ut/schede/");
    EXPECT_EQ(sheet.GetFileName(), "/home/ut/schede/c.xls");
    // A folder set without a trailing separator gets a backslash before the name: "D:\x" and
    // "c.xls" give "D:\x\c.xls".
    sheet.SetPercorsoFile("D:\\x");
    EXPECT_EQ(sheet.GetFileName(), "D:\\x\\c.xls");
    // With an empty name the whole file name is empty, even though the folder is still set.
    sheet.SetNomeFile("");
    EXPECT_EQ(sheet.GetFileName(), "");
}

TEST(Records, SettersCutAtTheExactWidth) {
    TZelmModelData sheet;
    // The customer code holds 10 characters: of 12, the first 10 stay.
    sheet.SetCodiceCliente("123456789012");
    EXPECT_EQ(sheet.CodiceCliente(), "1234567890");
    sheet.SetNoteVarie(QString(5000, 'n')); // notes are not cut
    EXPECT_EQ(sheet.NoteVarie().size(), 5000);
    TZelmModelDettData dett;
    // Size columns are five characters wide.
    dett.SetD(3, "123456");
    EXPECT_EQ(dett.D(3), "12345");
    TClientiData cliente;
    cliente.SetCodice("C001");
    // The company name keeps 64 of the 70 characters.
    cliente.SetRagSoc(QString(70, 'r'));
    EXPECT_EQ(cliente.RagSoc().size(), 64);
    EXPECT_EQ(cliente.Codice(), "C001");
    TAnaMagData art;
    // The extension holds three characters.
    art.SetEstensione("4250");
    EXPECT_EQ(art.Estensione(), "425");
    // ValidateTipoDett accepts 30 characters and throws for 31. Its message starts with the text
    // in quotes and ends with the limit.
    EXPECT_NO_THROW(TZelmModelDettData::ValidateTipoDett(QString(30, 't')));
    try {
        TZelmModelDettData::ValidateTipoDett(QString(31, 't'));
        FAIL();
    } catch (const EZavoError& e) {
        EXPECT_TRUE(e.Message().startsWith('"' + QString(31, 't') + '"'));
        EXPECT_TRUE(e.Message().endsWith("supera la dimensione massima (30 car.)"));
    }
}

TEST(Records, ArticleTypeLetters) {
    // Each article type has a letter, and taaDaDefinire has the empty text. Reading is
    // case-sensitive: "f" does not match "F" and gives taaDaDefinire.
    EXPECT_EQ(TAnaMagData::CastTipoArticolo(taaProdFinito), "F");
    EXPECT_EQ(TAnaMagData::CastTipoArticolo(taaDaDefinire), "");
    EXPECT_EQ(TAnaMagData::CastTipoArticolo("f"), taaDaDefinire);
    EXPECT_EQ(TAnaMagData::CastTipoArticolo("B"), taaCartone);
    // The article record declares 50 columns.
    EXPECT_EQ(TAnaMagData::NomiColonne().size(), 50);
}

TEST(Lists, CopyFromAppendsExceptForSetListsAndIndexOfFindsTheFirst) {
    TZelmModelDettDataList details;
    // Add takes ownership and returns the added item, so a setter can be chained onto it.
    details.Add(std::make_unique<TZelmModelDettData>())->SetTipoDett("Tacco");
    TZelmModelDettDataList more;
    more.Add(std::make_unique<TZelmModelDettData>())->SetTipoDett("tacco");
    // For a detail list, CopyFrom appends copies of the other list's items after its own.
    details.CopyFrom(more);
    ASSERT_EQ(details.Count(), 2);
    EXPECT_EQ(details.IndexOf(QString("tacco")), 1); // case matters
    EXPECT_EQ(details.IndexOf(0), 0);                // unsaved rows all have Id 0
    EXPECT_EQ(details.IndexOf(7), -1);
    more[0]->SetTipoDett("changed");
    EXPECT_EQ(details[1]->TipoDett(), "tacco"); // copies, not shared items

    TZelmSetOpzioniLavorazDataList set;
    set.Add(std::make_unique<TZelmSetOpzioniLavorazData>())->SetEtichetta("vecchia");
    TZelmSetOpzioniLavorazDataList other;
    other.Add(std::make_unique<TZelmSetOpzioniLavorazData>())->SetEtichetta("nuova");
    // For a set list, CopyFrom replaces the items instead: one item remains, the copied one.
    set.CopyFrom(other);
    ASSERT_EQ(set.Count(), 1);
    EXPECT_EQ(set[0]->Etichetta(), "nuova");
    // Clone returns a separately owned list with the same items.
    auto clone = set.Clone();
    EXPECT_EQ(clone->Count(), 1);

    TZelmSetPreferenzeComponentiDataList prefs;
    prefs.Add(std::make_unique<TZelmSetPreferenzeComponentiData>())->SetEtichetta("Cuoio");
    // Lookup by label is case-sensitive here too.
    EXPECT_EQ(prefs.IndexOf(QString("cuoio")), -1);
    EXPECT_EQ(prefs.IndexOf(QString("Cuoio")), 0);
}

// The result's level only rises, from ok to warning to error; a warning added after an error
// leaves it an error, while each list keeps its messages in order.
TEST(ValidationResult, CodeNeverGoesDown) {
    TValidationResult r;
    EXPECT_TRUE(r.IsOk());
    r.AppendWarning("w");
    EXPECT_TRUE(r.IsWarning());
    r.AppendError("e");
    r.AppendWarning("w2");
    EXPECT_TRUE(r.IsError());
    EXPECT_EQ(r.Warnings(), QStringList({"w", "w2"}));
    EXPECT_EQ(r.Errors(), QStringList({"e"}));
}

namespace {
// A context with two owned slots; each accessor names the class it expects from its slot.
class TTwoSlots : public TContext {
public:
    // Both slots start empty, so Sheet() is nullptr at first.
    TTwoSlots() : TContext(2) {}
    TZelmModelData* Sheet() const { return Slot<TZelmModelData>(0); }
    void SetSheet(std::unique_ptr<TZelmModelData> s) { SetSlot(0, std::move(s)); }
    TZelmModelDettDataList* Details() const { return Slot<TZelmModelDettDataList>(1); }
    // Puts a list of another class into slot 1, so that Details() has a mismatch to refuse.
    void SetWrong(std::unique_ptr<TZelmModelStoDataList> l) { SetSlot(1, std::move(l)); }
};
} // namespace

TEST(Context, OwnsItsSlotsAndRefusesAnotherClass) {
    TTwoSlots ctx;
    EXPECT_EQ(ctx.Sheet(), nullptr);
    auto sheet = std::make_unique<TZelmModelData>();
    sheet->SetId(9);
    ctx.SetSheet(std::move(sheet));
    // The context now owns the sheet and hands it out through Sheet().
    EXPECT_EQ(ctx.Sheet()->Id(), 9);
    ctx.SetWrong(std::make_unique<TZelmModelStoDataList>());
    // Slot 1 holds a TZelmModelStoDataList, so asking for a TZelmModelDettDataList throws
    // EZavoError instead of returning a pointer.
    EXPECT_THROW(ctx.Details(), EZavoError);
}
