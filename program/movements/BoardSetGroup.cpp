/*
 * Holds the board sets, each a set number with a box number, that are played together, and
 * converts them to and from a binary archive and a semicolon-separated text. Sets are kept twice:
 * sets_ in the order they were added, order_ as sorted keys for finding duplicates. AddBoardSet
 * keeps the two in step, and the other methods that add sets go through it.
 */
#include "program/movements/BoardSetGroup.h"

#include "program/foundation/Archive.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

#include <optional>

namespace qm {
namespace {

const QString kBoardSetGroupSource = QStringLiteral("cBoardSetGroup");

// A field of the text form as a 16-bit integer: decimal, blanks around it allowed,
// a fraction rounded half to even; nullopt when it is absent or does not convert.
std::optional<qint16> FieldNumber(const QStringList& fields, int index)
{
    if (index < 0 || index >= fields.size())
        return std::nullopt;
    bool ok = false;
    const double value = ParseNumberC(fields[index], &ok);
    if (!ok || value < -32768.5 || value > 32767.5)
        return std::nullopt;
    // The range test lets 32767.5 through, which rounds half to even to 32768 and does not fit;
    // the error then becomes nullopt. At the other end -32768.5 rounds to -32768 and is accepted.
    try {
        return RoundToInt16(value);
    } catch (const Error&) {
        return std::nullopt;
    }
}

// A field read as a list of board sets; what was read before a bad item is kept.
cIntegerList FieldList(const QStringList& fields, int index)
{
    cIntegerList list;
    if (index < 0 || index >= fields.size())
        return list;
    try {
        list.SetTo(fields[index]);
    } catch (const Error&) {
    }
    return list;
}

}  // namespace

void cBoardSetGroup::ResetGroup()
{
    sets_.clear();
    order_.clear();
    rounds_.Clear();
    BoardsPerSet = 1;
    MatchID = 0;
    MinBps = 1;
}

// A group with no rounds recorded counts as played once, so the result is not 0 for a fresh group.
qint16 cBoardSetGroup::NumberOfBsRoundsPlayed() const
{
    return rounds_.IsEmpty() ? qint16(1) : rounds_.Count();
}

// Adding a set already present with the same box changes nothing; the same set number in another
// box is a separate entry. The binary search relies on order_ being sorted, so the key is inserted
// at the position found while the id goes at the end of sets_.
void cBoardSetGroup::AddBoardSet(qint16 setNo, qint16 box)
{
    const quint32 key = OrderKey(setNo, box);
    const auto at = std::lower_bound(order_.begin(), order_.end(), key);
    if (at != order_.end() && *at == key)
        return;
    order_.insert(at, key);
    sets_.push_back(cBoardSetId{box, setNo});
}

void cBoardSetGroup::AddFromList(qint16 box, const cIntegerList& setNos)
{
    for (qint16 setNo : setNos.items())
        AddBoardSet(setNo, box);
}

void cBoardSetGroup::AdjustAllBoxNos(qint16 offset)
{
    // The box is part of the sort key, so the keys are rebuilt along with the ids. Working in a
    // second group also leaves this one untouched if an addition throws. Only the sets are moved
    // back; rounds, MatchID and the board counts stay.
    cBoardSetGroup moved;
    for (const cBoardSetId& id : sets_)
        moved.AddBoardSet(id.BoardSetNo, Add16(id.boxNo, offset, kBoardSetGroupSource));
    sets_ = std::move(moved.sets_);
    order_ = std::move(moved.order_);
}

cIntegerList cBoardSetGroup::GetAllBoxNos() const
{
    cIntegerList boxes;
    for (const cBoardSetId& id : sets_)
        boxes.Add(id.boxNo);
    return boxes;
}

qint16 cBoardSetGroup::GroupSize() const
{
    return ToInt16(static_cast<qint64>(sets_.size()), kBoardSetGroupSource);
}

const cBoardSetId& cBoardSetGroup::Item(int index) const
{
    // Positions count from 1: with three sets, 1 to 3 are valid, while 0 and 4 raise the error.
    if (index < 1 || static_cast<size_t>(index) > sets_.size())
        throw Error::Runtime(err::SubscriptOutOfRange, kBoardSetGroupSource);
    return sets_[static_cast<size_t>(index) - 1];
}

// Groups with different MatchID values do not overlap, even when they share a set in the same box.
bool cBoardSetGroup::Overlaps(const cBoardSetGroup& other) const
{
    if (MatchID != other.MatchID)
        return false;
    for (const cBoardSetId& id : other.sets_)
        if (Contains(id.BoardSetNo, id.boxNo))
            return true;
    return false;
}

// Takes the union of sets and rounds, the lower MatchID and the higher MinBps. BoardsPerSet is not
// merged: this group's value stands.
void cBoardSetGroup::CombineWith(const cBoardSetGroup& other)
{
    for (const cBoardSetId& id : other.sets_)
        AddBoardSet(id.BoardSetNo, id.boxNo);
    MatchID = std::min(MatchID, other.MatchID);
    MinBps = std::max(MinBps, other.MinBps);
    rounds_.MergeIn(other.rounds_);
}

cIntegerList cBoardSetGroup::AllBoardSetNos() const
{
    cIntegerList numbers;
    for (const cBoardSetId& id : sets_)
        numbers.Add(id.BoardSetNo);
    return numbers;
}

cIntegerList cBoardSetGroup::BoardSetNosInBox(qint16 box) const
{
    cIntegerList numbers;
    for (const cBoardSetId& id : sets_)
        if (id.boxNo == box)
            numbers.Add(id.BoardSetNo);
    return numbers;
}

// From version 27 each box is written with its own list. The earlier layout has one list and one
// box number, so a group spread over several boxes loses track of which set was in which. Restore
// must read the fields in exactly this order.
void cBoardSetGroup::Archive(BinaryWriter& out, int fileVersion) const
{
    const cIntegerList boxes = GetAllBoxNos();
    if (fileVersion >= 27) {
        ArchiveInteger(out, boxes.Count());
        for (qint16 box : boxes.items()) {
            ArchiveInteger(out, box);
            ArchiveString(out, BoardSetNosInBox(box).ToString());
        }
    } else {
        ArchiveString(out, AllBoardSetNos().ToString());
        ArchiveInteger(out, boxes.Smallest(0));
    }
    ArchiveInteger(out, BoardsPerSet);
    ArchiveInteger(out, IntroducedInRound());
    ArchiveInteger(out, MatchID);
    ArchiveInteger(out, MinBps);
}

void cBoardSetGroup::Restore(BinaryReader& in, int fileVersion)
{
    // Everything is read into a separate group and assigned at the end, so a read that throws
    // leaves this group as it was.
    cBoardSetGroup read;
    auto readSets = [&](qint16 box, const QString& text) {
        cIntegerList numbers;
        numbers.SetTo(text);
        read.AddFromList(box, numbers);
    };
    if (fileVersion >= 27) {
        const qint16 boxCount = RestoreInteger(in);
        // Each box takes at least its number and the length of its list.
        if (boxCount > 0)
            in.require(qint64(boxCount) * 4);
        for (int i = 0; i < boxCount; ++i) {
            const qint16 box = RestoreInteger(in);
            readSets(box, RestoreString(in));
        }
    } else {
        // The text comes before the box number in this layout. It is read in a statement of its
        // own because C++ does not fix the order in which the arguments of a call are evaluated.
        const QString text = RestoreString(in);
        readSets(RestoreInteger(in), text);
    }
    read.BoardsPerSet = RestoreInteger(in);
    const qint16 round = RestoreInteger(in);
    read.MatchID = RestoreInteger(in);
    read.MinBps = RestoreInteger(in);
    // The archive holds a single round, so a restored group knows only that one and not the others
    // it may have had.
    read.rounds_.Add(round);
    *this = std::move(read);
}

QString cBoardSetGroup::ToString() const
{
    const cIntegerList boxes = GetAllBoxNos();
    const int k = boxes.Count();
    const qint16 first = k > 0 ? boxes.Item(1) : qint16(0);
    QStringList fields{QString::number(IntroducedInRound()), QString::number(BoardsPerSet), QString::number(MatchID),
                       BoardSetNosInBox(first).ToString(), QString::number(first)};
    if (k <= 1) {
        fields << QString::number(MinBps);
    } else {
        for (int i = 2; i <= k; ++i) {
            const qint16 box = boxes.Item(i);
            fields << QString::number(box) << BoardSetNosInBox(box).ToString();
        }
        // The empty last field makes the count come out right in FromString. Two boxes give 8
        // fields, so last is 7 and (7 - 5) / 2 = 1 further box; without it last would be 6, and
        // 0.5 rounds half to even to 0, losing the second box.
        fields << QString();
    }
    return fields.join(u';');
}

void cBoardSetGroup::FromString(const QString& text)
{
    const QStringList fields = text.split(u';');
    const int last = static_cast<int>(fields.size()) - 1;
    // Fields 0 to 5 are the fixed part, and each further box adds a pair. Three boxes give 10
    // fields: last is 9, and (9 - 5) / 2 = 2.
    const int furtherBoxes = last < 5 ? 0 : static_cast<int>(RoundHalfEven((last - 5) / 2.0));

    ResetGroup();
    const qint16 introduced = FieldNumber(fields, 0).value_or(0);
    if (auto n = FieldNumber(fields, 1))
        BoardsPerSet = *n;
    if (auto n = FieldNumber(fields, 2))
        MatchID = *n;

    qint16 box = FieldNumber(fields, 4).value_or(0);
    AddFromList(box, FieldList(fields, 3));
    if (auto n = FieldNumber(fields, 5))
        MinBps = *n;
    rounds_.Add(introduced);

    for (int i = 0; i < furtherBoxes; ++i) {
        // For i = 0 the box is field 5 and its list field 6, for i = 1 fields 7 and 8. A box
        // number that does not convert keeps the previous box, so the list is added there.
        box = FieldNumber(fields, 5 + 2 * i).value_or(box);
        AddFromList(box, FieldList(fields, 6 + 2 * i));
    }
}

}  // namespace qm
