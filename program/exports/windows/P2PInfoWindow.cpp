/*
 * Edits the caller's P2P report record in a dialog, writing each change into the record at once
 * instead of collecting it at OK. Typed text goes through Typed() into the record, then back out
 * to the other boxes whose values the record has changed with it, and CheckRequiredFields()
 * recolours the boxes and sets OK. The filling_ flag marks writes made by the window itself, so
 * that they do not run the handlers again. Because the record is live, the constructor copies it
 * first and reject() puts that copy back; Ok() leaves the checks to the record's Confirm().
 */
#include "program/exports/windows/P2PInfoWindow.h"

#include "program/foundation/windows/DialogParts.h"
#include "platform/Guard.h"
#include "platform/Interaction.h"
#include "platform/ui/UiContext.h"
#include "program/files/P2PReportInfo.h"
#include "program/exports/windows/OkCancelButtons.h"
#include "program/foundation/Paths.h"
#include "program/foundation/windows/FigureBox.h"
#include "program/foundation/FigureReaders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {

// Background of a required box that is still blank: full red with green and blue at 192, a light
// red on which dark text stays readable.
const QColor kP2PMissingColour(0xFF, 0xC0, 0xC0);

}  // namespace

QLineEdit* frmP2PInfo::Box(const char* name)
{
    // The box has no parent yet. It gets one when its layout belongs to a widget, so a box made
    // here must be put in a layout.
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(name));
    SetFigureKind(*box, figurekind::kText);
    return box;
}

// opened_ is copied here, before any control exists. What the record holds at this moment is what
// Cancel brings back, so the record has to be filled in before the window is constructed.
frmP2PInfo::frmP2PInfo(P2PReportInfo& info, const UiContext& ui, Targets targets, QWidget* parent)
    : QDialog(parent), info_(info), opened_(info), ui_(ui), targets_(targets)
{
    setObjectName(QStringLiteral("frmP2PInfo"));
    auto* layout = new QVBoxLayout(this);

    auto* clubFrame = new QGroupBox(QStringLiteral("Club details:"));
    auto* club = new QFormLayout(clubFrame);
    QLineEdit* clubName = Box("tbClubName");
    QLineEdit* clubID = Box("tbClubID");
    club->addRow(QStringLiteral("Club name:"), clubName);
    club->addRow(QStringLiteral("Club ID number:"), clubID);
    includeClubID_ = new QCheckBox(QStringLiteral("Include members' club numbers in export file"));
    includeClubID_->setObjectName(QStringLiteral("cbIncludeClubID"));
    club->addRow(includeClubID_);
    // Club and contact side by side keep the window within a small screen.
    auto* top = new QHBoxLayout;
    top->addWidget(clubFrame);
    layout->addLayout(top);

    eventFrame_ = new QGroupBox(QStringLiteral("Event Information:"));
    eventFrame_->setObjectName(QStringLiteral("EventFrame"));
    auto* event = new QFormLayout(eventFrame_);
    QLineEdit* organisation = Box("tbOrganisation");
    title_ = Box("tbTitle");
    description_ = Box("tbDescription");
    venue_ = Box("tbVenue");
    event->addRow(QStringLiteral("Originating organisation:"), organisation);
    titlePrompt_ = new QLabel(QStringLiteral("Competition title:"));
    event->addRow(titlePrompt_, title_);
    descriptionPrompt_ = new QLabel(QStringLiteral("Description:"));
    event->addRow(descriptionPrompt_, description_);
    event->addRow(QStringLiteral("Venue:"), venue_);
    chargeCodes_ = new QComboBox;
    chargeCodes_->setObjectName(QStringLiteral("cbChargeCodes"));
    rateable_ = new QCheckBox(QStringLiteral("Rateable for National Grading System "));
    rateable_->setObjectName(QStringLiteral("cbRateable"));
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(chargeCodes_, 1);
    codeRow->addWidget(rateable_);
    event->addRow(codeRow);
    includePlayData_ = new QCheckBox(QStringLiteral(
        "Include play data (if present). Note: play data non standard so casnnot be processed by some P2P readers"));
    includePlayData_->setObjectName(QStringLiteral("cbIncludePlayData"));
    event->addRow(includePlayData_);
    layout->addWidget(eventFrame_);

    auto* contactFrame = new QGroupBox(QStringLiteral("Contact details:"));
    auto* contact = new QFormLayout(contactFrame);
    QLineEdit* contactName = Box("tbContactName");
    phone_ = Box("tbContactPhone");
    email_ = Box("tbContactEmail");
    contact->addRow(QStringLiteral("Full name:"), contactName);
    contact->addRow(QStringLiteral("Telephone:"), phone_);
    contact->addRow(QStringLiteral("Email:"), email_);
    top->addWidget(contactFrame);

    fileNameFrame_ = new QGroupBox(QStringLiteral("Report file name:"));
    fileNameFrame_->setObjectName(QStringLiteral("P2PFileNameFrame"));
    auto* fileRow = new QHBoxLayout(fileNameFrame_);
    fileName_ = Box("tbFileName");
    auto* browse = new QPushButton(QStringLiteral("Browse"));
    browse->setObjectName(QStringLiteral("Browse"));
    fileRow->addWidget(fileName_);
    fileRow->addWidget(browse);
    layout->addWidget(fileNameFrame_);

    missing_ = new QLabel(QStringLiteral("Please complete missing fields highlighted in red"));
    missing_->setObjectName(QStringLiteral("lbMissingValuePrompt"));
    layout->addWidget(missing_);
    QPushButton* cancel = nullptr;
    // This call sets both ok_ and cancel, so Connect() has to come after it.
    layout->addLayout(OkCancelButtons(ok_, cancel));

    // Pairs each box with the P2PField it edits, held as an int. Filling, typing and colouring all
    // go through this map, so a box entered here takes part in all three. Venue, telephone and
    // email are left out: they are copied directly to and from info_.fields and are never coloured
    // as missing. The map is ordered by pointer, so its loops visit the boxes in no fixed order.
    fields_ = {{organisation, static_cast<int>(P2PField::Organisation)},
               {contactName, static_cast<int>(P2PField::ContactName)},
               {clubName, static_cast<int>(P2PField::ClubName)},
               {clubID, static_cast<int>(P2PField::ClubID)},
               {title_, static_cast<int>(P2PField::Title)},
               {description_, static_cast<int>(P2PField::Description)},
               {fileName_, static_cast<int>(P2PField::FileName)}};
    Connect(cancel);
    connect(browse, &QPushButton::clicked, this,
            [this] { RunGuarded(ui_.prompter(), windowTitle(), [this] { Browse(); }); });
    // Has to follow the filling of fields_, because ShowInfo() reaches most boxes through that
    // map.
    ShowInfo();
}

