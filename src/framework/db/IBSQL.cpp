/*
 * Implements the statement class: preparing SQL text, binding parameters, executing, fetching rows
 * and converting column values. SetSQL stores the text; Prepare parses the named markers, prepares
 * the text on the database's attachment, and builds the input message layout (CHAR markers become
 * VARCHAR), the output layout, and the field and parameter tables. ExecQuery writes every
 * parameter into fInBuf, then opens a cursor or executes once; each row lands in fOutBuf, where
 * TSqlField reads its value at the column's offsets. Each statement registers itself in its
 * database's and transaction's fStatements sets. FreeHandle discards everything derived from the
 * prepared statement.
 */
#include "IBSQL.h"

#include "ConversioneValori.h"
#include "FbClient.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "SqlParams.h"

#include "framework/core/Log.h"
#include "framework/core/ScopeExit.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <atomic>

#include <cmath>
#include <cstring>

using namespace Firebird;

namespace cv = ConversioneValori;

// ---------------------------------------------------------------------------------------------
int TFieldInfo::Size() const {
    // Text columns report bytes: for character sets 4 and 3 the byte length is divided by 4 or 3,
    // so a 40-byte column with charSet 4 gives 10 characters; other sets count one byte per
    // character.
    if (IsText())
        return charSet == 4 ? length / 4 : (charSet == 3 ? length / 3 : length);
    return length;
}

// An invalid value, including a default-constructed QDate, clears the parameter instead of being
// stored, so WriteParam sends the null indicator.
void TSqlParam::SetDate(const QDate& v) {
    if (v.isValid())
        fValue = v;
    else
        Clear();
}
void TSqlParam::SetTime(const QTime& v) {
    if (v.isValid())
        fValue = v;
    else
        Clear();
}
void TSqlParam::SetDateTime(const QDateTime& v) {
    if (v.isValid())
        fValue = v;
    else
        Clear();
}

// ValoreDaVariante turns the variant into one of the TSqlValue alternatives, so the parameter
// never holds a QVariant.
void TSqlParam::SetVariant(const QVariant& v) {
    fValue = cv::ValoreDaVariante(v);
}

// ---------------------------------------------------------------------------------------------
const TFieldInfo& TSqlField::Info() const {
    // fIndex is the position Prepare gave this column; the reference lasts only until the
    // statement is prepared again or freed, since FreeHandle clears fFieldInfo.
    return fOwner->fFieldInfo[fIndex];
}

bool TSqlField::IsNull() const {
    // A value needs a current row: Open() is true only with a cursor or a singleton row, so after
    // Next has returned false this throws instead of reading a stale buffer.
    if (!fOwner->Open())
        throw EZavoError(tr("Nessuna riga corrente per il campo %1").arg(Name()));
    // The engine writes -1 into the short null indicator for NULL, 0 otherwise.
    return *reinterpret_cast<const short*>(fOwner->fOutBuf.data() + fNullOffset) == -1;
}

const unsigned char* TSqlField::Data() const {
    return fOwner->fOutBuf.data() + fOffset;
}

