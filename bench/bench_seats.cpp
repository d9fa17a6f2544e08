// seats: 1, 4 and 16 clerk processes against one archive on a private Firebird server, each
// running a clerk's cycle for a fixed number of rounds: the model-sheet list's first screen, a
// search by code, the sheet loaded with its sub-records and taken for editing, one field changed,
// saved. One clerk in ten works on a shared sheet, so locks are met. For each N it prints cycles
// per second and the 95th-percentile cycle; then "seats: ratio=" the 16-seat p95 of ours against
// the same statements issued directly by 16 processes (the anchor), the median of five turns
// each. At the end the shared sheet's
// counter must equal the saves the clerks reported (no lost update), and every refusal must be
// Italian.
#include "BenchSupport.h"

#include "HostDb.h"
#include "PrivateServer.h"
#include "SchedaDiretta.h"

#include "control/ZelmModelService.h"
#include "framework/db/DBConnection.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"
#include "framework/grid/ZavoQuery.h"
#include "framework/session/Session.h"
#include "framework/session/ZavoUser.h"
#include "model/Storico.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>

namespace {
constexpr int kRounds = 30;
constexpr int kShared = 1; // the demo's sheet 1
constexpr int kTurns = 5;  // 16-seat runs of each side

bool Server(const QStringList& args) {
    return PrivateServer(QStringLiteral(ZELM_FBSERVER_SCRIPT), args);
}

/// The sheet a clerk edits: every tenth clerk the shared one, the others their own.
int SheetOf(int clerk) {
    return clerk % 10 == 0 ? kShared : 1000 + clerk;
}

const QStringList kList{
    "SELECT ID, IDMODEL, IDVARIANTE, DATAVARIANTE, CODICECLIENTE, SIGLACLIENTE, LAVORAZIONE, "
    "CODICE, FORMA, TACCO, PLATO, DATA, STAGIONE, TAGLIAOPERATIVA FROM ZELMMODEL "
    "WHERE STATUSSCHEDA <> 'Sospesa' ORDER BY ID"};

struct TEsito {
    std::vector<double> cycles;
    int saved = 0, refused = 0, english = 0;
};

bool English(const QString& text) {
    for (const char* w : {"error", "Error", "conflict", "deadlock", "update", "lock"})
        if (text.contains(QLatin1String(w)))
            return true;
    return false;
}

/// Ours: the product's own layers, as the window drives them.
TEsito Ours(int clerk) {
    TEsito out;
    TSession session(nullptr, 1);
    TZelmModelService service;
    service.SetSession(&session);
    const int id = SheetOf(clerk);
    TZavoQuery list;
    list.SetDatabase(&session.IBDatabase());
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer t;
        t.start();
        // The search page's one list: refreshed, then searched by code, as the window does.
        list.SQL = kList;
        list.Open();
        list.Close();
        list.SQL = QStringList{kList.first()};
        list.SQL.first().replace(QStringLiteral("ORDER BY"),
                                 QStringLiteral("AND CODICE STARTING WITH 'BENCH' ORDER BY"));
        list.Open();
        list.Close();
        try {
            service.EndTransaction(false);
            service.StartTransaction();
            std::unique_ptr<TZelmModelContext> context = service.Load(id);
            const auto check = service.ValidateModify(*context);
            if (check && !check->Errors().isEmpty())
                throw EZavoError(check->Errors().join(QStringLiteral("; ")));
            TZelmModelData* sheet = context->Model();
            sheet->SetLinea(QString::number(sheet->Linea().toInt() + 1));
            service.Save(*context);
            service.EndTransaction(true);
            ++out.saved;
        } catch (const EZavoError& e) {
            ++out.refused;
            out.english += English(e.TestoUtente());
            service.EndTransaction(false);
        }
        out.cycles.push_back(Seconds(t));
    }
    return out;
}

