#include "program/reports/windows/PrintRunners.h"

#include "platform/Error.h"
#include "program/reports/windows/PrintOptionsWindow.h"
#include "program/reports/windows/QtPrintSurface.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <optional>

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
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* target) {
        // Each request draws the whole document on a fresh surface, in portrait.
        if (failure)
            return;
        try {
            target->setPageOrientation(QPageLayout::Portrait);
            QtPrintSurface surface(*target);
            // Drawing the preview (not the document printed from it) the printer records
            // pictures, all shown on one sheet.
            surface.SetTurnsPagesOntoFirstSheet(target->paintEngine()
                                                && target->paintEngine()->type() == QPaintEngine::Picture);
            job.Print(surface);
            printed = true;
        } catch (const Error& e) {
            failure = e;
        } catch (const std::exception& e) {
            failure = Error::User(QStringLiteral("Print"), QString::fromLocal8Bit(e.what()));
        }
        // A document that could not be drawn is not left as an empty preview: the
        // preview closes and the failure is told at once.
        if (failure)
            QMetaObject::invokeMethod(&preview, &QDialog::reject, Qt::QueuedConnection);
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
