/*
 * Keeps one board's deal as three stored holdings, North, South and whichever of East and West is
 * entered, and works out the fourth hand as the rest of the pack. Text from any source is first
 * reduced to rank bits, one integer a suit, and rebuilt from them, so stored holdings have one
 * spelling: ranks high to low, "T" for the ten, suits split by ";". The setters, PBN deals and
 * dealing-machine records all fill the same three holdings. The writers read them back through
 * GetHand or the stored text, so they need a complete deal without duplicates, and faults are
 * raised as errors. The dealer and vulnerability are derived from the board number alone.
 */
#include "program/hands/Hand.h"

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Text.h"
#include "program/foundation/Xml.h"
#include "program/hands/HandText.h"

#include <QVarLengthArray>

#include <bit>

namespace qm {

namespace {

// The source name put on the errors raised here, so a handler can tell where they came from.
const QString kHandSource = QStringLiteral("cHand");
// A rank's position here is its bit number in every mask and its offset within a suit's card
// numbers, so the order cannot change without breaking both.
const QString kRanks = QStringLiteral("AKQJT98765432");
const QString kSuitLetters = QStringLiteral("SHDC");
// One letter for each pair of seats: with four seats for each of two cards, 4 x 4 gives the
// sixteen letters.
const QString kDlmAlphabet = QStringLiteral("abcdefghijklmnop");

// Being marked as not returning lets a function that must give a value end with this call, as
// seatIndex and SuitIndex do.
[[noreturn]] void RaiseHand(const QString& description)
{
    throw Error::User(kHandSource, description);
}

// The rank bit of each ASCII character by its position in "AKQJT98765432", either
// case, "1" read as the ten; 0 for every other character. No character outside ASCII
// has an upper case among the rank letters.
struct RankBits {
    // Starts as all zeros, so blanks, "-", "0" and other characters add nothing when their entry
    // is or-ed into a mask.
    int bit[128] = {};
    constexpr RankBits()
    {
        const char ranks[] = "AKQJT98765432";
        for (int rank = 0; rank < 13; ++rank) {
            bit[static_cast<unsigned char>(ranks[rank])] = 1 << rank;
            if (ranks[rank] >= 'A' && ranks[rank] <= 'Z')
                bit[static_cast<unsigned char>(ranks[rank] - 'A' + 'a')] = 1 << rank;
        }
        // The ten is at position 4. Reading "1" as the ten makes "10" work without a special case,
        // as the "0" after it has no bit.
        bit[static_cast<unsigned char>('1')] = 1 << 4;
    }
};
// Built at compile time, so reading a holding costs one table look-up a character.
constexpr RankBits kRankBits;

// The ranks a suit's text names, as bits by position in "AKQJT98765432": any case,
// "1" read as the ten, other characters ignored.
int SuitMask(QStringView cards)
{
    // "K2" gives bit 1 and bit 12, 2 + 4096 = 4098. A rank written twice sets the same bit, so
    // repeats within a suit vanish here.
    int mask = 0;
    for (QChar c : cards) {
        const char16_t u = c.unicode();
        // The table has 128 entries, so this test must come before the look-up.
        if (u < 128)
            mask |= kRankBits.bit[u];
    }
    return mask;
}

// The rank bits of the first four ";"-separated suits of a holding.
std::array<int, 4> HoldingMasks(QStringView holding)
{
    std::array<int, 4> masks{};
    int part = 0;
    for (QChar c : holding) {
        const char16_t u = c.unicode();
        if (u == u';') {
            // Stops at the fourth ";", since masks has no fifth entry; cards after it are not
            // counted.
            if (++part == 4)
                break;
        } else if (u < 128) {
            masks[part] |= kRankBits.bit[u];
        }
    }
    return masks;
}

// A suit's cards in rank order ("T" for the ten) from its rank bits.
QString SuitText(int mask)
{
    static const char16_t ranks[] = u"AKQJT98765432";
    QString out;
    out.reserve(13);
    // Going up through the bits yields the ace first, which gives the one fixed order that lets
    // holdings be compared as plain text.
    for (int rank = 0; rank < 13; ++rank) {
        if (mask & (1 << rank))
            out += QChar(ranks[rank]);
    }
    return out;
}

// The stored form of a hand from the rank bits of its four suits.
QString HoldingText(const std::array<int, 4>& masks)
{
    QString out;
    // Room for thirteen cards and three separators, the size of a whole hand.
    out.reserve(16);
    for (int suit = 0; suit < 4; ++suit) {
        if (suit > 0)
            out += u';';
        out += SuitText(masks[suit]);
    }
    return out;
}

// Splits a holding into exactly four parts: missing parts empty, the fourth keeping
// whatever follows the third ";".
std::array<QString, 4> FourParts(const QString& holding)
{
    std::array<QString, 4> parts;
    int part = 0;
    for (QChar c : holding) {
        // Once the fourth part is reached a further ";" is kept as text. "A;K;Q;J;T" gives a last
        // part of "J;T", which NormaliseSuit then turns into "JT".
        if (c == u';' && part < 3)
            ++part;
        else
            parts[part] += c;
    }
    return parts;
}

QString JoinSuits(const std::array<QString, 4>& suits)
{
    return suits[0] + u';' + suits[1] + u';' + suits[2] + u';' + suits[3];
}

// Only the first letter counts, in either case. Returns spades 0, hearts 1, diamonds 2, clubs 3,
// or -1 so that the caller can word its own error; SuitIndex uses the same numbers but trims the
// name and raises.
int SuitOfName(const QString& suitName)
{
    const QChar c = suitName.isEmpty() ? QChar() : suitName.at(0).toUpper();
    if (c == u'S')
        return 0;
    if (c == u'H')
        return 1;
    if (c == u'D')
        return 2;
    if (c == u'C')
        return 3;
    return -1;
}

// The suits of the hands of a set of card numbers (1..52), in rank order.
std::array<QString, 4> SuitsOfCards(const std::array<bool, 53>& held)
{
    std::array<QString, 4> suits;
    for (int card = 1; card <= 52; ++card) {
        if (held[card]) {
            // Cards run through spades, hearts, diamonds and clubs, thirteen each from the ace
            // down. Card 15 gives suit 14 / 13 = 1 and rank 15 - 1 - 13 = 1, the king of hearts.
            const int suit = (card - 1) / 13;
            suits[suit] += kRanks.at(card - 1 - 13 * suit);
        }
    }
    return suits;
}

// What remains of the pack after the three entered holdings; a card named twice
// raises "Duplicate card: ". Suits in rank order, "T" for the ten.
std::array<QString, 4> RemainingCards(const std::array<QString, 3>& holdings)
{
    std::array<QString, 4> remaining;
    // Each suit starts with all thirteen ranks, and every card found in a holding is taken out.
    remaining.fill(kRanks);
    for (const QString& stored : holdings) {
        QString h = stored;
        // Blanks go first, then "10" becomes one character, because the loop below treats each
        // character as one card.
        h.remove(u' ');
        h.replace(QStringLiteral("10"), QStringLiteral("T"));
        h.remove(u'-');
        h = h.toUpper();
        const QStringList suits = h.split(u';');
        for (int suit = 0; suit < 4 && suit < suits.size(); ++suit) {
            for (QChar card : suits.at(suit)) {
                const qsizetype at = remaining[suit].indexOf(card);
                if (at < 0) {
                    const QString cardText = card == u'T' ? QStringLiteral("10") : QString(card);
                    RaiseHand(QStringLiteral("Duplicate card: ") + kSuitLetters.at(suit) + cardText);
                }
                // Removing the card is what exposes a repeat: the second time it is named, the
                // search above no longer finds it.
                remaining[suit].remove(at, 1);
            }
        }
    }
    return remaining;
}

// Turns a stored suit into display form, with "10" for the ten. A void becomes "-" or stays empty,
// as the caller asks.
QString DisplaySuit(QString suit, bool blankVoid)
{
    if (suit.isEmpty())
        return blankVoid ? QString() : QStringLiteral("-");
    return suit.replace(u'T', QStringLiteral("10"));
}

}  // namespace

namespace hands {

// The round trip through the mask sorts the cards and drops repeats and unknown characters:
// "2k10a" becomes "AKT2".
QString NormaliseSuit(const QString& cards)
{
    return SuitText(SuitMask(cards));
}

// Also takes display form back to stored form, since "10" is read as the ten and "-" is ignored;
// SetCalculateWest, SwapEW and RotateHand depend on this. An empty holding becomes ";;;".
QString NormaliseHolding(const QString& holding)
{
    std::array<QString, 4> parts = FourParts(holding);
    for (QString& p : parts)
        p = NormaliseSuit(p);
    return JoinSuits(parts);
}

}  // namespace hands

// ---------------------------------------------------------------------------
// Seats and holdings

int cHand::seatIndex(const QString& seat) const
{
    // Only the first letter is used, so "N", "north" and "North" are the same seat. An empty name
    // gives a null character, which ends in the error below.
    const QChar c = seat.isEmpty() ? QChar() : seat.at(0).toUpper();
    switch (c.unicode()) {
    case u'N':
        return 0;
    case u'S':
        return 1;
    case u'W':
        return 2;
    case u'E':
        return 3;
    // "L" stands for whichever of East and West is entered, so a caller can name that seat without
    // knowing which one is calculated.
    case u'L':
        return calculateWest_ ? 3 : 2;
    default:
        RaiseHand(QStringLiteral("Illegal hand name."));
    }
}

// Takes a position, not a seat number: 2 is the entered one of East and West and 3 the calculated
// one, so their names change with calculateWest_.
QString cHand::GetHandName(qint16 position) const
{
    switch (position) {
    case 0:
        return QStringLiteral("North");
    case 1:
        return QStringLiteral("South");
    case 2:
        return enteredSeatName();
    case 3:
        return calculatedSeatName();
    default:
        throw Error::Runtime(err::SubscriptOutOfRange, kHandSource);
    }
}

// Replaces one suit of an entered hand and returns whether its cards changed. The number of cards
// is not checked, so a hand can be built up suit by suit.
bool cHand::UpdateHolding(const QString& seat, const QString& suitName, const QString& cards)
{
    const int s = seatIndex(seat);
    // The calculated hand has no storage of its own; its cards follow from the other three.
    if (s == calculatedSeat())
        RaiseHand(QStringLiteral("Attempting to set calculated hand."));
    const int position = positionOfSeat(s);
    const int suit = SuitOfName(suitName);
    if (suit < 0)
        RaiseHand(QStringLiteral("Illegal suit name ") + suitName);
    std::array<QString, 4> suits = FourParts(holding_[position]);
    for (QString& p : suits)
        p = hands::NormaliseSuit(p);
    const QString updated = hands::NormaliseSuit(cards);
    // Both sides are in normal form, so "10A" over "AT" counts as no change, and the stored text
    // is left untouched.
    if (updated == suits[suit])
        return false;
    suits[suit] = updated;
    holding_[position] = JoinSuits(suits);
    return true;
}

// Replaces a whole entered hand and returns whether it now has exactly 13 cards. A hand with
// another count is stored all the same.
bool cHand::SetHand(const QString& seat, const QString& spades, const QString& hearts, const QString& diamonds,
                    const QString& clubs, bool& changed)
{
    const int s = seatIndex(seat);
    if (s == calculatedSeat())
        RaiseHand(QStringLiteral("Attempting to set calculated hand."));
    const int position = positionOfSeat(s);
    const QString updated = JoinSuits({hands::NormaliseSuit(spades), hands::NormaliseSuit(hearts),
                                       hands::NormaliseSuit(diamonds), hands::NormaliseSuit(clubs)});
    if (updated != holding_[position]) {
        holding_[position] = updated;
        // Set to true but not cleared otherwise, so the caller must start it at false; one flag
        // can then gather the changes of several calls.
        changed = true;
    }
    return CardCount(holding_[position]) == 13;
}

// Counts different cards, as repeats within a suit share a bit. The result can exceed 13, up to
// 52, because nothing limits a holding's length.
qint16 cHand::CardCount(const QString& holding)
{
    int count = 0;
    for (int mask : HoldingMasks(holding))
        count += std::popcount(static_cast<unsigned>(mask));
    return static_cast<qint16>(count);
}

// ---------------------------------------------------------------------------
// The calculated seat

void cHand::SetCalculateWest(bool west)
{
    if (west == calculateWest_)
        return;
    // With East or West already entered, the stored hand has to be swapped for the other one
    // before the flag turns, or the cards would pass to the wrong player. That other hand can be
    // worked out only from a complete deal.
    if (!holding_[2].isEmpty()) {
        if (!Complete())
            RaiseHand(QStringLiteral("Cannot change calculated seat after entering East or West cards."));
        // Kept in stored form, so every writer and the wireless library can take it.
        holding_[2] = hands::NormaliseHolding(CalculatedHand());
    }
    // Changed last, so an error raised above leaves both the flag and the holding as they were.
    calculateWest_ = west;
}

// Tells beforehand whether the card counts let SetCalculateWest through. It does not look for a
// card held by two hands, which would still raise there.
bool cHand::CanSwitchEW() const
{
    return holding_[2].isEmpty() || Complete();
}

// Checks the three entered hands and returns the rank bits of the fourth. The counts are tested
// first, so a short hand is reported in preference to a duplicate card.
std::array<int, 4> cHand::calculatedMasks() const
{
    // Stored holdings are always in stored form (rank letters only), so their rank
    // bits say all that their text does.
    std::array<std::array<int, 4>, 3> masks;
    for (int position = 0; position < 3; ++position)
        masks[position] = HoldingMasks(holding_[position]);
    const auto count = [](const std::array<int, 4>& m) {
        int n = 0;
        for (int suit : m)
            n += std::popcount(static_cast<unsigned>(suit));
        return n;
    };
    if (count(masks[0]) != 13)
        RaiseHand(QStringLiteral("North hand doesn't contain 13 cards"));
    if (count(masks[1]) != 13)
        RaiseHand(QStringLiteral("South hand doesn't contain 13 cards"));
    if (count(masks[2]) != 13)
        RaiseHand(enteredSeatName() + QStringLiteral(" hand doesn't contain 13 cards"));
    // The first card named twice, in holding, suit and rank order, is the one reported.
    std::array<int, 4> used{};
    for (const std::array<int, 4>& holding : masks) {
        for (int suit = 0; suit < 4; ++suit) {
            if (const int twice = holding[suit] & used[suit]) {
                // The lowest shared bit is the highest shared rank: if both hands hold the king
                // and the ten, bits 1 and 4, this gives 1 and the king is reported.
                const int rank = std::countr_zero(static_cast<unsigned>(twice));
                RaiseHand(QStringLiteral("Duplicate card: ") + kSuitLetters.at(suit)
                          + (rank == 4 ? QStringLiteral("10") : QString(kRanks.at(rank))));
            }
            used[suit] |= holding[suit];
        }
    }
    std::array<int, 4> remaining;
    // 0x1FFF keeps the thirteen rank bits and clears the higher ones that the inversion set. As 39
    // different cards are used by now, exactly 13 remain.
    for (int suit = 0; suit < 4; ++suit)
        remaining[suit] = ~used[suit] & 0x1FFF;
    return remaining;
}

// Gives the fourth hand in display form, with "10" and "-". Pass it through NormaliseHolding
// before storing it.
QString cHand::CalculatedHand() const
{
    const std::array<int, 4> remaining = calculatedMasks();
    QString out;
    for (int suit = 0; suit < 4; ++suit) {
        if (suit > 0)
            out += u';';
        out += DisplaySuit(SuitText(remaining[suit]), false);
    }
    return out;
}

// Returns any seat's hand in display form. The calculated seat raises unless the other three are
// complete and share no card, whereas an entered seat can be read at any stage.
QString cHand::GetHand(const QString& seat, bool blankVoids) const
{
    const int s = seatIndex(seat);
    if (s == calculatedSeat()) {
        QString hand = CalculatedHand();
        // CalculatedHand writes a void as "-", a character found nowhere else in its text, so
        // removing it leaves just the blank suits.
        if (blankVoids)
            hand.remove(u'-');
        return hand;
    }
    QStringList suits = holding_[positionOfSeat(s)].split(u';');
    // A holding not yet entered is empty and splits into a single part; padding gives callers
    // their four suits.
    while (suits.size() < 4)
        suits << QString();
    for (QString& suit : suits)
        suit = DisplaySuit(suit, blankVoids);
    return suits.join(u';');
}

// ---------------------------------------------------------------------------
// Symbols, dealer and vulnerability

QString cHand::SuitSymbol(int suit)
{
    static const char* const symbols[] = {"&spades;", "<font color=\"red\">&hearts;</font>",
                                          "<font color=\"red\">&diams;</font>", "&clubs;"};
    if (suit < 0 || suit > 3)
        throw Error::Runtime(err::SubscriptOutOfRange, kHandSource);
    return QString::fromLatin1(symbols[suit]);
}

// For callers that need a valid suit: blanks around the name are allowed, and an unknown name
// raises instead of returning -1.
qint16 cHand::SuitIndex(const QString& suitName)
{
    const QString t = suitName.trimmed();
    const QChar c = t.isEmpty() ? QChar() : t.at(0).toUpper();
    if (c == u'C')
        return 3;
    if (c == u'D')
        return 2;
    if (c == u'H')
        return 1;
    if (c == u'S')
        return 0;
    RaiseHand(QStringLiteral("Unrecognised suit name"));
}

QString cHand::Dealer() const
{
    // The deal passes clockwise every board, so the last two bits decide. Board 16 gives 0, West,
    // and board 17 gives 1, North again.
    switch (boardNo & 3) {
    case 1:
        return QStringLiteral("North");
    case 2:
        return QStringLiteral("East");
    case 3:
        return QStringLiteral("South");
    default:
        return QStringLiteral("West");
    }
}

namespace {
// 0 none, 1 North-South, 2 East-West, 3 both, from the 16-board cycle.
int VulnerabilityIndex(qint16 board)
{
    // Indexed by the board number modulo 16, so the first letter belongs to board 16. Board 1
    // reads "o", none, and board 4 reads "b", both; the letter's place in "oneb" is the index
    // returned.
    static const char cycle[] = "eonebneboebonbone";
    return static_cast<int>(QStringLiteral("oneb").indexOf(QChar::fromLatin1(cycle[board & 15])));
}
}  // namespace

QString cHand::Vulnerability() const
{
    static const char* const texts[] = {"Love All", "NS Vulnerable", "EW Vulnerable", "Both Vulnerable"};
    return QString::fromLatin1(texts[VulnerabilityIndex(boardNo)]);
}

QString cHand::PBNVulnerability() const
{
    static const char* const texts[] = {"None", "NS", "EW", "All"};
    return QString::fromLatin1(texts[VulnerabilityIndex(boardNo)]);
}

// ---------------------------------------------------------------------------
// Checks

bool cHand::IsValid(bool ewBeforeSouth)
{
    // Only the first fault found is reported, so this order decides which hand is named when
    // several are wrong.
    const int order[3] = {0, ewBeforeSouth ? 2 : 1, ewBeforeSouth ? 1 : 2};
    for (int position : order) {
        const int n = CardCount(holding_[position]);
        if (n == 13)
            continue;
        const QString name = GetHandName(static_cast<qint16>(position));
        if (n > 13)
            lastError_ = name + QStringLiteral(" has %1 cards.").arg(n);
        else if (n == 1)
            lastError_ = name + QStringLiteral(" only has 1 card.");
        else if (n > 1)
            lastError_ = name + QStringLiteral(" only has %1 cards.").arg(n);
        else
            lastError_ = name + QStringLiteral("  has no cards.");
        return false;
    }
    try {
        // The result is thrown away; the call is made for its errors. With all three counts at 13,
        // what it can still find is a card held twice.
        CalculatedHand();
    } catch (const Error& e) {
        // The error's text is kept in lastError_, so this check answers with false where the
        // calculation itself would raise.
        lastError_ = e.description();
        return false;
    }
    return true;
}

// An entered hand without cards may be stored as "" or ";;;", so separators do not count as
// content.
bool cHand::IsEmpty() const
{
    for (const QString& h : holding_) {
        for (QChar c : h) {
            if (c != u';')
                return false;
        }
    }
    return true;
}

// Compares counts alone. Two hands may still share a card, which calculatedMasks finds.
bool cHand::Complete() const
{
    for (const QString& h : holding_) {
        if (CardCount(h) != 13)
            return false;
    }
    return true;
}

bool cHand::SomeCardsSpecified() const
{
    return CardCount(holding_[0]) + CardCount(holding_[1]) + CardCount(holding_[2]) > 0;
}

// ---------------------------------------------------------------------------
// Turning the deal

void cHand::SwapEW()
{
    // The entered seat takes the calculated cards, and the next calculation then yields the cards
    // it held before, so East and West change places without touching the flag. An incomplete deal
    // is left alone.
    if (Complete())
        holding_[2] = hands::NormaliseHolding(CalculatedHand());
}

void cHand::RotateHand(qint16 direction)
{
    // Checked before the direction, so an incomplete board raises even for a direction that would
    // do nothing.
    if (!IsValid(false))
        RaiseHand(QStringLiteral("Board %1 isn't complete so cannot be rotated.").arg(boardNo));
    // All four hands are read before any is stored, because storing one would change what the
    // calculated seat gives.
    const QString n = GetHand(QStringLiteral("N"), false);
    const QString e = GetHand(QStringLiteral("E"), false);
    const QString s = GetHand(QStringLiteral("S"), false);
    const QString w = GetHand(QStringLiteral("W"), false);
    QString newHands[4];  // N, S, W, E
    switch (direction) {
    // Each hand moves one seat clockwise: North's cards go to East, East's to South, South's to
    // West and West's to North.
    case 0:
        newHands[0] = w;
        newHands[3] = n;
        newHands[1] = e;
        newHands[2] = s;
        break;
    // North and South change places while East and West keep their cards.
    case 1:
        newHands[0] = s;
        newHands[1] = n;
        newHands[2] = e;
        newHands[3] = w;
        break;
    // Each hand moves one seat anticlockwise, which undoes direction 0.
    case 2:
        newHands[0] = e;
        newHands[2] = n;
        newHands[1] = w;
        newHands[3] = s;
        break;
    default:
        return;
    }
    for (int seat = 0; seat < 4; ++seat) {
        // The calculated seat is skipped, as its new cards follow from the three stored here.
        if (seat != calculatedSeat())
            holding_[positionOfSeat(seat)] = hands::NormaliseHolding(newHands[seat]);
    }
}

QString cHand::Key() const
{
    return BoardKey(boardNo, boxNo, SessionNo);
}

// Orders by box, then session, then board. Equal hands give false both ways, as a sort needs.
bool cHand::ComesBefore(const cHand& other) const
{
    if (boxNo != other.boxNo)
        return boxNo < other.boxNo;
    if (SessionNo != other.SessionNo)
        return SessionNo < other.SessionNo;
    return boardNo < other.boardNo;
}

// ---------------------------------------------------------------------------
// PBN

void cHand::ProcessPBNBoard(QStringView deal)
{
    const qsizetype colon = deal.indexOf(u':');
    // A second colon is refused as well as none, since the seat is taken from the left and the
    // hands from the right of a single one.
    if (colon < 0 || deal.indexOf(u':', colon + 1) >= 0)
        RaiseHand(QStringLiteral("Illegal deal format.  Deal must contain exactly one : character."));
    const QStringView seatPart = deal.left(colon);
    const QStringView seat = seatPart.trimmed();
    static const QString compass = QStringLiteral("NESW");
    // The seat must be one letter, so "North" is refused here although seatIndex accepts it.
    const qsizetype first = seat.size() == 1 ? compass.indexOf(seat.at(0).toUpper()) : -1;
    if (first < 0)
        RaiseHand(QStringLiteral("Unrecognised compass point ") + seatPart.toString());

    // The hands are separated by runs of blanks and tabs.
    const QStringView rest = deal.mid(colon + 1).trimmed();
    QVarLengthArray<QStringView, 8> handTexts;
    for (qsizetype i = 0; i < rest.size();) {
        while (i < rest.size() && (rest.at(i) == u' ' || rest.at(i) == u'\t'))
            ++i;
        const qsizetype start = i;
        while (i < rest.size() && rest.at(i) != u' ' && rest.at(i) != u'\t')
            ++i;
        if (i > start)
            handTexts.append(rest.mid(start, i - start));
    }
    if (handTexts.size() != 4) {
        RaiseHand(QStringLiteral("Deal contains %1 %2")
                      .arg(handTexts.size())
                      .arg(handTexts.size() == 1 ? QStringLiteral("hand.") : QStringLiteral("hands.")));
    }

    // Each hand is set as it is read, so the hands before a fault stay set.
    const QChar calculatedLetter = calculateWest_ ? u'W' : u'E';
    // The file's cards for the calculated seat are set aside for the check at the end, since they
    // cannot be stored.
    std::array<int, 4> fileCalculated{};
    for (int i = 0; i < 4; ++i) {
        // The hands follow clockwise from the named seat: after "S:" come South, West, North and
        // East.
        const QChar letter = compass.at((first + i) % 4);
        const QStringView hand = handTexts[i];
        // Exactly three dots are required, voids included, so ".AK.QJ." would be four suits with
        // no spades and no clubs. The search for dots below depends on it.
        const qsizetype suitCount = hand.count(u'.') + 1;
        if (suitCount != 4) {
            RaiseHand(QStringLiteral("%1 hand has %2 %3")
                          .arg(letter)
                          .arg(suitCount)
                          .arg(suitCount == 1 ? QStringLiteral("suit.") : QStringLiteral("suits.")));
        }
        std::array<int, 4> masks{};
        qsizetype start = 0;
        for (int suit = 0; suit < 4; ++suit) {
            const qsizetype dot = suit < 3 ? hand.indexOf(u'.', start) : hand.size();
            masks[suit] = SuitMask(hand.mid(start, dot - start));
            start = dot + 1;
        }
        if (letter == calculatedLetter)
            fileCalculated = masks;
        else
            holding_[letter == u'N' ? 0 : letter == u'S' ? 1 : 2] = HoldingText(masks);
    }
    // calculatedMasks raises first on a wrong count or a shared card. The comparison then catches
    // a fourth hand that is not the rest of the pack.
    if (fileCalculated != calculatedMasks())
        RaiseHand(QStringLiteral("Inconsistent card holdings - some cards missing or duplicated."));
}

// Writes one PBN game with "?" for what a deal does not know. The calculated hand is needed, so an
// incomplete board raises before any text is built.
QString cHand::WritePBN() const
{
    static const QString clockwise = QStringLiteral("NESW");
    const QChar dealer = Dealer().at(0);
    const qsizetype first = clockwise.indexOf(dealer);
    QStringList handTexts;
    for (int i = 0; i < 4; ++i) {
        // The deal starts with the dealer and goes clockwise, so board 2 is written as "E:" and
        // then East, South, West and North.
        QString h = GetHand(QString(clockwise.at((first + i) % 4)), true);
        h.replace(u';', u'.');
        // GetHand writes the ten as "10", while PBN uses one character a card.
        h.replace(QStringLiteral("10"), QStringLiteral("T"));
        handTexts << h;
    }
    QString out;
    auto line = [&out](const QString& text) { out += text + hands::kCrLf; };
    line(QStringLiteral("[Event \"?\"]"));
    line(QStringLiteral("[Site \"?\"]"));
    line(QStringLiteral("[Date \"?\"]"));
    line(QStringLiteral("[Board \"%1\"]").arg(boardNo));
    line(QStringLiteral("[West \"?\"]"));
    line(QStringLiteral("[North \"?\"]"));
    line(QStringLiteral("[South \"?\"]"));
    line(QStringLiteral("[East \"?\"]"));
    line(QStringLiteral("[Dealer \"%1\"]").arg(dealer));
    line(QStringLiteral("[Vulnerable \"%1\"]").arg(PBNVulnerability()));
    line(QStringLiteral("[Deal \"%1:%2\"]").arg(dealer).arg(handTexts.join(u' ')));
    line(QStringLiteral("[Declarer \"?\"]"));
    line(QStringLiteral("[Contract \"?\"]"));
    line(QStringLiteral("[Result \"?\"]"));
    // The empty line ends the game, keeping it apart from one that follows.
    line(QString());
    return out;
}

// ---------------------------------------------------------------------------
// Dealing-machine files

void cHand::setPositionFromCardNumbers(int position, const QString& numbers)
{
    // Two digits a card, at most 13 cards. A half rounds to even: 25 characters give 12.5 and so
    // 12 cards, dropping the last digit, while 23 give 11.5 and so 12, the last read from one
    // digit.
    const int count = std::min(13, static_cast<int>(RoundHalfEven(numbers.size() / 2.0)));
    std::array<bool, 53> held{};
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        const int card = numbers.mid(2 * i, 2).trimmed().toInt(&ok);
        if (!ok)
            throw Error::Runtime(err::TypeMismatch, kHandSource);
        if (card < 1 || card > 52)
            RaiseHand(QStringLiteral("Card number in DUP file is not in the range 1-52"));
        // A number given twice marks the same card, so the hand comes out short instead of holding
        // it twice.
        held[card] = true;
    }
    const std::array<QString, 4> suits = SuitsOfCards(held);
    bool changed = false;
    // The seat is named by its position, so it is an entered seat and SetHand accepts it. The
    // result is ignored, and a short hand is stored without an error here.
    SetHand(GetHandName(static_cast<qint16>(position)), suits[0], suits[1], suits[2], suits[3], changed);
}

