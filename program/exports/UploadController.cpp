/*
 * Drives one posting from the stored settings to the final status line. Initialise fills the
 * window's state and, through ChooseConnection, loads the server settings kept under the chosen
 * connection's key. Upload_Click then dials, runs SendFiles and lets WrapUp close the connection,
 * settle the phone call and restore the buttons. UploadCaption gives the button its meaning: it
 * posts until a run has succeeded, then reads "OK", saves and closes. Progress lines go through
 * show, whose Refresh lets window messages in, so CancelUpload_Click can change state_ while
 * SendFiles is still in its loop.
 */
#include "program/exports/UploadController.h"

#include "components/ftpsocket/FTPSocket.h"
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "program/foundation/Credentials.h"
#include "program/foundation/Registry.h"

#include <algorithm>

namespace qm {

namespace {

const QString kUploadOk = QStringLiteral("OK");
const QString& kFtpPassword = kFtpPasswordSecret;
const QString& kFtpAccountPassword = kFtpAccountPasswordSecret;

// The part of a path after its last ":", "\" or "/".
QString UploadBareName(const QString& path)
{
    // Without a separator cut stays -1 and mid(0) returns the whole path. In "C:\web\r.htm" the
    // last ":" is at 1 and the last "\" at 6, so the text from 7 on, "r.htm", is returned.
    qsizetype cut = -1;
    for (const QChar separator : {u':', u'\\', u'/'})
        cut = std::max(cut, path.lastIndexOf(separator));
    return path.mid(cut + 1);
}

}  // namespace

UploadController::UploadController(Registry& registry, CredentialStore& credentials, Prompter& prompter,
                                   Dialler& dialler, CompType type)
    : registry_(registry), credentials_(credentials), prompter_(prompter), type_(type), connection_(registry, dialler)
{
    UploadCaption = QStringLiteral("Post On Web");
}

// Defined here, where FTPSocket is a complete type; the header just declares it, and the
// unique_ptr could not delete it there.
UploadController::~UploadController() = default;

void UploadController::Initialise(const QString& infoText, const QStringList& files)
{
    PassiveMode = registry_.GetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("Passive mode"), 0) != 0;
    InfoMessage = infoText;
    CancelEnabled = true;
    UploadCaption = QStringLiteral("Post On Web");
    WhichFile.clear();
    Status.clear();
    CancelUploadShown = false;
    connection_.FillLocations();
    FileList = files;
    // Runs parallel to FileList, index for index. It must be filled before ChooseConnection below,
    // which ends in UpdatePostButton and looks there for a selected file.
    FileSelected.assign(static_cast<std::size_t>(files.size()), true);
    connection_.ChooseLastUsed(type_);
    ChooseConnection(connection_.SelectedConnection());
}

void UploadController::ChooseConnection(int index)
{
    connection_.SelectConnection(index);
    const QString key = connection_.ConnectionKey();
    // With no key the boxes are emptied, so that the settings of the connection chosen before
    // cannot be posted with or saved under another.
    if (key.isEmpty()) {
        URL.clear();
        RemoteFolder.clear();
        UserName.clear();
        Password.clear();
        FTPAccountName.clear();
        FTPPassword.clear();
    } else {
        // Offered as the default FTP user name, for a dial-up connection that has none stored yet.
        const QString defaultUser = connection_.IsDialUp() ? connection_.dialler().ConnectionUserName() : QString();
        URL = registry_.GetRegString(Hive::CurrentUser, key, QStringLiteral("FTP Target"), {});
        RemoteFolder = registry_.GetRegString(Hive::CurrentUser, key, QStringLiteral("FTP Remote Folder"), {});
        UserName = registry_.GetRegString(Hive::CurrentUser, key, QStringLiteral("FTP User Name"), defaultUser);
        FTPAccountName = registry_.GetRegString(Hive::CurrentUser, key, QStringLiteral("FTP Account Name"), {});
        Password = connection_.StoredSecret(credentials_, kFtpPassword);
        FTPPassword = connection_.StoredSecret(credentials_, kFtpAccountPassword);
    }
    // Copies of the passwords as loaded: PasswordsChanged compares the boxes with them, so they
    // must be renewed whenever the boxes are loaded or saved.
    loadedPassword_ = Password;
    loadedAccountPassword_ = FTPPassword;
    RememberPassword = !Password.isEmpty() || !FTPPassword.isEmpty();
    UpdatePostButton();
}

void UploadController::UpdatePostButton()
{
    // The first unmet condition gives the reason shown, in the order files, address, user name.
    // WhyNoPost is empty exactly when the button is enabled; a missing password does not disable
    // it.
    UploadEnabled = false;
    if (std::find(FileSelected.begin(), FileSelected.end(), true) == FileSelected.end())
        WhyNoPost = QStringLiteral("No files selected for posting.");
    else if (URL.isEmpty())
        WhyNoPost = QStringLiteral("FTP Address required to post files.");
    else if (UserName.isEmpty())
        WhyNoPost = QStringLiteral("User name required to post files.");
    else {
        UploadEnabled = true;
        WhyNoPost.clear();
    }
}

