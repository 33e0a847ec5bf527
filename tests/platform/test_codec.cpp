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
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(cp1252::Encode(text), all);
}

TEST(Codec1252, MapsTheHighRangeAndReplacesWhatItCannotHold)
{
    EXPECT_EQ(cp1252::ToChar(0x80), QChar(0x20AC));  // euro
    EXPECT_EQ(cp1252::ToChar(0x92), QChar(0x2019));  // right single quote
    EXPECT_EQ(cp1252::ToChar(0xE9), QChar(0x00E9));  // e acute
    EXPECT_EQ(cp1252::Encode(QString::fromUtf8("O\u2019Brien \u20ac5 caf\u00e9")), QByteArray("O\x92"
                                                                                              "Brien \x80"
                                                                                              "5 caf\xe9"));
    EXPECT_EQ(cp1252::Encode(QString::fromUtf8("\u0141\u00f3d\u017a")), QByteArray("?\xf3"
                                                                                   "d?"));
}

}  // namespace
}  // namespace qm
