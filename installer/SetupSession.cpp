/*
 * Holds an installation from the command line to the exit status. Open() must come first: it picks
 * the prefix, opens and checks the package and reads the title, and the caption, welcome and error
 * texts draw on what it stored. StepPrefix can then move the choice to another writable folder.
 * After the run, the outcome and the final run state decide which further program is offered and
 * which status the process returns.
 */
#include "installer/SetupSession.h"

#include "installer/DrtCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <unistd.h>

namespace qm {

namespace {

// Finishes the sentence that both missing component texts in CompletionOffers leave open, which is
// why it starts with a space and in mid-sentence.
const char kSetupOfferTail[] =
    " installation program now, make sure you are connected to the internet and then click OK.  To abort, click "
    "Cancel.";

Message SetupOfferBox(const QString& text)
{
    return Message{QStringLiteral("Installation"), text, MsgIcon::Question, MsgButtons::OKCancel, 1};
}

}  // namespace

SetupCommandLine SetupCommandLine::Parse(const QStringList& arguments)
{
    SetupCommandLine line;
    QString rest;
    // An option that needs a value but comes last is not taken as an option; it falls through to
    // the rest like an unknown word.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--prefix") && i + 1 < arguments.size())
            line.prefix = arguments[++i];
        else if (argument == QLatin1String("--package") && i + 1 < arguments.size())
            line.package = arguments[++i];
        else if (argument == QLatin1String("--unattended"))
            line.unattended = true;
        else
            rest += argument;
    }
    // The leftover words are joined without spaces, so "-" and "d" given apart still read as "-d".
    // Only the start counts: "x -d" becomes "x-d" and does not turn diagnostics on.
    rest.remove(QRegularExpression(QStringLiteral("\\s")));
    line.diagnostic = rest.startsWith(QLatin1String("-d"), Qt::CaseInsensitive) || rest.startsWith(QLatin1Char('?'));
    return line;
}

LocalPrefixCandidates::LocalPrefixCandidates(const QString& given)
{
    // Each case yields exactly one candidate. A given folder is made absolute against the current
    // directory at once, so a later change of directory cannot move it.
    if (!given.isEmpty())
        candidates_ << QDir::cleanPath(QDir(given).absolutePath());
    else if (::geteuid() == 0)
        candidates_ << QStringLiteral("/opt/quillmark");
    else
        candidates_ << QDir::homePath() + QStringLiteral("/.local");
}

bool LocalPrefixCandidates::Suitable(const QString& folder) const
{
    // The folder itself when it exists, else the nearest folder above it, which the
    // missing levels would be made in.
    QFileInfo info(folder);
    // For /opt/quillmark with only /opt present, /opt is the folder tested. A plain file in the
    // path ends the climb and fails isDir(). The root is its own parent, so the comparison keeps
    // the loop from running forever.
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath())
            return false;
        info = QFileInfo(parent);
    }
    return info.isDir() && info.isWritable();
}

SetupSession::SetupSession(const SetupCommandLine& commandLine, const PrefixCandidates& candidates,
                           EscapeSources& sources, const QString& installerPath)
    : commandLine_(commandLine), candidates_(candidates), sources_(sources), installerPath_(installerPath)
{}

