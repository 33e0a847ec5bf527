// The club database over Qt's SQLite driver.
#include "program/names/SqliteMemberStore.h"

#include "components/fuzzyname/FuzzCtl.h"
#include "platform/Error.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <initializer_list>

namespace qm {

namespace {

const QString kSqliteMemberStoreSource = QStringLiteral("SqliteMemberStore");

// How long a statement waits for another program's update to end before the busy
// handler is asked (or, with none, the statement fails): an import of a national member
// list holds the database for tens of seconds, far longer than the director should
// look at a window that does not answer.
constexpr int kSqliteMemberStoreBusyWaitMs = 1000;

// The most the connection keeps of the file in memory, in KiB: a national list's member
// table and name index, read whole at every session start, stay in memory from one
// reading to the next rather than being read from the file again page by page.
constexpr int kSqliteMemberStoreCacheKiB = 32768;

const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS club_name(name TEXT PRIMARY KEY COLLATE NOCASE)",
    "CREATE TABLE IF NOT EXISTS member(id INTEGER PRIMARY KEY, first TEXT NOT NULL DEFAULT '' COLLATE NOCASE,"
    " middle TEXT NOT NULL DEFAULT '', last TEXT NOT NULL DEFAULT '' COLLATE NOCASE,"
    " nickname TEXT NOT NULL DEFAULT '', national_no TEXT UNIQUE, club TEXT NOT NULL DEFAULT '',"
    " email TEXT NOT NULL DEFAULT '', handicap REAL NOT NULL DEFAULT 50, stratum INTEGER NOT NULL DEFAULT 0,"
    " left_club INTEGER NOT NULL DEFAULT 0, first_key TEXT NOT NULL DEFAULT '', last_key TEXT NOT NULL DEFAULT '')",
    "CREATE INDEX IF NOT EXISTS member_name ON member(last, first)",
    "CREATE INDEX IF NOT EXISTS member_last_key ON member(last_key)",
    "CREATE TABLE IF NOT EXISTS partnership(id1 INTEGER NOT NULL, id2 INTEGER NOT NULL,"
    " name TEXT NOT NULL DEFAULT '', handicap REAL NOT NULL DEFAULT 50, PRIMARY KEY(id1, id2), CHECK(id1 < id2))",
    "CREATE TABLE IF NOT EXISTS competition(id INTEGER PRIMARY KEY, name TEXT NOT NULL, date TEXT NOT NULL,"
    " individual INTEGER, scoring INTEGER, imp_calculation INTEGER, swiss INTEGER, flag INTEGER, mp_level INTEGER,"
    " tables_in_play INTEGER, rankings INTEGER, governing_body TEXT, colour INTEGER,"
    " include_in_handicaps INTEGER, teams INTEGER, UNIQUE(name, date))",
    "CREATE TABLE IF NOT EXISTS result(competition INTEGER NOT NULL REFERENCES competition(id) ON DELETE CASCADE,"
    " id1 INTEGER, name1 TEXT, id2 INTEGER, name2 TEXT, score REAL, ranking_score REAL, par REAL)",
    "CREATE INDEX IF NOT EXISTS result_id1 ON result(id1)",
    "CREATE INDEX IF NOT EXISTS result_id2 ON result(id2)",
    "CREATE TABLE IF NOT EXISTS award(competition INTEGER NOT NULL REFERENCES competition(id) ON DELETE CASCADE,"
    " session INTEGER, id1 INTEGER, name1 TEXT, id2 INTEGER, name2 TEXT, points REAL, colour INTEGER)",
    "INSERT OR IGNORE INTO meta(key, value) VALUES('version', '1')",
};

// SQLite's "busy" and "locked" results, extended codes included: another connection
// holds the lock this statement needs.
bool IsBusy(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == 5 || code == 6);
}

const QString kMemberColumns =
    QStringLiteral("id, first, middle, last, nickname, national_no, club, email, handicap, stratum, left_club");

QString NewConnectionName()
{
    static std::atomic<int> next{0};
    return QStringLiteral("ClubMembers-%1").arg(next++);
}

