#include "tests/fuzz/FuzzSupport.h"

#include "platform/Codec1252.h"

#include <QFileInfo>

namespace qm::fuzz {

QString Text1252(const uint8_t* data, size_t size)
{
    return cp1252::Decode(Bytes(data, size));
}

const QTemporaryDir& ScratchFolder()
{
    // In memory where the system has such a folder: the readers write their files
    // atomically, and a flush to disk for every input would bound the rate at a few
    // dozen inputs a second.
    static const QTemporaryDir folder = [] {
        const QFileInfo memory(QStringLiteral("/dev/shm"));
        if (memory.isDir() && memory.isWritable()) {
            QTemporaryDir made(memory.filePath() + QStringLiteral("/quillmark-fuzz-XXXXXX"));
            if (made.isValid())
                return made;
        }
        return QTemporaryDir();
    }();
    return folder;
}

QString ScratchPath(const QString& name)
{
    return ScratchFolder().filePath(name);
}

MsgAnswer QuietPrompter::ask(const Message& message)
{
    // The answer that stops or declines, so no question leads to another.
    switch (message.buttons) {
    case MsgButtons::OK:
        return MsgAnswer::OK;
    case MsgButtons::YesNo:
        return MsgAnswer::No;
    case MsgButtons::AbortRetryIgnore:
        return MsgAnswer::Abort;
    default:
        return MsgAnswer::Cancel;
    }
}

}  // namespace qm::fuzz
