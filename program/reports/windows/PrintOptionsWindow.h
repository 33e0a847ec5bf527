#pragma once
// "Enter Print Information": the printer, the page heading (with the competition
// date beside it when it is to be appended), the five print options and the six page
// measurements in inches. Filled from the settings each time it opens; OK stores
// what it shows and sets the measurements and the printer of the print settings,
// Cancel changes nothing.

#include "program/foundation/TypeOptions.h"
#include "program/reports/PrintInfo.h"
#include "program/reports/PrintedResults.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

class DialogRunner;
class Registry;
struct PrintSettings;

// "PDF file", then the system's printers; the system's default printer is chosen,
// else "PDF file".
QString PdfPrinterName();
QStringList PrinterNames();
QString DefaultPrinterName();
// Selects the list's first entry equal to printer (the default printer when empty),
// whatever the case.
void SelectCurrentPrinter(QComboBox& list, const QString& printer);

class frmPrintInfo : public QDialog {
    Q_OBJECT
public:
    // competitionDate: the main window's competition date text.
    frmPrintInfo(Registry& registry, CompType type, PrintSettings& settings, QString competitionDate,
                 QWidget* parent = nullptr);

    // Fills the window from the settings (the edits of an earlier opening are gone).
    void ResetTexts();
    // What the printed results read after OK.
    PrintChoices Choices() const;
    bool Cancelled() const { return cancelled_; }

    QComboBox* PrinterSelection() const { return printers_; }
    QLineEdit* PageHeading() const { return heading_; }
    QLabel* DateCopy() const { return dateCopy_; }
    QCheckBox* IncludeMovementName() const { return movementName_; }
    QCheckBox* GridsInPostab() const { return rules_; }
    QCheckBox* AppendDate() const { return appendDate_; }
    QCheckBox* GridFirst() const { return gridFirst_; }
    QCheckBox* AllDetails() const { return allDetails_; }
    QLineEdit* MeasurementBox(Measurement m) const { return measurements_[static_cast<size_t>(m)]; }
    QPushButton* OkButton() const { return ok_; }

    void accept() override;
    void reject() override;

private:
    void UseDefaults();
    void AppendDateClicked();
    // Shows the measurements' texts as they stand (put there by the window, not typed).
    void ClearReadings();
    void GreyOk();

    Registry& registry_;
    CompType type_;
    PrintSettings& settings_;
    QString competitionDate_;
    bool cancelled_ = true;
    QComboBox* printers_ = nullptr;
    QLineEdit* heading_ = nullptr;
    QLabel* dateCopy_ = nullptr;
    QCheckBox* movementName_ = nullptr;
    QCheckBox* rules_ = nullptr;
    QCheckBox* appendDate_ = nullptr;
    QCheckBox* gridFirst_ = nullptr;
    QCheckBox* allDetails_ = nullptr;
    std::array<QLineEdit*, kMeasurementCount> measurements_{};
    QPushButton* ok_ = nullptr;
};

// Shows the window through the runner; the choices after OK, none after Cancel.
std::optional<PrintChoices> RunPrintInfo(DialogRunner& runner, Registry& registry, CompType type,
                                         PrintSettings& settings, const QString& competitionDate,
                                         QWidget* parent = nullptr);

}  // namespace qm
