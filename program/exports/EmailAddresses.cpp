/*
 * Holds the contents of the results e-mail window and turns them into stored settings and a list
 * of recipients. Initialise fills the boxes, ChooseConnection refills the account boxes for
 * another connection, and CheckEntries works out from them whether sending is possible. Send_Click
 * stores the choices first and then gathers Addresses from the chosen source; Cancelled turns
 * false only when that succeeds. SendUsingPOP3 is a separate step that uses the boxes as they then
 * stand. General settings lie under the program's key, the mail account under the key of the
 * connection.
 */
#include "program/exports/EmailAddresses.h"

#include "program/exports/SmtpSender.h"
#include "platform/Codec1252.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/foundation/Credentials.h"
#include "program/foundation/Paths.h"
#include "program/foundation/Registry.h"
#include "program/names/Membership.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace qm {

namespace {

const QString& kPop3Password = kPop3PasswordSecret;
const QString kAddressListEmpty = QStringLiteral("Address list empty");
const QString kEmailCrLf = QStringLiteral("\r\n");

// Reads under the program's own key, so the value is shared by all connections, unlike the account
// values that ChooseConnection reads under the connection's key.
QString EmailSetting(Registry& registry, const char* name, const QString& defaultValue)
{
    return registry.GetRegString(Hive::CurrentUser, kProgramKey, QLatin1String(name), defaultValue);
}

void SetEmailSetting(Registry& registry, const char* name, const QString& value)
{
    registry.SetRegString(Hive::CurrentUser, kProgramKey, QLatin1String(name), value);
}

// Empty text gives the null character, which equals none of the letters compared with it, so the
// caller falls through to its last choice.
QChar FirstUpper(const QString& text)
{
    return text.isEmpty() ? QChar() : text.at(0).toUpper();
}

}  // namespace

// The places hold references and bare pointers, so the registry, the credentials, the prompter and
// the rest must outlive this object. The locations are filled here because Initialise selects
// among them.
EmailAddresses::EmailAddresses(const EmailPlaces& places)
    : places_(places), connection_(places.registry, places.dialler)
{
    connection_.FillLocations();
}

void EmailAddresses::Initialise()
{
    Registry& registry = places_.registry;
    Cancelled = true;
    // The last used connection has to be selected first: ChooseConnection loads the account of the
    // index it is given.
    connection_.ChooseLastUsed(places_.type);
    ChooseConnection(connection_.SelectedConnection());
    // Only a stored text beginning with P or p chooses direct sending. With nothing stored the
    // default M leaves it to the desktop's mail program.
    UsePOP3 = FirstUpper(EmailSetting(registry, "Email Type", QStringLiteral("M"))) == u'P';
    listPath_ = EmailSetting(registry, "Email Address File",
                             JoinPath(places_.defaultDirectory, QStringLiteral("EmailAddresses.txt")));
    tbIntro = EmailSetting(registry, "Email Header", QString());
    tbSubject = EmailSetting(registry, "Email Subject", QStringLiteral("Bridge Results"));
    // Both member sources need a club database. Without one the source stays the list file,
    // whatever letter an earlier run stored.
    MembersEnabled = places_.membership && places_.membership->DatabaseMode();
    source = Source::FromList;
    if (MembersEnabled) {
        const QChar stored = FirstUpper(EmailSetting(registry, "Email Address Source", QStringLiteral("F")));
        // P stands for the participants and C for all members; any other letter falls back to the
        // list file. Send_Click writes these same letters, so both places must change together.
        source = stored == u'P' ? Source::Participants : stored == u'C' ? Source::AllMembers : Source::FromList;
    }
    tbAddressList = FileExists(listPath_) ? listPath_ : QString();
    // Comes last because it reads the source, the list path and the boxes set above.
    CheckEntries();
}

