/*
 * Gives the Trickpost tests a shared folder with a primed database, and an event whose tables the
 * test seats. The flaky folder hands its calls to the disk except where a test has asked for a
 * failure. TrickpostTest copies the template database, opens the copy as link and lends it to the
 * host; start() then runs the interface on it. Seating goes through link and host alike, so that
 * the database and the event's movement describe the same section.
 */
#include "tests/wireless/TrickpostFixture.h"

#include "platform/Error.h"
#include "program/scoring/ModelLinks.h"
#include "tests/support/MovementBuilder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace qm {

namespace {

// left counts the bytes still allowed, and a negative value means no limit. With left at 10, a
// write of 6 leaves 4; a write of 5 then throws before any of it reaches inner, while one of
// exactly 4 passes.
struct FlakyTrickpostTempFile : TrickpostTempFile {
    std::unique_ptr<TrickpostTempFile> inner;
    qint64 left = -1;
    void write(const QByteArray& bytes) override
    {
        if (left >= 0 && bytes.size() > left)
            throw Error(err::DiskFull, QStringLiteral("test"), QStringLiteral("Disk full"));
        if (left >= 0)
            left -= bytes.size();
        inner->write(bytes);
    }
    void finish() override { inner->finish(); }
};

}  // namespace

std::unique_ptr<TrickpostTempFile> FlakyTrickpostFolder::create(const QString& path)
{
    auto file = std::make_unique<FlakyTrickpostTempFile>();
    file->inner = DiskTrickpostFolder::create(path);
    // Each file starts with the whole allowance, and a later change to failWritesAt does not reach
    // a file already created.
    file->left = failWritesAt;
    return file;
}

TrickpostFolder::RenameResult FlakyTrickpostFolder::rename(const QString& from, const QString& to, QString* why)
{
    // The target's bare name decides, whatever its folder. A count of 2 fails two renames without
    // touching the disk, and the third goes through.
    auto it = failRenamesTo.find(QFileInfo(to).fileName());
    if (it != failRenamesTo.end() && it->second > 0) {
        --it->second;
        if (why)
            *why = QStringLiteral("Permission denied");
        return failWith;
    }
    return DiskTrickpostFolder::rename(from, to, why);
}

TrickpostFolder::ReadResult FlakyTrickpostFolder::read(const QString& path, qint64 limit, QByteArray* bytes,
                                                       bool* overLimit)
{
    QString name = QFileInfo(path).fileName();
    // A file listed as unreadable stays so once renamed with this suffix, since both names reduce
    // to the listed one.
    name.remove(QStringLiteral(".claimed"));
    if (unreadable.contains(name))
        return ReadResult::kFailed;
    return DiskTrickpostFolder::read(path, limit, bytes, overLimit);
}

// A primed database made once a process; each test starts from a copy of it.
QString TrickpostTest::PrimedTemplate()
{
    static QTemporaryDir folder;
    // The lambda runs on the first call only; folder is declared above it so that it exists by
    // then.
    static const QString path = [&] {
        const QString file = folder.filePath(QStringLiteral("Primed.bws"));
        SettingsStore templateSettings;
        FakeClock templateClock;
        templateSettings.setString(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kFolderValue, folder.path());
        // Must stay the same name as in file above, which is the path handed to the tests.
        templateSettings.setString(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kNameValue,
                                   QStringLiteral("Primed.bws"));
        Tabulink(TabulinkEnvironment{templateSettings, templateClock, nullptr, QStringLiteral("SCORING-PC")})
            .PrimeDatabase();
        return file;
    }();
    return path;
}

namespace {

EventServices TrickpostEventServices(Registry& registry, Prompter& prompter, Membership& membership)
{
    EventServices services;
    services.registry = &registry;
    services.prompter = &prompter;
    services.membership = &membership;
    return services;
}

}  // namespace