bool UploadController::PasswordsChanged() const
{
    return Password != loadedPassword_ || FTPPassword != loadedAccountPassword_;
}

void UploadController::SaveSettings()
{
    // The choice is saved even when no connection has a key; the settings after the test need one.
    // Passive mode alone goes under the program's key and so is shared by all connections.
    connection_.SaveChoice(type_);
    const QString key = connection_.ConnectionKey();
    if (key.isEmpty())
        return;
    registry_.SetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("Passive mode"), PassiveMode ? 1 : 0);
    registry_.SetRegString(Hive::CurrentUser, key, QStringLiteral("FTP Target"), URL);
    registry_.SetRegString(Hive::CurrentUser, key, QStringLiteral("FTP Remote Folder"), RemoteFolder);
    registry_.SetRegString(Hive::CurrentUser, key, QStringLiteral("FTP User Name"), UserName);
    registry_.SetRegString(Hive::CurrentUser, key, QStringLiteral("FTP Account Name"), FTPAccountName);
    // Both passwords are written even if one changed, and the loaded copies follow, so a second
    // save without edits leaves the store alone.
    if (RememberPassword && PasswordsChanged()) {
        credentials_.SetCredential(key, kFtpPassword, Password);
        credentials_.SetCredential(key, kFtpAccountPassword, FTPPassword);
        loadedPassword_ = Password;
        loadedAccountPassword_ = FTPPassword;
    }
}

void UploadController::show(QString* line, const QString& text)
{
    *line = text;
    // There may be no view yet. With one, Refresh can run the controller's own click handlers
    // before it returns, so a caller has to leave the state consistent before showing a line.
    if (view_)
        view_->Refresh();
}

void UploadController::StatusChange(const QString& text)
{
    show(&Status, text);
}

void UploadController::ShowDialling(const QString& activity)
{
    show(&WhichFile, activity);
}

void UploadController::CancelUpload_Click()
{
    // A click outside a run is ignored. The request is noted here and acted on by SendFiles before
    // it takes the next file.
    if (state_ == State::Sending)
        state_ = State::StopRequested;
}

bool UploadController::Upload_Click()
{
    // After a successful run the same button closes the window. False below covers success as well
    // as failure: the window then stays open to show the result.
    if (UploadCaption == kUploadOk) {
        SaveSettings();
        return true;
    }
    state_ = State::Sending;
    SettingsEnabled = false;
    CancelEnabled = false;
    UploadEnabled = false;
    // SendFiles turns this copy into "OK" when all the chosen files are posted; on a failure or a
    // stop it still holds the old caption, so the button posts again.
    QString caption = UploadCaption;
    if (!connection_.DialStep(prompter_, this)) {
        WrapUp(QStringLiteral("Dial-up Failure"), caption);
        return false;
    }
    CancelUploadShown = true;
    logOnFailed_ = false;
    const QString message = SendFiles(&caption);
    // SendFiles has by now warned, dropped the socket and hung up where asked. WrapUp is passed
    // over because it would blank Status with the empty message and could raise its phone line
    // warnings.
    if (logOnFailed_) {
        // Back to idle; the status keeps the last line the server sent.
        CancelUploadShown = false;
        WhichFile.clear();
        SettingsEnabled = CancelEnabled = UploadEnabled = true;
        state_ = State::Idle;
        if (view_)
            view_->Refresh();
        return false;
    }
    WrapUp(message, caption);
    return false;
}

