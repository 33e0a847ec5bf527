#include "program/wireless/windows/TidyFilesWindow.h"

#include "platform/StoredValues.h"
#include "platform/ui/UiContext.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/DialogParts.h"
#include "selectors/DateSelector.h"

#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {

// Day numbers as the date selector counts them.
const QDate kTidyDayZero(1899, 12, 30);

}  // namespace

frmTidyFiles::frmTidyFiles(const UiContext& ui, FileRemover& remover, QWidget* parent)
    : QDialog(parent), ui_(ui), remover_(remover)
{
    setObjectName(QStringLiteral("frmTidyFiles"));
    setWindowTitle(QStringLiteral("Tidy unwanted files"));
    auto* label1 = new QLabel(
        QStringLiteral("Every time you start a wireless scoring session, Quillmark will create a number of files for "
                       "communicating with the wireless system.  These files can be delete when you have finished "
                       "scoring the competition."),
        this);
    label1->setWordWrap(true);
    FileList = new QListWidget(this);
    CutoffDate = new DateSelector(this, &ui.app.clock());
    CutoffDate->setMinimumSize(220, 180);
    // A cut-off reads as the header's date reads: one text, one date, in every locale.
    CutoffDate->setDateReader([&clock = ui.app.clock()](const QString& text) {
        const Figure<QDate> date = ReadDate(text, QLocale(), clock.now().date());
        return DateReading{date.value, date.reason};
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label1);
    layout->addWidget(
        new QLabel(QStringLiteral("The following communication files were found on your computer"), this));
    layout->addWidget(FileList, 1);
    layout->addWidget(new QLabel(QStringLiteral("Delete all communication files up to and including:"), this));
    layout->addWidget(CutoffDate);
    AddWirelessDialogButtons(*this, *layout, OK, Cancel, Cancelled);

    connect(FileList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { CutoffDate->setValue(StoredDouble(item->data(Qt::UserRole))); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClicked(); });
    // A cut-off typed that is no date greys OK until it is mended.
    // (The button is the context: the box may be left as the window closes.)
    connect(CutoffDate, &DateSelector::RefusalChanged, OK,
            [ok = OK, date = CutoffDate] { EnableOrSayWhy(*ok, date->Refusal()); });
}

bool frmTidyFiles::Initialise(SharedFolder& folder, const QSet<QString>& protectedNames)
{
    tidy_.Find(folder, protectedNames);
    if (!tidy_.HasFiles()) {
        ui_.prompter().ask(QStringLiteral("No files found"),
                           QStringLiteral("No wireless scoring communication files found"), MsgIcon::Information);
        return false;
    }
    FileList->clear();
    for (const cFileDetails& file : tidy_.Files()) {
        auto* item = new QListWidgetItem(file.Filename(), FileList);
        item->setData(Qt::UserRole, double(kTidyDayZero.daysTo(file.FileDate())));
    }
    CutoffDate->Today();
    CutoffDate->AdvanceDate(-1);
    return true;
}

void frmTidyFiles::OKClicked()
{
    // Enter in the date's box comes here before the box is left: what was typed there
    // is the cut-off, or nothing is deleted.
    if (!CutoffDate->CommitText())
        return;
    const QDate cutoff = kTidyDayZero.addDays(qint64(CutoffDate->Value()));
    const QString report = tidy_.DeleteUpTo(cutoff, remover_);
    ui_.prompter().ask(QStringLiteral("File Tidy-up"), report, MsgIcon::Information);
    Cancelled = false;
    accept();
}

}  // namespace qm
