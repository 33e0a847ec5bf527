/*
 * Edits the eCats export settings in place and stores them on OK. Initialise loads the settings
 * from the registry and then the boxes from the settings; after that each edit is written straight
 * to its setting and CheckComplete recolours the required boxes and decides whether OK is enabled.
 * Two maps drive this: texts_ ties a box to the setting it edits, and required_ ties a required
 * item to the box that is marked. The session number stands apart from texts_ because it has to
 * read as a number.
 */
#include "program/exports/windows/EcatsWindow.h"

#include "program/foundation/windows/DialogParts.h"
#include "platform/Guard.h"
#include "platform/Interaction.h"
#include "platform/ui/OleColour.h"
#include "platform/ui/UiContext.h"
#include "program/exports/EcatsSettings.h"
#include "program/exports/windows/OkCancelButtons.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/FigureBox.h"

#include <QFormLayout>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {

// An OLE colour keeps red in its lowest byte, so this is red 255, green 128, blue 128. Read as a
// usual RGB value it would be a light blue, hence the conversion by OleColour.
constexpr quint32 kEcatsRequiredColour = 0x8080FF;  // light red

}  // namespace

QLineEdit* frmEcats::Box(const char* name)
{
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(name));
    SetFigureKind(*box, figurekind::kText);
    return box;
}

