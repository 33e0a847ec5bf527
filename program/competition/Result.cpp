// The results container: boards, score-line order, competitor pools and options.
#include "program/competition/Result.h"

#include "program/competition/Competition.h"
#include "program/competition/Team.h"
#include "program/foundation/EventNotifier.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Registry.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/TypeOptions.h"
#include "program/foundation/TypeOptionBits.h"
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"

#include <QDateTime>
#include <algorithm>
#include <limits>

namespace qm {

namespace {
const QString kResultSource = QStringLiteral("cResult");
const QString kSortSetting = QStringLiteral("Score Sort Order");

// Builds the key from the board's own numbers, so a collection entry is filed under the same text
// that Board and DeleteBoard look up.
QString KeyOf(const ResultBoard& board)
{
    return BoardKey(board.boardNo(), board.boxNo(), board.SessionNo());
}
}  // namespace

// ---- Construction and reset ----------------------------------------------------

cResult::cResult(ResultServices services)
    : AllBoards(std::make_shared<BoardCollection>()), services_(std::move(services))
{
    // Later methods dereference the competition and the registry with hardly a check, so a
    // container without either must not come into being. The calls below already use both.
    if (!services_.competition || !services_.registry)
        throw Error::Runtime(err::ObjectNotSet, kResultSource);
    SetMasterPointType();
    swissAvoidRematches_ =
        cCompTypeRegSettings(*services_.registry, CurrentCompType()).ExtendedOption(QStringLiteral("SA"));
}

cResult::~cResult() = default;

// Built afresh on each call, so settings are read for the competition as it stands now. It follows
// basicScoringMethod_, not scoring_: SetScoring alone does not change which settings apply.
CompType cResult::CurrentCompType() const
{
    CompType type;
    type.scoringMethod = basicScoringMethod_;
    type.individual = competition().Individual();
    return type;
}

void cResult::SetMasterPointType()
{
    if (!services_.calculators)
        return;
    qint32 level = 0;
    qint32 colour = 0;
    // Read under the type the options dialog saves under, from the competition's own
    // governing body: a Swiss teams event gets the level last chosen for Swiss teams.
    if (services_.calculators->LastSavedLevel(competition().GoverningBodyAcronym, GetMasterPointsCompetitionType(),
                                              level, colour)) {
        // Level and colour change together, and only when a saved level was found. Otherwise the
        // fields keep their earlier values and the local zeros are dropped.
        MasterPointsLevel = level;
        DefaultMasterPointsColour = colour;
    }
}

void cResult::MarkChanged() const
{
    if (services_.window)
        services_.window->SetFileChanged();
}

// Resets the one instance in place. Session, scoring and competition are reset first, then the
// boards are replaced, and the sort order comes last. With resetPools false the competitors and
// team names stay, but boards and adjustments still go.
void cResult::Clear(bool resetPools)
{
    currentSession_ = 1;
    const qint32 initialOptions =
        services_.registry->GetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("Initial Options"), 0);
    scoring_ = ScoringMethod::kMatchPoints;
    impMethod_ = 0;
    cCompetition& c = competition();
    c.NoLongerTeams();
    // Only the lowest bit counts: stored options of 1 or 3 start a handicapped competition, 0 or 2
    // do not.
    c.IsHandicapped = (initialOptions & 1) != 0;
    CompetitionTypeChanged();
    c.SetName(QString());
    c.SetCompDate(services_.clock ? services_.clock->now() : QDateTime::currentDateTime());
    // A new collection rather than an emptied one: whoever still holds the old pointer, such as a
    // result of BoardsInSession, keeps the old boards unchanged.
    AllBoards = std::make_shared<BoardCollection>();
    if (resetPools) {
        northSouth_.clear();
        eastWest_.clear();
        // The teams' names go with the players' names.
        for (const TeamPtr& team : c.AllTeams)
            team->SetName(QString());
    }
    if (services_.adjustments)
        services_.adjustments->Clear();
    // Must follow the new board collection: SetSortOrder re-sorts every board and marks the file
    // changed when there are scores, and here it finds neither.
    SetDefaultSortOrder();
}

void cResult::CompetitionTypeChanged()
{
    competition().RecordInDatabase = true;
    competition().IncludeInHandicaps = true;
}

// ---- Boards ------------------------------------------------------------------------

