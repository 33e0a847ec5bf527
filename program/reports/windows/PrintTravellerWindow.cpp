/*
 * Puts up the settings dialog for printing travellers or table cards and hands the answers to the
 * code that prints. The widgets are built once. Initialise then has to run before each showing,
 * because it sets tableCards_, which decides which rows show, which kept settings are loaded and
 * whether the column headings count. ResetTexts fills the boxes from the registry, and later edits
 * come back through the signal handlers, which end in GreyOk wherever a text can be refused.
 * accept writes the boxes to the registry and the print settings, while reject loads the kept
 * texts again. The getters read the widgets directly, so they answer for whatever the boxes hold
 * at that moment.
 */
#include "program/reports/windows/PrintTravellerWindow.h"

#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/CountSpin.h"
#include "program/foundation/windows/FigureBox.h"
#include "program/reports/PrintInfo.h"
#include "program/competition/Competition.h"
#include "program/competition/CompetitorID.h"
#include "program/foundation/Text.h"
#include "program/movements/Movement.h"
#include "program/reports/PrintSettings.h"
#include "program/reports/windows/ColourSwatch.h"
#include "program/reports/windows/PrintOptionsWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>

namespace qm {

namespace {

// Puts the widgets side by side in one parent widget, so that hiding the row hides them together.
// Widgets made without a parent are owned by the row from here on. The stretch at the end keeps
// them to the left instead of spreading them over the window's width.
QWidget* TravellerWindowRow(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) {
        w->setParent(row);
        layout->addWidget(w);
    }
    layout->addStretch(1);
    return row;
}

// Gives back the pointer with its own type, so a widget can be made, named and stored in its
// member in one expression.
template <class W>
W* TravellerWindowNamed(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

// The handlers for the headings and the copies end in GreyOk, which uses ok_, and ok_ is set only
// near the end. Nothing in between may change the headings' text or the count once they are
// connected.
PrintTravellerWindow::PrintTravellerWindow(Registry& registry, CompType type, PrintSettings& settings, QWidget* parent)
    : QDialog(parent), registry_(registry), type_(type), settings_(settings)
{
    setObjectName(QStringLiteral("frmPrintTraveller"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    caption_ = TravellerWindowNamed(new QLineEdit(this), "CardCaption");
    SetFigureKind(*caption_, figurekind::kText);
    top->addRow(QStringLiteral("Caption:"), caption_);
    printers_ = TravellerWindowNamed(new QComboBox(this), "PrinterSelection");
    printers_->addItems(PrinterNames());
    top->addRow(QStringLiteral("Printer:"), printers_);
    layout->addLayout(top);

    headingsFrame_ =
        TravellerWindowNamed(new QGroupBox(QStringLiteral("Column headings:"), this), "ColumnHeadingsFrame");
    auto* headingsLayout = new QVBoxLayout(headingsFrame_);
    headings_ = TravellerWindowNamed(new QLineEdit(headingsFrame_), "ColumnHeadings");
    SetFigureKind(*headings_, figurekind::kText);
    notEnough_ = TravellerWindowNamed(
        new QLabel(QStringLiteral("Not enough column headings.  You must specify at least three headings, comma "
                                  "separated.  Eg: NS,EW,Result"),
                   headingsFrame_),
        "NotEnoughColumnHeadings");
    notEnough_->setWordWrap(true);
    headingsLayout->addWidget(headings_);
    headingsLayout->addWidget(notEnough_);
    layout->addWidget(headingsFrame_);
    // textChanged also fires when the program sets the text, so headings filled in by ResetTexts
    // are judged just like typed ones.
    connect(headings_, &QLineEdit::textChanged, this, [this] { HeadingsChanged(); });

    copies_ = TravellerWindowNamed(new CountSpin, "nCopiesScroll");
    copies_->setRange(1, 99);
    copiesText_ = TravellerWindowNamed(new QLabel, "nCopies");
    copiesRow_ = TravellerWindowRow(this, {copies_, copiesText_});
    layout->addWidget(copiesRow_);
    connect(copies_, &QSpinBox::valueChanged, this, [this] { CopiesChanged(); });
    connect(copies_, &CountSpin::readingShown, this, [this] { GreyOk(); });
    // No change has come through the new connection yet, so the wording beside the count is set
    // once by hand.
    CopiesChanged();

    whichTables_ = TravellerWindowNamed(new QGroupBox(this), "WhichTablesFrame");
    auto* whichLayout = new QVBoxLayout(whichTables_);
    allTables_ = TravellerWindowNamed(new QRadioButton(QStringLiteral("Print all tables"), whichTables_), "oAllTables");
    selectedTables_ = TravellerWindowNamed(
        new QRadioButton(QStringLiteral("Reprint selected tables only"), whichTables_), "oSelectedTables");
    whichLayout->addWidget(allTables_);
    whichLayout->addWidget(selectedTables_);
    layout->addWidget(whichTables_);
    byTeam_ =
        TravellerWindowNamed(new QCheckBox(QStringLiteral("Identify competitors by team number"), this), "cbByTeam");
    layout->addWidget(byTeam_);

    auto* colours = new QGroupBox(QStringLiteral("Background Colour"), this);
    auto* coloursLayout = new QVBoxLayout(colours);
    BuildColours(colours, coloursLayout);
    layout->addWidget(colours);
    BuildMeasurements(layout);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    // A button with the reset role raises neither accepted nor rejected, so the window stays open
    // after the defaults are put in.
    QPushButton* defaults = buttons->addButton(QStringLiteral("Use Defaults"), QDialogButtonBox::ResetRole);
    defaults->setObjectName(QStringLiteral("UseDefaults"));
    connect(defaults, &QPushButton::clicked, this, [this] { UseDefaults(); });
    // QDialog::accept and QDialog::reject are virtual, so these connections reach this class's
    // overrides, which store or restore the settings.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Builds one row each for the normal, arrow and last use colours, so that WhiteChanged can hide
// them whole. The "White" box is added outside the rows, otherwise it would vanish with them and
// could not be cleared again.
void PrintTravellerWindow::BuildColours(QWidget* parent, QVBoxLayout* layout)
{
    background_ = TravellerWindowNamed(new ColourSwatch, "bgColour");
    overfill_ = TravellerWindowNamed(new QLineEdit, "tbOverfill");
    auto* overfillCaption = TravellerWindowNamed(new QLabel(QStringLiteral("Overfill (inches):")), "OfilCaption");
    normalRow_ =
        TravellerWindowRow(parent, {new QLabel(QStringLiteral("Normal")), background_, overfillCaption, overfill_});
    layout->addWidget(normalRow_);

    // Has no text yet: Initialise words it for each opening, as the wording depends on the
    // movement.
    arrowDifferent_ = TravellerWindowNamed(new QCheckBox, "cbArrowRoundsDifferent");
    arrow_ = TravellerWindowNamed(new ColourSwatch, "ArrowBgColour");
    arrowRow_ = TravellerWindowRow(parent, {arrowDifferent_, arrow_});
    layout->addWidget(arrowRow_);

    lastUseDifferent_ = TravellerWindowNamed(new QCheckBox(QStringLiteral("Different colour for last use of boards")),
                                             "cbLastUseDifferent");
    lastUse_ = TravellerWindowNamed(new ColourSwatch, "LastUseColour");
    lastUsePrompt_ = TravellerWindowNamed(new QLabel(QStringLiteral("Last use note:")), "LUNPrompt");
    lastUseText_ = TravellerWindowNamed(new QLineEdit, "LUNText");
    SetFigureKind(*lastUseText_, figurekind::kText);
    // The note shows only once its box is ticked, in a row already laid out: it keeps
    // room for a note of a few words.
    lastUseText_->setMinimumWidth(lastUseText_->fontMetrics().horizontalAdvance(QStringLiteral("M")) * 16);
    ReadOnCommit(*overfill_, *this, figurekind::kMeasure, MeasurementRefusal, [this] { GreyOk(); });
    lastUseRow_ = TravellerWindowRow(parent, {lastUseDifferent_, lastUse_, lastUsePrompt_, lastUseText_});
    layout->addWidget(lastUseRow_);

    white_ = TravellerWindowNamed(new QCheckBox(QStringLiteral("White"), parent), "cbWhite");
    layout->addWidget(white_);

    // A "different" box cleared keeps its sample on the normal colour.
    connect(background_, &ColourSwatch::colourChanged, this, [this] { SyncColours(); });
    connect(arrowDifferent_, &QCheckBox::toggled, this, [this] { SyncColours(); });
    // This box governs the note as well as the sample, so it needs a second step that the arrow
    // box does not.
    connect(lastUseDifferent_, &QCheckBox::toggled, this, [this] {
        SyncColours();
        LastUseBoxChanged();
    });
    connect(white_, &QCheckBox::toggled, this, [this] { WhiteChanged(); });
}

void PrintTravellerWindow::BuildMeasurements(QVBoxLayout* layout)
{
    auto* sizes = new QGroupBox(QStringLiteral("Print Measurements (in inches)"), this);
    auto* sizesLayout = new QFormLayout(sizes);
    // The position in both arrays is the CardMargin value that MarginBox and UseDefaults cast to
    // or from. Names, captions and that enum must keep the same order, or a box would show one
    // margin and store another.
    const std::array<const char*, kCardMarginCount> names{"tbTopMargin", "tbBottomMargin", "tbLeftMargin",
                                                          "tbRightMargin"};
    const std::array<QString, kCardMarginCount> captions{
        QStringLiteral("Minimum top margin:"), QStringLiteral("Minimim bottom margin:"),
        QStringLiteral("Minimum left margin:"), QStringLiteral("Minimum right margin:")};
    for (size_t i = 0; i < margins_.size(); ++i) {
        margins_[i] = TravellerWindowNamed(new QLineEdit(sizes), names[i]);
        sizesLayout->addRow(captions[i], margins_[i]);
        ReadOnCommit(*margins_[i], *this, figurekind::kMeasure, MeasurementRefusal, [this] { GreyOk(); });
    }
    layout->addWidget(sizes);
}

// Resets what belongs to a single opening (caption, team box, table choice, printer) and then has
// ResetTexts load the kept settings. tableCards_ has to be set before that call, since it picks
// which set is loaded.
void PrintTravellerWindow::Initialise(const cCompetition& competition, const cMovement& movement, bool forTableCards)
{
    // Until accept runs the window counts as cancelled, so an OK from an earlier opening cannot be
    // taken for this one.
    cancelled_ = true;
    triples_ = false;
    tableCards_ = forTableCards;
    QString caption = movement.MovementName();
    // The box is offered, and ticked, only for table cards of a movement with at least one pair
    // per team. It is set again at each opening, so a tick removed last time does not stay
    // removed.
    const bool byTeam = forTableCards && movement.PairsPerTeam() >= 1;
    byTeam_->setVisible(byTeam);
    byTeam_->setChecked(byTeam);
    // Put back each time, because an earlier opening for a triples movement may have left
    // "Alternate colour" here.
    arrowDifferent_->setText(QStringLiteral("Different colour for arrow switch rounds"));
    copiesRow_->setVisible(!forTableCards);
    if (forTableCards) {
        setWindowTitle(QStringLiteral("Print Table Cards"));
        headingsFrame_->setVisible(false);
        whichTables_->setVisible(true);
        allTables_->setChecked(true);
        if (movement.IsInTriples() != 0) {
            triples_ = true;
            arrowDifferent_->setText(QStringLiteral("Alternate colour"));
        }
    } else {
        setWindowTitle(QStringLiteral("Print Travellers"));
        headingsFrame_->setVisible(true);
        whichTables_->setVisible(false);
        // Only the traveller caption takes account of the missing players; table cards use the
        // movement's name alone.
        std::vector<QString> missing;
        for (const cCompetitorID& id : movement.GetMissingPlayers())
            missing.push_back(id.ToString(competition));
        caption = TravellerCaption(caption, competition.Individual(), missing);
    }
    caption_->setText(caption);
    SelectCurrentPrinter(*printers_, settings_.printer);
    ResetTexts();
    // The window is kept: it opens at its first box each time, not wherever it was left.
    caption_->setFocus();
}

// Writes only the text box its kind uses: the note for table cards, the headings for travellers.
// The handlers are called directly after the values are set, because Qt's change signals stay
// silent when a value is the same as before, while tableCards_ may have changed since.
void PrintTravellerWindow::ResetTexts()
{
    const CardPrintTexts texts = LoadCardPrintTexts(registry_, type_, tableCards_);
    if (tableCards_) {
        lastUseText_->setText(texts.lastUsePrompt);
    } else {
        headings_->setText(texts.headings);
        // Hidden here because LastUseBoxChanged returns at once for travellers.
        lastUsePrompt_->setVisible(false);
        lastUseText_->setVisible(false);
    }
    HeadingsChanged();
    for (size_t i = 0; i < margins_.size(); ++i)
        margins_[i]->setText(texts.margins[i]);
    // The boxes first, so the samples keep the colours kept.
    arrowDifferent_->setChecked(texts.arrowColour != texts.background);
    // No tick is loaded; it is worked out from the colours. With a normal colour of 0xFFFFFF, an
    // arrow colour of 0xFFFF00 ticks the arrow box, while a last use colour of 0xFFFFFF leaves
    // this one clear.
    lastUseDifferent_->setChecked(texts.lastUseColour != texts.background);
    background_->SetColour(texts.background);
    arrow_->SetColour(texts.arrowColour);
    lastUse_->SetColour(texts.lastUseColour);
    SyncColours();
    white_->setChecked(texts.monochrome);
    WhiteChanged();
    overfill_->setText(texts.overfill);
    LastUseBoxChanged();
    // Comes last, so that OK is judged on the texts just loaded.
    ClearReadings();
}

// Needed after the window itself has replaced texts, as in ResetTexts and UseDefaults: what was
// shown about an old text must not stand beside the new one. OK is judged after the loop, once
// every box has been dealt with.
void PrintTravellerWindow::ClearReadings()
{
    for (QWidget* box : MeasuredBoxes())
        ShowFigureReading(*box, QString());
    GreyOk();
}

// The one list of boxes holding figures, used both to clear their readings and to grey OK. A new
// figure box has to be added here to take part in either.
QList<QWidget*> PrintTravellerWindow::MeasuredBoxes() const
{
    QList<QWidget*> boxes{copies_, overfill_};
    for (QLineEdit* margin : margins_)
        boxes << margin;
    return boxes;
}

// Too few headings hold OK back for travellers only. The warning label's own text is passed as the
// reason, and an empty string means the headings give none.
void PrintTravellerWindow::GreyOk()
{
    const bool enough = tableCards_ || EnoughTravellerHeadings(headings_->text());
    GreyWhileRefused(*ok_, MeasuredBoxes(), enough ? QString() : notEnough_->text());
}

void PrintTravellerWindow::HeadingsChanged()
{
    const bool enough = tableCards_ || EnoughTravellerHeadings(headings_->text());
    notEnough_->setVisible(!enough);
    GreyOk();
}

// Changes only what is seen: the samples keep their colours and show them again when "White" is
// cleared. Travellers have just the normal row, table cards all three.
void PrintTravellerWindow::WhiteChanged()
{
    const bool white = white_->isChecked();
    normalRow_->setVisible(!white);
    arrowRow_->setVisible(!white && tableCards_);
    lastUseRow_->setVisible(!white && tableCards_);
}

// Hiding the note does not empty it, so its text is back when the box is ticked again.
void PrintTravellerWindow::LastUseBoxChanged()
{
    if (!tableCards_)
        return;
    lastUsePrompt_->setVisible(lastUseDifferent_->isChecked());
    lastUseText_->setVisible(lastUseDifferent_->isChecked());
}

void PrintTravellerWindow::SyncColours()
{
    // A sample whose box is clear shows the normal colour and cannot be changed.
    for (const auto& [different, sample] :
         {std::pair{arrowDifferent_, arrow_}, std::pair{lastUseDifferent_, lastUse_}}) {
        // A clear box loses its sample's own colour. If the arrow sample is 0xFFFF00 and the
        // normal colour 0xFFFFFF, clearing the box turns the sample to 0xFFFFFF, and ticking it
        // again starts from there.
        const bool own = different->isChecked();
        if (!own)
            sample->SetColour(background_->Colour());
        sample->setEnabled(own);
        sample->setToolTip(own ? QString() : QStringLiteral("Tick the box to choose a different colour"));
    }
}

void PrintTravellerWindow::CopiesChanged()
{
    copiesText_->setText(CountText(copies_->value(), QStringLiteral("Copy"), QStringLiteral("Copies"), true));
}

// Puts back the margins only; overfill, colours and headings stay as they are. Nothing is stored
// until OK.
void PrintTravellerWindow::UseDefaults()
{
    for (size_t i = 0; i < margins_.size(); ++i)
        margins_[i]->setText(DefaultCardMarginText(static_cast<CardMargin>(i)));
    ClearReadings();
}

quint32 PrintTravellerWindow::GetBgColour() const
{
    return white_->isChecked() ? 0xFFFFFF : background_->Colour();
}

// "White" is asked first and overrides both samples; after that a clear box means the normal
// colour.
quint32 PrintTravellerWindow::GetArrowColour() const
{
    if (white_->isChecked())
        return 0xFFFFFF;
    return arrowDifferent_->isChecked() ? arrow_->Colour() : background_->Colour();
}

quint32 PrintTravellerWindow::GetLastUseColour() const
{
    if (white_->isChecked())
        return 0xFFFFFF;
    return lastUseDifferent_->isChecked() ? lastUse_->Colour() : background_->Colour();
}

QString PrintTravellerWindow::GetLastUseText() const
{
    return lastUseDifferent_->isChecked() && !white_->isChecked() ? lastUseText_->text() : QString();
}

QString PrintTravellerWindow::Caption() const
{
    return caption_->text();
}

QString PrintTravellerWindow::Headings() const
{
    return headings_->text();
}

int PrintTravellerWindow::Copies() const
{
    return copies_->value();
}

bool PrintTravellerWindow::ByTeam() const
{
    // isHidden tells whether the box itself was hidden by Initialise. isVisible would also be
    // false once the window has closed, which is when the answer may be wanted.
    return !byTeam_->isHidden() && byTeam_->isChecked();
}

bool PrintTravellerWindow::SelectedTablesOnly() const
{
    // The radio button keeps its state from an earlier opening for table cards, so the kind is
    // checked too.
    return tableCards_ && selectedTables_->isChecked();
}

// Everything is stored before cancelled_ is cleared and the dialog closes, so whoever is waiting
// for the window finds the settings already up to date.
void PrintTravellerWindow::accept()
{
    CardPrintTexts texts;
    texts.headings = headings_->text();
    texts.lastUsePrompt = lastUseText_->text();
    for (size_t i = 0; i < margins_.size(); ++i)
        texts.margins[i] = margins_[i]->text();
    texts.overfill = overfill_->text();
    // Taken from the sample and not from GetBgColour, which gives white while "White" is ticked.
    // The chosen colours are thus kept beside the tick and are not overwritten by white.
    texts.background = background_->Colour();
    // A clear box keeps the normal colour, whatever its sample last showed.
    texts.arrowColour = arrowDifferent_->isChecked() ? arrow_->Colour() : background_->Colour();
    texts.lastUseColour = lastUseDifferent_->isChecked() ? lastUse_->Colour() : background_->Colour();
    texts.monochrome = white_->isChecked();
    settings_.travellers = CardMeasurementsFrom(texts);
    settings_.printer = printers_->currentText();
    StoreCardPrintTexts(registry_, type_, tableCards_, texts);
    cancelled_ = false;
    QDialog::accept();
}

// Qt also comes here for Escape and the window's close button. Loading the kept texts again drops
// the edits from the window, but the copies, the caption and the printer chosen in the list are
// not touched by it.
void PrintTravellerWindow::reject()
{
    ResetTexts();
    cancelled_ = true;
    QDialog::reject();
}

}  // namespace qm
