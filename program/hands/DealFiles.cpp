/*
 * Reads deal files of several formats into a hand set and finds such files in the folders of a
 * dealing machine. The extension alone decides which reader gets the contents. The session chooser
 * lists the session folders under the registry's folder, dates them where it can, and preselects
 * the one matching the competition; the selection can still be changed before Ok turns it into
 * paths. The file browser takes a single path instead, and the last two functions find the newest
 * hands file for a date and read a file's wireless deals.
 */
#include "program/hands/DealFiles.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "program/foundation/Paths.h"
#include "program/foundation/Registry.h"
#include "program/foundation/Text.h"
#include "program/foundation/Trace.h"
#include "program/hands/HandSet.h"
#include "program/hands/HandText.h"

#include <QDir>
#include <QFileInfo>

namespace qm {

namespace {

const QString kDuplimateFolderValue = QStringLiteral("Duplimate Folder");
const QString kDataFolder = QStringLiteral("DATA");

// Qt matches these patterns without regard to case, so *.dlm also finds BOARDS.DLM. The names come
// sorted, and a folder that does not exist gives an empty list.
QStringList FilesIn(const QString& folder, const QString& pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
}

// A session folder's DATA subfolder, however the dealing machine's copy spelt it
// ("DATA", "Data", "data"): the exact spelling first, else the first by name. A folder
// without one gives the path of "DATA", which is not there.
QString DataFolderIn(const QString& folder)
{
    const QString exact = JoinPath(folder, kDataFolder);
    if (FolderExists(exact))
        return exact;
    const QStringList folders = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& name : folders)
        if (name.compare(kDataFolder, Qt::CaseInsensitive) == 0)
            return JoinPath(folder, name);
    return exact;
}

// "Board n: " and the fault of each deal that holds cards but is not a whole deal.
QString IncompleteDeals(const cHandSet& set)
{
    QStringList faults;
    // A deal without cards is passed over, so an unused board gives no fault.
    for (const HandPtr& deal : set.Deals()) {
        if (deal->SomeCardsSpecified() && !deal->IsValid(false))
            faults << QStringLiteral("Board %1: %2").arg(deal->boardNo).arg(deal->LastError());
    }
    return faults.join(hands::kCrLf);
}

}  // namespace

// The case of the extension does not matter, and one that is not recognised counts as a native
// hands file rather than an error.
qint16 DealFileType(const QString& fileName)
{
    const QString extension = ExtensionOf(fileName).toLower();
    if (extension == u"pbn")
        return kPbnFile;
    if (extension == u"dup")
        return kDupFile;
    if (extension == u"dlm")
        return kDlmFile;
    if (extension == u"xml")
        return kXmlFile;
    if (extension == u"htm" || extension == u"html")
        return kHtmlFile;
    return kNativeHandsFile;
}

bool DealFileNamesBoxes(qint16 kind)
{
    return kind != kPbnFile && kind != kDupFile && kind != kDlmFile;
}

// HTML is refused before the file is opened, since the switch has no case for it and would hand it
// to the native reader. The check for part-filled deals after a DUP, XML or native file runs only
// when there is an error window to show them in.
void ReadHandFile(const QString& path, cHandSet& set, ErrorListWindow* errorWindow, Prompter* prompter)
{
    const qint16 kind = DealFileType(path);
    if (kind == kHtmlFile)
        throw Error::User(QStringLiteral("ReadHandFile"),
                          QStringLiteral("You cannot read hands information from an HTML file"));
    const QByteArray contents = ReadWholeFile(path);
    switch (kind) {
    case kPbnFile:
        set.RestoreFromPBN(contents, 0, 1, false, errorWindow);
        break;
    case kDupFile:
        set.RestoreFromDUP(contents, 0, 1, false);
        break;
    case kDlmFile:
        set.RestoreFromDLM(contents, 0, 1, false, prompter);
        break;
    case kXmlFile:
        set.RestoreFromXML(contents, false);
        break;
    default:
        set.Restore(contents, FileNameOf(path), false);
        break;
    }
    // The PBN and DLM readers tell their own faults. The others take any card text
    // they are given, so a damaged card would leave its deal short without a word.
    if (kind != kPbnFile && kind != kDlmFile && errorWindow)
        if (const QString faults = IncompleteDeals(set); !faults.isEmpty())
            errorWindow->ShowErrorList(faults);
}

// Trimmed so that stray spaces around a stored path do not make the folder checks fail.
QString DuplimateFolderSetting(const Registry& registry, const QString& defaultValue)
{
    return registry.GetRegString(Hive::LocalMachine, kProgramKey, kDuplimateFolderValue, defaultValue).trimmed();
}

// ---------------------------------------------------------------------------
// Session folders

