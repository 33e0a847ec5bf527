#pragma once
// The Trickpost exchange over a scratch shared folder holding a primed wireless
// database of one section of four tables, made once a process: the fuzz targets of the
// files the app drops there feed their bytes through it.

#include "program/wireless/TrickpostFolder.h"
#include "program/wireless/TrickpostInterface.h"

#include <QString>

namespace qm::fuzz {

class TrickpostFuzzWorld {
public:
    static TrickpostFuzzWorld& Get();
    TrickpostInterface& trickpost();
    QString folder() const;
    // Writes the bytes into the shared folder under the name.
    void drop(const QString& name, const QByteArray& bytes) const;
    // Drops the bytes as a file of the app under the name and polls: whatever the
    // file holds, it must be handled and gone.
    int poll(const QString& name, const QByteArray& bytes);
};

}  // namespace qm::fuzz