/// The anchor: the same statements issued directly on one connection, each prepared once with
/// parameters and reused every round, as a direct program would.
TEsito Anchor(int clerk, const QString& archive) {
    TEsito out;
    TIBDatabase db;
    db.SetDatabaseName(archive);
    db.Open();
    const int id = SheetOf(clerk);
    TIBTransaction lettura(&db);
    lettura.Params << "isc_tpb_read"
                   << "isc_tpb_read_committed"
                   << "isc_tpb_rec_version";
    TIBTransaction tr(&db);
    tr.Params << "isc_tpb_concurrency"
              << "isc_tpb_nowait";
    // Prepared on first use, kept for every round.
    TIBSQL lista(&db, &lettura), ricerca(&db, &lettura);
    lista.SetSQL(kList.first());
    ricerca.SetSQL(
        QString(kList.first()).replace("ORDER BY", "AND CODICE STARTING WITH :CODICE ORDER BY"));
    // What the card shows of the sheet, read as the service's anchor reads it; the lock and the
    // one field written.
    TSchedaDiretta letture(db, tr);
    TIBSQL blocco(&db, &tr), scrittura(&db, &tr);
    blocco.SetSQL("UPDATE ZELMMODEL SET ID=ID WHERE ID=:ID");
    scrittura.SetSQL("UPDATE ZELMMODEL SET LINEA=:LINEA WHERE ID=:ID");
    // The clerk the history names: the session's user, read before the rounds.
    const QString utente = [] {
        TSession session(nullptr, 1);
        return session.ZavoUser()->NomeUtente();
    }();
    auto read = [&](TIBSQL& q, const QString& codice) {
        lettura.StartTransaction();
        if (!codice.isEmpty()) // bound once the statement has its transaction to prepare in
            q.ParamByName("CODICE").SetString(codice);
        q.ExecQuery();
        int n = 0;
        for (; n < TZavoQuery::kChunk && !q.Eof(); ++n)
            q.Next();
        q.Close();
        lettura.Commit();
        return n;
    };
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer t;
        t.start();
        read(lista, QString());
        read(ricerca, QStringLiteral("BENCH"));
        tr.StartTransaction();
        try {
            const TSchedaDiretta::TLetta letta = letture.Leggi(id);
            const int linea = letta.linea.toInt();
            blocco.ParamByName("ID").SetInteger(id);
            blocco.ExecQuery();
            letture.Segna(zelm::storico::kModifica, utente, zelm::storico::kProgrammaScheda);
            scrittura.ParamByName("LINEA").SetString(QString::number(linea + 1));
            scrittura.ParamByName("ID").SetInteger(id);
            scrittura.ExecQuery();
            tr.Commit();
            ++out.saved;
        } catch (const EZavoError&) {
            ++out.refused;
            tr.Rollback();
        }
        out.cycles.push_back(Seconds(t));
    }
    return out;
}

int Worker(const QStringList& args) {
    const bool ours = args[0] == QLatin1String("ours");
    const int clerk = args[1].toInt();
    const TEsito e = ours ? Ours(clerk) : Anchor(clerk, args[2]);
    QTextStream out(stdout);
    out << e.saved << ' ' << e.refused << ' ' << e.english;
    for (double c : e.cycles)
        out << ' ' << c;
    out << '\n';
    return 0;
}

struct TRun {
    double perSecond = 0, p95 = 0;
    int saved = 0, sharedSaved = 0, refused = 0, english = 0;
    int missing = 0; ///< clerks that gave no answer: a run that did not do its work
};

