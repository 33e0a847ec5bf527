/*
 * Finds the default data folder and leads data paths out of the program's own folder. CheckCopy is
 * the entry: it tests the path, has the view show the warning once a run, then copies and changes
 * the caller's path. The choice methods answer that warning by setting Destination, copyChosen_
 * and doNotCopy_, which CheckCopy reads when the view returns. Later calls reuse the choice, and
 * the counters add up over all copies.
 */
#include "program/foundation/DataFolders.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "program/foundation/Paths.h"
#include "program/foundation/Text.h"
#include "program/foundation/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

namespace qm {

namespace {

const QString kDataFoldersSource = QStringLiteral("frmProgramFilesWarning");
const QString kCannotLocate = QStringLiteral("Cannot locate folder");

constexpr int kPersonalDocuments = 5;
constexpr int kProgramFilesFolder = 38;
constexpr int kSharedDocuments = 46;

QString Backslashed(QString path)
{
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return path;
}

// The folder in the comparison's form: "\" between folders and one at the end.
QString FolderForm(const QString& folder)
{
    QString form = Backslashed(folder);
    if (!form.isEmpty() && !form.endsWith(QLatin1Char('\\')))
        form += QLatin1Char('\\');
    return form;
}

// Creates a folder with every level above it; raises when that fails.
void MakeFolder(const QString& path)
{
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir())
        throw Error::Runtime(err::PathFileAccessError, kDataFoldersSource);
}

// Copies a file over whatever is at target, never leaving a half-written target.
void CopyOneFile(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(err::PermissionDenied, kDataFoldersSource, in.errorString());
    // An error thrown before commit leaves an existing target as it was.
    AtomicWriter out(target);
    QByteArray chunk;
    while (!(chunk = in.read(64 * 1024)).isEmpty())
        out.write(chunk);
    // An empty chunk means either the end or a read error, so this must be checked before the
    // commit.
    if (in.error() != QFileDevice::NoError)
        throw Error(err::DeviceIOError, kDataFoldersSource, in.errorString());
    out.commit();
}

// Makes target a link with the same (possibly relative) target as the link source.
void CopyLink(const QString& source, const QString& target)
{
    std::error_code error;
    std::filesystem::copy_symlink(QFile::encodeName(source).toStdString(), QFile::encodeName(target).toStdString(),
                                  error);
    if (error)
        throw Error(err::PathFileAccessError, kDataFoldersSource, QString::fromStdString(error.message()));
}

// Shows the hourglass for as long as it lives.
class BusyPointer {
public:
    explicit BusyPointer(ProgramFilesWarningView& owner) : owner_(owner) { set(true); }
    // Runs on every way out of CheckCopy, exceptions included, so the pointer is restored.
    ~BusyPointer() { set(false); }
    void set(bool busy)
    {
        if (busy != busy_)
            owner_.SetBusy(busy);
        busy_ = busy;
    }

private:
    ProgramFilesWarningView& owner_;
    bool busy_ = false;
};

}  // namespace

ProgramFilesWarning::ProgramFilesWarning(const FolderMap& folders, SettingsStore& settings, Prompter& prompter)
    : folders_(folders), settings_(settings), prompter_(prompter)
{
    doNotCopy_ = UserKnows(settings_, kKnowsProgramFilesWarning);
    const QString prefix = GetSpecialFolderPath(folders_, kProgramFilesFolder, false);
    // With no such folder no path can lie within it, so the check is switched off.
    if (prefix.isEmpty()) {
        doNotCopy_ = true;
    } else {
        ProgramFiles = FolderForm(prefix);
    }
    for (const int documents : {kPersonalDocuments, kSharedDocuments}) {
        const QString folder = FolderForm(GetSpecialFolderPath(folders_, documents, false));
        // An empty entry must stay out: every path starts with an empty text, so
        // PathIsWithinProgramFiles would then return false for all of them.
        if (!folder.isEmpty())
            documentsFolders_ << folder;
    }
}

