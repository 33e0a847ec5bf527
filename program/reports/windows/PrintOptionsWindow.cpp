/*
 * Asks for the printer, heading, print options and page measurements of one competition type.
 * ResetTexts loads the stored texts into the controls, accept writes them to the registry and to
 * the caller's PrintSettings, and reject loads the stored ones again. RunPrintInfo wraps the whole
 * course: it runs the window and returns the choices, or nothing after a cancel. The printer and
 * the measurements travel back through the settings, the rest through Choices.
 */
#include "program/reports/windows/PrintOptionsWindow.h"

#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/FigureBox.h"
#include "platform/ui/DialogRunner.h"
#include "program/foundation/TypeOptionBits.h"
#include "program/reports/PrintSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

// The one source of this entry's text, so that the list and the fallback for a missing default
// printer match.
QString PdfPrinterName()
{
    return QStringLiteral("PDF file");
}

// The PDF entry comes first, so the list has at least one entry even on a system without printers.
QStringList PrinterNames()
{
    return QStringList{PdfPrinterName()} + QPrinterInfo::availablePrinterNames();
}

QString DefaultPrinterName()
{
    const QString system = QPrinterInfo::defaultPrinterName();
    return system.isEmpty() ? PdfPrinterName() : system;
}

// Selects the named printer, or the default one when no name is given, ignoring case. A name that
// is not in the list leaves the selection alone; in the constructor that is the first entry, the
// PDF file.
void SelectCurrentPrinter(QComboBox& list, const QString& printer)
{
    const QString current = printer.isEmpty() ? DefaultPrinterName() : printer;
    for (int i = 0; i < list.count(); ++i)
        if (list.itemText(i).compare(current, Qt::CaseInsensitive) == 0) {
            list.setCurrentIndex(i);
            return;
        }
}

