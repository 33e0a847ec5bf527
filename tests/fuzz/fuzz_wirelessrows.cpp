// The wireless scoring database's rows as the program reads them: a sound database
// (two sections, their tables and a few rounds) whose rows the bytes change. Each
// record (table, column, how, kind, length, payload) sets one column of every row,
// or adds a row, to a null, a whole number, a real, a text or a blob, as another
// program sharing the file might. A link made as when the program starts again
// checks the file's structure, and the reads that come when a session is resumed
// must then give a value or a clean error, and the seat numbers listed are above 0.
// The file is made once, and the reads go through one link open for the process,
// which keeps its statements from input to input as it does while the program runs.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/WirelessFuzz.h"

#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/Settings.h"
#include "program/foundation/IntegerList.h"
#include "wirelessdb/Tabulink.h"

#include <QDir>
#include <QVariant>

#include <algorithm>

namespace qm::fuzz {
namespace {

const FixedClock kWirelessrowsClock(QDateTime(QDate(2014, 3, 5), QTime(18, 7, 9)));

// The tables whose rows the program reads.
const QStringList kWirelessrowsTables = {QStringLiteral("Section"),
                                         QStringLiteral("Tables"),
                                         QStringLiteral("RoundData"),
                                         QStringLiteral("Clients"),
                                         QStringLiteral("Settings"),
                                         QStringLiteral("ZelSession"),
                                         QStringLiteral("ZelMovementInfo"),
                                         QStringLiteral("ZelMovementInstructions"),
                                         QStringLiteral("ZelCompetitionDetails")};

std::unique_ptr<Tabulink> LinkTo(SettingsStore& settings, const QString& folder, const QString& name)
{
    settings.setString(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kFolderValue, folder);
    settings.setString(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kNameValue, name);
    return std::make_unique<Tabulink>(
        TabulinkEnvironment{settings, kWirelessrowsClock, nullptr, QStringLiteral("FUZZ-PC"), 50});
}

// The file the inputs change, made once from a sound database.
SharedDatabaseFile& WirelessrowsFile()
{
    static SharedDatabaseFile* const file = [] {
        const QString folder = ScratchPath(QStringLiteral("wirelessrows-template"));
        QDir().mkpath(folder);
        QByteArray sound;
        {
            SettingsStore settings;
            auto link = LinkTo(settings, folder, QStringLiteral("template.bws"));
            link->PrimeDatabase();
            WriteTwoSectionMitchell(*link, false);
            sound = ReadWholeFile(link->DatabaseFullPath());
        }
        const QString rows = ScratchPath(QStringLiteral("wirelessrows"));
        QDir().mkpath(rows);
        return new SharedDatabaseFile(rows + QStringLiteral("/rows.bws"), sound, kWirelessrowsTables);
    }();
    return *file;
}

// The link the reads go through, open for the process and never destroyed (Qt's
// database statics may be gone before a static of ours at exit).
Tabulink& WirelessrowsLink(const QString& path)
{
    static Tabulink& link = [&path]() -> Tabulink& {
        auto* settings = new SettingsStore;
        Tabulink& made = *LinkTo(*settings, PathFolder(path), PathFileName(path)).release();
        made.Database().OpenDB();
        return made;
    }();
    return link;
}

}  // namespace

int FuzzWirelessRows(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        SharedDatabaseFile& file = WirelessrowsFile();
        file.PutBack();
        Tabulink& link = WirelessrowsLink(file.path());
        cDatabase& db = link.Database();
        static int made = file.Made();
        if (made != file.Made()) {
            made = file.Made();
            db.CloseDB(true);
            db.OpenDB();
        }
        const bool startsAgain = NamesTable(kWirelessrowsTables, QStringLiteral("Settings"), data, size);
        if (startsAgain) {
            // The structure check of a link made as the program starts reads the
            // settings rows: they are changed as another program changes them, and a
            // link made anew checks the file. Of the rows it reads only those (and the
            // computers' rows, which the reads below read the same way): on the sound
            // ones it did its work when the process began.
            file.Change(data, size);
            SettingsStore settings;
            const auto starting = LinkTo(settings, PathFolder(file.path()), PathFileName(file.path()));
        }
        // The reads in one transaction, never committed: the file is locked once for
        // them rather than for each statement. Unless another program's connection
        // changed them, the rows are changed inside it as that program would have
        // changed them, and go back as they were when it is rolled back.
        cDatabase::Transaction reads(db);
        static TableColumns columns;
        if (!startsAgain)
            ChangeRows(db, kWirelessrowsTables, columns, data, size);
        Guarded([&] { db.isIndividual(); });
        Guarded([&] { link.GetCompetitionType(); });
        Guarded([&] { link.isDatabasePrimed(); });
        qint16 sections = 0;
        Guarded([&] { sections = std::min<qint16>(link.NumberOfSections(), 26); });
        for (qint16 section = 1; section <= sections; ++section) {
            Guarded([&] { link.NumberOfTables(section); });
            Guarded([&] { link.SectionDescription(section); });
            for (const char* column : {"NSPair", "EWPair"}) {
                Guarded([&] {
                    cIntegerList seats;
                    seats.SetTo(link.DistinctRoundDataValues(section, QString::fromLatin1(column)));
                    for (qint16 i = 1; i <= seats.Count(); ++i)
                        Require(seats.Item(i) > 0, "a listed seat number is not above 0");
                });
            }
            Guarded([&] { link.BMRoundNumber(section, 2, 1); });
            Guarded([&] {
                link.SetSelectedSection(section);
                qint16 round = 0;
                link.GetSessionAndRound(5, round);
            });
            Guarded([&] {
                if (link.NumberOfTables(section) <= 30)
                    link.GetMovement(section, 1);
            });
            for (qint16 table = 1; table <= 3; ++table) {
                qint32 south = 0;
                qint32 west = 0;
                Guarded([&] { db.ReadExtraInfoFromMovement(table, section, 1, south, west); });
            }
        }
        Guarded([&] { link.SetComputerID(1); });
        Guarded([&] { link.SetMinimumTableCount(1, 4); });
    });
}

}  // namespace qm::fuzz
