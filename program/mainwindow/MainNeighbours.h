#pragma once
// What the main window's start-up and shutdown ask of neighbours that have not
// landed yet (the wireless scoring control is program/wireless's): the pay-to-play
// information and the results-file commands (FileCommands.h). Each is a narrow interface with a stand-in
// here that behaves as the program does without that neighbour; tests use their
// own fakes.

#include "program/wireless/WirelessControl.h"

#include <QString>

namespace qm {

// The pay-to-play information of the competition.
class P2PInformation {
public:
    virtual ~P2PInformation() = default;
    // Resets the information for a new competition.
    virtual void NewCompetition() = 0;
};

class NoP2PInformation : public P2PInformation {
public:
    void NewCompetition() override {}
};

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
