#include "program/reports/windows/PrintRunners.h"

#include "platform/Error.h"
#include "program/reports/windows/PrintOptionsWindow.h"
#include "program/reports/windows/QtPrintSurface.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <algorithm>
#include <optional>
#include <utility>

namespace qm {

void SetUpPrinter(QPrinter& printer, const QString& name)
{
    if (name.isEmpty() || name == PdfPrinterName())
        printer.setOutputFormat(QPrinter::PdfFormat);
    else
        printer.setPrinterName(name);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch));
}

namespace {

// Square paper as long as the longer side of the printer's, upright, its margins
// kept; returns the layout it replaced.
QPageLayout FrameEveryPage(QPrinter& printer)
{
    const QPageLayout before = printer.pageLayout();
    const QSizeF size = before.pageSize().size(QPageSize::Inch);
    const double side = std::max(size.width(), size.height());
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(side, side), QPageSize::Inch, QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, before.margins(QPageLayout::Inch), QPageLayout::Inch));
    return before;
}

}  // namespace

bool PreviewPrintRunner::Run(const QString& printerName, PrintJob& job)
{
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, printerName);
    // The print dialog proposes the folder of the director's bridge documents, not the
    // program's working folder.
    if (!pdfFolder_.isEmpty())
        printer.setOutputFileName(ProposedPdfFile(pdfFolder_));
    QPrintPreviewDialog preview(&printer, parent_);
    std::optional<Error> failure;
    bool printed = false;
    // The preview frames every page on the paper the printer holds once the document
    // is drawn. A document that turns part way (upright travellers, then a grid
    // across the page) would show its upright pages cut short: for the preview the
    // paper is made square, as long as its longer side, and the paper chosen for the
    // print is put back as soon as the preview has its pages.
    std::optional<QPageLayout> chosen;
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* target) {
        // Each request draws the whole document on a fresh surface, in portrait.
        if (failure)
            return;
        try {
            target->setPageOrientation(QPageLayout::Portrait);
            QtPrintSurface surface(*target);
            job.Print(surface);
            printed = true;
            if (surface.MixesOrientations())
                chosen = FrameEveryPage(*target);
        } catch (const Error& e) {
            failure = e;
        } catch (const std::exception& e) {
            failure = Error::User(QStringLiteral("Print"), QString::fromLocal8Bit(e.what()));
        }
    });
    if (auto* pages = preview.findChild<QPrintPreviewWidget*>())
        QObject::connect(pages, &QPrintPreviewWidget::previewChanged, &preview, [&] {
            if (chosen)
                printer.setPageLayout(*std::exchange(chosen, std::nullopt));
        });
    const int answer = preview.exec();
    if (failure)
        throw *failure;
    return answer == QDialog::Accepted && printed;
}

QString PreviewPrintRunner::ProposedPdfFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("print.pdf"));
}

bool PdfFilePrintRunner::Run(const QString&, PrintJob& job)
{
    pages = 0;
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, PdfPrinterName());
    printer.setOutputFileName(path_);
    try {
        QtPrintSurface surface(printer);
        job.Print(surface);
        pages = surface.PageCount();
    } catch (...) {
        QFile::remove(path_);
        throw;
    }
    return true;
}

}  // namespace qm
