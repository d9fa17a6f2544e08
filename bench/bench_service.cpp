// service: a clerk's edit of a sheet with 40 details, 30 options, 30 preferences and 200
// annotations (Load, one field of the sheet and one detail row changed, Save, commit) through
// the model sheet service, against the same reads and the writes of those two rows issued
// directly on the database layer; service-all: every row of the sheet changed, both sides write
// them all. Each side names the operation, its user and its program on the transaction, as the
// history's rows must show them, and its writes fire the history's triggers; each run is checked
// in the archive: the rows written and their history rows.
#include "BenchSupport.h"

#include "HostDb.h"
#include "SchedaDiretta.h"

#include "control/ZelmModelService.h"
#include "framework/db/DBConnection.h"
#include "framework/db/DbHelpers.h"
#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"
#include "framework/session/Session.h"
#include "framework/session/ZavoUser.h"
#include "model/Storico.h"

#include <QCoreApplication>

namespace {
constexpr int kSheet = 1; // demo sheet: model 1, variant 0

void Populate(TZelmModelService& service) {
    service.StartTransaction();
    auto ctx = service.Load(kSheet);
    auto dett = std::make_unique<TZelmModelDettDataList>();
    for (int i = 0; i < 40; ++i) {
        auto d = dett->Add(std::make_unique<TZelmModelDettData>());
        d->SetIdModel(1);
        d->SetTipoDett(QStringLiteral("Dettaglio %1").arg(i));
        for (int n = 1; n <= 17; ++n)
            d->SetD(n, QString::number(200 + n));
    }
    auto opz = std::make_unique<TZelmModelOpzDataList>();
    auto pref = std::make_unique<TZelmModelPrefCompDataList>();
    for (int i = 0; i < 30; ++i) {
        auto o = opz->Add(std::make_unique<TZelmModelOpzData>());
        o->SetIdModel(1);
        o->SetIdOpzione(1);
        o->SetEtichetta(QStringLiteral("Opzione %1").arg(i));
        o->SetDescrizione(QStringLiteral("Valore %1").arg(i));
        auto p = pref->Add(std::make_unique<TZelmModelPrefCompData>());
        p->SetIdModel(1);
        p->SetIdOpzione(1);
        p->SetEtichetta(QStringLiteral("Componente %1").arg(i));
    }
    auto sto = std::make_unique<TZelmModelStoDataList>();
    for (int i = 0; i < 200; ++i) {
        auto s = sto->Add(std::make_unique<TZelmModelStoData>());
        s->SetIdModel(1);
        s->SetTipoAnnotazione(QStringLiteral("Tipo %1").arg(i % 7));
        s->SetDataAnnotazione(QDate(2026, 1, 1).addDays(i));
        s->SetAnnotazione(QStringLiteral("Annotazione numero %1 del modello").arg(i));
    }
    ctx->SetDett(std::move(dett));
    ctx->SetOpz(std::move(opz));
    ctx->SetPrefComp(std::move(pref));
    ctx->SetSto(std::move(sto));
    service.Save(*ctx);
    service.EndTransaction(true);
}

/// What a run changes: the clerk's edit (the sheet's model name and one size of the first
/// detail row) or every row of the sheet.
enum class TModifica { Clerk, All };

QString Valore(int n) {
    return QStringLiteral("v%1").arg(n);
}

double Ours(TZelmModelService& service, TModifica modifica, int n) {
    QElapsedTimer t;
    t.start();
    service.StartTransaction();
    auto ctx = service.Load(kSheet);
    ctx->Model()->SetModello(Valore(n));
    if (modifica == TModifica::Clerk) {
        ctx->Dett()->Items(0)->SetD(1, Valore(n));
    } else {
        for (const auto& d : *ctx->Dett())
            d->SetD(1, Valore(n));
        for (const auto& o : *ctx->Opz())
            o->SetDescrizione(Valore(n));
        for (const auto& p : *ctx->PrefComp())
            p->SetEtichetta(Valore(n));
        for (const auto& a : *ctx->Sto())
            a->SetAnnotazione(Valore(n));
    }
    service.Save(*ctx);
    service.EndTransaction(true);
    return Seconds(t);
}

/// How many rows of the sheet hold run `n`'s value: the sheet's and the first detail's for a
/// clerk's edit (2), every row for a whole change (1 + 40 + 30 + 30 + 200).
int Scritte(TIBDatabase& db, int n) {
    auto tr = CreaTransazione(db, TTipoTransazione::ReadCommitted);
    TIBSQL sql(&db, tr.get());
    sql.SetSQL(
        QStringList{"SELECT (SELECT COUNT(*) FROM ZELMMODEL WHERE ID=1 AND MODELLO=:V)",
                    " + (SELECT COUNT(*) FROM ZELMMODELDETT WHERE IDMODEL=1 AND D1=:V)",
                    " + (SELECT COUNT(*) FROM ZELMMODELOPZ WHERE IDMODEL=1 AND DESCRIZIONE=:V)",
                    " + (SELECT COUNT(*) FROM ZELMMODELPREFCOMP WHERE IDMODEL=1 AND ETICHETTA=:V)",
                    " + (SELECT COUNT(*) FROM ZELMMODELSTO WHERE IDMODEL=1 AND ANNOTAZIONE=:V)",
                    "FROM RDB$DATABASE"});
    sql.ParamByName("V").SetString(Valore(n));
    sql.ExecQuery();
    const int count = sql.Fields(0).AsInteger();
    sql.Close();
    return count;
}

/// How many history rows record run `n`'s value as a clerk's change of a sheet: the operation,
/// the user and the program named as the card names them. One per row written.
int Storiche(TIBDatabase& db, int n, const QString& utente) {
    using namespace zelm::storico;
    auto tr = CreaTransazione(db, TTipoTransazione::ReadCommitted);
    TIBSQL sql(&db, tr.get());
    sql.SetSQL(QStringList{"SELECT COUNT(*) FROM ZELMMODELSTORICO WHERE IDMODEL=1",
                           "AND CAST(VALOREDOPO AS VARCHAR(64))=:V AND OPERAZIONE=:OPERAZIONE",
                           "AND UTENTE=:UTENTE AND PROGRAMMA=:PROGRAMMA"});
    sql.ParamByName("V").SetString(Valore(n));
    sql.ParamByName("OPERAZIONE").SetString(kModifica);
    sql.ParamByName("UTENTE").SetString(utente);
    sql.ParamByName("PROGRAMMA").SetString(kProgrammaScheda);
    sql.ExecQuery();
    const int count = sql.Fields(0).AsInteger();
    sql.Close();
    return count;
}

/// The same statements, one per row, written directly on the database layer.
class TAnchor {
public:
    TAnchor(TIBDatabase& db, const QString& utente)
        : fDb(db), fUtente(utente), fTr(CreaTransazione(db, TTipoTransazione::Snapshot, false)),
          fScheda(db, *fTr) {
        auto make = [&](const QStringList& lines) {
            auto s = std::make_unique<TIBSQL>(&fDb, fTr.get());
            s->SetSQL(lines);
            return s;
        };
        fUpSheet = make(UpsertLines("ZELMMODEL", TZelmModelData::NomiColonne()));
        QStringList dettCols{"ID", "IDMODEL", "TIPODETT"};
        for (int n = 1; n <= 17; ++n)
            dettCols << QStringLiteral("D%1").arg(n);
        fUpDett = make(UpsertLines("ZELMMODELDETT", dettCols));
        fUpOpz = make(UpsertLines("ZELMMODELOPZ", {"ID", "IDMODEL", "IDVARIANTEMODEL", "IDOPZIONE",
                                                   "ETICHETTA", "DESCRIZIONE"}));
        fUpPref = make(UpsertLines("ZELMMODELPREFCOMP",
                                   {"ID", "IDMODEL", "IDVARIANTEMODEL", "IDOPZIONE", "ETICHETTA"}));
        fUpSto = make(UpsertLines("ZELMMODELSTO", {"ID", "IDMODEL", "TIPOANNOTAZIONE",
                                                   "DATAANNOTAZIONE", "ANNOTAZIONE"}));
    }

