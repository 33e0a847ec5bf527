#pragma once
// The print runners over Qt's printers: the program's shows the document in a
// preview and prints it from there (to the chosen printer, or to a PDF file asked
// for then); the PDF runner writes the document to one file.

#include "program/reports/PrintRunner.h"

#include <QString>

#include <utility>

class QPrinter;
class QWidget;

namespace qm {

// A4, margins of a quarter inch.
void SetUpPrinter(QPrinter& printer, const QString& name);

class PreviewPrintRunner : public PrintRunner {
public:
    // A document printed to PDF is first proposed as "print.pdf" in pdfFolder.
    explicit PreviewPrintRunner(QWidget* parent, QString pdfFolder = QString())
        : parent_(parent), pdfFolder_(std::move(pdfFolder))
    {}
    bool Run(const QString& printer, PrintJob& job) override;
    // The file a PDF print is first proposed as: "print.pdf" in folder.
    static QString ProposedPdfFile(const QString& folder);

private:
    QWidget* parent_;
    QString pdfFolder_;
};

class PdfFilePrintRunner : public PrintRunner {
public:
    explicit PdfFilePrintRunner(QString path) : path_(std::move(path)) {}
    bool Run(const QString& printer, PrintJob& job) override;
    // Pages of the last document written.
    int pages = 0;

private:
    QString path_;
};

}  // namespace qm
