// The comparison of two sheets and the rebuild of a sheet from its history, over records only.
#include "model/Confronto.h"
#include "model/Ricostruzione.h"

#include <gtest/gtest.h>

namespace {
using namespace zelm::confronto;

// Builds the base sheet: id 10, model 4, two detail rows (Tomaia and Fodera, each with A and B),
// one option, an empty preference list and one annotation with id 7. Each test clones it and
// changes only what it checks.
std::unique_ptr<TZelmModelContext> Foglio() {
    auto c = std::make_unique<TZelmModelContext>();
    auto m = std::make_unique<TZelmModelData>();
    m->SetId(10);
    m->SetIdModel(4);
    m->SetCodice("M-100");
    m->SetForma("F1");
    m->SetData(QDate(2026, 3, 12));
    m->SetSetOpzioniLavoraz(1);
    m->SetSetPreferenzeComponenti(2);
    m->SetNomeFile("m100.xls");
    c->SetModel(std::move(m));
    c->SetDett(std::make_unique<TZelmModelDettDataList>());
    // Detail rows are matched by their label, so the two labels here must differ for every size to
    // pair with its counterpart.
    for (const auto& [id, tipo] : {std::pair{1, "Tomaia"}, std::pair{2, "Fodera"}}) {
        auto d = std::make_unique<TZelmModelDettData>();
        d->SetId(id);
        d->SetIdModel(4);
        d->SetTipoDett(tipo);
        d->SetD(1, "A");
        d->SetD(2, "B");
        c->Dett()->Add(std::move(d));
    }
    c->SetOpz(std::make_unique<TZelmModelOpzDataList>());
    auto o = std::make_unique<TZelmModelOpzData>();
    o->SetId(5);
    // With the sheet's set at 1, this option is shown as "Set 1, riga 3". Changing the sheet's set
    // therefore turns it into a removal from set 1 plus an addition to set 2.
    o->SetIdOpzione(3);
    o->SetEtichetta("Cuciture");
    o->SetDescrizione("doppie");
    c->Opz()->Add(std::move(o));
    c->SetPrefComp(std::make_unique<TZelmModelPrefCompDataList>());
    c->SetSto(std::make_unique<TZelmModelStoDataList>());
    auto s = std::make_unique<TZelmModelStoData>();
    s->SetId(7);
    s->SetTipoAnnotazione("Campionario");
    s->SetDataAnnotazione(QDate(2026, 4, 1));
    s->SetAnnotazione("prima nota");
    c->Sto()->Add(std::move(s));
    return c;
}

/// The differences only, as "section|object|field|left|right|kind".
QStringList Differenze(const TZelmModelContext& a, const TZelmModelContext& b) {
    // Keeps only rows that are not Uguale and cuts both values to 20 characters, so a long note
    // still fits one comparable line. In the cases, kind 1 is a changed value, 2 a value only on
    // the left and 3 a value only on the right.
    QStringList out;
    for (const TRiga& r : Confronta(a, b))
        if (r.esito != TEsito::Uguale)
            out << QStringList{r.sezione,         r.oggetto,
                               r.campo,           r.sinistra.left(20),
                               r.destra.left(20), QString::number(static_cast<int>(r.esito))}
                       .join('|');
    return out;
}

TEST(Confronto, TableOfChanges) {
    const QString lunga(5000, QLatin1Char('x'));
    const struct {
        const char* caso;
        std::function<void(TZelmModelContext&)> cambia;
        QStringList attese;
    } casi[] = {
        {"identical", [](TZelmModelContext&) {}, {}},
        {"a field",
         [](TZelmModelContext& c) { c.Model()->SetForma("F2"); },
         {"Scheda||" + TZelmModelData::Titolo("FORMA") + "|F1|F2|1"}},
        {"a date",
         [](TZelmModelContext& c) { c.Model()->SetData(QDate(2026, 3, 13)); },
         {"Scheda||" + TZelmModelData::Titolo("DATA") + "|12/03/2026|13/03/2026|1"}},
        {"a detail row added",
         [](TZelmModelContext& c) {
             // The added row has only size 3 filled, so the only difference is "Taglia 3", present
             // on the right alone.
             auto d = std::make_unique<TZelmModelDettData>();
             d->SetTipoDett("Suola");
             d->SetD(3, "C");
             c.Dett()->Add(std::move(d));
         },
         {"Dettagli|Suola|Taglia 3||C|3"}},
        {"a detail row removed",
         [](TZelmModelContext& c) { c.Dett()->Delete(1); },
         {"Dettagli|Fodera|Taglia 1|A||2", "Dettagli|Fodera|Taglia 2|B||2"}},
        {"a detail row changed",
         [](TZelmModelContext& c) { c.Dett()->Items(0)->SetD(2, "Z"); },
         {"Dettagli|Tomaia|Taglia 2|B|Z|1"}},
        {"an option moved to another set",
         [](TZelmModelContext& c) { c.Model()->SetSetOpzioniLavoraz(2); },
         {"Scheda||" + TZelmModelData::Titolo("SETOPZIONILAVORAZ") + "|1|2|1",
          "Opzioni di lavorazione|Set 1, riga 3|Etichetta|Cuciture||2",
          "Opzioni di lavorazione|Set 1, riga 3|Descrizione|doppie||2",
          "Opzioni di lavorazione|Set 2, riga 3|Etichetta||Cuciture|3",
          "Opzioni di lavorazione|Set 2, riga 3|Descrizione||doppie|3"}},
        {"an annotation's text",
         [](TZelmModelContext& c) { c.Sto()->Items(0)->SetAnnotazione("seconda nota"); },
         {"Annotazioni|01/04/2026 - Campionario|Annotazione|prima nota|seconda nota|1"}},
        {"a note of 5,000 characters",
         [lunga](TZelmModelContext& c) { c.Model()->SetNoteVarie(lunga); },
         {"Scheda||" + TZelmModelData::Titolo("NOTEVARIE") + "||" + lunga.left(20) + "|1"}},
        {"a file reference",
         [](TZelmModelContext& c) { c.Model()->SetNomeFile("altro.xls"); },
         {"Riferimenti ai file||" + TZelmModelData::Titolo("NOMEFILE") + "|m100.xls|altro.xls|1"}},
    };
    const auto base = Foglio();
    // base is never changed: each case works on its own Clone, so one case's edit can't leak into
    // the next.
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.caso);
        auto altro = base->Clone();
        caso.cambia(*altro);
        EXPECT_EQ(Differenze(*base, *altro), caso.attese);
    }
}

