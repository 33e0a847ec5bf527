#pragma once
// What the main window's start-up and shutdown ask of neighbours that have not
// landed yet: the wireless scoring control, the pay-to-play information and the
// results-file commands (FileCommands.h). Each is a narrow interface with a stand-in
// here that behaves as the program does without that neighbour; tests use their
// own fakes.

#include <QString>

namespace qm {

class ProgressSource;

// The wireless scoring control and its database folder.
class WirelessControl {
public:
    virtual ~WirelessControl() = default;
    // Prepares the Trickpost exchange with the program's version.
    virtual void Initialise(const QString& version) = 0;
    // A wireless session is connected.
    virtual bool Connected() const = 0;
    // Stops the Trickpost exchange.
    virtual void StopInterface() = 0;
    // The folder of the wireless database files; "" when not set.
    virtual QString DatabaseFolder() const = 0;
    virtual void SetDatabaseFolder(const QString& folder) = 0;
    // The connected database file's full path; "" when not connected.
    virtual QString DatabaseFullPath() const = 0;
    // What the progress window reads of the connected session; null when not connected.
    virtual ProgressSource* Progress() = 0;
};

// No wireless system: never connected, no folder of its own.
class NoWireless : public WirelessControl {
public:
    void Initialise(const QString&) override {}
    bool Connected() const override { return false; }
    void StopInterface() override {}
    QString DatabaseFolder() const override { return QString(); }
    void SetDatabaseFolder(const QString&) override {}
    QString DatabaseFullPath() const override { return QString(); }
    ProgressSource* Progress() override { return nullptr; }
};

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
