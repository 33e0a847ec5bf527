// Every text the director types comes back from the results file as it was typed, in
// any script, and the team's captain with it; a file whose texts all have a byte in the
// code page is the file the program has always written.
#include "ResultsFileFixture.h"

#include "program/competition/Team.h"
#include "program/files/ResultsFileExtras.h"

#include <QDir>

namespace qm {
namespace {

// What the director typed: the event's title, the club, the teams' names and, for each
// pair, its name and its two players.
struct TypedTexts {
    QString title;
    QString club;
    std::vector<QString> teams;
    std::vector<std::array<QString, 3>> pairs;  // pair name, first player, second player
};

// Texts a Western-European club types: every letter has a byte in the code page.
TypedTexts CodePageTexts()
{
    return {QStringLiteral("Coupe d'\u00c9t\u00e9 \u20ac5"),
            QStringLiteral("Br\u00fccke K\u00f6ln"),
            {QStringLiteral("\u00c6r\u00f8 Fran\u00e7ais"), QStringLiteral("M\u00fcller \u0160\u00e1rka"),
             QStringLiteral("\u0152uvre \u017dilina"), QString()},
            {{QString(), QStringLiteral("Fran\u00e7oise M\u00fcller"), QStringLiteral("J\u00fcrgen Gro\u00df")},
             {QStringLiteral("Les \u00c9toiles"), QStringLiteral("Ren\u00e9e"), QStringLiteral("Zo\u00eb")},
             {QString(), QStringLiteral("\u0160imon"), QStringLiteral("\u0178vonne")},
             {QString(), QStringLiteral("Bj\u00f6rn"), QStringLiteral("\u00d1u\u00f1o")},
             {QString(), QStringLiteral("Smith"), QStringLiteral("Jones")},
             {QString(), QStringLiteral("Brown"), QStringLiteral("Green")},
             {QString(), QStringLiteral("Ann"), QStringLiteral("Bob")},
             {QString(), QStringLiteral("Cy"), QStringLiteral("Di")}}};
}

// Texts in several scripts: Polish, Czech, Turkish, Greek, Cyrillic, and letters
// outside the Basic Multilingual Plane.
TypedTexts ManyScriptTexts()
{
    return {QStringLiteral("Turniej \u0141\u00f3d\u017a \u039a\u03cd\u03c0\u03b5\u03bb\u03bb\u03bf "
                           "\u041a\u0443\u0431\u043e\u043a \U0001D50A"),
            QStringLiteral("Klub Bryd\u017cowy \u0141\u00f3d\u017a"),
            {QStringLiteral("\u00c9quipe \u017di\u017eek \u0141\u00f3d\u017a \u00d8r\u00e6"),
             QStringLiteral("\u0395\u03bb\u03bb\u03ac\u03b4\u03b1"),
             QStringLiteral("\u041c\u043e\u0441\u043a\u0432\u0430"), QString()},
            {{QString(), QStringLiteral("\u0141ucja \u017bak"), QStringLiteral("Anton\u00edn Dvo\u0159\u00e1k")},
             {QStringLiteral("\U00010400\U00010401"),
              QStringLiteral("\u015e\u00fckr\u00fc \u00d6\u011f\u00fct\u00e7\u00fc"),
              QStringLiteral("I\u015f\u0131k \u0130nce")},
             {QString(), QStringLiteral("\u0393\u03b9\u03ce\u03c1\u03b3\u03bf\u03c2"),
              QStringLiteral("\u03a0\u03b1\u03c0\u03b1\u03b4\u03cc\u03c0\u03bf\u03c5\u03bb\u03bf\u03c2")},
             {QString(), QStringLiteral("\u0418\u0432\u0430\u043d"), QStringLiteral("\u0429\u0443\u043a\u0438\u043d")},
             {QString(), QStringLiteral("Smith"), QStringLiteral("Jones")},
             {QString(), QStringLiteral("\U0001D400nna"), QStringLiteral("Brown")},
             {QString(), QStringLiteral("Ann"), QStringLiteral("Bob")},
             {QString(), QStringLiteral("Cy"), QStringLiteral("Di")}}};
}

class TypedTextsTest : public ResultsFileTest {
protected:
    // Four teams of two pairs over two sessions, named as typed.
    void BuildNamedTeams(EventModel& e, const TypedTexts& texts)
    {
        BuildTeams(e, {4, 2, false});
        cCompetition& c = e.competition;
        c.SetName(texts.title);
        Club().SetClubName(texts.club);
        for (size_t i = 0; i < texts.teams.size(); ++i)
            c.Team(static_cast<int>(i) + 1)->SetName(texts.teams[i]);
        for (size_t i = 0; i < texts.pairs.size(); ++i) {
            const CompetitorPtr pair = e.result.MakeSureCompetitorExists(static_cast<int>(i) + 1, false);
            pair->PairName = texts.pairs[i][0];
            pair->Player1Name = texts.pairs[i][1];
            pair->Player2Name = texts.pairs[i][2];
        }
    }
};

QByteArray Sample(const char* name)
{
    QFile file(QStringLiteral(QM_RESULTS_SAMPLES "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Records followed by a block of the given entries, with a trailer that checks.
QByteArray WithBlock(const QByteArray& records, const QByteArray& entries)
{
    QByteArray file = records + entries;
    const quint64 check = ResultsFileBlockCheck(file);
    BinaryWriter trailer;
    trailer.writeU32(static_cast<quint32>(entries.size()));
    trailer.writeU32(static_cast<quint32>(check));
    trailer.writeU32(static_cast<quint32>(check >> 32));
    trailer.writeBytes("QmExtra1");
    return file + trailer.data();
}

void ExpectTexts(EventModel& e, const TypedTexts& texts)
{
    const cCompetition& c = e.competition;
    EXPECT_EQ(c.Name(), texts.title);
    for (size_t i = 0; i < texts.teams.size(); ++i)
        EXPECT_EQ(c.Team(static_cast<int>(i) + 1)->GetName(true), texts.teams[i]) << "team " << i + 1;
    for (size_t i = 0; i < texts.pairs.size(); ++i) {
        const CompetitorPtr pair = e.result.GetCompetitor(static_cast<int>(i) + 1, false);
        ASSERT_TRUE(pair) << "pair " << i + 1;
        EXPECT_EQ(pair->PairName, texts.pairs[i][0]) << "pair " << i + 1;
        EXPECT_EQ(pair->Player1Name, texts.pairs[i][1]) << "pair " << i + 1;
        EXPECT_EQ(pair->Player2Name, texts.pairs[i][2]) << "pair " << i + 1;
    }
}

TEST_F(TypedTextsTest, CodePageTextsWriteTheFileTheProgramHasAlwaysWritten)
{
    // Written by the program before it kept texts in full.
    const QByteArray before = Sample("code-page-names-teams-v38");
    BuildNamedTeams(Event(), CodePageTexts());
    EXPECT_EQ(Write(), before);
    program.NewEvent();
    ASSERT_TRUE(Read(before));
    ExpectTexts(Event(), CodePageTexts());
    EXPECT_EQ(host.membership.back().first, 2) << "the filed club is this one";
    EXPECT_EQ(Write(), before);
}

TEST_F(TypedTextsTest, EveryScriptComesBackAsTypedThroughSaveOpenAndSave)
{
    for (int version = 17; version <= kResultsFileVersion; ++version) {
        SCOPED_TRACE(version);
        program.NewEvent();
        BuildNamedTeams(Event(), ManyScriptTexts());
        const QByteArray first = Write(version);
        program.NewEvent();
        host.membership.clear();
        ASSERT_TRUE(Read(first));
        ExpectTexts(Event(), ManyScriptTexts());
        ASSERT_EQ(host.membership.size(), 1u);
        EXPECT_EQ(host.membership[0].first, 2) << "the filed club is this one, asking nothing";
        EXPECT_EQ(Write(version), first);
    }
}

TEST_F(TypedTextsTest, AReaderThatStopsAtTheRecordsFindsBaseLetters)
{
    BuildNamedTeams(Event(), ManyScriptTexts());
    QByteArray file = Write();
    // The block is not recognised without its last letters: the reader reads the
    // records and passes over what follows them, as a reader that knows no block does,
    // and says that the names in full are lost. The club's own name, filed in base
    // letters, is still the club's.
    ASSERT_TRUE(file.endsWith("QmExtra1"));
    file[file.size() - 1] = '2';
    program.NewEvent();
    t.prompter.expect("File Read Warnings:", "are damaged and have been left out", MsgAnswer::OK);
    ASSERT_TRUE(Read(file));
    t.prompter.verifyDone();
    const TypedTexts read = {QStringLiteral("Turniej Lodz Kypello Kubok G"),
                             {},
                             {QStringLiteral("\u00c9quipe \u017di\u017eek Lodz \u00d8r\u00e6"),
                              QStringLiteral("Ellada"), QStringLiteral("Moskva"), QString()},
                             {{QString(), QStringLiteral("Lucja Zak"), QStringLiteral("Anton\u00edn Dvorak")},
                              {QStringLiteral("??"), QStringLiteral("Sukru Ogutcu"), QStringLiteral("Isik Ince")},
                              {QString(), QStringLiteral("Giorgos"), QStringLiteral("Papadopoulos")},
                              {QString(), QStringLiteral("Ivan"), QStringLiteral("Shchukin")},
                              {QString(), QStringLiteral("Smith"), QStringLiteral("Jones")},
                              {QString(), QStringLiteral("Anna"), QStringLiteral("Brown")}}};
    ExpectTexts(Event(), read);
}

TEST_F(TypedTextsTest, AFileWrittenBeforeReadsAsItAlwaysHas)
{
    // The same names saved by the program before it kept texts in full: what that
    // program wrote as "?" stays "?", and the file is written back as it was.
    const QByteArray before = Sample("many-scripts-teams-before-full-texts-v38");
    Club().SetClubName(QStringLiteral("Klub Bryd?owy ?\u00f3d?"));
    ASSERT_TRUE(Read(before));
    const cCompetition& c = Event().competition;
    EXPECT_EQ(c.Name(), QStringLiteral("Turniej ?\u00f3d? ??????? ????? ??"));
    EXPECT_EQ(c.Team(2)->GetName(true), QStringLiteral("??????"));
    EXPECT_EQ(Event().result.GetCompetitor(1, false)->Player1Name, QStringLiteral("?ucja ?ak"));
    EXPECT_EQ(Write(), before);
}

TEST_F(TypedTextsTest, TheChosenCaptainSurvivesSaveOpenAndMerge)
{
    // Team 4 has no name: it goes by its captain's, pair 8's first player Cy, or
    // unnamed by its first member's, Ann.
    struct Case {
        const char* name;
        int heldCaptain;   // chosen in the event open when the file is merged; 0 none
        int filedCaptain;  // chosen in the event saved; 0 none
        ReadMode mode;
        int expected;
    };
    const Case cases[] = {
        {"saved and opened", 0, 8, ReadMode::Open, 8},
        {"none chosen, opened", 0, 0, ReadMode::Open, 7},
        {"merged into an event without one", 0, 8, ReadMode::Merge, 8},
        {"kept by a merge of a file without one", 8, 0, ReadMode::Merge, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program.NewEvent();
        BuildNamedTeams(Event(), CodePageTexts());
        if (c.filedCaptain)
            Event().competition.Team(4)->SetCaptainNo(c.filedCaptain);
        const QByteArray file = Write();
        program.NewEvent();
        if (c.mode == ReadMode::Merge) {
            BuildNamedTeams(Event(), CodePageTexts());
            if (c.heldCaptain)
                Event().competition.Team(4)->SetCaptainNo(c.heldCaptain);
            host.conflictAnswers = {{BoardConflictAnswer::Ignore, true}};
        }
        ASSERT_TRUE(Read(file, c.mode));
        const TeamPtr team = Event().competition.Team(4);
        EXPECT_EQ(team->CaptainNo(), c.expected);
        EXPECT_EQ(team->GetName(false), c.expected == 8 ? "Cy's team" : "Ann's team");
        // Saved again, the captain is named again.
        const QByteArray again = Write();
        program.NewEvent();
        ASSERT_TRUE(Read(again));
        EXPECT_EQ(Event().competition.Team(4)->CaptainNo(), c.expected);
    }
}

TEST_F(TypedTextsTest, NoBlockIsWrittenForACaptainAReaderTakesUnnamed)
{
    BuildNamedTeams(Event(), CodePageTexts());
    const QByteArray plain = Write();
    // The team editor copies the acting captain back as the chosen one.
    Event().competition.Team(1)->SetCaptainNo(1);
    EXPECT_EQ(Write(), plain);
}

// A block changed or cut short (a copy cut by a few bytes): left out, with a warning.
TEST_F(TypedTextsTest, ADamagedBlockIsLeftOutWithAWarning)
{
    BuildNamedTeams(Event(), ManyScriptTexts());
    Club().SetClubName(QString());  // nothing to match the filed club against
    const QByteArray whole = Write();
    QByteArray changed = whole;
    changed[changed.size() - 25] = static_cast<char>(changed[changed.size() - 25] ^ 0x55);  // inside the entries
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"an entry's byte changed", changed},
        {"cut by a byte", whole.chopped(1)},
        {"cut inside the trailer", whole.chopped(12)},
        {"cut inside the entries", whole.chopped(30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        program.NewEvent();
        t.prompter.expect("File Read Warnings:", "are damaged and have been left out", MsgAnswer::OK);
        ASSERT_TRUE(Read(c.file));
        t.prompter.verifyDone();
        EXPECT_EQ(Event().result.GetCompetitor(1, false)->Player1Name, QStringLiteral("Lucja Zak"));
    }
}

TEST_F(TypedTextsTest, ABlockThatChecksButDoesNotHoldTogetherIsRefused)
{
    BuildNamedTeams(Event(), CodePageTexts());
    const QByteArray records = Write();
    const qint64 size = records.size();
    auto entry = [](quint16 kind, const QByteArray& body, qint64 declared = -1) {
        BinaryWriter out;
        out.writeU16(kind);
        out.writeU32(static_cast<quint32>(declared < 0 ? body.size() : declared));
        out.writeBytes(body);
        return out.take();
    };
    auto text = [](quint32 offset, const QByteArray& utf8, qint64 count = 1) {
        BinaryWriter out;
        out.writeU32(static_cast<quint32>(count));
        out.writeU32(offset);
        out.writeU32(static_cast<quint32>(utf8.size()));
        out.writeBytes(utf8);
        return out.take();
    };
    const struct {
        const char* name;
        QByteArray entries;
        const char* says;
    } cases[] = {
        {"a text past the records", entry(1, text(static_cast<quint32>(size - 1), "x")), "past the records"},
        {"a text that is not UTF-8", entry(1, text(20, "\xc3\x28")), "is not UTF-8"},
        {"more texts than bytes", entry(1, text(20, "x", 1000)), "runs past the end"},
        {"an entry longer than the block", entry(2, QByteArray(4, '\0'), 40), "runs past the end"},
        {"bytes left over", entry(2, QByteArray(6, '\0')), "bytes left over"},
        {"a text too long to archive", entry(1, text(20, QByteArray(32768, 'x'))), "longer than 32767"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        program.NewEvent();
        t.prompter.expect("File Read Error", QString::fromLatin1(c.says), MsgAnswer::OK);
        EXPECT_FALSE(Read(WithBlock(records, c.entries)));
        t.prompter.verifyDone();
        EXPECT_EQ(Event().competition.AllTeams.size(), 0) << "nothing of the file was taken";
    }
    // An entry of a kind this program does not know is passed over.
    program.NewEvent();
    EXPECT_TRUE(Read(WithBlock(records, entry(7, "later"))));
    ExpectTexts(Event(), CodePageTexts());
}

}  // namespace
}  // namespace qm