SetupSession::Opening SetupSession::Open()
{
    // The first suitable candidate becomes the prefix, and a second one only sets morePrefixes_
    // and ends the search. Since prefix_ is not cleared here, a repeated call would count the
    // first candidate as a further one; call this once per session.
    for (const QString& candidate : candidates_.Candidates()) {
        if (!candidates_.Suitable(candidate))
            continue;
        if (!prefix_.isEmpty()) {
            morePrefixes_ = true;
            break;
        }
        prefix_ = candidate;
    }
    if (prefix_.isEmpty())
        return Opening::NoPrefix;
    const QString package = commandLine_.package.isEmpty() ? installerPath_ : commandLine_.package;
    // The whole script is walked before the run, so that a cut or damaged download is
    // refused before anything is written.
    if (!reader_.OpenPackage(package) || reader_.OpenScript() != 1 || !readTitle() || !reader_.CheckRecords()) {
        // The chain of tests stops at the first failure, so the reader's last error belongs to
        // that step. A wrong record where the title should be may leave no error text, and then
        // the fixed wording is used.
        diagnosis_ = reader_.LastError().ToQString();
        if (diagnosis_.isEmpty())
            diagnosis_ = QStringLiteral("Missing Application Title");
        return Opening::Corrupt;
    }
    reader_.setRemoving(removing());
    // Diagnostic mode overrides both title flags, so such a run is neither immediate nor
    // invisible. Title flags of 6 set both otherwise, 2 only the first and 4 only the second.
    immediate_ = !commandLine_.diagnostic && (titleFlags_ & 2) != 0;
    invisible_ = !commandLine_.diagnostic && (titleFlags_ & 4) != 0;
    if (provider_.isEmpty())
        provider_ = QStringLiteral("Pellmont");
    return Opening::Ready;
}

bool SetupSession::readTitle()
{
    // The title is read before the script has set a variable, so the list is empty.
    const StringList variables;
    for (;;) {
        ZelString text;
        const int command = reader_.ReadRecord(text, variables, sources_);
        // Provider records may come before the title, and the last one wins. Any other command
        // ahead of the title makes the package count as corrupt.
        if (command == drt::DRT_PROVIDER) {
            provider_ = text.ToQString();
            title_.clear();
            continue;
        }
        if (command != drt::DRT_TITLE)
            return false;
        title_ = text.ToQString();
        // The four flag bytes follow the title text directly and must be consumed here, low byte
        // first: 06 00 00 00 gives 6. The top byte is widened to unsigned before its shift, since
        // 0x80 shifted by 24 does not fit an int.
        unsigned char flags[4] = {};
        try {
            reader_.ReadExact(flags, 4);
        } catch (const ZelString&) {
            return false;
        }
        titleFlags_ = flags[0] | (flags[1] << 8) | (flags[2] << 16) | (static_cast<std::uint32_t>(flags[3]) << 24);
        return true;
    }
}

bool SetupSession::StepPrefix(int direction)
{
    const QStringList all = candidates_.Candidates();
    // The direction must not be 0, or the index would never move. Unsuitable folders are skipped:
    // from A in A, B, C with B not writable, +1 lands on C. When nothing suitable lies that way,
    // prefix_ stays as it was.
    for (qsizetype i = all.indexOf(prefix_) + direction; i >= 0 && i < all.size(); i += direction) {
        if (candidates_.Suitable(all[i])) {
            prefix_ = all[i];
            return true;
        }
    }
    return false;
}

QString SetupSession::WindowTitle(const QString& version) const
{
    // A version of " 1.2 " adds " Vn. 1.2" to the file name; a blank one adds nothing.
    QString caption = QFileInfo(installerPath_).fileName();
    if (!version.trimmed().isEmpty())
        caption += QStringLiteral(" Vn. ") + version.trimmed();
    return caption + QStringLiteral(". Pellmont");
}

QStringList SetupSession::WelcomeLines() const
{
    const QString first = removing() ? QStringLiteral("This application will remove: %1 from your computer.")
                                     : QStringLiteral("This application will install: %1 on your computer.");
    return {first.arg(title_), QStringLiteral("If you wish to proceed, click OK."),
            QStringLiteral("Otherwise click Cancel.")};
}

Message SetupSession::CorruptMessage() const
{
    // Must choose the file the same way as Open(), so that the message names the package that
    // failed.
    const QString module = commandLine_.package.isEmpty() ? installerPath_ : commandLine_.package;
    return Message{QStringLiteral("Corrupt Download File."),
                   QStringLiteral("This download file is corrupt.\r\nPlease contact your supplier with the following "
                                  "diagnostic information:\r\n\r\nModule name: ")
                       + module + QStringLiteral("\r\nDiagnostics:") + diagnosis_,
                   MsgIcon::Exclamation, MsgButtons::OK, 1};
}

