#pragma once
// cContract: one bridge contract and its result, or a passed-out board. It reads
// the contract-and-result text the director types ("4s*-2n", "3nt w +1"), writes it
// back in one canonical form ("4S*-2 N"), says which part of the text to highlight
// and scores it for North-South by board number. Bad input never raises: the
// verdict is left in LastError and ParsedOK.

#include "program/foundation/ScoreCodes.h"

#include <QString>
#include <QtGlobal>

namespace qm {

// The text, selection start and selection length of a contract box.
struct ContractEdit {
    QString text;
    int selectionStart = 0;
    int selectionLength = 0;
};

class cContract {
public:
    cContract();

    // Sets the whole contract; the first failing check leaves only its message.
    void SetDetails(qint16 level, const QString& denomination, bool doubled, bool redoubled, const QString& declarer,
                    qint16 tricksMade);

    qint16 Level() const { return static_cast<qint16>(tricksRequired_ - 6); }
    qint16 TricksRequired() const { return tricksRequired_; }
    qint16 TricksMade() const { return tricksMade_; }
    int Denomination() const { return denomination_; }

    bool PassedOut() const { return passedOut_; }
    // True marks the board passed out; false is refused with an error.
    void SetPassedOut(bool value);

    bool DeclarerSitsNS() const { return declarer_ == QLatin1String("N") || declarer_ == QLatin1String("S"); }
    QString Declarer() const { return declarer_; }
    // Takes a text beginning with N, S, E or W (either case); anything else is ignored.
    void SetDeclarer(const QString& declarer);

    // "C", "D", "H", "S", "NT", or "?" for none.
    QString DenominationAsString() const;
    void SetDenominationAsString(const QString& denomination);

    // 0 undoubled, 1 doubled, 2 redoubled.
    int WhetherDoubled() const { return doubling_; }
    void SetWhetherDoubled(int doubling);
    bool ContractWasDoubled() const { return doubling_ == 1; }
    bool ContractWasRedoubled() const { return doubling_ == 2; }

    // The contract part ("4S*"), and the full text ("4S*-2 N").
    QString Contract() const { return BuildText(true); }
    QString ToString() const { return BuildText(false); }

    QString ScoreAsString() const { return text_; }
    // Parses a typed contract and result.
    void SetScoreAsString(const QString& typed);

    bool ParsedOK() const { return lastError_.isEmpty(); }
    QString LastError() const { return lastError_; }

    // Contract-box helpers: part names "Level", "Suit", "Doubled", "By", "Tricks".
    void SetAndSelect(ContractEdit& box, const QString& partName) const;
    void SetLevel(ContractEdit& box, qint16 level);
    void AdjustContract(ContractEdit& box, qint16 delta);
    void AdjustTricks(ContractEdit& box, qint16 delta);
    void SetJustMade(ContractEdit& box);
    void SetPlusMinus(ContractEdit& box, const QString& sign);

    // The duplicate score to North-South on a board: 0 passed out, 101 not valid.
    qint16 ScoreToNS(int board) const;
    // The same with the vulnerability given as a letter: "L" neither side, "N"
    // North-South, "E" East-West, "G" both; any other text counts as neither.
    qint16 ScoreForVulnerability(const QString& vulnerability) const;

private:
    struct Part {
        qint16 start = 0;
        qint16 length = 0;
    };
    enum PartIndex { kLevelPart, kSuitPart, kDoublePart, kDeclarerPart, kTricksPart };

    void SetError(const QString& message);
    void Rebuild() { text_ = BuildText(false); }
    QString BuildText(bool contractOnly) const;
    QString DoubleMarker() const;
    QString ResultPart() const;
    static int DenominationCode(const QString& text);
    static bool IsValidDeclarer(const QString& text);

    bool ParseDouble(QString& work);
    bool ParseDeclarer(QString& work);
    bool ParseResult(QString& work);
    bool ReadNumber(QString& work, qint16& value);

    int denomination_ = 1;
    qint16 tricksRequired_ = 7;
    qint16 tricksMade_ = 0;
    int doubling_ = 0;
    QString declarer_;
    QString text_;
    QString lastError_;
    mutable Part parts_[5];
    bool passedOut_ = false;
};

}  // namespace qm