    /// Reads what the service's Load reads, then writes what was changed: the sheet's row and
    /// the first detail row for a clerk's edit (the rows a careful program knows it touched),
    /// every row for a whole change.
    double Run(TModifica modifica, int n) {
        QElapsedTimer t;
        t.start();
        fTr->StartTransaction();
        TSchedaDiretta::TLetta letta = fScheda.Leggi(kSheet);
        fScheda.Segna(zelm::storico::kModifica, fUtente, zelm::storico::kProgrammaScheda);
        using Row = TSchedaDiretta::Row;

        // Rows in the upserts' column order (the tables' own); `column` takes the new value.
        const QVariant value(Valore(n));
        auto write = [&value](TIBSQL& s, std::vector<Row>& rows, int column, size_t count) {
            s.Prepare();
            for (size_t r = 0; r < rows.size() && r < count; ++r) {
                rows[r][column] = value;
                for (int i = 0; i < s.ParamCount(); ++i)
                    s.Params(i).SetVariant(rows[r][i]);
                s.ExecQuery();
            }
        };
        const size_t all = modifica == TModifica::All ? SIZE_MAX : 0;
        write(*fUpSheet, letta.sheet,
              static_cast<int>(TZelmModelData::NomiColonne().indexOf("MODELLO")), 1);
        write(*fUpDett, letta.dett, 3, modifica == TModifica::All ? SIZE_MAX : 1); // D1
        write(*fUpOpz, letta.opz, 5, all);                                         // DESCRIZIONE
        write(*fUpPref, letta.pref, 4, all);                                       // ETICHETTA
        write(*fUpSto, letta.sto, 4, all);                                         // ANNOTAZIONE
        fTr->Commit();
        return Seconds(t);
    }

private:
    TIBDatabase& fDb;
    const QString fUtente;
    std::unique_ptr<TIBTransaction> fTr;
    TSchedaDiretta fScheda;
    std::unique_ptr<TIBSQL> fUpSheet, fUpDett, fUpOpz, fUpPref, fUpSto;
};
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const THostFolder host = ProvisionHostFolder(dir + "/service-host");
    qputenv("ZELM_HOST_DIR", QFile::encodeName(host.root));
    TSession session(nullptr, 1);
    TZelmModelService service;
    service.SetSession(&session);
    Populate(service);
    TIBDatabase db;
    ConnettiIBDatabase(db, host.archiveDb);
    const QString utente = session.ZavoUser()->NomeUtente();
    TAnchor anchor(db, utente);
    // Warm: statements prepared once, as in a window that stays open.
    Ours(service, TModifica::Clerk, 0);
    anchor.Run(TModifica::Clerk, 0);
    int n = 0;
    const auto line = [&](const char* name, TModifica modifica, int expected) {
        RunBench(
            name, 15,
            [&](int) {
                const double t = Ours(service, modifica, ++n);
                BenchVerifica(name, Scritte(db, n) == expected,
                              QStringLiteral("il servizio non ha scritto le righe cambiate"));
                BenchVerifica(name, Storiche(db, n, utente) == expected,
                              QStringLiteral("lo storico del servizio non ha le righe cambiate"));
                return t;
            },
            [&](int) {
                const double t = anchor.Run(modifica, ++n);
                BenchVerifica(name, Scritte(db, n) == expected,
                              QStringLiteral("il riferimento non ha scritto le righe cambiate"));
                BenchVerifica(
                    name, Storiche(db, n, utente) == expected,
                    QStringLiteral("lo storico del riferimento non ha le righe cambiate"));
                return t;
            });
    };
    line("service", TModifica::Clerk, 2);
    line("service-all", TModifica::All, 1 + 40 + 30 + 30 + 200);
    return 0;
}
