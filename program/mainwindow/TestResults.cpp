/*
 * Fills a section with random but well-formed results and gives unnamed competitors random names.
 * CreateTestResults walks the section's boards, finds who meets on each from the movement's table
 * cards, and stores a random contract for each pairing through the same store call that informs
 * the wireless system. Contracts and names draw on one random source, so the order of the picks
 * decides what a given seed produces.
 */
#include "program/mainwindow/TestResults.h"

#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/entry/EntrySeams.h"
#include "program/entry/ScoreText.h"
#include "program/files/EventModel.h"
#include "program/scoring/Board.h"
#include "program/scoring/BoardIndex.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace qm {

namespace {

// Split at the commas without trimming, so a space after a comma would become part of a name.
const QString kTestResultsFirstNames = QStringLiteral(
    "Alan,Bert,Charles,Derek,Eric,Fred,Geoff,Harry,Ian,Jim,Brenlo,Larry,Mike,Nick,Owen,Peter,Quentin,Rick,Sid,Tom,"
    "Una,Vera,Will,Xavier,Zack");
const QString kTestResultsSurnames = QStringLiteral(
    "Able,Baker,Cliff,Doone,Eastwood,Fox,Gray,Hicks,Illingworth,Jones,Kareem,Little,Mainwaring,Norman,Owens,Phipps,"
    "Quillan,Roberts,Smith,Thompson,Unwin,Verity,Williams,Xanadu,Zebedee");
// RandomContract picks with fixed counts of 5 and 4, which must match the lengths of this string
// and the next.
const QString kTestResultsDenominations = QStringLiteral("CDHSN");
const QString kTestResultsDeclarers = QStringLiteral("NSEW");
const QString kTestResultsLeadNoChange = QStringLiteral("NoChange");

}  // namespace

double SeededRandomSource::Next()
{
    // The distribution may round up to 1 on some libraries; a value of 1 would pick
    // past the end of every list.
    return std::min(uniform_(engine_), 0.9999999999);
}

QString TestResultsGenerator::RandomContract()
{
    // Tricks are the number needed, level + 6, shifted by -2 to +2 and capped at 13. Level 4 needs
    // 10 and gets 8 to 12; level 7 with a shift of +2 would give 15 and becomes 13. Level 4, N, S
    // and 10 tricks make "4NS10".
    const int level = Pick(7) + 1;
    const QChar denomination = kTestResultsDenominations.at(Pick(5));
    const int tricks = std::min(level + 6 + (Pick(5) - 2), 13);
    const QChar declarer = kTestResultsDeclarers.at(Pick(4));
    return QString::number(level) + denomination + declarer + QString::number(tricks);
}

void TestResultsGenerator::CreateTestResults(int session, int section)
{
    const MovementPtr& movement = event_.competition.GetMovement(section, session);
    if (!movement)
        return;
    const cCompetition& competition = event_.competition;
    const TableCardMovementQueries travellers;
    // Each box's table cards are read once, not once a board.
    std::map<int, std::map<int, std::vector<TravellerPairing>>> boxes;
    cBoardIndex index(event_.env);
    for (index.BOF(session, true, 0, section, 0, false); !index.AtEOF(); index.NextBoard()) {
        cBoard* board = index.CurrentBoard(true);
        if (!board)
            continue;
        const int number = index.boardNo();
        auto box = boxes.find(index.boxNo());
        // The cards are looked up by box first and then by board number, because different boxes
        // can hold the same board numbers.
        if (box == boxes.end())
            box = boxes.emplace(index.boxNo(), travellers.TravellersByBoard(*movement, index.boxNo())).first;
        const auto pairings = box->second.find(number);
        // A board that no pairing in this box plays gets no result.
        if (pairings == box->second.end())
            continue;
        for (const TravellerPairing& p : pairings->second) {
            const QString contract = RandomContract();
            const qint16 score = event_.scoreText->ParseScore(static_cast<qint16>(number), contract);
            const std::array<qint16, 4> awards{};
            // Numbered by section letters, a line names its competitors as typed ones
            // do: with their section (B3, not A3).
            const auto in = [&](int number) { return competition.InSection(section, number); };
            store_.AddScoreInformingWirelessSystem(*board, in(p.ns), in(p.ew), score, contract, awards, in(p.south),
                                                   in(p.west), kTestResultsLeadNoChange);
        }
    }
}

QString TestResultsGenerator::RandomName()
{
    static const QStringList first = kTestResultsFirstNames.split(u',');
    static const QStringList last = kTestResultsSurnames.split(u',');
    // Picked in its own statement so that the first name draws before the surname. Within one +
    // expression the compiler may evaluate either side first, and a seed could then give different
    // names.
    const QString given = first.at(Pick(static_cast<int>(first.size())));
    return given + u' ' + last.at(Pick(static_cast<int>(last.size())));
}

// Names already entered are kept; only empty ones are filled, and in an individual event the
// second player is left alone. SetDefaultNames runs for every competitor, after the names it may
// depend on are in place.
void TestResultsGenerator::NameCompetitors()
{
    const bool individual = event_.competition.Individual();
    for (const CompetitorPtr& competitor : event_.result.GetCompetitorSet(0, 0, 0, -1, false)) {
        if (competitor->Player1Name.isEmpty())
            competitor->Player1Name = RandomName();
        if (!individual && competitor->Player2Name.isEmpty())
            competitor->Player2Name = RandomName();
        competitor->SetDefaultNames();
    }
}

}  // namespace qm