void frmP2PInfo::Connect(QPushButton* cancel)
{
    Prompter& prompter = ui_.prompter();
    // Wraps a handler so that it does nothing while filling_ is set and otherwise runs through
    // RunGuarded. The handler is copied into the slot. prompter refers to the object behind ui_,
    // not to a local, so the slots stay valid after Connect() returns for as long as that object
    // lives.
    const auto guarded = [this, &prompter](auto f) {
        return [this, &prompter, f] {
            if (!filling_)
                RunGuarded(prompter, windowTitle(), f);
        };
    };
    // Every change of a box's text is taken, however it came: typed, pasted, undone or
    // set by an assistive tool through the accessibility interface. The window's own
    // fillings are not (filling_).
    for (QLineEdit* box : {venue_, phone_, email_})
        connect(box, &QLineEdit::textChanged, this, guarded([this, box] { Typed(box); }));
    for (const auto& [box, field] : fields_) {
        // A lambda cannot portably capture a structured binding before C++20, so the pointer is
        // first copied into an ordinary variable.
        QLineEdit* edited = box;
        connect(edited, &QLineEdit::textChanged, this, guarded([this, edited] { Typed(edited); }));
    }
    // clicked, and activated below, are not sent for setChecked() or setCurrentIndex(), so these
    // handlers see the user's choices and not the values ShowInfo() sets.
    connect(includeClubID_, &QCheckBox::clicked, this,
            guarded([this] { info_.includeClubID = includeClubID_->isChecked(); }));
    connect(includePlayData_, &QCheckBox::clicked, this,
            guarded([this] { info_.includePlayData = includePlayData_->isChecked(); }));
    connect(rateable_, &QCheckBox::clicked, this, guarded([this] { info_.SetRateable(rateable_->isChecked()); }));
    connect(chargeCodes_, &QComboBox::activated, this,
            guarded([this] { info_.ChooseChargeCode(chargeCodes_->currentIndex()); }));
    connect(ok_, &QPushButton::clicked, this, guarded([this] { Ok(); }));
    connect(cancel, &QPushButton::clicked, this, guarded([this] { reject(); }));
}