void EmailAddresses::ChooseConnection(int index)
{
    connection_.SelectConnection(index);
    const QString key = connection_.ConnectionKey();
    Registry& registry = places_.registry;
    if (key.isEmpty()) {
        tbUser.clear();
        tbPassword.clear();
    } else {
        // The connection's FTP user name serves as the default, so a connection set up only for
        // FTP still offers a user for the mail account.
        const QString ftpUser = registry.GetRegString(Hive::CurrentUser, key, QStringLiteral("FTP User Name"), {});
        tbUser = registry.GetRegString(Hive::CurrentUser, key, QStringLiteral("POP3 User"), ftpUser);
        tbMailServer = registry.GetRegString(Hive::CurrentUser, key, QStringLiteral("POP3 Server"), {});
        tbSender = registry.GetRegString(Hive::CurrentUser, key, QStringLiteral("POP3 Sender"), {});
        tbPassword = connection_.StoredSecret(places_.credentials, kPop3Password);
        // As with the user name, the FTP password stands in when no mail password is stored.
        if (tbPassword.isEmpty())
            tbPassword = connection_.StoredSecret(places_.credentials, QStringLiteral("FTP Password"));
    }
    // The starting point for PasswordChanged. It is taken after the fallback, so an FTP password
    // that was merely offered does not count as changed and Send_Click does not store it a second
    // time as the mail password.
    loadedPassword_ = tbPassword;
    RememberPassword = !tbPassword.isEmpty();
}

void EmailAddresses::CheckEntries()
{
    // A missing list file by itself rules out sending, so the boxes are not examined. The other
    // two sources do not need the file.
    if (source == Source::FromList && !FileExists(listPath_)) {
        NotFoundShown = true;
        SendEnabled = false;
        return;
    }
    NotFoundShown = false;
    const auto blank = [](const QString& text) { return text.trimmed().isEmpty(); };
    SubjectBlank = blank(tbSubject);
    // The account boxes matter only for direct sending; through the desktop's mail program a
    // subject is enough. Text of spaces alone counts as blank.
    MailServerBlank = UsePOP3 && blank(tbMailServer);
    UserBlank = UsePOP3 && blank(tbUser);
    SenderBlank = UsePOP3 && blank(tbSender);
    SendEnabled = !(SubjectBlank || MailServerBlank || UserBlank || SenderBlank);
}

void EmailAddresses::Browse(FileChooser& chooser)
{
    FileRequest request;
    request.title = QStringLiteral("Select email circulation list");
    request.filter = QStringLiteral("Text Files (*.txt)|All Files (*)");
    // The chooser opens in the folder of the present list even when the file itself is gone; the
    // name is filled in only when it still exists.
    request.folder = QFileInfo(listPath_).absolutePath();
    request.fileName = FileExists(listPath_) ? QFileInfo(listPath_).fileName() : QString();
    request.mustExist = true;
    const QString chosen = chooser.choose(request);
    // An empty answer means that nothing was chosen, and the present list stays.
    if (chosen.isEmpty())
        return;
    if (FileExists(chosen))
        listPath_ = chosen;
    tbAddressList = chosen;
    CheckEntries();
}

// The settings are stored before the recipients are gathered, so they are kept even when gathering
// fails and the window stays open. SendEnabled is not tested here; that is left to the caller.
bool EmailAddresses::Send_Click()
{
    Registry& registry = places_.registry;
    SetEmailSetting(registry, "Email Type", UsePOP3 ? QStringLiteral("P") : QStringLiteral("M"));
    connection_.SaveChoice(places_.type);
    const QString key = connection_.ConnectionKey();
    if (!key.isEmpty()) {
        registry.SetRegString(Hive::CurrentUser, key, QStringLiteral("POP3 User"), tbUser);
        registry.SetRegString(Hive::CurrentUser, key, QStringLiteral("POP3 Server"), tbMailServer);
        registry.SetRegString(Hive::CurrentUser, key, QStringLiteral("POP3 Sender"), tbSender);
        // The password is written only when it is to be remembered and differs from the one
        // loaded. Moving the starting point afterwards keeps a second click from storing it again.
        if (RememberPassword && PasswordChanged()) {
            places_.credentials.SetCredential(key, kPop3Password, tbPassword);
            loadedPassword_ = tbPassword;
        }
    }
    SetEmailSetting(registry, "Email Header", tbIntro);
    SetEmailSetting(registry, "Email Subject", tbSubject);
    bool gathered = false;
    switch (source) {
    case Source::Participants:
        SetEmailSetting(registry, "Email Address Source", QStringLiteral("P"));
        gathered = GatherParticipantAddresses();
        break;
    case Source::AllMembers:
        SetEmailSetting(registry, "Email Address Source", QStringLiteral("C"));
        Addresses = places_.membership ? places_.membership->GetAllEmailAddresses() : QStringList();
        gathered = true;
        break;
    case Source::FromList:
        SetEmailSetting(registry, "Email Address Source", QStringLiteral("F"));
        SetEmailSetting(registry, "Email Address File", listPath_);
        gathered = ReadAddressFile();
        break;
    }
    if (gathered)
        Cancelled = false;
    return gathered;
}

