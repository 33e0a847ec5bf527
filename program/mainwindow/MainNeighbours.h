#pragma once
// What the main window's start-up and shutdown ask of the results-file commands
// (FileCommands.h; the wireless scoring control is program/wireless's); tests use
// their own fake.

#include "program/wireless/WirelessControl.h"

#include <QString>

namespace qm {

// The results-file commands of the main window.
class ResultsFileCommands {
public:
    virtual ~ResultsFileCommands() = default;
    // Reads the file into a new event that replaces the current one. A file that
    // cannot be read raises its reason, not shown, and the current event is as it
    // was; false when the director cancelled the read.
    virtual bool ReadResultsFromFile(const QString& fileName) = 0;
    // Save to the current file, and Save As; each clears the changed-since-save
    // flag only when the results were written.
    virtual void Save() = 0;
    virtual void SaveAs() = 0;
};

}  // namespace qm