Message SetupSession::NoPrefixMessage() const
{
    return Message{QStringLiteral("No Install Drive"),
                   QStringLiteral("This application can only install the application to a folder you can write "
                                  "to.\r\n\r\n  None of these folders can be written to: ")
                       + candidates_.Candidates().join(QStringLiteral(", "))
                       + QStringLiteral(".\r\n  Name a writable folder with --prefix FOLDER, for example ")
                       + QDir::homePath() + QStringLiteral("/.local."),
                   MsgIcon::Exclamation, MsgButtons::OK, 1};
}

// Gives at most one offer. Missing components come before the next program, which is then not
// offered at all. Each offer pairs its question with the program to open.
std::vector<CompletionOffer> SetupSession::CompletionOffers(RunState state) const
{
    std::vector<CompletionOffer> offers;
    if (commandLine_.diagnostic || state == RunState::Stopped)
        return offers;
    const RunOutcome& o = outcome_;
    if (o.missingCount > 0) {
        const bool one = o.missingCount == 1;
        QString text;
        // An abandoned run is told that it cannot complete, the other that it completed but may
        // not work. Both name the dependency program and end just where the shared tail takes
        // over.
        if (o.abandon) {
            text = QStringLiteral(
                       "The installation program you downloaded cannot complete because your computer does "
                       "not have ")
                   + (one ? QStringLiteral("an up to date copy of the following component: ")
                          : QStringLiteral("up to date copies of one or more of the following components:\r\n"))
                   + o.missingList
                   + QStringLiteral(
                       "\r\n\r\nThe following installation program can be used to install these missing "
                       "components:\r\n")
                   + o.dependencyProgram + QStringLiteral("\r\n\r\nTo download this ");
        } else {
            text = QStringLiteral("Installation completed but ")
                   + (one ? QStringLiteral("the following component is missing or out of date on your computer: ")
                                + o.missingList + QStringLiteral("\r\n\r\nWithout this component")
                          : QStringLiteral("one or more of the following components are missing or out of date on your "
                                           "computer:\r\n")
                                + o.missingList + QStringLiteral("\r\n\r\nWithout these components"))
                   + QStringLiteral(
                       " the application probably won't function correctly.  To install the missing "
                       "components you need to run the following additional installation program:\r\n")
                   + o.dependencyProgram + QStringLiteral("\r\n\r\nTo download this additional");
        }
        offers.push_back({SetupOfferBox(text + QLatin1String(kSetupOfferTail)), o.dependencyProgram});
        return offers;
    }
    if (!o.nextProgram.isEmpty()) {
        offers.push_back(
            {SetupOfferBox(QStringLiteral("To complete installation, you now need to run the following installation "
                                          "program:\n")
                           + o.nextProgram
                           + QStringLiteral("\n\nTo run this installation program now, make sure you are connected to "
                                            "the internet and then click OK.  To abort, click Cancel.")),
             o.nextProgram});
    }
    return offers;
}

int SetupSession::ExitStatus(Opening opening, RunState state) const
{
    // 2 means the session never opened and 1 that the run did not complete or was abandoned. A
    // completed run with components missing but not abandoned still returns 0.
    if (opening != Opening::Ready)
        return 2;
    return state == RunState::Completed && !outcome_.abandon ? 0 : 1;
}

bool IsOpenableOffer(const QString& program)
{
    // Accepts a web address with a host, or the absolute path of an existing file. Other schemes
    // fall through to the file test and fail there, as do folders and relative names such as
    // "setup.run", even when that file is in the current directory.
    const QUrl url(program, QUrl::StrictMode);
    if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        && !url.host().isEmpty())
        return true;
    const QFileInfo file(program);
    return !program.isEmpty() && QDir::isAbsolutePath(program) && file.exists() && file.isFile();
}

}  // namespace qm