void cHand::RestoreFromBRI(const QString& record)
{
    // The record holds North, East and South in blocks of 26 characters, while positions 0, 1 and
    // 2 are North, South and the entered hand; hence the offsets 0, 52 and 26.
    setPositionFromCardNumbers(0, record.mid(0, 26));
    setPositionFromCardNumbers(1, record.mid(52, 26));
    setPositionFromCardNumbers(2, record.mid(26, 26));
    if (!calculateWest_) {
        // West was given East's cards: West's own are the ones nobody holds yet.
        holding_[2] = JoinSuits(RemainingCards(holding_));
    }
}

// Reads the first 26 letters, in either case, and ignores what follows them. Each letter places
// two cards.
void cHand::RestoreFromDLM(const QString& code)
{
    const QString lower = code.toLower();
    if (lower.size() < 26)
        RaiseHand(QStringLiteral("Illegal card destination code in DLM file"));
    // Seats in the code: North 0, East 1, South 2, West 3.
    QString cardsOf[4];
    for (int k = 0; k < 26; ++k) {
        const qsizetype at = kDlmAlphabet.indexOf(lower.at(k));
        if (at < 0)
            RaiseHand(QStringLiteral("Illegal card destination code in DLM file"));
        // The letter's index is four times the seat of the odd card plus the seat of the even one.
        // A first letter "g" is 6, so card 01 goes to seat 1, East, and card 02 to seat 2, South.
        cardsOf[at / 4] += QStringLiteral("%1").arg(2 * k + 1, 2, 10, QChar(u'0'));
        cardsOf[at % 4] += QStringLiteral("%1").arg(2 * k + 2, 2, 10, QChar(u'0'));
    }
    setPositionFromCardNumbers(0, cardsOf[0]);
    setPositionFromCardNumbers(1, cardsOf[2]);
    setPositionFromCardNumbers(2, calculateWest_ ? cardsOf[1] : cardsOf[3]);
    const auto n = [&](int seat) { return cardsOf[seat].size() / 2; };
    // Checked after the holdings are set, so a board that raises here has already lost its former
    // cards. Each card has one seat in the code, so only the counts can be wrong.
    if (n(0) != 13 || n(1) != 13 || n(2) != 13 || n(3) != 13) {
        RaiseHand(QStringLiteral("Error in card counts on board %1. North: %2 South: %3 East: %4 West: %5")
                      .arg(boardNo)
                      .arg(n(0))
                      .arg(n(2))
                      .arg(n(1))
                      .arg(n(3)));
    }
}