// Text as the database keeps it: never NULL.
QVariant Str(const QString& text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

QVariant NullWhenEmpty(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// The columns a national list shows, the first of kMemberColumns.
MemberRecord ReadListedMember(const QSqlQuery& q)
{
    MemberRecord m;
    m.id = q.value(0).toInt();
    m.first = q.value(1).toString();
    m.middle = q.value(2).toString();
    m.last = q.value(3).toString();
    m.nickname = q.value(4).toString();
    m.nationalNo = q.value(5).toString();
    m.club = q.value(6).toString();
    return m;
}

// The columns a national list shows, with the texts as their UTF-8 bytes: the list is
// read whole at every session start, and the driver turns a text into UTF-16 in
// SQLite, then copies it into a string; bytes are copied once and decoded once.
const QString kListedMemberBytes = QStringLiteral(
    "id, CAST(first AS BLOB), CAST(middle AS BLOB), CAST(last AS BLOB), CAST(nickname AS BLOB),"
    " national_no, CAST(club AS BLOB)");

// A text read as its bytes; an empty one is "" as the driver gives it.
QString TextFromBytes(const QVariant& value)
{
    const QByteArray bytes = value.toByteArray();
    return bytes.isEmpty() ? QStringLiteral("") : QString::fromUtf8(bytes);
}

MemberRecord ReadListedMemberBytes(const QSqlQuery& q)
{
    MemberRecord m;
    m.id = q.value(0).toInt();
    m.first = TextFromBytes(q.value(1));
    m.middle = TextFromBytes(q.value(2));
    m.last = TextFromBytes(q.value(3));
    m.nickname = TextFromBytes(q.value(4));
    m.nationalNo = q.value(5).toString();
    m.club = TextFromBytes(q.value(6));
    return m;
}

// Setting the cache reads the tables' layout: done while no wait is set, so that
// while another program's update holds the file the connection keeps SQLite's
// default cache rather than wait for it.
void SizeCache(const QString& connection)
{
    QSqlQuery(QSqlDatabase::database(connection, false))
        .exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kSqliteMemberStoreCacheKiB));
}

MemberRecord ReadMember(const QSqlQuery& q)
{
    MemberRecord m = ReadListedMember(q);
    m.email = q.value(7).toString();
    m.handicap = q.value(8).toDouble();
    m.stratum = static_cast<qint16>(q.value(9).toInt());
    m.leftClub = q.value(10).toInt() != 0;
    return m;
}

}  // namespace

namespace {

class Statement {
public:
    // busy: asked each time another program's update keeps the database past the wait;
    // the statement is then run again (a failed statement changed nothing), or the call
    // gives up.
    Statement(ClubDatabaseBusyHandler* busy, const QString& connection, const QString& sql,
              std::initializer_list<QVariant> values)
        : query_(QSqlDatabase::database(connection, false))
    {
        since_.start();
        // Every result is read once, first row to last: no row is kept after it is read.
        query_.setForwardOnly(true);
        while (!query_.prepare(sql))
            Fail(busy);
        for (const QVariant& v : values)
            query_.addBindValue(v);
        while (!query_.exec())
            Fail(busy);
    }
    QSqlQuery& query() { return query_; }

private:
    // Returns when the statement is to be tried again.
    void Fail(ClubDatabaseBusyHandler* busy) const
    {
        if (!IsBusy(query_.lastError()))
            throw Error::User(kSqliteMemberStoreSource, query_.lastError().text());
        if (!busy)
            throw Error::User(kSqliteMemberStoreSource, kClubDatabaseBusyText);
        if (!busy->RetryBusy(since_.elapsed()))
            throw Error(kCancelledError, kSqliteMemberStoreSource, kClubDatabaseBusyText);
    }
    QSqlQuery query_;
    QElapsedTimer since_;  // from the first try
};

std::vector<MemberRecord> Members(Statement&& s, MemberRecord (*read)(const QSqlQuery&) = ReadMember)
{
    std::vector<MemberRecord> out;
    while (s.query().next())
        out.push_back(read(s.query()));
    return out;
}

std::optional<MemberRecord> FirstMember(Statement&& s)
{
    if (!s.query().next())
        return std::nullopt;
    return ReadMember(s.query());
}

}  // namespace

