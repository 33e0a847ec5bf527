#pragma once
// Finding and reading hand-record files: the file kind by extension, the dealing
// machine's session folders (one per dealing session under the machine-wide
// "Duplimate Folder", each with a DATA subfolder), the choice of a session folder by
// the competition's date, the hands-file question asked when none is found, and the
// reading of a hand file for the wireless lead checking.

#include "program/hands/HandSet.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace qm {

class cHandSet;
class ErrorListWindow;
class FileChooser;
class Prompter;
class Registry;
class Trace;

// The kinds of deal file, from the extension after the last ".".
enum DealFileKind : qint16 {
    kNativeHandsFile = 0,  // anything else, or no extension
    kPbnFile = 1,
    kDupFile = 2,
    kDlmFile = 3,
    kXmlFile = 4,
    kHtmlFile = 5,  // holds no deals
};
qint16 DealFileType(const QString& fileName);
// Whether a file of that kind names each deal's box and session. PBN and the dealing
// machine's files do not: they hold the deals of one box in one session.
bool DealFileNamesBoxes(qint16 kind);

// Reads a hand file into set with the reader of its kind; deals of a file that names
// no box or session go into box 0 and session 1.
// An HTML file raises "You cannot read hands information from an HTML file" (the
// caller shows it titled "Invalid file type"). PBN problems, and the deals of the
// other files that hold cards but not a whole deal ("Board n: " and the fault), go to
// errorWindow, DLM problems to prompter, when given.
void ReadHandFile(const QString& path, cHandSet& set, ErrorListWindow* errorWindow, Prompter* prompter);

// The competition's date, as the main window keeps it.
class CompetitionDateSource {
public:
    virtual ~CompetitionDateSource() = default;
    virtual QDate compDate() const = 0;
};

// The machine-wide "Duplimate Folder" setting, trimmed.
QString DuplimateFolderSetting(const Registry& registry, const QString& defaultValue);

// One session folder of the dealing machine.
class cDuplimateFolder {
public:
    // The session's date: from a name beginning YYMMDD, else from the first DLM (or
    // PDF) file of its DATA folder (with that file's time), else 1 January 2000.
    QDateTime CompetitionDate = NoDate();

    const QString& Name() const { return name_; }
    void SetName(const QString& name);
    // After the listing, the path of the folder's DATA subfolder.
    const QString& FolderPath() const { return folderPath_; }
    void SetFolderPath(const QString& path);
    bool IsSet() const { return !name_.trimmed().isEmpty(); }

    static QDateTime NoDate() { return QDateTime(QDate(2000, 1, 1), QTime(0, 0)); }

private:
    QString name_;
    QString folderPath_;
};

// What the "Select Duplimate Session" dialog shows and decides: the session folders
// on offer, the hands and PDF files of the chosen one, and the two chosen paths.
class DuplimateSessionChooser {
public:
    DuplimateSessionChooser(const Registry& registry, const CompetitionDateSource& competition,
                            const Trace* trace = nullptr);

    // Starts afresh. With dialog true: true when at least one session folder is on
    // offer (the caller then shows the dialog). With dialog false: true when the
    // folder of the competition's date was found, with DuplimateHandsFilePath set to
    // its preselected hands file. offerPdfs lists PDF files too; listPbn lists PBN
    // rather than DLM hands files.
    bool Initialise(bool dialog, bool offerPdfs, bool listPbn);

    const std::vector<cDuplimateFolder>& DuplimateFolders() const { return folders_; }
    // The chosen session folder, or none.
    const cDuplimateFolder* SelectedFolder() const;
    int SelectedIndex() const { return selected_; }
    bool PdfsOffered() const { return offerPdfs_; }

    // The session list's choice (-1 for none): fills both file lists.
    void SelectSession(int index);

    struct FileList {
        QStringList files;     // names in the DATA folder
        int selected = -1;     // -1 for none
        bool include = false;  // the "Include ... file:" box
        QString selectedName() const
        {
            return selected >= 0 && selected < files.size() ? files.at(selected) : QString();
        }
    };
    FileList Hands;  // "Include hands file:"
    FileList Pdfs;   // "Include PDF file:"

    bool OkEnabled() const;
    void Ok();
    void Cancel() { Cancelled = true; }

    bool Cancelled = true;
    QString DuplimateHandsFilePath;
    QString DuplimatePdfFilePath;

private:
    void fill(FileList& list, const QString& pattern) const;
    void traceLine(const QString& text) const;

    const Registry& registry_;
    const CompetitionDateSource& competition_;
    const Trace* trace_;
    std::vector<cDuplimateFolder> folders_;
    int selected_ = -1;
    bool offerPdfs_ = false;
    QString handsPattern_ = QStringLiteral("*.dlm");
};

// What the "Select hands file" dialog decides, asked when lead validation found no
// hand-record file.
class HandsFileBrowser {
public:
    explicit HandsFileBrowser(const Registry& registry) : registry_(registry) {}

    void Initialise();
    // The path box; OK is enabled only while it names an existing file.
    void SetPathText(const QString& text) { PathText = text; }
    bool OkEnabled() const;
    // The open-file dialog; a chosen existing file presses OK at once (true).
    bool Browse(FileChooser& chooser);
    // True when the dialog closes with a file.
    bool Ok();
    void Cancel() { Cancelled = true; }

    bool Cancelled = true;
    QString DefaultFolder;
    QString HandsFilePath;
    QString PathText;

private:
    const Registry& registry_;
};

// The wireless start-up's search: in the session folder named after the date
// ("YYMMDD") under the Duplimate folder, the PBN, DUP or DLM file of its DATA folder
// with the latest time ("" when there is none).
QString FindDuplimateHandsFile(const QString& duplimateFolder, const QDate& date);

// Reads a hand file into a new set and returns its deals for the wireless hand records
// (cHandSet::WirelessDeals); raises as the reading does.
std::vector<WirelessDeal> ReadWirelessDeals(const QString& path, ErrorListWindow* errorWindow, Prompter* prompter,
                                            const Trace* trace = nullptr);

}  // namespace qm
