// The wireless scoring database's rows as the program reads them: a sound database
// (two sections, their tables and a few rounds) whose rows the bytes change. Each
// record (table, column, how, kind, length, payload) sets one column of every row,
// or adds a row, to a null, a whole number, a real, a text or a blob, as another
// program sharing the file might. The reads that come when a session is resumed
// must then give a value or a clean error, and the seat numbers listed are above 0.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/Settings.h"
#include "program/foundation/IntegerList.h"
#include "wirelessdb/Tabulink.h"

#include <QDir>
#include <QVariant>

#include <algorithm>
#include <cstring>

namespace qm::fuzz {
namespace {

const FixedClock kWirelessrowsClock(QDateTime(QDate(2014, 3, 5), QTime(18, 7, 9)));

// The tables whose rows the program reads.
const char* const kTables[] = {"Section",
                               "Tables",
                               "RoundData",
                               "Clients",
                               "Settings",
                               "ZelSession",
                               "ZelMovementInfo",
                               "ZelMovementInstructions",
                               "ZelCompetitionDetails"};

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
        link->CreateSection(1, 3, QStringLiteral("North"));
        link->CreateSection(2, 2, QStringLiteral("South"));
        bmSectionInfo movement;
        movement.MovementName = QStringLiteral("Mitchell");
        for (qint16 table = 1; table <= 3; ++table) {
            bmTableMovement rounds;
            rounds.TableNumber = table;
            for (qint16 round = 1; round <= 2; ++round) {
                bmProRound seats;
                seats.NSPair = table;
                seats.EWPair = static_cast<qint16>(table + 3);
                seats.SetFirstBoard(1);
                seats.SetLastBoard(2);
                rounds.SetRound(round, seats);
            }
            movement.AddOrUpdate(rounds);
        }
        link->SetMovement(movement);
        const QByteArray made = ReadWholeFile(link->DatabaseFullPath());
        link.reset();
        return made;
    }();
    return bytes;
}

QVariant ValueOf(uint8_t kind, const uint8_t* payload, size_t length)
{
    switch (kind % 5) {
    case 0:
        return QVariant();
    case 1: {
        qint64 n = 0;
        std::memcpy(&n, payload, std::min(sizeof n, length));
        return n;
    }
    case 2: {
        double d = 0;
        std::memcpy(&d, payload, std::min(sizeof d, length));
        return d;
    }
    case 3:
        return Text1252(payload, length);
    default:
        return Bytes(payload, length);
    }
}

QString Quoted(const QString& name)
{
    return u'"' + name + u'"';
}

void ChangeRows(cDatabase& db, const uint8_t* data, size_t size)
{
    size_t at = 0;
    while (at + 5 <= size) {
        const QString table = QString::fromLatin1(kTables[data[at] % std::size(kTables)]);
        const QStringList columns = db.ColumnNames(table);
        const size_t length = std::min<size_t>(data[at + 4], size - at - 5);
        if (!columns.isEmpty()) {
            const QString column = Quoted(columns[data[at + 1] % columns.size()]);
            const QVariant value = ValueOf(data[at + 3], data + at + 5, length);
            try {
                if (data[at + 2] & 1)
                    db.Execute(QStringLiteral("INSERT INTO ") + Quoted(table) + QStringLiteral(" (") + column
                                   + QStringLiteral(") VALUES (?)"),
                               {value});
                else
                    db.Execute(QStringLiteral("UPDATE ") + Quoted(table) + QStringLiteral(" SET ") + column
                                   + QStringLiteral(" = ?"),
                               {value});
            } catch (const Error&) {
                // a value the table refuses: the rows stay as they were
            }
        }
        at += 5 + length;
    }
}

template <class F>
void Read(F&& read)
{
    try {
        read();
    } catch (const Error&) {
    }
}

}  // namespace

int FuzzWirelessRows(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        const QString folder = ScratchPath(QStringLiteral("wirelessrows"));
        const QString name = QStringLiteral("rows.bws");
        QDir().mkpath(folder);
        WriteFileAtomically(folder + u'/' + name, Template());
        SettingsStore settings;
        {
            auto link = LinkTo(settings, folder, name);
            cDatabase& db = link->Database();
            cDatabase::Hold hold(db);
            ChangeRows(db, data, size);
        }
        // A fresh object, as when the program starts again: its structure check reads too.
        auto link = LinkTo(settings, folder, name);
        cDatabase& db = link->Database();
        cDatabase::Hold hold(db);
        Read([&] { db.isIndividual(); });
        Read([&] { link->GetCompetitionType(); });
        Read([&] { link->isDatabasePrimed(); });
        qint16 sections = 0;
        Read([&] { sections = std::min<qint16>(link->NumberOfSections(), 26); });
        for (qint16 section = 1; section <= sections; ++section) {
            Read([&] { link->NumberOfTables(section); });
            Read([&] { link->SectionDescription(section); });
            for (const char* column : {"NSPair", "EWPair"}) {
                Read([&] {
                    cIntegerList seats;
                    seats.SetTo(link->DistinctRoundDataValues(section, QString::fromLatin1(column)));
                    for (qint16 i = 1; i <= seats.Count(); ++i)
                        Require(seats.Item(i) > 0, "a listed seat number is not above 0");
                });
            }
            Read([&] { link->BMRoundNumber(section, 2, 1); });
            Read([&] {
                link->SetSelectedSection(section);
                qint16 round = 0;
                link->GetSessionAndRound(5, round);
            });
            Read([&] {
                if (link->NumberOfTables(section) <= 30)
                    link->GetMovement(section, 1);
            });
            for (qint16 table = 1; table <= 3; ++table) {
                qint32 south = 0;
                qint32 west = 0;
                Read([&] { db.ReadExtraInfoFromMovement(table, section, 1, south, west); });
            }
        }
        Read([&] { link->SetComputerID(1); });
        Read([&] { link->SetMinimumTableCount(1, 4); });
    });
}

}  // namespace qm::fuzz