frmPrintInfo::frmPrintInfo(Registry& registry, CompType type, PrintSettings& settings, QString competitionDate,
                           QWidget* parent)
    : QDialog(parent), registry_(registry), type_(type), settings_(settings),
      competitionDate_(std::move(competitionDate))
{
    setObjectName(QStringLiteral("frmPrintInfo"));
    setWindowTitle(QStringLiteral("Enter Print Information"));
    auto* top = new QFormLayout;
    printers_ = new QComboBox(this);
    printers_->setObjectName(QStringLiteral("PrinterSelection"));
    printers_->addItems(PrinterNames());
    SelectCurrentPrinter(*printers_, settings_.printer);
    top->addRow(QStringLiteral("Printer:"), printers_);
    auto* headingRow = new QHBoxLayout;
    heading_ = new QLineEdit(this);
    SetFigureKind(*heading_, figurekind::kText);
    heading_->setObjectName(QStringLiteral("PageHeading"));
    dateCopy_ = new QLabel(this);
    dateCopy_->setObjectName(QStringLiteral("DateCopy"));
    headingRow->addWidget(heading_, 1);
    headingRow->addWidget(dateCopy_);
    top->addRow(QStringLiteral("Heading:"), headingRow);

    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    auto* optionsLayout = new QVBoxLayout(options);
    // Makes a tick, names it and adds it to the options frame, so the order of the calls below is
    // the order on screen.
    const auto box = [&](const char* name, const QString& caption) {
        auto* check = new QCheckBox(caption, options);
        check->setObjectName(QString::fromLatin1(name));
        optionsLayout->addWidget(check);
        return check;
    };
    movementName_ = box("IncludeMovementName", QStringLiteral("Include movement name (if any)"));
    rules_ = box("GridsInPostab", QStringLiteral("Grid lines in position table"));
    appendDate_ = box("AppendDate", QStringLiteral("Include competition date in heading"));
    gridFirst_ = box("GridFirst", QStringLiteral("Grid First"));
    allDetails_ = box("AllDetails", QStringLiteral("Print full result of every board"));
    connect(appendDate_, &QCheckBox::clicked, this, [this] { AppendDateClicked(); });

    auto* sizes = new QGroupBox(QStringLiteral("Print Measurements (in inches)"), this);
    auto* sizesLayout = new QFormLayout(sizes);
    // Both arrays are indexed by a Measurement's number and must follow the order of that enum,
    // which need not be the order of the rows on screen. A mismatch would put a caption beside the
    // wrong box.
    const std::array<const char*, kMeasurementCount> names{"tbTopGap",    "tbTopMargin",  "tbBottomMargin",
                                                           "tbBottomGap", "tbLeftMargin", "tbRightMargin"};
    const std::array<QString, kMeasurementCount> captions{
        QStringLiteral("Top of page to Header:"),  QStringLiteral("Headings to body of text:"),
        QStringLiteral("Body of text to footer:"), QStringLiteral("Footer to bottom of page:"),
        QStringLiteral("Minimum left margin:"),    QStringLiteral("Minimum right margin:")};
    // Listed top gap, top margin, bottom gap, bottom margin, left, right.
    for (const Measurement m : {Measurement::TopGap, Measurement::TopMargin, Measurement::BottomGap,
                                Measurement::BottomMargin, Measurement::LeftMargin, Measurement::RightMargin}) {
        // The box is stored under its enum number, not its row, so that measurements_[i] belongs
        // to texts.measurements[i] when loading and storing.
        const auto i = static_cast<size_t>(m);
        measurements_[i] = new QLineEdit(sizes);
        measurements_[i]->setObjectName(QString::fromLatin1(names[i]));
        sizesLayout->addRow(captions[i], measurements_[i]);
        // GreyOk is passed along so that OK can follow the outcome of reading this box.
        ReadOnCommit(*measurements_[i], *this, figurekind::kMeasure, MeasurementRefusal, [this] { GreyOk(); });
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    QPushButton* defaults = buttons->addButton(QStringLiteral("Use Defaults"), QDialogButtonBox::ResetRole);
    defaults->setObjectName(QStringLiteral("UseDefaults"));
    connect(defaults, &QPushButton::clicked, this, [this] { UseDefaults(); });
    // Both slots are virtual, so the overrides below run. Escape and the window's close button
    // also arrive at reject and count as a cancel.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    auto* frames = new QHBoxLayout;
    frames->addWidget(options);
    frames->addWidget(sizes);
    layout->addLayout(frames);
    layout->addWidget(buttons);
    // Comes last because it fills all the controls and greys ok_, which must exist by then.
    ResetTexts();
}

// Loads what is stored for this competition type and shows it. Each tick is one bit of
// texts.options, tested with the same constants that accept uses to put them together.
void frmPrintInfo::ResetTexts()
{
    const PrintInfoTexts texts = LoadPrintInfo(registry_, type_);
    heading_->setText(texts.heading);
    movementName_->setChecked(texts.options & kPrintMovementName);
    rules_->setChecked(texts.options & kPrintGridsInPostab);
    appendDate_->setChecked(texts.options & kPrintAppendDate);
    gridFirst_->setChecked(texts.options & kPrintGridFirst);
    allDetails_->setChecked(texts.options & kPrintAllDetails);
    for (size_t i = 0; i < measurements_.size(); ++i)
        measurements_[i]->setText(texts.measurements[i]);
    // Follows the setting of the texts: a refusal left from an earlier entry no longer applies to
    // the text now in the box.
    ClearReadings();
    // setChecked does not raise clicked, so the date beside the heading has to be brought up to
    // date here.
    AppendDateClicked();
}

// Removes the refusal marks first and then lets GreyOk look again, as OK depends on those marks.
void frmPrintInfo::ClearReadings()
{
    for (QLineEdit* box : measurements_)
        ShowFigureReading(*box, QString());
    GreyOk();
}

void frmPrintInfo::GreyOk()
{
    GreyWhileRefused(*ok_, {measurements_.begin(), measurements_.end()});
}

// The label is more than display: Choices takes DateCopy from it, so an unticked box yields an
// empty date there.
void frmPrintInfo::AppendDateClicked()
{
    dateCopy_->setText(appendDate_->isChecked() ? competitionDate_ : QString());
}

// Replaces the measurements only; the heading, ticks and printer stay. Nothing is stored until OK,
// so Cancel still undoes it.
void frmPrintInfo::UseDefaults()
{
    for (size_t i = 0; i < measurements_.size(); ++i)
        measurements_[i]->setText(DefaultMeasurementText(static_cast<Measurement>(i)));
    ClearReadings();
}

// Reads the controls directly, so it has to be called while the window still exists.
PrintChoices frmPrintInfo::Choices() const
{
    PrintChoices choices;
    choices.PageHeading = heading_->text();
    choices.AppendDate = appendDate_->isChecked();
    choices.DateCopy = dateCopy_->text();
    choices.AllDetails = allDetails_->isChecked();
    choices.IncludeMovementName = movementName_->isChecked();
    choices.GridsInPostab = rules_->isChecked();
    choices.GridFirst = gridFirst_->isChecked();
    return choices;
}

// Gathers the controls into texts, from which the settings and the registry are both filled, so
// the two receive the same measurements. The flag cancelled_ is lowered before closing, as
// RunPrintInfo looks at it once the window has finished.
void frmPrintInfo::accept()
{
    PrintInfoTexts texts;
    texts.heading = heading_->text();
    // Each ticked box adds its bit and an unticked one adds 0, which gives the single number that
    // ResetTexts takes apart again.
    texts.options =
        (movementName_->isChecked() ? kPrintMovementName : 0) | (rules_->isChecked() ? kPrintGridsInPostab : 0)
        | (appendDate_->isChecked() ? kPrintAppendDate : 0) | (gridFirst_->isChecked() ? kPrintGridFirst : 0)
        | (allDetails_->isChecked() ? kPrintAllDetails : 0);
    for (size_t i = 0; i < measurements_.size(); ++i)
        texts.measurements[i] = measurements_[i]->text();
    settings_.measurements = MeasurementsFrom(texts);
    settings_.printer = printers_->currentText();
    StorePrintInfo(registry_, type_, texts);
    cancelled_ = false;
    QDialog::accept();
}

// Loads the stored texts again, which drops edits that were not accepted, and marks the window as
// cancelled before it closes.
void frmPrintInfo::reject()
{
    ResetTexts();
    cancelled_ = true;
    QDialog::reject();
}

std::optional<PrintChoices> RunPrintInfo(DialogRunner& runner, Registry& registry, CompType type,
                                         PrintSettings& settings, const QString& competitionDate, QWidget* parent)
{
    // The window is a local object, so the flag and the choices are read after the run and before
    // it is destroyed on return.
    frmPrintInfo window(registry, type, settings, competitionDate, parent);
    runner.run(window);
    if (window.Cancelled())
        return std::nullopt;
    return window.Choices();
}

}  // namespace qm
