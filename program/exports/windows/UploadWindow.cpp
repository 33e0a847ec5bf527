/*
 * Shows the exported HTML files with the FTP settings and lets the user post the files or leave.
 * The settings live in the UploadController: handlers write the user's changes into it, and
 * ShowState() copies its values back to the controls, including which buttons can act and the
 * reason when they cannot. showing_ and signal blockers keep that copying from being taken for
 * user edits. Initialise() supplies the files after construction. Refresh() processes waiting
 * events, so clicks and close requests can arrive in the middle of other work; closeEvent() and
 * reject() therefore both ask MayClose().
 */
#include "program/exports/windows/UploadWindow.h"

#include "program/foundation/GreyedReasons.h"
#include "program/foundation/windows/DialogParts.h"
#include "platform/Guard.h"
#include "platform/ui/BusyPointerScope.h"
#include "platform/ui/UiContext.h"
#include "program/foundation/windows/FigureBox.h"
#include "program/foundation/FigureReaders.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {

// Also the heading passed to each RunGuarded call in this window.
const QString kUploadWindowTitle = QStringLiteral("Results Exported to HTML");

QLineEdit* UploadBox(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    SetFigureKind(*box, figurekind::kText);
    return box;
}

}  // namespace

frmUpload::frmUpload(Registry& registry, CredentialStore& credentials, const UiContext& ui, CompType type,
                     Dialler* dialler, QWidget* parent)
    : QDialog(parent), ui_(ui)
{
    // The controller takes its dialler by reference, so a null pointer is replaced by a NoDialler.
    // It is kept in a member, not in a local, so that it outlives the constructor.
    if (!dialler) {
        noDialler_ = std::make_unique<NoDialler>();
        dialler = noDialler_.get();
    }
    controller_ = std::make_unique<UploadController>(registry, credentials, ui.prompter(), *dialler, type);
    controller_->setView(this);
    setObjectName(QStringLiteral("frmUpload"));
    setWindowTitle(kUploadWindowTitle);
    // Build() ends in Wire(), which dereferences controller_, so the controller has to exist by
    // now.
    Build();
    // The connection names are read once, here; ShowState() later only moves the selection among
    // them.
    for (const QString& name : controller_->connection().Connections())
        connections_->addItem(name);
}

// Destroying a std::unique_ptr needs the complete type. The types are complete here, since the
// constructor above creates the objects.
frmUpload::~frmUpload() = default;