// The reverse of RestoreFromDLM: 26 letters for the 52 cards, followed by a check number of at
// least three digits.
QString cHand::ToDLMFileString() const
{
    if (!Complete())
        RaiseHand(QStringLiteral("Hand %1: cannot convert partially dealt hands to DLM.").arg(boardNo));
    // Seats in the code: North 0, East 1, South 2, West 3.
    const int calculated = calculateWest_ ? 3 : 1;
    const int entered = calculateWest_ ? 1 : 3;
    std::array<int, 53> seatOf;
    // Every card starts with the calculated seat, and those in the three holdings are then given
    // to their owners, so the fourth hand needs no calculation.
    seatOf.fill(calculated);
    const int seatOfPosition[3] = {0, 2, entered};
    for (int position = 0; position < 3; ++position) {
        const QStringList suits = holding_[position].split(u';');
        for (int suit = 0; suit < 4 && suit < suits.size(); ++suit) {
            for (QChar c : suits.at(suit)) {
                const qsizetype rank = kRanks.indexOf(c);
                if (rank < 0)
                    throw Error::User(QString(), QStringLiteral("Board %1: Illegal card in hand").arg(boardNo));
                // The king of hearts has rank 1 and suit 1, so it is card 1 + 13 + 1 = 15, the
                // numbering that SuitsOfCards reads.
                seatOf[rank + 13 * suit + 1] = seatOfPosition[position];
            }
        }
    }
    int counts[4] = {0, 0, 0, 0};
    for (int card = 1; card <= 52; ++card)
        ++counts[seatOf[card]];
    // A card in two hands is kept by the later one, leaving the earlier with 12 and the calculated
    // seat with 14, so the counts reveal it.
    for (int c : counts) {
        if (c != 13)
            throw Error::User(QStringLiteral("chand"),
                              QStringLiteral("Board %1: Incorrect card counts. ?Duplicate card").arg(boardNo));
    }
    QString letters;
    // The check number starts from the board number and takes in each letter's character code by
    // exclusive or, so it depends on the board as well as the cards.
    int check = boardNo;
    for (int k = 1; k <= 26; ++k) {
        const QChar letter = kDlmAlphabet.at(4 * seatOf[2 * k - 1] + seatOf[2 * k]);
        letters += letter;
        check ^= letter.unicode();
    }
    check ^= 1;
    return letters + QStringLiteral("%1").arg(check, 3, 10, QChar(u'0'));
}

