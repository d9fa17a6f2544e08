/*
 * Shows a model's pictures in a modal window: a strip of thumbnails along the bottom and the
 * selected picture large above it, with zoom by wheel, keys or buttons. Pictures are read off the
 * window's thread, thumbnails by a pool of two readers and large pictures by a pool of one, and
 * each result is posted back and applied on the window's thread. Thumbnails are queued in two
 * batches, first the screenful that fits the window and then the rest once that screenful is in. A
 * large picture asked for before then is parked in fInAttesa and started from the thumbnail
 * callback. A shared stop flag, set by the destructor, makes queued and running reads drop their
 * work, and TVisoreFotoQt::Mostra runs the window in its own event loop until Chiuso and returns
 * the chosen id.
 */
#include "VisoreFoto.h"

#include "framework/core/DataBreve.h"
#include "framework/core/SlotGuard.h"
#include "framework/core/ThreadHandoff.h"

#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <QCoreApplication>
#include <utility>

namespace {
// Thumbnail size in pixels; it also sets the strip's icon size and height, and the slot width used
// to count how many thumbnails fit (180 + 16 each).
constexpr QSize kMiniatura(180, 120);

/// A picture read from its file; null with the reason in `errore` when it cannot be.
QImage Leggi(const QString& file, QString& errore, const QSize& scaled = QSize()) {
    // A missing file is reported as not found before the reader is tried, so the message tells a
    // missing picture from an unreadable one.
    if (!QFileInfo::exists(file)) {
        errore = QCoreApplication::translate("VisoreFoto", "Immagine non trovata:\n%1")
                     .arg(QDir::toNativeSeparators(file));
        return QImage();
    }
    QImageReader reader(file);
    // Applies the orientation stored in the file, so photos are shown the way they were taken.
    reader.setAutoTransform(true);
    // Decodes at reduced size only when the file reports its size; e.g. a 4000×3000 photo fitted
    // into 180×120 is read as 160×120. Without a known size the picture is read whole.
    if (scaled.isValid() && reader.size().isValid())
        reader.setScaledSize(reader.size().scaled(scaled, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        errore = QCoreApplication::translate("VisoreFoto", "Immagine non leggibile:\n%1")
                     .arg(QDir::toNativeSeparators(file));
    return image;
}

// Light grey tile the strip shows for each picture until its thumbnail arrives.
QPixmap Segnaposto() {
    QPixmap p(kMiniatura);
    p.fill(QColor(0xE0, 0xE0, 0xE0));
    return p;
}
} // namespace

// --- the picture ---------------------------------------------------------------------------------

void TVistaFoto::SetImmagine(const QImage& image, const QString& testo) {
    fImage = image;
    fTesto = testo;
    // A new picture starts at zoom 1, which paintEvent treats as fitted to the widget.
    fZoom = 1.0;
    update();
}

void TVistaFoto::SetZoom(double zoom) {
    // Zoom stays between 0.1 and 8; e.g. pressing + at 8.0 gives 10.0, which is clamped back to 8.
    fZoom = std::clamp(zoom, 0.1, 8.0);
    update();
}

void TVistaFoto::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Dark));
    // With no image, the text (the loading message or a read error) is drawn in its place, wrapped
    // inside a 12-pixel margin.
    if (fImage.isNull()) {
        p.setPen(palette().color(QPalette::BrightText));
        p.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, fTesto);
        return;
    }
    // Fitted to the widget (never enlarged past its own size), then zoomed, centred.
    const QSizeF fit = QSizeF(fImage.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    // base is the fit factor capped at 1, so at zoom 1 a small picture keeps its own size: a
    // 400×300 image in an 800×600 widget fits at 800 wide, giving base min(1, 2) = 1, while a
    // 1600×1200 one gets base 0.5.
    const double base = std::min(1.0, fit.width() / fImage.width());
    const QSizeF shown = QSizeF(fImage.size()) * base * fZoom;
    // Centred on both axes; once zoomed past the widget the offsets go negative and the picture is
    // cropped equally on each side.
    const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2),
                        shown);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, fImage);
}

void TVistaFoto::wheelEvent(QWheelEvent* event) {
    if (fImage.isNull())
        return;
    // One step up multiplies by 1.25 and one down by 0.8, so up then down returns to the same
    // zoom; a scroll with a vertical delta of 0 counts as down.
    SetZoom(fZoom * (event->angleDelta().y() > 0 ? 1.25 : 0.8));
    event->accept();
}

// --- the window ----------------------------------------------------------------------------------

