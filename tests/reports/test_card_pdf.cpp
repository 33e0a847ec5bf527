// Travellers and table cards written to a PDF file through the Qt print surface and
// read back with poppler's pdfinfo and pdftotext.

#include "CardFixture.h"

#include "program/reports/windows/PrintOptionsWindow.h"
#include "program/reports/windows/PrintRunners.h"
#include "program/reports/windows/QtPrintSurface.h"

#include <QApplication>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

namespace qm {
namespace {

class CardPdf : public CardFixture {
protected:
    QString Pdf() const { return folder.filePath(QStringLiteral("cards.pdf")); }
    static QString Run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished()) << program.toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    // The text of the first page, each line's blank runs collapsed to one, blank lines dropped.
    QString PageText() const
    {
        const QString text =
            Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QStringLiteral("1"),
                                              QStringLiteral("-l"), QStringLiteral("1"), Pdf(), QStringLiteral("-")});
        QStringList lines;
        for (QString line : text.split(u'\n')) {
            line = line.simplified();
            if (!line.isEmpty())
                lines << line;
        }
        return lines.join(u'\n');
    }
    QString PageSize() const
    {
        const QString info = Run(QStringLiteral("pdfinfo"), {Pdf()});
        return QRegularExpression(QStringLiteral("Page size:\\s+(.*)")).match(info).captured(1).trimmed();
    }
    // Margins that leave room for one item a page (A4 less its quarter-inch edges is
    // about 11190 x 16110 twips).
    void RoomForOne(qint32 right, qint32 bottom)
    {
        settings.travellers.TravellerRightMargin = right;
        settings.travellers.TravellerBottomMargin = bottom;
    }

    // The travellers of every board, captioned "Club Pairs" over "NS,EW,Result".
    TravellerJob ClubTravellers(const cMovement& m)
    {
        TravellerOptions o;
        o.caption = QStringLiteral("Club Pairs");
        o.headings = QStringLiteral("NS,EW,Result");
        return TravellerJob(settings, event->competition, m, 1, 1, BoardsOf(m), o, QStringLiteral("DejaVu Sans"));
    }

    QTemporaryDir folder;
};

TEST_F(CardPdf, BoardOnesTravellerReadsAsDrawn)
{
    const auto m = Mitchell(3, 9);
    RoomForOne(6000, 12500);
    TravellerJob job = ClubTravellers(*m);
    PdfFilePrintRunner runner(Pdf());
    runner.Run(QString(), job);
    EXPECT_EQ(runner.pages, 9);
    EXPECT_EQ(PageSize(), QStringLiteral("595 x 842 pts (A4)"));
    // Played at table 1 in round 1, table 3 in round 2 and table 2 in round 3.
    EXPECT_EQ(PageText(), QStringLiteral("Club Pairs Board 1\nNS EW Result\n1 4\n3 5\n2 6"));

    // A page about 5000 wide and 3500 high holds one traveller upright and two turned.
    RoomForOne(5750, 12200);
    runner.Run(QString(), job);
    EXPECT_EQ(runner.pages, 5);
    EXPECT_EQ(PageSize(), QStringLiteral("842 x 595 pts (A4)"));
}

TEST_F(CardPdf, TableOnesCardReadsAsDrawn)
{
    const auto m = Mitchell(3, 9);
    RoomForOne(6000, 9000);
    TableCardOptions o;
    o.caption = QStringLiteral("Club Pairs");
    TableCardJob job(settings, event->competition, *m, std::nullopt, o, QStringLiteral("DejaVu Sans"));
    PdfFilePrintRunner runner(Pdf());
    runner.Run(QString(), job);
    EXPECT_EQ(runner.pages, 3);
    // A card is wider than the page left upright (about 4750): only turned does it fit.
    EXPECT_EQ(PageSize(), QStringLiteral("842 x 595 pts (A4)"));
    // The pairs that meet at table 1, the boards they play, then where everyone goes.
    EXPECT_EQ(PageText(), QStringLiteral("Club Pairs\nTable 1\nRound NS EW Boards\n1 1 4 1-3\n2 1 6 4-6\n3 1 5 7-9\n"
                                         "NS remain\nEW go to table 2 EW\nBoards to table 3"));
}

TEST_F(CardPdf, ThePreviewShowsEveryPageAndItsCancelPrintsNothing)
{
    const auto m = Mitchell(3, 9);
    RoomForOne(6000, 12500);
    TravellerJob job = ClubTravellers(*m);
    int shown = -1;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        shown = preview->findChild<QPrintPreviewWidget*>()->pageCount();
        preview->reject();
    });
    PreviewPrintRunner runner(nullptr);
    EXPECT_FALSE(runner.Run(PdfPrinterName(), job));
    EXPECT_EQ(shown, 9);
}

// Upright pages, then one across the page (travellers, then the score grid): the
// preview frames every page whole, and what is printed from it is still made on the
// A4 the document chose.
TEST_F(CardPdf, ThePreviewFramesUprightAndTurnedPagesWhole)
{
    struct Turning : PrintJob {
        void Print(PrintSurface& surface) override
        {
            surface.SetFontName(QStringLiteral("DejaVu Sans"));
            surface.SetFontSize(10);
            surface.Print(QStringLiteral("upright"));
            surface.NewPage();
            surface.SetOrientation(PageOrientation::Landscape);
            surface.Print(QStringLiteral("across"));
            surface.EndDoc();
        }
    } job;
    std::vector<QSizeF> frames;
    double longSide = 0;
    QPageLayout printedOn;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        auto* view = preview->findChild<QPrintPreviewWidget*>()->findChild<QGraphicsView*>();
        ASSERT_NE(view, nullptr);
        for (const QGraphicsItem* item : view->scene()->items())
            if (!item->parentItem())
                frames.push_back(item->boundingRect().size());
        longSide = QPageSize(QPageSize::A4).size(QPageSize::Inch).height() * preview->printer()->resolution();
        printedOn = preview->printer()->pageLayout();
        preview->reject();
    });
    PreviewPrintRunner runner(nullptr);
    EXPECT_FALSE(runner.Run(PdfPrinterName(), job));
    ASSERT_EQ(frames.size(), 2u);
    for (const QSizeF& frame : frames) {
        EXPECT_GE(frame.width(), longSide * 0.99);
        EXPECT_GE(frame.height(), longSide * 0.99);
    }
    EXPECT_EQ(printedOn.pageSize().id(), QPageSize::A4);
}

TEST_F(CardPdf, TheCopiesReachThePrinter)
{
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, PdfPrinterName());
    printer.setOutputFileName(Pdf());
    QtPrintSurface surface(printer);
    surface.SetCopies(3);
    surface.Print(QStringLiteral("x"));
    surface.EndDoc();
    EXPECT_EQ(printer.copyCount(), 3);
}

TEST_F(CardPdf, NothingToDrawWritesNoFile)
{
    auto m = EmptyMovement();
    cIntegerList none;
    TableCardJob job(settings, event->competition, *m, none, TableCardOptions(), QStringLiteral("DejaVu Sans"));
    PdfFilePrintRunner runner(Pdf());
    runner.Run(QString(), job);
    EXPECT_FALSE(QFile::exists(Pdf()));
}

}  // namespace
}  // namespace qm
