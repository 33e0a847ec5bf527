// The wireless scoring database's rows as the program reads them: a sound database
// (two sections, their tables and a few rounds) whose rows the bytes change. Each
// record (table, column, how, kind, length, payload) sets one column of every row,
// or adds a row, to a null, a whole number, a real, a text or a blob, as another
// program sharing the file might. The reads that come when a session is resumed
// must then give a value or a clean error, and the seat numbers listed are above 0.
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

// The sound database every input starts from, built once.
const QByteArray& Template()
{
    static const QByteArray bytes = [] {
        const QString folder = ScratchPath(QStringLiteral("wirelessrows-template"));
        QDir().mkpath(folder);
        SettingsStore settings;
        auto link = LinkTo(settings, folder, QStringLiteral("template.bws"));
        link->PrimeDatabase();
        WriteTwoSectionMitchell(*link, false);
        const QByteArray made = ReadWholeFile(link->DatabaseFullPath());
        link.reset();
        return made;
    }();
    return bytes;
}

}  // namespace

int FuzzWirelessRows(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        const QString folder = ScratchPath(QStringLiteral("wirelessrows"));
        const QString name = QStringLiteral("rows.bws");
        QDir().mkpath(folder);
        WriteFileAtomically(folder + u'/' + name, Template());
        {
            // Another program's connection, as in the clubdatabase target: it changes
            // the rows without a structure check of its own.
            cDatabase& other = OtherProgramConnection(folder + u'/' + name);
            cDatabase::Hold hold(other);
            static TableColumns columns;
            ChangeRows(other, kWirelessrowsTables, columns, data, size);
        }
        // A link as when the program starts again: its structure check reads too.
        SettingsStore settings;
        auto link = LinkTo(settings, folder, name);
        cDatabase& db = link->Database();
        cDatabase::Hold hold(db);
        Guarded([&] { db.isIndividual(); });
        Guarded([&] { link->GetCompetitionType(); });
        Guarded([&] { link->isDatabasePrimed(); });
        qint16 sections = 0;
        Guarded([&] { sections = std::min<qint16>(link->NumberOfSections(), 26); });
        for (qint16 section = 1; section <= sections; ++section) {
            Guarded([&] { link->NumberOfTables(section); });
            Guarded([&] { link->SectionDescription(section); });
            for (const char* column : {"NSPair", "EWPair"}) {
                Guarded([&] {
                    cIntegerList seats;
                    seats.SetTo(link->DistinctRoundDataValues(section, QString::fromLatin1(column)));
                    for (qint16 i = 1; i <= seats.Count(); ++i)
                        Require(seats.Item(i) > 0, "a listed seat number is not above 0");
                });
            }
            Guarded([&] { link->BMRoundNumber(section, 2, 1); });
            Guarded([&] {
                link->SetSelectedSection(section);
                qint16 round = 0;
                link->GetSessionAndRound(5, round);
            });
            Guarded([&] {
                if (link->NumberOfTables(section) <= 30)
                    link->GetMovement(section, 1);
            });
            for (qint16 table = 1; table <= 3; ++table) {
                qint32 south = 0;
                qint32 west = 0;
                Guarded([&] { db.ReadExtraInfoFromMovement(table, section, 1, south, west); });
            }
        }
        Guarded([&] { link->SetComputerID(1); });
        Guarded([&] { link->SetMinimumTableCount(1, 4); });
    });
}

}  // namespace qm::fuzz
