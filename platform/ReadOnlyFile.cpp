#include "platform/ReadOnlyFile.h"

namespace qm {

bool ReadOnlyFile::open(const QString& path, bool text)
{
    file_.close();
    file_.setFileName(path);
    return file_.open(text ? QIODevice::ReadOnly | QIODevice::Text : QIODevice::ReadOnly);
}

}  // namespace qm
