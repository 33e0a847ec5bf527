// The membership gateway: names, matching, handicaps and posting over a store.
#include "program/names/Membership.h"

#include "program/foundation/Paths.h"
#include "program/foundation/Registry.h"
#include "program/foundation/Text.h"
#include "program/foundation/Trace.h"
#include "program/names/SqliteMemberStore.h"
#include "program/names/TextListStore.h"

#include "components/fuzzyname/FuzzCtl.h"
#include "platform/Error.h"
#include "platform/Folders.h"
#include "platform/Interaction.h"

#include <QDir>
#include <QLocale>
#include <algorithm>
#include <initializer_list>
#include <map>
#include <utility>

namespace qm {

namespace {

// Answers for members, pairs, the club and handicaps over one MembershipStore, an SQLite database
// or text lists; databaseMode_ tells which, and much of the work is skipped without a database.
// UseStore installs a store and drops the options and club name cached from the last one. A
// posting runs from SetCompetition through UpdateResult to EndResultUpdate or AbandonResultUpdate
// inside one store transaction. Calculated handicaps come from results filtered by CountedResults,
// with stored values as the fallback. Reads that must not open a dialog go through WithoutAsking.
const QString kDbFolder = QStringLiteral("DB Folder");
const QString kClubNameKey = QStringLiteral("club name");
const QString kClubIdKey = QStringLiteral("club id");
const QString kDisabledKey = QStringLiteral("evenwright disabled");

// Exactly one of the two member pointers is set: real for a double, whole for a qint16. Loading
// and saving test real and otherwise use whole without a check, so an entry must not leave both
// null.
struct OptionKey {
    const char* key;
    double EvenwrightSettings::*real;
    qint16 EvenwrightSettings::*whole;
};
// Loading and saving both walk this table. If a key is renamed, the value stored under the old one
// is no longer read and the default applies.
const OptionKey kOptionKeys[] = {
    {"evenwright weeks", nullptr, &EvenwrightSettings::WeeksLimit},
    {"evenwright results", nullptr, &EvenwrightSettings::ResultsLimit},
    {"evenwright weighting", nullptr, &EvenwrightSettings::PartnerWeighting},
    {"evenwright multiplier", &EvenwrightSettings::RegularPairMultiplier, nullptr},
    {"evenwright adder", &EvenwrightSettings::RegularPairAdder, nullptr},
    {"evenwright non-member", &EvenwrightSettings::DefaultNonMemberHandicap, nullptr},
};

// The parts that are not empty, a space between each two; one part alone is shared.
QString JoinNonEmpty(std::initializer_list<const QString*> parts)
{
    const QString* only = nullptr;
    qsizetype size = 0;
    int count = 0;
    for (const QString* p : parts)
        if (!p->isEmpty()) {
            only = p;
            size += p->size() + 1;
            ++count;
        }
    if (count <= 1)
        return only ? *only : QString();
    QString out;
    out.reserve(size);
    for (const QString* p : parts)
        if (!p->isEmpty()) {
            if (!out.isEmpty())
                out += u' ';
            out += *p;
        }
    return out;
}

bool Same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The values must not be empty, or this divides by zero; the callers test for that first.
double Mean(const std::vector<double>& values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    return sum / static_cast<double>(values.size());
}

}  // namespace

QString ClubDataFolder(const FolderMap& folders)
{
    return QDir(folders.path(Folder::BridgeDocuments)).filePath(QStringLiteral("Database"));
}

// A format not listed, such as the 7 used in this code, gives first, middle and last name. Format
// 10 keeps its comma even when no first or middle name follows.
QString FormatMemberName(const MemberRecord& m, qint32 format)
{
    switch (format) {
    case 1:
        return m.first;
    case 2:
        return m.middle;
    case 3:
        return m.last;
    case 6:
        return JoinNonEmpty({&m.first, &m.last});
    case 9:
        return m.nickname.isEmpty() ? m.first : m.nickname;
    case 10:
        return m.last + QStringLiteral(", ") + JoinNonEmpty({&m.first, &m.middle});
    default:
        return JoinNonEmpty({&m.first, &m.middle, &m.last});
    }
}

Membership::Membership(const Registry& registry, const Trace& trace, const QString& dataFolder, bool noClubDatabase)
    : registry_(registry), trace_(trace)
{
    if (noClubDatabase) {
        trace_.TraceLine(QStringLiteral("Database mode inhibited"));
        TextMode(dataFolder);
        return;
    }
    // Set before the database is tried, so it stays true when opening fails and the text lists
    // take over.
    libraryPresent_ = true;
    // A folder in the registry wins over dataFolder, but the fallback to text lists below uses
    // dataFolder.
    QString folder = registry_.GetRegString(Hive::CurrentUser, kClubKey, kDbFolder, QString());
    if (folder.isEmpty())
        folder = dataFolder;
    try {
        UseStore(std::make_unique<SqliteMemberStore>(folder), true);
        return;
    } catch (const Error&) {
        trace_.TraceLine(QStringLiteral("Unable to locate membership database"));
    }
    TextMode(dataFolder);
}

Membership::Membership(const Registry& registry, const Trace& trace, std::unique_ptr<MembershipStore> store,
                       bool databaseMode)
    : registry_(registry), trace_(trace), store_(std::move(store)), databaseMode_(databaseMode),
      libraryPresent_(databaseMode)
{}

Membership::~Membership() = default;

void Membership::TextMode(const QString& folder)
{
    trace_.TraceLine(QStringLiteral("cMembershipInterface: Non database mode.  Instantiating ZelPlayers object"));
    UseStore(std::make_unique<TextListStore>(folder), false);
}

namespace {

const QString kGiveUp = QStringLiteral("give up");

// How long the read of the club's name for a file waits for another program's update: a
// short one ends meanwhile, a long one (an import) is waited for by no save.
constexpr int kHeldClubNameWaitMs = 100;

// The box the director answers while another program updates the club database; it
// says what Cancel gives up.
class ClubDatabaseBusyBox : public ClubDatabaseBusyHandler {
public:
    ClubDatabaseBusyBox(Prompter& prompter, const QString& cancelGivesUp)
        : prompter_(prompter), cancelGivesUp_(cancelGivesUp)
    {}
    bool RetryBusy(qint64) override
    {
        return prompter_.ask(kClubDatabaseBusyTitle,
                             kClubDatabaseBusyText + QStringLiteral("\r\n\r\nClick Retry to try again, or Cancel to ")
                                 + (cancelGivesUp_.isEmpty() ? kGiveUp : cancelGivesUp_) + QStringLiteral("."),
                             MsgIcon::Exclamation, MsgButtons::RetryCancel)
               == MsgAnswer::Retry;
    }

private:
    Prompter& prompter_;
    // A reference to the owner's text, so a CancelGivesUp made after the box still changes what
    // the box says.
    const QString& cancelGivesUp_;
};

}  // namespace

void Membership::SetBusyHandler(ClubDatabaseBusyHandler* handler)
{
    // The handler is not owned. It is remembered so that UseStore can pass it to a later store and
    // WithoutAsking can put it back.
    busy_ = handler;
    store_->SetBusyHandler(handler);
}

void Membership::AskWhenBusy(Prompter& prompter)
{
    auto box = std::make_unique<ClubDatabaseBusyBox>(prompter, cancelGivesUp_);
    SetBusyHandler(box.get());
    // The old box is destroyed here, after the store has been given the new one, so the store is
    // not left with a pointer to a dead handler.
    busyBox_ = std::move(box);
}

// Runs one read with no busy handler and at most waitMs of waiting, then restores both settings.
// An Error is traced and becomes an empty optional. When the read itself returns an optional, the
// outer one tells whether the read worked and the inner one whether something was found.
template <class Read>
auto Membership::WithoutAsking(Read read, int waitMs) const -> std::optional<decltype(read())>
{
    const int wait = store_->BusyWaitMs();
    store_->SetBusyHandler(nullptr);
    store_->SetBusyWaitMs(std::min(wait, waitMs));
    std::optional<decltype(read())> value;
    try {
        value = read();
    } catch (const Error& e) {
        trace_.TraceLine(QStringLiteral("Club database not read: ") + e.description());
    }
    store_->SetBusyWaitMs(wait);
    store_->SetBusyHandler(busy_);
    return value;
}

// Replaces the wording for as long as the object lives. The previous text comes back in the
// destructor, so nested uses must end in reverse order, as scopes do.
Membership::CancelGivesUp::CancelGivesUp(Membership& members, const QString& what)
    : members_(members), previous_(std::exchange(members.cancelGivesUp_, what))
{}

Membership::CancelGivesUp::~CancelGivesUp()
{
    members_.cancelGivesUp_ = previous_;
}

// While this object holds, EndResultUpdate only notes that a commit is due. Keep performs that
// commit; destruction without Keep rolls the posting back. With null members the object does
// nothing.
Membership::HeldPosting::HeldPosting(Membership* members) : members_(members)
{
    if (members_)
        members_->holdPosting_ = true;
}

Membership::HeldPosting::~HeldPosting()
{
    if (!members_)
        return;
    members_->holdPosting_ = false;
    if (std::exchange(members_->postingHeld_, false))
        members_->store_->Rollback();
}

void Membership::HeldPosting::Keep()
{
    if (!members_)
        return;
    // Both flags are cleared before the commit, so the destructor finds nothing left to roll back,
    // whether the commit succeeds or raises.
    members_->holdPosting_ = false;
    if (!std::exchange(members_->postingHeld_, false))
        return;
    try {
        members_->store_->Commit();
    } catch (...) {
        members_->store_->Rollback();
        throw;
    }
}

// A new store needs the current busy handler, and options or a club name read from the old store
// must not be served for the new one. libraryPresent_ is never turned off here.
void Membership::UseStore(std::unique_ptr<MembershipStore> store, bool databaseMode)
{
    store_ = std::move(store);
    store_->SetBusyHandler(busy_);
    databaseMode_ = databaseMode;
    libraryPresent_ = libraryPresent_ || databaseMode;
    options_.reset();
    clubName_.reset();
}

bool Membership::SwitchDatabase(const QString& folder)
{
    std::unique_ptr<MembershipStore> database;
    try {
        // The new database is opened before anything is replaced; if that raises, the current
        // store, its caches and the registry stay as they were.
        database = std::make_unique<SqliteMemberStore>(folder);
    } catch (const Error& e) {
        trace_.TraceLine(QStringLiteral("Membership::SwitchDatabase ") + e.description());
        return false;
    }
    UseStore(std::move(database), true);
    registry_.SetRegString(Hive::CurrentUser, kClubKey, kDbFolder, folder);
    registry_.SetRegString(Hive::LocalMachine, kClubKey, kDbFolder, folder);
    return true;
}

QString Membership::DatabaseFileIn(const QString& folder)
{
    return JoinPath(folder, kClubDatabaseFile);
}

QString Membership::DatabaseFileName() const
{
    if (databaseMode_)
        return store_->FileName();
    // Two file names in one string: this result cannot be opened as a path.
    return QDir(store_->Folder()).filePath(QStringLiteral("Pair Names.txt and Individuals.txt"));
}

// ---- Members ----------------------------------------------------------------

qint32 Membership::FindMember(const QString& name, bool flag)
{
    // Returns the first match in the store's order, or -1, also when the name has no surname. With
    // flag set the middle name must match too, ignoring case and the spaces in the stored one;
    // without it the middle name is ignored.
    const NameParts parts = SplitFullName(name.simplified());
    if (parts.last.isEmpty())
        return -1;
    for (const MemberRecord& m : store_->MembersNamed(parts.first, parts.last))
        if (!flag || Same(QString(m.middle).remove(QLatin1Char(' ')), parts.middle))
            return m.id;
    return -1;
}

std::vector<qint32> Membership::FindNearestMatches(const QString& name)
{
    const NameParts parts = SplitFullName(name.simplified());
    if (parts.last.isEmpty())
        return {};
    const QString firstKey = FuzzCtl::Key(parts.first, FuzzCtl::kTypeChristianName);
    const QChar initial = parts.first.isEmpty() ? QChar() : parts.first.front().toUpper();
    std::vector<std::pair<int, qint32>> ranked;
    for (const MemberRecord& m : store_->MembersWithSurnameKey(FuzzCtl::Key(parts.last, FuzzCtl::kTypeSurname))) {
        // Everyone here shares the surname key. For an entered first name John, a member with that
        // nickname or the same first-name key ranks 0, one sharing only the initial J ranks 1, and
        // the rest 2. With no first name entered all rank 2.
        int rank = 2;
        if (!parts.first.isEmpty()
            && (FuzzCtl::Key(m.first, FuzzCtl::kTypeChristianName) == firstKey
                || (!m.nickname.isEmpty() && Same(m.nickname, parts.first))))
            rank = 0;
        else if (!initial.isNull() && !m.first.isEmpty() && m.first.front().toUpper() == initial)
            rank = 1;
        ranked.emplace_back(rank, m.id);
    }
    // The sort is stable, so members of equal rank keep the store's order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<qint32> ids;
    for (const auto& [rank, id] : ranked)
        ids.push_back(id);
    return ids;
}

qint32 Membership::AddNewMember(const QString& first, const QString& middle, const QString& last, double parScore)
{
    MemberRecord m;
    m.first = first.trimmed();
    m.middle = middle.trimmed();
    m.last = last.trimmed();
    // A negative score means none was given and leaves the record's default handicap.
    if (parScore >= 0)
        m.handicap = parScore;
    return store_->AddMember(m);
}

void Membership::SetEBUNumber(qint32 id, const QString& number)
{
    if (number.isEmpty() || id == -1)
        return;
    std::optional<MemberRecord> m = store_->Member(id);
    if (!m)
        return;
    // A number another member holds is not taken. A busy database is waited for as
    // the store's busy handler says; any failure is raised for the caller to report.
    if (const std::optional<MemberRecord> holder = store_->MemberWithNationalNo(number); holder && holder->id != id)
        return;
    m->nationalNo = number;
    store_->UpdateMember(*m);
}

QString Membership::MemberText(qint32 id, QString MemberRecord::*field)
{
    if (id < 0)
        return QString();
    try {
        const std::optional<MemberRecord> m = store_->Member(id);
        return m ? (*m).*field : QString();
    } catch (const Error& e) {
        // A busy database is passed on, so the caller can tell it from a member without the text;
        // other store errors read as empty.
        if (IsClubDatabaseBusy(e))
            throw;
        return QString();
    }
}

QString Membership::GetEBUNumber(qint32 id)
{
    return MemberText(id, &MemberRecord::nationalNo);
}

bool Membership::AddRegularPair(qint32 id1, qint32 id2)
{
    if (id1 < 0 || id2 < 0 || id1 == id2)
        return false;
    // The pair starts with the mean of the two members' handicaps, 50 standing in for a member not
    // found.
    const QString name = GetPairName(id1, QString(), id2, QString(), 7, false, false);
    store_->SetPartnership({id1, id2, name, (GetHandicap(id1) + GetHandicap(id2)) / 2});
    return true;
}

bool Membership::IsRegularPair(qint32 id1, qint32 id2, QString& pairName, double& parScore)
{
    if (id1 < 0 || id2 < 0)
        return false;
    const std::optional<PartnershipRecord> pair = store_->Partnership(id1, id2);
    if (!pair)
        return false;
    pairName = pair->name;
    parScore = pair->handicap;
    return true;
}

QString Membership::GetMemberName(qint32 id, qint32 format, const QString& defaultText) const
{
    if (id < 0)
        return defaultText;
    // With no name to fall back on, the normal read is used, which may wait or ask and may raise.
    if (defaultText.isEmpty()) {
        const std::optional<MemberRecord> m = store_->Member(id);
        return m ? FormatMemberName(*m, format) : defaultText;
    }
    // A player's name as the competitor holds it stands while another program's update
    // keeps the database: shown at every refresh, it asks nobody and waits for nothing.
    const std::optional<std::optional<MemberRecord>> m = WithoutAsking([&] { return store_->Member(id); }, 0);
    return m && *m ? FormatMemberName(**m, format) : defaultText;
}

qint32 Membership::EnteredNumberToClubNumber(qint32 number)
{
    // Without a database the entered number is itself the member's id; with one it is looked up as
    // a national number, and -1 means nobody has it.
    if (!databaseMode_)
        return number;
    const std::optional<MemberRecord> m = store_->MemberWithNationalNo(QString::number(number));
    return m ? m->id : -1;
}

QString Membership::GetPairName(qint32 id1, const QString& name1, qint32 id2, const QString& name2, qint32 format,
                                bool transferSurname, bool)
{
    if (id1 < 0 && id2 < 0)
        return QString();
    QString first = GetMemberName(id1, format, name1);
    const QString second = GetMemberName(id2, format, name2);
    // Drops a shared surname from the first name: "John Smith" and "Mary Smith" become "John &
    // Mary Smith". Both formatted names must end in a space and the surname, so a format such as
    // "Smith, John" is left alone.
    if (transferSurname && id1 >= 0 && id2 >= 0) {
        const std::optional<MemberRecord> a = store_->Member(id1);
        const std::optional<MemberRecord> b = store_->Member(id2);
        const QString tail = a ? QLatin1Char(' ') + a->last : QString();
        if (a && b && !a->last.isEmpty() && a->last == b->last && first.endsWith(tail) && second.endsWith(tail))
            first.chop(tail.size());
    }
    return first + QStringLiteral(" & ") + second;
}

QString Membership::ClubName() const
{
    // Reads the store at each call; the copy is kept for HeldClubName.
    clubName_ = store_->Meta(kClubNameKey);
    return *clubName_;
}

std::optional<QString> Membership::HeldClubName() const
{
    if (!clubName_)
        RefreshClubName();
    return clubName_;
}

bool Membership::RefreshClubName() const
{
    // When the read fails, the name held before stays in place.
    if (std::optional<QString> read =
            WithoutAsking([this] { return store_->Meta(kClubNameKey); }, kHeldClubNameWaitMs)) {
        clubName_ = std::move(read);
        return true;
    }
    return false;
}

void Membership::SetClubName(const QString& name)
{
    const QString current = ClubName();
    if (name == current)
        return;
    // Both the outgoing and the new name are recorded, which is what lets WasClubEverCalled
    // recognise earlier names.
    if (!current.isEmpty())
        store_->AddClubName(current);
    store_->SetMeta(kClubNameKey, name);
    clubName_ = name;
    if (!name.isEmpty())
        store_->AddClubName(name);
}

QString Membership::ClubID() const
{
    return databaseMode_ ? store_->Meta(kClubIdKey) : QString();
}

void Membership::SetClubID(const QString& id)
{
    if (databaseMode_)
        store_->SetMeta(kClubIdKey, id);
}

bool Membership::WasClubEverCalled(const QString& name) const
{
    return name == ClubName() || store_->HasClubName(name);
}

qint16 Membership::GetStratum(qint32 id)
{
    if (id < 0)
        return 0;
    const std::optional<MemberRecord> m = store_->Member(id);
    return m ? m->stratum : qint16(0);
}

void Membership::SetStratum(qint32 id, qint16 stratum)
{
    // Zero is ignored, so a stratum once set cannot be cleared through here.
    if (stratum == 0 || id < 0)
        return;
    std::optional<MemberRecord> m = store_->Member(id);
    if (!m)
        return;
    m->stratum = stratum;
    store_->UpdateMember(*m);
}

double Membership::GetHandicap(qint32 id)
{
    if (id == -1)
        return 50.0;
    const std::optional<MemberRecord> m = store_->Member(id);
    return m ? m->handicap : 50.0;
}

void Membership::SetHandicap(qint32 id, double parScore)
{
    if (id == -1)
        return;
    std::optional<MemberRecord> m = store_->Member(id);
    if (!m)
        return;
    m->handicap = parScore;
    store_->UpdateMember(*m);
}

void Membership::DeleteMember(qint32 id)
{
    store_->DeleteMember(id);
}

void Membership::DeletePair(qint32 id1, qint32 id2)
{
    store_->DeletePartnership(id1, id2);
}

std::vector<MemberListing> Membership::AllMembers(qint32 format)
{
    std::vector<MemberListing> out;
    for (const MemberRecord& m : store_->AllMembers())
        out.push_back({m.id, FormatMemberName(m, format), m.handicap});
    return out;
}

std::vector<PartnershipListing> Membership::AllPartnerships(qint32 format)
{
    std::vector<PartnershipListing> out;
    for (const PartnershipRecord& p : store_->AllPartnerships()) {
        const QString name1 = GetMemberName(p.id1, format, QString());
        const QString name2 = GetMemberName(p.id2, format, QString());
        out.push_back({p.id1, name1, p.id2, name2, name1 + QStringLiteral(" & ") + name2,
                       name2 + QStringLiteral(" & ") + name1, p.handicap});
    }
    return out;
}

std::vector<NationalRecord> Membership::NationalList(qint32 format)
{
    std::vector<NationalRecord> out;
    if (!databaseMode_)
        return out;
    std::vector<MemberRecord> members = store_->NationalMembers();
    out.reserve(members.size());
    for (MemberRecord& m : members) {
        // The name has to be built before the fields are moved out of m. Format 10 is reduced to
        // the first name, as the surname is returned in a field of its own.
        QString name = FormatMemberName(m, format == 10 ? 1 : format);
        out.push_back({std::move(m.nationalNo), std::move(name), std::move(m.last), m.id, std::move(m.club)});
    }
    return out;
}

// ---- Posting ------------------------------------------------------------------

qint32 Membership::SetCompetition(const CompetitionPosting& competition)
{
    if (!databaseMode_)
        return 0;
    // On success the transaction is left open for the UpdateResult calls, and EndResultUpdate or
    // AbandonResultUpdate must close it. An id below 1 means no competition was added; it is
    // rolled back here and the caller must not go on.
    store_->Begin();
    try {
        const qint32 id = store_->AddCompetition(competition);
        if (id < 1)
            store_->Rollback();
        return id;
    } catch (...) {
        store_->Rollback();
        throw;
    }
}

void Membership::UpdateResult(qint32 competitionId, const ResultPosting& result)
{
    if (databaseMode_)
        store_->AddResult(competitionId, result);
}

void Membership::EndResultUpdate(qint32)
{
    if (!databaseMode_)
        return;
    if (holdPosting_)
        postingHeld_ = true;
    else
        store_->Commit();
}

void Membership::AbandonResultUpdate(qint32)
{
    if (databaseMode_)
        store_->Rollback();
}

// ---- Handicaps ----------------------------------------------------------------

double Membership::StoredHandicap(qint32 id1, qint32 id2, bool individual)
{
    if (individual)
        return GetHandicap(id1);
    QString name;
    double pair = 0;
    if (IsRegularPair(id1, id2, name, pair))
        return pair;
    // Two members without a stored partnership get their mean. With 54 and a player whose id is
    // -1, who counts as 50, the result is 52.
    return (GetHandicap(id1) + GetHandicap(id2)) / 2;
}

double Membership::CalculateHandicap(qint32 id1, qint32 id2, const HandicapEvent& event)
{
    if (!databaseMode_ || EvenwrightDisabled())
        return StoredHandicap(id1, id2, event.individual);
    if (event.individual)
        return MemberHandicap(id1, event);
    return Evenwright(id1, id2, event);
}

std::vector<HandicapResult> Membership::CountedResults(qint32 member, const HandicapEvent& event)
{
    // The options are null without a database, so this and the methods that use it must run in
    // database mode only.
    const EvenwrightSettings& options = *EvenwrightOptions();
    // A limit of 4 weeks goes back 28 days from the event, and a result on that very day still
    // counts. A limit of zero or an invalid event date means no cut-off.
    const QDate since =
        options.WeeksLimit > 0 && event.date.isValid() ? event.date.addDays(-7 * options.WeeksLimit) : QDate();
    std::vector<HandicapResult> counted;
    for (const HandicapResult& r : store_->HandicapResults(member)) {
        if ((event.leaveOutOwnResults && r.competition == event.name && r.date == event.date)
            || (since.isValid() && r.date < since))
            continue;
        counted.push_back(r);
        // Only results that passed the filters count towards the limit, and which ones are kept
        // depends on the order the store returns them in.
        if (options.ResultsLimit > 0 && static_cast<int>(counted.size()) >= options.ResultsLimit)
            break;
    }
    return counted;
}

double Membership::MemberHandicap(qint32 member, const HandicapEvent& event)
{
    if (member < 0)
        return EvenwrightOptions()->DefaultNonMemberHandicap;
    std::vector<double> scores;
    for (const HandicapResult& r : CountedResults(member, event))
        scores.push_back(r.score);
    // With no counted results the stored handicap stands.
    return scores.empty() ? GetHandicap(member) : Mean(scores);
}

double Membership::Evenwright(qint32 id1, qint32 id2, const HandicapEvent& event)
{
    const EvenwrightSettings& options = *EvenwrightOptions();
    const double average = (MemberHandicap(id1, event) + MemberHandicap(id2, event)) / 2;
    std::vector<double> together;
    // The limits were applied to all of id1's results before this picks out those with id2, so
    // older games together may already have dropped out.
    if (id1 >= 0 && id2 >= 0)
        for (const HandicapResult& r : CountedResults(id1, event))
            if (r.partner == id2)
                together.push_back(r.score);
    double handicap = average;
    // A weighting of 50 leaves the average alone and 100 gives the pair's own mean. With an
    // average of 50, a mean together of 60 and a weighting of 75, the result is 50 + 10 * 25 / 50
    // = 55.
    if (!together.empty())
        handicap = average + (Mean(together) - average) * (options.PartnerWeighting - 50) / 50;
    QString name;
    double stored = 0;
    // IsRegularPair is asked only whether a partnership is stored; the handicap it returns is not
    // used.
    if (options.AdjustmentSwitch() && IsRegularPair(id1, id2, name, stored))
        handicap = options.Adjustment(handicap);
    return handicap;
}

bool Membership::EvenwrightDisabled() const
{
    return !databaseMode_ || store_->Meta(kDisabledKey) == QLatin1String("1");
}

void Membership::SetEvenwrightDisabled(bool disabled)
{
    if (databaseMode_)
        store_->SetMeta(kDisabledKey, disabled ? QStringLiteral("1") : QStringLiteral("0"));
}

// Loaded on first use and then cached. The pointer holds until SetEvenwrightOptions or UseStore
// replaces the object, so callers should not keep it.
const EvenwrightSettings* Membership::EvenwrightOptions() const
{
    if (!databaseMode_)
        return nullptr;
    if (!options_) {
        auto options = std::make_unique<EvenwrightSettings>();
        for (const OptionKey& k : kOptionKeys) {
            bool ok = false;
            const double value = store_->Meta(QString::fromLatin1(k.key)).toDouble(&ok);
            // A missing or unreadable value keeps the default from EvenwrightSettings.
            if (!ok)
                continue;
            if (k.real)
                options.get()->*k.real = value;
            else
                options.get()->*k.whole = static_cast<qint16>(std::clamp(value, 0.0, 32767.0));
        }
        options_ = std::move(options);
    }
    return options_.get();
}

void Membership::SetEvenwrightOptions(const EvenwrightSettings& options)
{
    if (!databaseMode_)
        return;
    for (const OptionKey& k : kOptionKeys) {
        const double value = k.real ? options.*k.real : options.*k.whole;
        store_->SetMeta(QString::fromLatin1(k.key), QString::number(value, 'g', 15));
    }
    options_ = std::make_unique<EvenwrightSettings>(options);
    // Saving options also switches the calculation on again.
    SetEvenwrightDisabled(false);
}

void Membership::RecalculateAllHandicaps()
{
    if (!databaseMode_)
        return;
    // No event is left out here: the date serves only as the end of the weeks limit.
    const HandicapEvent now{QString(), QDate::currentDate(), false, false};
    store_->Begin();
    try {
        for (MemberRecord& m : store_->AllMembers()) {
            m.handicap = MemberHandicap(m.id, now);
            store_->UpdateMember(m);
        }
        for (PartnershipRecord& p : store_->AllPartnerships()) {
            std::vector<double> together;
            for (const HandicapResult& r : CountedResults(p.id1, now))
                if (r.partner == p.id2)
                    together.push_back(r.score);
            // A pair with no counted results together keeps its stored handicap.
            if (together.empty())
                continue;
            p.handicap = Mean(together);
            store_->SetPartnership(p);
        }
        store_->Commit();
    } catch (...) {
        store_->Rollback();
        throw;
    }
}

// ---- Checks, e-mail, the national list ---------------------------------------

qint32 Membership::CheckMembershipID(qint32 id, const QString& name, double parScore, bool& leftClub)
{
    leftClub = false;
    if (!databaseMode_)
        return -1;
    // An id is confirmed only if its member also bears the given name. Otherwise the full name is
    // searched for, and a member found that way wins over the id passed in; leftClub stays false
    // in that case.
    const std::optional<MemberRecord> holder = id >= 0 ? store_->Member(id) : std::nullopt;
    if (holder && Same(FormatMemberName(*holder, 7), name.simplified())) {
        leftClub = holder->leftClub;
        return id;
    }
    const qint32 named = FindMember(name, true);
    if (named >= 0)
        return named;
    const NameParts parts = SplitFullName(name.simplified());
    MemberRecord m;
    m.first = parts.first;
    m.middle = parts.middle;
    m.last = parts.last;
    if (parScore >= 0)
        m.handicap = parScore;
    // An unused id is kept for the new member, yet -1 is returned. If the id belongs to someone of
    // another name, or is negative, the store assigns one and that is returned.
    if (id >= 0 && !holder) {
        m.id = id;
        store_->AddMember(m);
        return -1;
    }
    return store_->AddMember(m);
}

bool Membership::IsValidMembershipID(qint32 id)
{
    return databaseMode_ && id >= 0 && store_->Member(id).has_value();
}

QString Membership::GetEmailAddress(qint32 id)
{
    return databaseMode_ ? MemberText(id, &MemberRecord::email) : QString();
}

QStringList Membership::GetAllEmailAddresses()
{
    QStringList out;
    if (!databaseMode_)
        return out;
    for (const MemberRecord& m : store_->AllMembers())
        if (!m.email.isEmpty())
            out << m.email;
    return out;
}

std::vector<NationalRecord> Membership::SearchEBUList(const QString& first, const QString& surname)
{
    std::vector<NationalRecord> out;
    if (!databaseMode_ || surname.trimmed().isEmpty())
        return out;
    // The entered first name needs only to be the start of the stored one, so an empty one matches
    // everybody with the surname. Members without a national number are left out.
    for (const MemberRecord& m : store_->MembersNamed(QString(), surname.trimmed()))
        if (!m.nationalNo.isEmpty() && m.first.startsWith(first.trimmed(), Qt::CaseInsensitive))
            out.push_back({m.nationalNo, m.first, m.last, m.id, m.club});
    return out;
}

}  // namespace qm
