#include "program/wireless/TrickpostLines.h"

#include "platform/Codec1252.h"
#include "program/wireless/TrickpostFolder.h"

namespace qm {

void TrickpostLines::line(int indent, const QString& text)
{
    if (indent > 0)
        pending_.append(indent, '\t');
    pending_.append(cp1252::Encode(text));
    pending_.append("\r\n", 2);
    if (pending_.size() >= kChunk) {
        file_.write(pending_);
        pending_.clear();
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