TFormVisoreFoto::TFormVisoreFoto(QWidget* owner, TSession* session, const QString& codiceItem,
                                 const std::vector<std::unique_ptr<TOrvoItemPhotoData>>& foto,
                                 bool scegli)
    : TFormBase(owner, session), fCodiceItem(codiceItem), fScegli(scegli),
      fFine(std::make_shared<std::atomic<bool>>(false)), fLettori(std::make_unique<QThreadPool>()),
      fGrande(std::make_unique<QThreadPool>()) {
    setObjectName(QStringLiteral("FormVisoreFoto"));
    // Application-modal: while the window is open the rest of the program takes no input, and
    // TVisoreFotoQt::Mostra waits in its own loop.
    setWindowModality(Qt::ApplicationModal);
    resize(900, 680);
    // Two thumbnail readers and one large-picture reader, so a large read never queues behind
    // thumbnails and large reads run one at a time.
    fLettori->setMaxThreadCount(2);
    fGrande->setMaxThreadCount(1);
    // Copies what the window needs from each record; the borrowed list itself is not kept.
    for (const auto& f : foto) {
        TFoto t;
        t.id = f->Id();
        t.nome = f->NomeFile();
        t.file = f->FileName();
        t.miniatura = FileMiniatura(*f);
        QStringList parts{f->NomeFile()};
        if (f->DataOra().isValid())
            parts << TestoDataOraBreve(f->DataOra());
        if (!f->Titolo().isEmpty())
            parts << f->Titolo();
        // The caption joins the name, the short date and time when valid, and the title when
        // present; e.g. no date and the title 'Fronte' gives 'name  —  Fronte'.
        t.didascalia = parts.join(QStringLiteral("  —  "));
        fFoto.push_back(t);
    }

    Vista = new TVistaFoto(this);
    Vista->setObjectName(QStringLiteral("Vista"));
    Vista->setMinimumSize(320, 240);
    Didascalia = new QLabel(this);
    Didascalia->setObjectName(QStringLiteral("Didascalia"));
    Didascalia->setAlignment(Qt::AlignCenter);
    Didascalia->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Vuoto = new QLabel(tr("Nessuna foto per il modello %1").arg(codiceItem), this);
    Vuoto->setObjectName(QStringLiteral("Vuoto"));
    Vuoto->setAlignment(Qt::AlignCenter);
    Striscia = new QListWidget(this);
    Striscia->setObjectName(QStringLiteral("Striscia"));
    Striscia->setViewMode(QListView::IconMode);
    Striscia->setFlow(QListView::LeftToRight);
    // No wrapping, so the thumbnails run in one horizontal row and scroll sideways.
    Striscia->setWrapping(false);
    Striscia->setMovement(QListView::Static);
    Striscia->setUniformItemSizes(true);
    Striscia->setIconSize(kMiniatura);
    Striscia->setFixedHeight(kMiniatura.height() + 52);
    Striscia->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Striscia->setToolTip(scegli ? tr("Invio o doppio clic: sceglie la foto")
                                : tr("Frecce: foto precedente e successiva"));

    auto tool = [this](const QString& text, const QString& tip, auto&& slot) {
        auto* b = new QPushButton(text, this);
        b->setToolTip(tip);
        // Tool buttons take no focus and are not default buttons, so the focus stays on the strip
        // and Enter is never taken by a button.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, Guarded(slot));
        return b;
    };
    auto* tools = new QHBoxLayout;
    tools->addWidget(
        tool(tr("Adatta"), tr("Adatta alla finestra (0)"), [this] { Vista->Adatta(); }));
    tools->addWidget(tool(QStringLiteral("+"), tr("Ingrandisci (+)"),
                          [this] { Vista->SetZoom(Vista->Zoom() * 1.25); }));
    tools->addWidget(tool(QStringLiteral("−"), tr("Riduci (−)"),
                          [this] { Vista->SetZoom(Vista->Zoom() * 0.8); }));
    tools->addStretch();
    if (scegli)
        tools->addWidget(tool(tr("&Scegli"), tr("Sceglie la foto (Invio)"), [this] { Scegli(); }));
    tools->addWidget(tool(tr("&Chiudi"), tr("Chiude (Esc)"), [this] { close(); }));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Vista, 1);
    layout->addWidget(Vuoto, 1);
    layout->addWidget(Didascalia);
    layout->addLayout(tools);
    layout->addWidget(Striscia);

    // With no pictures only the message is shown, and the constructor returns before any reader is
    // queued or any strip signal is connected.
    const bool empty = fFoto.empty();
    Vuoto->setVisible(empty);
    Vista->setVisible(!empty);
    Didascalia->setVisible(!empty);
    Striscia->setVisible(!empty);
    if (empty)
        return;
    const QIcon placeholder(Segnaposto());
    // One item per picture in list order, so a strip row is also an index into fFoto.
    for (const TFoto& f : fFoto)
        new QListWidgetItem(placeholder, f.nome, Striscia);
    // Connected before setCurrentRow(0) below, so the first picture goes through the same path as
    // every later change of row.
    connect(Striscia, &QListWidget::currentRowChanged, this,
            Guarded([this](int row) { Mostra(row); }));
    // Activation and double click pick only in pick mode; Scegli checks the mode again.
    connect(Striscia, &QListWidget::itemActivated, this, Guarded([this] {
                if (fScegli)
                    Scegli();
            }));
    connect(Striscia, &QListWidget::itemDoubleClicked, this, Guarded([this] {
                if (fScegli)
                    Scegli();
            }));
    // The first screen alone first (the strip is as wide as the window): the readers and the
    // window's thread then serve it without the other thumbnails competing for the processors.
    fPrimoGruppo = MiniatureIn(width());
    // E.g. a 900-pixel window queues 900 / 196 + 1 = 5 thumbnails first; the callback queues the
    // rest when the fifth one arrives.
    CaricaMiniature(0, fPrimoGruppo);
    // Row 0 calls Mostra(0) through currentRowChanged; no thumbnail has been read yet, so that
    // picture waits in fInAttesa.
    Striscia->setCurrentRow(0);
    Striscia->setFocus();
}