TEST(Confronto, NullAndEmptyReadAlikeAndEverySectionIsCounted) {
    // A NULL and an empty text look the same on the card: no difference.
    const auto a = Foglio();
    auto b = a->Clone();
    // A null text and an empty text must compare equal, since both show the same on the card.
    a->Model()->SetTacco(QString());
    b->Model()->SetTacco(QStringLiteral(""));
    EXPECT_TRUE(Differenze(*a, *b).isEmpty());
    b->Dett()->Items(0)->SetD(1, "Q");
    b->Sto()->Items(0)->SetAnnotazione("altra");
    // Every section gets a key even with no differences (Scheda counts 0), so the number of keys
    // equals Sezioni().
    const QMap<QString, int> conti = DifferenzePerSezione(Confronta(*a, *b));
    EXPECT_EQ(conti.keys().size(), Sezioni().size());
    EXPECT_EQ(conti.value("Dettagli"), 1);
    EXPECT_EQ(conti.value("Annotazioni"), 1);
    EXPECT_EQ(conti.value("Scheda"), 0);
    // Two rows of the same label on one side are told apart by their order.
    b->Dett()->Items(1)->SetTipoDett("Tomaia");
    const QStringList d = Differenze(*a, *b);
    EXPECT_TRUE(d.contains("Dettagli|Tomaia #2|Taglia 1||A|3")) << d.join('\n').toStdString();
}

using zelm::storico::Ricostruisci;
using zelm::storico::TRigaStorico;

