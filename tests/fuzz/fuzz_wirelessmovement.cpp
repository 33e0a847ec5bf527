// One section's movement as the wireless scoring database hands it back, read into a
// new movement of a pairs competition. The bytes are the record as text lines:
//   the section:  name|session|missing rounds|pairs per team|teams|pair map|skip round|
//                 arrow rounds|flags|boards per set|unique numbers|sets in stanza 1|
//                 bps stanza 2|groups|sets per round|individual|two winner|Swiss|
//                 forced Mitchell|missing pairs|section
//   a table:      T|number|box|NS text|EW text|board text|S text|W text
//   its rounds:   R|NS|EW|South|West|first board|last board|board list
// A record the movement takes is applied to the competition and written; the record
// written must read into another movement, and what that movement writes must read
// back and write the same record again.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/MovementFuzz.h"

#include "wirelessdb/SectionInfo.h"

#include <QStringList>

namespace qm::fuzz {

namespace {

qint16 WirelessFuzzNumber(const QStringList& fields, int index)
{
    if (index >= fields.size())
        return 0;
    const int value = fields.at(index).trimmed().toInt();
    return static_cast<qint16>(std::clamp(value, -32768, 32767));
}

QString WirelessFuzzText(const QStringList& fields, int index)
{
    return index < fields.size() ? fields.at(index) : QString();
}

bmSectionInfo WirelessFuzzSection(const QStringList& f)
{
    bmSectionInfo info;
    info.MovementName = WirelessFuzzText(f, 0);
    info.SessionNo = WirelessFuzzNumber(f, 1);
    info.MissingRounds = WirelessFuzzNumber(f, 2);
    info.PairsPerTeam = WirelessFuzzNumber(f, 3);
    info.NumberOfTeams = WirelessFuzzNumber(f, 4);
    info.PairNoMap = WirelessFuzzText(f, 5);
    info.SkipRound = WirelessFuzzNumber(f, 6);
    info.ArrowRoundString = WirelessFuzzText(f, 7);
    info.Flags = WirelessFuzzNumber(f, 8);
    info.BoardsPerSet = WirelessFuzzNumber(f, 9);
    info.UniqueCompetitorNumbering = WirelessFuzzNumber(f, 10) != 0;
    info.SetsInStanza1 = WirelessFuzzNumber(f, 11);
    info.bpsStanza2 = WirelessFuzzNumber(f, 12);
    info.BoardSetGroupInfo = WirelessFuzzText(f, 13);
    info.BoardSetsPerRound = WirelessFuzzNumber(f, 14);
    info.Individual = WirelessFuzzNumber(f, 15) != 0;
    info.TwoWinner = WirelessFuzzNumber(f, 16) != 0;
    info.isSwiss = WirelessFuzzNumber(f, 17) != 0;
    info.SetForcedMitchell(WirelessFuzzNumber(f, 18) != 0);
    info.SetMissingPairsString(WirelessFuzzText(f, 19));
    info.SetSectionNo(std::max<qint16>(WirelessFuzzNumber(f, 20), 1));
    return info;
}

// The record of the text; a table or round the records refuse raises.
bmSectionInfo WirelessFuzzRecord(const QString& text)
{
    const QStringList lines = text.split(u'\n');
    bmSectionInfo info = WirelessFuzzSection(lines.value(0).split(u'|'));
    std::optional<bmTableMovement> table;
    auto flush = [&] {
        if (table)
            info.AddOrUpdate(*table);
        table.reset();
    };
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = lines.at(i).split(u'|');
        if (f.value(0) == u"T") {
            flush();
            table.emplace();
            table->TableNumber = WirelessFuzzNumber(f, 1);
            table->Section = info.SectionNo();
            table->BoxNo = WirelessFuzzNumber(f, 2);
            table->NSMovementInstructions = WirelessFuzzText(f, 3);
            table->EWMovementInstructions = WirelessFuzzText(f, 4);
            table->BoardMovementInstructions = WirelessFuzzText(f, 5);
            table->SMovementInstructions = WirelessFuzzText(f, 6);
            table->WMovementInstructions = WirelessFuzzText(f, 7);
        } else if (f.value(0) == u"R" && table) {
            bmProRound round;
            round.NSPair = WirelessFuzzNumber(f, 1);
            round.EWPair = WirelessFuzzNumber(f, 2);
            round.SouthPlayer = WirelessFuzzNumber(f, 3);
            round.WestPlayer = WirelessFuzzNumber(f, 4);
            round.SetFirstBoard(WirelessFuzzNumber(f, 5));
            round.SetLastBoard(WirelessFuzzNumber(f, 6));
            if (!WirelessFuzzText(f, 7).isEmpty())
                round.SetBoardList(WirelessFuzzText(f, 7));
            round.RoundNo = static_cast<qint16>(table->NumberOfRounds() + 1);
            table->SetRound(round.RoundNo, round);
        }
    }
    flush();
    return info;
}

bool WirelessFuzzSameRecord(const bmSectionInfo& a, const bmSectionInfo& b)
{
    return a.MovementName == b.MovementName && a.SessionNo == b.SessionNo && a.MissingRounds == b.MissingRounds
           && a.PairsPerTeam == b.PairsPerTeam && a.NumberOfTeams == b.NumberOfTeams && a.PairNoMap == b.PairNoMap
           && a.SkipRound == b.SkipRound && a.ArrowRoundString == b.ArrowRoundString && a.Flags == b.Flags
           && a.BoardsPerSet == b.BoardsPerSet && a.UniqueCompetitorNumbering == b.UniqueCompetitorNumbering
           && a.SetsInStanza1 == b.SetsInStanza1 && a.bpsStanza2 == b.bpsStanza2
           && a.BoardSetGroupInfo == b.BoardSetGroupInfo && a.BoardSetsPerRound == b.BoardSetsPerRound
           && a.Individual == b.Individual && a.isSwiss == b.isSwiss && a.ForcedMitchell() == b.ForcedMitchell()
           && a.MissingPairsString() == b.MissingPairsString() && a.SectionNo() == b.SectionNo()
           && a.Tables() == b.Tables();
}

}  // namespace

int FuzzWirelessMovement(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        MovementWorld world;
        const bmSectionInfo record = WirelessFuzzRecord(Text1252(data, size));
        cMovement read = world.NewMovement();
        read.SetBridgemateFormat(record).ApplyTo(world.competition);
        const bmSectionInfo written = read.BridgemateFormat();

        // A record written reads into a movement that asks no change of the
        // competition and writes again.
        auto readAndWrite = [&world](const bmSectionInfo& info) {
            cMovement movement = world.NewMovement();
            try {
                Require(movement.SetBridgemateFormat(info).IsEmpty(),
                        "a written record asks the competition to change again");
                return movement.BridgemateFormat();
            } catch (const Error& e) {
                Require(false, "a written record does not read: " + e.description().toStdString());
            }
            return bmSectionInfo();
        };
        // Where the bytes were not a movement's own record (seats of a triple table
        // beyond its first round, tables whose boards are not in the groups) the
        // record first written is the movement's record from then on.
        const bmSectionInfo second = readAndWrite(written);
        Require(WirelessFuzzSameRecord(readAndWrite(second), second), "a written record does not read back the same");
    });
}

}  // namespace qm::fuzz
