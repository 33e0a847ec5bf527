/*
 * Edits an HtmlReportOptions through a dialog whose rules live in the options, not in the
 * controls. A signal from a control is run guarded: the control's value goes into the options, the
 * options apply their rule, ShowOptions refills the controls and ApplyRules greys what cannot be
 * used. The flag filling_ is shared by these steps and keeps the dialog's own refilling from being
 * taken for typing. OK closes the dialog only when the options accept it, and Cancel has the
 * options put themselves back first.
 */
#include "program/reports/windows/HTMLInfoWindow.h"

#include "platform/Error.h"
#include "platform/Guard.h"
#include "platform/Interaction.h"
#include "platform/ui/UiContext.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/foundation/windows/FigureBox.h"
#include "program/reports/HtmlReportOptions.h"

#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {

// Serves both as the window title and as the title handed to RunGuarded in Connect.
const QString kTitle = QStringLiteral("Enter Information for HTML Page");

}  // namespace

// Makes a named box of the text kind. It has no parent yet; the layout it is put into gives it
// one.
QLineEdit* HTMLInfo::Box(const QString& name)
{
    auto* box = new QLineEdit;
    box->setObjectName(name);
    SetFigureKind(*box, figurekind::kText);
    return box;
}

QCheckBox* HTMLInfo::Tick(const QString& name, const QString& caption)
{
    auto* tick = new QCheckBox(caption);
    tick->setObjectName(name);
    return tick;
}