// True for a path below the program folder but not in a documents folder. The first test ignores
// letter case, the second does not.
bool ProgramFilesWarning::PathIsWithinProgramFiles(const QString& path) const
{
    if (ProgramFiles.isEmpty() || !Backslashed(path).startsWith(ProgramFiles, Qt::CaseInsensitive))
        return false;
    // A program installed under the home folder has the documents folders under its
    // prefix: data already there is where a copy would put it, not the program's area.
    const QString form = FolderForm(path);
    return std::none_of(documentsFolders_.cbegin(), documentsFolders_.cend(),
                        [&form](const QString& documents) { return form.startsWith(documents); });
}

// Falls back step by step: shared documents unless personal is set, then the user's documents,
// then the folder map's own Bridge folder.
QString DefaultDataFolder(const FolderMap& folders, bool personal)
{
    if (!personal) {
        const QString shared = GetSpecialFolderPath(folders, kSharedDocuments, true);
        if (!shared.isEmpty())
            return JoinPath(shared, QStringLiteral("Bridge"));
    }
    const QString documents = GetSpecialFolderPath(folders, kPersonalDocuments, true);
    if (documents.isEmpty())
        return folders.path(Folder::BridgeDocuments);
    return JoinPath(documents, QStringLiteral("Bridge"));
}

QString ProgramFilesWarning::GetQuillmarkDefaultDataDirectory(bool personal) const
{
    return DefaultDataFolder(folders_, personal);
}

// On failure the flags keep their values, so the doNotCopy_ that CheckCopy set before the warning
// still stops the copy.
bool ProgramFilesWarning::CopyToMy()
{
    Destination = GetSpecialFolderPath(folders_, kPersonalDocuments, true);
    if (Destination.isEmpty()) {
        prompter_.ask(kCannotLocate, QStringLiteral("Unable to locate My Documents folder."), MsgIcon::Exclamation);
        return false;
    }
    copyChosen_ = true;
    doNotCopy_ = false;
    return true;
}

bool ProgramFilesWarning::CopyToShared()
{
    Destination = GetSpecialFolderPath(folders_, kSharedDocuments, true);
    if (Destination.isEmpty()) {
        const MsgAnswer answer = prompter_.ask(
            kCannotLocate,
            QStringLiteral("Unable to locate shared documents folder.  Would you like to copy your files into your "
                           "My Documents folder?"),
            MsgIcon::None, MsgButtons::OKCancel);
        // Accepting the offer counts as success only if the personal folder is found too.
        return answer == MsgAnswer::OK && CopyToMy();
    }
    copyChosen_ = true;
    doNotCopy_ = false;
    return true;
}

void ProgramFilesWarning::DontCopy()
{
    copyChosen_ = false;
    doNotCopy_ = true;
}

void ProgramFilesWarning::DontAsk()
{
    // Comes first, so the answer holds for this run even if saving it fails.
    DontCopy();
    try {
        SetUserKnows(settings_, kKnowsProgramFilesWarning);
    } catch (const Error&) {
        // Not remembered: the director is asked again next run, nothing is lost.
    }
}

// Returns true when path was changed to the new place, false when the caller should go on with the
// path it gave. name is the place below Destination and may use either separator.
bool ProgramFilesWarning::CheckCopy(ProgramFilesWarningView& owner, QString& path, const QString& name)
{
    if (doNotCopy_ || !PathIsWithinProgramFiles(path))
        return false;
    const QString relative = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(path);

    // Nothing exists to copy, so the path is redirected without asking: to the folder chosen
    // earlier, or else to the shared documents.
    if (!info.exists()) {
        if (Destination.isEmpty())
            Destination = GetSpecialFolderPath(folders_, kSharedDocuments, true);
        if (Destination.isEmpty())
            return false;
        FinalPath = JoinPath(Destination, relative);
        path = FinalPath;
        return true;
    }

    if (!copyChosen_) {
        doNotCopy_ = true;  // asked once a run, whatever the answer
        owner.ShowWarning(*this);
    }
    // Still true unless CopyToMy or CopyToShared succeeded, so closing the warning without a
    // choice means no copy.
    if (doNotCopy_)
        return false;

    // For a folder this is the copy itself; for a single file it is the folder that receives the
    // file.
    FinalPath = JoinPath(Destination, relative);
    BusyPointer busy(owner);
    if (info.isDir()) {
        // Failures inside the tree are counted but do not keep the path from changing.
        CopyTree(path, FinalPath);
    } else if (!CopySingleFile(owner, path)) {
        return false;
    }
    path = FinalPath;
    return true;
}

