// The milestone board's logic: a sheet's dates into marks and their state on a given day.
#include "model/Calendario.h"
#include "model/ZelmModelData.h"

#include <gtest/gtest.h>

namespace {
// A fixed "today" keeps every state and delay the same on any run. In the cases below, a plan on
// 14 March is 1 day late, and a plan on 10 January is 64 days late (21 days of January, 28 of
// February and 15 of March).
const QDate kOggi(2027, 3, 15);

// Every date falls in the same year as kOggi, so the cases read as month and day only.
QDate D(int month, int day) {
    return QDate(2027, month, day);
}

// One expected mark. ritardo is checked against giorniRitardo, and inizio and fine against
// Inizio() and Fine() of the mark that SegniTappe returns.
struct TSegnoAtteso {
    TTappa tappa;
    TStatoTappa stato;
    int ritardo;
    bool fuoriOrdine;
    QDate inizio, fine;
};

// nome becomes the generated test's name through the lambda at the end of
// INSTANTIATE_TEST_SUITE_P, so it must hold only letters, digits and underscores.
struct TCaso {
    const char* nome;
    TDateTappe date;
    std::vector<TSegnoAtteso> attesi;
};

// Fills the planned and confirmed slot of each listed milestone, indexed by the enum's value. A {}
// date leaves that slot invalid, and every milestone not listed keeps both slots unset.
TDateTappe Date(std::initializer_list<std::tuple<TTappa, QDate, QDate>> tappe) {
    TDateTappe d;
    for (const auto& [t, prevista, conferma] : tappe) {
        d.prevista[static_cast<size_t>(t)] = prevista;
        d.conferma[static_cast<size_t>(t)] = conferma;
    }
    return d;
}

using S = TStatoTappa;
using T = TTappa;

class SegniTappeCasi : public ::testing::TestWithParam<TCaso> {};

TEST_P(SegniTappeCasi, GiveTheMarksAndTheirState) {
    const TCaso& c = GetParam();
    const std::vector<TSegnoTappa> segni = SegniTappe(c.date, kOggi);
    // Marks are compared by index, so SegniTappe must give them in milestone order and not in date
    // order. OutOfOrder lists Campione second even though its date is the earliest.
    ASSERT_EQ(segni.size(), c.attesi.size());
    for (size_t i = 0; i < segni.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(segni[i].tappa, c.attesi[i].tappa);
        EXPECT_EQ(segni[i].stato, c.attesi[i].stato);
        EXPECT_EQ(segni[i].giorniRitardo, c.attesi[i].ritardo);
        EXPECT_EQ(segni[i].fuoriOrdine, c.attesi[i].fuoriOrdine);
        EXPECT_EQ(segni[i].Inizio(), c.attesi[i].inizio);
        EXPECT_EQ(segni[i].Fine(), c.attesi[i].fine);
    }
}

// Planned-only on or after kOggi gives DaVenire with no delay. Planned before kOggi and
// unconfirmed gives InRitardo, with the days counted up to kOggi. Confirmed gives Confermata, with
// delay equal to confirmation minus plan when that is positive (1 Feb to 11 Feb is 10) and 0 when
// early. Inizio and Fine span the earlier and later of the two dates. OutOfOrder flags Campione
// because it is planned on 1 Apr, before Prototipo's 1 May.
INSTANTIATE_TEST_SUITE_P(
    Calendario, SegniTappeCasi,
    ::testing::Values(TCaso{"NoDate", {}, {}},
                      TCaso{"PlannedOnlyFuture",
                            Date({{T::Campione, D(4, 1), {}}}),
                            {{T::Campione, S::DaVenire, 0, false, D(4, 1), D(4, 1)}}},
                      TCaso{"PlannedToday",
                            Date({{T::Sfilata, kOggi, {}}}),
                            {{T::Sfilata, S::DaVenire, 0, false, kOggi, kOggi}}},
                      TCaso{"LateToday",
                            Date({{T::Sfilata, D(3, 14), {}}}),
                            {{T::Sfilata, S::InRitardo, 1, false, D(3, 14), D(3, 14)}}},
                      TCaso{"LongLate",
                            Date({{T::Prototipo, D(1, 10), {}}}),
                            {{T::Prototipo, S::InRitardo, 64, false, D(1, 10), D(1, 10)}}},
                      TCaso{"ConfirmedEarly",
                            Date({{T::Prototipo, D(2, 20), D(2, 10)}}),
                            {{T::Prototipo, S::Confermata, 0, false, D(2, 10), D(2, 20)}}},
                      TCaso{"ConfirmedLate",
                            Date({{T::Prototipo, D(2, 1), D(2, 11)}}),
                            {{T::Prototipo, S::Confermata, 10, false, D(2, 1), D(2, 11)}}},
                      TCaso{"ConfirmedAheadOfItsFuturePlan",
                            Date({{T::TestaDiSerie, D(5, 1), D(3, 1)}}),
                            {{T::TestaDiSerie, S::Confermata, 0, false, D(3, 1), D(5, 1)}}},
                      TCaso{"ConfirmationWithoutPlan",
                            Date({{T::Campione, {}, D(3, 1)}}),
                            {{T::Campione, S::Confermata, 0, false, D(3, 1), D(3, 1)}}},
                      TCaso{"ProductionOnly",
                            Date({{T::Produzione, {}, D(6, 30)}}),
                            {{T::Produzione, S::Confermata, 0, false, D(6, 30), D(6, 30)}}},
                      // A planned production date has no column: whatever stands there is ignored.
                      TCaso{"ProductionPlannedIgnored", Date({{T::Produzione, D(2, 1), {}}}), {}},
                      TCaso{"OutOfOrder",
                            Date({{T::Prototipo, D(5, 1), {}},
                                  {T::Campione, D(4, 1), {}},
                                  {T::Sfilata, D(6, 1), {}}}),
                            {{T::Prototipo, S::DaVenire, 0, false, D(5, 1), D(5, 1)},
                             {T::Campione, S::DaVenire, 0, true, D(4, 1), D(4, 1)},
                             {T::Sfilata, S::DaVenire, 0, false, D(6, 1), D(6, 1)}}},
                      TCaso{"WholeRoad",
                            Date({{T::Prototipo, D(1, 5), D(1, 7)},
                                  {T::Campione, D(2, 1), D(1, 30)},
                                  {T::Sfilata, D(3, 1), {}},
                                  {T::TestaDiSerie, D(4, 15), {}},
                                  {T::Produzione, {}, D(5, 20)}}),
                            {{T::Prototipo, S::Confermata, 2, false, D(1, 5), D(1, 7)},
                             {T::Campione, S::Confermata, 0, false, D(1, 30), D(2, 1)},
                             {T::Sfilata, S::InRitardo, 14, false, D(3, 1), D(3, 1)},
                             {T::TestaDiSerie, S::DaVenire, 0, false, D(4, 15), D(4, 15)},
                             {T::Produzione, S::Confermata, 0, false, D(5, 20), D(5, 20)}}}),
    [](const auto& info) { return std::string(info.param.nome); });

// ContaTappe counts the marks of every row per milestone. For Prototipo, row 0 is confirmed and
// row 1 is planned on 1 Jan and unconfirmed, so one is confirmed and one is late. For Campione, 1
// Mar is late and 1 Apr is still to come.
TEST(Calendario, CountsPerMilestoneOverTheList) {
    std::vector<TRigaCalendario> righe(4);
    righe[0].date = Date({{T::Prototipo, D(1, 1), D(1, 2)}, {T::Campione, D(3, 1), {}}});
    righe[1].date = Date({{T::Prototipo, D(1, 1), {}}, {T::Campione, D(4, 1), {}}});
    righe[2].date = Date({{T::Produzione, {}, D(2, 1)}});
    // righe[3]: no date at all, counted nowhere
    const auto conti = ContaTappe(righe, kOggi);
    // The result is indexed by the milestone enum, the same way TDateTappe is.
    const auto& proto = conti[static_cast<size_t>(T::Prototipo)];
    EXPECT_EQ(proto.confermate, 1);
    EXPECT_EQ(proto.inRitardo, 1);
    EXPECT_EQ(proto.daVenire, 0);
    const auto& campione = conti[static_cast<size_t>(T::Campione)];
    EXPECT_EQ(campione.inRitardo, 1);
    EXPECT_EQ(campione.daVenire, 1);
    EXPECT_EQ(conti[static_cast<size_t>(T::Produzione)].confermate, 1);
    EXPECT_EQ(conti[static_cast<size_t>(T::Sfilata)].daVenire, 0);

    // The span runs over both planned and confirmed dates of all rows: from the 1 Jan plans to the
    // 1 Apr plan, with row 2's 1 Feb confirmation falling inside.
    const auto [prima, ultima] = EstensioneDate(righe);
    EXPECT_EQ(prima, D(1, 1));
    EXPECT_EQ(ultima, D(4, 1));
    // A row with no dates gives an invalid start, not kOggi or any other default.
    EXPECT_FALSE(EstensioneDate({TRigaCalendario{}}).first.isValid());
}

TEST(Calendario, TooltipNamesTheMilestoneItsDatesAndTheDelay) {
    // Campione planned on 1 Mar and unconfirmed is 14 days late on kOggi. The text gives the name,
    // the planned date, the missing confirmation and the delay, one per line.
    const auto segni = SegniTappe(Date({{T::Campione, D(3, 1), {}}}), kOggi);
    ASSERT_EQ(segni.size(), 1u);
    EXPECT_EQ(DescriviSegno(segni[0]).toStdString(),
              "Campione\nPrevista: 01/03/2027\nNon confermata\n14 giorni di ritardo");
    // A confirmation-only milestone shows its own label and only the confirmed date, with no
    // planned or delay line.
    const auto prod = SegniTappe(Date({{T::Produzione, {}, D(6, 30)}}), kOggi);
    EXPECT_EQ(DescriviSegno(prod[0]).toStdString(), "Conferma produzione\nConfermata: 30/06/2027");
}
} // namespace