void frmUpload::Build()
{
    auto* layout = new QVBoxLayout(this);
    info_ = new QLabel(QStringLiteral("The following HTML files have been produced:"), this);
    info_->setObjectName(QStringLiteral("InfoMessage"));
    info_->setWordWrap(true);
    layout->addWidget(info_);
    files_ = new QListWidget(this);
    files_->setObjectName(QStringLiteral("FileList"));
    // In this mode a click toggles one file and leaves the others alone, so single files can be
    // taken out of the post.
    files_->setSelectionMode(QAbstractItemView::MultiSelection);
    // Five text lines at most: a font 16 pixels high gives 80 pixels, and a longer list scrolls.
    files_->setMaximumHeight(files_->fontMetrics().height() * 5);
    layout->addWidget(files_);

    frame_ = new QGroupBox(
        QStringLiteral("The following information is required in order to post the results on the web: "), this);
    frame_->setObjectName(QStringLiteral("Frame1"));
    auto* form = new QFormLayout(frame_);
    auto* address = new QHBoxLayout;
    auto* scheme = new QLineEdit(QStringLiteral("ftp://"), frame_);
    scheme->setObjectName(QStringLiteral("Text1"));
    // The scheme is fixed text beside the address; no handler reads this box, and what is typed in
    // url_ is stored without it.
    scheme->setReadOnly(true);
    scheme->setMaximumWidth(60);
    url_ = UploadBox("URL", frame_);
    address->addWidget(scheme);
    address->addWidget(url_);
    form->addRow(QStringLiteral("FTP Address:"), address);
    user_ = UploadBox("UserName", frame_);
    form->addRow(QStringLiteral("User name:"), user_);
    password_ = UploadBox("Password", frame_);
    password_->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Password:"), password_);
    auto* account = new QHBoxLayout;
    account_ = UploadBox("FTPAccountName", frame_);
    accountPassword_ = UploadBox("FTPPassword", frame_);
    accountPassword_->setEchoMode(QLineEdit::Password);
    account->addWidget(account_);
    account->addWidget(accountPassword_);
    form->addRow(QStringLiteral("FTP Account/password (if different):"), account);
    folder_ = UploadBox("RemoteFolder", frame_);
    form->addRow(QStringLiteral("Remote folder (if any):"), folder_);
    passive_ = new QCheckBox(QStringLiteral("Use passive (PASV) mode"), frame_);
    passive_->setObjectName(QStringLiteral("PassiveMode"));
    remember_ = new QCheckBox(QStringLiteral("Remember My Passwords"), frame_);
    remember_->setObjectName(QStringLiteral("RememberPassword"));
    auto* ticks = new QHBoxLayout;
    ticks->addWidget(passive_);
    ticks->addWidget(remember_);
    form->addRow(ticks);
    connections_ = new QComboBox(frame_);
    connections_->setObjectName(QStringLiteral("PhoneConnections"));
    form->addRow(QStringLiteral("Connection to use:"), connections_);
    auto* dialling = new QHBoxLayout;
    locations_ = new QComboBox(frame_);
    locations_->setObjectName(QStringLiteral("Locations"));
    hangUp_ = new QCheckBox(QStringLiteral("Hang up after posting:"), frame_);
    hangUp_->setObjectName(QStringLiteral("HangUpAfterPosting"));
    dialling->addWidget(locations_);
    dialling->addWidget(hangUp_);
    form->addRow(QStringLiteral("Dialing from:"), dialling);
    layout->addWidget(frame_);

    whyNoPost_ = new QLabel(this);
    whyNoPost_->setObjectName(QStringLiteral("WhyNoPost"));
    whichFile_ = new QLabel(this);
    whichFile_->setObjectName(QStringLiteral("WhichFile"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("Status"));
    for (QLabel* label : {whyNoPost_, whichFile_, status_})
        layout->addWidget(label);
    auto* buttons = new QHBoxLayout;
    upload_ = new QPushButton(QStringLiteral("Post On Web"), this);
    upload_->setObjectName(QStringLiteral("Upload"));
    upload_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("No.  Don't post"), this);
    cancel_->setObjectName(QStringLiteral("Cancel"));
    // A separate button from cancel_: this one goes to CancelUpload_Click() and leaves the window
    // open, while cancel_ closes it.
    cancelUpload_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelUpload_->setObjectName(QStringLiteral("CancelUpload"));
    buttons->addWidget(upload_);
    buttons->addWidget(cancel_);
    buttons->addWidget(cancelUpload_);
    layout->addLayout(buttons);

    // Comes last, because each control has to exist before its signals can be connected.
    Wire();
}

