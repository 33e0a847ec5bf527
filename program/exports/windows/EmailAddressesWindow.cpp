/*
 * Shows and edits an EmailAddresses object, which holds the entries, the flags for what is blank
 * or missing, and the sending itself. Build makes the controls and ends with Wire; ShowState then
 * copies the object's whole state into them. Afterwards most handlers follow one path: store the
 * new value, let CheckEntries renew the flags where the value affects them, and call ShowState to
 * redraw everything. Because ShowState itself changes the controls, showing_ and signal blockers
 * keep its changes from coming back as user input. Send runs the sending and closes the window
 * when that reports success.
 */
#include "program/exports/windows/EmailAddressesWindow.h"

#include "program/foundation/GreyedReasons.h"
#include "program/foundation/windows/DialogParts.h"
#include "platform/Guard.h"
#include "platform/ui/BusyPointerScope.h"
#include "platform/ui/UiContext.h"
#include "program/foundation/windows/FigureBox.h"
#include "program/foundation/FigureReaders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace qm {

namespace {

// Shared by the window and the guarded calls, so their messages carry the same title.
const QString kEmailWindowTitle = QStringLiteral("Results email");

QLineEdit* EmailBox(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    SetFigureKind(*box, figurekind::kText);
    return box;
}

QRadioButton* EmailOption(const char* name, const QString& caption, QWidget* parent)
{
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(QLatin1String(name));
    return option;
}

// A blank box a sending needs is shown red.
void MarkEmailBox(QLineEdit* box, bool blank)
{
    QPalette palette = box->palette();
    // The ordinary colour is taken from the style and not from the box, whose own palette may
    // still be red from the last call.
    palette.setColor(QPalette::Base,
                     blank ? QColor(0xFF, 0x80, 0x80) : box->style()->standardPalette().color(QPalette::Base));
    box->setPalette(palette);
}

}  // namespace

// The object is drawn at once, so it must hold its starting values before the window is made, and
// it must outlive the window.
frmEmailAddresses::frmEmailAddresses(EmailAddresses& addresses, const UiContext& ui, QWidget* parent)
    : QDialog(parent), addresses_(addresses), ui_(ui)
{
    setObjectName(QStringLiteral("frmEmailAddresses"));
    setWindowTitle(kEmailWindowTitle);
    Build();
    ShowState();
}

