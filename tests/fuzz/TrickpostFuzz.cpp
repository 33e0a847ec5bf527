/*
 * Plays the app's part in the exchange: poll writes the bytes as a file in the shared folder, runs
 * one polling pass under Guarded and then requires that the file has gone. The link, host and
 * exchange are built at the first use and shared by every later input, so whatever one input
 * changes in them is still there for the next.
 */
#include "tests/fuzz/TrickpostFuzz.h"

#include "platform/Settings.h"
#include "tests/support/QuietTrickpostHost.h"
#include "tests/fuzz/FuzzSupport.h"
#include "wirelessdb/Tabulink.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace qm::fuzz {

namespace {

// Members go in reverse order, so trickpost is destroyed before the host, disk, link and clock it
// was given pointers to.
struct TrickpostFuzzState {
    SettingsStore settings;
    FixedClock clock{QDateTime(QDate(2025, 2, 1), QTime(19, 30, 0))};
    std::unique_ptr<Tabulink> link;
    DiskTrickpostFolder disk;
    QuietTrickpostHost host;
    std::unique_ptr<TrickpostInterface> trickpost;
    QString folder;
};

TrickpostFuzzState& TrickpostFuzzShared()
{
    static TrickpostFuzzState state;
    // A set-up that throws before trickpost is made runs again at the next call.
    if (!state.trickpost) {
        state.folder = ScratchPath(QStringLiteral("trickpost"));
        QDir().mkpath(state.folder);
        state.settings.setString(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kFolderValue, state.folder);
        state.settings.setString(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kNameValue,
                                 QStringLiteral("Fuzz.bws"));
        state.link = std::make_unique<Tabulink>(
            TabulinkEnvironment{state.settings, state.clock, nullptr, QStringLiteral("FUZZ-PC"), 50});
        state.link->PrimeDatabase();
        state.link->CreateSection(1, 4);
        state.host.link = state.link.get();
        state.trickpost =
            std::make_unique<TrickpostInterface>(TrickpostServices{&state.clock, &state.disk, &state.host});
        state.trickpost->StartInterface(state.link->DatabaseFullPath(), state.folder, false, false);
        state.trickpost->SetCompetitionID(QDate(2025, 2, 1), QStringLiteral("Fuzz"));
    }
    return state;
}

}  // namespace

TrickpostFuzzWorld& TrickpostFuzzWorld::Get()
{
    static TrickpostFuzzWorld world;
    TrickpostFuzzShared();
    return world;
}

TrickpostInterface& TrickpostFuzzWorld::trickpost()
{
    return *TrickpostFuzzShared().trickpost;
}

QString TrickpostFuzzWorld::folder() const
{
    return TrickpostFuzzShared().folder;
}

void TrickpostFuzzWorld::drop(const QString& name, const QByteArray& bytes) const
{
    // The destructor closes the file on return, so the bytes are written out before poll lets the
    // exchange look.
    QFile file(QDir(folder()).filePath(name));
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the scratch file cannot be written");
    file.write(bytes);
}

int TrickpostFuzzWorld::poll(const QString& name, const QByteArray& bytes)
{
    drop(name, bytes);
    const int result = Guarded([&] { trickpost().PollDeviceAndResultFiles(); });
    // Outside Guarded, so the check is made whenever Guarded returns, whatever its result.
    Require(!QFile::exists(QDir(folder()).filePath(name)), "a file of the app was left in the folder");
    return result;
}

}  // namespace qm::fuzz
