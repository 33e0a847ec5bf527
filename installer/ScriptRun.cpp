#include "installer/ScriptRun.h"

#include "installer/DrtCommands.h"
#include "platform/DesktopFileTypes.h"
#include "platform/Error.h"
#include "platform/Folders.h"
#include "stringlib/MemoryBlock.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <utility>

namespace qm {

namespace {

// The most entries of a folder looked at to tell whether it holds only what a removal leaves.
constexpr int kWhatStaysLimit = 10000;

}  // namespace

bool ScriptTextFile::Create(const ZelString& path, TreeWriter& writer)
{
    file_.close();
    return writer.Open(file_, path.ToQString(), false);
}

bool ScriptTextFile::Append(const ZelString& path, TreeWriter& writer)
{
    file_.close();
    return writer.Open(file_, path.ToQString(), true);
}

void ScriptTextFile::WriteLine(const ZelString& text)
{
    if (!file_.isOpen())
        return;
    QByteArray line(text.Text(), static_cast<qsizetype>(text.Length()));
    line.append("\r\n");
    if (file_.write(line) != line.size() || !file_.flush())
        file_.close();
}

ScriptRun::ScriptRun(SetupSession& session, WorkerChannel& channel, ScriptMachine& machine)
    : session_(session), channel_(channel), machine_(machine), reader_(session.reader()), outcome_(session.outcome()),
      diagnostic_(session.commandLine().diagnostic), removing_(session.removing()), verbose_(session.options().verbose),
      linkTitle_(ZelString(session.title()))
{
    reader_.setVerbose(verbose_);
    reader_.setRemoving(removing_);
    reader_.setWriter(&writer_);
    if (machine_.fileTypes != nullptr)
        machine_.fileTypes->UseWriter(&writer_);
    if (machine_.settings != nullptr)
        machine_.settings->UseWriter(&writer_);
}

ScriptRun::~ScriptRun()
{
    reader_.setWriter(nullptr);
    if (machine_.fileTypes != nullptr)
        machine_.fileTypes->UseWriter(nullptr);
    if (machine_.settings != nullptr)
        machine_.settings->UseWriter(nullptr);
}

void ScriptRun::Say(const ZelString& text, unsigned to)
{
    if ((to & kWindow) != 0)
        channel_.ShowLine(text.ToQString());
    if ((to & kLog) != 0)
        log_.WriteLine(text);
    if ((to & kInventory) != 0)
        inventory_.WriteLine(text);
}

// A second run in the prefix (another installation, a removal) would take the first's
// files for the user's, rewrite the registry under it and delete what it stages: the
// prefix's folder is locked for the whole run, and a run that finds it held says so
// and does nothing.
// What the program keeps of its own outside the installation, which a removal leaves,
// each with what it is.
QList<QPair<QString, const char*>> ScriptRun::OwnPlacesLeft() const
{
    const FolderMap& map = machine_.folders.map();
    QList<QPair<QString, const char*>> kept{
        {map.path(Folder::UserConfig), "the settings, kept for a reinstall"},
        {map.path(Folder::MachineConfig), "the machine's settings and component registry, kept for a reinstall"},
        {QFileInfo(map.path(Folder::Diagnostics)).path(),
         "the program's state: the recovery record and the auto-save copies of unsaved results, which a removal "
         "never deletes"}};
    if (!map.path(Folder::CommonAppData).isEmpty() && !session_.provider().isEmpty())
        kept.append({map.path(Folder::CommonAppData) + QLatin1Char('/') + session_.provider(),
                     "the program's own settings file, kept for a reinstall"});
    return kept;
}

bool ScriptRun::HoldsOnlyWhatStays(const QString& folder) const
{
    const QList<QPair<QString, const char*>> kept = OwnPlacesLeft();
    int seen = 0;
    QDirIterator walk(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = QDir::cleanPath(walk.next());
        if (++seen > kWhatStaysLimit)
            return false;
        const bool stays = std::any_of(kept.cbegin(), kept.cend(), [&path](const auto& place) {
            const QString clean = QDir::cleanPath(place.first);
            return !place.first.isEmpty()
                   && (path == clean || path.startsWith(clean + QLatin1Char('/'))
                       || clean.startsWith(path + QLatin1Char('/')));
        });
        if (!stays)
            return false;
    }
    return seen > 0;
}

// Each of the program's own places a removal leaves that still holds something is named
// with what it is.
void ScriptRun::SayWhatStays()
{
    for (const auto& [folder, what] : OwnPlacesLeft()) {
        if (folder.isEmpty() || !QFileInfo(folder).isDir()
            || QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            continue;
        Say(ZelString(QStringLiteral("Left in place: %1 (%2)").arg(folder, QLatin1String(what))), kWindow | kInventory);
    }
}

QString ScriptRun::ProductName() const
{
    const QString title = session_.title();
    const qsizetype vn = title.indexOf(QStringLiteral(" vn "));
    return vn < 0 ? title : title.left(vn);
}

bool ScriptRun::LockPrefix()
{
    const QString prefix = QDir::cleanPath(session_.prefix());
    writer_.Record({prefix});
    // The folders made for it are the install's, as those made for its files are. A
    // removal never makes the prefix: one missing holds nothing to remove.
    prefixLock_ = writer_.LockFolder(prefix, PrefixLockWait(), &madeFolders_, !removing_);
    if (prefixLock_)
        return true;
    Say(ZelString(
            writer_.errorCode() == EWOULDBLOCK
                ? QStringLiteral("Another installation or removal of %1 is running in %2").arg(ProductName(), prefix)
            : removing_ && writer_.errorCode() == ENOENT ? NotInstalledText()
                                                         : writer_.error()),
        kWindow);
    reader_.setRunState(RunState::Stopped);
    return false;
}

QString ScriptRun::NotInstalledText() const
{
    return QStringLiteral("%1 is not installed in %2").arg(ProductName(), QDir::cleanPath(session_.prefix()));
}

bool ScriptRun::Start()
{
    separators_.Add(",");
    separators_.Add(";");
    if (!diagnostic_ && !LockPrefix())
        return false;
    if (removing_ && !diagnostic_) {
        const QString text =
            QStringLiteral(
                "Would you also like to uninstall shared components?\n\nIf you choose Yes, other software "
                "from %1 may not work correctly.")
                .arg(session_.provider());
        removeShared_ = channel_.Ask(Message{QStringLiteral("Remove shared components?"), text, MsgIcon::Question,
                                             MsgButtons::YesNo, 1})
                        == MsgAnswer::Yes;
        ReadInstalledFolders();
    }
    RecordTree();
    // A removal that waited for the prefix while another removed the program (its folders
    // as the install recorded them, nothing refused on the way) does nothing.
    if (removing_ && !diagnostic_ && abort_.IsEmpty() && !StillInstalled()) {
        Say(ZelString(NotInstalledText()), kWindow);
        reader_.setRunState(RunState::Stopped);
        return false;
    }
    ReadManifest();
    // Every own file the run writes (the menu entry and the file types' too) is journaled
    // before it is written, as the program's files are.
    if (!diagnostic_)
        writer_.JournalOwnFilesTo([this](const QString& path, const QByteArray& sum) { JournalOwnFile(path, sum); });
    if (!removing_ && !diagnostic_)
        WatchUserFolders();
    if (!diagnostic_)
        DiscardLeftStaging();
    JournalPlannedFolders();
    // What a removal deletes is held back until it has done everything, so that a
    // removal that stops part way can put it all back.
    if (removing_ && !diagnostic_)
        writer_.BeginStaging();
    outcome_ = RunOutcome();
    if (diagnostic_) {
        Say("Diagnostic mode.  Nothing will be installed.", kWindow);
        Say("List of installation steps follows...", kWindow);
        if ((session_.titleFlags() & 2) != 0)
            Say("Immediate mode selected", kWindow);
        if ((session_.titleFlags() & 4) != 0)
            Say("Invisible mode selected", kWindow);
    }
    return true;
}

void ScriptRun::Run()
{
    if (!Start())
        return;
    while (!ended_ && abort_.IsEmpty()) {
        if (reader_.cancelAsked()) {
            abort_.Assign("Cancelled by user.");
            break;
        }
        try {
            if (diagnostic_) {
                List();
                continue;
            }
            const ZelString outputFolder = reader_.OutputFolder();
            ZelString text;
            const int command = reader_.ReadRecord(text, variables_, machine_.sources);
            if (command == -1) {
                abort_ = reader_.LastError();
                if (abort_.IsEmpty())
                    abort_.Assign("Illegal data found in install file.");
                refused_ = true;  // a damaged record or an illegal name: the install is undone
            } else if (SkippedBySection(command, text)) {
                // A record of a false section changes nothing, the output folder included.
                reader_.SelectOutputFolder(outputFolder);
            } else {
                Execute(command, text);
            }
        } catch (const ZelString& message) {
            abort_ = message.IsEmpty() ? ZelString("Illegal data found in install file.") : message;
            refused_ = true;
        } catch (const Error& e) {
            // The store or the desktop's files could not be written (a full disc): the
            // reason, as the system gave it, not a catch-all.
            abort_.AssignQString(e.description());
        } catch (const std::exception&) {
            abort_.Format("Unexpected exception during %s process!", removing_ ? "uninstall" : "install");
        }
    }
    Finish();
}

void ScriptRun::List()
{
    ZelString text;
    const int command = reader_.ReadRecord(text, variables_, machine_.sources);
    if (command == -1) {
        abort_ = reader_.LastError();
        return;
    }
    ZelString line;
    if (command == drt::DRT_REGSTRING || command == drt::DRT_REGDWORD || command == drt::DRT_DEL_REG_SECTION
        || command == drt::DRT_DEL_REG_VALUE) {
        const ScriptRegistryRecord record = ScriptRegistryRecord::Read(reader_, command);
        ZelString described(record.RootName());
        described.Append("\\");
        described.AppendString(record.key);
        if (command != drt::DRT_DEL_REG_SECTION) {
            described.Append("\\");
            described.AppendString(record.name);
        }
        line.Format("%s (%s)", drt::DrtCommandName(command), described.Text());
    } else if (command == drt::DRT_DEREGISTER) {
        StringList items;
        items.Split(text, ";", StringList::kDropEmpty | StringList::kTrimItems, "\"");
        const ZelString first = items.GetAt(0);
        items.RemoveAt(0);
        if (items.Count() > 0)
            line.Format("DRT_DEREGISTER (%s;%s)", first.Text(), JoinFrom(items, ';').Text());
        else
            line.Format("DRT_DEREGISTER (%s)", first.Text());
    } else {
        const char* name = drt::DrtCommandName(command);
        ZelString unknown;
        if (*name == '\0')
            unknown.Format("Unknown command %i", command);
        line.Format("%s (%s)", *name == '\0' ? unknown.Text() : name, text.Text());
    }
    reader_.SkipData();
    Say(line, kWindow);
    if (command == drt::DRT_END)
        ended_ = true;
}

bool ScriptRun::SkippedBySection(int command, const ZelString& text)
{
    const bool inFalse = !conditions_.empty() && conditions_.back() == '0';
    if (command == drt::DRT_IF) {
        conditions_ += inFalse ? '0' : EvaluateCondition(text) ? '1' : '0';
        reader_.SkipData();
        return true;
    }
    if (command == drt::DRT_ELSE && !conditions_.empty()) {
        const bool outerFalse = conditions_.size() >= 2 && conditions_[conditions_.size() - 2] == '0';
        if (!outerFalse)
            conditions_.back() = conditions_.back() == '0' ? '1' : '0';
    } else if (command == drt::DRT_ENDIF && !conditions_.empty()) {
        conditions_.pop_back();
    }
    if (command == drt::DRT_ELSE || command == drt::DRT_ENDIF) {
        reader_.SkipData();
        return true;
    }
    if (!conditions_.empty() && conditions_.back() == '0') {
        reader_.SkipData();
        return true;
    }
    return false;
}

bool ScriptRun::Guarded(int number)
{
    if (!outcome_.abandon)
        return false;
    if (verbose_) {
        ZelString line("Aborting because mandatory omissions");
        if (number > 0)
            line.Format("Aborting because mandatory omissions (%d)", number);
        Say(line, kLog);
    }
    reader_.SkipData();
    ended_ = true;
    return true;
}

ZelString ScriptRun::Resolve(const ZelString& designation, bool keepDriveC)
{
    ZelString path;
    ZelString error;
    if (!machine_.folders.ResolveFolder(designation, keepDriveC, &path, &error))
        ZelString::ThrowText(error.Text());
    return path;
}

ZelString ScriptRun::UnderOutput(const ZelString& name)
{
    if (!IsSafePackageName(name))
        ZelString::ThrowText(IllegalFileNameMessage(name).Text());
    return reader_.OutputPath(name);
}

void ScriptRun::Execute(int command, const ZelString& text)
{
    if (ExecuteFileCommand(command, text) || ExecuteOtherCommand(command, text))
        return;
    // 27, the provider and codes above the last do nothing here.
    reader_.SkipData();
}

bool ScriptRun::ExecuteOtherCommand(int command, const ZelString& text)
{
    switch (command) {
    case drt::DRT_REGSTRING:
    case drt::DRT_REGDWORD:
        SetRegistryValue(command);
        break;
    case drt::DRT_DEL_REG_SECTION:
    case drt::DRT_DEL_REG_VALUE:
        DeleteRegistry(command);
        break;
    case drt::DRT_UNZIP:
        if (!Guarded(5))
            Unzip();
        break;
    case drt::DRT_DEREGISTER:
        DeregisterFileType(text);
        break;
    case drt::DRT_PLANT_UI:
        PlantUninstallEntry();
        break;
    case drt::DRT_DELETE_UI:
        DeleteUninstallEntry();
        break;
    case drt::DRT_END:
        if (verbose_)
            Say("End of script", kLog);
        ended_ = true;
        break;
    case drt::DRT_TITLE:
        reader_.SkipData();
        break;
    case drt::DRT_LINKTITLE:
        linkTitle_ = text;
        break;
    case drt::DRT_GROUP:
        group_ = text;
        break;
    case drt::DRT_URL:
        if (dependencyPending_) {
            outcome_.dependencyProgram = text.ToQString();
            dependencyPending_ = false;
        }
        break;
    case drt::DRT_RUNURL:
        outcome_.nextProgram = text.ToQString();
        break;
    case drt::DRT_MSGBOX:
    case drt::DRT_ASK: {
        const bool ask = command == drt::DRT_ASK;
        const MsgAnswer answer = channel_.Ask(Message{QStringLiteral("Installation"), text.ToQString(), MsgIcon::None,
                                                      ask ? MsgButtons::OKCancel : MsgButtons::OK, 1});
        if (ask && answer != MsgAnswer::OK)
            abort_.Assign("Cancelled by user");
        break;
    }
    case drt::DRT_SETVAR: {
        MemoryBlock data;
        try {
            reader_.ReadData(data);
            if (data.size() == 0)
                ZelString::ThrowText("Missing data block");
        } catch (const ZelString& message) {
            abort_.Format("Error in install file (SetVar): %s", message.Text());
            refused_ = true;
            break;
        }
        const int number = static_cast<unsigned char>(data.data()[0]);
        if (number == 0)
            abort_.Assign("Illegal variable setting in install file");
        else
            SetScriptVariable(variables_, number, text);
        break;
    }
    case drt::DRT_START_SERVICE:
    case drt::DRT_STOP_SERVICE: {
        ZelString line;
        line.Format("Service %s: services are not supported on this system.", text.Text());
        Say(line, kWindow | kLog);
        break;
    }
    default:
        return false;
    }
    return true;
}

void ScriptRun::ReportDependencies()
{
    if (outcome_.missingCount == 0)
        return;
    if (outcome_.abandon) {
        Say("Installation abandoned because some of the components", kWindow);
        Say(" required to run this application are missing or out of date.", kWindow);
        endProgram_.Empty();
        Say("Installation abandoned because of missing dependencies", kLog);
    } else {
        Say("WARNING: Some of the components required to run this application", kWindow);
        Say("         are missing or out of date.", kWindow);
        if (verbose_)
            Say("Some dependencies missing", kLog);
    }
}

// Runs the end program; false when the run stopped there.
bool ScriptRun::RunEndProgram()
{
    const ProgramRun run = RunAndWait(endProgram_, {}, installFolder_.ToQString());
    if (run.result == ProgramRun::Result::Finished)
        return true;
    Say(run.result == ProgramRun::Result::Aborted ? "Aborted by user" : "Failed to start install program.", kWindow);
    reader_.setRunState(RunState::Stopped);
    return false;
}

// A run that could not write some of the package's files (a full disc) went on, as the
// script asks, but has not installed the program whole: it says which, never that it
// completed.
void ScriptRun::SayUnwritten()
{
    Say(removing_ ? "Deinstallation incomplete: these files could not be written:"
                  : "Installation incomplete: these files could not be written:",
        kWindow | kLog);
    for (const QString& file : std::as_const(unwritten_))
        Say(ZelString(QStringLiteral("  ") + file), kWindow | kLog);
}

void ScriptRun::Finish()
{
    ReportDependencies();
    if (!removing_ && !diagnostic_ && abort_.IsEmpty() && !outcome_.abandon && !RefuseChangedPlaces()) {
        DefineFileTypes();
        // The file types and the programs run may have made more of the user's folders;
        // a link the desktop's tools put on the way meanwhile stops the run here.
        if (abort_.IsEmpty() && !RefuseChangedPlaces() && !uninstallBase_.isEmpty()) {
            if (WriteUninstallEntry())
                DropJournal();
            else
                removalMissing_ = true;
        }
    }
    bool tidy = outcome_.abandon;
    bool stopped = false;
    bool takeBack = false;
    if (!tidy && !abort_.IsEmpty()) {
        reader_.setRunState(RunState::Stopped);
        Say(abort_, kWindow | kLog);
        stopped = true;
    } else if (!tidy && endProgram_.IsEmpty()) {
        inventory_.Close();
        if (!removing_ && !diagnostic_ && !inventoryPath_.IsEmpty()) {
            Say("A list of the components installed has been saved in:", kWindow);
            Say(inventoryPath_, kWindow);
        }
    } else if (!tidy) {
        tidy = RunEndProgram();
        stopped = !tidy;
    }
    if (tidy)
        TidyTemporaryFiles();
    if ((tidy || stopped) && inventory_.isOpen() && !refused_) {
        inventory_.WriteLine(ZelString("These files, and this inventory file, may now be deleted."));
        inventory_.Close();
        Say("A list of the temporary files created during installation has been saved in:", kWindow);
        Say(inventoryPath_, kWindow);
    }
    if (reader_.runState() != RunState::Stopped && reader_.runState() != RunState::Completed) {
        // An abandoned run ends without claiming to have completed.
        // A removal that kept files it would have deleted has not removed everything.
        if (abort_.IsEmpty() && !outcome_.abandon && (!unwritten_.isEmpty() || removalMissing_)) {
            if (!unwritten_.isEmpty())
                SayUnwritten();
            takeBack = SayWhatStands();
            reader_.setRunState(RunState::Stopped);
        } else if (abort_.IsEmpty() && !outcome_.abandon)
            Say(diagnostic_                              ? "End of command list"
                : removing_ && !writer_.kept().isEmpty() ? "Deinstallation finished, keeping the files named below."
                : removing_                              ? "Deinstallation completed."
                                                         : "Installation completed.",
                kWindow);
        if (abort_.IsEmpty() && !outcome_.abandon && !typesNotRegistered_.isEmpty())
            Say(ZelString(QStringLiteral("The file types %1 were not registered on the desktop: the reason is given "
                                         "above.")
                              .arg(typesNotRegistered_.join(QStringLiteral(", ")))),
                kWindow | kLog);
        if (reader_.runState() != RunState::Stopped)
            reader_.setRunState(RunState::Completed);
    }
    if (verbose_ && !removing_ && !diagnostic_)
        Say("Installation has completed", kLog);
    inventory_.Close();
    log_.Close();
    if (refused_ && !removing_) {
        for (const QString& left : RollBack())
            Say(ZelString(QStringLiteral("Left in place ") + left), kWindow);
    } else if (takeBack) {
        // The program could not be written: what was made of it is taken back, never an
        // install that starts nothing.
        QStringList left = RollBack();
        for (QString& path : left)
            path = path.section(QLatin1Char(':'), 0, 0);
        Say(ZelString(
                left.isEmpty()
                    ? QStringLiteral("%1 is not installed: what the run had made was taken away.").arg(ProductName())
                    : QStringLiteral("%1 is not installed; these files were left: %2")
                          .arg(ProductName(), left.join(QStringLiteral(", ")))),
            kWindow);
    }
    if (removing_ && !diagnostic_) {
        // A removal that stopped keeps the inventory it put back for the run that finishes.
        const bool ended = EndRemoval();
        if (ended)
            SayWhatStays();
        if (ended && !inventoryPath_.IsEmpty())
            deleteAtExit_.append(inventoryPath_.ToQString());
        deleteAtExit_.append(reader_.FilePath());
    }
    // What waited for the end: files first, then the folders they were in.
    for (const QString& path : deleteAtExit_) {
        // A link put on the way during the run is refused by the writer.
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink())
            writer_.RemoveFolder(path);
        else
            writer_.Remove(path);
    }
    // A removal takes away the empty folders its install made, wherever they are.
    if (removing_ && !diagnostic_ && installedFoldersKnown_ && abort_.IsEmpty())
        RemoveMadeFoldersWithin(QString());
}

void ScriptInterpreter::RunScript(SetupSession& session, WorkerChannel& channel)
{
    ScriptRun run(session, channel, machine_);
    run.Run();
}

}  // namespace qm