void frmEmailAddresses::Build()
{
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    layout->addLayout(columns);
    columns->addLayout(left);
    auto* type = new QGroupBox(QStringLiteral("Type of email"), this);
    type->setObjectName(QStringLiteral("Frame2"));
    auto* typeLayout = new QGridLayout(type);
    // The long captions wrap in labels beside their options.
    const auto option = [type, typeLayout](const char* name, const QString& caption, int row) {
        auto* button = EmailOption(name, QString(), type);
        button->setAccessibleName(caption);
        auto* text = new QLabel(caption, type);
        text->setWordWrap(true);
        KeepWrappedHeight(*text);
        text->setBuddy(button);
        typeLayout->addWidget(button, row, 0, Qt::AlignTop);
        typeLayout->addWidget(text, row, 1);
        return button;
    };
    pop3_ = option("oPop3",
                   QStringLiteral("Send a fully formatted email using a POP3 email account. Only select this option "
                                  "if you know your email service to be POP3."),
                   0);
    mailProgram_ = option("oOutlook",
                          QStringLiteral("Send using your desktop email program (only sends as plain text but you can "
                                         "review the email before sending, and it doesn't matter what sort of email "
                                         "service your email service provider offers)."),
                          1);
    typeLayout->setColumnStretch(1, 1);
    type->setMaximumWidth(360);
    left->addWidget(type);

    pop3Frame_ = new QGroupBox(QStringLiteral("POP3 Account details:"), this);
    pop3Frame_->setObjectName(QStringLiteral("POP3Frame"));
    auto* account = new QFormLayout(pop3Frame_);
    server_ = EmailBox("tbMailServer", pop3Frame_);
    account->addRow(QStringLiteral("Outgoing mail server:"), server_);
    user_ = EmailBox("tbUser", pop3Frame_);
    account->addRow(QStringLiteral("Account name:"), user_);
    password_ = EmailBox("tbPassword", pop3Frame_);
    password_->setEchoMode(QLineEdit::Password);
    account->addRow(QStringLiteral("Password:"), password_);
    sender_ = EmailBox("tbSender", pop3Frame_);
    account->addRow(QStringLiteral("Sender's (ie. your) email address:"), sender_);
    remember_ = new QCheckBox(QStringLiteral("Remember My Passwords"), pop3Frame_);
    remember_->setObjectName(QStringLiteral("RememberPassword"));
    account->addRow(remember_);
    connections_ = new QComboBox(pop3Frame_);
    connections_->setObjectName(QStringLiteral("PhoneConnections"));
    // Kept in the order of Connections(), because the row number is what ChooseConnection receives
    // and what SelectedConnection returns. Sorting or filtering the rows would select a different
    // connection.
    for (const QString& name : addresses_.connection().Connections())
        connections_->addItem(name);
    account->addRow(QStringLiteral("Connection to use:"), connections_);
    locations_ = new QComboBox(pop3Frame_);
    locations_->setObjectName(QStringLiteral("Locations"));
    // The same holds here: SelectLocation is given the row number, not the id stored with the
    // item.
    for (const DialLocation& location : addresses_.connection().Locations())
        locations_->addItem(location.name, location.id);
    account->addRow(QStringLiteral("Dialing from:"), locations_);
    hangUp_ = new QCheckBox(QStringLiteral("Hang up after posting:"), pop3Frame_);
    hangUp_->setObjectName(QStringLiteral("HangUpAfterPosting"));
    account->addRow(hangUp_);
    columns->addWidget(pop3Frame_);

    auto* to = new QGroupBox(QStringLiteral("Send result to:"), this);
    to->setObjectName(QStringLiteral("Frame1"));
    auto* toLayout = new QVBoxLayout(to);
    // The three sources need this common parent to exclude one another, apart from the pair of
    // email types above.
    fromList_ = EmailOption("oFromList", QStringLiteral("Email addresses from this file:"), to);
    auto* listRow = new QHBoxLayout;
    addressList_ = EmailBox("tbAddressList", to);
    auto* browse = new QPushButton(QStringLiteral("Browse"), to);
    browse->setObjectName(QStringLiteral("Browse"));
    notFound_ = new QLabel(QStringLiteral("File not found"), to);
    notFound_->setObjectName(QStringLiteral("lbNotFound"));
    listRow->addWidget(addressList_);
    listRow->addWidget(browse);
    listRow->addWidget(notFound_);
    allMembers_ = EmailOption("oAllMembers", QStringLiteral("All club members"), to);
    participants_ = EmailOption("oParticipants", QStringLiteral("All club members who played"), to);
    toLayout->addWidget(fromList_);
    toLayout->addLayout(listRow);
    toLayout->addWidget(allMembers_);
    toLayout->addWidget(participants_);
    left->addWidget(to);

    auto* text = new QFormLayout;
    subject_ = EmailBox("tbSubject", this);
    text->addRow(QStringLiteral("Subject line:"), subject_);
    intro_ = new QPlainTextEdit(this);
    intro_->setObjectName(QStringLiteral("tbIntro"));
    SetFigureKind(*intro_, figurekind::kText);
    // Room for about four lines of text, so the box does not take the height of the columns.
    intro_->setMaximumHeight(intro_->fontMetrics().height() * 4);
    text->addRow(QStringLiteral("Initial text:"), intro_);
    layout->addLayout(text);
    auto* buttons = new QHBoxLayout;
    send_ = new QPushButton(QStringLiteral("Send"), this);
    send_->setObjectName(QStringLiteral("Send"));
    // Enter in a single-line box presses Send.
    send_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    buttons->addWidget(send_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Comes last, since it looks up buttons by object name and connects controls that must already
    // exist.
    Wire();
}

// The controls' signals.
void frmEmailAddresses::Wire()
{
    // These two have no member, so they are found by the names given in Build. Renaming one there
    // without changing it here would give a null pointer and a button that does nothing.
    auto* browse = findChild<QPushButton*>(QStringLiteral("Browse"));
    auto* cancel = findChild<QPushButton*>(QStringLiteral("Cancel"));
    EmailAddresses& a = addresses_;
    // Binds a box to a text member of the object. With check set, CheckEntries runs between
    // storing and redrawing, so the redraw uses flags that match the new text: clearing the
    // subject stores "", the check renews SubjectBlank, and ShowState colours the box from it.
    const auto checked = [this](QLineEdit* box, QString EmailAddresses::*field, bool check) {
        connect(box, &QLineEdit::textChanged, this, [this, field, check](const QString& value) {
            if (showing_)
                return;
            addresses_.*field = value;
            if (check)
                addresses_.CheckEntries();
            ShowState();
        });
    };
    checked(server_, &EmailAddresses::tbMailServer, true);
    checked(user_, &EmailAddresses::tbUser, true);
    checked(sender_, &EmailAddresses::tbSender, true);
    checked(subject_, &EmailAddresses::tbSubject, true);
    checked(addressList_, &EmailAddresses::tbAddressList, true);
    // The password is stored without a check, and no box is marked for it.
    checked(password_, &EmailAddresses::tbPassword, false);
    // The introduction has no flag and no effect on the other controls, so it is stored without a
    // redraw.
    connect(intro_, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_)
            addresses_.tbIntro = intro_->toPlainText();
    });
    // These two handlers do not test showing_; ShowState blocks the signals of both boxes instead.
    connect(remember_, &QCheckBox::toggled, this, [&a](bool on) { a.RememberPassword = on; });
    connect(hangUp_, &QCheckBox::toggled, this, [&a](bool on) { a.connection().setHangUpAfterPosting(on); });
    // The type options only enable the account's frame.
    connect(pop3_, &QRadioButton::clicked, this, [this] {
        addresses_.UsePOP3 = true;
        ShowState();
    });
    connect(mailProgram_, &QRadioButton::clicked, this, [this] {
        addresses_.UsePOP3 = false;
        ShowState();
    });
    // The source is stored before the check, so that the check judges the newly chosen one.
    const auto source = [this](QRadioButton* option, EmailAddresses::Source value) {
        connect(option, &QRadioButton::clicked, this, [this, value] {
            addresses_.source = value;
            addresses_.CheckEntries();
            ShowState();
        });
    };
    source(fromList_, EmailAddresses::Source::FromList);
    source(allMembers_, EmailAddresses::Source::AllMembers);
    source(participants_, EmailAddresses::Source::Participants);
    // The activated signal comes from the user's choice and not from setCurrentIndex(), so no
    // showing_ test is needed. The check and the redraw stand outside the guarded call: the redraw
    // sets the row from SelectedConnection, so a choice that did not take effect is not left on
    // show.
    connect(connections_, &QComboBox::activated, this, [this](int index) {
        RunGuarded(ui_.prompter(), kEmailWindowTitle, [&] { addresses_.ChooseConnection(index); });
        addresses_.CheckEntries();
        ShowState();
    });
    connect(locations_, &QComboBox::activated, this, [this](int index) {
        addresses_.connection().SelectLocation(index);
        ShowState();
    });
    // Browse changes the object and not the box; the redraw brings a new path into view.
    connect(browse, &QPushButton::clicked, this, [this] {
        RunGuarded(ui_.prompter(), kEmailWindowTitle, [&] { addresses_.Browse(*ui_.services().fileChooser); });
        ShowState();
    });
    connect(send_, &QPushButton::clicked, this, &frmEmailAddresses::Send);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Can be called at any time after Build, as it reads everything from the object and keeps nothing
