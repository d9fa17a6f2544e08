// viewer: our photo viewer opened on a model with 200 pictures (2 MP JPEG each, thumbnails
// present) until its first screen of thumbnails is read and painted, against a plain
// QListWidget of the strip's size showing the same first screen of icons, decoded with
// QImageReader and painted. viewer-all: until all 200 thumbnails are read, against the plain
// list with all 200 icons. viewer-memory: resident memory added once every thumbnail is in and
// the first picture shown.
#include "BenchSupport.h"
#include "Dipinto.h"

#include "view/foto/VisoreFoto.h"

#include <QApplication>
#include <QImageReader>
#include <QListWidget>
#include <QPainter>

int main(int argc, char** argv) {
    OffscreenByDefault();
    QApplication app(argc, argv);
    const QString dir = (argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath()) +
                        QStringLiteral("/viewer-foto");
    QDir().mkpath(dir + "/miniature");
    const QString item = QStringLiteral("M0000001V000");
    std::vector<std::unique_ptr<TOrvoItemPhotoData>> foto;
    for (int i = 1; i <= 200; ++i) {
        const QString name = QStringLiteral("%1_%2").arg(item).arg(i, 3, 10, QLatin1Char('0'));
        const QString file = dir + "/" + name + ".jpg";
        if (!QFile::exists(file)) {
            QImage image(1732, 1155, QImage::Format_RGB32); // 2 megapixels
            image.fill(QColor::fromHsv((i * 37) % 360, 160, 200));
            QPainter p(&image);
            p.drawText(image.rect(), Qt::AlignCenter, name);
            p.end();
            image.save(file, "JPEG", 85);
            image.scaled(180, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                .save(dir + "/miniature/" + name + ".tbn", "JPEG", 85);
        }
        auto f = std::make_unique<TOrvoItemPhotoData>();
        f->SetId(i);
        f->SetNomeFile(name);
        f->SetPercorsoFoto(dir);
        f->SetEstensioneFile(QStringLiteral("jpg"));
        f->SetCodiceItem(item);
        foto.push_back(std::move(f));
    }
    // The direct way: a plain QListWidget of the strip's size and icon size, showing `count`
    // thumbnails decoded with QImageReader, painted.
    QSize strip(800, 140), icon(180, 120);
    const auto direct = [&](const char* name, int count) {
        QElapsedTimer t;
        t.start();
        QListWidget plain; // opened as the viewer is, each time
        plain.setViewMode(QListView::IconMode);
        plain.setFlow(QListView::LeftToRight);
        plain.setWrapping(false);
        plain.resize(strip);
        plain.setIconSize(icon);
        for (int i = 0; i < count; ++i) {
            const TOrvoItemPhotoData& f = *foto[static_cast<size_t>(i)];
            QImageReader reader(TFormVisoreFoto::FileMiniatura(f));
            auto* it = new QListWidgetItem(QIcon(QPixmap::fromImage(reader.read())), f.NomeFile());
            plain.addItem(it);
        }
        const int dipinti = Dipingi(plain);
        const double s = Seconds(t);
        BenchVerifica(name,
                      plain.count() == count && count > 0 &&
                          !plain.item(count - 1)->icon().isNull() && dipinti > 0,
                      QStringLiteral("la lista semplice mostra %1 miniature").arg(plain.count()));
        return s;
    };
    // Ours: the viewer from its opening to `count` thumbnails read and its strip painted.
    int firstScreen = 5;
    qint64 added = 0;
    const auto ours = [&](const char* name, int count, bool memory) {
        const qint64 before = ResidentKb();
        QElapsedTimer t;
        t.start();
        double s = 0;
        {
            TFormVisoreFoto form(nullptr, nullptr, item, foto, false);
            form.show();
            QCoreApplication::processEvents();
            firstScreen = form.PrimaSchermata();
            strip = form.Striscia->viewport()->size();
            icon = form.Striscia->iconSize();
            const int wanted = count > 0 ? count : firstScreen;
            while (form.MiniatureLette() < wanted)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            const int dipinti = Dipingi(*form.Striscia->viewport());
            s = Seconds(t);
            BenchVerifica(
                name,
                form.MiniatureLette() >= wanted && form.Striscia->count() == 200 && dipinti > 0,
                QStringLiteral("il visore ha letto %1 miniature").arg(form.MiniatureLette()));
            if (memory) {
                while (form.MiniatureLette() < 200 || form.Vista->Immagine().isNull())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                form.repaint();
                added = ResidentKb() - before;
            }
        }
        QCoreApplication::processEvents();
        return s;
    };
    ours("viewer", 0, true); // the sizes and the first screen known; the memory figure
    RunBench(
        "viewer", 15, [&](int) { return ours("viewer", 0, false); },
        [&](int) { return direct("viewer", firstScreen); });
    RunBench(
        "viewer-all", kMinimoCoppie, [&](int) { return ours("viewer-all", 200, false); },
        [&](int) { return direct("viewer-all", 200); });
    std::printf("viewer-memory: added=%.1f MB pictures=200 first-screen=%d thumbnails\n",
                added / 1024.0, firstScreen);
    return 0;
}