void cDuplimateFolder::SetName(const QString& name)
{
    name_ = name;
    // The date is cleared first, so a name that holds none leaves NoDate for SetFolderPath to act
    // on. The name 240315 gives 2000 + 24, month 03, day 15; 241345 has six digits but no valid
    // month, so it gives none.
    CompetitionDate = NoDate();
    const QString digits = name.left(6);
    if (digits.size() == 6 && IsInteger(digits, false)) {
        const QDate date(2000 + digits.left(2).toInt(), digits.mid(2, 2).toInt(), digits.mid(4, 2).toInt());
        if (date.isValid())
            CompetitionDate = QDateTime(date, QTime(0, 0));
    }
}

// A date from the name wins. Only without one is the modification time of the first .dlm file by
// name used, or of the first .pdf when there is no .dlm. SetName must come first, because it
// resets the date.
void cDuplimateFolder::SetFolderPath(const QString& path)
{
    folderPath_ = path;
    if (CompetitionDate != NoDate())
        return;
    const QString data = DataFolderIn(path);
    if (!FolderExists(data))
        return;
    QStringList found = FilesIn(data, QStringLiteral("*.dlm"));
    if (found.isEmpty())
        found = FilesIn(data, QStringLiteral("*.pdf"));
    if (found.isEmpty())
        return;
    const QDateTime stamp = QFileInfo(JoinPath(data, found.first())).lastModified();
    if (stamp.isValid())
        CompetitionDate = stamp;
}

DuplimateSessionChooser::DuplimateSessionChooser(const Registry& registry, const CompetitionDateSource& competition,
                                                 const Trace* trace)
    : registry_(registry), competition_(competition), trace_(trace)
{}

void DuplimateSessionChooser::traceLine(const QString& text) const
{
    if (trace_)
        trace_->TraceLine(text);
}

// With dialog, true means there are sessions to offer, even if none matches the date; without it,
// true means a matching session was selected and its hands path set. An empty folder setting or a
// missing folder gives false, with the lists and paths already cleared.
bool DuplimateSessionChooser::Initialise(bool dialog, bool offerPdfs, bool listPbn)
{
    Cancelled = true;
    offerPdfs_ = offerPdfs;
    handsPattern_ = listPbn ? QStringLiteral("*.pbn") : QStringLiteral("*.dlm");
    folders_.clear();
    selected_ = -1;
    Hands = FileList();
    Pdfs = FileList();
    DuplimateHandsFilePath.clear();
    DuplimatePdfFilePath.clear();

    const QString root = DuplimateFolderSetting(registry_, QString());
    if (root.isEmpty() || !FolderExists(root))
        return false;
    traceLine(QStringLiteral("Duplimate Search path is ") + JoinPath(root, QStringLiteral("*.*")));
    const QFileInfoList entries =
        QDir(root).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().startsWith(u'.'))
            continue;
        cDuplimateFolder folder;
        folder.SetName(entry.fileName());
        // The first call gets the session folder, so that its DATA subfolder can supply a missing
        // date; the second replaces the stored path with DATA itself, where the files are listed.
        // Without the first, the date search would look for a DATA inside DATA.
        folder.SetFolderPath(entry.filePath());
        folder.SetFolderPath(DataFolderIn(entry.filePath()));
        if (!FolderExists(folder.FolderPath()))
            continue;
        const bool hasHands = !FilesIn(folder.FolderPath(), handsPattern_).isEmpty();
        const bool hasPdfs = offerPdfs_ && !FilesIn(folder.FolderPath(), QStringLiteral("*.pdf")).isEmpty();
        if (hasHands || hasPdfs)
            folders_.push_back(folder);
    }

    // The session dated like the competition, by calendar date (a date read from a
    // file carries that file's time of day).
    const QDate date = competition_.compDate();
    // When two sessions share the date, the first by folder name is taken.
    for (int i = 0; i < static_cast<int>(folders_.size()); ++i) {
        if (folders_[i].CompetitionDate.date() == date) {
            SelectSession(i);
            break;
        }
    }
    if (dialog)
        return !folders_.empty();
    if (const cDuplimateFolder* chosen = SelectedFolder()) {
        DuplimateHandsFilePath = JoinPath(chosen->FolderPath(), Hands.selectedName());
        return true;
    }
    return false;
}

// The pointer goes into folders_, so it is valid only until Initialise fills that list again.
const cDuplimateFolder* DuplimateSessionChooser::SelectedFolder() const
{
    return selected_ >= 0 && selected_ < static_cast<int>(folders_.size()) ? &folders_[selected_] : nullptr;
}