TRun Run(const QString& self, const QString& kind, int seats, const QString& archive) {
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int clerk = 0; clerk < seats; ++clerk) {
        auto p = std::make_unique<QProcess>();
        p->start(self, {QStringLiteral("--worker"), kind, QString::number(clerk), archive});
        procs.push_back(std::move(p));
    }
    TRun run;
    std::vector<double> all;
    for (int clerk = 0; clerk < seats; ++clerk) {
        QProcess& p = *procs[clerk];
        p.waitForFinished(600000);
        const QStringList f =
            QString::fromLocal8Bit(p.readAllStandardOutput()).split(' ', Qt::SkipEmptyParts);
        if (f.size() < 3) {
            std::fprintf(stderr, "seats: il posto %d non ha risposto: %s\n", clerk,
                         p.readAllStandardError().constData());
            ++run.missing;
            continue;
        }
        run.saved += f[0].toInt();
        if (SheetOf(clerk) == kShared)
            run.sharedSaved += f[0].toInt();
        run.refused += f[1].toInt();
        run.english += f[2].toInt();
        for (int i = 3; i < f.size(); ++i)
            all.push_back(f[i].toDouble());
    }
    // Throughput of the cycles themselves (the processes' start and login are not a clerk's
    // cycle): the seats work side by side, each for the sum of its cycles.
    double busy = 0;
    for (double c : all)
        busy += c;
    const double elapsed = seats > 0 ? busy / seats : 0;
    std::sort(all.begin(), all.end());
    run.p95 = all.empty() ? 0 : all[std::min(all.size() - 1, all.size() * 95 / 100)];
    run.perSecond = elapsed > 0 ? all.size() / elapsed : 0;
    return run;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--worker"))
        return Worker(args.mid(1));

    const QString dir = args.isEmpty() ? QDir::tempPath() : args[0];
    const QString serverDir = dir + QStringLiteral("/seats-server");
    const QString port = QString::number(FreeLoopbackPort());
    if (!Server({QStringLiteral("start"), serverDir, port})) {
        std::fprintf(stderr, "seats: server di prova non avviato\n");
        return 1;
    }
    const QString prefix = QStringLiteral("127.0.0.1/%1:").arg(port);
    const THostFolder host =
        ProvisionHostFolder(dir + QStringLiteral("/seats-host"), true, true, prefix);
    qputenv("ZELM_HOST_DIR", QFile::encodeName(host.root));
    {
        // Every seat reaches the user database through the server too, as workstations do.
        QFile ini(host.root + QStringLiteral("/user/dati.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return 1;
        ini.write(QStringLiteral("[CONFIG]\r\nNome Server=127.0.0.1/%1\r\nAlias=%2\r\n")
                      .arg(port, host.userDb)
                      .toUtf8());
    }
    const QString archive = host.Connection(host.archiveDb);
    {
        // Each clerk's own sheet, and 300 more rows for the list's first screen.
        TIBDatabase db;
        db.SetDatabaseName(archive);
        db.Open();
        QStringList sql;
        for (int i = 0; i < 316; ++i)
            sql << QStringLiteral("INSERT INTO ZELMMODEL (ID, IDMODEL, IDVARIANTE, CODICECLIENTE, "
                                  "SIGLACLIENTE, CODICE, DATA, STATUSSCHEDA, LINEA, QRCODE) VALUES "
                                  "(%1, %1, 0, 'C001', 'MILANO MODA', 'BENCH-%1', '2026-01-10', "
                                  "'InPreparazione', '0', 'M%2V000')")
                       .arg(1000 + i)
                       .arg(1000 + i, 7, 10, QLatin1Char('0'));
        sql << QStringLiteral("UPDATE ZELMMODEL SET LINEA='0' WHERE ID=%1").arg(kShared);
        RunSqlScript(db, sql.join(";\n") + ";");
    }
    const QString self = app.applicationFilePath();
    QTextStream out(stdout);
    TRun ours16, anchor16;
    int lost = 0, english = 0;
    auto counter = [&] {
        TIBDatabase db;
        db.SetDatabaseName(archive);
        db.Open();
        TIBTransaction tr(&db);
        tr.StartTransaction();
        TIBSQL q(&db, &tr);
        q.SetSQL(QStringLiteral("SELECT LINEA FROM ZELMMODEL WHERE ID=%1").arg(kShared));
        q.ExecQuery();
        return q.Fields(0).AsString().toInt();
    };
    auto run = [&](const QString& kind, int seats) {
        const int before = counter();
        const TRun r = Run(self, kind, seats, archive);
        lost += before + r.sharedSaved - counter();
        english += r.english;
        return r;
    };
    auto print = [&](int seats, const TRun& r) {
        out << QStringLiteral("seats-%1: cicli/s=%2 p95=%3 s salvati=%4 rifiutati=%5\n")
                   .arg(seats)
                   .arg(r.perSecond, 0, 'f', 1)
                   .arg(r.p95, 0, 'f', 4)
                   .arg(r.saved)
                   .arg(r.refused);
        out.flush();
    };
    for (int seats : {1, 4})
        print(seats, run(QStringLiteral("ours"), seats));
    // Sixteen processes on a two-core machine: one run's 95th percentile swings by a quarter
    // from run to run. Ours and the anchor take turns five times; the median pair counts.
    std::vector<std::pair<TRun, TRun>> pairs;
    for (int i = 0; i < kTurns; ++i) {
        TRun o, a;
        if (i % 2) {
            o = run(QStringLiteral("ours"), 16);
            a = run(QStringLiteral("anchor"), 16);
        } else {
            a = run(QStringLiteral("anchor"), 16);
            o = run(QStringLiteral("ours"), 16);
        }
        pairs.emplace_back(o, a);
    }
    std::sort(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) {
        return x.first.p95 / x.second.p95 < y.first.p95 / y.second.p95;
    });
    ours16 = pairs[pairs.size() / 2].first;
    anchor16 = pairs[pairs.size() / 2].second;
    print(16, ours16);
    out << QStringLiteral("seats-anchor-16: cicli/s=%1 p95=%2 s\n")
               .arg(anchor16.perSecond, 0, 'f', 1)
               .arg(anchor16.p95, 0, 'f', 4);
    out << QStringLiteral("seats: aggiornamenti persi=%1 rifiuti non in italiano=%2\n")
               .arg(lost)
               .arg(english);
    out.flush();
    int missing = 0;
    for (const auto& [o, a] : pairs)
        missing += o.missing + a.missing + (o.saved == 0) + (a.saved == 0);
    BenchVerifica("seats", missing == 0 && ours16.p95 > 0 && anchor16.p95 > 0,
                  QStringLiteral("posti senza risposta o senza salvataggi: %1").arg(missing));
    std::printf("seats: ratio=%.3f ours=%.4f anchor=%.4f unit=s range=%.3f-%.3f pairs=%zu\n",
                ours16.p95 / anchor16.p95, ours16.p95, anchor16.p95,
                pairs.front().first.p95 / pairs.front().second.p95,
                pairs.back().first.p95 / pairs.back().second.p95, pairs.size());
    Server({QStringLiteral("stop"), serverDir});
    return lost == 0 && english == 0 ? 0 : 1;
}