QByteArray TSqlField::AsUtf8() const {
    if (IsNull())
        return QByteArray();
    const TFieldInfo& fi = Info();
    const unsigned char* p = Data();
    if (fi.sqlType == SqlType::Varying) {
        // A VARCHAR in the message is a 2-byte length followed by the bytes; the declared length
        // is only the maximum.
        const auto len = *reinterpret_cast<const unsigned short*>(p);
        return QByteArray(reinterpret_cast<const char*>(p + 2), len);
    }
    if (fi.sqlType == SqlType::Text) {
        // CHAR always fills its full byte length, so trailing blanks are trimmed: "AB" in a
        // one-byte CHAR(5) arrives as "AB   " and returns 2 bytes.
        int len = fi.length;
        if (fi.charSet != 1) // OCTETS is binary: nothing was padded with blanks
            while (len > 0 && p[len - 1] == ' ')
                --len;
        return QByteArray(reinterpret_cast<const char*>(p), len);
    }
    if (fi.sqlType == SqlType::Blob) {
        // A blob column holds only an id; its content is read through the statement's transaction,
        // which must still be active.
        TIBTransaction* tr = fOwner->fTransaction;
        if (!tr || !tr->InTransaction())
            throw EZavoError(TSqlField::tr("Transazione non attiva"));
        ISC_QUAD id;
        std::memcpy(&id, p, sizeof id);
        FbClient::Status st;
        IBlob* blob = fOwner->fDatabase->Handle()->openBlob(&st, tr->Handle(), &id, 0, nullptr);
        st.Check();
        QByteArray out;
        char chunk[32768];
        for (;;) {
            unsigned got = 0;
            // RESULT_SEGMENT means the chunk held only part of a segment; both results are
            // appended and reading goes on until the engine reports no more data.
            const int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
            if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT) {
                out.append(chunk, got);
                continue;
            }
            if (r == IStatus::RESULT_ERROR) {
                EDatabaseError e = FbClient::ErrorFromStatus(&st);
                // The blob is released before rethrowing, so a read failure leaves no open blob
                // behind.
                blob->release();
                throw e;
            }
            break;
        }
        // On success close also releases the blob interface; only on failure must it be released
        // here.
        blob->close(&st);
        if (st.Failed())
            blob->release();
        return out;
    }
    // Numbers, dates and other non-text types go through AsString and come back as UTF-8 whatever
    // the connection's character set, unlike the text branches above.
    return AsString().toUtf8();
}

QString TSqlField::AsString() const {
    if (IsNull())
        return QString();
    const TFieldInfo& fi = Info();
    const unsigned char* p = Data();
    switch (fi.sqlType) {
    case SqlType::Varying:
        // Text is decoded from the connection's character set, not assumed to be UTF-8.
        return fOwner->fDatabase->Decode(reinterpret_cast<const char*>(p + 2),
                                         *reinterpret_cast<const unsigned short*>(p));
    case SqlType::Text:
    case SqlType::Blob: {
        // CHAR and blobs reuse AsUtf8 for the trimmed or reassembled bytes, which are then
        // decoded.
        const QByteArray bytes = AsUtf8();
        return fOwner->fDatabase->Decode(bytes.constData(), bytes.size());
    }
    default:
        return cv::Testo(fi, p);
    }
}

qint64 TSqlField::AsInt64() const {
    if (IsNull())
        return 0;
    // When Intero yields no value, the double is rounded half away from zero: 2.5 gives 3 and -2.5
    // gives -3.
    if (const std::optional<qint64> v = cv::Intero(Info(), Data()))
        return *v;
    return std::llround(AsDouble());
}

double TSqlField::AsDouble() const {
    if (IsNull())
        return 0;
    const TFieldInfo& fi = Info();
    if (const std::optional<double> v = cv::Reale(fi, Data()))
        return *v;
    if (fi.IsText() || fi.sqlType == SqlType::Blob) {
        const QString t = AsString();
        // Blank text reads as 0; any other text is parsed by Numero, which gets the column name
        // for its error.
        return t.trimmed().isEmpty() ? 0 : cv::Numero(Name(), t);
    }
    // Types that neither Reale nor the text branch can read end in Errore with the column name.
    cv::Errore(Name(), tr("valore non numerico"));
}

QDateTime TSqlField::AsDateTime() const {
    if (IsNull())
        return QDateTime();
    const TFieldInfo& fi = Info();
    if (std::optional<QDateTime> v = cv::DataOraDi(fi, Data()))
        return *v;
    // A date stored as text is parsed by DataOra; other types DataDiOra cannot read raise an
    // error.
    if (fi.IsText())
        return cv::DataOra(Name(), AsString());
    cv::Errore(Name(), tr("valore non di tipo data"));
}

// A date or a time read straight from the message: building a local QDateTime first costs a
// time-zone lookup per value.
QDate TSqlField::AsDate() const {
    if (IsNull())
        return QDate();
    if (const std::optional<QDate> v = cv::DataDi(Info(), Data()))
        return *v;
    // AsDateTime covers what DataDi does not read directly, such as dates held in text columns.
    return AsDateTime().date();
}

QTime TSqlField::AsTime() const {
    if (IsNull())
        return QTime();
    if (const std::optional<QTime> v = cv::OraDi(Info(), Data()))
        return *v;
    return AsDateTime().time();
}