// The event is given the addresses of registry, prompter and membership, so the class declares
// them before it and they outlive it.
TrickpostEventHost::TrickpostEventHost() : event(TrickpostEventServices(registry, prompter, membership))
{
    main.date = QDate(2025, 2, 1);
    event.Attach(&main, nullptr, nullptr);
    event.competition.SetName(QStringLiteral("Spring Pairs"));
    // One list of numbers across the sections, as the app's files number competitors.
    event.competition.SetUniqueNumbersAcrossSections(true);
}

cMovement& TrickpostEventHost::NewMovement(int section, int session)
{
    event.competition.MakeSureSectionExists(session, section);
    auto movement = std::make_shared<cMovement>(MovementContext{&event.competition, &registry, &movements, &event.env});
    MovementBuilder(*movement).Rounds(1);
    event.competition.SetMovement(section, session, movement);
    return *movement;
}

void TrickpostEventHost::BoardSets(cMovement& movement, const QString& groups)
{
    movement.SetBoardSetGroupsFromText(groups);
}

void TrickpostEventHost::Seat(cMovement& movement, int table, int ns, int ew, std::initializer_list<int> sets)
{
    MovementBuilder builder(movement);
    for (int set : sets)
        builder.Slot(table, {.set = set, .ns = ns, .ew = ew});
}

cMovement& TrickpostEventHost::movement(int section, int session)
{
    // Throws std::bad_cast if the section's movement is of another type.
    return dynamic_cast<cMovement&>(*event.competition.GetMovement(section, session));
}

void TrickpostEventHost::Ranked(std::optional<RankingPool> ns, std::optional<RankingPool> ew)
{
    const int sessions = event.competition.NumberOfSessions();
    // The reset comes first, then only the last session is filled in; a list not given stays as
    // the reset left it.
    event.result.ResetSessionScoringInfo(sessions);
    SessionScoringInfo& info = event.result.SessionInfo(sessions);
    if (ns)
        info.OverallRanking = std::make_shared<RankingPool>(std::move(*ns));
    if (ew)
        info.OverallRankingEW = std::make_shared<RankingPool>(std::move(*ew));
}

cBoard& TrickpostEventHost::board(int number, int box)
{
    return BoardOf(*event.result.Board(number, box, event.competition.CurrentSession(), true));
}

TrickpostTest::TrickpostTest()
{
    // The same day as the event's date, and the one in the log name dailyLog() reads.
    clock.setNow(QDateTime(QDate(2025, 2, 1), QTime(19, 30, 5)));
    // Copied into the shared folder through its descriptor, as the test reads it.
    QFile primed(PrimedTemplate());
    // A constructor cannot use a fatal assertion, so a failed copy is recorded and the set-up
    // carries on.
    if (!primed.open(QIODevice::ReadOnly) || !PutFileBytes(eventPath(), primed.readAll()))
        ADD_FAILURE() << "the primed database could not be copied to " << eventPath().toStdString();
    link = objectOn(eventPath());
    // The host only borrows the database object; the fixture owns it.
    host.link = link.get();
}

void TrickpostTest::seatTables(int tables)
{
    link->CreateSection(1, static_cast<qint16>(tables));
    cMovement& movement = host.NewMovement();
    // For six tables the text becomes "1;3;0;1-6;0;1", and the loop seats pair 4 against pair 4 at
    // table 4 on set 4.
    host.BoardSets(movement, QStringLiteral("1;3;0;1-%1;0;1").arg(tables));
    for (int t = 1; t <= tables; ++t)
        TrickpostEventHost::Seat(movement, t, t, t, {t});
}

void TrickpostTest::start()
{
    trickpost.Initialise(QStringLiteral("3.2.1"));
    trickpost.StartInterface(eventPath(), folder(), false, false);
    trickpost.WriteEventInfoFile();
}

QStringList TrickpostTest::logLines(const QString& name) const
{
    QStringList lines;
    const QString text = QString::fromLatin1(bytes(name));
    // Skipping empty parts drops the one after the final line break. "19:30:05: Ready" comes out
    // as "Ready".
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        lines << line.mid(10);  // "HH:mm:ss: "
    return lines;
}

}  // namespace qm
