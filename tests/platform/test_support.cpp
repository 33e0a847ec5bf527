// The shared test helpers themselves: a helper that passes a wrong result would hide
// faults in every suite that uses it.
#include "platform/Error.h"
#include "tests/support/ExpectError.h"
#include "tests/support/FailingDevice.h"

#include <gtest/gtest.h>

#include <QDataStream>

#include <functional>
#include <stdexcept>

namespace qm {
namespace {

// Checks the two helpers against outcomes known in advance. The first test feeds ExpectError
// callables that throw the expected error, a differing one, another exception or nothing, and
// looks at both verdict and message. The second drives a FailingDevice through writes and reads
// that cross its byte limit.
TEST(ExpectErrorHelper, PassesOnlyForTheNamedError)
{
    const auto raise = [] { throw Error(6, "cThing", "Overflow"); };
    EXPECT_TRUE(ExpectError(raise, 6, "Overflow"));
    EXPECT_TRUE(ExpectError(raise, 6, "Overflow", QStringLiteral("cThing")));

    // Each row spoils a single condition of a match; says is a fragment the failure message must
    // contain.
    const struct {
        std::function<void()> call;
        qint32 number;
        const char* description;
        std::optional<QString> source;
        const char* says;
    } failing[] = {
        {[] {}, 6, "Overflow", std::nullopt, "raised no error"},
        {raise, 9, "Overflow", std::nullopt, "raised error 6"},
        {raise, 6, "Subscript out of range", std::nullopt, "raised error 6"},
        {raise, 6, "Overflow", QStringLiteral("cOther"), "from \"cThing\""},
        {[] { throw std::runtime_error("boom"); }, 6, "Overflow", std::nullopt, "another exception: boom"},
    };
    for (const auto& c : failing) {
        // The result is held in a variable so that a failed match can be inspected here instead of
        // failing this test.
        const ::testing::AssertionResult r = ExpectError(c.call, c.number, c.description, c.source);
        EXPECT_FALSE(r) << c.says;
        EXPECT_NE(std::string(r.message()).find(c.says), std::string::npos) << r.message();
    }
    EXPECT_EQ(RaisedBy(raise)->number(), 6);
    EXPECT_FALSE(RaisedBy([] {}).has_value());
}

TEST(FailingDeviceHelper, AcceptsTheChosenBytesThenFails)
{
    // The limits lie below, at and above the 8 bytes written: 5 keeps "12345" and spoils the
    // stream's status, while 8 and 100 keep everything.
    for (qint64 limit : {0, 1, 5, 8, 100}) {
        FailingDevice device(limit);
        ASSERT_TRUE(device.open(QIODevice::WriteOnly));
        QDataStream out(&device);
        out.writeRawData("12345678", 8);
        EXPECT_EQ(device.written(), QByteArray("12345678").left(static_cast<int>(limit))) << limit;
        EXPECT_EQ(out.status() == QDataStream::Ok, limit >= 8) << limit;
    }

    // The limit cuts reads too: "abc" arrives, then nothing, though "def" remains.
    FailingDevice reader(3, "abcdef");
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    EXPECT_EQ(reader.read(10), QByteArray("abc"));
    EXPECT_EQ(reader.read(10), QByteArray());
    EXPECT_FALSE(reader.errorString().isEmpty());
}

}  // namespace
}  // namespace qm
