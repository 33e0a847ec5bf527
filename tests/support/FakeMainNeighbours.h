#pragma once
// Fakes of what the main window asks of neighbours: the wireless control and the
// results-file commands.
// Each records its calls; the test sets its answers.

#include "program/mainwindow/MainNeighbours.h"

#include <QStringList>
#include <functional>

namespace qm {

class FakeWireless : public WirelessControl {
public:
    bool connected = false;
    QString folder;
    QString version;
    int stops = 0;
    QStringList foldersSet;

    void Initialise(const QString& v) override { version = v; }
    bool Connected() const override { return connected; }
    void StopInterface() override
    {
        ++stops;
        connected = false;
    }
    QString DatabaseFolder() const override { return folder; }
    void SetDatabaseFolder(const QString& f) override { foldersSet << f; }
    // The connected session's database, when a test sets one.
    Tabulink* link = nullptr;
    Tabulink* ConnectedLink() override { return connected ? link : nullptr; }
    QString DatabaseFullPath() const override { return connected ? databasePath : QString(); }

    QString databasePath;  // while connected
    // The database a running terminal server has open, connected or not.
    QString serverFile;
    QString CurrentServerFile() override { return serverFile; }
};

class FakeResultsFiles : public ResultsFileCommands {
public:
    // What each command does besides being counted; unset does nothing.
    std::function<void(const QString&)> onRead;
    std::function<void()> onSave;
    std::function<void()> onSaveAs;
    QStringList read;
    int saves = 0;
    int saveAses = 0;

    bool readFails = false;  // the file is refused, its reason shown

    bool ReadResultsFromFile(const QString& fileName) override
    {
        read << fileName;
        if (onRead)
            onRead(fileName);
        return !readFails;
    }
    void Save() override
    {
        ++saves;
        if (onSave)
            onSave();
    }
    void SaveAs() override
    {
        ++saveAses;
        if (onSaveAs)
            onSaveAs();
    }
};

}  // namespace qm
