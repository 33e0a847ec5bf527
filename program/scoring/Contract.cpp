/*
 * Turns contract text into a few fields, keeps a canonical text and the offsets of its parts in
 * step with them, and works out the score from them. A parse ends with lastError_ either empty or
 * holding a message, and that string is the gate for the rest: text building, box editing and
 * scoring all consult it. Setters change a field and then call Rebuild, which stores the new text
 * and refreshes the offsets that the box helpers use for highlighting. passedOut_ takes precedence
 * over the fields in both the text and the score.
 */
#include "program/scoring/Contract.h"

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "program/foundation/Keys.h"

namespace qm {

namespace {

const QString kContractSource = QStringLiteral("cContract");

QString FirstUpper(const QString& text)
{
    return text.left(1).toUpper();
}

}  // namespace

// A new contract starts with an error, so it does not count as parsed until a setter or a parse
// clears it. The level's place, the suit's start and the declarer's length do not depend on the
// contract, so they are set once here; BuildText works out the others.
cContract::cContract() : lastError_(QStringLiteral("Contract not yet set."))
{
    parts_[kLevelPart] = {0, 1};
    parts_[kSuitPart].start = 1;
    parts_[kDeclarerPart].length = 1;
}

// Looks at the first letter only, in either case, so "N" and "nt" both give 5. The result 0 means
// no denomination, and callers must test for it before storing the code.
int cContract::DenominationCode(const QString& text)
{
    const QString first = FirstUpper(text);
    if (first == QLatin1String("C"))
        return 1;
    if (first == QLatin1String("D"))
        return 2;
    if (first == QLatin1String("H"))
        return 3;
    if (first == QLatin1String("S"))
        return 4;
    if (first == QLatin1String("N"))
        return 5;
    return 0;
}

bool cContract::IsValidDeclarer(const QString& text)
{
    const QString first = FirstUpper(text);
    // The empty test is needed because a QString contains the empty string, so an empty declarer
    // would otherwise pass.
    return !first.isEmpty() && QStringLiteral("NSEW").contains(first);
}

// Nothing but the passed-out mark and the message changes until all the checks have passed, so a
// refused call keeps the earlier fields and text.
void cContract::SetDetails(qint16 level, const QString& denomination, bool doubled, bool redoubled,
                           const QString& declarer, qint16 tricksMade)
{
    passedOut_ = false;
    if (level < 1 || level > 7) {
        lastError_ = QStringLiteral("Illegal Level.");
        return;
    }
    const int code = DenominationCode(denomination);
    if (code == 0) {
        lastError_ = QStringLiteral("Illegal Denomination.");
        return;
    }
    if (!IsValidDeclarer(declarer)) {
        lastError_ = QStringLiteral("Illegal Declarer.");
        return;
    }
    if (tricksMade < 0 || tricksMade > 13) {
        lastError_ = QStringLiteral("Impossible number of tricks");
        return;
    }
    // Must come before Rebuild: while an error stands, BuildText hands back the old text instead
    // of building a new one.
    lastError_.clear();
    tricksRequired_ = static_cast<qint16>(level + 6);
    tricksMade_ = tricksMade;
    denomination_ = code;
    declarer_ = FirstUpper(declarer);
    // Redoubled wins when both flags are set.
    doubling_ = redoubled ? 2 : (doubled ? 1 : 0);
    Rebuild();
}

void cContract::SetPassedOut(bool value)
{
    if (!value)
        throw Error::User(kContractSource, QStringLiteral("Cannot explicitly set passed out false"));
    passedOut_ = true;
}

// Clears any standing error as well, since otherwise Rebuild would keep the old text and the new
// declarer would not show.
void cContract::SetDeclarer(const QString& declarer)
{
    if (!IsValidDeclarer(declarer))
        return;
    declarer_ = FirstUpper(declarer);
    lastError_.clear();
    Rebuild();
}

QString cContract::DenominationAsString() const
{
    switch (denomination_) {
    case 1:
        return QStringLiteral("C");
    case 2:
        return QStringLiteral("D");
    case 3:
        return QStringLiteral("H");
    case 4:
        return QStringLiteral("S");
    case 5:
        return QStringLiteral("NT");
    default:
        return QStringLiteral("?");
    }
}

// An unknown denomination is ignored and leaves a standing error in place; a known one clears it
// so that the text can be rebuilt.
void cContract::SetDenominationAsString(const QString& denomination)
{
    const int code = DenominationCode(denomination);
    if (code == 0)
        return;
    denomination_ = code;
    lastError_.clear();
    Rebuild();
}

void cContract::SetWhetherDoubled(int doubling)
{
    doubling_ = doubling;
    lastError_.clear();
    Rebuild();
}

QString cContract::DoubleMarker() const
{
    if (doubling_ == 1)
        return QStringLiteral("*");
    if (doubling_ == 2)
        return QStringLiteral("**");
    return QString();
}

// The result is relative to the contract: with 10 tricks required, 10 made gives "=", 11 gives
// "+1" and 8 gives "-2". The minus sign comes from the number itself.
QString cContract::ResultPart() const
{
    if (tricksMade_ == tricksRequired_)
        return QStringLiteral("=");
    if (tricksMade_ > tricksRequired_)
        return QStringLiteral("+") + QString::number(tricksMade_ - tricksRequired_);
    return QString::number(tricksMade_ - tricksRequired_);
}

// Although const, this also refreshes the mutable parts_, so Contract and ToString do so too. The
// offsets describe the full text even when only the contract part is asked for.
QString cContract::BuildText(bool contractOnly) const
{
    if (passedOut_)
        return QStringLiteral("P");
    // Under an error the stored text is returned unchanged, which keeps what the user typed
    // visible and makes Rebuild harmless.
    if (!lastError_.isEmpty())
        return text_;

    // Each part starts where the one before it ends. For "4S*-2 N" the suit is at 1, the double at
    // 2, the tricks at 3 with length 2, and the declarer at 6, the extra 1 being the space.
    const QString suit = DenominationAsString();
    const QString marker = DoubleMarker();
    const QString result = ResultPart();
    parts_[kSuitPart].length = static_cast<qint16>(suit.size());
    parts_[kDoublePart].start = static_cast<qint16>(parts_[kSuitPart].start + parts_[kSuitPart].length);
    parts_[kDoublePart].length = static_cast<qint16>(marker.size());
    parts_[kTricksPart].start = static_cast<qint16>(parts_[kDoublePart].start + parts_[kDoublePart].length);
    parts_[kTricksPart].length = static_cast<qint16>(result.size());
    parts_[kDeclarerPart].start = static_cast<qint16>(parts_[kTricksPart].start + parts_[kTricksPart].length + 1);

    QString text = QString::number(tricksRequired_ - 6) + suit + marker;
    if (!contractOnly)
        text += result + QLatin1Char(' ') + declarer_;
    return text;
}

// Puts the numeric fields back to one club, undoubled, with no tricks made, so no half-parsed
// values remain. The text and the declarer are kept.
void cContract::SetError(const QString& message)
{
    lastError_ = message;
    tricksRequired_ = 7;
    denomination_ = 1;
    tricksMade_ = 0;
    doubling_ = 0;
}

// ---- Parsing ---------------------------------------------------------------

void cContract::SetScoreAsString(const QString& typed)
{
    lastError_.clear();
    passedOut_ = false;

    // Spaces are dropped before parsing, and the stripped text is stored at once so that a failed
    // parse still shows what was typed, in its own case.
    QString stripped = typed;
    stripped.remove(QLatin1Char(' '));
    text_ = stripped;
    QString work = stripped.toUpper();

    // Whole-text words for a passed-out board are tried before the level check, which would reject
    // them. Such a board has no error and so counts as parsed.
    if (ScoreCodeWord(work) == ScoreWord::PassedOut) {
        passedOut_ = true;
        return;
    }

    // Level and denomination must come first, in that order; double, declarer and result may then
    // follow in any order. "4s*-2n" gives 10 required, spades, doubled, 8 made and North, and is
    // stored as "4S*-2 N".
    try {
        // Empty input yields a null character, which sorts below "1" and is refused as an illegal
        // level.
        const QChar level = work.isEmpty() ? QChar() : work.at(0);
        if (level < QLatin1Char('1') || level > QLatin1Char('7')) {
            SetError(QStringLiteral("Illegal contract level"));
            return;
        }
        tricksRequired_ = static_cast<qint16>(level.digitValue() + 6);
        work.remove(0, 1);

        denomination_ = DenominationCode(work.left(1));
        work.remove(0, 1);
        // The T of "NT" is optional. Without this step it would reach the loop below and be
        // refused as an illegal character.
        if (denomination_ == 5 && work.startsWith(QLatin1Char('T'))) {
            work.remove(0, 1);
        } else if (denomination_ == 0) {
            SetError(QStringLiteral("Illegal denomniation"));
            return;
        }

        bool doubleSeen = false;
        bool declarerSeen = false;
        bool resultSeen = false;
        auto note = [this](bool& seen, const char* duplicate) {
            if (seen)
                SetError(QString::fromLatin1(duplicate));
            seen = true;
        };
        // Each parser removes what it recognises from the front of work and returns false when the
        // text is not its kind. Any error ends the loop.
        while (lastError_.isEmpty() && !work.isEmpty()) {
            if (ParseDouble(work))
                note(doubleSeen, "Duplicate double specification");
            else if (ParseDeclarer(work))
                note(declarerSeen, "Duplicate declarer");
            else if (ParseResult(work))
                note(resultSeen, "Duplicate tricks made");
            else
                SetError(QStringLiteral("Illegal character in contract/result"));
        }

        if (lastError_.isEmpty()) {
            // The field may still hold the doubling of the previous contract, so a text without a
            // marker has to reset it.
            if (!doubleSeen)
                doubling_ = 0;
            if (!declarerSeen)
                SetError(QStringLiteral("Declarer not specified"));
            else if (!resultSeen)
                SetError(QStringLiteral("Number of tricks made not specified"));
        }
        // The canonical text replaces the typed one only after a full success.
        if (lastError_.isEmpty())
            text_ = BuildText(false);
    } catch (const Error&) {
        // An Error raised by the arithmetic on the trick count becomes an ordinary parse message,
        // so callers need only look at ParsedOK.
        SetError(QStringLiteral("Illegal result format"));
    }
}

// Doubled: "*", "D" or "X" as at the table; redoubled: "**", "R" or "XX".
bool cContract::ParseDouble(QString& work)
{
    // The two-character forms are tested first; otherwise "**" would be read as two separate
    // doubles and refused as a duplicate.
    if (work.startsWith(QLatin1String("**")) || work.startsWith(QLatin1String("XX"))) {
        work.remove(0, 2);
        doubling_ = 2;
    } else if (work.startsWith(QLatin1Char('*')) || work.startsWith(QLatin1Char('D'))
               || work.startsWith(QLatin1Char('X'))) {
        work.remove(0, 1);
        doubling_ = 1;
    } else if (work.startsWith(QLatin1Char('R'))) {
        work.remove(0, 1);
        doubling_ = 2;
    } else {
        return false;
    }
    return true;
}

// A letter N or S can only mean a declarer here, because the denomination has already been taken
// off the front: in "3NN=" the first N is no trumps and the second is North.
bool cContract::ParseDeclarer(QString& work)
{
    const QString first = work.left(1);
    if (first.isEmpty() || !QStringLiteral("NSEW").contains(first))
        return false;
    declarer_ = first;
    work.remove(0, 1);
    return true;
}

// Signed counts are relative to the contract and plain numbers are total tricks: with 10 required,
// "+1" means 11 and "9" means one down. It needs tricksRequired_ already set and work not empty.
// True means the text was a result, even if a bad one, so the caller must check the error.
bool cContract::ParseResult(QString& work)
{
    const QChar first = work.at(0);
    qint16 tricks = 0;
    if (first == QLatin1Char('=')) {
        work.remove(0, 1);
        tricks = tricksRequired_;
    } else if (first == QLatin1Char('+') || first == QLatin1Char('-')) {
        work.remove(0, 1);
        qint16 count = 0;
        if (!ReadNumber(work, count)) {
            // ReadNumber may already have reported a number that is too large; that message is
            // kept.
            if (lastError_.isEmpty())
                SetError(first == QLatin1Char('+') ? QStringLiteral("Overtrick count missing after +")
                                                   : QStringLiteral("Undertrick count missing after -"));
            return true;
        }
        tricks = first == QLatin1Char('+') ? Add16(tricksRequired_, count, kContractSource)
                                           : Sub16(tricksRequired_, count, kContractSource);
    } else if (first.isDigit() && first.unicode() < 128) {
        if (!ReadNumber(work, tricks))
            return true;
    } else {
        return false;
    }
    if (tricks < 0 || tricks > 13)
        SetError(QStringLiteral("Impossible number of tricks"));
    else
        tricksMade_ = tricks;
    return true;
}

// Reads leading digits into value; false when there were none or the number would
// pass 32767 (then with the error set).
bool cContract::ReadNumber(QString& work, qint16& value)
{
    qint32 total = 0;
    bool any = false;
    while (!work.isEmpty() && work.at(0) >= QLatin1Char('0') && work.at(0) <= QLatin1Char('9')) {
        total = total * 10 + work.at(0).digitValue();
        // Checked after each digit, so the 32-bit total cannot overflow however long the number
        // is.
        if (total > 32767) {
            SetError(QStringLiteral("Numerical value too large"));
            return false;
        }
        work.remove(0, 1);
        any = true;
    }
    value = static_cast<qint16>(total);
    return any;
}

// ---- Contract boxes --------------------------------------------------------

void cContract::SetAndSelect(ContractEdit& box, const QString& partName) const
{
    if (!ParsedOK() || partName.isEmpty())
        return;
    // The letters stand in the order of PartIndex, so the position found is also the index into
    // parts_: "By" gives 3, the declarer.
    const int index = QStringLiteral("LSDBT").indexOf(partName.at(0).toUpper());
    if (index < 0)
        return;
    box.text = text_;
    box.selectionStart = parts_[index].start;
    box.selectionLength = parts_[index].length;
}

// An illegal level changes nothing but still selects the level. The tricks made stay as they are,
// so the result part moves instead.
void cContract::SetLevel(ContractEdit& box, qint16 level)
{
    if (level >= 1 && level <= 7) {
        tricksRequired_ = static_cast<qint16>(level + 6);
        Rebuild();
    }
    SetAndSelect(box, QStringLiteral("Level"));
}

void cContract::AdjustContract(ContractEdit& box, qint16 delta)
{
    if (!ParsedOK())
        return;
    // Worked out as int so the range test sees the true sum. Levels stop at 1 and 7; raising 4S=
    // by one gives 5S-1, since the tricks made are unchanged.
    const int required = tricksRequired_ + delta;
    if (required >= 7 && required <= 13) {
        tricksRequired_ = static_cast<qint16>(required);
        Rebuild();
    }
    SetAndSelect(box, QStringLiteral("Level"));
}

void cContract::AdjustTricks(ContractEdit& box, qint16 delta)
{
    if (!ParsedOK())
        return;
    // A step that would leave 0 to 13 tricks is ignored, and the result is just selected again.
    const int made = tricksMade_ + delta;
    if (made >= 0 && made <= 13) {
        tricksMade_ = static_cast<qint16>(made);
        lastError_.clear();
        Rebuild();
    }
    SetAndSelect(box, QStringLiteral("Tricks"));
}

void cContract::SetJustMade(ContractEdit& box)
{
    if (!ParsedOK())
        return;
    tricksMade_ = tricksRequired_;
    Rebuild();
    SetAndSelect(box, QStringLiteral("Tricks"));
}

// Replaces the result shown in the box with a bare sign and puts the caret after it, ready for a
// count: "+" on "4S*-2 N" shows "4S*+ N" with the caret at 4. text_ and tricksMade_ are not
// touched, so the count takes effect only when the box text is parsed.
void cContract::SetPlusMinus(ContractEdit& box, const QString& sign)
{
    if (!ParsedOK())
        return;
    Part& tricks = parts_[kTricksPart];
    box.text = text_.left(tricks.start) + sign + text_.mid(tricks.start + tricks.length);
    tricks.length = 1;
    box.selectionStart = tricks.start + 1;
    box.selectionLength = 0;
}

// ---- Scoring ---------------------------------------------------------------

qint16 cContract::ScoreToNS(int board) const
{
    if (passedOut_)
        return 0;
    // Real scores are multiples of 10, so 101 cannot be mistaken for one.
    if (!lastError_.isEmpty())
        return 101;
    return ScoreForVulnerability(GetVulnerability(board));
}

qint16 cContract::ScoreForVulnerability(const QString& letter) const
{
    if (passedOut_)
        return 0;
    if (!lastError_.isEmpty())
        return 101;

    bool vulnerable = false;
    if (letter == QLatin1String("N"))
        vulnerable = DeclarerSitsNS();
    else if (letter == QLatin1String("E"))
        vulnerable = !DeclarerSitsNS();
    else if (letter == QLatin1String("G"))
        vulnerable = true;

    const QString& src = kContractSource;
    qint16 score = 0;
    if (tricksMade_ >= tricksRequired_) {
        qint16 trickValue = 30;
        qint16 firstTrick = 40;
        if (denomination_ == 1 || denomination_ == 2)
            trickValue = firstTrick = 20;
        else if (denomination_ == 3 || denomination_ == 4)
            trickValue = firstTrick = 30;

        // The first trick is priced apart because no trumps counts 40 for it and 30 for later
        // ones: 3NT is 2 x 30 + 40 = 100.
        qint16 contract = Add16(Mul16(static_cast<qint16>(Level() - 1), trickValue, src), firstTrick, src);
        if (doubling_ == 1)
            contract = Mul16(contract, 2, src);
        else if (doubling_ == 2)
            contract = Mul16(contract, 4, src);

        const qint16 over = static_cast<qint16>(tricksMade_ - tricksRequired_);
        qint16 overtricks = 0;
        // The 50 or 100 for making a doubled or redoubled contract is added here, so it counts
        // even with no overtricks.
        if (doubling_ == 1)
            overtricks = Add16(Mul16(over, vulnerable ? 200 : 100, src), 50, src);
        else if (doubling_ == 2)
            overtricks = Add16(Mul16(over, vulnerable ? 400 : 200, src), 100, src);
        else
            overtricks = Mul16(over, trickValue, src);

        // Game is judged on the trick score after doubling: 2S is 60 and gets 50, while 2S* is 120
        // and gets the game bonus, making 120 + 50 + 300 = 470 when not vulnerable.
        const qint16 bonus = contract < 100 ? 50 : (vulnerable ? 500 : 300);
        qint16 slam = 0;
        if (tricksRequired_ == 12)
            slam = vulnerable ? 750 : 500;
        else if (tricksRequired_ == 13)
            slam = vulnerable ? 1500 : 1000;

        score = Add16(Add16(Add16(contract, overtricks, src), bonus, src), slam, src);
        return DeclarerSitsNS() ? score : static_cast<qint16>(-score);
    }

    const qint16 under = static_cast<qint16>(tricksRequired_ - tricksMade_);
    qint16 penalty = 0;
    if (doubling_ == 1 || doubling_ == 2) {
        if (vulnerable) {
            penalty = Add16(200, Mul16(static_cast<qint16>(under - 1), 300, src), src);
        } else {
            // Not vulnerable, the first trick down costs 100, the second and third 200 each, and
            // later ones 300: four down is 100 + 600 + 100 = 800.
            penalty = Add16(100, Mul16(static_cast<qint16>(under - 1), 200, src), src);
            if (under > 3)
                penalty = Add16(penalty, Mul16(static_cast<qint16>(under - 3), 100, src), src);
        }
        if (doubling_ == 2)
            penalty = Mul16(penalty, 2, src);
    } else {
        penalty = Mul16(under, vulnerable ? 100 : 50, src);
    }
    // A penalty goes to the defenders, so the sign is the reverse of a made contract's.
    return DeclarerSitsNS() ? static_cast<qint16>(-penalty) : penalty;
}

}  // namespace qm