// of its own. A new control that mirrors the object belongs here as well as in Wire.
void frmEmailAddresses::ShowState()
{
    const EmailAddresses& a = addresses_;
    ConnectionChoice& choice = addresses_.connection();
    showing_ = true;
    // An exclusive group ignores unchecking its checked button; checking the other one does that.
    // So whichever of the two is set first, the pair ends up right.
    pop3_->setChecked(a.UsePOP3);
    mailProgram_->setChecked(!a.UsePOP3);
    // The boxes within the frame show its reason while it is greyed.
    EnableOrSayWhy(*pop3Frame_, a.UsePOP3
                                    ? QString()
                                    : QStringLiteral("Only for sending with a POP3 email account: choose it above."));
    // Text is replaced only where it differs, because setText() moves the cursor to the end. When
    // a letter is typed in the middle of the subject, the handler has already stored it, the two
    // texts are equal here, and the cursor stays put.
    for (auto [box, text] : {std::pair{server_, &a.tbMailServer}, std::pair{user_, &a.tbUser},
                             std::pair{password_, &a.tbPassword}, std::pair{sender_, &a.tbSender},
                             std::pair{subject_, &a.tbSubject}, std::pair{addressList_, &a.tbAddressList}}) {
        if (box->text() != *text)
            box->setText(*text);
    }
    // Compared for the same reason; setPlainText() would also discard the undo history.
    if (intro_->toPlainText() != a.tbIntro)
        intro_->setPlainText(a.tbIntro);
    MarkEmailBox(subject_, a.SubjectBlank);
    MarkEmailBox(server_, a.MailServerBlank);
    MarkEmailBox(user_, a.UserBlank);
    MarkEmailBox(sender_, a.SenderBlank);
    // Without these, setting the two boxes below would run their toggled handlers as if the user
    // had clicked. The blocking lasts to the end of the function.
    const QSignalBlocker remember(remember_), hangUp(hangUp_);
    remember_->setChecked(a.RememberPassword);
    connections_->setCurrentIndex(choice.SelectedConnection());
    locations_->setCurrentIndex(choice.SelectedLocation());
    // One reason serves both the location and the hang-up box, as both depend on
    // LocationsEnabled().
    const QString notDialling = choice.LocationsEnabled() ? QString() : QString::fromLatin1(greyed::kOnlyWhenDialling);
    // The box sits in the account frame, so while that frame is disabled it stays disabled too,
    // even with an empty reason here.
    EnableOrSayWhy(*locations_, notDialling);
    hangUp_->setChecked(choice.HangUpAfterPosting());
    hangUp_->setVisible(choice.HangUpShown());
    EnableOrSayWhy(*hangUp_, notDialling);
    const QString noDatabase = a.MembersEnabled ? QString() : QStringLiteral("Only with the membership database.");
    EnableOrSayWhy(*allMembers_, noDatabase);
    EnableOrSayWhy(*participants_, noDatabase);
    // As with the email types, the button that gains the check clears the old one: going from the
    // file to all members, the first call is ignored and the second moves the mark.
    fromList_->setChecked(a.source == EmailAddresses::Source::FromList);
    allMembers_->setChecked(a.source == EmailAddresses::Source::AllMembers);
    participants_->setChecked(a.source == EmailAddresses::Source::Participants);
    notFound_->setVisible(a.NotFoundShown);
    QString whyNot;
    // The first matching reason is shown. With both the list not found and the subject blank, the
    // list is named; once it is found, the subject is asked for.
    if (!a.SendEnabled)
        whyNot = a.NotFoundShown  ? QStringLiteral("The list of addresses is not there.")
                 : a.SubjectBlank ? QStringLiteral("Type the subject first.")
                                  : QStringLiteral("Fill in the mail server, the user and the sender first.");
    EnableOrSayWhy(*send_, whyNot);
    showing_ = false;
}

void frmEmailAddresses::Send()
{
    // Stays false unless Send_Click returns true, so a sending that breaks off keeps the window
    // open with its entries.
    bool close = false;
    {
        // The inner block ends the busy pointer before the window is redrawn or closed.
        const BusyPointerScope busy;
        RunGuarded(ui_.prompter(), kEmailWindowTitle, [&] { close = addresses_.Send_Click(); });
    }
    // Sending may have changed the object, so the controls are brought up to date for a window
    // that stays open.
    ShowState();
    if (close)
        accept();
}

}  // namespace qm
