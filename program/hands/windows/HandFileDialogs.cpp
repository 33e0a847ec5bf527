/*
 * Puts Qt windows around chooser objects that hold the state and the decisions. User input goes
 * from a widget signal into the chooser, and the widgets and the OK button are then refreshed from
 * what the chooser reports. The two dialogs connect their signals in the constructor, and
 * Initialise then loads the chooser's starting state into the widgets, so it belongs before the
 * dialog is shown. In the session dialog a flag separates changes made by the code from those made
 * by the user. A further small function shows a problem text in a window of its own.
 */
#include "program/hands/windows/HandFileDialogs.h"

#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/FigureBox.h"
#include "platform/Guard.h"
#include "platform/ui/UiContext.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/foundation/windows/ErrorsWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {

// Clearing the list and setting its row both make Qt emit currentRowChanged, so callers raise
// filling_ first. The files argument refers to the chooser's own list: a handler running after
// clear() would store row -1 in files.selected before the last line reads it.
void FillList(QListWidget* list, const DuplimateSessionChooser::FileList& files)
{
    list->clear();
    list->addItems(files.files);
    list->setCurrentRow(files.selected);
}

// The OK and Cancel buttons at the foot of a dialog; returns Cancel.
QPushButton* AddOkCancel(QVBoxLayout* layout, QPushButton*& ok)
{
    // The buttons are created without a parent; adding this row to the dialog's layout gives them
    // to the dialog, which deletes them.
    auto* buttons = new QHBoxLayout;
    ok = new QPushButton(QStringLiteral("OK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    return cancel;
}

}  // namespace

void HandErrorListWindow::ShowErrorList(const QString& text)
{
    // The window is a local object and is destroyed on return, so the runner must have finished
    // with it by then.
    frmErrors window(parent_);
    window.Initialise(text);
    runner_.run(window);
}

// ---------------------------------------------------------------------------
// frmDuplimate

frmDuplimate::frmDuplimate(const Registry& registry, const CompetitionDateSource& competition, const Trace* trace,
                           QWidget* parent)
    : QDialog(parent), chooser_(registry, competition, trace)
{
    setObjectName(QStringLiteral("frmDuplimate"));
    setWindowTitle(QStringLiteral("Select Duplimate Session"));
    auto* layout = new QVBoxLayout(this);
    auto* explanation =
        new QLabel(QStringLiteral("Select Duplimate session, or click Cancel if you don't want to include Duplimate "
                                  "files in this export."));
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    sessions_ = new QListWidget;
    layout->addWidget(sessions_);
    includeHands_ = new QCheckBox(QStringLiteral("Include hands file:"));
    layout->addWidget(includeHands_);
    handsFiles_ = new QListWidget;
    layout->addWidget(handsFiles_);
    pdfFrame_ = new QGroupBox;
    auto* pdfLayout = new QVBoxLayout(pdfFrame_);
    includePdf_ = new QCheckBox(QStringLiteral("Include PDF file:"));
    pdfFiles_ = new QListWidget;
    pdfLayout->addWidget(includePdf_);
    pdfLayout->addWidget(pdfFiles_);
    layout->addWidget(pdfFrame_);
    QPushButton* cancel = AddOkCancel(layout, ok_);

    // A new session brings other files, so both file lists are reloaded from the chooser. Row -1
    // arrives here when no session is current.
    connect(sessions_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (filling_)
            return;
        chooser_.SelectSession(row);
        showFiles();
    });
    connect(handsFiles_, &QListWidget::currentRowChanged, this, [this] { readChoices(); });
    connect(pdfFiles_, &QListWidget::currentRowChanged, this, [this] { readChoices(); });
    connect(includeHands_, &QCheckBox::toggled, this, [this] { readChoices(); });
    connect(includePdf_, &QCheckBox::toggled, this, [this] { readChoices(); });
    connect(ok_, &QPushButton::clicked, this, [this] {
        chooser_.Ok();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        chooser_.Cancel();
        reject();
    });
}

// Fills the session list whatever the chooser answers, and passes that answer on to the caller.
bool frmDuplimate::Initialise(bool dialog, bool offerPdfs, bool listPbn)
{
    const bool result = chooser_.Initialise(dialog, offerPdfs, listPbn);
    // The chooser has already settled its selection, so the row set below must not come back
    // through SelectSession.
    filling_ = true;
    sessions_->clear();
    for (const cDuplimateFolder& folder : chooser_.DuplimateFolders())
        sessions_->addItem(folder.Name());
    sessions_->setCurrentRow(chooser_.SelectedIndex());
    // Lowered before showFiles, which raises and lowers the same flag itself; the flag doesn't
    // nest.
    filling_ = false;
    showFiles();
    return result;
}

