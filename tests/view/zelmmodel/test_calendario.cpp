// "Calendario": the milestone board over the search list as it stands, worked with the keys,
// following the list's refreshes and searches, printed to PDF.
#include "ZelmModelFormFixture.h"

#include "framework/grid/ZavoGrid.h"
#include "framework/ui/ModalDialog.h"
#include "view/zelmmodel/CalendarioForm.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {
QString Sql(QDate d) {
    return d.isValid() ? QStringLiteral("'%1'").arg(d.toString(Qt::ISODate))
                       : QStringLiteral("NULL");
}

QString PdfText(const QString& pdf) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    text.waitForFinished(30000);
    // The PDF keeps the font's ligatures ("ﬁ"): read as the letters they join.
    return QString::fromUtf8(text.readAllStandardOutput())
        .replace(QChar(0xFB01), QStringLiteral("fi"));
}

/// The share of page `n` of `pdf` that is not paper (read at a low resolution, in grey).
double Inchiostro(const QString& pdf, int n) {
    QProcess ppm;
    const QString pagina = QString::number(n);
    ppm.start(QStringLiteral("pdftoppm"),
              {QStringLiteral("-f"), pagina, QStringLiteral("-l"), pagina, QStringLiteral("-r"),
               QStringLiteral("20"), QStringLiteral("-gray"), pdf});
    ppm.waitForFinished(30000);
    QImage img;
    if (!img.loadFromData(ppm.readAllStandardOutput(), "PGM"))
        return -1;
    qint64 scuri = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            scuri += qGray(img.pixel(x, y)) < 200;
    return double(scuri) / (double(img.width()) * img.height());
}

void SaveShot(QWidget& widget, const QString& name) {
    QDir().mkpath(QStringLiteral(ZELM_SCREENSHOT_DIR));
    widget.grab().save(QStringLiteral(ZELM_SCREENSHOT_DIR "/%1.png").arg(name));
}
} // namespace

class Calendario : public ZelmModelFormTest {
protected:
    /// Milestone dates relative to today on the demo's sheets.
    void SetDates() {
        const QDate oggi = QDate::currentDate();
        const auto set = [&](int id, const QString& assignments) {
            ExecSql(
                fArchive,
                QStringLiteral("UPDATE ZELMMODEL SET %1 WHERE ID = %2").arg(assignments).arg(id));
        };
        // 1: prototype confirmed late, sample waiting since last week.
        set(1, QStringLiteral("DATAPROTOTIPO = %1, DATACONFERMAPROTOTIPO = %2, DATACAMPIONE = %3")
                   .arg(Sql(oggi.addDays(-40)), Sql(oggi.addDays(-35)), Sql(oggi.addDays(-7))));
        // 2: on its way, show in a month.
        set(2, QStringLiteral("DATAPROTOTIPO = %1, DATACONFERMAPROTOTIPO = %1, DATASFILATA = %2")
                   .arg(Sql(oggi.addDays(-20)), Sql(oggi.addDays(30))));
        // 3: production confirmed.
        set(3, QStringLiteral("DATACONFERMAPRODUZIONE = %1").arg(Sql(oggi.addDays(-2))));
    }

    TFormCalendario* OpenBoard(TFormZelmModel& form) {
        Click(form.FrameRicerca->ButtonCalendario);
        TFormCalendario* board = form.Calendario;
        EXPECT_NE(board, nullptr);
        if (board) {
            EXPECT_TRUE(board->isVisible());
        }
        return board;
    }

    /// The ids of the list, in its order, fetched whole.
    static std::vector<int> ListIds(TFormZelmModel& form) {
        TZavoQuery* q = form.FrameRicerca->FrameZavoGrid->Query();
        while (q->canFetchMore())
            q->fetchMore();
        std::vector<int> ids;
        for (int r = 0; r < q->RecordCount(); ++r)
            ids.push_back(q->Value(r, q->FieldIndex(QStringLiteral("ID"))).toInt());
        return ids;
    }
    static std::vector<int> BoardIds(const TFormCalendario& board) {
        std::vector<int> ids;
        for (const TRigaCalendario& r : board.Righe())
            ids.push_back(r.id);
        return ids;
    }
};
INSTANTIATE_TEST_SUITE_P(, Calendario, ::testing::Values(DbMode::Embedded), DbModeName);