bool EmailAddresses::GatherParticipantAddresses()
{
    Addresses.clear();
    if (places_.result && places_.membership) {
        // The second pool is walked only for a forced Mitchell. Someone met in both is still
        // listed once, since AddAddress drops repeats.
        AddPoolAddresses(false);
        if (places_.result->competition().ForcedMitchell())
            AddPoolAddresses(true);
    }
    if (Addresses.isEmpty()) {
        // Having nobody to write to counts as a failure, so Send_Click returns false and another
        // source can be chosen.
        places_.prompter.warn(kAddressListEmpty, QStringLiteral("None of the participants have email addresses"));
        return false;
    }
    return true;
}

void EmailAddresses::AddPoolAddresses(bool eastWest)
{
    const bool individual = places_.result->competition().Individual();
    for (const CompetitorPtr& competitor : places_.result->GetPool(eastWest).items()) {
        if (!competitor)
            continue;
        AddAddress(places_.membership->GetEmailAddress(competitor->Player1ID()));
        // In an individual event a competitor is one person, so there is no second player to look
        // up.
        if (!individual)
            AddAddress(places_.membership->GetEmailAddress(competitor->Player2ID()));
    }
}

void EmailAddresses::AddAddress(const QString& text)
{
    const QString address = text.trimmed();
    if (address.isEmpty())
        return;
    // Addresses differing only in upper and lower case count as the same; the spelling met first
    // is kept, and so is the order of meeting.
    for (const QString& present : Addresses) {
        if (present.compare(address, Qt::CaseInsensitive) == 0)
            return;
    }
    Addresses << address;
}

bool EmailAddresses::ReadAddressFile()
{
    Addresses.clear();
    QString text;
    try {
        // The file is decoded as Windows-1252, in which one byte is one character.
        text = cp1252::Decode(ReadWholeFile(listPath_, 16 * 1024 * 1024));
    } catch (const Error& e) {
        places_.prompter.warn(QStringLiteral("Cannot open address list"),
                              QStringLiteral("Failed to open file") + kEmailCrLf + listPath_ + QStringLiteral(":")
                                  + kEmailCrLf + kEmailCrLf + e.description());
        return false;
    }
    // The pair comes first in the pattern so that a Windows line end is taken as one break. Files
    // with a lone CR or LF are split too.
    static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : text.split(kLineEnd)) {
        const QString address = line.trimmed();
        // Blank lines and lines beginning with an apostrophe are passed over, so an entry can be
        // put out of use without deleting it.
        if (!address.isEmpty() && !address.startsWith(u'\''))
            Addresses << address;
    }
    if (Addresses.isEmpty()) {
        places_.prompter.warn(kAddressListEmpty,
                              QStringLiteral("No email addresses found in file") + kEmailCrLf + listPath_);
        return false;
    }
    return true;
}

void EmailAddresses::SendUsingPOP3(const QString& report, SmtpSender& sender)
{
    // Nothing is sent when the dial step returns false, and no further message is shown here.
    if (!connection_.DialStep(places_.prompter, nullptr))
        return;
    const SmtpMessage message{tbMailServer, tbUser.trimmed(), tbPassword.trimmed(), tbSender, tbIntro, report};
    QString failure;
    const SmtpSender::Outcome outcome = sender.Send(message, &failure);
    // The line is dropped before any warning appears, so it is not held open while a message box
    // waits for an answer. It is dropped only if it was dialled.
    if (connection_.HangUpAfterPosting() && connection_.Dialled())
        connection_.HangUp();
    if (outcome == SmtpSender::Outcome::LogOnFailed)
        places_.prompter.warn(QStringLiteral("Failed to log on to mail server"), failure);
    else if (outcome == SmtpSender::Outcome::SendFailed)
        places_.prompter.warn(QStringLiteral("Failed to send message"), failure);
}

}  // namespace qm
