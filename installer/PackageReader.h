#pragma once
// PackageReader: finds the package appended to the installer's own file (or given
// apart), reads its script records one at a time, hands out their text and data and
// recreates packaged files on disk. Every length, count and name is bounded before
// it is used: the package is outside input.

#include "installer/ScriptTexts.h"
#include "installer/StringList.h"
#include "platform/ReadOnlyFile.h"
#include "platform/TreeWriter.h"
#include "stringlib/MemoryBlock.h"
#include "stringlib/ZelString.h"

#include <QFile>
#include <QHash>
#include <QString>

#include <atomic>
#include <cstdint>

namespace qm {

// The run's state, shared by the dialog and the worker.
enum class RunState : int { Running = 0, CancelAsked = 1, CancelNoticed = 2, Completed = 3, Stopped = 4 };

class PackageReader {
public:
    // The most bytes ReadData reads into memory.
    static constexpr std::uint64_t kMaxDataBlock = 1024 * 1024;
    static constexpr std::uint64_t kConsumed = ~std::uint64_t(0);

    PackageReader() = default;
    PackageReader(const PackageReader&) = delete;
    PackageReader& operator=(const PackageReader&) = delete;

    bool OpenPackage(const QString& path);
    bool ReadAppendix();
    // 1 on success; 0 when no appendix is known or the header is wrong.
    int OpenScript();
    // Walks the record headers from the current position to DRT_END without acting on
    // them: every text and data length must lie inside the file and every plain file
    // name must be safe. The position is kept; false with the reason as the error.
    bool CheckRecords();
    // The next record's command code with its expanded text, or −1 on failure.
    int ReadRecord(ZelString& text, const StringList& variables, EscapeSources& sources);
    // The current record's whole data; errors are thrown as a ZelString.
    void ReadData(MemoryBlock& block);
    // Exactly n bytes of data, n being the data length; errors are thrown as a ZelString.
    void ReadExact(void* buffer, std::uint64_t n);
    void SkipData();
    // The SHA-256 (lower-case hex) of the current record's data, read ahead and the
    // position kept; empty when there is none or it cannot be read whole.
    QByteArray DataChecksum();
    // Writes the current record's file at its path, or at the path given (beside it).
    bool RecreateFile(const ZelString& at = ZelString());

    ZelString CurrentFilePath() const { return OutputPath(currentFileName_); }
    ZelString OutputPath(const ZelString& name) const;
    void SetOutputFolder(const ZelString& folder);
    void SetOutputFolder();  // creates the folder kept
    void SelectOutputFolder(const ZelString& folder) { outputFolder_ = folder; }

    // Where the reader stands, to come back to after looking ahead.
    struct Mark {
        qint64 position = 0;
        int command = -1;
        std::uint32_t textLength = 0;
        std::uint64_t fileDate = 0;
        std::uint64_t dataLength = kConsumed;
        ZelString currentFileName;
        ZelString outputFolder;
    };
    Mark Where() const;
    void Return(const Mark& mark);

    ZelString LastError() const { return error_; }
    ZelString OutputFolder() const { return outputFolder_; }
    QString FilePath() const { return path_; }

    int command() const { return command_; }
    std::uint32_t textLength() const { return textLength_; }
    std::uint64_t fileDate() const { return fileDate_; }
    std::uint64_t dataLength() const { return dataLength_; }
    const ZelString& currentFileName() const { return currentFileName_; }
    std::int64_t appendixPosition() const { return appendixPosition_; }

    StringList& altDestinations() { return altDestinations_; }
    bool verbose() const { return verbose_; }
    void setVerbose(bool on) { verbose_ = on; }
    bool removing() const { return removing_; }
    void setRemoving(bool on) { removing_ = on; }
    // The writer recreated files and the output folder go through (one of the reader's
    // own, which follows no link, until a run sets its own).
    void setWriter(TreeWriter* writer) { writer_ = writer != nullptr ? writer : &ownWriter_; }

    RunState runState() const { return runState_.load(); }
    void setRunState(RunState state) { runState_.store(state); }
    bool cancelAsked() const;

private:
    bool fail(const char* message);
    bool fail(const ZelString& message);
    bool searchStart(std::int64_t* start);
    bool elfSearchStart(const unsigned char* header, std::int64_t* start);
    void resetRecord();
    std::uint64_t bytesLeft() const;
    [[noreturn]] void raise(const char* message);
    bool copyData(QIODevice& out, const ZelString& path, QByteArray* head);

    ZelString error_;
    ReadOnlyFile file_;
    QString path_;
    std::int64_t appendixPosition_ = 0;
    int command_ = -1;
    std::uint32_t textLength_ = 0;
    std::uint64_t fileDate_ = 0;
    std::uint64_t dataLength_ = kConsumed;
    ZelString currentFileName_;
    ZelString outputFolder_;
    StringList altDestinations_;
    bool verbose_ = false;
    bool removing_ = false;
    TreeWriter ownWriter_;
    TreeWriter* writer_ = &ownWriter_;
    std::atomic<RunState> runState_{RunState::Running};
    char buffer_[4096] = {};
};

// True when a packaged file's name stays inside the output folder: not absolute, no
// drive, no leading "\", no ".." and no control characters.
bool IsSafePackageName(const ZelString& name);
// "Illegal file name in install file: " and the name, its control characters escaped.
ZelString IllegalFileNameMessage(const ZelString& name);
// Mode 0755 for a file that begins as programs do (ELF or "#!"), else 0644.
mode_t InstalledFileMode(const QByteArray& head);
// "Refused to write through the symbolic link " and the link.
ZelString LinkRefusedMessage(const ZelString& link);

}  // namespace qm