QVariant TSqlField::AsVariant() const {
    if (IsNull())
        return QVariant();
    // Types Variante does not handle come back as their text.
    if (std::optional<QVariant> v = cv::Variante(Info(), Data()))
        return *std::move(v);
    return AsString();
}

// ---------------------------------------------------------------------------------------------
TIBSQL::TIBSQL(TIBDatabase* database, TIBTransaction* transaction) {
    // Going through the setters puts the statement in both registries from construction on.
    SetDatabase(database);
    SetTransaction(transaction);
}

TIBSQL::~TIBSQL() {
    // The handle is freed while fDatabase is still set; then the statement leaves both sets, so
    // neither keeps a pointer to the destroyed object.
    FreeHandle();
    if (fDatabase)
        fDatabase->fStatements.erase(this);
    if (fTransaction)
        fTransaction->fStatements.erase(this);
}

void TIBSQL::SetDatabase(TIBDatabase* database) {
    if (database == fDatabase)
        return;
    // A statement prepared on the old attachment cannot run on another, so it is freed before
    // switching.
    FreeHandle();
    if (fDatabase)
        fDatabase->fStatements.erase(this);
    fDatabase = database;
    if (fDatabase)
        fDatabase->fStatements.insert(this);
}

void TIBSQL::SetTransaction(TIBTransaction* transaction) {
    if (transaction == fTransaction)
        return;
    // Only the cursor is closed, since it was opened in the old transaction; the prepared
    // statement belongs to the attachment and is kept.
    Close();
    if (fTransaction)
        fTransaction->fStatements.erase(this);
    fTransaction = transaction;
    if (fTransaction)
        fTransaction->fStatements.insert(this);
}

void TIBSQL::SetSQL(const QString& sql) {
    // Setting the same text again keeps the preparation, so a loop that re-sets its SQL costs no
    // new prepare.
    if (sql == fSql)
        return;
    FreeHandle();
    fSql = sql;
}

void TIBSQL::RequireReady() const {
    if (!fDatabase || !fDatabase->Connected())
        throw EZavoError(tr("Database non connesso"));
    if (!fTransaction || !fTransaction->InTransaction())
        throw EZavoError(tr("Transazione non attiva"));
}

void TIBSQL::ReleaseMetadata() {
    if (fInMeta)
        fInMeta->release();
    if (fOutMeta)
        fOutMeta->release();
    // Nulling both pointers makes a second call harmless.
    fInMeta = fOutMeta = nullptr;
}