// The order matters: Connect uses the control pointers, which have no value until the controls are
// made, so it comes after DetailsFrame and the buttons. ShowOptions comes last and fills the
// finished dialog. The options and the UiContext are held by reference and must outlive the
// dialog.
HTMLInfo::HTMLInfo(HtmlReportOptions& options, const UiContext& ui, Places places, QWidget* parent)
    : QDialog(parent), options_(options), ui_(ui), places_(std::move(places))
{
    setObjectName(QStringLiteral("HTMLInfo"));
    setWindowTitle(kTitle);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    title_ = Box(QStringLiteral("PageTitle"));
    heading_ = Box(QStringLiteral("PageHeading"));
    form->addRow(QStringLiteral("Page Title:"), title_);
    form->addRow(QStringLiteral("Heading:"), heading_);
    appendDate_ = Tick(QStringLiteral("AppendDate"), QStringLiteral("Include competition date in heading:"));
    dateCopy_ = new QLabel;
    dateCopy_->setObjectName(QStringLiteral("DateCopy"));
    form->addRow(appendDate_, dateCopy_);
    extras_ = Box(QStringLiteral("AdditionalHTML"));
    form->addRow(QStringLiteral("Extra links etc (as HTML):"), extras_);
    colour_ = Box(QStringLiteral("BackColour"));
    sample_ = new QPushButton(QStringLiteral("Show Sample"));
    sample_->setObjectName(QStringLiteral("ShowSample"));
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(colour_);
    colourRow->addWidget(sample_);
    form->addRow(QStringLiteral("Background colour:"), colourRow);
    layout->addLayout(form);

    gridFirst_ = Tick(QStringLiteral("GridFirst"), QStringLiteral("Grid First:"));
    movementName_ = Tick(QStringLiteral("IncludeMovementName"), QStringLiteral("Include movement name (if any)"));
    scoreCards_ =
        Tick(QStringLiteral("cbScoreCards"), QStringLiteral("Include detailed score cards for each competitor"));
    suitSymbols_ = Tick(QStringLiteral("cbSuitSymbols"), QStringLiteral("Use symbols for suits"));
    savePrs_ = Tick(QStringLiteral("SavePrsFile"), QStringLiteral("Save a copy of the .prs file with the html"));
    // The ticks two to a row keep the dialog within a small screen.
    auto* ticks = new QGridLayout;
    // Counts the ticks to place them: i / 2 is the row and i % 2 the column, so the third tick (i
    // = 2) starts row 1 and the fifth (i = 4) sits alone in row 2.
    int i = 0;
    for (QCheckBox* tick : {gridFirst_, movementName_, scoreCards_, suitSymbols_, savePrs_}) {
        ticks->addWidget(tick, i / 2, i % 2);
        ++i;
    }
    layout->addLayout(ticks);

    layout->addWidget(DetailsFrame());

    auto* buttons = new QDialogButtonBox;
    // The buttons' clicks are wired in Connect, not the button box's accepted and rejected
    // signals, so that OK can be turned down by the options and stay open.
    ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok_->setObjectName(QStringLiteral("OK"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Cancel"));
    layout->addWidget(buttons);
    Connect(cancel);
    ShowOptions();
}

// Builds the frame and sets the member pointers of the controls inside it, so it must run before
// Connect and ShowOptions. The hands frame is a child of this one, and greying it greys the boxes
// it holds.
QGroupBox* HTMLInfo::DetailsFrame()
{
    detailsFrame_ = new QGroupBox(QStringLiteral("Do you want detailed results for every board?"));
    detailsFrame_->setObjectName(QStringLiteral("Frame2"));
    auto* details = new QFormLayout(detailsFrame_);
    allDetails_ = Tick(QStringLiteral("AllDetails"), QStringLiteral("Yes, generate detailed results for every board:"));
    details->addRow(allDetails_);
    suffix_ = Box(QStringLiteral("FullResultSuffix"));
    details->addRow(QStringLiteral("Suffix for board details file name (leave blank to embed in main HTML file):"),
                    suffix_);
    perLine_ = Box(QStringLiteral("ResultsPerLineText"));
    rowsPerPage_ = Box(QStringLiteral("RowsPerPageText"));
    rowsPage1_ = Box(QStringLiteral("RowsPage1Text"));
    auto_ = Tick(QStringLiteral("Auto"), QStringLiteral("Auto"));
    details->addRow(QStringLiteral("Boards per row across page:"), perLine_);
    details->addRow(QStringLiteral("Rows per page (when printed):"), rowsPerPage_);
    details->addRow(QStringLiteral("Rows on first page:"), rowsPage1_);
    details->addRow(auto_);
    handsFrame_ = new QGroupBox(QStringLiteral("Include the hands in the \"results of every board\" page?"));
    handsFrame_->setObjectName(QStringLiteral("HandsFrame"));
    auto* hands = new QFormLayout(handsFrame_);
    includeHands_ = Tick(QStringLiteral("IncludeHands"), QStringLiteral("Include the hands in the results page:"));
    hands->addRow(includeHands_);
    handsFile_ = Box(QStringLiteral("HMFileName"));
    browse_ = new QPushButton(QStringLiteral("Browse"));
    browse_->setObjectName(QStringLiteral("HMBrowse"));
    auto* handsRow = new QHBoxLayout;
    handsRow->addWidget(handsFile_);
    handsRow->addWidget(browse_);
    hands->addRow(QStringLiteral("Name of file containing hands:"), handsRow);
    details->addRow(handsFrame_);
    return detailsFrame_;
}

// Ties each control to its handler. Plain texts and ticks are just read into the options; ticks
// and number boxes with rules go through a method of the options and are then shown again.
void HTMLInfo::Connect(QPushButton* cancel)
{
    // The handlers keep a reference to this prompter, so it must live as long as the dialog.
    Prompter& prompter = ui_.prompter();
    // Wraps a handler so that it runs under RunGuarded, and not at all while ShowOptions is
    // filling. The flag is tested when the signal arrives, not when the connection is made.
    const auto guarded = [this, &prompter](auto f) {
        return [this, &prompter, f] {
            if (!filling_)
                RunGuarded(prompter, kTitle, f);
        };
    };
    // Every box is taken however its text changes (typed, pasted, or set by an assistive
    // tool); the window's own fillings are not (filling_, in guarded).
    for (QLineEdit* box : {title_, heading_, extras_, colour_, suffix_, handsFile_})
        connect(box, &QLineEdit::textChanged, this, guarded([this] { ReadControls(); }));
    // The clicked signal comes from the user's action and not from setChecked, so ShowOptions can
    // set ticks without raising it.
    for (QCheckBox* tick : {gridFirst_, movementName_, scoreCards_, suitSymbols_, savePrs_})
        connect(tick, &QCheckBox::clicked, this, guarded([this] { ReadControls(); }));
    // A tick with rules of its own: the options take it and the dialog shows them again.
    const auto onTick = [&](QCheckBox* tick, auto change) {
        // ReadControls leaves out the three ticks that have setters, so change is what passes
        // those on. ShowOptions must come last, as the change may alter other fields.
        connect(tick, &QCheckBox::clicked, this, guarded([this, tick, change] {
                    ReadControls();
                    change(tick->isChecked());
                    ShowOptions();
                }));
    };
    // The bool is not needed: ReadControls has already put the tick into options_.AppendDate by
    // the time this runs.
    onTick(appendDate_, [this](bool) { options_.AppendDate_Click(places_.competitionDate); });
    onTick(allDetails_, [this](bool on) { options_.SetAllDetails(on); });
    onTick(includeHands_, [this](bool on) { options_.SetIncludeHands(on); });
    onTick(auto_, [this](bool on) { options_.SetAuto(on); });
    // A number box: its text goes to the options as typed, and is read whole when the
    // box is left and at OK.
    const auto onNumber = [&](QLineEdit* box, QString (HtmlReportOptions::*typed)(const QString&)) {
        // The member pointer picks the options' method for this box. The options may hold a
        // different text from the one typed, so ShowOptions follows and puts theirs in the box;
        // filling_ stops that setText from starting this handler again.
        connect(box, &QLineEdit::textChanged, this, guarded([this, box, typed] {
                    (options_.*typed)(box->text());
                    ShowOptions();
                }));
    };
    onNumber(perLine_, &HtmlReportOptions::ResultsPerLineTyped);
    onNumber(rowsPerPage_, &HtmlReportOptions::RowsPerPageTyped);
    onNumber(rowsPage1_, &HtmlReportOptions::RowsPage1Typed);
    for (QLineEdit* box : {perLine_, rowsPerPage_, rowsPage1_})
        ReadOnCommit(*box, *this, figurekind::kCount, HtmlReportOptions::CountRefusal, [this] { ApplyRules(); });
    // These two texts also decide what is greyed, so they need more than the plain reading
    // connected above: the sample button waits for a colour, and OK can wait for the name of the
    // hands file.
    connect(colour_, &QLineEdit::textChanged, this, guarded([this] { ApplyRules(); }));
    connect(handsFile_, &QLineEdit::textChanged, this, guarded([this] { ApplyRules(); }));
    connect(browse_, &QPushButton::clicked, this, guarded([this] { Browse(); }));
    connect(sample_, &QPushButton::clicked, this, guarded([this] { ShowSample(); }));
    connect(ok_, &QPushButton::clicked, this, guarded([this] { Ok(); }));
    // The options are put back first and the controls refilled from them, so the two agree again
    // before the dialog closes.
    connect(cancel, &QPushButton::clicked, this, guarded([this] {
                options_.Cancel(places_.duplimateHandsPath, places_.defaultDirectory);
                ShowOptions();
                reject();
            }));
}

// Copies the options into the controls, then greys by them. The flag filling_ is up throughout the
// copying: without it, setting the title would run ReadControls, which would put the old text of
// the heading box into the options before the new heading was shown.
void HTMLInfo::ShowOptions()
{
    filling_ = true;
    const HtmlReportOptions& o = options_;
    // A text the window puts in a box replaces any refused one.
    const auto set = [](QLineEdit* box, const QString& text) {
        // The refusal is cleared only when the text is about to change; a refused text that stays
        // in the box keeps its mark. Equal text is not set again, because setText would move the
        // cursor to the end while the user is typing in the middle.
        if (box->text() != text && !FigureRefusal(*box).isEmpty())
            ShowFigureReading(*box, QString());
        if (box->text() != text)
            box->setText(text);
    };
    set(title_, o.PageTitle);
    set(heading_, o.PageHeading);
    appendDate_->setChecked(o.AppendDate);
    dateCopy_->setText(o.DateCopy);
    set(extras_, o.AdditionalHTML);
    set(colour_, o.BackColour);
    gridFirst_->setChecked(o.GridFirst);
    movementName_->setChecked(o.IncludeMovementName);
    scoreCards_->setChecked(o.ScoreCards);
    suitSymbols_->setChecked(o.SuitSymbolsTick);
    savePrs_->setChecked(o.SavePrsFile);
    allDetails_->setChecked(o.AllDetails);
    set(suffix_, o.FullResultSuffix);
    set(perLine_, o.ResultsPerLineText);
    set(rowsPerPage_, o.RowsPerPageText);
    set(rowsPage1_, o.RowsPage1Text);
    auto_->setChecked(o.Auto);
    includeHands_->setChecked(o.IncludeHands);
    set(handsFile_, o.HMFileName);
    // Lowered before ApplyRules, which reads the controls back into the options and therefore has
    // to wait until all of them are filled.
    filling_ = false;
    ApplyRules();
}

// Takes the plain fields only. AllDetails, IncludeHands, Auto and the three number texts are
// absent on purpose: they enter the options through their own methods in Connect, which can change
// other fields too.
void HTMLInfo::ReadControls()
{
    HtmlReportOptions& o = options_;
    o.PageTitle = title_->text();
    o.PageHeading = heading_->text();
    o.AppendDate = appendDate_->isChecked();
    o.AdditionalHTML = extras_->text();
    o.BackColour = colour_->text();
    o.GridFirst = gridFirst_->isChecked();
    o.IncludeMovementName = movementName_->isChecked();
    o.ScoreCards = scoreCards_->isChecked();
    o.SuitSymbolsTick = suitSymbols_->isChecked();
    o.SavePrsFile = savePrs_->isChecked();
    o.FullResultSuffix = suffix_->text();
    o.HMFileName = handsFile_->text();
}

// Reads the controls, then enables or greys each dependent one by asking the options. It changes
// no text or tick, so it needs no refilling afterwards.
void HTMLInfo::ApplyRules()
{
    ReadControls();
    const HtmlReportOptions& o = options_;
    // Turns a rule into the reason to show: an empty one when the control is enabled, the given
    // text when it is not.
    const auto why = [](bool enabled, const QString& reason) { return enabled ? QString() : reason; };
    EnableOrSayWhy(*sample_, why(o.ShowSampleEnabled(), QStringLiteral("Type a background colour first.")));
    const QString noDetails =
        QStringLiteral("Only with detailed results for every board: tick \"Yes, generate detailed results\" first.");
    EnableOrSayWhy(*suffix_, why(o.SuffixEnabled(), noDetails));
    EnableOrSayWhy(*perLine_, why(o.SuffixEnabled(), noDetails));
    // The hands' boxes sit in the hands frame: greyed with it, they show its reason.
    EnableOrSayWhy(*handsFrame_, why(o.HandsFrameEnabled(), noDetails));
    // Names the first thing that stands in the way. With the detailed results off, the hint is to
    // tick those; once they are on and only the hands are left out, it is to tick the hands.
    const QString noHands =
        o.HandsFrameEnabled() ? QStringLiteral("Tick \"Include the hands in the results page\" first.") : noDetails;
    EnableOrSayWhy(*handsFile_, why(o.HandsFileEnabled(), noHands));
    EnableOrSayWhy(*browse_, why(o.HandsFileEnabled(), noHands));
    // The same two steps for the row boxes: with the details on, only Auto can be what holds them,
    // so the hint names it.
    const QString fixedRows = o.AllDetails ? QStringLiteral("Untick \"Auto\" to set the rows yourself.") : noDetails;
    EnableOrSayWhy(*rowsPerPage_, why(o.PaginationEnabled(), fixedRows));
    EnableOrSayWhy(*rowsPage1_, why(o.PaginationEnabled(), fixedRows));
    // OK has two separate conditions: none of the three number boxes may hold a refused text, and
    // the options must allow it.
    GreyWhileRefused(
        *ok_, {perLine_, rowsPerPage_, rowsPage1_},
        why(o.OkEnabled(), QStringLiteral("Type the name of the file containing the hands, or leave the hands out.")));
}

// Lets the user pick the hands file, starting from the folder and file name the options keep from
// before. Choosing /deals/club.hands stores the full path, then /deals as the folder and
// club.hands as the name for the next time.
void HTMLInfo::Browse()
{
    FileRequest request;
    request.mode = FileRequest::Mode::Open;
    request.title = QStringLiteral("Select hands file");
    request.filter = QStringLiteral(
        "Hands Files (*.hands)|All deal formats (dlm etc.) (*.hands *.dlm *.dup *.pbn "
        "*.xml)|All Files (*)");
    request.folder = options_.HandsStartFolder;
    request.fileName = options_.HandsFileName;
    request.mustExist = true;
    // An empty answer means nothing was chosen, and the options stay as they were.
    const QString chosen = ui_.services().fileChooser->choose(request);
    if (chosen.isEmpty())
        return;
    options_.HMFileName = chosen;
    const QFileInfo info(chosen);
    options_.HandsStartFolder = info.absolutePath();
    options_.HandsFileName = info.fileName();
    // Puts the new path into the box before anything reads the box again; a ReadControls before
    // that would overwrite HMFileName with the old text.
    ShowOptions();
}

// Writes a sample page from the present options into a new temporary folder and opens it.
// QTemporaryDir replaces the XXXXXX with random characters, so samples do not overwrite each
// other.
void HTMLInfo::ShowSample()
{
    ReadControls();
    QTemporaryDir folder(QDir(QDir::tempPath()).filePath(QStringLiteral("quillmark-sample-XXXXXX")));
    // Without a folder there is nowhere to write, so the system's message is thrown as an Error
    // and goes to the RunGuarded call this method runs under.
    if (!folder.isValid())
        throw Error(75, QStringLiteral("HTMLInfo"), folder.errorString());
    folder.setAutoRemove(false);  // the browser opens the page after we return
    ui_.services().opener->open(options_.WriteSample(folder.path()));
}

// Hands the current controls to the options, which make the final decision. When they return false
// the dialog stays open with its contents.
void HTMLInfo::Ok()
{
    ReadControls();
    if (options_.Ok(ui_.prompter()))
        accept();
}

}  // namespace qm
