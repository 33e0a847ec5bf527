#include "tests/wireless/TrickpostFixture.h"

#include "platform/Error.h"

#include <QFile>
#include <QFileInfo>

namespace qm {

namespace {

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
    file->left = failWritesAt;
    return file;
}

TrickpostFolder::RenameResult FlakyTrickpostFolder::rename(const QString& from, const QString& to, QString* why)
{
    auto it = failRenamesTo.find(QFileInfo(to).fileName());
    if (it != failRenamesTo.end() && it->second > 0) {
        --it->second;
        if (why)
            *why = QStringLiteral("Permission denied");
        return failWith;
    }
    return DiskTrickpostFolder::rename(from, to, why);
}

bool FlakyTrickpostFolder::read(const QString& path, qint64 limit, QByteArray* bytes, bool* overLimit)
{
    QString name = QFileInfo(path).fileName();
    name.remove(QStringLiteral(".claimed"));
    if (unreadable.contains(name))
        return false;
    return DiskTrickpostFolder::read(path, limit, bytes, overLimit);
}

QString FakeTrickpostMovement::MovementInstructions(int table, int which) const
{
    if (which == 0) {
        auto it = boardMoves.find(table);
        return it == boardMoves.end() ? QString() : it->second;
    }
    static const char* const kMoves[] = {"", "Stay", "Move up", "Stay S", "Move W"};
    return QString::fromLatin1(kMoves[which]);
}

int FakeTrickpostMovement::AtTable(int table, int round, int seat) const
{
    const Round& r = at(table, round);
    return seat == 1 ? r.ns : seat == 2 ? r.ew : seat == 3 ? r.south : r.west;
}

// A primed database made once a process; each test starts from a copy of it.
QString TrickpostTest::PrimedTemplate()
{
    static QTemporaryDir folder;
    static const QString path = [&] {
        const QString file = folder.filePath(QStringLiteral("Primed.bws"));
        SettingsStore templateSettings;
        FakeClock templateClock;
        templateSettings.setString(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kFolderValue, folder.path());
        templateSettings.setString(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kNameValue,
                                   QStringLiteral("Primed.bws"));
        Tabulink(TabulinkEnvironment{templateSettings, templateClock, nullptr, QStringLiteral("SCORING-PC")})
            .PrimeDatabase();
        return file;
    }();
    return path;
}

TrickpostBoards::TrickpostBoards(const Trace& trace)
{
    competition.SetUniqueNumbersAcrossSections(true);
    env.prompter = &prompter;
    env.trace = &trace;
}

TrickpostTest::TrickpostTest()
{
    clock.setNow(QDateTime(QDate(2025, 2, 1), QTime(19, 30, 5)));
    QFile::copy(PrimedTemplate(), eventPath());
    link = objectOn(eventPath());
    host.link = link.get();
    host.movements[{1, 1}] = &movement;
}

void TrickpostTest::seatTables(int tables)
{
    link->CreateSection(1, static_cast<qint16>(tables));
    for (int t = 1; t <= tables; ++t)
        movement.tables[t] = {FakeTrickpostMovement::Round{t, t, 0, 0, QStringLiteral("1-3"), false}};
}

void TrickpostTest::start()
{
    trickpost.Initialise(QStringLiteral("3.2.1"));
    trickpost.StartInterface(eventPath(), folder(), false, false);
    trickpost.WriteInfoFile(host.date, host.name);
}

QStringList TrickpostTest::logLines(const QString& name) const
{
    QStringList lines;
    const QString text = QString::fromLatin1(bytes(name));
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        lines << line.mid(10);  // "HH:mm:ss: "
    return lines;
}

}  // namespace qm