BoardCollectionPtr cResult::BoardsInSession(bool sorted, bool allSessions, int box, int section) const
{
    // A session in view of -1 stands for all sessions and overrides the caller's flag.
    if (currentSession_ == -1)
        allSessions = true;
    // With no box, order or section asked for, this hands out the live collection itself, not a
    // copy, so adding to or removing from the result changes the event. The other paths return new
    // collections that share the board objects.
    if (allSessions && box == -1 && !sorted) {
        if (section == 0)
            return AllBoards;
        auto played = std::make_shared<BoardCollection>();
        for (const BoardPtr& b : *AllBoards)
            if (b->WasPlayedInSection(section))
                played->add(KeyOf(*b), b);
        return played;
    }
    auto result = std::make_shared<BoardCollection>();
    for (const BoardPtr& b : *AllBoards) {
        if (!b->WasPlayedInSection(section))
            continue;
        if (box != -1 && b->boxNo() != box)
            continue;
        if (!allSessions && b->SessionNo() != currentSession_)
            continue;
        // An insertion sort: the board goes before the first one it collates ahead of, or at the
        // end when there is none. Unsorted requests always append and so keep the order of
        // AllBoards.
        int position = result->size();
        if (sorted) {
            for (int i = 0; i < result->size(); ++i) {
                if (b->CollateBefore(*result->items()[static_cast<size_t>(i)])) {
                    position = i;
                    break;
                }
            }
        }
        result->insert(position, KeyOf(*b), b);
    }
    return result;
}

int cResult::MaxBoardNo(int box, int section, bool allSessions) const
{
    const BoardCollectionPtr boards = BoardsInSession(true, allSessions, box, section);
    // Reads the number off the last board in collation order, so the answer rests on
    // CollateBefore; 0 when no board matches.
    return boards->isEmpty() ? 0 : boards->items().back()->boardNo();
}

BoardPtr cResult::Board(int board, int box, int session, bool create)
{
    if (session == 0)
        session = currentSession_;
    // Three outcomes: a position of 0 or more is the board, -1 is a definite absence that needs no
    // second search, and no value means the index cannot answer, so the keyed lookup decides.
    if (const std::optional<int> position = BoardPosition(board, box, session)) {
        if (*position >= 0)
            return AllBoards->items()[static_cast<size_t>(*position)];
    } else if (BoardPtr found = AllBoards->find(BoardKey(board, box, session))) {
        return found;
    }
    // The search above has just failed, so force skips NewBoard's duplicate check. A board number
    // below 1 still gives null, even with create.
    return create ? NewBoard(board, box, session, true) : nullptr;
}

namespace {

// Session, box and board in one number, in that order of weight: the order a file's
// boards come in and a movement makes them, so a run of boards made one after another
// joins the index's block at its end. None for values a board key cannot hold.
std::optional<quint64> PackedBoardKey(qint64 board, qint64 session, qint64 box)
{
    // Adding 2^20 turns the range -1048576 to 1048575 into 0 to 2097151, which fits 21 bits. Three
    // such fields take 63 bits without overlapping, and negative values still sort below positive
    // ones. Board 5 of session 1, box 0, packs the fields 1048577, 1048576 and 1048581.
    constexpr qint64 kBias = qint64(1) << 20;
    for (qint64 v : {board, session, box})
        if (v < -kBias || v >= kBias)
            return std::nullopt;
    return (quint64(session + kBias) << 42) | (quint64(box + kBias) << 21) | quint64(board + kBias);
}

}  // namespace

