#pragma once
// The posting of an HTML report's files to the club's web site by FTP: the state of
// the "Results Exported to HTML" window (the produced files, the server settings of
// the chosen connection, the buttons' states and the lines exchanged with the
// server) and the upload itself. The FTP client blocks while it works; the window is
// kept live through UploadView::Refresh, called after every line shown, so the
// director can ask the upload to stop between two files. Passwords are kept through
// the CredentialStore under the connection's key.

#include "program/exports/ConnectionChoice.h"
#include "program/foundation/TypeOptions.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace qm {

class CredentialStore;
class FTPSocket;
class Prompter;
class Registry;

class UploadView {
public:
    virtual ~UploadView() = default;
    // Shows the controller's state and lets pending window messages through.
    virtual void Refresh() = 0;
};

class UploadController : public ConnectionChoice::Progress {
public:
    enum class State { Idle, Sending, StopRequested };

    UploadController(Registry& registry, CredentialStore& credentials, Prompter& prompter, Dialler& dialler,
                     CompType type);
    ~UploadController() override;

    void setView(UploadView* view) { view_ = view; }
    // The FTP server's port (21); tests point it at their own server.
    void setServerPort(ushort port) { port_ = port; }

    // Prepares the window for the produced files (full paths, all selected).
    void Initialise(const QString& infoText, const QStringList& files);
    // The connection-chosen steps with this window's boxes (index -1: none).
    void ChooseConnection(int index);
    void UpdatePostButton();
    bool PasswordsChanged() const;
    void SaveSettings();
    // The Upload button. True when the window is to close (it read "OK").
    bool Upload_Click();
    // The "No.  Don't post" button: saves; the window closes.
    void Cancel_Click() { SaveSettings(); }
    void CancelUpload_Click();
    // The close box is refused while files are being sent.
    bool MayClose() const { return state_ != State::Sending; }
    State UploadState() const { return state_; }

    ConnectionChoice& connection() { return connection_; }

    // The window's contents.
    QString InfoMessage;
    QStringList FileList;
    std::vector<bool> FileSelected;
    QString URL, UserName, Password, FTPAccountName, FTPPassword, RemoteFolder;
    bool PassiveMode = false;
    bool RememberPassword = false;
    QString UploadCaption;
    bool UploadEnabled = false;
    bool CancelEnabled = true;
    bool SettingsEnabled = true;  // the settings frame and the file list
    bool CancelUploadShown = false;
    QString WhyNoPost;
    QString WhichFile;
    QString Status;

    // Progress of the dialler and the FTP client.
    void StatusChange(const QString& text) override;
    void ShowDialling(const QString& activity) override;

private:
    void show(QString* line, const QString& text);
    // Sends one file; false after its failure was shown.
    bool UploadFile(const QString& path, const QString& remoteFolder);
    void DeletePartialFile(const QString& path, const QString& remoteFolder);
    // Logs on and sends the selected files; the final message.
    QString SendFiles(QString* caption);
    void WrapUp(const QString& message, const QString& caption);

    Registry& registry_;
    CredentialStore& credentials_;
    Prompter& prompter_;
    CompType type_;
    ConnectionChoice connection_;
    UploadView* view_ = nullptr;
    ushort port_ = 21;
    State state_ = State::Idle;
    QString loadedPassword_, loadedAccountPassword_;
    std::unique_ptr<FTPSocket> socket_;
    bool logOnFailed_ = false;
    bool storSent_ = false;  // the file's STOR has gone to the server
    bool storing_ = false;   // and the server accepted it: the transfer has begun
};

}  // namespace qm
