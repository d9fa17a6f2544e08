// list-export: the model-sheet list of the 1,000,000-row archive, searched to its last 100,000
// rows, exported by "Esporta in Excel…" (every row of the query in force, the visible columns,
// libxlsxwriter in constant-memory mode), against fetching the same statement directly and
// writing the same typed values with libxlsxwriter. list-export-memory: resident memory added.
// Each file is checked by the rows its worksheet holds.
#include "BenchSupport.h"
#include "BigArchive.h"

#include "framework/db/DBConnection.h"
#include "framework/grid/FrameZavoGrid.h"
#include "framework/grid/ZavoGrid.h"
#include "framework/grid/ZavoQuery.h"

#include <QApplication>
#include <QProcess>

#include <xlsxwriter.h>

namespace {
/// The rows of an .xlsx's first worksheet (titles included), read from its XML.
int RigheXlsx(const QString& path) {
    // Counts the `<row ` elements of the first worksheet's XML with unzip, grep and wc; the path
    // is passed as the shell's $1, so it is never spliced into the command text.
    QProcess count;
    count.start(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("unzip -p \"$1\" xl/worksheets/sheet1.xml | grep -o '<row ' | wc -l"),
         QStringLiteral("sh"), path});
    // Waits up to two minutes; if no count is printed, the empty output converts to 0, which fails
    // the checks.
    count.waitForFinished(120000);
    return count.readAllStandardOutput().trimmed().toInt();
}
} // namespace

int main(int argc, char** argv) {
    OffscreenByDefault();
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const QString archive = BigArchive();
    TIBDatabase db;
    db.SetDatabaseName(archive);
    db.Open();
    TFrameZavoGrid frame;
    frame.SQL = QStringList{"SELECT ZELMMODEL.ID, ZELMMODEL.QRCODE, ZELMMODEL.CODICE, "
                            "ZELMMODEL.MODELLO, ZELMMODEL.STAGIONE, ZELMMODEL.STATUSSCHEDA, "
                            "ZELMMODEL.DATA",
                            "FROM ZELMMODEL"};
    frame.SetDatabase(&db, 1);
    frame.SetTableName("ZELMMODEL");
    frame.SetSituazione(92);
    frame.resize(1000, 700);
    frame.Query()->Open();
    TParametriRicerca p;
    p.testo = "900001"; // ID >= 900001: the last 100,000 rows
    p.tipo = 0;
    p.ordinamento = 0;
    frame.ZavoGrid()->EseguiRicerca(frame.Query()->FieldIndex("ID"), p);
    const QString ours = dir + "/lista.xlsx", anchor = dir + "/lista-diretta.xlsx";
    // Resident size before any export; the memory line later subtracts it from the peak (VmHWM),
    // so it reports the highest memory added across all runs, not what is left at the end.
    const long before = StatusKb("VmRSS:");
    // Filled by each export's Esegui and read after the runs for the printed row count.
    int rows = 0;
    RunBench(
        "list-export", 3,
        [&](int) {
            QElapsedTimer t;
            t.start();
            TZavoGridExcel job = frame.ZavoGrid()->LavoroExcel(ours);
            job.Esegui(&rows);
            const double s = Seconds(t);
            // The file holds one row more than the rows exported because our export writes a title
            // row.
            BenchVerifica(
                "list-export", rows == 100000 && RigheXlsx(ours) == 100001,
                QStringLiteral("righe esportate %1, nel file %2").arg(rows).arg(RigheXlsx(ours)));
            return s;
        },
        [&](int) {
            QElapsedTimer t;
            t.start();
            // Constant-memory mode, as our export uses, so both sides write rows without holding
            // the sheet in memory.
            lxw_workbook_options options{};
            options.constant_memory = LXW_TRUE;
            lxw_workbook* wb = workbook_new_opt(QFile::encodeName(anchor).constData(), &options);
            lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
            lxw_format* date = workbook_add_format(wb);
            format_set_num_format(date, "dd/mm/yyyy");
            auto tr = CreaTransazione(db, TTipoTransazione::ReadCommitted);
            TIBSQL sql(&db, tr.get());
            // The frame's statement is run as written, without scanning it for parameters.
            sql.ParamCheck = false;
            // Joining the frame query's lines gives the statement in force after the search, so
            // both sides fetch the same 100,000 rows.
            sql.SetSQL(frame.Query()->SQL.join('\n'));
            // Rows start at 1 and no titles are written, so after 100,000 rows r is 100,001 and r
            // - 1 is the count; row 0 stays empty and is not written to the file, which then holds
            // exactly 100,000 rows.
            lxw_row_t r = 1;
            for (sql.ExecQuery(); !sql.Eof(); sql.Next(), ++r) {
                worksheet_write_number(ws, r, 0, sql.Fields(0).AsInteger(), nullptr);
                for (int c = 1; c < 6; ++c)
                    worksheet_write_string(ws, r, static_cast<lxw_col_t>(c),
                                           sql.Fields(c).AsString().toUtf8().constData(), nullptr);
                const QDate d = sql.Fields(6).AsDate();
                // The date is written at midnight, with the date format applied.
                lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(ws, r, 6, &dt, date);
            }
            workbook_close(wb);
            const double s = Seconds(t);
            BenchVerifica(
                "list-export", r - 1 == 100000 && RigheXlsx(anchor) == 100000,
                QStringLiteral("righe del riferimento nel file: %1").arg(RigheXlsx(anchor)));
            return s;
        });
    std::printf("list-export-memory: added=%.1f MB rows=%d\n",
                (StatusKb("VmHWM:") - before) / 1024.0, rows);
    return 0;
}