frmEcats::frmEcats(EcatsSettings& settings, const UiContext& ui, const Registry& registry, QString defaultDirectory,
                   QWidget* parent)
    : QDialog(parent), settings_(settings), ui_(ui), registry_(registry), defaultDirectory_(std::move(defaultDirectory))
{
    setObjectName(QStringLiteral("frmEcats"));
    setWindowTitle(QStringLiteral("Ecats export settings"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    folder_ = Box("ExportFolder");
    auto* browse = new QPushButton(QStringLiteral("Browse"));
    browse->setObjectName(QStringLiteral("Browse"));
    auto* useDefault = new QPushButton(QStringLiteral("Use last open/save folder"));
    useDefault->setObjectName(QStringLiteral("UseDefault"));
    // The folder takes the whole width of the boxes, its buttons below it.
    auto* folderButtons = new QHBoxLayout;
    folderButtons->addStretch(1);
    folderButtons->addWidget(browse);
    folderButtons->addWidget(useDefault);
    form->addRow(QStringLiteral("Export Folder:"), folder_);
    form->addRow(QString(), folderButtons);

    QLineEdit* eventName = Box("EventName");
    session_ = Box("SessionNo");
    QLineEdit* club = Box("Club");
    QLineEdit* town = Box("Town");
    QLineEdit* county = Box("County");
    QLineEdit* country = Box("Country");
    QLineEdit* contact = Box("Contact");
    QLineEdit* phone = Box("Phone");
    QLineEdit* fax = Box("Fax");
    QLineEdit* email = Box("email");
    QLineEdit* ecatsEmail = Box("eCatsEmail");
    form->addRow(QStringLiteral("Event:"), eventName);
    form->addRow(QStringLiteral("Session No.:"), session_);
    form->addRow(QStringLiteral("Club Name:"), club);
    form->addRow(QStringLiteral("Town:"), town);
    form->addRow(QStringLiteral("County:"), county);
    form->addRow(QStringLiteral("Country:"), country);
    form->addRow(QStringLiteral("Contact Name:"), contact);
    form->addRow(QStringLiteral("Phone:"), phone);
    form->addRow(QStringLiteral("Fax:"), fax);
    form->addRow(QStringLiteral("Your email:"), email);
    form->addRow(QStringLiteral("eCats email:"), ecatsEmail);

    notComplete_ = new QLabel(QStringLiteral("Items in red still need to be completed"));
    notComplete_->setObjectName(QStringLiteral("NotComplete"));
    layout->addWidget(notComplete_);
    QPushButton* cancel = nullptr;
    layout->addLayout(OkCancelButtons(ok_, cancel));

    // Both maps must be filled before Connect, which walks texts_ to attach the handlers. A new
    // text setting needs its box here, or it is neither loaded nor saved back from the window.
    texts_ = {
        {folder_, &EcatsSettings::folder},  {eventName, &EcatsSettings::eventName},  {club, &EcatsSettings::club},
        {town, &EcatsSettings::town},       {county, &EcatsSettings::county},        {country, &EcatsSettings::country},
        {contact, &EcatsSettings::contact}, {phone, &EcatsSettings::phone},          {fax, &EcatsSettings::fax},
        {email, &EcatsSettings::email},     {ecatsEmail, &EcatsSettings::ecatsEmail}};
    // Event, town, county, fax and the user's own email are absent, so those boxes are never
    // coloured.
    required_ = {
        {EcatsRequired::Folder, folder_},       {EcatsRequired::Session, session_}, {EcatsRequired::Club, club},
        {EcatsRequired::Country, country},      {EcatsRequired::Contact, contact},  {EcatsRequired::Phone, phone},
        {EcatsRequired::EcatsEmail, ecatsEmail}};
    Connect(browse, useDefault, cancel);
}

void frmEcats::Connect(QPushButton* browse, QPushButton* useDefault, QPushButton* cancel)
{
    const auto guarded = [this](auto f) {
        return [this, f] {
            if (!loading_)
                RunGuarded(ui_.prompter(), windowTitle(), f);
        };
    };
    for (const auto& [box, member] : texts_) {
        // A plain copy of the pointer, because a structured binding cannot be captured by a lambda
        // before C++20.
        QLineEdit* edited = box;
        connect(edited, &QLineEdit::textChanged, this, guarded([this, edited] { Edited(edited); }));
    }
    connect(session_, &QLineEdit::textChanged, this, guarded([this] { SessionEdited(); }));
    // Replaces the plain text kind that Box() gave it.
    SetFigureKind(*session_, figurekind::kCount);
    connect(browse, &QPushButton::clicked, this, guarded([this] { Browse(); }));
    connect(useDefault, &QPushButton::clicked, this, guarded([this] { SetFolder(defaultDirectory_); }));
    connect(ok_, &QPushButton::clicked, this, guarded([this] { Ok(); }));
    // Edits have already reached settings_ by now, but not the registry. The settings object
    // therefore keeps what was typed until its next Initialise.
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void frmEcats::Initialise()
{
    loading_ = true;
    settings_.Initialise(registry_, defaultDirectory_);
    // The map is ordered by pointer, so the boxes fill in no particular order. That is harmless,
    // as each box stands for one setting of its own.
    for (const auto& [box, member] : texts_)
        box->setText(settings_.*member);
    session_->setText(settings_.sessionText);
    WidenToText(*folder_);
    // Must be cleared before CheckComplete, which returns at once while it is set.
    loading_ = false;
    CheckComplete();
}

void frmEcats::Edited(QLineEdit* box)
{
    // at() throws for a box that is not in the map; the boxes connected to this handler all come
    // from it.
    settings_.*texts_.at(box) = box->text();
    CheckComplete();
}

void frmEcats::SessionEdited()
{
    settings_.SetSessionText(session_->text());
    CheckComplete();
}

// Blank text is no refusal here, as a missing number is reported through Missing() instead.
// Otherwise the number is read with the bounds 0 and 32767, so "40000" is refused and "12" is not.
QString frmEcats::SessionRefusal() const
{
    const QString text = session_->text();
    return text.trimmed().isEmpty() ? QString() : ReadCount(text, 0, 32767).reason;
}

void frmEcats::CheckComplete()
{
    if (loading_)
        return;
    const std::vector<EcatsRequired> missing = settings_.Missing();
    for (const auto& [which, box] : required_) {
        const bool empty = std::find(missing.begin(), missing.end(), which) != missing.end();
        QPalette palette = box->palette();
        // The ordinary colour comes from the dialog's palette, since the box's own may still hold
        // the red of an earlier pass. The QWidget:: prefix is needed because the local variable
        // hides the function.
        palette.setColor(QPalette::Base,
                         empty ? OleColour(kEcatsRequiredColour, palette) : QWidget::palette().color(QPalette::Base));
        box->setPalette(palette);
        box->setProperty("missing", empty);
    }
    // A session number that does not read is refused where it stands.
    const QString refusal = SessionRefusal();
    // Also entered when there is no refusal now but the box still carries an old one, so that
    // passing the empty text clears it.
    if (!refusal.isEmpty() || !FigureRefusal(*session_).isEmpty())
        ShowFigureReading(*session_, refusal);
    // A number that does not read comes before missing items, as it is the more exact reason.
    EnableOrSayWhy(*ok_, !refusal.isEmpty() ? refusal : missing.empty() ? QString() : notComplete_->text());
    notComplete_->setVisible(!missing.empty());
}

// The change of text stores the folder through Edited, so callers need not touch the settings.
void frmEcats::SetFolder(const QString& folder)
{
    folder_->setText(folder);
    WidenToText(*folder_);
}

void frmEcats::Browse()
{
    const QString chosen = ui_.services().folderChooser->chooseFolder(windowTitle(), folder_->text());
    if (!chosen.isEmpty())
        SetFolder(chosen);
}

void frmEcats::Ok()
{
    // Checks again at the moment of saving, so a number that does not read is not stored even if
    // this is reached some other way than by an enabled button.
    if (!SessionRefusal().isEmpty())
        return;
    settings_.Cancelled = false;
    // Saved before accept(), so an exception from the save leaves the window open.
    settings_.Save(registry_, defaultDirectory_);
    accept();
}

}  // namespace qm
