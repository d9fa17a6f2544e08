// Values between the engine's messages and Qt, without a database: what a column's bytes read as,
// what a parameter writes, and the texts refused.
#include "framework/db/ConversioneValori.h"
#include "framework/db/DatabaseError.h"

#include <gtest/gtest.h>

#include <cstring>

namespace cv = ConversioneValori;

namespace {
// Only the type and the scale are set; every other field keeps its default.
TFieldInfo Colonna(int tipo, int scala = 0) {
    TFieldInfo fi;
    fi.sqlType = tipo;
    fi.scale = scala;
    return fi;
}

// Copies the value's bytes in host byte order into a buffer, which the converters then read as a
// column's data.
template <typename T> std::vector<unsigned char> Byte(T v) {
    std::vector<unsigned char> b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}
} // namespace

TEST(ConversioneValori, ScaledColumnsReadAsTheirDecimals) {
    struct Caso {
        int tipo, scala;
        qint64 grezzo;
        const char* testo;
        double reale;
        qint64 intero;
    };
    // A negative scale is a power of ten: raw 150 at scale -2 is 1.50. The text keeps exactly that
    // many decimals. Intero rounds half away from zero, so 1.5 gives 2, -1234.5678 gives -1235 and
    // -0.05 gives 0.
    const Caso casi[] = {
        {SqlType::Short, -2, 150, "1.50", 1.5, 2},  // NUMERIC(4,2); 1.5 rounds to 2
        {SqlType::Long, -2, -5, "-0.05", -0.05, 0}, // below one, negative
        {SqlType::Int64, -4, -12345678, "-1234.5678", -1234.5678, -1235},
        {SqlType::Long, 0, 42, "42", 42, 42},
        {SqlType::Int64, -3, std::numeric_limits<qint64>::min(), "-9223372036854775.808",
         -9223372036854775.808, -9223372036854776}, // the most negative keeps its sign
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        const TFieldInfo fi = Colonna(c.tipo, c.scala);
        // The buffer has the width of the column's type: 2 bytes for Short, 4 for Long and 8 for
        // Int64.
        const auto b = c.tipo == SqlType::Short  ? Byte(static_cast<short>(c.grezzo))
                       : c.tipo == SqlType::Long ? Byte(static_cast<int>(c.grezzo))
                                                 : Byte(c.grezzo);
        EXPECT_EQ(cv::Testo(fi, b.data()), QString::fromLatin1(c.testo));
        EXPECT_DOUBLE_EQ(*cv::Reale(fi, b.data()), c.reale);
        if (c.grezzo != std::numeric_limits<qint64>::min())
            EXPECT_EQ(*cv::Intero(fi, b.data()), c.intero);
        // An unscaled column gives an Int variant and a scaled one gives a Double, whatever the
        // value.
        EXPECT_EQ(cv::Variante(fi, b.data())->typeId(),
                  c.scala == 0 ? QMetaType::Int : QMetaType::Double);
    }
    // A text or a blob is the statement's to read: nothing here.
    const auto b = Byte(0);
    // Byte(0) is a 4-byte int. A text, a blob or a text column gives an empty result, and so does
    // asking a Long column for a date.
    EXPECT_FALSE(cv::Intero(Colonna(SqlType::Varying), b.data()));
    EXPECT_FALSE(cv::Reale(Colonna(SqlType::Blob), b.data()));
    EXPECT_FALSE(cv::Variante(Colonna(SqlType::Text), b.data()));
    EXPECT_FALSE(cv::DataDi(Colonna(SqlType::Long), b.data()));
}

// The dates cover both ends of the calendar, the day before and the day of the encoding's zero
// (1858-11-17, checked below), a date before it that encodes as a negative number, and a leap day.
TEST(ConversioneValori, DatesAndTimesRoundTripOverTheWholeCalendar) {
    for (const QDate d : {QDate(1, 1, 1), QDate(1858, 11, 16), QDate(1858, 11, 17),
                          QDate(1899, 12, 30), QDate(2024, 2, 29), QDate(9999, 12, 31)}) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(cv::DecodificaData(cv::CodificaData(d)), d);
        const auto b = Byte(cv::CodificaData(d));
        EXPECT_EQ(*cv::DataDi(Colonna(SqlType::Date), b.data()), d);
        // A date column reads as text in the dd/MM/yyyy form.
        EXPECT_EQ(cv::Testo(Colonna(SqlType::Date), b.data()), d.toString("dd/MM/yyyy"));
    }
    EXPECT_EQ(cv::CodificaData(QDate(1858, 11, 17)), 0);
    const QTime t(23, 59, 59, 999);
    EXPECT_EQ(cv::DecodificaOra(cv::CodificaOra(t)), t);
    // Times count ten-thousandths of a second, so one second is 10000 and the 999 ms at
    // 23:59:59.999 also survive the round trip.
    EXPECT_EQ(cv::CodificaOra(QTime(0, 0, 1)), 10000u); // ten-thousandths of a second

    // A timestamp written through a parameter slot reads back from the same bytes.
    unsigned char slot[8] = {};
    // The slot is eight zeroed bytes, enough for the timestamp written into it.
    const QDateTime quando(QDate(2026, 12, 12), QTime(8, 30, 15));
    const TSqlValue valore = quando;
    const QString nome = QStringLiteral("QUANDO");
    // Scrivi returns true when it wrote the value into the slot.
    ASSERT_TRUE(cv::Scrivi(SqlType::Timestamp, 0, slot, {nome, valore}));
    EXPECT_EQ(*cv::DataOraDi(Colonna(SqlType::Timestamp), slot), quando);
    EXPECT_EQ(cv::Testo(Colonna(SqlType::Timestamp), slot), "12/12/2026 08:30:15");
}