// The one milestone table against the sheet: each milestone names date columns the sheet has,
// set and read back through the record; a confirmation only has no planned date, no workbook or
// printed label for one, and is the last; no column serves two milestones.
TEST(Calendario, TheMilestoneTableNamesTheSheetsDateColumns) {
    // Collects every column named by the table. After duplicates are removed the count must still
    // be 9, so a column shared by two milestones would lower it.
    QStringList colonne;
    TZelmModelData scheda;
    // Each column gets its own day, so the getters read at the end show which column the table
    // really bound: Campione's column got day 3 and production's got day 9.
    int giorno = 1;
    for (const TDescrizioneTappa& t : Tappe()) {
        // Tappa must return the very entry held in Tappe(), since the addresses are compared.
        EXPECT_EQ(&Tappa(t.tappa), &t) << t.nome;
        for (const char* c : {t.prevista, t.conferma}) {
            // A null name means that milestone has no column of that kind, as for a
            // confirmation-only milestone with no planned column.
            if (!c)
                continue;
            // ASSERT ends the test before the next line would dereference a missing column.
            ASSERT_NE(TZelmModelData::Colonna(QLatin1String(c)), nullptr) << c;
            EXPECT_EQ(TZelmModelData::Colonna(QLatin1String(c))->tipo, TColonna::Data) << c;
            scheda.SetDataColonna(c, QDate(2027, 1, giorno));
            EXPECT_EQ(scheda.DataColonna(c), QDate(2027, 1, giorno++)) << c;
            colonne << QLatin1String(c);
        }
        // SoloConferma must agree with both modulo and foglio being null, so the flag and the two
        // labels can't drift apart.
        EXPECT_EQ(t.SoloConferma(), t.modulo == nullptr) << t.nome;
        EXPECT_EQ(t.SoloConferma(), t.foglio == nullptr) << t.nome;
        EXPECT_NE(t.moduloConferma, nullptr) << t.nome;
    }
    EXPECT_TRUE(Tappe().back().SoloConferma());
    EXPECT_EQ(scheda.DataCampione(), QDate(2027, 1, 3));
    EXPECT_EQ(scheda.DataConfermaProduzione(), QDate(2027, 1, 9));
    colonne.removeDuplicates();
    EXPECT_EQ(colonne.size(), 9);
    // A column that is not a date is refused with EZavoError, and the record's date for it stays
    // unset.
    EXPECT_THROW(scheda.SetDataColonna("CODICE", QDate(2027, 1, 1)), EZavoError);
    EXPECT_FALSE(scheda.DataColonna("CODICE").isValid());
}