// The controls' signals.
void frmUpload::Wire()
{
    UploadController& c = *controller_;
    connect(files_, &QListWidget::itemSelectionChanged, this, [this, &c] {
        if (showing_)
            return;
        // Both lengths are tested, so neither side is overrun: with 3 items and 2 flags, only the
        // first two are copied.
        for (int i = 0; i < files_->count() && i < static_cast<int>(c.FileSelected.size()); ++i)
            c.FileSelected[static_cast<std::size_t>(i)] = files_->item(i)->isSelected();
        // The controller has to work out its button state anew before ShowState() reads it. The
        // text boxes below follow the same order.
        c.UpdatePostButton();
        ShowState();
    });
    // One handler serves six boxes. field is a pointer to a QString member of the controller, so
    // c.*field writes to URL, UserName and so on. The flag test stops setText() in ShowState()
    // from coming back through here.
    const auto edits = [this, &c](QLineEdit* box, QString UploadController::*field) {
        connect(box, &QLineEdit::textChanged, this, [this, &c, field](const QString& text) {
            if (showing_)
                return;
            c.*field = text;
            c.UpdatePostButton();
            ShowState();
        });
    };
    edits(url_, &UploadController::URL);
    edits(user_, &UploadController::UserName);
    edits(password_, &UploadController::Password);
    edits(account_, &UploadController::FTPAccountName);
    edits(accountPassword_, &UploadController::FTPPassword);
    edits(folder_, &UploadController::RemoteFolder);
    // These three ticks do not test showing_; ShowState() silences them with signal blockers
    // instead.
    connect(passive_, &QCheckBox::toggled, this, [&c](bool on) { c.PassiveMode = on; });
    connect(remember_, &QCheckBox::toggled, this, [&c](bool on) { c.RememberPassword = on; });
    connect(hangUp_, &QCheckBox::toggled, this, [&c](bool on) { c.connection().setHangUpAfterPosting(on); });
    // activated is sent for the user's choice and not for setCurrentIndex(), so the two lists need
    // no flag test although ShowState() sets them. ShowState() then reads the locations again for
    // the new connection.
    connect(connections_, &QComboBox::activated, this, [this, &c](int index) {
        RunGuarded(ui_.prompter(), kUploadWindowTitle, [&] { c.ChooseConnection(index); });
        ShowState();
    });
    connect(locations_, &QComboBox::activated, this, [this, &c](int index) {
        c.connection().SelectLocation(index);
        ShowState();
    });
    connect(upload_, &QPushButton::clicked, this, &frmUpload::Upload);
    connect(cancel_, &QPushButton::clicked, this, [this, &c] {
        RunGuarded(ui_.prompter(), kUploadWindowTitle, [&] { c.Cancel_Click(); });
        // Goes straight to done(), so the MayClose() test and the saving in reject() are not run
        // on this path.
        done(QDialog::Rejected);
    });
    // Can run while Upload_Click() has not yet returned, if the click is delivered by
    // processEvents() in Refresh().
    connect(cancelUpload_, &QPushButton::clicked, this, [&c] { c.CancelUpload_Click(); });
}

void frmUpload::Initialise(const QString& infoText, const QStringList& files)
{
    RunGuarded(ui_.prompter(), kUploadWindowTitle, [&] { controller_->Initialise(infoText, files); });
    showing_ = true;
    files_->clear();
    files_->addItems(files);
    // The list starts with every file selected. showing_ keeps the selection handler from copying
    // these intermediate states into FileSelected.
    files_->selectAll();
    // Takes away the current row without touching the selection. Without NoUpdate, changing the
    // current row could also change which files are selected.
    files_->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    showing_ = false;
    ShowState();
}