TEST(ConversioneValori, ParametersTakeTypedTextsAndRefuseWhatIsNotANumberOrADate) {
    const QString nome = QStringLiteral("PREZZO");
    // Writes into a zeroed 8-byte slot and returns it. The Long cases below read the result
    // through a cast to int.
    const auto scritto = [&](unsigned tipo, int scala, const TSqlValue& v) {
        qint64 slot = 0;
        EXPECT_TRUE(cv::Scrivi(tipo, scala, reinterpret_cast<unsigned char*>(&slot), {nome, v}));
        return slot;
    };
    // Text with a comma or a dot, a boolean, an integer into NUMERIC(9,2) and NUMERIC(18,4).
    EXPECT_EQ(static_cast<int>(scritto(SqlType::Long, -2, QStringLiteral(" 1,5 "))), 150);
    EXPECT_EQ(static_cast<int>(scritto(SqlType::Long, -2, QStringLiteral("-0.07"))), -7);
    EXPECT_EQ(static_cast<int>(scritto(SqlType::Long, -2, true)), 100);
    EXPECT_EQ(scritto(SqlType::Int64, -4, qint64(3)), 30000);
    // 0.125 × 100 = 12.5, which rounds to 13, and -12.5 rounds to -13: half away from zero on both
    // sides.
    EXPECT_EQ(scritto(SqlType::Int64, -2, 0.125), 13); // rounded, not cut
    EXPECT_EQ(scritto(SqlType::Int64, -2, -0.125), -13);
    // A date typed as users and the programs write it.
    for (const char* testo : {"05/03/2026", "2026-03-05", "5/3/2026", "05/03/2026 00:00"}) {
        // The four texts all name 5 March 2026, in day-first, ISO and short forms, and the last
        // with a zero time that is accepted.
        SCOPED_TRACE(testo);
        const qint64 giorni = scritto(SqlType::Date, 0, QString::fromLatin1(testo));
        EXPECT_EQ(cv::DecodificaData(static_cast<std::int32_t>(giorni)), QDate(2026, 3, 5));
    }
    // Refused, in Italian, naming the parameter.
    const struct {
        // Each refusal throws EDatabaseError whose message is "Conversione non valida per " plus
        // the parameter name, ": " and the reason given here.
        unsigned tipo;
        TSqlValue v;
        const char* messaggio;
    } rifiuti[] = {
        {SqlType::Long, QStringLiteral("dodici"), "\"dodici\" non è un numero"},
        {SqlType::Double, QDate(2026, 1, 1), "valore non numerico"},
        {SqlType::Date, QStringLiteral("31/02/2026"), "\"31/02/2026\" non è una data"},
        {SqlType::Timestamp, qint64(5), "valore non di tipo data"},
    };
    for (const auto& r : rifiuti) {
        SCOPED_TRACE(r.messaggio);
        qint64 slot = 0;
        try {
            cv::Scrivi(r.tipo, 0, reinterpret_cast<unsigned char*>(&slot), {nome, r.v});
            ADD_FAILURE() << "accettato";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Conversione non valida per PREZZO: ") +
                                       QString::fromUtf8(r.messaggio));
        }
    }
    // Texts and blobs are the statement's own: nothing written.
    qint64 slot = 0;
    // A text parameter returns false and leaves the slot unchanged.
    EXPECT_FALSE(cv::Scrivi(SqlType::Varying, 0, reinterpret_cast<unsigned char*>(&slot),
                            {nome, TSqlValue(QStringLiteral("x"))}));
}

TEST(ConversioneValori, AVariantBindsItsOwnTypeAndNullWhenEmptyOrInvalid) {
    // An empty variant, and an invalid date or timestamp, each bind as null (monostate) instead of
    // a zero value.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(cv::ValoreDaVariante(QVariant())));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(cv::ValoreDaVariante(QVariant(QDate()))));
    EXPECT_TRUE(
        std::holds_alternative<std::monostate>(cv::ValoreDaVariante(QVariant(QDateTime()))));
    // An unsigned value widens to qint64, a float to double, and a byte array becomes a QString.
    EXPECT_EQ(std::get<qint64>(cv::ValoreDaVariante(QVariant(7u))), 7);
    EXPECT_EQ(std::get<double>(cv::ValoreDaVariante(QVariant(2.5f))), 2.5);
    EXPECT_EQ(std::get<bool>(cv::ValoreDaVariante(QVariant(true))), true);
    EXPECT_EQ(std::get<QDate>(cv::ValoreDaVariante(QVariant(QDate(2026, 1, 2)))),
              QDate(2026, 1, 2));
    EXPECT_EQ(std::get<QString>(cv::ValoreDaVariante(QVariant(QByteArray("ab")))), "ab");
}
