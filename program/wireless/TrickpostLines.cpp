/*
 * Gathers encoded lines in one buffer that goes to the temporary file on reaching 64 KiB; finish()
 * has to be called last, or the remainder never gets there.
 */
#include "program/wireless/TrickpostLines.h"

#include "platform/Codec1252.h"
#include "program/wireless/TrickpostFolder.h"

namespace qm {

void TrickpostLines::line(int indent, QStringView text)
{
    // The buffer is below 64 KiB before each line, so a line of up to 1024 bytes fits without a
    // reallocation.
    if (pending_.capacity() < kChunk)
        pending_.reserve(kChunk + 1024);
    if (indent > 0)
        pending_.append(indent, '\t');
    cp1252::AppendEncoded(pending_, text);
    pending_.append("\r\n", 2);
    if (pending_.size() >= kChunk) {
        file_.write(pending_);
        // The buffer is kept for the next piece.
        pending_.resize(0);
    }
}

void TrickpostLines::finish()
{
    if (!pending_.isEmpty())
        file_.write(pending_);
    pending_.clear();
    file_.finish();
}

}  // namespace qm
