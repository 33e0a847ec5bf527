#pragma once
// The one reader of a score text, whatever its source: typed into a result cell,
// received from the table terminals, imported, or re-read by a report. A text is
// an award ("A60%/40%", "."), not played ("N", "X"), passed out ("P"), a North-South
// score that some contract and result gives ("420", not "4200") or a contract and result ("4SN=", "3nt*-2 e"), which the program's
// contract object reads and scores for the board. Nothing here raises or shows
// anything: a text that cannot be read gives the score code 1 and, for contract
// texts, the reason in ParsingError.
//
// The program holds one parser (EventModel::scoreText), as it holds one Score
// Calculator; the calculator shows the vulnerability of the last board parsed.

#include "program/foundation/TypeOptionBits.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

namespace qm {

class Registry;
class cContract;
class cResult;

// The illegal-score answer: never a bridge score, since every score is a multiple of 10.
inline constexpr qint16 kIllegalScore = 1;
// The contract parser's refusal, never passed on by ValidateScore.
inline constexpr qint16 kUnparsedContract = 101;
// The largest duplicate score there is (seven no trumps redoubled, vulnerable,
// thirteen down); a number of greater magnitude is no score.
inline constexpr qint16 kLargestScore = 7600;

// Reads a score typed as a number: optional blanks, an optional sign, digits with an
// optional fraction ("120.4", " -50", "5."), optional blanks; the C locale whatever
// the desktop's. False for anything else, exponents and separators included.
bool ReadScoreNumber(const QString& text, double& value);

// Every score a contract and result can give, vulnerable or not, made or defeated,
// by its size (the side it goes to left out), smallest first: 50, 70, 80, ... 7600.
const std::vector<int>& ContractScores();
// Whether some contract and result scores exactly this many points for one side or
// the other ("1440": six no trumps made, vulnerable).
bool IsContractScore(int points);

// Rewrites a result typed as digits only into its contract text: level 1 to 7,
// denomination 1 to 5 (clubs to no trumps), an optional 7 (doubled) or 9
// (redoubled), declarer 2, 4, 6 or 8 (South, West, East, North as on a number pad)
// and the tricks made, 0 to 13: "2147" becomes "2CW7", "217413" "2C*W13". A number
// that is a contract's score stays a score ("1440" is not one spade by West making
// no tricks). Only with the kPureNumericResults bit in typeOptions; returns whether
// it rewrote the text, which is left as it was otherwise.
bool ExpandNumericResult(QString& text, qint32 typeOptions);

class ScoreTextParser {
public:
    // The option word of the current competition type, read afresh for each text.
    using OptionsSource = std::function<qint32()>;

    // contract is the program's contract object; a parser without one makes its own.
    explicit ScoreTextParser(std::shared_ptr<cContract> contract = nullptr, OptionsSource options = nullptr);
    ~ScoreTextParser();
    ScoreTextParser(const ScoreTextParser&) = delete;
    ScoreTextParser& operator=(const ScoreTextParser&) = delete;

    // The option words of the results container's current type, from the per-user settings.
    static OptionsSource TypeOptionsOf(Registry& registry, const cResult& results);

    // The message of the last contract text ParseScore refused; empty after one it
    // accepted. The entry window clears it before checking a line.
    QString ParsingError;
    // The standard text ("4S*-1 E") of the last contract ParseScore accepted; empty
    // after a refusal.
    QString ContractDetails;

    // The board the entry window shows, used for a board below 1; 0 when none is shown.
    void SetCurrentBoard(qint16 board) { currentBoard_ = board; }
    qint16 CurrentBoard() const { return currentBoard_; }
    // The board of the last contract accepted (0 before any), whose vulnerability the
    // Score Calculator selects when it is next shown.
    qint16 LastParsedBoard() const { return lastParsedBoard_; }

    // The score or score code of a text, and the description the caller stores as the
    // line's contract details: -102 an award (the text itself), -103 and -109 not
    // played ("Not Played"), 0 passed out ("Passed Out"), a North-South score, or 1
    // for a text that is none of these (""). A board below 1 means the current board,
    // or board 1 when there is none.
    qint16 ValidateScore(const QString& scoreText, QString& description, qint16 boardNo);

    // Why ValidateScore just refused this text, as the director reads it: what is
    // wrong with a number, else the contract parser's reason.
    QString RefusalReason(const QString& scoreText) const;

    // Reads a contract and result and scores it for the board's vulnerability: 0 for a
    // passed-out board, 101 when the text is refused (the reason in ParsingError).
    qint16 ParseScore(qint16 boardNo, const QString& scoreText);
    // ParseScore for board 1; true when it accepted the text.
    bool IsValidContractAndResult(const QString& scoreText);

    // ExpandNumericResult under the current type's options.
    bool ExpandNumericResult(QString& text) const;

    cContract& Contract() { return *contract_; }

private:
    std::shared_ptr<cContract> contract_;
    OptionsSource options_;
    qint16 currentBoard_ = 0;
    qint16 lastParsedBoard_ = 0;
};

}  // namespace qm
