// A movement's board-set group, in its text form (the movement's stored line) and
// in its record of the results file. The first byte chooses the form: 0 the text,
// 1 the record with a box list per box, 2 the older record with one list and one
// box. A group that reads is written back and read into a fresh group: what that
// writes must be what the first wrote. A record that is refused leaves the group
// it was read into as it was.
//
// One range ("0-32767") makes 32768 board sets, so a few dozen bytes already make
// a group far beyond any movement, and reading it takes a good part of a second.
// A text whose lists name more board sets than a movement could use is skipped, as
// are long records; the reader itself accepts both.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/FuzzSupport.h"

#include "program/foundation/Archive.h"
#include "program/movements/BoardSetGroup.h"

#include "platform/Files.h"

namespace qm::fuzz {

namespace {

constexpr size_t kLargestText = 2048;
constexpr size_t kLargestRecord = 96;
constexpr qint16 kLargestGroup = 4096;

// The board sets a text's lists name at most, counted without building the group.
bool NamesTooMany(const QString& text)
{
    qsizetype named = 0;
    const QStringList fields = text.split(u';');
    for (qsizetype i = 3; i < fields.size(); ++i) {
        cIntegerList list;
        try {
            list.SetTo(fields[i]);
        } catch (const Error&) {
        }
        named += static_cast<qsizetype>(list.items().size());
    }
    return named > kLargestGroup;
}

bool Oversized(const cBoardSetGroup& group)
{
    try {
        return group.GroupSize() > kLargestGroup;
    } catch (const Error&) {
        return true;  // more board sets than a 16-bit count holds
    }
}

// A group that is not the reset one, so a refused record that changed it shows.
cBoardSetGroup Loaded()
{
    cBoardSetGroup group;
    group.FromString(QStringLiteral("2;3;1;4&5;2;2"));
    return group;
}

void TextRoundTrip(const uint8_t* data, size_t size)
{
    const QString text = Text1252(data, size);
    if (size > kLargestText || NamesTooMany(text))
        return;
    cBoardSetGroup read;
    read.FromString(text);
    if (Oversized(read))
        return;
    const QString written = read.ToString();
    cBoardSetGroup again;
    try {
        again.FromString(written);
    } catch (const Error& e) {
        throw FuzzFault("a written board-set group text cannot be read again: " + e.description().toStdString());
    }
    Require(again.ToString() == written, "a board-set group text changes when written and read again");
}

QByteArray ReadAndArchive(cBoardSetGroup& group, const QByteArray& bytes, int fileVersion)
{
    BinaryReader in(bytes);
    group.Restore(in, fileVersion);
    if (Oversized(group))
        return QByteArray();
    BinaryWriter out;
    group.Archive(out, fileVersion);
    return out.data();
}

void RecordRoundTrip(const QByteArray& bytes, int fileVersion)
{
    cBoardSetGroup read = Loaded();
    const QString before = read.ToString();
    QByteArray first;
    try {
        first = ReadAndArchive(read, bytes, fileVersion);
    } catch (const Error&) {
        // Archive may refuse a group too large for its record; Restore must not
        // have touched the group when it is the one that refused.
        BinaryReader in(bytes);
        cBoardSetGroup refused = Loaded();
        try {
            refused.Restore(in, fileVersion);
        } catch (const Error&) {
            Require(refused.ToString() == before, "a refused board-set group record changed the group");
        }
        throw;
    }
    if (first.isEmpty())
        return;
    cBoardSetGroup fresh;
    QByteArray second;
    try {
        second = ReadAndArchive(fresh, first, fileVersion);
    } catch (const Error& e) {
        throw FuzzFault("a written board-set group record cannot be read again: " + e.description().toStdString());
    }
    Require(second == first, "a board-set group record changes when written and read again");
}

}  // namespace

int FuzzMovementGroup(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int form = data[0] % 3;
    return Guarded([&] {
        if (form == 0)
            TextRoundTrip(data + 1, size - 1);
        else if (size <= kLargestRecord)
            RecordRoundTrip(Bytes(data + 1, size - 1), form == 1 ? 27 : 26);
    });
}

}  // namespace qm::fuzz