TEST(Ricostruzione, EveryKindOfChangeIsUndoneNewestFirst) {
    const auto prima = Foglio();
    // After the moment: the form changed twice, a detail row deleted, another added, an
    // annotation changed, the sheet's set changed.
    auto ora = prima->Clone();
    ora->Model()->SetForma("F3");
    ora->Model()->SetSetOpzioniLavoraz(2);
    ora->Dett()->Delete(1); // Fodera
    auto suola = std::make_unique<TZelmModelDettData>();
    suola->SetId(9);
    suola->SetIdModel(4);
    suola->SetTipoDett("Suola");
    ora->Dett()->Add(std::move(suola));
    ora->Sto()->Items(0)->SetAnnotazione("nota nuova");
    // Each row holds its id, table, record id, field, old value, new value and transaction number.
    // A deletion lists every field with its old value and no new one. Row 109 is an insert with no
    // field, which is undone by removing record 9. The Archivio row leaves the rebuilt sheet
    // unchanged.
    const QList<TRigaStorico> dopo{
        {101, "Scheda", 10, "FORMA", "F1", "F2", 1},
        {102, "Scheda", 10, "FORMA", "F2", "F3", 2},
        {103, "Scheda", 10, "SETOPZIONILAVORAZ", "1", "2", 2},
        // The deletion: one row per field the row had.
        {104, "Dettaglio", 2, "ID", "2", QVariant(), 3},
        {105, "Dettaglio", 2, "IDMODEL", "4", QVariant(), 3},
        {106, "Dettaglio", 2, "TIPODETT", "Fodera", QVariant(), 3},
        {107, "Dettaglio", 2, "D1", "A", QVariant(), 3},
        {108, "Dettaglio", 2, "D2", "B", QVariant(), 3},
        {109, "Dettaglio", 9, QString(), QVariant(), QVariant(), 4},
        {110, "Annotazione", 7, "ANNOTAZIONE", "prima nota", "nota nuova", 4},
        {111, "Archivio", 0, QString(), QVariant(), "Storico sospeso", 5},
    };
    auto rifatta = Ricostruisci(*ora, dopo);
    // Both the stored data and the comparison must match the sheet as it was before the changes.
    EXPECT_TRUE(StessiDatiArchiviati(*rifatta, *prima));
    EXPECT_TRUE(Differenze(*rifatta, *prima).isEmpty())
        << Differenze(*rifatta, *prima).join('\n').toStdString();
    // The order of the rows handed over does not matter.
    QList<TRigaStorico> rovescio(dopo.crbegin(), dopo.crend());
    // Reversed input gives the same result, so Ricostruisci does not depend on the order it is
    // handed the rows.
    EXPECT_TRUE(StessiDatiArchiviati(*Ricostruisci(*ora, rovescio), *prima));
    // Half way: after the second transaction only.
    auto meta = Ricostruisci(*ora, dopo.mid(3));
    EXPECT_EQ(meta->Model()->Forma(), "F3");
    EXPECT_EQ(meta->Dett()->Count(), 2);
}

TEST(Ricostruzione, ADeletedSheetComesBackAsItWasDeleted) {
    TZelmModelContext niente; // the sheet is gone now
    // Every row carries its old value and no new one. The dates are stored as year-month-day text
    // and must come back as QDate.
    const QList<TRigaStorico> eliminazione{
        {201, "Scheda", 10, "ID", "10", QVariant(), 9},
        {202, "Scheda", 10, "IDMODEL", "4", QVariant(), 9},
        {203, "Scheda", 10, "CODICE", "M-100", QVariant(), 9},
        {204, "Scheda", 10, "DATA", "2026-03-12", QVariant(), 9},
        {205, "Annotazione", 7, "ID", "7", QVariant(), 9},
        {206, "Annotazione", 7, "DATAANNOTAZIONE", "2026-04-01", QVariant(), 9},
        {207, "Annotazione", 7, "ANNOTAZIONE", "prima nota", QVariant(), 9},
    };
    auto rifatta = Ricostruisci(niente, eliminazione);
    ASSERT_NE(rifatta->Model(), nullptr);
    EXPECT_EQ(rifatta->Model()->Id(), 10);
    EXPECT_EQ(rifatta->Model()->Codice(), "M-100");
    EXPECT_EQ(rifatta->Model()->Data(), QDate(2026, 3, 12));
    // The annotation comes back as a child record of the rebuilt sheet, not as a field of the
    // sheet.
    ASSERT_EQ(rifatta->Sto()->Count(), 1);
    EXPECT_EQ(rifatta->Sto()->Items(0)->DataAnnotazione(), QDate(2026, 4, 1));
    // With no rows after the moment the sheet is as it is now.
    EXPECT_TRUE(StessiDatiArchiviati(*Ricostruisci(*Foglio(), {}), *Foglio()));
}

} // namespace
