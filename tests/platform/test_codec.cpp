/*
 * Checks the cp1252 functions that turn bytes into text and back, and the fallback that spells
 * text in characters the code page has. One test sends the 256 byte values through Decode and
 * Encode, the next pins chosen code points and the question mark written for what has no byte. The
 * last runs a table of names through Readable and hands the results to Fits. The tests share no
 * state, so their order is free.
 */
#include "platform/Codec1252.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(Codec1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = cp1252::Decode(all);
    // Decode must give one UTF-16 unit per byte; a lost or doubled byte is caught here before the
    // contents are compared.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(cp1252::Encode(text), all);
}

TEST(Codec1252, MapsTheHighRangeAndReplacesWhatItCannotHold)
{
    EXPECT_EQ(cp1252::ToChar(0x80), QChar(0x20AC));  // euro
    EXPECT_EQ(cp1252::ToChar(0x92), QChar(0x2019));  // right single quote
    EXPECT_EQ(cp1252::ToChar(0xE9), QChar(0x00E9));  // e acute
    // The expected literals are split because a hex escape swallows the hex digits after it:
    // unsplit, the B of Brien would join \x92.
    EXPECT_EQ(cp1252::Encode(QString::fromUtf8("O\u2019Brien \u20ac5 caf\u00e9")), QByteArray("O\x92"
                                                                                              "Brien \x80"
                                                                                              "5 caf\xe9"));
    // Encode replaces character by character and does not fall back to base letters; that is
    // Readable's work.
    EXPECT_EQ(cp1252::Encode(QString::fromUtf8("\u0141\u00f3d\u017a")), QByteArray("?\xf3"
                                                                                   "d?"));
}

TEST(Codec1252, ReadableWritesLettersTheCodePageLacksAsBaseLetters)
{
    const struct {
        const char* typed;  // UTF-8
        const char* readable;
    } cases[] = {
        {"Zo\u00eb \u20ac5 \u0160\u00e1rka", "Zo\u00eb \u20ac5 \u0160\u00e1rka"},  // fits: unchanged
        {"\u0141\u00f3d\u017a & Krak\u00f3w", "Lodz & Krak\u00f3w"},               // the whole word in base letters
        {"Anton\u00edn Dvo\u0159\u00e1k", "Anton\u00edn Dvorak"},
        {"\u015e\u00fckr\u00fc \u00d6\u011f\u00fct\u00e7\u00fc I\u015f\u0131k \u0130nce", "Sukru Ogutcu Isik Ince"},
        {"\u0418\u0432\u0430\u043d \u0395\u03bb\u03bb\u03ac\u03b4\u03b1", "Ivan Ellada"},
        {"\u0429\u0443\u043a\u0438\u043d \u0429\u0423\u041a\u0418\u041d \u0451\u0436", "Shchukin SHCHUKIN yozh"},
        {"\u0419\u043e\u0448\u043a\u0430\u0440-\u041e\u043b\u0430", "Yoshkar-Ola"},  // short i is not i and a mark
        {"\u0393\u03b9\u03ce\u03c1\u03b3\u03bf\u03c2 "
         "\u03a0\u03b1\u03c0\u03b1\u03b4\u03cc\u03c0\u03bf\u03c5\u03bb\u03bf\u03c2",
         "Giorgos Papadopoulos"},
        {"\u0398\u03b5\u03cc\u03b4\u03c9\u03c1\u03bf\u03c2 \u03a7\u0391\u03a1\u0397\u03a3", "Theodoros CHARIS"},
        {"\u0408\u0435\u043b\u0435\u043d\u0430 \u0408\u043e\u0432\u0430\u043d\u043e\u0432\u0438\u045b",
         "Jelena Jovanovic"},
        {"\U0001D400nna \U0001D50Aray", "Anna Gray"},  // letters outside the BMP with a Latin form
        {"\U00010400\U00010401 \u4e2d", "?? ?"},       // letters with none
        {"a \u2192 b \U0001F0A1", "a ? b ?"},          // other characters with none
    };
    // Replacement counts letters, not UTF-16 units: a surrogate pair without a Latin form gives
    // one question mark.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString readable = cp1252::Readable(QString::fromUtf8(c.typed));
        EXPECT_EQ(readable, QString::fromUtf8(c.readable));
        EXPECT_TRUE(cp1252::Fits(readable));
    }
    EXPECT_FALSE(cp1252::Fits(QString::fromUtf8("\u0141")));
    EXPECT_FALSE(cp1252::Fits(QString::fromUtf8("\U0001D400")));
    // Two of these lie above U+00FF and still have a byte (0x8C and 0x99), so comparing with 0xFF
    // would not do.
    EXPECT_TRUE(cp1252::Fits(QString::fromUtf8("\u0152\u2122\u00ff")));
}

}  // namespace
}  // namespace qm
