// Score texts, as typed into a result cell, received from the table terminals or
// imported. The first byte sets the board (its low five bits, 0 meaning the shown
// board), the all-digit result option (0x20) and an individual event (0x40); the
// rest is the text. The parser never raises: a text it cannot read is the illegal
// score. A contract it accepts is written in its standard form, which must read
// back to the same score and the same form; an all-digit result it rewrites must
// be a contract it accepts. A number is a score only when some contract makes it. An
// award text the entry takes gives its first seat an award.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/FuzzSupport.h"

#include "program/entry/ScoreText.h"
#include "program/entry/AwardText.h"
#include "program/foundation/ScoreCodes.h"
#include "tests/support/FakeCompetitionView.h"

#include <cmath>

namespace qm::fuzz {

namespace {

void CheckNumber(const QString& text)
{
    double value = 0;
    if (ReadScoreNumber(text, value))
        Require(std::isfinite(value), "a score number reads as no finite number");
}

void CheckParser(const QString& text, qint16 board, qint32 options)
{
    ScoreTextParser parser(nullptr, [options] { return options; });
    parser.SetCurrentBoard(3);
    QString description;
    const qint16 score = parser.ValidateScore(text, description, board);
    const bool code = score == nsscore::kAwarded || score == nsscore::kNotPlayed || score == nsscore::kNotPlayedToo
                      || score == kIllegalScore;
    Require(code || score == 0 || IsContractScore(std::abs(score)), "a score text gives no contract's score");

    // ParseScore takes the board as it stands; ValidateScore reads one below 1 as
    // the shown board.
    const qint16 scored = board >= 1 ? board : parser.CurrentBoard();
    const qint16 parsed = parser.ParseScore(scored, text);
    if (parsed != kUnparsedContract) {
        const QString details = parser.ContractDetails;
        Require(!details.isEmpty() && parser.ParsingError.isEmpty(), "an accepted contract has no standard text");
        Require(parser.ParseScore(scored, details) == parsed, "a contract's standard text scores differently");
        Require(parser.ContractDetails == details, "a contract's standard text changes when read again");
    } else {
        Require(parser.ContractDetails.isEmpty(), "a refused contract keeps a standard text");
    }

    QString expanded = text;
    if (parser.ExpandNumericResult(expanded))
        Require(parser.ParseScore(scored, expanded) != kUnparsedContract, "an all-digit result expands to no contract");
    else
        Require(expanded == text, "an all-digit result that was not expanded changed");
}

void CheckAward(const QString& text, const CompetitionView& competition)
{
    // An award the entry takes is one that gives its first seat a code.
    if (text.trimmed().toUpper().startsWith(QLatin1Char('A'))
        && AwardTextProblem(text, competition.Individual()).isEmpty())
        Require(ReadAwardText(text, competition.Individual())[0] != 0, "an award taken reads as no award");
}

}  // namespace

int FuzzScoreText(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const qint16 board = static_cast<qint16>(data[0] & 0x1F);
    const qint32 options = (data[0] & 0x20) ? kPureNumericResults : 0;
    FakeCompetitionView competition;
    competition.individual = (data[0] & 0x40) != 0;
    const QString text = Text1252(data + 1, size - 1);
    try {
        CheckNumber(text);
        CheckParser(text, board, options);
    } catch (const Error& e) {
        throw FuzzFault("the score text parser raised: " + e.description().toStdString());
    }
    return Guarded([&] { CheckAward(text, competition); });
}

}  // namespace qm::fuzz
