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
};

}  // namespace qm::fuzz