TEST_P(Calendario, FollowsTheListOpensWithEnterSelectsWithAClickAndPrintsToPdf) {
    SetDates();
    TFormZelmModel* form = Open();
    // The list's own order, by a title, is the board's.
    form->FrameRicerca->FrameZavoGrid->ZavoGrid()->OrdinaPerTitolo(
        form->FrameRicerca->FrameZavoGrid->Query()->FieldIndex(QStringLiteral("CODICE")), false);
    QCoreApplication::processEvents();
    TFormCalendario* board = OpenBoard(*form);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(BoardIds(*board), ListIds(*form));
    EXPECT_EQ(board->Righe().size(), 5u); // the suspended sheet stays hidden, as in the list
    // The counts: sheet 1's sample is late, sheet 2's show is to come, sheet 3 is in production.
    const auto label = [&](int t) {
        return board->findChild<QLabel*>(QStringLiteral("LabelConteggio%1").arg(t))->text();
    };
    EXPECT_TRUE(label(0).contains(QStringLiteral("2 confermate"))) << label(0).toStdString();
    EXPECT_TRUE(label(1).contains(QStringLiteral("1 in ritardo"))) << label(1).toStdString();
    EXPECT_TRUE(label(2).contains(QStringLiteral("1 da venire"))) << label(2).toStdString();
    EXPECT_TRUE(label(4).contains(QStringLiteral("1 confermate"))) << label(4).toStdString();
    SaveShot(*board, QStringLiteral("calendario-demo"));

    // Keys: down twice, Enter opens that sheet on the card, as "Mostra" does.
    TCalendarioVista* vista = board->Vista();
    vista->setFocus();
    QTest::keyClick(vista, Qt::Key_Down);
    QTest::keyClick(vista, Qt::Key_Down);
    EXPECT_EQ(vista->Corrente(), 2);
    const int scelta = board->Righe()[2].id;
    const double giorno = vista->Giorno();
    QTest::keyClick(vista, Qt::Key_Plus);
    EXPECT_GT(vista->Giorno(), giorno);
    QTest::keyClick(vista, Qt::Key_Minus);
    EXPECT_EQ(vista->Giorno(), giorno);
    QTest::keyClick(vista, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(form->PaginaCorrente(), 1);
    EXPECT_EQ(Card(*form).Id(), scelta);
    // While a sheet is open another one is not opened over it.
    QTest::keyClick(vista, Qt::Key_Up);
    QTest::keyClick(vista, Qt::Key_Return);
    EXPECT_EQ(Card(*form).Id(), scelta);
    EXPECT_TRUE(LastText().contains(QStringLiteral("già aperta"))) << LastText().toStdString();
    form->Esegui(cmdChiudi);
    ASSERT_EQ(form->PaginaCorrente(), 0);

    // A click on a row's title selects that sheet in the list behind.
    const int riga = 3;
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {},
                      QPoint(20, vista->AltezzaAsse() + riga * vista->AltezzaRiga() + 4));
    EXPECT_EQ(vista->Corrente(), riga);
    EXPECT_EQ(form->FrameRicerca->CurrentRecord()->Id(), board->Righe()[riga].id);

    // The list refreshed with other filters: the board follows.
    Click(form->FrameRicerca->CheckNascondiSospesi);
    QCoreApplication::processEvents();
    EXPECT_EQ(board->Righe().size(), 6u);
    EXPECT_EQ(BoardIds(*board), ListIds(*form));
    // A search in force on the list too.
    form->FrameRicerca->FrameZavoGrid->ZavoGrid()->RicercaGenerica(QStringLiteral("MOC-202"));
    QCoreApplication::processEvents();
    ASSERT_EQ(board->Righe().size(), 1u);
    EXPECT_EQ(board->Righe()[0].codice, QStringLiteral("MOC-202"));
    form->FrameRicerca->FrameZavoGrid->ZavoGrid()->AnnullaRicerca();
    QCoreApplication::processEvents();
    EXPECT_EQ(board->Righe().size(), 6u);

    // PDF: the sheets and the milestones by name.
    const QString pdf = fFolder.Path(QStringLiteral("calendario"));
    fDialogs->fileAnswers.push_back(pdf);
    Click(board->ButtonPdf);
    EXPECT_TRUE(LastText().contains(QStringLiteral("calendario.pdf"))) << LastText().toStdString();
    const QString text = PdfText(pdf + QStringLiteral(".pdf"));
    for (const char* atteso : {"Calendario delle schede", "DEC-101", "MOC-202", "STI-303",
                               "MILANO MODA", "Prototipo", "Campione", "Sfilata", "Testa di serie",
                               "Conferma produzione", "1 in ritardo", "Pagina 1 di 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(atteso))) << atteso << "\n"
                                                              << text.toStdString();

    // "Stampa" goes through the print preview.
    bool anteprima = false;
    SetModalHook([&](QDialog& dialog) {
        SetModalHook({});
        anteprima = dialog.windowTitle().contains(QStringLiteral("Calendario"));
        return int(QDialog::Rejected);
    });
    Click(board->ButtonStampa);
    EXPECT_TRUE(anteprima);

    // Esc closes the board; "Calendario" brings it back on the list as it stands.
    QTest::keyClick(vista, Qt::Key_Escape);
    EXPECT_FALSE(board->isVisible());
    OpenBoard(*form);
    EXPECT_EQ(form->Calendario, board);
    EXPECT_TRUE(board->isVisible());
}

TEST_P(Calendario, ASeasonOf300SheetsPrintsOverSeveralPages) {
    const QDate oggi = QDate::currentDate();
    // 300 sheets over a season: prototypes from four months ago, each milestone a few weeks on,
    // confirmed up to a point that moves with the sheet.
    ExecSql(
        fArchive,
        QStringList{
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE P DATE; BEGIN",
            "WHILE (I <= 300) DO BEGIN",
            QStringLiteral("P = DATEADD(MOD(I * 7, 60) - 120 DAY TO DATE %1);").arg(Sql(oggi)),
            "INSERT INTO ZELMMODEL (ID, IDMODEL, IDVARIANTE, SIGLACLIENTE, CODICE, MODELLO, "
            "STATUSSCHEDA, QRCODE, DATAPROTOTIPO, DATACONFERMAPROTOTIPO, DATACAMPIONE, "
            "DATACONFERMACAMPIONE, DATASFILATA, DATACONFERMASFILATA, DATATESTADISERIE, "
            "DATACONFERMATESTADISERIE, DATACONFERMAPRODUZIONE) VALUES (1000 + :I, 1000 + :I, 0, "
            "'CLIENTE ' || MOD(:I, 9), 'STG-' || LPAD(:I, 3, '0'), 'Modello di stagione ' || :I, "
            "'InPreparazione', 'M' || LPAD(1000 + :I, 7, '0') || 'V000', :P, "
            "DATEADD(MOD(:I, 11) - 3 DAY TO :P), DATEADD(28 DAY TO :P), "
            "IIF(MOD(:I, 3) = 0, NULL, DATEADD(28 + MOD(:I, 13) DAY TO :P)), "
            "DATEADD(70 DAY TO :P), IIF(MOD(:I, 2) = 0, NULL, DATEADD(71 DAY TO :P)), "
            "DATEADD(120 DAY TO :P), NULL, IIF(MOD(:I, 7) = 0, DATEADD(150 DAY TO :P), NULL));",
            "I = I + 1; END END"}
            .join('\n'));
    TFormZelmModel* form = Open();
    TFormCalendario* board = OpenBoard(*form);
    ASSERT_NE(board, nullptr);
    // The first screen comes from the first batch; the rest follow while the window is idle.
    board->Aggiorna();
    EXPECT_EQ(board->Righe().size(), size_t(TFormCalendario::kPrimaPartita));
    EXPECT_FALSE(board->Completo());
    ASSERT_TRUE(QTest::qWaitFor([board] { return board->Completo(); }, 30000));
    EXPECT_EQ(board->Righe().size(), 305u);
    board->resize(1400, 800);
    QCoreApplication::processEvents();
    SaveShot(*board, QStringLiteral("calendario-stagione"));
    board->Vista()->Zoom(3);
    QCoreApplication::processEvents();
    SaveShot(*board, QStringLiteral("calendario-stagione-giorni"));
    board->Vista()->Zoom(-6);
    QCoreApplication::processEvents();
    SaveShot(*board, QStringLiteral("calendario-stagione-mesi"));

    const QString pdf = fFolder.Path(QStringLiteral("stagione.pdf"));
    board->ScriviPdf(pdf);
    QFile::remove(QStringLiteral(ZELM_SCREENSHOT_DIR "/calendario-stagione.pdf"));
    QFile::copy(pdf, QStringLiteral(ZELM_SCREENSHOT_DIR "/calendario-stagione.pdf"));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("STG-001")));
    EXPECT_TRUE(text.contains(QStringLiteral("STG-300")));
    EXPECT_TRUE(text.contains(QStringLiteral("Pagina 2 di"))) << text.left(2000).toStdString();
    // Every page is mostly paper: nothing of one page's drawing fills the next one's rows.
    for (int pagina : {1, 2, 3}) {
        const double inchiostro = Inchiostro(pdf, pagina);
        EXPECT_GE(inchiostro, 0) << "pagina " << pagina;
        EXPECT_LT(inchiostro, 0.25) << "pagina " << pagina;
    }
    // A3 holds more rows a page than A4.
    const auto pagine = [&] {
        const int at = text.indexOf(QStringLiteral("Pagina 1 di "));
        return text.mid(at + 12, 3).trimmed().toInt();
    };
    const int a4 = pagine();
    board->ComboCarta->setCurrentText(QStringLiteral("A3"));
    board->ScriviPdf(pdf);
    const QString a3Text = PdfText(pdf);
    const int at = a3Text.indexOf(QStringLiteral("Pagina 1 di "));
    EXPECT_LT(a3Text.mid(at + 12, 3).trimmed().toInt(), a4);
}