void frmDuplimate::showFiles()
{
    filling_ = true;
    FillList(handsFiles_, chooser_.Hands);
    FillList(pdfFiles_, chooser_.Pdfs);
    includeHands_->setChecked(chooser_.Hands.include);
    includePdf_->setChecked(chooser_.Pdfs.include);
    filling_ = false;
    updateOk();
}

// Copies all four widget values whichever one changed, so the lists and tick boxes can share this
// handler.
void frmDuplimate::readChoices()
{
    if (filling_)
        return;
    chooser_.Hands.selected = handsFiles_->currentRow();
    chooser_.Pdfs.selected = pdfFiles_->currentRow();
    chooser_.Hands.include = includeHands_->isChecked();
    chooser_.Pdfs.include = includePdf_->isChecked();
    updateOk();
}

void frmDuplimate::updateOk()
{
    // An empty reason stands for an enabled button; otherwise the text tells the user what is
    // lacking.
    EnableOrSayWhy(*ok_, chooser_.OkEnabled()
                             ? QString()
                             : QStringLiteral("Choose a session, and a file of each kind ticked, first."));
}

void frmDuplimate::showEvent(QShowEvent* event)
{
    // Asked at show time because the constructor runs before Initialise has set up the chooser.
    // With no PDFs on offer, the hands list stays visible without its tick box.
    pdfFrame_->setVisible(chooser_.PdfsOffered());
    includeHands_->setVisible(chooser_.PdfsOffered());
    QDialog::showEvent(event);
}

// ---------------------------------------------------------------------------
// frmBrowseForHands

frmBrowseForHands::frmBrowseForHands(const UiContext& ui, const Registry& registry, QWidget* parent)
    : QDialog(parent), ui_(ui), browser_(registry)
{
    setObjectName(QStringLiteral("frmBrowseForHands"));
    setWindowTitle(QStringLiteral("Select hands file"));
    auto* layout = new QVBoxLayout(this);
    for (const QString& text : {QStringLiteral("Lead validation was selected but Quillmark has been unable to locate a "
                                               "suitable file containing hand records."),
                                QStringLiteral("Would you like to select a hands record file manually? "),
                                QStringLiteral("If you select Cancel, the lead validation option will be disabled")}) {
        auto* label = new QLabel(text);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto* pathRow = new QHBoxLayout;
    path_ = new QLineEdit;
    SetFigureKind(*path_, figurekind::kText);
    auto* browse = new QPushButton(QStringLiteral("Browse"));
    pathRow->addWidget(path_);
    pathRow->addWidget(browse);
    layout->addLayout(pathRow);
    QPushButton* cancel = AddOkCancel(layout, ok_);

    connect(path_, &QLineEdit::textChanged, this, [this](const QString& text) {
        browser_.SetPathText(text);
        updateOk();
    });
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
    connect(ok_, &QPushButton::clicked, this, [this] {
        // The dialog stays open when the browser object turns the path down.
        if (browser_.Ok())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        browser_.Cancel();
        reject();
    });
}

void frmBrowseForHands::Initialise()
{
    browser_.Initialise();
    path_->setText(browser_.PathText);
    // Needed even after setText, since Qt emits textChanged only when the text differs: an empty
    // path put into the new, empty box would leave the button's state unset.
    updateOk();
}

void frmBrowseForHands::updateOk()
{
    EnableOrSayWhy(*ok_, browser_.OkEnabled()
                             ? QString()
                             : QStringLiteral("No hands file at that path: type a file's full path, or click Browse."));
}

// Writes the path back whether or not a file was chosen; a changed text also runs the textChanged
// handler, which updates OK. Choosing a file closes the dialog as accepted, with no separate click
// on OK.
void frmBrowseForHands::Browse()
{
    RunGuarded(ui_.prompter(), windowTitle(), [this] {
        const bool chosen = browser_.Browse(*ui_.services().fileChooser);
        path_->setText(browser_.PathText);
        if (chosen)
            accept();
    });
}

}  // namespace qm