// ---------------------------------------------------------------------------
// HTML diagram

QString cHand::handTableHtml(const QString& displayHand) const
{
    const QStringList suits = displayHand.split(u';');
    QString out = QStringLiteral("<table>") + hands::kCrLf;
    for (int suit = 0; suit < 4; ++suit) {
        QString cards = suit < suits.size() ? suits.at(suit) : QString();
        // Voids appear as "-" whether the caller passed blank or marked ones, and missing suits
        // are treated the same way.
        if (cards.isEmpty())
            cards = QStringLiteral("-");
        out += QStringLiteral("<tr><td align=center>") + SuitSymbol(suit) + QStringLiteral("</td><td>")
               + XmlEscape(cards) + QStringLiteral("</td></tr>") + hands::kCrLf;
    }
    out += QStringLiteral("</table>") + hands::kCrLf;
    return out;
}

QString cHand::WriteAsHTML(bool showSession) const
{
    // The hands are fetched first, so an incomplete or faulty deal raises before any HTML is
    // built.
    const QString north = GetHand(QStringLiteral("N"), false);
    const QString south = GetHand(QStringLiteral("S"), false);
    const QString east = GetHand(QStringLiteral("E"), false);
    const QString west = GetHand(QStringLiteral("W"), false);
    const QString& nl = hands::kCrLf;
    const QString tab = QStringLiteral("\t");
    QString out;
    out += nl;
    out += QStringLiteral("<table>") + nl;
    out += QStringLiteral("<tr><td align=right>") + nl;
    out += tab + QStringLiteral("<table>") + nl;
    out += tab + QStringLiteral("<tr><td></td><th align=right>North</th></tr>") + nl;
    out += tab + QStringLiteral("<tr><td>&nbsp;</td></tr>") + nl;
    out += tab + QStringLiteral("<tr><td>&nbsp;</td></tr>") + nl;
    out += tab + QStringLiteral("<tr><th valign=bottom>West</th><td></td></tr>") + nl;
    out += tab + QStringLiteral("</table></td>") + nl;
    out += tab + QStringLiteral("<td>") + handTableHtml(north) + QStringLiteral("</td>") + nl;
    out += tab + QStringLiteral("<th align=left valign=bottom>East</th>") + nl;
    out += QStringLiteral("</tr>") + nl;
    out += QStringLiteral("<tr>") + nl;
    out += QStringLiteral("<td valign=top>") + handTableHtml(west) + QStringLiteral("</td>") + nl;
    out += QStringLiteral("<td align=center><table border=1><tr>") + nl;
    out += QStringLiteral("<td bgcolor=\"Green\" height=80 align=center>") + nl;
    out += QStringLiteral("<b><font color=yellow>");
    if (showSession)
        out += OrdinalSuffix(SessionNo, true) + QStringLiteral(" Session<br>");
    out += QStringLiteral("Board ") + XmlEscape(SectionedNumber(boardNo, boxNo)) + QStringLiteral("<br>")
           + Vulnerability() + QStringLiteral("<br>Dealer ") + Dealer() + QStringLiteral("</font></b>") + nl;
    out += QStringLiteral("</td></tr></table>") + nl;
    out += QStringLiteral("</td>") + nl;
    out += QStringLiteral("<td valign=top>") + handTableHtml(east) + QStringLiteral("</td>") + nl;
    out += QStringLiteral("</tr>") + nl;
    out += QStringLiteral("<tr>") + nl;
    out += QStringLiteral("<th align=right valign=top>South</th>") + nl;
    out += QStringLiteral("<td valign=top>") + handTableHtml(south) + QStringLiteral("</td>") + nl;
    out += QStringLiteral("<td></td>") + nl;
    out += QStringLiteral("</tr>") + nl;
    out += QStringLiteral("</table>") + nl;
    return out;
}

// ---------------------------------------------------------------------------
// Wireless records

std::array<std::array<QString, 4>, 4> cHand::WirelessHoldings() const
{
    std::array<std::array<QString, 4>, 4> holdings;
    // The result is in the order North, South, East, West, which differs from the seat numbers
    // used elsewhere here, where West is 2 and East is 3. Tens are "10" and voids are empty; an
    // incomplete deal raises.
    const char* const seats[] = {"N", "S", "E", "W"};
    for (size_t seat = 0; seat < holdings.size(); ++seat) {
        const QStringList suits = GetHand(QString::fromLatin1(seats[seat]), true).split(u';');
        for (qsizetype suit = 0; suit < 4 && suit < suits.size(); ++suit)
            holdings[seat][static_cast<size_t>(suit)] = suits.at(suit);
    }
    return holdings;
}

}  // namespace qm
