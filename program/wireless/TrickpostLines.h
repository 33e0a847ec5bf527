#pragma once
// The lines of one Trickpost exchange file as they go into its temporary file:
// Windows-1252, CR LF after every line, handed to the file in pieces so that a long
// list is never held whole. A failed write is a write failure of the file.

#include "platform/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace qm {

class TrickpostTempFile;

// Where writing an exchange file failed: its temporary file could not be made, a line
// could not be written, or the finished file could not be renamed to its name.
enum class TrickpostWriteStage { kOpen, kWrite, kRename };

struct TrickpostWriteFailure {
    TrickpostWriteStage stage;
    Error error;
};

class TrickpostLines {
public:
    explicit TrickpostLines(TrickpostTempFile& file) : file_(file) {}
    // The text after indent tabs; raises an Error when the file takes no more.
    void line(int indent, QStringView text);
    void line(QStringView text) { line(0, text); }
    // Writes what is left and flushes the file to disk.
    void finish();

private:
    static constexpr qsizetype kChunk = 64 * 1024;
    TrickpostTempFile& file_;
    QByteArray pending_;
};

}  // namespace qm