void TIBSQL::Prepare() {
    // Prepared is judged by fStatement alone; the preparation lasts until SetSQL, SetDatabase or
    // FreeHandle drops it.
    if (Prepared())
        return;
    RequireReady();
    TParsedSql parsed;
    // ParseNamedParams gives the text to prepare and the marker names in order; later their count
    // must equal the engine's input count.
    if (ParamCheck)
        parsed = ParseNamedParams(fSql);
    else
        parsed.sql = fSql;

    FbClient::Status st;
    // The text is encoded in the connection's character set, the same as text parameter values.
    const QByteArray text = fDatabase->Encode(parsed.sql);
    IStatement* stmt =
        fDatabase->Handle()->prepare(&st, fTransaction->Handle(), text.size(), text.constData(),
                                     fDatabase->SQLDialect, IStatement::PREPARE_PREFETCH_METADATA);
    // prepare may return an object even on failure; it is released before the status is raised.
    if (st.Failed()) {
        if (stmt)
            stmt->release();
        st.Raise();
    }
    // Stored before anything else can fail, so the catch block's FreeHandle frees it along with
    // whatever metadata was obtained.
    fStatement = stmt;
    try {
        // Without a cursor, ExecQuery executes once and reads at most one output row, as for
        // EXECUTE PROCEDURE or INSERT ... RETURNING.
        fHasCursor = (stmt->getFlags(&st) & IStatement::FLAG_HAS_CURSOR) != 0;
        st.Check();

        // Inputs: CHAR markers are sent as VARCHAR so that values are never blank-padded. The
        // statement's own metadata is kept whenever nothing needs changing: the engine takes
        // its own message format without describing it again at every execution.
        IMessageMetadata* in = stmt->getInputMetadata(&st);
        st.Check();
        const unsigned inCount = in->getCount(&st);
        bool retype = false;
        for (unsigned i = 0; i < inCount; ++i) {
            // Masking with ~1u clears the nullable bit, so the nullable and non-nullable forms of
            // a type compare equal.
            const unsigned type = in->getType(&st, i) & ~1u;
            retype = retype || type == SQL_TEXT || type == SQL_NULL;
        }
        if (!retype) {
            fInMeta = in;
        } else {
            IMetadataBuilder* builder = in->getBuilder(&st);
            st.Check();
            for (unsigned i = 0; i < inCount; ++i) {
                const unsigned type = in->getType(&st, i) & ~1u;
                if (type == SQL_TEXT)
                    builder->setType(&st, i, SQL_VARYING | 1);
                else if (type == SQL_NULL) { // "? IS NULL": send a short text
                    builder->setType(&st, i, SQL_VARYING | 1);
                    // With length 1, a non-null value longer than one byte for such a marker is
                    // refused by WriteParam's truncation check.
                    builder->setLength(&st, i, 1);
                }
                st.Check();
            }
            in->release();
            fInMeta = builder->getMetadata(&st);
            builder->release();
            st.Check();
        }
        // The input message is zero-filled; each marker's type, offsets, length and scale are
        // cached in fInSlots so WriteParam need not ask the metadata at every execution.
        fInBuf.assign(fInMeta->getMessageLength(&st), 0);
        fInSlots.clear();
        for (unsigned i = 0; i < inCount; ++i) {
            fInSlots.push_back({fInMeta->getType(&st, i), fInMeta->getOffset(&st, i),
                                fInMeta->getNullOffset(&st, i), fInMeta->getLength(&st, i),
                                fInMeta->getScale(&st, i)});
            st.Check();
        }

        fOutMeta = stmt->getOutputMetadata(&st);
        st.Check();
        const unsigned outCount = fOutMeta->getCount(&st);
        // This buffer receives every fetched or executed row; each TSqlField reads its column at
        // fixed offsets within it.
        fOutBuf.assign(fOutMeta->getMessageLength(&st), 0);
        fFieldInfo.clear();
        fFields.clear();
        fFieldIndex.clear();
        for (unsigned i = 0; i < outCount; ++i) {
            TFieldInfo fi;
            fi.name = QString::fromUtf8(fOutMeta->getField(&st, i));
            fi.alias = QString::fromUtf8(fOutMeta->getAlias(&st, i));
            fi.relation = QString::fromUtf8(fOutMeta->getRelation(&st, i));
            fi.sqlType = static_cast<int>(fOutMeta->getType(&st, i) & ~1u);
            fi.subType = fOutMeta->getSubType(&st, i);
            fi.scale = fOutMeta->getScale(&st, i);
            fi.length = static_cast<int>(fOutMeta->getLength(&st, i));
            fi.charSet = static_cast<int>(fOutMeta->getCharSet(&st, i));
            fi.nullable = fOutMeta->isNullable(&st, i);
            st.Check();
            // A column without an alias is looked up by its name.
            if (fi.alias.isEmpty())
                fi.alias = fi.name;
            // Aliases go in first, so a lookup finds them before any column name.
            fFieldIndex.emplace_back(fi.alias, static_cast<int>(i));
            fFieldInfo.push_back(fi);
            TSqlField f;
            f.fOwner = this;
            f.fIndex = i;
            f.fOffset = fOutMeta->getOffset(&st, i);
            f.fNullOffset = fOutMeta->getNullOffset(&st, i);
            st.Check();
            fFields.push_back(f);
        }
        // A column name is added only when no alias already matches it: with SELECT A AS B, B AS
        // A, the name "A" finds the column aliased A.
        for (unsigned i = 0; i < outCount; ++i) // a column found by its own name too
            if (!fFieldInfo[i].name.isEmpty() && FindField(QStringView(fFieldInfo[i].name)) < 0)
                fFieldIndex.emplace_back(fFieldInfo[i].name, static_cast<int>(i));

        fParams.clear();
        fParamIndex.clear();
        fParamOfPosition.clear();
        if (ParamCheck) {
            if (static_cast<unsigned>(parsed.names.size()) != inCount)
                throw EDatabaseError(tr("Parametri non riconosciuti nel testo SQL (%1 nominati, %2 "
                                        "attesi)")
                                         .arg(parsed.names.size())
                                         .arg(inCount),
                                     {});
            // A repeated name shares one TSqlParam: for ":ID ... :ID", fParams holds one entry and
            // fParamOfPosition is {0, 0}, so setting it once fills both markers.
            for (const QString& name : parsed.names) {
                int index = FindParam(QStringView(name));
                if (index < 0) {
                    auto p = std::make_unique<TSqlParam>();
                    p->fName = name;
                    index = static_cast<int>(fParams.size());
                    fParamIndex.emplace_back(name, index);
                    fParams.push_back(std::move(p));
                }
                fParamOfPosition.push_back(index);
            }
        } else {
            // Without ParamCheck each marker gets an unnamed parameter, reachable only by
            // Params(index).
            for (unsigned i = 0; i < inCount; ++i) {
                fParams.push_back(std::make_unique<TSqlParam>());
                fParamOfPosition.push_back(static_cast<int>(i));
            }
        }
    } catch (...) {
        // A failure after the handle exists frees it and clears the half-built tables, so
        // Prepared() stays false and the next call prepares again.
        FreeHandle();
        throw;
    }
}