TFormVisoreFoto::~TFormVisoreFoto() {
    // The readers stop before the window goes; what they already posted is dropped with it.
    fFine->store(true);
    // Reads not yet started are cleared from each pool before the pool is waited on; reads already
    // running see fFine and return without posting.
    for (QThreadPool* pool : {fLettori.get(), fGrande.get()}) {
        pool->clear();
        zelm::WaitForPool(*pool);
    }
}

int TFormVisoreFoto::MiniatureIn(int larghezza) const {
    // A slot is the thumbnail width plus 16, and the +1 counts a partly visible one; e.g. 400
    // pixels gives 400 / 196 = 2, plus 1 = 3. The result is at least 1 and at most the picture
    // count, so it is 0 when there are no pictures.
    const int per = larghezza / (kMiniatura.width() + 16) + 1;
    return std::min(static_cast<int>(fFoto.size()), std::max(1, per));
}

int TFormVisoreFoto::PrimaSchermata() const {
    // Measured on the viewport at call time, so it follows resizes, unlike fPrimoGruppo, which is
    // fixed at construction.
    return MiniatureIn(Striscia->viewport()->width());
}

QString TFormVisoreFoto::GetTitolo() const {
    return fScegli ? tr("Scegli una foto - %1").arg(fCodiceItem) : tr("Foto - %1").arg(fCodiceItem);
}

QString TFormVisoreFoto::FileMiniatura(const TOrvoItemPhotoData& foto) {
    // E.g. a picture named front.jpg whose store folder is F is looked for at
    // F/miniature/front.jpg.tbn.
    return QDir(foto.PercorsoFoto())
        .filePath(QStringLiteral("miniature/") + foto.NomeFile() + QStringLiteral(".tbn"));
}

int TFormVisoreFoto::Corrente() const {
    return Striscia->currentRow();
}

void TFormVisoreFoto::CaricaMiniature(int da, int a) {
    // In order, off the window's thread, the window painted meanwhile. A thumbnail the store
    // lacks is made from the picture.
    for (int i = da; i < a; ++i) {
        // Paths copied by value: the task runs on a reader thread and does not reach into fFoto.
        const QString miniatura = fFoto[static_cast<size_t>(i)].miniatura;
        const QString file = fFoto[static_cast<size_t>(i)].file;
        // Each task holds its own share of the stop flag, so the flag outlives the window while
        // tasks are still queued.
        std::shared_ptr<std::atomic<bool>> fine = fFine;
        zelm::RunInPool(*fLettori, [this, i, miniatura, file, fine] {
            if (fine->load())
                return;
            QString errore;
            // The stored thumbnail first; when it is missing or unreadable, the full picture is
            // decoded down to thumbnail size.
            QImage image = Leggi(miniatura, errore);
            if (image.isNull())
                image = Leggi(file, errore, kMiniatura);
            // Checked again after the read, which can be long, so nothing is posted once the
            // window is being destroyed.
            if (fine->load())
                return;
            zelm::PostTo(this, [this, i, image] {
                // On the window's thread. A null image leaves the grey tile but still counts as
                // read, so the batches and the waiting large picture move on when a thumbnail
                // fails.
                if (QListWidgetItem* item = Striscia->item(i); item && !image.isNull()) {
                    // The chosen thumbnail keeps its colours: the selection shows around
                    // it, not tinted over it.
                    const QPixmap pixmap = QPixmap::fromImage(image);
                    QIcon icon(pixmap);
                    icon.addPixmap(pixmap, QIcon::Selected);
                    item->setIcon(icon);
                }
                ++fMiniatureLette;
                emit MiniaturaLetta(i);
                // The counter only rises, so it equals fPrimoGruppo once and the rest is queued
                // once; when the first batch was every picture, the range [n, n) queues nothing.
                if (fMiniatureLette == fPrimoGruppo)
                    CaricaMiniature(fPrimoGruppo, static_cast<int>(fFoto.size()));
                // The large picture waits for the first screen of thumbnails.
                if (fInAttesa >= 0 && fMiniatureLette >= PrimaSchermata())
                    CaricaGrande(std::exchange(fInAttesa, -1));
            });
        });
    }
}