SqliteMemberStore::SqliteMemberStore(const QString& folder)
    : folder_(folder), connection_(NewConnectionName()), busyWaitMs_(kSqliteMemberStoreBusyWaitMs)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(FileName());
    try {
        if (!QDir().mkpath(folder) || !db.open())
            throw Error::User(kSqliteMemberStoreSource, QStringLiteral("Cannot open ") + FileName());
        Statement(busy_, connection_, QStringLiteral("PRAGMA foreign_keys = ON"), {});
        Statement(busy_, connection_, QStringLiteral("PRAGMA busy_timeout = 0"), {});
        const bool made = SchemaPresentOrBusy();
        SizeCache(connection_);
        Statement(busy_, connection_, QStringLiteral("PRAGMA busy_timeout = %1").arg(busyWaitMs_), {});
        if (!made)
            MakeSchema();
    } catch (...) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_);
        throw;
    }
}

// Opening writes nothing to a database that has its tables, so another program's
// long update cannot keep the program from its club database. While that update
// holds the file, the tables are taken to be there: a file another program is
// writing to exists.
bool SqliteMemberStore::SchemaPresentOrBusy()
{
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (q.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'version'")))
        return q.next();
    return IsBusy(q.lastError());
}

void SqliteMemberStore::MakeSchema()
{
    // Another program holding the write lock past the wait has the tables: it is
    // making them, or writing to them.
    QSqlQuery begin(QSqlDatabase::database(connection_, false));
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        if (IsBusy(begin.lastError()))
            return;
        throw Error::User(kSqliteMemberStoreSource, begin.lastError().text());
    }
    try {
        for (const char* sql : kSchema)
            Statement(busy_, connection_, QString::fromLatin1(sql), {});
        Commit();
    } catch (...) {
        Rollback();
        throw;
    }
}

