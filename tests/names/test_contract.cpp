// The gateway over the memory store the tests use and over the club database answers
// the program's questions alike: one table of calls, run on both.
#include "tests/names/MembersFixture.h"

#include "tests/support/ClubMembers.h"

#include <functional>

namespace qm {
namespace {

// One question to put to both gateways. The answer is turned into text so that numbers, names and
// flags fit one table and compare with one check.
struct ContractCase {
    const char* what;
    std::function<QString(Membership&)> call;
};

// QString::number keeps six significant digits by default, so 55.0 becomes "55" and differences
// beyond the sixth digit do not show.
QString Text(double value)
{
    return QString::number(value);
}

// Both sides are given the same Ann Lee: number 1001, handicap 55, stratum 2.
TEST_F(MembersTest, MemoryStoreAndClubDatabaseAnswerAlike)
{
    ClubMembers memory(true);
    memory.Add(1, QStringLiteral("Ann Lee"), QStringLiteral("1001"), 55, 2);
    auto real = Start(false);
    // The table asks for member 1 by id, so the test stops here unless the fresh database gave Ann
    // that id.
    ASSERT_EQ(real->AddNewMember(QStringLiteral("Ann"), QString(), QStringLiteral("Lee"), 55), 1);
    real->SetEBUNumber(1, QStringLiteral("1001"));
    real->SetStratum(1, 2);

    // In these calls -1 is a guest and 99 an id that neither side has given out. The rows state no
    // expected answers; they only have to agree.
    const ContractCase cases[] = {
        {"a guest's handicap", [](Membership& m) { return Text(m.GetHandicap(-1)); }},
        {"a member's handicap", [](Membership& m) { return Text(m.GetHandicap(1)); }},
        {"a guest's name", [](Membership& m) { return m.GetMemberName(-1, 7, QStringLiteral("Joe Bloggs")); }},
        {"an unknown member's name", [](Membership& m) { return m.GetMemberName(99, 7, QStringLiteral("Joe")); }},
        {"the full name", [](Membership& m) { return m.GetMemberName(1, 7, QString()); }},
        {"the first name", [](Membership& m) { return m.GetMemberName(1, 1, QString()); }},
        {"the last name", [](Membership& m) { return m.GetMemberName(1, 3, QString()); }},
        {"two guests", [](Membership& m) { return m.GetPairName(-1, "A", -1, "B", 7, false, false); }},
        {"a member and a guest", [](Membership& m) { return m.GetPairName(1, "", -1, "Joe", 7, false, false); }},
        {"found by name", [](Membership& m) { return QString::number(m.FindMember(QStringLiteral("Ann Lee"), true)); }},
        {"not found", [](Membership& m) { return QString::number(m.FindMember(QStringLiteral("No One"), false)); }},
        {"national number", [](Membership& m) { return m.GetEBUNumber(1); }},
        {"a guest's number", [](Membership& m) { return m.GetEBUNumber(-1); }},
        {"stratum", [](Membership& m) { return QString::number(m.GetStratum(1)); }},
        {"a guest's stratum", [](Membership& m) { return QString::number(m.GetStratum(-1)); }},
        {"no partnership",
         [](Membership& m) {
             // Out parameters the call requires; only its return value is compared.
             QString name;
             double par = 0;
             return QString::number(m.IsRegularPair(1, -1, name, par));
         }},
        {"club names",
         [](Membership& m) {
             // This row writes before it reads, and it stands last so that the other rows see the
             // gateways as they were set up. A gateway that keeps the name and remembers it gives
             // "Hill Club1".
             m.SetClubName(QStringLiteral("Hill Club"));
             return m.ClubName() + QString::number(m.WasClubEverCalled(QStringLiteral("Hill Club")));
         }},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
    for (const ContractCase& c : cases)
        EXPECT_EQ(c.call(memory), c.call(*real)) << c.what;
}

}  // namespace
}  // namespace qm
