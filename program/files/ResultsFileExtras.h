#pragma once
// What a results file holds beyond the records every version of the program reads: the
// texts whose letters the code page lacks, in full, and the captains the director chose.
// They follow the last record as one block, found from the end of the file:
//   entries   each a 16-bit kind, a 32-bit length and that many bytes:
//               1  texts: 32-bit count, then per text the 32-bit offset of the string
//                  in the records that holds its code-page form, a 32-bit length and
//                  that many bytes of UTF-8
//               2  captains: 16-bit count, then per team its number and its captain's
//                  competitor number, 16 bits each
//             an entry of another kind is passed over
//   trailer   32-bit length of the entries, 64-bit FNV-1a check of everything before
//             the trailer, the eight letters "QmExtra1"
// All little-endian. A reader that knows nothing of the block stops at the end of the
// records and never reaches it; a file with nothing to add has no block, so it is the
// file such a reader's program writes.

#include "platform/Files.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace qm {

struct TeamCaptain {
    qint16 team = 0;
    qint16 captain = 0;
};

struct ResultsFileExtras {
    FullTexts texts;
    std::vector<TeamCaptain> captains;

    bool empty() const { return texts.empty() && captains.empty(); }
};

// The trailer's check of the bytes before it.
quint64 ResultsFileBlockCheck(QByteArrayView bytes);

// The records, followed by the block when the extras hold anything.
QByteArray AppendResultsFileExtras(QByteArray records, const ResultsFileExtras& extras);

struct SplitResultsFile {
    qint64 recordsSize = 0;  // the records are the file's first recordsSize bytes
    ResultsFileExtras extras;
    // A block whose check fails: it is left out, and the records are the whole file.
    bool blockRefused = false;
};

// Finds the block at the end of a file. Without one the records are the whole file.
// A block that passes its check but does not hold together raises a user error
// (source "ReadResultsFromFile") naming what is wrong.
SplitResultsFile SplitResultsFileExtras(const QByteArray& file);

}  // namespace qm
