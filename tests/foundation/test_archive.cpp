/*
 * Pins down the binary layout of archived texts and integers, then reads written data back. A
 * string carries a 16-bit length, low byte first, ahead of its Windows-1252 bytes; a run of
 * characters carries none, so its reader has to be told the size. Nothing in the data marks what
 * comes next, so reads must follow the order of the writes. Texts the code page can't hold are
 * written with substitutes, while the originals go into a FullTexts map, keyed by file offset,
 * which the reader can be given.
 */
#include "platform/Codec1252.h"
#include "platform/Error.h"
#include "program/foundation/Archive.h"

#include <gtest/gtest.h>

#include <functional>

namespace qm {
namespace {

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

struct WriteCase {
    const char* name;
    std::function<void(BinaryWriter&)> write;
    QByteArray bytes;
};

class ArchiveWrites : public testing::TestWithParam<WriteCase> {};

TEST_P(ArchiveWrites, GivesTheExactBytes)
{
    BinaryWriter w;
    GetParam().write(w);
    EXPECT_EQ(w.data().toHex(' '), GetParam().bytes.toHex(' '));
}

// The length counts the bytes written, not the characters given: six characters with letters the
// page lacks become the nine bytes of "Lodz Shch". The accented o turns plain there although the
// page has it as F3. Integers are two's complement, low byte first: 1000 is 03E8, written E8 03.
INSTANTIATE_TEST_SUITE_P(
    Primitives, ArchiveWrites,
    testing::Values(WriteCase{"StringAB", [](BinaryWriter& w) { ArchiveString(w, QStringLiteral("AB")); },
                              Bytes({2, 0, 0x41, 0x42})},
                    WriteCase{"EmptyString", [](BinaryWriter& w) { ArchiveString(w, QString()); }, Bytes({0, 0})},
                    WriteCase{"MinusTwo", [](BinaryWriter& w) { ArchiveInteger(w, -2); }, Bytes({0xFE, 0xFF})},
                    WriteCase{"Thousand", [](BinaryWriter& w) { ArchiveInteger(w, 1000); }, Bytes({0xE8, 0x03})},
                    WriteCase{"TrueBoolean", [](BinaryWriter& w) { ArchiveInteger(w, -1); }, Bytes({0xFF, 0xFF})},
                    WriteCase{"CharsWithoutLength",
                              [](BinaryWriter& w) { ArchiveChars(w, QStringLiteral("BridgeHands"), -1); },
                              QByteArray("BridgeHands")},
                    WriteCase{"FirstCharsOnly", [](BinaryWriter& w) { ArchiveChars(w, QStringLiteral("Bridge"), 3); },
                              QByteArray("Bri")},
                    WriteCase{"Windows1252", [](BinaryWriter& w) { ArchiveString(w, QStringLiteral("\u00E9\u20AC")); },
                              Bytes({2, 0, 0xE9, 0x80})},
                    WriteCase{"BaseLettersForLettersTheCodePageLacks",
                              [](BinaryWriter& w) { ArchiveString(w, QStringLiteral("\u0141\u00f3d\u017a \u0429")); },
                              Bytes({9, 0, 'L', 'o', 'd', 'z', ' ', 'S', 'h', 'c', 'h'})},
                    WriteCase{"NoByteForTheCharacter",
                              [](BinaryWriter& w) { ArchiveString(w, QStringLiteral("a\u4E00")); },
                              Bytes({2, 0, 'a', '?'})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArchiveFailures, TooLongAStringWritesNothing)
{
    BinaryWriter w;
    EXPECT_THROW(
        {
            try {
                // One more than 32767, the largest length a signed 16-bit prefix holds.
                ArchiveString(w, QString(32768, u'x'));
            } catch (const Error& e) {
                EXPECT_EQ(e.number(), err::Overflow);
                // Passed on so that the outer EXPECT_THROW sees it too.
                throw;
            }
        },
        Error);
    EXPECT_TRUE(w.data().isEmpty());
    ArchiveString(w, QString(32767, u'x'));
    EXPECT_EQ(w.data().size(), 2 + 32767);
}

// The limit applies after substitution: 10,000 would fit the prefix, four times that doesn't. The
// text may not enter the map before this check, or the map would hold an offset where no string
// was written.
TEST(ArchiveFailures, TooLongInBaseLettersWritesAndKeepsNothing)
{
    FullTexts kept;
    BinaryWriter w;
    w.keepFullTexts(&kept);
    // 10,000 letters, 40,000 in Latin ones.
    EXPECT_THROW(ArchiveString(w, QString(10000, QChar(0x0429))), Error);
    EXPECT_TRUE(w.data().isEmpty());
    EXPECT_TRUE(kept.empty());
}

// Unlike ArchiveString, ArchiveChars fails late: the two bytes that exist are already in the
// writer when the error comes, so a caller that catches it has to reckon with them.
TEST(ArchiveFailures, CountBeyondTheTextFailsAfterItsBytes)
{
    BinaryWriter w;
    try {
        ArchiveChars(w, QStringLiteral("ab"), 4);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::InvalidProcedureCall);
    }
    EXPECT_EQ(w.data(), QByteArray("ab"));
}

TEST(Restore, ReadsWhatWasWritten)
{
    BinaryWriter w;
    ArchiveString(w, QStringLiteral("Spring Pairs"));
    ArchiveInteger(w, -2);
    ArchiveString(w, QString());
    ArchiveChars(w, QStringLiteral("XYZ"), -1);
    BinaryReader r(w.take());
    EXPECT_EQ(RestoreString(r), QStringLiteral("Spring Pairs"));
    EXPECT_EQ(RestoreInteger(r), -2);
    EXPECT_EQ(RestoreString(r), QString());
    EXPECT_EQ(RestoreChars(r, 3, true), QStringLiteral("XYZ"));
    EXPECT_TRUE(r.atEnd());
}

TEST(FullTexts, AreKeptByTheStringsOffsetAndGivenBackForIt)
{
    const QString polish = QStringLiteral("\u0141\u00f3d\u017a");
    const QString russian = QStringLiteral("\u0418\u0432\u0430\u043d");
    const QString outside = QStringLiteral("\U00010400x");
    FullTexts kept;
    BinaryWriter w;
    w.keepFullTexts(&kept);
    // Offsets grow by two length bytes plus the encoded bytes: "Club" ends at 6, the Polish name
    // at 12, the integer at 14, the Russian name at 20 and the last name at 25.
    ArchiveString(w, QStringLiteral("Club"));  // fits: nothing to keep
    ArchiveString(w, polish);                  // at 6
    ArchiveInteger(w, 7);
    ArchiveString(w, russian);  // at 14
    ArchiveString(w, QStringLiteral("Zo\u00eb"));
    // A piece written apart first, to go at the end of the file.
    BinaryWriter apart;
    // The separate writer records into the same map and counts from 25, where its bytes will land.
    // Nothing else may be written to w before they are appended, or the recorded offset would be
    // wrong.
    apart.keepFullTexts(w.fullTexts(), w.fileOffset());
    ArchiveString(apart, outside);  // at 25
    w.writeBytes(apart.data());
    EXPECT_EQ(kept, (FullTexts{{6, polish}, {14, russian}, {25, outside}}));

    auto readAll = [](BinaryReader& r) {
        QStringList texts;
        // Since C++17 the left side of << is evaluated before the right, so these reads run in
        // file order.
        texts << RestoreString(r) << RestoreString(r) << QString::number(RestoreInteger(r)) << RestoreString(r);
        RestoredTexts repeated;
        texts << repeated.Restore(r) << repeated.Restore(r);
        EXPECT_TRUE(r.atEnd());
        return texts;
    };
    // Without the map the substitutes come back. The character beyond the 16-bit range takes two
    // QChars but becomes a single question mark.
    BinaryReader plain(w.data());
    EXPECT_EQ(readAll(plain), QStringList({"Club", "Lodz", "7", "Ivan", QStringLiteral("Zo\u00eb"), "?x"}));
    BinaryReader full(w.data());
    full.setFullTexts(&kept);
    EXPECT_EQ(readAll(full), QStringList({"Club", polish, "7", russian, QStringLiteral("Zo\u00eb"), outside}));
}

TEST(Restore, NegativeLengthGivesEmptyAndConsumesNothingMore)
{
    BinaryReader r(Bytes({0xFF, 0xFF, 'A'}));
    EXPECT_EQ(RestoreString(r), QString());
    EXPECT_EQ(r.position(), 2);
    EXPECT_EQ(RestoreChars(r, 0, false), QString());
    EXPECT_EQ(RestoreChars(r, -5, true), QString());
    EXPECT_EQ(r.position(), 2);
}

TEST(Restore, ShortLastBlockIsAcceptedWhenTheEndIsNotIgnored)
{
    // With false as its last argument the read takes what is left, here 100 of 156 bytes. With
    // true, as in the next test, a shortfall raises an error and the position doesn't move.
    BinaryReader r(QByteArray(100, 'h'));
    EXPECT_EQ(RestoreChars(r, 156, false), QString(100, u'h'));
    EXPECT_TRUE(r.atEnd());
}

TEST(Restore, ReadingPastTheEndIsReportedNotInvented)
{
    BinaryReader strings(Bytes({5, 0, 'a', 'b'}));
    EXPECT_THROW(RestoreString(strings), Error);
    BinaryReader chars(QByteArray("abc"));
    try {
        RestoreChars(chars, 4, true);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::InputPastEndOfFile);
    }
    EXPECT_EQ(chars.position(), 0) << "the failed read leaves the position";
    BinaryReader integer(Bytes({1}));
    EXPECT_THROW(RestoreInteger(integer), Error);
}

// A reader of many records gives what RestoreString gives, text for text, whatever
// it kept from earlier ones: the same length with other characters, code-page
// characters beyond ASCII, empty and absent texts, and more texts than it keeps.
TEST(Restore, RepeatedTextsReadAsRestoreStringReadsThem)
{
    BinaryWriter w;
    // "4S= N" and "4S= S" differ in their last character alone. The final three entries repeat
    // earlier ones after eight others have come between, so they have to read right whether still
    // kept or not.
    const QList<QByteArray> texts{
        "4S= N", "4S+1 N", "4S= N", "4S= S", "",  "SA", Bytes({0x80, 'A'}), Bytes({0x81, 'A'}), "?A", "1", "2",
        "3",     "4",      "5",     "6",     "7", "8",  "4S+1 N",           Bytes({0x80, 'A'}), "SA"};
    for (const QByteArray& text : texts) {
        w.writeI16(static_cast<qint16>(text.size()));
        w.writeBytes(text);
    }
    w.writeI16(-1);
    w.writeI16(3);
    const QByteArray bytes = w.take();
    BinaryReader plain(bytes);
    BinaryReader shared(bytes);
    RestoredTexts restored;
    for (const QByteArray& text : texts) {
        const QString expected = RestoreString(plain);
        const QString got = restored.Restore(shared);
        EXPECT_EQ(got, expected) << text.toHex().constData();
        // Qt's == holds a null and an empty QString equal, so nullness needs its own check.
        EXPECT_EQ(got.isNull(), expected.isNull()) << text.toHex().constData();
    }
    EXPECT_EQ(restored.Restore(shared), QString()) << "a negative length";
    EXPECT_EQ(shared.position(), plain.position() + 2);
    EXPECT_THROW(restored.Restore(shared), Error) << "a text running past the end";
}

TEST(Restore, RepeatedTextSharesTheCharactersOfTheEarlierOne)
{
    BinaryWriter w;
    for (int i = 0; i < 2; ++i)
        ArchiveString(w, QStringLiteral("3NT-2 W"));
    BinaryReader r(w.take());
    RestoredTexts restored;
    const QString first = restored.Restore(r);
    const QString second = restored.Restore(r);
    EXPECT_EQ(second, QStringLiteral("3NT-2 W"));
    // Equal addresses mean one shared buffer: first is still alive, so its memory can't have been
    // reused for second.
    EXPECT_EQ(first.constData(), second.constData());
}

TEST(Restore, EveryByteValueSurvivesDecodeAndEncode)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    BinaryWriter w;
    // 256 is 0100, so this hand-made prefix is 00 01. The page leaves some byte values, such as
    // 81, undefined, and they have to come back too.
    ArchiveInteger(w, 256);
    w.writeBytes(all);
    BinaryReader r(w.take());
    const QString text = RestoreString(r);
    ASSERT_EQ(text.size(), 256);
    BinaryWriter again;
    ArchiveChars(again, text, -1);
    EXPECT_EQ(again.data(), all);
}

}  // namespace
}  // namespace qm