SqliteMemberStore::~SqliteMemberStore()
{
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

void SqliteMemberStore::SetBusyWaitMs(int ms)
{
    busyWaitMs_ = std::max(0, ms);
    // Setting the wait takes no lock.
    Statement(nullptr, connection_, QStringLiteral("PRAGMA busy_timeout = %1").arg(busyWaitMs_), {});
}

QString SqliteMemberStore::FileName() const
{
    return QDir(folder_).filePath(kClubDatabaseFile);
}

std::optional<MemberRecord> SqliteMemberStore::Member(qint32 id)
{
    return FirstMember(
        Statement(busy_, connection_, QStringLiteral("SELECT ") + kMemberColumns + " FROM member WHERE id = ?", {id}));
}

std::vector<MemberRecord> SqliteMemberStore::MembersNamed(const QString& first, const QString& last)
{
    if (first.isEmpty())
        return Members(Statement(busy_, connection_,
                                 QStringLiteral("SELECT ") + kMemberColumns + " FROM member WHERE last = ? ORDER BY id",
                                 {Str(last)}));
    return Members(
        Statement(busy_, connection_,
                  QStringLiteral("SELECT ") + kMemberColumns + " FROM member WHERE last = ? AND first = ? ORDER BY id",
                  {Str(last), Str(first)}));
}

std::vector<MemberRecord> SqliteMemberStore::MembersWithSurnameKey(const QString& key)
{
    return Members(Statement(busy_, connection_,
                             QStringLiteral("SELECT ") + kMemberColumns + " FROM member WHERE last_key = ? ORDER BY id",
                             {key}));
}

std::optional<MemberRecord> SqliteMemberStore::MemberWithNationalNo(const QString& number)
{
    return FirstMember(Statement(busy_, connection_,
                                 QStringLiteral("SELECT ") + kMemberColumns + " FROM member WHERE national_no = ?",
                                 {number}));
}

std::vector<MemberRecord> SqliteMemberStore::AllMembers()
{
    return Members(Statement(busy_, connection_,
                             QStringLiteral("SELECT ") + kMemberColumns + " FROM member ORDER BY last, first, id", {}));
}

std::vector<MemberRecord> SqliteMemberStore::NationalMembers()
{
    return Members(Statement(busy_, connection_,
                             QStringLiteral("SELECT ") + kListedMemberBytes
                                 + " FROM member WHERE national_no <> '' ORDER BY last, first, id",
                             {}),
                   ReadListedMemberBytes);
}

qint32 SqliteMemberStore::AddMember(const MemberRecord& m)
{
    const QVariant id = m.id >= 0 && !Member(m.id) ? QVariant(m.id) : QVariant(QMetaType(QMetaType::Int));
    Statement s(
        busy_, connection_,
        QStringLiteral("INSERT INTO member(id, first, middle, last, nickname, national_no, club, email,"
                       " handicap, stratum, left_club, first_key, last_key)"
                       " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {id, Str(m.first), Str(m.middle), Str(m.last), Str(m.nickname), NullWhenEmpty(m.nationalNo), Str(m.club),
         Str(m.email), m.handicap, m.stratum, m.leftClub ? 1 : 0,
         Str(FuzzCtl::Key(m.first, FuzzCtl::kTypeChristianName)), Str(FuzzCtl::Key(m.last, FuzzCtl::kTypeSurname))});
    return s.query().lastInsertId().toInt();
}

void SqliteMemberStore::UpdateMember(const MemberRecord& m)
{
    Statement(busy_, connection_,
              QStringLiteral("UPDATE member SET first = ?, middle = ?, last = ?, nickname = ?, national_no = ?,"
                             " club = ?, email = ?, handicap = ?, stratum = ?, left_club = ?, first_key = ?,"
                             " last_key = ? WHERE id = ?"),
              {Str(m.first), Str(m.middle), Str(m.last), Str(m.nickname), NullWhenEmpty(m.nationalNo), Str(m.club),
               Str(m.email), m.handicap, m.stratum, m.leftClub ? 1 : 0,
               Str(FuzzCtl::Key(m.first, FuzzCtl::kTypeChristianName)),
               Str(FuzzCtl::Key(m.last, FuzzCtl::kTypeSurname)), m.id});
}

void SqliteMemberStore::DeleteMember(qint32 id)
{
    Statement(busy_, connection_, QStringLiteral("DELETE FROM partnership WHERE id1 = ? OR id2 = ?"), {id, id});
    Statement(busy_, connection_, QStringLiteral("DELETE FROM member WHERE id = ?"), {id});
}

std::optional<PartnershipRecord> SqliteMemberStore::Partnership(qint32 id1, qint32 id2)
{
    const auto [low, high] = OrderedPair(id1, id2);
    Statement s(busy_, connection_, QStringLiteral("SELECT name, handicap FROM partnership WHERE id1 = ? AND id2 = ?"),
                {low, high});
    if (!s.query().next())
        return std::nullopt;
    return PartnershipRecord{low, high, s.query().value(0).toString(), s.query().value(1).toDouble()};
}

std::vector<PartnershipRecord> SqliteMemberStore::AllPartnerships()
{
    Statement s(busy_, connection_,
                QStringLiteral("SELECT id1, id2, name, handicap FROM partnership ORDER BY id1, id2"), {});
    std::vector<PartnershipRecord> out;
    while (s.query().next())
        out.push_back({s.query().value(0).toInt(), s.query().value(1).toInt(), s.query().value(2).toString(),
                       s.query().value(3).toDouble()});
    return out;
}

void SqliteMemberStore::SetPartnership(const PartnershipRecord& pair)
{
    const auto [low, high] = OrderedPair(pair.id1, pair.id2);
    Statement(busy_, connection_,
              QStringLiteral("INSERT OR REPLACE INTO partnership(id1, id2, name, handicap) VALUES(?, ?, ?, ?)"),
              {low, high, Str(pair.name), pair.handicap});
}

void SqliteMemberStore::DeletePartnership(qint32 id1, qint32 id2)
{
    const auto [low, high] = OrderedPair(id1, id2);
    Statement(busy_, connection_, QStringLiteral("DELETE FROM partnership WHERE id1 = ? AND id2 = ?"), {low, high});
}

QString SqliteMemberStore::Meta(const QString& key)
{
    Statement s(busy_, connection_, QStringLiteral("SELECT value FROM meta WHERE key = ?"), {key});
    return s.query().next() ? s.query().value(0).toString() : QString();
}

void SqliteMemberStore::SetMeta(const QString& key, const QString& value)
{
    Statement(busy_, connection_, QStringLiteral("INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)"),
              {key, Str(value)});
}

void SqliteMemberStore::AddClubName(const QString& name)
{
    Statement(busy_, connection_, QStringLiteral("INSERT OR IGNORE INTO club_name(name) VALUES(?)"), {Str(name)});
}

bool SqliteMemberStore::HasClubName(const QString& name)
{
    Statement s(busy_, connection_, QStringLiteral("SELECT 1 FROM club_name WHERE name = ?"), {name});
    return s.query().next();
}

qint32 SqliteMemberStore::AddCompetition(const CompetitionPosting& c)
{
    const QString date = c.date.toString(Qt::ISODate);
    Statement(busy_, connection_, QStringLiteral("DELETE FROM competition WHERE name = ? AND date = ?"),
              {Str(c.name), date});
    Statement s(busy_, connection_,
                QStringLiteral("INSERT INTO competition(name, date, individual, scoring, imp_calculation, swiss, flag,"
                               " mp_level, tables_in_play, rankings, governing_body, colour, include_in_handicaps,"
                               " teams) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {Str(c.name), date, c.individual ? 1 : 0, c.scoring, c.impCalculation, c.swiss ? 1 : 0, c.flag ? 1 : 0,
                 c.masterPointsLevel, c.tablesInPlay, c.rankings, Str(c.governingBody), c.colour,
                 c.includeInHandicaps ? 1 : 0, c.teams});
    return s.query().lastInsertId().toInt();
}

void SqliteMemberStore::AddResult(qint32 competitionId, const ResultPosting& r)
{
    Statement(busy_, connection_,
              QStringLiteral("INSERT INTO result(competition, id1, name1, id2, name2, score, ranking_score, par)"
                             " VALUES(?, ?, ?, ?, ?, ?, ?, ?)"),
              {competitionId, r.id1, Str(r.name1), r.id2, Str(r.name2), r.scoreExcludingHandicap, r.rankingScore,
               r.parScore});
    for (const PostedAward& a : r.awards)
        Statement(busy_, connection_,
                  QStringLiteral("INSERT INTO award(competition, session, id1, name1, id2, name2, points, colour)"
                                 " VALUES(?, ?, ?, ?, ?, ?, ?, ?)"),
                  {competitionId, a.session, r.id1, Str(r.name1), r.id2, Str(r.name2), a.points, a.colour});
}

std::vector<HandicapResult> SqliteMemberStore::HandicapResults(qint32 member)
{
    Statement s(busy_, connection_,
                QStringLiteral("SELECT c.date, c.name, CASE WHEN r.id1 = ? THEN r.id2 ELSE r.id1 END, r.score"
                               " FROM result r JOIN competition c ON c.id = r.competition"
                               " WHERE (r.id1 = ? OR r.id2 = ?) AND c.scoring = 0 AND c.include_in_handicaps = 1"
                               " ORDER BY c.date DESC, c.id DESC"),
                {member, member, member});
    std::vector<HandicapResult> out;
    while (s.query().next())
        out.push_back({QDate::fromString(s.query().value(0).toString(), Qt::ISODate), s.query().value(1).toString(),
                       s.query().value(2).toInt(), s.query().value(3).toDouble()});
    return out;
}

// An update takes the write lock at its start, waiting for another writer to finish:
// begun as a reader, it could not become a writer while another program writes, and
// would fail at once.
void SqliteMemberStore::Begin()
{
    Statement(busy_, connection_, QStringLiteral("BEGIN IMMEDIATE"), {});
}

void SqliteMemberStore::Commit()
{
    Statement(busy_, connection_, QStringLiteral("COMMIT"), {});
}

void SqliteMemberStore::Rollback()
{
    QSqlQuery(QSqlDatabase::database(connection_, false)).exec(QStringLiteral("ROLLBACK"));
}

}  // namespace qm