template <typename S> int TIBSQL::FindParam(S name) const {
    // Equal length is checked before the case-insensitive comparison; the first match wins, which
    // for fields is the alias entry.
    for (const auto& [n, index] : fParamIndex)
        if (n.size() == name.size() && QStringView(n).compare(name, Qt::CaseInsensitive) == 0)
            return index;
    return -1;
}

template <typename S> int TIBSQL::FindField(S name) const {
    for (const auto& [n, index] : fFieldIndex)
        if (n.size() == name.size() && QStringView(n).compare(name, Qt::CaseInsensitive) == 0)
            return index;
    return -1;
}

TSqlParam& TIBSQL::ParamByName(QStringView name) {
    // Parameters can be set straight after SetSQL because lookup prepares on demand, which needs a
    // connected database and an active transaction.
    Prepare();
    const int i = FindParam(name);
    if (i < 0)
        throw EZavoError(tr("Parametro %1 non trovato").arg(name));
    return *fParams[i];
}

TSqlParam& TIBSQL::ParamByName(QLatin1StringView name) {
    Prepare();
    const int i = FindParam(name);
    if (i < 0)
        throw EZavoError(tr("Parametro %1 non trovato").arg(name));
    return *fParams[i];
}

TSqlParam& TIBSQL::Params(int index) {
    Prepare();
    if (index < 0 || index >= ParamCount())
        throw EZavoError(tr("Parametro %1 fuori intervallo").arg(index));
    return *fParams[index];
}

int TIBSQL::FieldIndex(QStringView name) const {
    return FindField(name);
}

int TIBSQL::FieldIndex(QLatin1StringView name) const {
    return FindField(name);
}

const TSqlField& TIBSQL::FieldByName(QStringView name) const {
    // Field lookups never prepare: before Prepare the table is empty and every name throws.
    const int i = FindField(name);
    if (i < 0)
        throw EZavoError(tr("Campo %1 non trovato").arg(name));
    return fFields[i];
}

const TSqlField& TIBSQL::FieldByName(QLatin1StringView name) const {
    const int i = FindField(name);
    if (i < 0)
        throw EZavoError(tr("Campo %1 non trovato").arg(name));
    return fFields[i];
}

const TSqlField& TIBSQL::Fields(int index) const {
    if (index < 0 || index >= FieldCount())
        throw EZavoError(tr("Campo %1 fuori intervallo").arg(index));
    return fFields[index];
}