void frmUpload::ShowState()
{
    const UploadController& c = *controller_;
    ConnectionChoice& choice = controller_->connection();
    showing_ = true;
    info_->setText(c.InfoMessage);
    for (QLineEdit* box : {url_, user_, password_, account_, accountPassword_, folder_}) {
        // Every branch names a member of c, so the reference binds to that member and copies
        // nothing. The last branch is for folder_, the one box left.
        const QString& text = box == url_               ? c.URL
                              : box == user_            ? c.UserName
                              : box == password_        ? c.Password
                              : box == account_         ? c.FTPAccountName
                              : box == accountPassword_ ? c.FTPPassword
                                                        : c.RemoteFolder;
        // The box being typed in already holds the stored text and is left alone. setText() would
        // send its cursor to the end: a letter typed in the middle of a word would throw the user
        // out of place.
        if (box->text() != text)
            box->setText(text);
    }
    // The blockers last until the function returns, so the setChecked() calls below do not write
    // back to the controller.
    const QSignalBlocker passive(passive_), remember(remember_), hangUp(hangUp_);
    passive_->setChecked(c.PassiveMode);
    remember_->setChecked(c.RememberPassword);
    connections_->setCurrentIndex(choice.SelectedConnection());
    // The list is rebuilt when its length differs from the choice's, as on the first call, when it
    // is still empty. The selection is set afterwards, because clearing the list loses it.
    if (locations_->count() != static_cast<int>(choice.Locations().size())) {
        locations_->clear();
        for (const DialLocation& location : choice.Locations())
            locations_->addItem(location.name, location.id);
    }
    locations_->setCurrentIndex(choice.SelectedLocation());
    // One reason serves both the location list and the hang-up tick; it is empty while locations
    // can be chosen.
    const QString notDialling = choice.LocationsEnabled() ? QString() : QString::fromLatin1(greyed::kOnlyWhenDialling);
    EnableOrSayWhy(*locations_, notDialling);
    hangUp_->setChecked(choice.HangUpAfterPosting());
    hangUp_->setVisible(choice.HangUpShown());
    EnableOrSayWhy(*hangUp_, notDialling);
    const QString posting = c.SettingsEnabled ? QString() : QString::fromLatin1(greyed::kNotWhilePosting);
    EnableOrSayWhy(*frame_, posting);
    EnableOrSayWhy(*files_, posting);
    upload_->setText(c.UploadCaption);
    // Three cases: an enabled button gets no reason, a disabled one gets the controller's
    // WhyNoPost, and if that is empty too, the posting itself is the reason.
    EnableOrSayWhy(*upload_, c.UploadEnabled         ? QString()
                             : c.WhyNoPost.isEmpty() ? QStringLiteral("The files are being posted.")
                                                     : c.WhyNoPost);
    // Once the files are posted the upload button turns to OK, and only that closes.
    EnableOrSayWhy(*cancel_, c.CancelEnabled   ? QString()
                             : c.UploadEnabled ? QStringLiteral("The files have been posted: close with OK.")
                                               : QString::fromLatin1(greyed::kNotWhilePosting));
    // Enter presses the button that can act: Post while the files can go, otherwise
    // "No.  Don't post" (a disabled default would leave Enter doing nothing).
    upload_->setDefault(c.UploadEnabled);
    // If neither button can act, neither is made the default here.
    cancel_->setDefault(!c.UploadEnabled && c.CancelEnabled);
    cancelUpload_->setVisible(c.CancelUploadShown);
    // The reason label and the button that stops a post are never shown together.
    whyNoPost_->setVisible(!c.CancelUploadShown);
    whyNoPost_->setText(c.WhyNoPost);
    whichFile_->setText(c.WhichFile);
    status_->setText(c.Status);
    showing_ = false;
}

void frmUpload::Refresh()
{
    ShowState();
    // Lets repaints and clicks through while the calling code is still running. Handlers of this
    // window can therefore start before that code returns, so the controller's state has to be in
    // order before Refresh() is called.
    QCoreApplication::processEvents();
}

void frmUpload::Upload()
{
    // Stays false if Upload_Click() throws before it returns, so the window is not closed as
    // accepted after a failure.
    bool close = false;
    {
        // The inner block ends the busy pointer before the controls are updated and the window may
        // close.
        const BusyPointerScope busy;
        RunGuarded(ui_.prompter(), kUploadWindowTitle, [&] { close = controller_->Upload_Click(); });
    }
    ShowState();
    if (close)
        done(QDialog::Accepted);
}

void frmUpload::Save()
{
    RunGuarded(ui_.prompter(), kUploadWindowTitle, [&] { controller_->SaveSettings(); });
}

// Asked here as well as in reject(), so that a refused close is ignored before QDialog handles it.
void frmUpload::closeEvent(QCloseEvent* event)
{
    if (!controller_->MayClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);  // through reject(), which saves
}

void frmUpload::reject()
{
    // Escape comes straight here without a close event, so the test is needed again. A refusal
    // saves nothing and leaves the window open.
    if (!controller_->MayClose())
        return;
    Save();
    QDialog::reject();
}

}  // namespace qm
