// board: "Calendario" on a list of 10,000 sheets until the board's first screen is painted,
// against the same list's grid refreshed to its first screen painted (the same query in force).
// board-whole: until every sheet has been read and the counts shown, against the same.
// board-memory: resident memory the open board adds for those sheets.
#include "BenchSupport.h"

#include "HostDb.h"

#include "framework/db/IBDatabase.h"
#include "framework/db/IBSQL.h"
#include "framework/db/IBTransaction.h"
#include "framework/grid/FrameZavoGrid.h"
#include "framework/grid/ZavoQuery.h"
#include "view/zelmmodel/CalendarioForm.h"
#include "view/zelmmodel/FrameRicerca.h"
#include "view/zelmmodel/ZelmModelForm.h"

#include <QApplication>
#include <QPushButton>

#include <malloc.h>

namespace {
constexpr int kSchede = 10000;

// Inserts the sheets in one EXECUTE BLOCK and one commit. Each sheet's base date P is today moved
// by MOD(I*7, 300) - 200 days, so offsets run from -200 to +99; for I = 50, 350 mod 300 = 50 and
// 50 - 200 = -150 days. DATACONFERMACAMPIONE is null for every third sheet, DATACONFERMASFILATA
// for even ones, and DATACONFERMAPRODUZIONE is set only for every seventh.
void AddSheets(const THostFolder& host) {
    TIBDatabase db;
    db.SetDatabaseName(host.archiveDb);
    db.Open();
    TIBTransaction tr(&db);
    tr.StartTransaction();
    TIBSQL sql(&db, &tr);
    sql.ParamCheck = false;
    sql.SetSQL(QStringList{
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE P DATE; BEGIN",
        QStringLiteral("WHILE (I <= %1) DO BEGIN").arg(kSchede),
        "P = DATEADD(MOD(I * 7, 300) - 200 DAY TO CURRENT_DATE);",
        "INSERT INTO ZELMMODEL (ID, IDMODEL, IDVARIANTE, SIGLACLIENTE, CODICE, MODELLO, DATA, "
        "STATUSSCHEDA, QRCODE, DATAPROTOTIPO, DATACONFERMAPROTOTIPO, DATACAMPIONE, "
        "DATACONFERMACAMPIONE, DATASFILATA, DATACONFERMASFILATA, DATATESTADISERIE, "
        "DATACONFERMATESTADISERIE, DATACONFERMAPRODUZIONE) VALUES (100 + :I, 100 + :I, 0, "
        "'CLIENTE ' || MOD(:I, 40), 'BRD-' || :I, 'Modello numero ' || :I, :P, "
        "'InPreparazione', 'M' || LPAD(100 + :I, 7, '0') || 'V000', :P, "
        "DATEADD(MOD(:I, 11) DAY TO :P), DATEADD(28 DAY TO :P), "
        "IIF(MOD(:I, 3) = 0, NULL, DATEADD(30 DAY TO :P)), DATEADD(70 DAY TO :P), "
        "IIF(MOD(:I, 2) = 0, NULL, DATEADD(71 DAY TO :P)), DATEADD(120 DAY TO :P), NULL, "
        "IIF(MOD(:I, 7) = 0, DATEADD(150 DAY TO :P), NULL));",
        "I = I + 1; END END"}
                   .join('\n'));
    sql.ExecQuery();
    // Committed before the form opens its own connection, so the sheets are already in the archive
    // when the list and board query it.
    tr.Commit();
}
} // namespace

int main(int argc, char** argv) {
    OffscreenByDefault();
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const THostFolder host = ProvisionHostFolder(dir + "/board-host");
    qputenv("ZELM_HOST_DIR", QFile::encodeName(host.root));
    AddSheets(host);

    auto* form = new TFormZelmModel(1, 1);
    form->resize(1404, 860);
    form->show();
    QApplication::processEvents();

    // Returns freed heap to the system before each resident-memory reading, so the before and
    // after figures differ by memory still held, not by pages the allocator kept.
    malloc_trim(0);
    const long before = ResidentKb();
    form->FrameRicerca->ButtonCalendario->click(); // the first open: warms fonts, not measured
    TFormCalendario* board = form->Calendario;
    // Waits for every batch, so "after" counts all sheets and righe is the full count that
    // board-whole compares against.
    while (!board->Completo())
        QApplication::processEvents(); // the batches after the first screen
    const size_t righe = board->Righe().size();
    malloc_trim(0);
    const long after = ResidentKb();

    const auto ours = [&](int) {
        // The board is hidden and the hide processed before the timer starts, so each click
        // reopens it from the same state.
        board->hide();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        form->FrameRicerca->ButtonCalendario->click();
        // A synchronous repaint puts the painting inside the timed span, not in a later event loop
        // pass.
        board->repaint(); // the first screen of the board, painted
        const double s = Seconds(t);
        BenchVerifica("board", board->isVisible() && !board->Righe().empty(),
                      QStringLiteral("il calendario non mostra schede"));
        return s;
    };
    const auto anchor = [&](int) {
        board->hide();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        form->FrameRicerca->FrameZavoGrid->RefreshGrid();
        form->repaint(); // the list's first screen, painted
        const double s = Seconds(t);
        // Checked after the timer stops, so the check's cost is not in the anchor's figure.
        BenchVerifica("board", form->FrameRicerca->FrameZavoGrid->Query()->RecordCount() > 0,
                      QStringLiteral("l'elenco non mostra schede"));
        return s;
    };
    RunBench("board", 15, ours, anchor);
    const auto whole = [&](int) {
        board->hide();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        form->FrameRicerca->ButtonCalendario->click();
        while (!board->Completo())
            QApplication::processEvents();
        board->repaint();
        const double s = Seconds(t);
        // Each whole run must read exactly as many sheets as the unmeasured first open did.
        BenchVerifica("board-whole", board->Righe().size() == righe,
                      QStringLiteral("il calendario ha letto %1 schede di %2")
                          .arg(board->Righe().size())
                          .arg(righe));
        return s;
    };
    RunBench("board-whole", 11, whole, anchor);
    // Printed once, from the warm-up open and not from the pairs; kB / 1024 gives MB, e.g. 40960
    // kB is 40.0 MB. The goal is only printed, never checked.
    std::printf("board-memory: added=%.1f MB sheets=%zu goal<50 MB\n", (after - before) / 1024.0,
                righe);
    delete form;
    return 0;
}