void frmP2PInfo::ShowInfo()
{
    // Set before the first setText(), because textChanged is sent for text set by code too.
    // Typed() would then run in the middle of the filling and write to the record while it is
    // still being read.
    filling_ = true;
    setWindowTitle(info_.Caption());
    for (const auto& [box, field] : fields_)
        box->setText(info_.FieldText(static_cast<P2PField>(field)));
    venue_->setText(info_.fields.venue);
    phone_->setText(info_.fields.contactPhone);
    email_->setText(info_.fields.contactEmail);
    includeClubID_->setChecked(info_.includeClubID);
    includePlayData_->setChecked(info_.includePlayData);
    rateable_->setChecked(info_.Rateable());
    // Emptied first, so that a second call does not add the codes again.
    chargeCodes_->clear();
    for (const cP2PChargeCode& code : info_.ChargeCodes())
        chargeCodes_->addItem(code.Description);
    chargeCodes_->setCurrentIndex(info_.ChargeIndex());
    const bool report = info_.ReportMode();
    fileNameFrame_->setVisible(report);
    eventFrame_->setVisible(report);
    // The element type is spelled out because labels and line edits are different pointer types,
    // from which no common list type can be deduced.
    for (QWidget* widget : std::initializer_list<QWidget*>{titlePrompt_, title_, descriptionPrompt_, description_})
        widget->setVisible(report);
    filling_ = false;
    CheckRequiredFields();
}

// Takes one box's new text into the record and brings the other boxes up to date. For example, a
// typed club name is stored; if the record then gives another organisation, the loop finds that
// box's text unequal and rewrites it.
void frmP2PInfo::Typed(QLineEdit* box)
{
    const QString text = box->text();
    // The three boxes outside fields_ have to be tested first, since at() in the last branch
    // throws for a box the map does not hold.
    if (box == venue_)
        info_.fields.venue = text;
    else if (box == phone_)
        info_.fields.contactPhone = text;
    else if (box == email_)
        info_.fields.contactEmail = text;
    else
        info_.SetFieldText(static_cast<P2PField>(fields_.at(box)), text);
    // The organisation follows the club name, the implied file name the organisation
    // and title.
    filling_ = true;
    // The box being typed in is skipped, because setText() would send its cursor to the end.
    // filling_ keeps the rewritten boxes from calling Typed() in turn, which would store derived
    // values as if the user had typed them.
    for (const auto& [other, field] : fields_) {
        const QString& now = info_.FieldText(static_cast<P2PField>(field));
        if (other != box && other->text() != now)
            other->setText(now);
    }
    filling_ = false;
    CheckRequiredFields();
}

void frmP2PInfo::CheckRequiredFields()
{
    const std::vector<P2PField> missing = info_.MissingFields();
    for (const auto& [box, field] : fields_) {
        const bool blank = std::find(missing.begin(), missing.end(), static_cast<P2PField>(field)) != missing.end();
        QPalette palette = box->palette();
        // The normal colour comes from the window's palette, not from the box's own, which may
        // still hold the red of an earlier call. The QWidget:: prefix is needed because the local
        // variable hides the member function.
        palette.setColor(QPalette::Base, blank ? kP2PMissingColour : QWidget::palette().color(QPalette::Base));
        box->setPalette(palette);
        box->setProperty("missing", blank);
    }
    missing_->setVisible(!missing.empty());
    // An empty reason stands for an enabled button; otherwise the prompt's text is the reason
    // given.
    EnableOrSayWhy(*ok_, missing.empty() ? QString() : missing_->text());
}

void frmP2PInfo::Browse()
{
    // Outside report mode the file name row is hidden and the record's file name stays as it is.
    if (!info_.ReportMode())
        return;
    FileRequest request;
    request.mode = FileRequest::Mode::Save;
    request.title = QStringLiteral("Select P2P export file");
    request.filter = QStringLiteral("XML Files (*.xml)|All Files (*)");
    request.folder = FolderOf(info_.fileName);
    request.fileName = FileNameOf(info_.fileName);
    const QString chosen = ui_.services().fileChooser->choose(request);
    // An empty answer means that no file was chosen, so the old name is kept.
    if (chosen.isEmpty())
        return;
    // The record learns the name through EditFileName(). The box is then filled under filling_, so
    // that Typed() does not pass the same name on again through SetFieldText().
    info_.EditFileName(chosen);
    filling_ = true;
    fileName_->setText(chosen);
    filling_ = false;
    CheckRequiredFields();
}

// Escape and the window's close button arrive here through QDialog, as Cancel does through its
// handler. The whole record goes back, ticks and charge code included, not just the texts.
void frmP2PInfo::reject()
{
    info_ = opened_;
    QDialog::reject();
}

void frmP2PInfo::Ok()
{
    // The three pointers in targets_ are dereferenced here. Their default is null, so the caller
    // has to set them all.
    if (!info_.Confirm(ui_.prompter(), *targets_.registry, *targets_.competition, *targets_.defaultP2PDirectory)) {
        // A refused OK leaves the window open. The rateable tick is read back so that it agrees
        // with what the record holds after the checks.
        filling_ = true;
        rateable_->setChecked(info_.Rateable());
        filling_ = false;
        return;
    }
    accept();
}

}  // namespace qm
