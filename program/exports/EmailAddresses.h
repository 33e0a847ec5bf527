#pragma once
// "Results email": how the results e-mail is sent (through the desktop's mail
// program, or directly to a mail server), who receives it (the addresses of a list
// file, every club member, or the members who played), the subject and the text put
// before the report, and the mail account of the chosen connection. Send stores the
// settings and gathers the recipients; the mail password is kept through the
// CredentialStore under the connection's key.

#include "program/exports/ConnectionChoice.h"
#include "program/foundation/TypeOptions.h"

#include <QString>
#include <QStringList>

namespace qm {

class CredentialStore;
class FileChooser;
class Membership;
class Prompter;
class Registry;
class SmtpSender;
class cResult;

struct EmailPlaces {
    Registry& registry;
    CredentialStore& credentials;
    Prompter& prompter;
    Dialler& dialler;
    Membership* membership;  // null: no club database
    const cResult* result;   // the event whose players are gathered; may be null
    CompType type;
    QString defaultDirectory;  // where the list file is looked for first
};

class EmailAddresses {
public:
    enum class Source { FromList, AllMembers, Participants };

    explicit EmailAddresses(const EmailPlaces& places);

    // Prepares the window from the settings; Cancelled until Send succeeds.
    void Initialise();
    // The connection-chosen steps with this window's boxes (index -1: none).
    void ChooseConnection(int index);
    // Marks the blank boxes a sending needs and enables Send.
    void CheckEntries();
    // The list file chooser; a chosen file becomes the list.
    void Browse(FileChooser& chooser);
    // Stores the settings and gathers the recipients; true when the window closes.
    bool Send_Click();
    bool PasswordChanged() const { return tbPassword != loadedPassword_; }
    // Direct sending of the report to the sender's own address: the dial step, the
    // sending, the hang-up; failures are shown here.
    void SendUsingPOP3(const QString& report, SmtpSender& sender);

    QString ListPath() const { return listPath_; }
    ConnectionChoice& connection() { return connection_; }

    // The window's contents.
    bool UsePOP3 = false;
    QString tbMailServer, tbUser, tbPassword, tbSender, tbSubject, tbIntro, tbAddressList;
    bool RememberPassword = false;
    Source source = Source::FromList;
    bool MembersEnabled = false;
    bool NotFoundShown = false;
    bool SendEnabled = false;
    bool MailServerBlank = false, UserBlank = false, SenderBlank = false, SubjectBlank = false;

    bool Cancelled = true;
    QStringList Addresses;

private:
    bool GatherParticipantAddresses();
    void AddPoolAddresses(bool eastWest);
    void AddAddress(const QString& text);
    bool ReadAddressFile();

    EmailPlaces places_;
    ConnectionChoice connection_;
    QString listPath_;
    QString loadedPassword_;
};

}  // namespace qm