namespace {

// Reads a whole number written as BoardKey writes it (an optional "-", no leading
// zeros, "0" alone) from text at at, up to the stop character or the end (stop 0).
std::optional<int> KeyNumber(QStringView text, qsizetype& at, char16_t stop)
{
    // Strict on purpose: if "B07S1B0" were read like "B7S1B0", two different keys of a collection
    // would pack to the same number and the index could return the wrong board.
    const bool negative = at < text.size() && text[at] == u'-';
    if (negative)
        ++at;
    const qsizetype first = at;
    qint64 value = 0;
    while (at < text.size() && text[at] != stop) {
        const char16_t c = text[at].unicode();
        // The size test comes before the multiplication: value is at most 2^32 there, so value *
        // 10 + 9 cannot overflow 64 bits. The exact int range is checked after the sign is
        // applied.
        if (c < u'0' || c > u'9' || (at > first && text[first] == u'0') || value > (qint64(1) << 32))
            return std::nullopt;
        value = value * 10 + (c - u'0');
        ++at;
    }
    // A stop must follow; the last number must end the text.
    if (at == first || (negative && value == 0) || (stop != 0) == (at == text.size()))
        return std::nullopt;
    value = negative ? -value : value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// Board, session and box of a key exactly as BoardKey writes it, packed; none for
// any other key.
std::optional<quint64> PackedKeyOf(const QString& key)
{
    // Starts after the leading B. Each number leaves the cursor on its stop letter, which the
    // increments step over: "B12S1B0" yields board 12, session 1, box 0.
    qsizetype at = 1;
    if (!key.startsWith(u'B'))
        return std::nullopt;
    const std::optional<int> board = KeyNumber(key, at, u'S');
    if (!board)
        return std::nullopt;
    ++at;
    const std::optional<int> session = KeyNumber(key, at, u'B');
    if (!session)
        return std::nullopt;
    ++at;
    const std::optional<int> box = KeyNumber(key, at, 0);
    if (!box)
        return std::nullopt;
    return PackedBoardKey(*board, *session, *box);
}

}  // namespace

namespace {
// Where a packed board key is or would go among the index's keys.
std::vector<std::pair<quint64, int>>::iterator PackedBoardPlace(std::vector<std::pair<quint64, int>>& positions,
                                                                quint64 packed)
{
    // Gives the first entry not below the key, which may be a different board or the end, so the
    // caller must compare. The entries must be sorted by key.
    return std::lower_bound(positions.begin(), positions.end(), packed,
                            [](const std::pair<quint64, int>& entry, quint64 key) { return entry.first < key; });
}

// How many boards made one after another wait before they join the sorted block.
constexpr size_t kBoardIndexRecentBoards = 64;

// The recent boards sorted into the block.
void MergeRecentBoards(std::vector<std::pair<quint64, int>>& positions, std::vector<std::pair<quint64, int>>& recent)
{
    const auto byKey = [](const std::pair<quint64, int>& a, const std::pair<quint64, int>& b) {
        return a.first < b.first;
    };
    // The iterator that insert returns marks the first appended entry and stays valid if the
    // vector moved its storage. With nothing recent it equals the end, which the tests below check
    // before dereferencing it.
    const auto middle = positions.insert(positions.end(), recent.begin(), recent.end());
    // Only the new tail needs sorting, since the block before it is already in order.
    std::sort(middle, positions.end(), byKey);
    // A batch that sorts after the whole block, as boards made in order do, stays put.
    if (middle != positions.begin() && middle != positions.end() && byKey(*middle, *(middle - 1)))
        std::inplace_merge(positions.begin(), middle, positions.end(), byKey);
    recent.clear();
}
}  // namespace

// A const lookup that may still write: it brings the mutable index up to date with AllBoards
// before searching it.
std::optional<int> cResult::BoardPosition(int board, int box, int session) const
{
    BoardIndex& index = boardIndex_;
    const BoardCollectionPtr& boards = AllBoards;
    if (!boards)
        return std::nullopt;
    if (index.boards != boards || index.generation != boards->generation()) {
        // A board added at the end (as boards are made) extends the index; any other
        // change rebuilds it.
        int from = 0;
        // Extends only if exactly one key was added, at the end. With 10 keys indexed at
        // generation 5, generation 6 with 11 keys and a last insert at 10 reads key 10 alone. A
        // removal, a middle insert or two changes between calls fail a test and rebuild.
        if (index.boards == boards && index.usable && index.generation + 1 == boards->generation()
            && index.count + 1 == boards->size() && boards->lastInsert() == index.count) {
            from = index.count;
        } else {
            index.boards = boards;
            index.positions.clear();
            index.recent.clear();
            index.usable = true;
        }
        index.generation = boards->generation();
        index.count = boards->size();
        // Keys other than BoardKey's "B<board>S<session>B<box>" are left to the keyed
        // lookup.
        for (int i = from; i < boards->size() && index.usable; ++i) {
            const std::optional<quint64> packed = PackedKeyOf(boards->keyAt(i));
            if (packed)
                index.recent.push_back({*packed, i});
            // One key of another form makes the whole index unusable, because a -1 could then hide
            // an existing board. It stays so until the collection's keys change and a rebuild is
            // tried.
            index.usable = packed.has_value();
        }
        // A rebuild sorts everything at once. Boards added singly wait until there are 65 of them,
        // so the unsorted list searched below never exceeds 64 entries.
        if (from == 0 || index.recent.size() > kBoardIndexRecentBoards)
            MergeRecentBoards(index.positions, index.recent);
    }
    if (!index.usable)
        return std::nullopt;
    // The packing takes session before box, the other way round from this method's parameters.
    const std::optional<quint64> packed = PackedBoardKey(board, session, box);
    if (!packed)
        return std::nullopt;
    const auto it = PackedBoardPlace(index.positions, *packed);
    if (it != index.positions.end() && it->first == *packed)
        return it->second;
    // These boards are not yet in the sorted block, so they are searched one by one; without this
    // step a board just made would be reported absent.
    for (const auto& [key, position] : index.recent)
        if (key == *packed)
            return position;
    return -1;
}

// Without force, an existing board gives null rather than the board itself, so callers can tell
// that nothing was made. A number below 1 gives null either way.
BoardPtr cResult::NewBoard(int board, int box, int session, bool force)
{
    if (board < 1)
        return nullptr;
    if (!force && AllBoards->find(BoardKey(board, box, session)))
        return nullptr;
    if (!services_.makeBoard)
        throw Error::Runtime(err::ObjectNotSet, kResultSource);
    BoardPtr made = services_.makeBoard(board, box, session);
    // Filed under the numbers the made board reports, not under the arguments.
    AllBoards->add(KeyOf(*made), made);
    MarkChanged();
    return made;
}

bool cResult::BoardExists(int board, int box, int session)
{
    return Board(board, box, session, false) != nullptr;
}

bool cResult::BoardHasScoreLines(int board, int box)
{
    const BoardPtr b = Board(board, box, 0, false);
    return b && b->ScoreLines(0) > 0;
}

BoardPtr cResult::FindBoard(int board, int competitorNumber, bool ew, int session)
{
    if (session == 0)
        session = currentSession_;
    const cCompetition& c = competition();
    // Without a movement there is no table to derive a box from, so the board is looked for in box
    // 0.
    if (c.MovementType() == MovementKind::kNone)
        return Board(board, 0, session, false);
    int section = 0;
    int within = 0;
    c.SplitOutSectionAndNumber(competitorNumber, currentSession_, section, within);
    const MovementPtr movement = c.GetMovement(section, session);
    if (!movement)
        return nullptr;
    return Board(board, movement->BoxPlayedBy(within, ew), session, false);
}

void cResult::DeleteBoard(int board, int box, bool allSessions)
{
    // Each session's copy has its own key, so removing a board from the whole event takes one
    // removal per session.
    if (allSessions) {
        for (int s = 1; s <= competition().NumberOfSessions(); ++s)
            AllBoards->remove(BoardKey(board, box, s));
    } else {
        AllBoards->remove(BoardKey(board, box, currentSession_));
    }
    MarkChanged();
}

// Session -1 means every session here. Unlike in Board, 0 is not translated to the session in
// view; it is compared as it stands.
void cResult::DeleteAllResultsFor(int competitorNumber, bool ew, int session)
{
    for (const BoardPtr& b : *AllBoards)
        if (session == -1 || b->SessionNo() == session)
            b->DeleteScoreFor(competitorNumber, ew);
}

// Looks only at the session in view, or at all of them when that is -1, whereas IsEmpty walks
// every board of the event.
bool cResult::GotSomeScores() const
{
    const BoardCollectionPtr boards = BoardsInSession(false, false, -1, 0);
    return std::any_of(boards->begin(), boards->end(), [](const BoardPtr& b) { return b->ScoreLines(0) > 0; });
}

std::vector<std::pair<int, int>> cResult::MaxBoardNos(int session) const
{
    if (session == 0)
        session = currentSession_;
    // Boxes are listed in the order they are first met, not by number. Boards 3 in box 0, 7 in box
    // 1 and 5 in box 0 give (0, 5) and (1, 7).
    std::vector<std::pair<int, int>> highest;
    for (const BoardPtr& entry : *AllBoards) {
        if (entry->SessionNo() != session || !entry->WasPlayedInSection(0))
            continue;
        const int box = entry->boxNo();
        auto it = std::find_if(highest.begin(), highest.end(), [box](const auto& p) { return p.first == box; });
        if (it == highest.end())
            highest.emplace_back(box, entry->boardNo());
        else
            it->second = std::max(it->second, entry->boardNo());
    }
    return highest;
}

bool cResult::RoundAggregateAverages() const
{
    return services_.registry
           && (GetTypeOptions(*services_.registry, CurrentCompType()) & kRoundAggregateAverages) != 0;
}

// Adjustments count as content even without a score line; names count only when checkNames is set.
bool cResult::IsEmpty(bool checkNames) const
{
    for (const BoardPtr& b : *AllBoards)
        if (b->ScoreLines(0) > 0)
            return false;
    if (services_.adjustments && services_.adjustments->Count() > 0)
        return false;
    return !(checkNames && AnyNamedCompetitors());
}

bool cResult::IncludesWeightedScores(int session) const
{
    return std::any_of(AllBoards->begin(), AllBoards->end(), [session](const BoardPtr& b) {
        return (session == -1 || b->SessionNo() == session) && b->ContainsWeightedScores();
    });
}

void cResult::CheckValidFor(int exportTarget) const
{
    for (const BoardPtr& b : *AllBoards)
        b->CheckValidFor(exportTarget);
}

std::unique_ptr<cIntegerList> cResult::GetExtraBoxes() const
{
    auto boxes = std::make_unique<cIntegerList>();
    AddExtraBoxes(*boxes);
    return boxes;
}

// Box 0 is not an extra box. Add is called once per board, so the same box number is offered many
// times.
void cResult::AddExtraBoxes(cIntegerList& boxes) const
{
    for (const BoardPtr& b : *AllBoards)
        if (b->boxNo() != 0)
            boxes.Add(static_cast<qint16>(b->boxNo()));
}

// Appends to both lists without clearing them, and answers from the sessions list, so the caller
// should pass in empty ones.
bool cResult::CheckAwardBoards(std::vector<BoardPtr>& boards, cIntegerList& sessions) const
{
    for (const BoardPtr& b : *AllBoards) {
        if (b->AnyAwards()) {
            boards.push_back(b);
            sessions.Add(static_cast<qint16>(b->SessionNo()));
        }
    }
    return !sessions.IsEmpty();
}

// ---- Score-line order ------------------------------------------------------------

void cResult::SetSortOrder(int order)
{
    // Leaving early spares re-sorting every board of every session, and keeps an unchanged order
    // from marking the file changed.
    if (order == sortOrder_)
        return;
    sortOrder_ = order;
    if (services_.window)
        services_.window->ShowScoreSortByPair(order == 0);
    for (const BoardPtr& b : *AllBoards)
        b->SortScores(order);
    if (GotSomeScores())
        MarkChanged();
}

void cResult::SetDefaultSortOrder()
{
    const QString stored = GetTypeSettingString(*services_.registry, CurrentCompType(), kSortSetting,
                                                QStringLiteral("North"), QString(), QString(), QString(), QString());
    // Any stored text other than "Entry" means order 0, so a missing or unknown setting falls back
    // to sorting by pair.
    SetSortOrder(stored == QStringLiteral("Entry") ? 1 : 0);
}

void cResult::ToggleSortOrder(bool save)
{
    SetSortOrder(sortOrder_ == 1 ? 0 : 1);
    // The results file holds the order, whether the session shown has scores yet or not.
    MarkChanged();
    if (save)
        SaveSortOrderAsDefaultInRegistry();
}

void cResult::SaveSortOrderAsDefaultInRegistry()
{
    SetTypeSettingString(*services_.registry, CurrentCompType(), kSortSetting,
                         sortOrder_ == 1 ? QStringLiteral("Entry") : QStringLiteral("North"));
}

// ---- Options ---------------------------------------------------------------------

void cResult::SetIMPCalculationMethod(int method)
{
    // Under match points this is 0 whatever method number is still stored, so the comparison is
    // with the method in force.
    const int current = IMPCalculationMethod();
    // Names alone already count as content here. With content, going from method 2 to 3 passes,
    // while 2 to 5 and 5 to 2 both raise, since 5 is the teams method. Setting the same method
    // again is accepted.
    if (method != current && !IsEmpty(true)) {
        if (method == 5)
            throw Error::User(kResultSource, QStringLiteral("Cannot switch to teams scoring"));
        if (current == 5)
            throw Error::User(kResultSource,
                              QStringLiteral("Cannot change IMP scoring method for a teams competition"));
    }
    PrivilegedSetImpCalculationMethod(method);
}

// Sets the scoring and the method number together, so 0 is match points and anything else is IMPs.
// It makes no check, tells no notifier and does not mark the file changed, unlike SetScoring.
void cResult::PrivilegedSetImpCalculationMethod(int method)
{
    scoring_ = method != 0 ? ScoringMethod::kImps : ScoringMethod::kMatchPoints;
    impMethod_ = method;
}

void cResult::SetScoring(ScoringMethod scoring)
{
    // Stored before the signal, so a directly connected receiver reads the new method. impMethod_
    // is left alone: IMPCalculationMethod gives 0 under match points and the old number again
    // after a return to IMPs.
    scoring_ = scoring;
    if (services_.notifier)
        emit services_.notifier->scoringMethodChanged();
    MarkChanged();
}

void cResult::SetSwissAvoidRematches(bool value)
{
    if (value == swissAvoidRematches_)
        return;
    swissAvoidRematches_ = value;
    cCompTypeRegSettings settings(*services_.registry, CurrentCompType());
    // Switched on before the option is written, so that it applies to that write.
    settings.WriteThroughUpdates = true;
    settings.ExtendedOption(QStringLiteral("SA"), value);
}

// ---- Competitor pools ------------------------------------------------------------

namespace {

// The number of a pool key "N<number>S0" (upper case, as stored); none for any other key.
std::optional<int> PoolKeyNumber(const QString& key)
{
    // The length test demands at least one character between the letters: "NS0" fails, while
    // "N12S0" passes "12" on to the conversion.
    bool ok = key.size() > 3 && key.startsWith(u'N') && key.endsWith(QStringLiteral("S0"));
    const int number = ok ? QStringView(key).mid(1, key.size() - 3).toInt(&ok) : 0;
    // The upper bound is that of the 16-bit competitor number, and it also keeps the index's
    // table, which has one slot per number, to 32768 entries.
    if (!ok || number < 0 || number > 32767)
        return std::nullopt;
    return number;
}

}  // namespace

// Keeps two tables per pool, number to position and position to number. The answer is a position,
// -1 for a number surely absent, or no value when some key has another form and the caller must
// search by key.
std::optional<int> cResult::PoolPosition(const CompetitorPool& pool, int sectionAndNumber) const
{
    PoolIndex& index = poolIndex_[&pool == &eastWest_ ? 1 : 0];
    if (index.pool != &pool || index.generation != pool.generation()) {
        // One competitor added (as reading a file makes them, at the end or in
        // number order) is taken in; any other change rebuilds the index.
        const int at = pool.lastInsert();
        if (index.pool == &pool && index.usable && index.generation + 1 == pool.generation()
            && index.count + 1 == pool.size() && at >= 0) {
            const std::optional<int> number = PoolKeyNumber(pool.keyAt(at));
            index.usable = number.has_value();
            if (number) {
                index.numbers.insert(index.numbers.begin() + at, *number);
                if (*number >= static_cast<int>(index.positions.size()))
                    index.positions.resize(static_cast<size_t>(*number) + 1, -1);
                // Everything from the insertion point on has moved up by one. Adding 2 at position
                // 1 to the numbers 1, 3 gives 1, 2, 3, so the positions of both 2 and 3 are
                // rewritten.
                for (size_t i = static_cast<size_t>(at); i < index.numbers.size(); ++i)
                    index.positions[static_cast<size_t>(index.numbers[i])] = static_cast<int>(i);
            }
        } else {
            index.pool = &pool;
            index.positions.clear();
            index.numbers.clear();
            index.usable = true;
            for (int i = 0; i < pool.size() && index.usable; ++i) {
                const std::optional<int> number = PoolKeyNumber(pool.keyAt(i));
                index.usable = number.has_value();
                if (!number)
                    break;
                if (*number >= static_cast<int>(index.positions.size()))
                    index.positions.resize(static_cast<size_t>(*number) + 1, -1);
                index.positions[static_cast<size_t>(*number)] = i;
                index.numbers.push_back(*number);
            }
        }
        // Recorded even when the index is unusable, so such a pool is not scanned again on every
        // lookup, only after its next change.
        index.generation = pool.generation();
        index.count = pool.size();
    }
    if (!index.usable)
        return std::nullopt;
    if (sectionAndNumber < 0 || sectionAndNumber >= static_cast<int>(index.positions.size()))
        return -1;
    return index.positions[static_cast<size_t>(sectionAndNumber)];
}

void cResult::UpdateScoreCardLookedUp(int competitorNumber, bool ew, int board, qint16 code, const ExactPoints& points,
                                      int opponent, int pole)
{
    // This resolves to the overload that searches the pool, not the one taking cards. That one
    // comes here when it holds no card, so the call cannot go round in a circle.
    UpdateScoreCard(competitorNumber, ew, board, code, points, opponent, 0, 0, pole);
}

cScoreCards cResult::SessionScoreCards()
{
    cScoreCards cards;
    cards.results_ = this;
    cards.teams_ = competition().IsTeams();
    const int session = currentSession_;
    // Side 1 is East-West. Outside a forced Mitchell GetPool returns the North-South pool for
    // both, so the two sides are filled alike and either flag finds the competitor.
    for (size_t s = 0; s < cards.sides_.size(); ++s) {
        const CompetitorPool& pool = GetPool(s == 1);
        const PoolIndex& index = poolIndex_[&pool == &eastWest_ ? 1 : 0];
        // The lookup of number 0 is made only to refresh the index; its answer matters just for
        // telling whether the index is usable.
        if (!PoolPosition(pool, 0) || index.pool != &pool || index.generation != pool.generation())
            continue;  // no number index: every card the long way
        cScoreCards::Side& side = cards.sides_[s];
        // A bare pointer into the index's own storage: a rebuild or growth of the index may leave
        // it dangling, so the cards must not outlive a change of the pool.
        side.positions = index.positions.data();
        side.positionCount = index.positions.size();
        side.records.assign(static_cast<size_t>(pool.size()), nullptr);
        // A competitor the index finds under the number it holds, as FindCompetitor
        // takes it, with a record of the session.
        for (size_t i = 0; i < side.records.size(); ++i) {
            cCompetitor* c = pool.items()[i].get();
            if (c && c->SectionAndNumber == index.numbers[i] && session >= 1
                && session < static_cast<int>(c->SessionScores.size()))
                side.records[i] = &c->SessionScores[static_cast<size_t>(session)];
        }
    }
    return cards;
}

CompetitorPtr cResult::GetCompetitor(int sectionAndNumber, bool ew) const
{
    const CompetitorPool& pool = GetPool(ew);
    if (const CompetitorPtr* found = IndexedCompetitor(pool, sectionAndNumber))
        return *found;
    return pool.find(PoolKey(sectionAndNumber));
}

// The pointer is not a share: it is good only while something else, normally the pool, keeps the
// competitor.
cCompetitor* cResult::FindCompetitorByKey(const CompetitorPool& pool, int sectionAndNumber) const
{
    if (const CompetitorPtr* found = IndexedCompetitor(pool, sectionAndNumber))
        return found->get();
    return pool.find(PoolKey(sectionAndNumber)).get();
}

const CompetitorPtr* cResult::IndexedCompetitor(const CompetitorPool& pool, int sectionAndNumber) const
{
    // The index answers the common case; anything it cannot vouch for is looked up
    // by key.
    if (const std::optional<int> position = PoolPosition(pool, sectionAndNumber); position && *position >= 0) {
        const CompetitorPtr& found = pool.items()[static_cast<size_t>(*position)];
        // The index knows only the pool's keys. A competitor renumbered while still filed under
        // its old key is caught here and left to the keyed search.
        if (found && found->SectionAndNumber == sectionAndNumber)
            return &found;
    }
    return nullptr;
}

CompetitorPtr cResult::MakeSureCompetitorExists(int sectionAndNumber, bool ew)
{
    // Number 0 stands for no competitor, so none is made for it.
    if (sectionAndNumber == 0)
        return nullptr;
    if (CompetitorPtr found = GetCompetitor(sectionAndNumber, ew))
        return found;
    CompetitorPool& pool = GetPool(ew);
    auto made = std::make_shared<cCompetitor>(*this);
    // Number and side are set before the competitor joins the pool, so no lookup meets it half
    // made.
    made->SectionAndNumber = ToInt16(sectionAndNumber, kResultSource);
    made->IsEW = ew;
    made->AddToPool(pool);
    return made;
}

// Returns one above the highest matching number and does not fill gaps: with a first number of 1
// and 1, 2 and 5 taken, the answer is 6. One pass in any order is enough because the candidate
// only rises.
cCompetitorID cResult::NextAvailableCompId(int section, bool ew) const
{
    const cCompetition& c = competition();
    int candidate = c.MakeSectionAndNumber(section, 1);
    for (const CompetitorPtr& comp : GetPool(ew)) {
        // Sides separate numbers only in a forced Mitchell; otherwise every competitor of the pool
        // counts.
        const bool sameSide = comp->GetID().EW() == ew || !c.ForcedMitchell();
        const bool sameSection = c.UniqueNumbersAcrossSections() || comp->SectionNo(currentSession_) == section;
        if (sameSide && sameSection && comp->SectionAndNumber >= candidate)
            candidate = comp->SectionAndNumber + 1;
    }
    return cCompetitorID(candidate, ew, c.ForcedMitchell());
}

bool cResult::IsInvolved(int sectionAndNumber, bool ew) const
{
    const cCompetition& c = competition();
    // Outside a forced Mitchell the side carries no meaning, so both values must give the same
    // answer.
    if (!c.ForcedMitchell())
        ew = false;
    const int section = c.GetPlayersSection(sectionAndNumber, currentSession_);
    for (int s = 1; s <= c.NumberOfSessions(); ++s) {
        // The number of sections may differ between sessions; a session without this section is
        // passed over, not taken as a no.
        if (section < 1 || section > c.NumberOfSections(static_cast<qint16>(s)))
            continue;
        const MovementPtr movement = c.GetMovement(section, s);
        if (movement && movement->InvolvesCompetitor(sectionAndNumber, ew))
            return true;
    }
    // A competitor in no movement still counts if it has an ID or has played, which keeps
    // DeleteNonExistentCompetitors from dropping identified players or results.
    const CompetitorPtr comp = GetCompetitor(sectionAndNumber, ew);
    return comp && (comp->HasID() || comp->HasPlayed(currentSession_, true));
}

void cResult::DeleteNonExistentCompetitors()
{
    for (CompetitorPool* pool : {&northSouth_, &eastWest_}) {
        // Walks a copy, since RemoveFromPool changes the pool's list during the loop. The copied
        // shares also keep each competitor alive until its removal is done.
        const std::vector<CompetitorPtr> members = pool->items();
        for (const CompetitorPtr& comp : members)
            if (!IsInvolved(comp->SectionAndNumber, comp->IsEW))
                comp->RemoveFromPool(*pool);
    }
}

void cResult::DropUnusedEastWestCompetitors()
{
    const std::vector<CompetitorPtr> members = eastWest_.items();
    for (const CompetitorPtr& comp : members) {
        bool played = true;
        try {
            played = comp->HasPlayed(-1, true);
        } catch (const Error&) {
            played = false;  // no record for some session: never scored there
        }
        // Either an ID or a result is enough to keep the record.
        if (!comp->HasID() && !played)
            comp->RemoveFromPool(eastWest_);
    }
}

void cResult::SettleCompetitorSides()
{
    // When both sides share one pool, membership of that pool says nothing about the side, so the
    // flags are left as they are.
    if (!competition().ForcedMitchell())
        return;
    for (const CompetitorPtr& comp : northSouth_)
        comp->IsEW = false;
    for (const CompetitorPtr& comp : eastWest_)
        comp->IsEW = true;
}

bool cResult::AnyNamedCompetitors() const
{
    for (const CompetitorPool* pool : {&northSouth_, &eastWest_})
        for (const CompetitorPtr& comp : *pool)
            if (!comp->Name(false, false, false).isEmpty())
                return true;
    return false;
}

int cResult::PlayedCompetitorCount() const
{
    // Walks both pools directly rather than through GetPool, so records still in the East-West
    // pool are counted even when the sides are numbered together.
    int count = 0;
    for (const CompetitorPool* pool : {&northSouth_, &eastWest_})
        for (const CompetitorPtr& comp : *pool)
            if (comp->HasPlayed(-1, true))
                ++count;
    return count;
}

std::vector<int> cResult::NorthSouthCompetitorNumbers() const
{
    // Numbers come in pool order. Outside a forced Mitchell GetPool sends both sides to this pool,
    // so the list is not limited to North-South pairs.
    std::vector<int> numbers;
    for (const CompetitorPtr& comp : northSouth_)
        numbers.push_back(comp->SectionAndNumber);
    return numbers;
}

}  // namespace qm
