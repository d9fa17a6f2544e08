/*
 * Converts single values between the engine's message buffers and Qt types, in both directions.
 * Reading starts from a column's TFieldInfo and a pointer into the message: InteroGrezzo picks the
 * raw integer width, Intero, Reale, DataDi, OraDi and DataOraDi build on it, and Testo and
 * Variante choose among them by SQL type. Writing goes the other way: Scrivi asks a
 * TValoreParametro for the form its slot needs (Scaled, Number, DateTime or Time), and those rely
 * on Numero and DataOra to parse texts. A conversion that cannot be made throws EDatabaseError
 * through Errore.
 */
#include "ConversioneValori.h"

#include "DatabaseError.h"

#include <firebird/Interface.h>

#include <QCoreApplication>
#include <cmath>
#include <cstring>

namespace ConversioneValori {

namespace {
// Testo and TValoreParametro::Text share these formats, so a date read as text and a date bound as
// text look the same. DataOra tries "dd/MM/yyyy HH:mm:ss" first, so it parses such a text back.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
const QString kFormatoOra = QStringLiteral("HH:mm:ss");
const QString kFormatoDataOra = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// Firebird keeps a date as the days since 17 November 1858 (Julian day 2400001) and a time as
// ten-thousandths of a second since midnight. Converted here by arithmetic: the client's own
// routines go through the C library's local-time code, which reads /etc/localtime on every
// call, once per fetched date.
constexpr qint64 kGiornoGiulianoZero = 2400001;
// A tick is a tenth of a millisecond, so kScattiAlSecondo / 1000 is the factor of 10 between the
// engine's ticks and Qt's milliseconds.
constexpr unsigned kScattiAlSecondo = 10000;

// The message is the engine's, aligned for each kind: read and written in place.
template <typename T> T Leggi(const unsigned char* p) {
    T v;
    // memcpy rather than a pointer cast keeps the read defined for any byte pointer; sizeof v sets
    // how many bytes are taken, so T must match the slot's width.
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename T> void Metti(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// Gives the raw stored integer for the three integer widths, before any scale, and nothing for any
// other type; callers use that nothing to tell integer columns apart.
std::optional<qint64> InteroGrezzo(int tipo, const unsigned char* p) {
    switch (tipo) {
    case SqlType::Short:
        return Leggi<short>(p);
    case SqlType::Long:
        return Leggi<int>(p);
    case SqlType::Int64:
        return Leggi<qint64>(p);
    default:
        return std::nullopt;
    }
}

// Computes 10 to the n by repeated multiplication; an n of zero or less gives 1.
qint64 Potenza10(int n) {
    qint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

/// A scaled integer written with its decimals: -5 at scale -2 is "-0.05".
QString TestoScalato(qint64 valore, int scala) {
    // A zero or positive scale means no decimals: 7 at scale 2 is written "700".
    if (scala >= 0)
        return QString::number(valore * Potenza10(scala));
    const qint64 p = Potenza10(-scala);
    const bool negativo = valore < 0;
    // The magnitude is taken as unsigned, so even the smallest qint64 negates. Sign and magnitude
    // are written separately, so -5 at scale -2 keeps its "-" even though its integer part is 0.
    const quint64 abs = negativo ? 0 - static_cast<quint64>(valore) : static_cast<quint64>(valore);
    // The remainder is padded to the scale's width: 12345 at scale -2 gives 123 and "45", and 7 at
    // scale -3 gives 0 and "007".
    const QString decimali = QString::number(abs % p).rightJustified(-scala, '0');
    return (negativo ? "-" : "") + QString::number(abs / p) + '.' + decimali;
}
} // namespace

void Errore(const QString& nome, const QString& cosa) {
    // The second argument is left empty, so the error carries only the translated text.
    throw EDatabaseError(
        QCoreApplication::translate("ConversioneValori", "Conversione non valida per %1: %2")
            .arg(nome, cosa),
        {});
}

double Numero(const QString& nome, const QString& testo) {
    QString t = testo.trimmed();
    t.replace(',', '.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        Errore(
            nome,
            QCoreApplication::translate("ConversioneValori", "\"%1\" non è un numero").arg(testo));
    return v;
}

QDateTime DataOra(const QString& nome, const QString& testo) {
    const QString t = testo.trimmed();
    // Date-and-time patterns are tried before the date-only ones, so a text with a time keeps its
    // time. The first pattern that yields a valid value wins.
    for (const char* f : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "yyyy-MM-dd HH:mm:ss",
                          "yyyy-MM-ddTHH:mm:ss"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    // A date alone becomes midnight of that day. "d/M/yyyy" comes last to take days and months
    // written without leading zeros.
    for (const char* f : {"dd/MM/yyyy", "yyyy-MM-dd", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    // Errore never returns, so nothing has to be returned after the loops.
    Errore(nome,
           QCoreApplication::translate("ConversioneValori", "\"%1\" non è una data").arg(testo));
}

std::int32_t CodificaData(const QDate& d) {
    // The engine's day zero encodes as 0 and the next day as 1; earlier days give negative counts.
    return static_cast<std::int32_t>(d.toJulianDay() - kGiornoGiulianoZero);
}
std::uint32_t CodificaOra(const QTime& t) {
    // Milliseconds are multiplied by 10: one hour, 3,600,000 ms, is stored as 36,000,000 ticks.
    return static_cast<std::uint32_t>(t.msecsSinceStartOfDay()) * (kScattiAlSecondo / 1000);
}
QDate DecodificaData(std::int32_t giorni) {
    return QDate::fromJulianDay(giorni + kGiornoGiulianoZero);
}
QTime DecodificaOra(std::uint32_t decimillesimi) {
    // Dividing by 10 drops the last tenth of a millisecond, which QTime cannot hold.
    return QTime::fromMSecsSinceStartOfDay(
        static_cast<int>(decimillesimi / (kScattiAlSecondo / 1000)));
}

std::optional<qint64> Intero(const TFieldInfo& fi, const unsigned char* p) {
    // A boolean counts as 0 or 1 and is never scaled.
    if (fi.sqlType == SqlType::Boolean)
        return *p ? 1 : 0;
    const std::optional<qint64> grezzo = InteroGrezzo(fi.sqlType, p);
    if (!grezzo)
        return std::nullopt;
    // A negative scale means decimals: raw 12345 at scale -2 is 123.45 and rounds to 123. llround
    // rounds halves away from zero, so raw 150 gives 2 and raw -150 gives -2.
    if (fi.scale < 0)
        return std::llround(static_cast<double>(*grezzo) /
                            static_cast<double>(Potenza10(-fi.scale)));
    // A positive scale multiplies: raw 7 at scale 3 gives 7000.
    return *grezzo * Potenza10(fi.scale);
}

std::optional<double> Reale(const TFieldInfo& fi, const unsigned char* p) {
    switch (fi.sqlType) {
    case SqlType::Float:
        return Leggi<float>(p);
    case SqlType::Double:
    case SqlType::DFloat:
        return Leggi<double>(p);
    case SqlType::Boolean:
        return *p ? 1 : 0;
    default:
        if (const std::optional<qint64> grezzo = InteroGrezzo(fi.sqlType, p))
            return static_cast<double>(*grezzo) * std::pow(10.0, fi.scale);
        return std::nullopt;
    }
}

std::optional<QDate> DataDi(const TFieldInfo& fi, const unsigned char* p) {
    switch (fi.sqlType) {
    case SqlType::Date:
        return DecodificaData(Leggi<ISC_DATE>(p));
    case SqlType::Timestamp:
        return DecodificaData(Leggi<ISC_TIMESTAMP>(p).timestamp_date);
    default:
        return std::nullopt;
    }
}

std::optional<QTime> OraDi(const TFieldInfo& fi, const unsigned char* p) {
    switch (fi.sqlType) {
    case SqlType::Time:
        return DecodificaOra(Leggi<ISC_TIME>(p));
    case SqlType::Timestamp:
        return DecodificaOra(Leggi<ISC_TIMESTAMP>(p).timestamp_time);
    default:
        return std::nullopt;
    }
}

std::optional<QDateTime> DataOraDi(const TFieldInfo& fi, const unsigned char* p) {
    switch (fi.sqlType) {
    case SqlType::Date:
        // These dereferences hold because DataDi and OraDi accept exactly the types this switch
        // lets through.
        return QDateTime(*DataDi(fi, p), QTime(0, 0));
    case SqlType::Timestamp:
        return QDateTime(*DataDi(fi, p), *OraDi(fi, p));
    case SqlType::Time: // a time alone is a time of the day before the first date of the host
        // A time column is given this fixed date so that the result is a full date-time.
        return QDateTime(QDate(1899, 12, 30), *OraDi(fi, p));
    default:
        return std::nullopt;
    }
}

QString Testo(const TFieldInfo& fi, const unsigned char* p) {
    switch (fi.sqlType) {
    case SqlType::Short:
    case SqlType::Long:
    case SqlType::Int64:
        // The dereference holds because InteroGrezzo accepts these three types. TestoScalato
        // writes the scale out exactly, with no trip through a double.
        return TestoScalato(*InteroGrezzo(fi.sqlType, p), fi.scale);
    case SqlType::Float:
    case SqlType::Double:
    case SqlType::DFloat:
        // Written with 15 significant digits; bound parameters are written with 17 in
        // TValoreParametro::Text.
        return QString::number(*Reale(fi, p), 'g', 15);
    case SqlType::Date:
        return DataDi(fi, p)->toString(kFormatoData);
    case SqlType::Time:
        return OraDi(fi, p)->toString(kFormatoOra);
    case SqlType::Timestamp:
        return DataOraDi(fi, p)->toString(kFormatoDataOra);
    case SqlType::Boolean:
        // A boolean read as text is "True" or "False", while a bound boolean parameter's text is
        // "1" or "0".
        return *p ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return QString();
    }
}

std::optional<QVariant> Variante(const TFieldInfo& fi, const unsigned char* p) {
    switch (fi.sqlType) {
    case SqlType::Short:
    case SqlType::Long:
        // An unscaled short or long becomes an int, and an unscaled bigint a qint64. Any scaled
        // integer becomes a double through Reale, so 12345 at scale -2 gives 123.45.
        if (fi.scale == 0)
            return QVariant(static_cast<int>(*Intero(fi, p)));
        return QVariant(*Reale(fi, p));
    case SqlType::Int64:
        if (fi.scale == 0)
            return QVariant(*Intero(fi, p));
        return QVariant(*Reale(fi, p));
    case SqlType::Float:
    case SqlType::Double:
    case SqlType::DFloat:
        return QVariant(*Reale(fi, p));
    case SqlType::Date:
        return QVariant(*DataDi(fi, p));
    case SqlType::Time:
        return QVariant(*OraDi(fi, p));
    case SqlType::Timestamp:
        return QVariant(*DataOraDi(fi, p));
    case SqlType::Boolean:
        return QVariant(*p != 0);
    default:
        return std::nullopt;
    }
}

TSqlValue ValoreDaVariante(const QVariant& v) {
    // Null and invalid variants both bind as NULL.
    if (!v.isValid() || v.isNull())
        return std::monostate{};
    // Integer kinds widen to qint64. Kinds not listed here, such as an unsigned 64-bit integer or
    // a byte array, bind as their text.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        return v.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        // An invalid date, time or date-time binds as TSqlValue() rather than as the invalid
        // value.
        return d.isValid() ? TSqlValue(d) : TSqlValue();
    }
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        return t.isValid() ? TSqlValue(t) : TSqlValue();
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.isValid() ? TSqlValue(dt) : TSqlValue();
    }
    default:
        return v.toString();
    }
}

QString TValoreParametro::Text() const {
    // Null gives an empty text. A double keeps 17 significant digits, enough for its text to read
    // back as the same double, and a boolean gives "1" or "0".
    return std::visit(
        [&](const auto& x) -> QString {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return QString();
            else if constexpr (std::is_same_v<T, qint64>)
                return QString::number(x);
            else if constexpr (std::is_same_v<T, double>)
                return QString::number(x, 'g', 17);
            else if constexpr (std::is_same_v<T, QString>)
                return x;
            else if constexpr (std::is_same_v<T, QDate>)
                return x.toString(kFormatoData);
            else if constexpr (std::is_same_v<T, QTime>)
                return x.toString(kFormatoOra);
            else if constexpr (std::is_same_v<T, QDateTime>)
                return x.toString(kFormatoDataOra);
            else
                return x ? QStringLiteral("1") : QStringLiteral("0");
        },
        v);
}

double TValoreParametro::Number() const {
    // Texts go through Numero, so "1,5" gives 1.5; null, dates and times fail through Errore.
    if (auto p = std::get_if<qint64>(&v))
        return static_cast<double>(*p);
    if (auto p = std::get_if<double>(&v))
        return *p;
    if (auto p = std::get_if<bool>(&v))
        return *p ? 1 : 0;
    if (auto p = std::get_if<QString>(&v))
        return Numero(nome, *p);
    Errore(nome, tr("valore non numerico"));
}

qint64 TValoreParametro::Scaled(int scale) const {
    // An integer at a zero or negative scale is multiplied exactly: 5 at scale -2 gives 500, with
    // no trip through a double.
    if (auto p = std::get_if<qint64>(&v); p && scale <= 0)
        return *p * Potenza10(-scale);
    // true gives one unit at the slot's scale: 100 at scale -2.
    if (auto p = std::get_if<bool>(&v))
        return *p ? Potenza10(-scale) : 0;
    // Everything else goes through a double and is rounded: "1,5" at scale -2 gives 150, and the
    // integer 1234 at scale 1 gives 123.
    return std::llround(Number() * std::pow(10.0, -scale));
}

QDateTime TValoreParametro::DateTime() const {
    // A date alone is taken at midnight, a text goes through DataOra, and any other type fails.
    if (auto p = std::get_if<QDateTime>(&v))
        return *p;
    if (auto p = std::get_if<QDate>(&v))
        return QDateTime(*p, QTime(0, 0));
    if (auto p = std::get_if<QString>(&v))
        return DataOra(nome, *p);
    Errore(nome, tr("valore non di tipo data"));
}

QTime TValoreParametro::Time() const {
    if (auto p = std::get_if<QTime>(&v))
        return *p;
    if (auto p = std::get_if<QString>(&v)) {
        // A text in "HH:mm:ss" form is taken directly. Any other text, and any non-time value,
        // goes through DateTime and keeps only its time, so a date alone gives midnight.
        const QTime t = QTime::fromString(p->trimmed(), kFormatoOra);
        if (t.isValid())
            return t;
    }
    return DateTime().time();
}

bool Scrivi(unsigned tipo, int scala, unsigned char* p, const TValoreParametro& v) {
    // Each slot asks the parameter for the form its type needs: integer slots take Scaled with the
    // column's scale, floating ones Number, date slots DateTime and time slots Time. p must point
    // at a slot of type tipo.
    switch (tipo) {
    case SqlType::Short:
        Metti(p, static_cast<short>(v.Scaled(scala)));
        return true;
    case SqlType::Long:
        Metti(p, static_cast<int>(v.Scaled(scala)));
        return true;
    case SqlType::Int64:
        Metti(p, v.Scaled(scala));
        return true;
    case SqlType::Float:
        Metti(p, static_cast<float>(v.Number()));
        return true;
    case SqlType::Double:
    case SqlType::DFloat:
        Metti(p, v.Number());
        return true;
    case SqlType::Date:
        Metti(p, static_cast<ISC_DATE>(CodificaData(v.DateTime().date())));
        return true;
    case SqlType::Time:
        Metti(p, static_cast<ISC_TIME>(CodificaOra(v.Time())));
        return true;
    case SqlType::Timestamp: {
        // Date and time come from a single DateTime call, so both halves come from the same parsed
        // value.
        const QDateTime dt = v.DateTime();
        ISC_TIMESTAMP ts;
        ts.timestamp_date = CodificaData(dt.date());
        ts.timestamp_time = CodificaOra(dt.time());
        Metti(p, ts);
        return true;
    }
    case SqlType::Boolean:
        *p = v.Number() != 0 ? 1 : 0;
        return true;
    default:
        // Texts, blobs and unknown types are left to the caller, with nothing written.
        return false;
    }
}

} // namespace ConversioneValori
