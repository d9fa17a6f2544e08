// export: one full sheet (17 sizes, 10 details, 12 options, 24 preference lines, 30 annotations)
// exported through TExportExcelScheda, against the office's own floor for the same workbook: a new
// hidden spreadsheet, the same texts written with one setDataArray call, stored as "MS Excel 97"
// and closed; both on the warm office process. export-xlsx: the same form written as .xlsx with
// no office, against libxlsxwriter writing the same texts, each in a bordered cell, and the same
// merged areas directly. export-pdf: the form as one PDF page, against the office storing the
// same texts as PDF. office-start: the median of several cold starts of the office, alone (no
// ratio). Every file written is checked.
#include "BenchSupport.h"

#include "control/ExportExcelScheda.h"
#include "control/office/OfficeSuite.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <xlsxwriter.h>

namespace {
std::unique_ptr<TZelmModelContext> FullSheet() {
    auto ctx = std::make_unique<TZelmModelContext>();
    auto m = std::make_unique<TZelmModelData>();
    m->SetIdModel(42);
    m->SetSiglaCliente("MILANO MODA");
    m->SetLavorazione("Cucito a mano");
    m->SetCodice("DEC-101");
    m->SetForma("F100");
    m->SetTacco("T45");
    m->SetPlato("P10");
    m->SetData(QDate(2026, 9, 1));
    m->SetStagione("PE 2027");
    m->SetTipo("Donna");
    m->SetModoLavorazione("Montato");
    m->SetModello("Decolleté Aurora");
    m->SetLinea("Classica");
    m->SetIndustrializzatore("Mario Rossi");
    m->SetDataPrototipo(QDate(2026, 7, 1));
    m->SetDataCampione(QDate(2026, 8, 1));
    m->SetNoteVarie("Prima riga\nSeconda riga");
    m->SetNoteCuoio("Vitello pieno fiore");
    m->SetNoteCamp("Campionario");
    ctx->SetModel(std::move(m));
    auto sizes = std::make_unique<TTaglieOperativeDataList>();
    for (int i = 0; i < 17; ++i)
        sizes->Add(std::make_unique<TTaglieOperativeData>())
            ->SetDescrizione1(QString::number(36 + i * 0.5));
    ctx->SetTaglieOperative(std::move(sizes));
    auto dett = std::make_unique<TZelmModelDettDataList>();
    for (int i = 0; i < 10; ++i) {
        auto* d = dett->Add(std::make_unique<TZelmModelDettData>());
        d->SetTipoDett(QStringLiteral("Dettaglio %1").arg(i));
        for (int n = 1; n <= 17; ++n)
            d->SetD(n, QString::number(200 + n));
    }
    ctx->SetDett(std::move(dett));
    auto opz = std::make_unique<TZelmModelOpzDataList>();
    for (int i = 0; i < 12; ++i) {
        auto* o = opz->Add(std::make_unique<TZelmModelOpzData>());
        o->SetEtichetta(QStringLiteral("Opzione %1").arg(i));
        o->SetDescrizione(QStringLiteral("Valore %1").arg(i));
    }
    ctx->SetOpz(std::move(opz));
    auto set = std::make_unique<TZelmSetPreferenzeComponentiDataList>();
    auto chosen = std::make_unique<TZelmModelPrefCompDataList>();
    for (int i = 0; i < 24; ++i) {
        set->Add(std::make_unique<TZelmSetPreferenzeComponentiData>())
            ->SetEtichetta(QStringLiteral("Componente %1").arg(i));
        if (i % 3 == 0)
            chosen->Add(std::make_unique<TZelmModelPrefCompData>())
                ->SetEtichetta(QStringLiteral("Componente %1").arg(i));
    }
    ctx->SetSetPreferenzeComponenti(std::move(set));
    ctx->SetPrefComp(std::move(chosen));
    auto sto = std::make_unique<TZelmModelStoDataList>();
    for (int i = 0; i < 30; ++i) {
        auto* s = sto->Add(std::make_unique<TZelmModelStoData>());
        s->SetTipoAnnotazione(i % 5 == 0 ? "Modifica" : "Nota");
        s->SetDataAnnotazione(QDate(2026, 1, 1).addDays(i));
        s->SetAnnotazione(QStringLiteral("Annotazione %1").arg(i));
    }
    ctx->SetSto(std::move(sto));
    return ctx;
}

/// The merged areas of an .xlsx's first sheet, as its XML names them ("A1:C1").
QStringList Unioni(const QString& xlsx) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
    unzip.waitForFinished(30000);
    const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
    QStringList out;
    static const QRegularExpression ref(
        QStringLiteral("<mergeCell ref=\"([A-Z]+[0-9]+:[A-Z]+[0-9]+)\""));
    for (auto m = ref.globalMatch(xml); m.hasNext();)
        out << m.next().captured(1);
    return out;
}

