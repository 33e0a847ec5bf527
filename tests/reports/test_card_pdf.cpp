// Travellers and table cards written to a PDF file through the Qt print surface and
// read back with poppler's pdfinfo and pdftotext.

#include "CardFixture.h"

#include "platform/Error.h"
#include "program/reports/windows/PrintOptionsWindow.h"
#include "program/reports/windows/PrintRunners.h"
#include "program/reports/windows/QtPrintSurface.h"

#include <QApplication>
#include <QFile>
#include <QMap>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <tuple>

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

    // The pages the preview shows for the job, which is then cancelled: -1 when no
    // preview opened. Cancel prints nothing.
    static int PagesPreviewed(PrintJob& job)
    {
        int shown = -1;
        QTimer::singleShot(0, [&] {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(preview, nullptr);
            shown = preview->findChild<QPrintPreviewWidget*>()->pageCount();
            preview->reject();
        });
        PreviewPrintRunner runner(nullptr);
        EXPECT_FALSE(runner.Run(PdfPrinterName(), job));
        return shown;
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
    EXPECT_EQ(PagesPreviewed(job), 9);
}

// An emptied print font setting leaves a job without a font name: the preview still
// draws its text, in the default family.
TEST_F(CardPdf, AJobWithoutAFontNameIsPreviewedInTheDefaultFamily)
{
    struct Nameless : PrintJob {
        void Print(PrintSurface& surface) override
        {
            surface.SetFontName(QString());
            surface.SetFontSize(10);
            surface.Print(QStringLiteral("Board 1"));
            surface.EndDoc();
        }
    } job;
    EXPECT_EQ(PagesPreviewed(job), 1);
}

TEST_F(CardPdf, APreviewThatCannotBeDrawnClosesAndTellsWhy)
{
    // Margins that leave no room for a traveller: the preview is not left open and empty
    // for the director to close before learning why.
    const auto m = Mitchell(3, 9);
    RoomForOne(11000, 16000);
    TravellerJob job = ClubTravellers(*m);
    bool leftOpen = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            leftOpen = true;
            preview->reject();
        }
    });
    guard.start(3000);
    PreviewPrintRunner runner(nullptr);
    try {
        runner.Run(PdfPrinterName(), job);
        ADD_FAILURE() << "the preview ran";
    } catch (const Error& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Paper not big enough!"));
    }
    EXPECT_FALSE(leftOpen);
}

// An upright page, then one turned, as the printed results do when the score grid
// is too wide: each corner of the turned page is marked.
class UprightThenTurnedJob : public PrintJob {
public:
    void Print(PrintSurface& surface) override
    {
        surface.SetFontName(QStringLiteral("DejaVu Sans"));
        surface.Print(QStringLiteral("Upright"));
        surface.SetOrientation(PageOrientation::Landscape);
        surface.NewPage();
        const double right = surface.PrintableWidth() - 1500;
        const double bottom = surface.PrintableHeight() - 400;
        for (const auto& [x, y, text] :
             {std::tuple{0.0, 0.0, QStringLiteral("NW")}, std::tuple{right, 0.0, QStringLiteral("NE")},
              std::tuple{0.0, bottom, QStringLiteral("SW")}, std::tuple{right, bottom, QStringLiteral("SE")}}) {
            surface.SetCurrentX(x);
            surface.SetCurrentY(y);
            surface.Print(text);
        }
        surface.EndDoc();
    }
};

TEST_F(CardPdf, APreviewShowsAPageTurnedTheOtherWayWholeOnTheFirstPagesSheet)
{
    // The preview shows every page on the sheet the printer holds when drawing ends:
    // it stays the first page's, upright, for the turned page is drawn on it turned.
    UprightThenTurnedJob job;
    int shown = -1;
    QPageLayout::Orientation sheet = QPageLayout::Landscape;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        shown = preview->findChild<QPrintPreviewWidget*>()->pageCount();
        sheet = preview->printer()->pageLayout().orientation();
        preview->reject();
    });
    PreviewPrintRunner preview(nullptr);
    EXPECT_FALSE(preview.Run(PdfPrinterName(), job));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(sheet, QPageLayout::Portrait);

    // Drawn that way into a file, every corner of the turned page lands on the sheet,
    // the page's top along the sheet's right edge.
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, PdfPrinterName());
    printer.setOutputFileName(Pdf());
    {
        QtPrintSurface surface(printer);
        surface.SetTurnsPagesOntoFirstSheet(true);
        job.Print(surface);
    }
    const QString info = Run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("2"),
                                                         QStringLiteral("-l"), QStringLiteral("2"), Pdf()});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+595(\\.\\d+)? x 842"))))
        << info.toStdString();
    const QString words =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("2"),
                                          QStringLiteral("-l"), QStringLiteral("2"), Pdf(), QStringLiteral("-")});
    const QRegularExpression word(
        QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">(\\w+)<"));
    QMap<QString, QPointF> centres;
    for (auto m = word.globalMatch(words); m.hasNext();) {
        const auto w = m.next();
        centres[w.captured(5)] = QPointF((w.captured(1).toDouble() + w.captured(3).toDouble()) / 2,
                                         (w.captured(2).toDouble() + w.captured(4).toDouble()) / 2);
    }
    ASSERT_EQ(centres.keys(),
              QStringList({QStringLiteral("NE"), QStringLiteral("NW"), QStringLiteral("SE"), QStringLiteral("SW")}))
        << words.toStdString();
    for (const QPointF& c : centres)
        EXPECT_TRUE(QRectF(0, 0, 595, 842).contains(c)) << c.x() << "," << c.y();
    // The page's top-left corner at the sheet's top right, its top-right at the bottom right.
    EXPECT_GT(centres[QStringLiteral("NW")].x(), 500);
    EXPECT_LT(centres[QStringLiteral("NW")].y(), 100);
    EXPECT_GT(centres[QStringLiteral("NE")].x(), 500);
    EXPECT_GT(centres[QStringLiteral("NE")].y(), 700);
    EXPECT_LT(centres[QStringLiteral("SW")].x(), 100);
    EXPECT_LT(centres[QStringLiteral("SW")].y(), 100);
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