void TIBSQL::WriteParam(unsigned pos, const TSqlValue& value) {
    const InSlot& slot = fInSlots[pos];
    const unsigned type = slot.type & ~1u;
    const unsigned off = slot.offset;
    const unsigned nullOff = slot.nullOffset;
    const unsigned length = slot.length;
    const int scale = slot.scale;
    unsigned char* buf = fInBuf.data();
    auto* nullInd = reinterpret_cast<short*>(buf + nullOff);
    // For NULL only the indicator is set; the data bytes are left as they were.
    const bool isNull = std::holds_alternative<std::monostate>(value);
    *nullInd = isNull ? -1 : 0;
    if (isNull)
        return;
    // The name is used only in error texts; unnamed parameters are reported by position instead.
    const QString& name = fParams[fParamOfPosition[pos]]->fName;
    const cv::TValoreParametro v{name, value};
    unsigned char* p = buf + off;
    // Scrivi writes the value when it handles this type; only VARYING and BLOB fall through to the
    // switch, and any other type raises.
    if (cv::Scrivi(type, scale, p, v))
        return;
    switch (type) {
    case SQL_VARYING: {
        const auto* text = std::get_if<QString>(&value);
        // Non-text values are sent as their text form.
        const QByteArray bytes = fDatabase->Encode(text ? *text : v.Text());
        // The limit is in encoded bytes: a UTF8 VARCHAR(10) has length 40, so ten "è" (20 bytes)
        // fit but 41 ASCII characters do not. The error carries the engine's codes, so callers
        // treat it like a truncation raised by the server.
        if (static_cast<unsigned>(bytes.size()) > length)
            throw EDatabaseError(
                QStringLiteral("arithmetic exception, numeric overflow, or string truncation\n"
                               "string right truncation (parametro %1)")
                    .arg(name.isEmpty() ? QString::number(pos + 1) : name),
                {FbCode::ArithExcept, FbCode::StringTruncation});
        *reinterpret_cast<unsigned short*>(p) = static_cast<unsigned short>(bytes.size());
        std::memcpy(p + 2, bytes.constData(), bytes.size());
        break;
    }
    case SQL_BLOB: {
        const QByteArray bytes = fDatabase->Encode(v.Text());
        ISC_QUAD id{};
        FbClient::Status st;
        // The blob is created in the statement's transaction; the message carries only its id.
        IBlob* blob = fDatabase->Handle()->createBlob(&st, fTransaction->Handle(), &id, 0, nullptr);
        st.Check();
        // Written in segments of at most 32768 bytes: 70000 bytes go as 32768, 32768 and 4464.
        for (qsizetype at = 0; at < bytes.size(); at += 32768) {
            const auto n = static_cast<unsigned>(std::min<qsizetype>(32768, bytes.size() - at));
            blob->putSegment(&st, n, bytes.constData() + at);
            if (st.Failed()) {
                blob->release();
                st.Raise();
            }
        }
        blob->close(&st);
        if (st.Failed()) {
            blob->release();
            st.Raise();
        }
        // The id is copied only after close has succeeded.
        std::memcpy(p, &id, sizeof id);
        break;
    }
    default:
        throw EDatabaseError(tr("Tipo di parametro non gestito (%1) per %2").arg(type).arg(name),
                             {});
    }
}

void TIBSQL::WriteParams() {
    // Runs at every ExecQuery, so values set between executions are picked up; a repeated name
    // writes the same value into each of its markers.
    for (unsigned pos = 0; pos < fParamOfPosition.size(); ++pos)
        WriteParam(pos, fParams[fParamOfPosition[pos]]->fValue);
}

