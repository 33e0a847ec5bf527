// The program's own hand files: the XML form and the native ".hands" archive.
#include "program/hands/HandSet.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "program/foundation/Archive.h"
#include "program/foundation/Xml.h"

#include <QBuffer>

namespace qm {

namespace {

// Errors raised for a single deal carry this source name, and those of the set carry the next one.
const QString kHandFilesSource = QStringLiteral("cHand");
const QString kSetSource = QStringLiteral("cHandSet");
// The order matches the suit order of the holding texts, so an index here is also the index of the
// suit in a split holding. AppendSuits relies on that. The same words serve as element names and
// as the suit names given to UpdateHolding.
const char* const kSuitNames[4] = {"spades", "hearts", "diamonds", "clubs"};

std::unique_ptr<cXMLTag> NewTag(const QString& name, qint16 indent, bool block)
{
    auto tag = std::make_unique<cXMLTag>(name);
    tag->indent = indent;
    tag->BlockFormat = block;
    return tag;
}

// A seat element's suit children; voids are left out unless asked for.
void AppendSuits(cXMLTag& seat, const QString& displayHand, bool withVoids)
{
    const QStringList suits = displayHand.split(u';');
    for (int suit = 0; suit < 4; ++suit) {
        // A text with fewer than four parts gives an empty string here instead of failing: "AK;Q"
        // yields spades AK, hearts Q and two voids.
        const QString cards = suits.value(suit);
        if (cards.isEmpty() && !withVoids)
            continue;
        // Suits sit one level below their seat, whatever its depth: a seat at indent 1 gets suits
        // at 2, a "hand" element at 0 gets them at 1.
        auto child = NewTag(QString::fromLatin1(kSuitNames[suit]), static_cast<qint16>(seat.indent + 1), false);
        child->NewlineAfter = true;
        if (!cards.isEmpty())
            child->AppendString(cards);
        seat.Append(std::move(child));
    }
}

// Parses a text held in memory, so the stream gets no device. It sets ForceLcaseWhenParsing, which
// RestoreFromXML leaves at its default.
std::unique_ptr<cXMLTag> ParseText(const QString& text)
{
    cXMLStream stream;
    stream.ForceLcaseWhenParsing = true;
    stream.OpenStream(nullptr, text);
    auto tag = std::make_unique<cXMLTag>();
    tag->Parse(stream);
    return tag;
}

// A 16-bit number attribute; out-of-range and refused values raise "<what> n".
qint16 NumberAttribute(const cXMLTag& tag, const QString& name, qint32 defaultValue, qint32 lowest, const QString& what)
{
    // The range is checked on the 32-bit value before narrowing, so 40000 raises an error instead
    // of turning into -25536.
    const qint32 value = tag.GetNumericAttribute(name, defaultValue);
    if (value < lowest || value > 32767)
        throw Error::User(kHandFilesSource, what + QString::number(value));
    return static_cast<qint16>(value);
}

}  // namespace

// ---------------------------------------------------------------------------
// One deal

void cHand::Archive(BinaryWriter& file) const
{
    // The strings go out without seat names, so their order is the format. Which of East and West
    // the third one belongs to is not written here; the set's archive records that once in its
    // header.
    for (const QString& h : holding_)
        ArchiveString(file, h);
}

void cHand::Restore(BinaryReader& file)
{
    // All three strings are read before any is stored, so a read that raises midway leaves the
    // deal's cards as they were.
    std::array<QString, 3> read;
    for (QString& h : read)
        h = hands::NormaliseHolding(RestoreString(file));
    holding_ = read;
}

// Builds the element from the three stored seats and the calculated one. FromXMLTag reads back
// only the stored three, so the fourth is there for other readers of the file.
std::unique_ptr<cXMLTag> cHand::ToXMLTag() const
{
    auto board = NewTag(QStringLiteral("board"), 0, true);
    board->SetAttribute(QStringLiteral("no"), QString::number(boardNo));
    board->SetAttribute(QStringLiteral("box"), QString::number(boxNo));
    board->SetAttribute(QStringLiteral("session"), QString::number(SessionNo));
    for (qint16 position = 0; position < 4; ++position) {
        auto seat = NewTag(GetHandName(position).toLower(), 1, true);
        if (position < 3) {
            // A void in an entered seat gets no element. That loses nothing, because FromXMLTag
            // starts from blank holdings and a missing suit stays void.
            AppendSuits(*seat, GetHand(GetHandName(position), true), false);
        } else {
            QString calculated;
            try {
                calculated = CalculatedHand();
            } catch (const Error&) {
                calculated.clear();  // not a valid deal: the calculated seat stays empty
            }
            // The calculated seat writes its voids as empty elements. For an invalid deal the seat
            // element is still added, but without suits.
            if (!calculated.isEmpty())
                AppendSuits(*seat, calculated, true);
        }
        board->Append(std::move(seat));
    }
    return board;
}

void cHand::FromXMLTag(const cXMLTag& tag, bool withNumbers)
{
    if (tag.TagName != u"board")
        throw Error::User(kHandFilesSource, QStringLiteral("Missing <board> tag"));
    if (withNumbers) {
        // The third and fourth arguments are the default and the lowest value allowed: a board
        // without number attributes becomes board 1, box 0, session 1. Box and session may be 0, a
        // board may not.
        boardNo = NumberAttribute(tag, QStringLiteral("no"), 1, 1, QStringLiteral("Invalid board number: "));
        // Files written by the program carry "box"; "boxno" is read first.
        const QString boxName =
            tag.GetAttribute(QStringLiteral("boxno")).isNull() ? QStringLiteral("box") : QStringLiteral("boxno");
        boxNo = NumberAttribute(tag, boxName, 0, 0, QStringLiteral("Invalid box number: "));
        SessionNo = NumberAttribute(tag, QStringLiteral("session"), 1, 0, QStringLiteral("Invalid session number: "));
    }
    // Works on a copy, which keeps calculateWest_ and with it the seat that position 2 stands for.
    // Only the holdings are copied back at the end, so an error while reading suits leaves the old
    // cards in place.
    cHand read(*this);
    read.holding_.fill(QString());
    // Position 3 is not read, since it follows from the others. A deal that calculates West takes
    // North, South and East.
    for (qint16 position = 0; position < 3; ++position) {
        const QString name = GetHandName(position);
        if (const cXMLTag* seat = tag.GetChild(name)) {
            for (const char* suit : kSuitNames) {
                if (const cXMLTag* cards = seat->GetChild(QString::fromLatin1(suit)))
                    read.UpdateHolding(name, QString::fromLatin1(suit), cards->GetStringValue());
            }
        }
    }
    holding_ = read.holding_;
}

QString cHand::AsXML() const
{
    return ToXMLTag()->ToString();
}

void cHand::SetAsXML(const QString& text)
{
    FromXMLTag(*ParseText(text), false);
}

// Gives one seat with all its suits, voids included. Unlike ToXMLTag it does not catch the error
// of CalculatedHand, so position 3 of an invalid deal raises.
QString cHand::HoldingAsXML(qint16 position) const
{
    const QString name = GetHandName(position);
    auto hand = NewTag(QStringLiteral("hand"), 0, true);
    hand->SetAttribute(QStringLiteral("seat"), name.left(1));
    hand->SetAttribute(QStringLiteral("no"), QString::number(boardNo));
    hand->SetAttribute(QStringLiteral("box"), QString::number(boxNo));
    hand->SetAttribute(QStringLiteral("session"), QString::number(SessionNo));
    AppendSuits(*hand, position == 3 ? CalculatedHand() : GetHand(name, true), true);
    return hand->ToString();
}

void cHand::SetHoldingFromXML(qint16 position, const QString& text)
{
    HoldingFromXMLTag(position, *ParseText(text));
}

void cHand::HoldingFromXMLTag(qint16 position, const cXMLTag& tag)
{
    // The calculated seat has no stored holding to set, so position 3 is refused along with
    // numbers outside the range.
    if (position < 0 || position > 2)
        throw Error::Runtime(err::SubscriptOutOfRange, kHandFilesSource);
    const QString name = GetHandName(position);
    const cXMLTag* seat = nullptr;
    // Under a "board" element the seat is looked up by name and may be missing. A "hand" element
    // is taken as the seat itself: the position asked for decides where the cards go, not the
    // element's own attributes.
    if (tag.TagName.compare(QStringLiteral("board"), Qt::CaseInsensitive) == 0)
        seat = tag.GetChild(name);
    else if (tag.TagName.compare(QStringLiteral("hand"), Qt::CaseInsensitive) == 0)
        seat = &tag;
    else
        throw Error::User(kHandFilesSource, QStringLiteral("Incorrect top level tag (<board> or <hand> expected)"));
    // Only the asked position is blanked; the other two seats pass through the copy unchanged.
    // When the board has no such seat, the position ends up empty.
    cHand read(*this);
    read.holding_[position].clear();
    if (seat) {
        for (const char* suit : kSuitNames) {
            if (const cXMLTag* cards = seat->GetChild(QString::fromLatin1(suit)))
                read.UpdateHolding(name, QString::fromLatin1(suit), cards->GetStringValue());
        }
    }
    holding_ = read.holding_;
}

// ---------------------------------------------------------------------------
// XML files

void cHandSet::RestoreFromXML(const QByteArray& contents, bool /*merge*/)
{
    // The whole file is parsed before any deal is taken. A bad deal element ends the
    // reading; the deals taken before it stay.
    QByteArray data = contents;
    // QBuffer needs a pointer to a modifiable array, hence the local copy, which has to outlive
    // the buffer and the parsing.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    cXMLStream stream;
    stream.OpenStream(&buffer);
    cXMLTag root;
    root.Parse(stream);
    const QString name = root.TagName.toLower();
    if (name != u"boardset" && name != u"boards" && name != u"hands")
        throw Error::User(kSetSource, QStringLiteral("Wrong top level XML tag for hands information"));
    // Each deal is filled before it is inserted, because Insert places it by the numbers
    // FromXMLTag sets. A deal with the same numbers is replaced and the others stay. The set's own
    // calculated seat, passed on by makeHand, decides whether the East or the West cards are read.
    for (const cXMLTag* child : root.ChildTags()) {
        HandPtr deal = makeHand(1, 0, 1);
        deal->FromXMLTag(*child, true);
        Insert(deal);
    }
}

// Writes every deal, empty ones included, unlike Archive. The commit comes last, so an error on
// the way skips it.
void cHandSet::SaveAsXML(const QString& fileName) const
{
    cXMLTag root(QStringLiteral("boardset"));
    root.BlockFormat = true;
    for (const HandPtr& deal : deals_)
        root.Append(deal->ToXMLTag());
    AtomicWriter file(fileName);
    cXMLStream stream;
    stream.OpenStream(&file.device());
    root.OutputToStream(stream);
    file.commit();
}

// ---------------------------------------------------------------------------
// The native archive

namespace {
const QString kSignature = QStringLiteral("BridgeHands");
// Restore reads the older layouts by this number: from 2 the calculated-seat flag is present, from
// 3 each deal carries its board and session, from 4 also its box. A change of layout needs a new
// number and a matching branch there.
constexpr qint16 kArchiveVersion = 4;
}  // namespace

// The whole archive is built in memory and written in one step, so an error in a deal comes before
// the file is touched.
void cHandSet::Archive(const QString& fileName) const
{
    try {
        BinaryWriter file;
        ArchiveChars(file, kSignature, -1);
        ArchiveInteger(file, kArchiveVersion);
        ArchiveInteger(file, calculateWest_ ? -1 : 0);
        for (const HandPtr& deal : deals_) {
            if (deal->IsEmpty())
                continue;
            // Board, session, box is the order Restore expects; it differs from the board, box,
            // session order of makeHand and GetHand.
            ArchiveInteger(file, deal->boardNo);
            ArchiveInteger(file, deal->SessionNo);
            ArchiveInteger(file, deal->boxNo);
            deal->Archive(file);
        }
        // A zero in place of a board number ends the list, which works because deals are numbered
        // from 1.
        ArchiveInteger(file, 0);
        WriteFileAtomically(fileName, file.data());
    } catch (const Error& e) {
        throw Error::User(kSetSource, e.description());
    }
}

void cHandSet::Restore(const QByteArray& contents, const QString& fileName, bool /*merge*/)
{
    // A fault ends the reading; the deals read before it stay, and the deal being read
    // is neither added nor changed.
    BinaryReader file(contents);
    if (RestoreChars(file, static_cast<qint16>(kSignature.size()), false) != kSignature)
        throw Error::User(kSetSource, QStringLiteral("File %1 is not a valid hands file.").arg(fileName));
    const qint16 version = RestoreInteger(file);
    if (version > kArchiveVersion) {
        throw Error::User(kSetSource,
                          QStringLiteral("The file \"%1\" uses a later version of the hands format than the one "
                                         "understood by this application.  Please contact your supplier for a "
                                         "copy of the latest version of this application.")
                              .arg(fileName));
    }
    // Through the set's own setter, so that its deals always agree with it.
    SetCalculateWest(version < 2 ? false : RestoreInteger(file) != 0);

    // Reads the cards into a copy and stores it only when the reading succeeds. An existing deal
    // is overwritten in place, so current_ and other holders of its pointer see the new cards.
    const auto readDeal = [&](qint16 board, qint16 box, qint16 session) {
        if (board < 1)
            throw Error::User(kSetSource, QStringLiteral("Illegal board number %1").arg(board));
        const HandPtr existing = GetHand(board, box, session);
        cHand read = existing ? *existing : *makeHand(board, box, session);
        read.SetCalculateWest(calculateWest_);
        read.Restore(file);
        if (existing)
            *existing = std::move(read);
        else
            Insert(std::make_shared<cHand>(std::move(read)));
    };
    // These layouts hold a count and then only cards: a count of 3 means boards 1, 2 and 3 of box
    // 0, session 1. A count below 1 empties the set.
    if (version < 3) {
        const qint16 count = RestoreInteger(file);
        if (count < 1) {
            Clear();
            return;
        }
        // The second test ends the loop for a count of 32767: the next increment wraps to -32768,
        // which would still be below the count.
        for (qint16 board = 1; board <= count && board > 0; ++board)
            readDeal(board, 0, 1);
        return;
    }
    for (;;) {
        const qint16 board = RestoreInteger(file);
        // The end mark is tested before anything else is read, as no session or box follows it.
        if (board == 0)
            break;
        const qint16 session = RestoreInteger(file);
        const qint16 box = version >= 4 ? RestoreInteger(file) : qint16(0);
        // Sessions and boxes are never negative; the set's own XML file could not hold them.
        if (session < 0 || box < 0)
            throw Error::User(kSetSource, QStringLiteral("File %1 is not a valid hands file.").arg(fileName));
        readDeal(board, box, session);
    }
}

}  // namespace qm