QString UploadController::SendFiles(QString* caption)
{
    socket_ = std::make_unique<FTPSocket>();
    socket_->setPort(port_);
    QObject::connect(socket_.get(), &FTPSocket::Sent, [this](const QString& text) {
        // Notes that a STOR has gone out, so that the next line received is taken as the answer to
        // it.
        storSent_ = storSent_ || text.startsWith(QLatin1String("STOR "));
        show(&Status, "> " + text);
    });
    QObject::connect(socket_.get(), &FTPSocket::Received, [this](const QString& text) {
        // Only a server that took the STOR (125 or 150) can hold a partial file; one that
        // refused it still holds whatever page was there before.
        if (storSent_ && !storing_) {
            // Cleared so that one reply alone is judged: after "STOR r.htm" a "150" sets storing_,
            // a "550" leaves it false, and the "226" that ends the transfer is not examined.
            storSent_ = false;
            storing_ = text.startsWith(QLatin1String("125")) || text.startsWith(QLatin1String("150"));
        }
        show(&Status, "< " + text);
    });
    QObject::connect(socket_.get(), &FTPSocket::DiagnosticMessage,
                     [this](const QString& text) { show(&Status, "! " + text); });
    // Name and password are replaced independently: an account name with an empty account password
    // logs on with the ordinary password.
    const QString logOnName = FTPAccountName.isEmpty() ? UserName : FTPAccountName;
    const QString logOnPassword = FTPPassword.isEmpty() ? Password : FTPPassword;
    Status.clear();
    show(&WhichFile, QStringLiteral("Logging on to FTP server"));
    try {
        socket_->Open(URL, logOnName, logOnPassword);
    } catch (const Error& e) {
        if (connection_.HangUpAfterPosting() && connection_.Dialled()) {
            show(&WhichFile, QStringLiteral("Hanging up call"));
            connection_.HangUp();
        }
        prompter_.warn(QStringLiteral("Failed to log on to ftp server"), e.description());
        socket_.reset();
        logOnFailed_ = true;
        return QString();
    }
    int posted = 0;
    for (qsizetype i = 0; i < FileList.size(); ++i) {
        // Files already posted stay on the server. A request made during the last file finds no
        // further check, and the run counts as complete.
        if (state_ == State::StopRequested)
            return QStringLiteral("User aborted upload");
        if (!FileSelected[static_cast<std::size_t>(i)])
            continue;
        Status.clear();
        show(&WhichFile, QStringLiteral("Posting ") + UploadBareName(FileList[i]));
        // The first failure ends the run. The socket is left open on this return, as on a stop,
        // for WrapUp to close.
        if (!UploadFile(FileList[i], RemoteFolder)) {
            const QString failed = QStringLiteral("File transmission error");
            show(&Status, failed);
            return failed;
        }
        ++posted;
    }
    *caption = kUploadOk;
    return QString::number(posted) + (posted == 1 ? QStringLiteral(" file") : QStringLiteral(" files"))
           + QStringLiteral(" posted to the web.");
}

bool UploadController::UploadFile(const QString& path, const QString& remoteFolder)
{
    Status.clear();
    show(&WhichFile, QStringLiteral("Uploading ") + UploadBareName(path));
    socket_->setPassiveMode(PassiveMode);
    // Reset for each file. If storing_ were left true by the previous file, a STOR the server
    // refused would look like a partial transfer, and DeletePartialFile would remove the page
    // already there.
    storSent_ = storing_ = false;
    try {
        // The client stores the file under its bare name.
        socket_->SendFile(path, remoteFolder);
        return true;
    } catch (const Error& e) {
        if (storing_)
            DeletePartialFile(path, remoteFolder);
        prompter_.warn(QStringLiteral("Upload failed."), e.description());
        show(&Status, e.description());
        return false;
    }
}

// A file cut short on the server would be served under its real name: it is deleted
// while the control connection still answers. A failure here changes nothing.
void UploadController::DeletePartialFile(const QString& path, const QString& remoteFolder)
{
    // Builds the name the file was stored under: "web" and "r.htm" give "web/r.htm", "web/" gets
    // no second slash, and an empty folder leaves the bare name.
    QString remote = remoteFolder;
    if (!remote.isEmpty() && !remote.endsWith(u'\\') && !remote.endsWith(u'/'))
        remote += u'/';
    remote += UploadBareName(path);
    // An FTP command ends at its line end, so a name containing one would be cut there and its
    // remainder read as another command; such a file is left alone.
    if (!socket_->Connected() || remote.contains(u'\r') || remote.contains(u'\n') || remote.contains(QChar(0)))
        return;
    try {
        socket_->Execute(QStringLiteral("DELE ") + remote);
    } catch (const Error&) {  // the connection is gone: nothing more can be done
    }
}

void UploadController::WrapUp(const QString& message, const QString& caption)
{
    CancelUploadShown = false;
    // Null when dialling failed, since SendFiles was not reached.
    if (socket_) {
        socket_->Close();  // never fails
        socket_.reset();
    }
    show(&WhichFile, QString());
    const QString stillOpen = QStringLiteral("Phone line still open");
    // Four cases: a call made here is hung up or, if that was not asked for, the director is
    // reminded of it; a hang-up asked for without such a call gets an explanation; otherwise
    // nothing is said.
    if (connection_.Dialled()) {
        if (connection_.HangUpAfterPosting()) {
            show(&Status, QStringLiteral("Hanging up call"));
            try {
                connection_.HangUp();
            } catch (const Error&) {  // the call is the dialler's business now
            }
        } else {
            prompter_.ask(stillOpen, QStringLiteral("WARNING: Phone call still connected."), MsgIcon::Information);
        }
    } else if (connection_.HangUpAfterPosting()) {
        prompter_.ask(stillOpen,
                      QStringLiteral("WARNING: Cannot disconnect the call because this program did not ")
                          + QStringLiteral("make the original connection.  Your phone call may still ")
                          + QStringLiteral("be connected."),
                      MsgIcon::Information);
    }
    SettingsEnabled = true;
    UploadCaption = caption;
    // After a success Cancel stays disabled, as Upload_Click left it, and "OK" is the button that
    // saves and closes.
    if (caption != kUploadOk)
        CancelEnabled = true;
    UploadEnabled = true;
    // Set before the last show, because its Refresh may let a close request through and MayClose
    // refuses one while Sending.
    state_ = State::Idle;
    show(&Status, message);
}

}  // namespace qm