namespace {
// The threshold is shared by every statement in the process; it is atomic so threads can read and
// change it concurrently, and no other data is ordered with it.
std::atomic<int> gSogliaLenta{2000};

/// The tables a statement names, for the log: its text may carry typed values, the names not.
QString Tabelle(const QString& sql) {
    // Compiled once; for "select * from ordini o join righe r" the result is "ORDINI RIGHE", and
    // duplicates are listed once.
    static const QRegularExpression name(
        QStringLiteral("\\b(?:FROM|JOIN|INTO|UPDATE)\\s+([A-Za-z_][A-Za-z0-9_$]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (auto it = name.globalMatch(sql); it.hasNext();) {
        const QString t = it.next().captured(1).toUpper();
        if (!found.contains(t))
            found << t;
    }
    return found.isEmpty() ? QStringLiteral("-") : found.join(QLatin1Char(' '));
}
} // namespace

int TIBSQL::SogliaLenta() {
    return gSogliaLenta.load(std::memory_order_relaxed);
}
void TIBSQL::SetSogliaLenta(int ms) {
    gSogliaLenta.store(ms, std::memory_order_relaxed);
}

void TIBSQL::ExecQuery() {
    Prepare();
    // An already prepared statement skips Prepare's own check, so the transaction is checked again
    // here.
    RequireReady();
    // A cursor from a previous execution is closed before the buffers are reused.
    Close();
    WriteParams();
    QElapsedTimer tempo;
    tempo.start();
    // The guard runs on every exit, including a throw, so failing slow statements are logged too;
    // for a cursor the time covers opening it and fetching the first row.
    const TScopeExit lenta([&] {
        const int soglia = SogliaLenta();
        if (soglia > 0 && tempo.elapsed() > soglia)
            qCWarning(zelmDb).noquote()
                << "istruzione lenta:" << tempo.elapsed() << "ms; tabelle:" << Tabelle(fSql);
    });
    FbClient::Status st;
    ITransaction* tr = fTransaction->Handle();
    if (fHasCursor) {
        fCursor = fStatement->openCursor(&st, tr, fInMeta, fInBuf.data(), fOutMeta, 0);
        if (st.Failed()) {
            // Nulled so that Open() reads false and CloseCursorNoThrow never touches it.
            fCursor = nullptr;
            st.Raise();
        }
        fEof = false;
        // The first row is fetched at once, so Eof() right after ExecQuery tells whether there was
        // any row.
        Next();
    } else {
        const bool hasOutput = FieldCount() > 0;
        fStatement->execute(&st, tr, fInMeta, fInBuf.data(), hasOutput ? fOutMeta : nullptr,
                            hasOutput ? fOutBuf.data() : nullptr);
        st.Check();
        // The output row, if any, is already in fOutBuf; fSingletonRow makes Open() true so its
        // fields can be read.
        fSingletonRow = hasOutput;
        fEof = !hasOutput;
    }
}

bool TIBSQL::Next() {
    // A singleton row is current from ExecQuery on: the first Next moves past it and returns
    // false, as a cursor with one row would.
    if (fSingletonRow) {
        fSingletonRow = false;
        fEof = true;
        return false;
    }
    if (!fCursor || fEof)
        return false;
    FbClient::Status st;
    const int r = fCursor->fetchNext(&st, fOutBuf.data());
    if (r == IStatus::RESULT_OK)
        return true;
    if (r == IStatus::RESULT_ERROR) {
        // The cursor is closed before rethrowing, so a failed fetch leaves no open cursor.
        EDatabaseError e = FbClient::ErrorFromStatus(&st);
        CloseCursorNoThrow();
        throw e;
    }
    CloseCursorNoThrow(); // past the last row nothing is readable any more
    return false;
}

void TIBSQL::CloseCursorNoThrow() noexcept {
    // Eof and the singleton flag are reset even without a cursor, so Close also ends a singleton
    // row.
    fSingletonRow = false;
    fEof = true;
    if (!fCursor)
        return;
    FbClient::Status st;
    fCursor->close(&st);
    // As with blobs, a successful close releases the cursor; only on failure is it released here.
    if (st.Failed())
        fCursor->release();
    fCursor = nullptr;
}

void TIBSQL::Close() {
    CloseCursorNoThrow();
}

void TIBSQL::FreeHandle() {
    // The cursor and metadata go before the statement they came from.
    CloseCursorNoThrow();
    ReleaseMetadata();
    if (fStatement) {
        FbClient::Status st;
        fStatement->free(&st);
        if (st.Failed())
            fStatement->release();
        fStatement = nullptr;
    }
    // Every table derived from the preparation is emptied: FieldCount and ParamCount read 0, and
    // references to fields or parameters taken earlier no longer point to live entries.
    fFieldInfo.clear();
    fFields.clear();
    fFieldIndex.clear();
    fParams.clear();
    fParamIndex.clear();
    fParamOfPosition.clear();
    fInSlots.clear();
}

qint64 TIBSQL::RowsAffected() const {
    // Reads 0 before any preparation and when the engine cannot answer.
    if (!fStatement)
        return 0;
    FbClient::Status st;
    const ISC_UINT64 n = fStatement->getAffectedRecords(&st);
    return st.Failed() ? 0 : static_cast<qint64>(n);
}