void TFormVisoreFoto::Mostra(int index) {
    // An index out of range, e.g. -1 with no current row, empties the view and the caption.
    if (index < 0 || index >= static_cast<int>(fFoto.size())) {
        Vista->SetImmagine(QImage());
        Didascalia->clear();
        return;
    }
    const TFoto& f = fFoto[static_cast<size_t>(index)];
    Didascalia->setText(f.didascalia);
    // The caption appears at once, and the loading text stays until the read posts back.
    Vista->SetImmagine(QImage(), tr("Caricamento…"));
    // Until the strip's first screen of thumbnails is in, the picture is only remembered; a later
    // choice overwrites fInAttesa, so only the last one is read.
    if (fMiniatureLette < PrimaSchermata())
        fInAttesa = index;
    else
        CaricaGrande(index);
}

void TFormVisoreFoto::CaricaGrande(int index) {
    // The large picture is read off the window's thread too; a later choice wins.
    const unsigned generation = ++fGenerazione;
    const QString file = fFoto[static_cast<size_t>(index)].file;
    std::shared_ptr<std::atomic<bool>> fine = fFine;
    zelm::RunInPool(*fGrande, [this, generation, file, fine] {
        if (fine->load())
            return;
        QString errore;
        const QImage image = Leggi(file, errore);
        if (fine->load())
            return;
        zelm::PostTo(this, [this, generation, image, errore] {
            // After a failed read the image is null and errore becomes the view's text.
            if (generation == fGenerazione)
                Vista->SetImmagine(image, errore);
        });
    });
}

void TFormVisoreFoto::Scegli() {
    const int row = Corrente();
    // Only in pick mode, with a row selected, and only once: fScelta keeps the first id chosen
    // even if Enter and a double click both arrive.
    if (!fScegli || row < 0 || fScelta != 0)
        return;
    fScelta = fFoto[static_cast<size_t>(row)].id;
    // closeEvent emits Chiuso, which lets TVisoreFotoQt::Mostra return Scelta().
    close();
}

void TFormVisoreFoto::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Plus:
        Vista->SetZoom(Vista->Zoom() * 1.25);
        return;
    case Qt::Key_Minus:
        Vista->SetZoom(Vista->Zoom() * 0.8);
        return;
    case Qt::Key_0:
    case Qt::Key_Asterisk:
        Vista->Adatta();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter goes through Scegli, which does nothing outside pick mode.
        RunGuarded([this] { Scegli(); });
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!fFoto.empty()) {
            const int step = event->key() == Qt::Key_Left ? -1 : 1;
            // Clamped at both ends, so Left on the first picture and Right on the last stay put;
            // with no current row, Right gives -1 + 1 = 0.
            Striscia->setCurrentRow(
                std::clamp(Corrente() + step, 0, static_cast<int>(fFoto.size()) - 1));
        }
        return;
    default:
        // Other keys get the base form's handling.
        TFormBase::keyPressEvent(event);
    }
}

void TFormVisoreFoto::closeEvent(QCloseEvent* event) {
    // Chiuso is emitted only when the base class accepted the close, so a refused close keeps the
    // caller's loop running.
    TFormBase::closeEvent(event);
    if (event->isAccepted())
        emit Chiuso();
}

// --- on the link ---------------------------------------------------------------------------------

int TVisoreFotoQt::Mostra(const QString& codiceItem,
                          const std::vector<std::unique_ptr<TOrvoItemPhotoData>>& foto,
                          bool scegli) {
    // The window lives on this stack frame, so its destructor stops the readers when the call
    // returns.
    TFormVisoreFoto form(fOwner, fSession, codiceItem, foto, scegli);
    QEventLoop loop;
    // Connected before show, so the loop ends when the window closes.
    QObject::connect(&form, &TFormVisoreFoto::Chiuso, &loop, &QEventLoop::quit);
    form.show();
    loop.exec();
    // 0 when nothing was chosen, and always 0 outside pick mode.
    return form.Scelta();
}