/// A file written whole: there, and not empty.
bool Scritto(const QString& path) {
    return QFileInfo(path).size() > 0;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    TOfficeSuite& office = TOfficeSuite::Instance();

    auto ctx = FullSheet();
    TExportExcelScheda exporter;
    exporter.Context = ctx.get();
    exporter.FileName = dir + "/export-ours.xls";
    exporter.Exec();
    // The floors write exactly the texts our form holds.
    QList<QVariantList> texts = office.LoadSpreadsheet(exporter.FileName)->GetDataArray("A1:T160");
    const QString range = QStringLiteral("A1:T%1").arg(texts.size());
    exporter.FileName = dir + "/export-ours.xlsx";
    exporter.Exec();
    const QStringList unioni = Unioni(exporter.FileName);

    const auto floor = [&](const char* name, const QString& file, bool pdf) {
        return [&, name, file, pdf](int) {
            QFile::remove(file);
            QElapsedTimer t;
            t.start();
            auto doc = office.NewSpreadsheet();
            doc->SetDataArray(range, texts);
            if (pdf)
                doc->StoreToPdf(file);
            else
                doc->StoreAsExcel97(file);
            doc->Close();
            const double s = Seconds(t);
            BenchVerifica(name, Scritto(file), QStringLiteral("%1 non scritto").arg(file));
            return s;
        };
    };
    const auto ours = [&](const char* name, const QString& file) {
        return [&, name, file](int) {
            QFile::remove(file);
            exporter.FileName = file;
            QElapsedTimer t;
            t.start();
            exporter.Exec();
            const double s = Seconds(t);
            BenchVerifica(name, Scritto(file), QStringLiteral("%1 non scritto").arg(file));
            return s;
        };
    };
    // The direct .xlsx: the same texts, each non-empty cell bordered, the same merged areas.
    const auto xlsxwriter = [&](int) {
        const QString file = dir + "/export-direct.xlsx";
        QFile::remove(file);
        QElapsedTimer t;
        t.start();
        lxw_workbook* wb = workbook_new(QFile::encodeName(file).constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        lxw_format* cella = workbook_add_format(wb);
        format_set_border(cella, LXW_BORDER_THIN);
        format_set_text_wrap(cella);
        for (int r = 0; r < texts.size(); ++r)
            for (int c = 0; c < texts[r].size(); ++c) {
                const QString v = texts[r][c].toString();
                if (!v.isEmpty())
                    worksheet_write_string(ws, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                           v.toUtf8().constData(), cella);
            }
        for (const QString& u : unioni) {
            const QByteArray a = u.toLatin1();
            worksheet_merge_range(ws, lxw_name_to_row(a.constData()),
                                  lxw_name_to_col(a.constData()), lxw_name_to_row_2(a.constData()),
                                  lxw_name_to_col_2(a.constData()), nullptr, cella);
        }
        const bool ok = workbook_close(wb) == LXW_NO_ERROR;
        const double s = Seconds(t);
        BenchVerifica("export-xlsx", ok && Scritto(file),
                      QStringLiteral("%1 non scritto").arg(file));
        return s;
    };
    RunBench("export", 7, ours("export", dir + "/export-ours.xls"),
             floor("export", dir + "/export-floor.xls", false));
    RunBench("export-xlsx", 15, ours("export-xlsx", dir + "/export-ours.xlsx"), xlsxwriter);
    RunBench("export-pdf", 7, ours("export-pdf", dir + "/export-ours.pdf"),
             floor("export-pdf", dir + "/export-floor.pdf", true));

    // The office's cold start, several times: the first new document of a process that has none.
    std::vector<double> colds;
    for (int i = 0; i < 5; ++i) {
        office.Shutdown();
        QElapsedTimer cold;
        cold.start();
        office.NewSpreadsheet()->Close();
        colds.push_back(Seconds(cold));
    }
    std::printf("office-start: median=%.3f min=%.3f max=%.3f unit=s starts=%zu\n", Median(colds),
                *std::min_element(colds.begin(), colds.end()),
                *std::max_element(colds.begin(), colds.end()), colds.size());
    office.Shutdown();
    return 0;
}