// Copies the wanted file first, with questions and retries, then the rest of its folder without
// any. A false result leaves the caller's path unchanged.
bool ProgramFilesWarning::CopySingleFile(ProgramFilesWarningView& owner, const QString& source)
{
    try {
        MakeFolder(FinalPath);
    } catch (const Error& e) {
        // The hourglass is taken off while a question is open and put back after it. These calls
        // come in pairs, so the state BusyPointer remembers stays right.
        owner.SetBusy(false);
        prompter_.ask(QStringLiteral("Failed to create folder"), e.description(), MsgIcon::Exclamation);
        owner.SetBusy(true);
        return false;
    }
    const QString target = JoinPath(FinalPath, FileNameOf(source));
    if (QFileInfo::exists(target)) {
        const MsgAnswer answer = prompter_.ask(
            QStringLiteral("Target file already exists"),
            QStringLiteral("The file:\n") + target + QStringLiteral("\nalready exists.  Do you want to overwrite it?"),
            MsgIcon::Question, MsgButtons::YesNo);
        if (answer != MsgAnswer::Yes) {
            Count(AlreadyExisted);
            return false;
        }
    }
    // Repeats until the copy succeeds or the user declines another try.
    for (;;) {
        try {
            CopyOneFile(source, target);
            break;
        } catch (const Error& e) {
            owner.SetBusy(false);
            const MsgAnswer answer =
                prompter_.ask(QStringLiteral("Cannot copy file"),
                              QStringLiteral("Failed to copy file:\n") + source + QStringLiteral("\nTo: ") + target
                                  + QStringLiteral("\n\nReason for error: ") + e.description()
                                  + QStringLiteral("\n\nDo you wish to retry?"),
                              MsgIcon::Question, MsgButtons::YesNo);
            owner.SetBusy(true);
            if (answer != MsgAnswer::Yes) {
                Count(CopyFailures);
                return false;
            }
        }
    }
    Count(TotalFilesCopied);
    // CopyTree skips this file; otherwise it would find the fresh copy at the target and count it
    // as one that already existed.
    alreadyCopied_ = QFileInfo(source).absoluteFilePath();
    CopyTree(FolderOf(source), FinalPath);
    return true;
}

// Copies a folder level by level without overwriting anything. If the target folder cannot be
// made, that is one failure and everything below it is skipped; a file that fails is counted and
// the loop goes on.
void ProgramFilesWarning::CopyTree(const QString& source, const QString& target)
{
    try {
        MakeFolder(target);
    } catch (const Error&) {
        Count(CopyFailures);
        return;
    }
    // The whole listing is taken before anything is copied.
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // Dot names are passed over uncounted, although the Hidden filter lists them.
        if (entry.fileName().startsWith(QLatin1Char('.')) || entry.absoluteFilePath() == alreadyCopied_)
            continue;
        const QString destination = JoinPath(target, entry.fileName());
        // A link is copied as the link itself, never followed: a folder link may lead
        // back into the tree. Pipes, sockets and devices are not data files.
        const bool link = entry.isSymLink();
        if (!link && !entry.isDir() && !entry.isFile())
            continue;
        if (!link && entry.isDir()) {
            CopyTree(entry.filePath(), destination);
        } else if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink()) {
            // exists() follows links and is false for a broken one, so the link test is needed to
            // notice it.
            Count(AlreadyExisted);
        } else {
            try {
                if (link)
                    CopyLink(entry.filePath(), destination);
                else
                    CopyOneFile(entry.filePath(), destination);
                Count(TotalFilesCopied);
            } catch (const Error&) {
                Count(CopyFailures);
            }
        }
    }
}

void ProgramFilesWarning::Count(qint16& counter)
{
    // A count that would pass 16 bits stays at its largest value: the copy goes on.
    if (counter < std::numeric_limits<qint16>::max())
        ++counter;
}

}  // namespace qm
