// db: 100,000 rows inserted with one prepared statement and fetched back, through the access
// layer (ours) and written directly on the client library's object API (anchor).
#include "BenchSupport.h"

#include "HostDb.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

#include <firebird/Interface.h>

#include <cstring>

using namespace Firebird;

namespace {
constexpr int kRows = 100000;
const char* kTable =
    "CREATE TABLE BENCH (ID INTEGER NOT NULL, NOME VARCHAR(40), VALORE DOUBLE PRECISION)";

// Deletes any file at the path, builds an empty database there from no scripts, then creates the
// BENCH table in its own committed transaction, so every timed run starts on an empty table of its
// own.
QString NewDatabase(const QString& dir, const QString& name) {
    const QString path = dir + '/' + name;
    QFile::remove(path);
    CreateDatabaseFromScripts(path, {});
    TIBDatabase db;
    db.SetDatabaseName(path);
    db.Open();
    TIBTransaction tr(&db);
    tr.StartTransaction();
    TIBSQL q(&db, &tr);
    q.SetSQL(kTable);
    q.ExecQuery();
    tr.Commit();
    return path;
}

QString Name(int i) {
    return QStringLiteral("Articolo %1").arg(i);
}

// Times one concurrency, no-wait transaction of kRows inserts through a single TIBSQL, committed,
// then a second transaction that reads every row back. The timer starts after the database is
// opened, so connecting is not counted. Each row adds its ID, name length and truncated value to
// checksum.
double Ours(const QString& path, qint64& checksum) {
    TIBDatabase db;
    db.SetDatabaseName(path);
    db.Open();
    QElapsedTimer t;
    t.start();
    TIBTransaction tr(&db);
    tr.Params << "isc_tpb_concurrency"
              << "isc_tpb_nowait";
    tr.StartTransaction();
    TIBSQL ins(&db, &tr);
    ins.SetSQL("INSERT INTO BENCH (ID, NOME, VALORE) VALUES (:ID, :NOME, :VALORE)");
    for (int i = 0; i < kRows; ++i) {
        // Parameters are set by name on every row, and the same statement object is executed again
        // each time.
        ins.ParamByName("ID").SetInteger(i);
        ins.ParamByName("NOME").SetString(Name(i));
        ins.ParamByName("VALORE").SetDouble(i * 0.5);
        ins.ExecQuery();
    }
    tr.Commit();
    // With ZELM_BENCH_PHASES set, the insert phase is printed to stderr from the same timer; the
    // returned seconds still include it.
    if (qEnvironmentVariableIsSet("ZELM_BENCH_PHASES"))
        std::fprintf(stderr, "ours insert %.4f\n", Seconds(t));
    // The committed transaction object is started again for the read phase.
    tr.StartTransaction();
    TIBSQL sel(&db, &tr);
    sel.SetSQL("SELECT ID, NOME, VALORE FROM BENCH");
    for (sel.ExecQuery(); !sel.Eof(); sel.Next()) {
        checksum += sel.FieldByName("ID").AsInteger();
        checksum += sel.FieldByName("NOME").AsString().size();
        // The cast truncates: row 3 holds 1.5 and adds 1.
        checksum += static_cast<qint64>(sel.FieldByName("VALORE").AsDouble());
    }
    tr.Commit();
    return Seconds(t);
}

// Any error on the wrapper prints the formatted status and ends the process with exit code 1, so a
// failed call never returns to the loop.
void Check(CheckStatusWrapper& st) {
    if (st.getState() & IStatus::STATE_ERRORS) {
        char buf[512];
        fb_get_master_interface()->getUtilInterface()->formatStatus(buf, sizeof buf, &st);
        std::fprintf(stderr, "%s\n", buf);
        std::exit(1);
    }
}

// Does the same work as Ours directly on the Firebird object API: one prepared INSERT executed
// kRows times from a single message buffer laid out by its input metadata, then a cursor over the
// same SELECT. Attaching happens before the timer starts, as in Ours.
double Anchor(const QString& path, qint64& checksum) {
    IMaster* master = fb_get_master_interface();
    IStatus* status = master->getStatus();
    CheckStatusWrapper st(status);
    IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&st, isc_dpb_password, "plumbcore");
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    IAttachment* att = master->getDispatcher()->attachDatabase(
        &st, path.toUtf8().constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    Check(st);
    dpb->dispose();

    QElapsedTimer t;
    t.start();
    // The same concurrency and no-wait parameters that Ours passes to TIBTransaction.
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_concurrency, isc_tpb_nowait};
    ITransaction* tra = att->startTransaction(&st, sizeof tpb, tpb);
    Check(st);
    const char* insSql = "INSERT INTO BENCH (ID, NOME, VALORE) VALUES (?, ?, ?)";
    IStatement* ins = att->prepare(&st, tra, 0, insSql, 3, IStatement::PREPARE_PREFETCH_METADATA);
    Check(st);
    IMessageMetadata* in = ins->getInputMetadata(&st);
    std::vector<unsigned char> buf(in->getMessageLength(&st));
    // The offset of each value and of its null indicator in the message is read once; the loop
    // then writes straight into those positions.
    const unsigned oId = in->getOffset(&st, 0), nId = in->getNullOffset(&st, 0);
    const unsigned oNome = in->getOffset(&st, 1), nNome = in->getNullOffset(&st, 1);
    const unsigned oVal = in->getOffset(&st, 2), nVal = in->getNullOffset(&st, 2);
    for (int i = 0; i < kRows; ++i) {
        unsigned char* b = buf.data();
        *reinterpret_cast<short*>(b + nId) = 0;
        *reinterpret_cast<int*>(b + oId) = i;
        const QByteArray nome = Name(i).toUtf8();
        *reinterpret_cast<short*>(b + nNome) = 0;
        *reinterpret_cast<unsigned short*>(b + oNome) = static_cast<unsigned short>(nome.size());
        // A VARCHAR in the message is a two-byte length followed by the bytes: for row 7,
        // "Articolo 7" stores length 10 at oNome and its ten bytes from oNome + 2.
        std::memcpy(b + oNome + 2, nome.constData(), nome.size());
        *reinterpret_cast<short*>(b + nVal) = 0;
        *reinterpret_cast<double*>(b + oVal) = i * 0.5;
        ins->execute(&st, tra, in, b, nullptr, nullptr);
        Check(st);
    }
    tra->commit(&st);
    Check(st);
    if (qEnvironmentVariableIsSet("ZELM_BENCH_PHASES"))
        std::fprintf(stderr, "anchor insert %.4f\n", Seconds(t));
    tra = att->startTransaction(&st, sizeof tpb, tpb);
    IStatement* sel = att->prepare(&st, tra, 0, "SELECT ID, NOME, VALORE FROM BENCH", 3,
                                   IStatement::PREPARE_PREFETCH_METADATA);
    Check(st);
    IMessageMetadata* out = sel->getOutputMetadata(&st);
    std::vector<unsigned char> row(out->getMessageLength(&st));
    const unsigned rId = out->getOffset(&st, 0), rNome = out->getOffset(&st, 1),
                   rVal = out->getOffset(&st, 2);
    const unsigned rnNome = out->getNullOffset(&st, 1), rnVal = out->getNullOffset(&st, 2);
    IResultSet* rs = sel->openCursor(&st, tra, nullptr, nullptr, out, 0);
    Check(st);
    // The loop ends on any result other than RESULT_OK, including the end of the rows.
    while (rs->fetchNext(&st, row.data()) == IStatus::RESULT_OK) {
        const unsigned char* r = row.data();
        checksum += *reinterpret_cast<const int*>(r + rId);
        // An indicator of -1 marks a null column, which adds nothing; ID is NOT NULL, so its
        // indicator is not read.
        if (*reinterpret_cast<const short*>(r + rnNome) != -1) {
            const auto len = *reinterpret_cast<const unsigned short*>(r + rNome);
            // The length is counted in QString characters after decoding, the same unit as
            // AsString().size() in Ours, so both checksums match.
            checksum += QString::fromUtf8(reinterpret_cast<const char*>(r + rNome + 2), len).size();
        }
        if (*reinterpret_cast<const short*>(r + rnVal) != -1)
            checksum += static_cast<qint64>(*reinterpret_cast<const double*>(r + rVal));
    }
    rs->close(&st);
    tra->commit(&st);
    Check(st);
    // The timer stops before metadata, statements and the attachment are released, so that cleanup
    // is not counted.
    const double s = Seconds(t);
    in->release();
    out->release();
    ins->free(&st);
    sel->free(&st);
    att->detach(&st);
    status->dispose();
    return s;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    qint64 sumOurs = 0, sumAnchor = 0;
    // Five runs per side, each on a new database named by its run index (ours0.fdb, anchor0.fdb);
    // the checksums add up over all runs.
    RunBench(
        "db", 5,
        [&](int i) { return Ours(NewDatabase(dir, QStringLiteral("ours%1.fdb").arg(i)), sumOurs); },
        [&](int i) {
            return Anchor(NewDatabase(dir, QStringLiteral("anchor%1.fdb").arg(i)), sumAnchor);
        });
    // Equal totals show both sides read the same rows; a total of zero fails too.
    BenchVerifica("db", sumOurs == sumAnchor && sumOurs > 0,
                  QStringLiteral("i due lati hanno letto dati diversi (o nessuno)"));
    return 0;
}
