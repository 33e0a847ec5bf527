#pragma once
// Releasing a table of the wireless database that a device, a table terminal or the
// scoring program has claimed, so that another device can log on to it: the owned
// tables of the current session, and the release that either discards the players
// entered for the table ("Logoff") or keeps them ("Replace Unit"). The old owner is
// told through an error file "X" in the app's shared folder.

#include <QString>
#include <QtGlobal>

#include <functional>
#include <utility>
#include <vector>

namespace qm {

class Tabulink;
class Trace;
class cCompetition;

struct OwnedTable {
    qint16 section = 0;
    qint16 table = 0;
    QString ownerID;  // as stored
    QString owner;    // as the director knows it: the device's description, else the ID
    QString players;  // "Ann; Bob"
};

class TableLogoff {
public:
    // The app's shared-folder exchange. Empty members: the owner is shown by its ID, and
    // no error file is written.
    struct Devices {
        std::function<QString(const QString& ownerID)> lookupDeviceName;
        std::function<void(const QString& ownerID, const QString& text)> writeDeviceErrorFile;
    };

    TableLogoff(Tabulink& bm, Devices devices, const Trace* trace = nullptr)
        : bm_(bm), devices_(std::move(devices)), trace_(trace)
    {}

    // Every table of the session's sections, up to each movement's last table, that has
    // an owner, by section and table.
    std::vector<OwnedTable> OwnedTables(const cCompetition& competition, int session);
    // The names of the four seats ("Ann;;Bob;") without the empty ones, "; " between.
    static QString TidyPlayerNames(const QString& names);
    // The question asked before the release; "A3" names the table.
    static QString Question(const OwnedTable& table, bool clear);
    // Logs the table off (with clear, the names and numbers entered at its seats go from
    // the terminals' database; the names the event holds stay) and tells the old owner.
    void Release(const OwnedTable& table, bool clear);

private:
    Tabulink& bm_;
    Devices devices_;
    const Trace* trace_;
};

}  // namespace qm