// Needs a valid selected_, which SelectSession sets before calling. The first file whose name
// starts with the session's folder name is selected, else the first by name: in session 240315,
// 240315.dlm is taken ahead of 240301.dlm.
void DuplimateSessionChooser::fill(FileList& list, const QString& pattern) const
{
    list = FileList();
    const cDuplimateFolder& folder = folders_[selected_];
    list.files = FilesIn(folder.FolderPath(), pattern);
    for (int i = 0; i < list.files.size(); ++i) {
        if (StartsWithText(list.files.at(i), folder.Name())) {
            list.selected = i;
            break;
        }
    }
    if (list.selected < 0 && !list.files.isEmpty())
        list.selected = 0;
    list.include = !list.files.isEmpty();
}

void DuplimateSessionChooser::SelectSession(int index)
{
    traceLine(QStringLiteral("Getting duplimate files in selected folder"));
    if (index < 0 || index >= static_cast<int>(folders_.size())) {
        selected_ = -1;
        return;
    }
    selected_ = index;
    fill(Hands, handsPattern_);
    fill(Pdfs, QStringLiteral("*.pdf"));
    traceLine(QStringLiteral("Exit cbDuplimateSession_Click"));
}

// Hands may be missing only when PDFs are offered and the hands are not included; an included PDF
// must also be selected.
bool DuplimateSessionChooser::OkEnabled() const
{
    const cDuplimateFolder* folder = SelectedFolder();
    if (!folder || folder->Name().isEmpty())
        return false;
    if (Hands.selected < 0 && (Hands.include || !offerPdfs_))
        return false;
    if (Pdfs.include && Pdfs.selected < 0)
        return false;
    return true;
}

// A kind that is not included gets an empty path. Initialise sets Cancelled to true, and this call
// clears it.
void DuplimateSessionChooser::Ok()
{
    Cancelled = false;
    const QString data = SelectedFolder() ? SelectedFolder()->FolderPath() : QString();
    DuplimateHandsFilePath = Hands.include ? JoinPath(data, Hands.selectedName()) : QString();
    DuplimatePdfFilePath = Pdfs.include ? JoinPath(data, Pdfs.selectedName()) : QString();
}

// ---------------------------------------------------------------------------
// Asking for a hands file

void HandsFileBrowser::Initialise()
{
    Cancelled = true;
    // The root of the file system stands in for the system drive's root.
    DefaultFolder = DuplimateFolderSetting(registry_, QStringLiteral("/"));
    PathText = DefaultFolder;
    HandsFilePath.clear();
}

bool HandsFileBrowser::OkEnabled() const
{
    return FileExists(PathText);
}

// An empty choice leaves the earlier path and Cancelled as they were; a chosen file is confirmed
// straight away through Ok.
bool HandsFileBrowser::Browse(FileChooser& chooser)
{
    FileRequest request;
    request.mode = FileRequest::Mode::Open;
    request.title = QStringLiteral("Select hand record file");
    request.filter = QStringLiteral("Hands Files (*.dlm;*.dup;*.pbn)|*.dlm;*.dup;*.pbn|All Files (*.*)|*.*");
    request.folder = DefaultFolder;
    request.mustExist = true;
    const QString chosen = chooser.choose(request);
    if (chosen.isEmpty())
        return false;
    PathText = chosen;
    return Ok();
}

// Checks the file again, since it may have gone since OkEnabled was asked; on failure nothing is
// stored.
bool HandsFileBrowser::Ok()
{
    if (!FileExists(PathText))
        return false;
    HandsFilePath = PathText;
    Cancelled = false;
    return true;
}

// ---------------------------------------------------------------------------
// Hands for the wireless lead checking

QString FindDuplimateHandsFile(const QString& duplimateFolder, const QDate& date)
{
    if (duplimateFolder.isEmpty() || !date.isValid())
        return QString();
    // 15 March 2024 gives the folder 240315, and the search is in its DATA subfolder. A missing
    // folder gives no entries and so an empty result.
    const QString data = DataFolderIn(JoinPath(duplimateFolder, date.toString(QStringLiteral("yyMMdd"))));
    QString best;
    QDateTime bestTime(QDate(1900, 1, 1), QTime(0, 0));
    const QFileInfoList entries = QDir(data).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : entries) {
        const qint16 kind = DealFileType(file.fileName());
        if (kind != kPbnFile && kind != kDupFile && kind != kDlmFile)
            continue;
        // The newest file wins whichever of the three formats it has; on equal times the strict
        // comparison keeps the first by name.
        if (file.lastModified() > bestTime) {
            bestTime = file.lastModified();
            best = file.filePath();
        }
    }
    return best;
}

std::vector<WirelessDeal> ReadWirelessDeals(const QString& path, ErrorListWindow* errorWindow, Prompter* prompter,
                                            const Trace* trace)
{
    // The set lasts only for this call, and the deals are taken from it once the file is read. An
    // error thrown by ReadHandFile, as for HTML, passes to the caller.
    cHandSet set;
    if (trace)
        trace->TraceLine(QStringLiteral("reading hands file"));
    ReadHandFile(path, set, errorWindow, prompter);
    return set.WirelessDeals();
}

}  // namespace qm
