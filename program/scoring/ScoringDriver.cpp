/*
 * Scores an event from its first session up to the current one: boards, adjustments, the seventy
 * per cent rule, rankings, match counts and master points, in that order. ScoreUp moves the
 * result's current session along, and the other steps read it from there rather than being told.
 * Each step leaves its figures in the competitors or the session's scoring information for the
 * next, so resetting comes before scoring and percentages come before rankings. Boards and counts
 * gathered in one session are kept for later ones and thrown away when a new run starts. Problems
 * become anomalies, and the list is cleared at each session, so it ends up describing the last
 * one.
 */
#include "program/scoring/ScoringDriver.h"

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/competition/Team.h"
#include "program/foundation/Anomalies.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/Text.h"
#include "program/foundation/Trace.h"
#include "program/foundation/TypeOptions.h"
#include "program/foundation/TypeOptionBits.h"
#include "program/scoring/Adjustments.h"
#include "program/scoring/Board.h"
#include "program/scoring/BoardIndex.h"
#include "program/scoring/ExpectedResult.h"
#include "program/scoring/MasterPointRun.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoringNeighbours.h"

#include <algorithm>
#include <set>

namespace qm {

namespace {
const QString kScoringDriverSource = QStringLiteral("cResult");

QString TrueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
}  // namespace

// r_ and env_ are bound through s_, not through the parameter, which has been moved from by then.
// s_ must therefore be declared ahead of both in the class.
cScoringDriver::cScoringDriver(ScoringDriverServices services) : s_(std::move(services)), r_(*s_.results), env_(*s_.env)
{}

// Without an anomalies list the message is dropped, so callers need no test of their own.
void cScoringDriver::AddAnomaly(const QString& text, int seriousness) const
{
    if (Anomalies* anomalies = r_.services().anomalies)
        anomalies->AddItem(text, static_cast<qint16>(seriousness));
}

// Lets loops skip building trace text that nobody would receive. TraceLine makes its own test, so
// single calls need no guard.
bool cScoringDriver::Tracing() const
{
    return r_.services().trace != nullptr;
}

void cScoringDriver::TraceLine(const QString& text) const
{
    if (const Trace* trace = r_.services().trace)
        trace->TraceLine(text);
}

bool cScoringDriver::Teams() const
{
    return r_.competition().IsTeams();
}

// Used as a yes or no: the result is the one option bit, or 0 when there is no registry to ask.
// The settings looked up are those of teams scored by IMPs.
int cScoringDriver::BoardsRankOption() const
{
    if (!r_.services().registry)
        return 0;
    const CompType teams{BasicScoring::kTeamsImps, r_.competition().Individual()};
    return cCompTypeRegSettings(*r_.services().registry, teams).GetOptions() & kRankTeamsOnVps;
}

// ---- The run ------------------------------------------------------------------------

bool cScoringDriver::ScoreUp()
{
    cCompetition& c = r_.competition();
    // The session that is current on entry marks the end of the run, so later sessions are not
    // scored. It is put back on both ways out, because the loop below changes it.
    const int lastSession = r_.CurrentSession();
    if (ScoringDesk* desk = env_.desk; desk && desk->ExpectedResultList()) {
        // The session the results are expected in, which need not be the one shown.
        const int expectedSession = desk->ExpectedResultList()->Session();
        cBoardIndex index(env_);
        for (cBoard* board = index.BOF(expectedSession >= 1 ? expectedSession : lastSession, false, 0, 0, 0, false);
             !index.AtEOF(); board = index.NextBoard())
            if (board)
                board->NoteExpectedResults();
        if (s_.trickpost && s_.trickpost->TrickpostMode())
            s_.trickpost->WriteCompetitionStateFile(false);
    }
    if (Tracing())
        TraceLine(QStringLiteral("cResult::ScoreUp session=") + QString::number(lastSession));
    // Cleared once for the run, not for each session. PlaceInList hands its address to the
    // ranking, so a tie settled in an earlier session still shows at the end.
    r_.SomeRankedOnHeadToHead = false;
    BasicScoring basic = BasicScoring::kMatchPoints;
    switch (r_.Scoring()) {
    case ScoringMethod::kAggregate:
        basic = BasicScoring::kAggregate;
        break;
    case ScoringMethod::kImps:
        // Method 5 marks IMPs scored as teams, and the stored option then chooses between IMPs and
        // victory points. Any other IMP method is scored as pairs.
        basic = r_.IMPCalculationMethod() != 5
                    ? BasicScoring::kPairsImps
                    : (BoardsRankOption() ? BasicScoring::kTeamsVps : BasicScoring::kTeamsImps);
        break;
    default:
        basic = BasicScoring::kMatchPoints;
        break;
    }
    r_.SetBasicScoringMethod(basic);
    // Null for an event without strata, which the ranking steps take as their sign to skip strata
    // altogether.
    strata_ = c.Stratified() && s_.makeStrata ? s_.makeStrata() : nullptr;
    r_.ResetSessionScoringInfo(lastSession);
    r_.Passes70PercentRule = true;
    boardsBySession_ = {};
    // Set after the index is emptied. IndexedSessionBoards reads it to size the index and to
    // decide whether one is worth making.
    boardsBySession_.lastSession = lastSession;
    boardsToDate_.clear();

    bool result = false;
    try {
        // Earlier sessions are scored again each time because the standings to date build on them.
        // The result is overwritten on each pass, so the caller learns only whether the last
        // session was scored.
        for (int session = 1; session <= lastSession; ++session) {
            r_.SetCurrentSession(session);
            result = ScoreUpSession(session == lastSession);
            // Has to follow the session's scoring, since it counts boards from the records that
            // scoring fills. The last session needs no count because nothing comes after it in
            // this run.
            if (session < lastSession)
                CountBoardsPlayed(session);
        }
    } catch (...) {
        // A failure part way would otherwise leave the event standing on an earlier session than
        // the user had chosen.
        r_.SetCurrentSession(lastSession);
        throw;
    }
    r_.SetCurrentSession(lastSession);

    if (strata_) {
        // SetRankings adds to these counts only in the event's last session, so they mean
        // something once that session has been ranked.
        std::vector<int> used;
        for (int k = 1; k <= strata_->MaxStratum(); ++k)
            if (strata_->CompsInStratum(k) > 0)
                used.push_back(k);
        if (used.size() == 1)
            AddAnomaly(QStringLiteral("All competitors are in the same stratum (")
                           + strata_->StratumDescription(used.front()) + u')',
                       20);
    }
    if (s_.trickpost && s_.trickpost->TrickpostMode()) {
        s_.trickpost->WriteUnpublishedBoardResults();
        s_.trickpost->WriteRankingFile();
    }
    return result;
}

std::vector<const CompetitorPool*> cScoringDriver::Pools() const
{
    // East-West's pool is a pool of its own only in a forced Mitchell; otherwise it is
    // North-South's, whose competitors are visited once.
    std::vector<const CompetitorPool*> pools{&r_.GetPool(false)};
    if (&r_.GetPool(true) != pools.front())
        pools.push_back(&r_.GetPool(true));
    return pools;
}

bool cScoringDriver::Scorable() const
{
    return r_.Scorable();
}

// Null tells the caller to walk the whole container instead. That happens with no boards, in a run
// of one session, or for a session outside the index.
const std::vector<ResultBoard*>* cScoringDriver::IndexedSessionBoards(int session)
{
    const BoardCollectionPtr& all = env_.results->AllBoards;
    BoardsBySession& index = boardsBySession_;
    // A run of one session walks its boards once either way.
    if (!all || index.lastSession <= 1)
        return nullptr;
    if (index.boards != all || index.generation != all->generation()) {
        // Made in one walk for the sessions of the run; made again only when a board
        // has come or gone since.
        index.boards = all;
        index.generation = all->generation();
        // One slot more than there are sessions lets the session number serve as the index: a run
        // of three gets slots 0 to 3, with 0 left empty. Boards of sessions after the run are not
        // listed.
        index.sessions.assign(static_cast<size_t>(index.lastSession) + 1, {});
        for (const BoardPtr& entry : *all) {
            const int s = entry->SessionNo();
            if (s >= 1 && s < static_cast<int>(index.sessions.size()))
                index.sessions[static_cast<size_t>(s)].push_back(entry.get());
        }
    }
    if (session < 1 || session >= static_cast<int>(index.sessions.size()))
        return nullptr;
    return &index.sessions[static_cast<size_t>(session)];
}

std::vector<cBoard*> cScoringDriver::SessionBoards(int minLines)
{
    // The boards a board index walks, in its order (box, then board number): every
    // board of the session in one of its boxes, up to the box's highest board with a
    // line, with at least minLines lines. Found in one pass over the container rather
    // than a look-up per board number of every box.
    const int session = r_.CurrentSession();
    const int filter = r_.SectionFilter;
    // The boxes of the competition's own container take in the box of every board it
    // holds: only boards of another container can lie outside them.
    const cCompetition& competition = r_.competition();
    const bool anyBox = competition.Results() == env_.results;
    const cIntegerList boxes = anyBox ? cIntegerList() : competition.BoxNos(session, true);
    struct Candidate {
        int box;
        int number;
        ResultBoard* entry;
    };
    std::vector<Candidate> candidates;
    int lastBox = 0;
    // lastBox and lastBoxIn are a remembered question and its answer, so they must start as a true
    // pair. Boards of the same box in a row then cost one look-up between them.
    bool lastBoxIn = anyBox || boxes.Contains(0);
    // Over the session's entries when the run has them indexed, over all else.
    const auto collect = [&](const auto& entries) {
        for (const auto& held : entries) {
            ResultBoard& entry = *held;
            if (entry.SessionNo() != session || entry.boardNo() < 1)
                continue;
            const int box = entry.boxNo();
            if (box != lastBox) {
                lastBox = box;
                lastBoxIn = anyBox || boxes.Contains(static_cast<qint16>(box));
            }
            if (lastBoxIn)
                candidates.push_back(Candidate{box, entry.boardNo(), &entry});
        }
    };
    if (const std::vector<ResultBoard*>* indexed = IndexedSessionBoards(session)) {
        candidates.reserve(indexed->size());
        collect(*indexed);
    } else {
        candidates.reserve(static_cast<size_t>(env_.results->AllBoards->size()));
        collect(*env_.results->AllBoards);
    }
    // Boards are mostly made in order: sorting is then only a check.
    const auto before = [](const Candidate& a, const Candidate& b) {
        return a.box != b.box ? a.box < b.box : a.number < b.number;
    };
    if (!std::is_sorted(candidates.begin(), candidates.end(), before))
        std::sort(candidates.begin(), candidates.end(), before);
    std::vector<cBoard*> boards;
    boards.reserve(candidates.size());
    // Takes the sorted candidates one box at a time, and end marks the first board of the next
    // box.
    for (auto box = candidates.begin(); box != candidates.end();) {
        const auto end = std::find_if(box, candidates.end(), [&](const Candidate& c) { return c.box != box->box; });
        // Boards are in number order, so the last one with a line in any section sets the limit.
        // If board 5 is the last one with a line, board 6 is left out, while an unplayed board 3
        // stays in unless minLines asks for more.
        int highest = 0;
        for (auto it = box; it != end; ++it)
            if (it->entry->WasPlayedInSection(0))
                highest = it->number;
        for (auto it = box; it != end && it->number <= highest; ++it) {
            cBoard& board = BoardOf(*it->entry);
            // The limit above looks at all sections, but this count keeps to the section filter. A
            // board played only elsewhere can raise the limit and still be left out here.
            if (minLines < 1 || board.ScoreLines(filter) >= minLines)
                boards.push_back(&board);
        }
        box = end;
    }
    return boards;
}

// Returns whether at least one board was scored. The two early returns leave the session without
// rankings, match counts or master points.
bool cScoringDriver::ScoreUpSession(bool isLastSession)
{
    cCompetition& c = r_.competition();
    const int session = r_.CurrentSession();
    const int filter = r_.SectionFilter;
    if (Tracing())
        TraceLine(QStringLiteral("cResult::ScoreUpSession Session=") + QString::number(session)
                  + QStringLiteral(", last=") + TrueFalse(isLastSession));
    // Each session starts with an empty list, which is why the checks on a session have to run
    // after this point.
    if (Anomalies* anomalies = r_.services().anomalies)
        anomalies->Clear();

    TraceLine(QStringLiteral("cResult::ScoreUpSession Bof board index"));
    const std::vector<cBoard*> boards = BoardsToScore();
    if (boards.empty())
        return false;
    // Must come before the boards are scored, as the scores are posted into the records this
    // clears.
    ResetCompetitors(boards);
    const BoardLineCounts counts = CountBoardLines(boards);
    // A board can have several lines and still have been played only once, so boards that passed
    // BoardsToScore may all fail this test.
    if (counts.mostPlayed == 0) {
        AddAnomaly(QStringLiteral("No boards with more than one score."), 40);
        return false;
    }
    // Two points for each other result on the board: 8 results give a top of 14. The ACBL scale
    // gives one point each and halves it to 7.
    int top = 2 * counts.mostPlayed - 2;
    if (c.ACBLPairsScoring)
        top /= 2;
    r_.SetTopForSession(session, top);

    SessionBoardsScored walk = ScoreBoards(boards, top, counts);
    ApplyAdjustments(top);
    // Also works out each competitor's own percentage, which the averages filled in just below
    // depend on.
    ApplyTheSeventyPercentRule(walk.scored, top);
    // Neither the adjustments, the rankings nor the master points change a line's score.
    for (cBoard* board : walk.withAverages) {
        board->UpdateSpecialPercentages(filter);
        walk.fractional = walk.fractional || board->IncludesFractionalScores();
    }

    // Must stand before the rankings, which read the flag to decide between one list and two.
    SetMitchellFlag();

    TraceLine(QStringLiteral("cResult::ScoreUpSession Setting rankings"));
    SetRankings(isLastSession, 3);
    TraceLine(QStringLiteral("Count Matches Won"));
    CountMatchesWon();
    TraceLine(QStringLiteral("Masterpoints"));
    CalculateMasterPoints();
    TraceLine(QStringLiteral("cResult::ScoreUpSession Create anomalies list"));

    // Written last, when the boards that waited for averages have been looked at for fractions
    // too.
    SessionScoringInfo& info = r_.SessionInfo(session);
    info.IncludesFractionalScores = walk.fractional;
    TraceLine(QStringLiteral("cResult::ScoreUpSession Checking everyone played the same"));
    info.AllPlayedTheSame = r_.CheckAllPlayedTheSame(false);
    info.Scored = walk.scored.allScored > 0;
    TraceLine(QStringLiteral("cResult::ScoreUpSession Exit"));
    return info.Scored;
}

std::vector<cBoard*> cScoringDriver::BoardsToScore()
{
    // Boards with a single score are neither scored nor checked; say so. The boards
    // kept close up in place.
    std::vector<cBoard*> boards = SessionBoards(1);
    const bool withScores = !boards.empty();
    size_t kept = 0;
    for (cBoard* board : boards) {
        // Lines are counted under the section filter, so a board with more scores in other
        // sections can still be reported here.
        if (board->ScoreLines(r_.SectionFilter) == 1)
            AddAnomaly(QStringLiteral("Only one score on board ") + QString::number(board->boardNo), 30);
        else
            boards[kept++] = board;
    }
    boards.resize(kept);
    // Said only when some board had a score. A session with no results yet stays quiet.
    if (boards.empty() && withScores)
        AddAnomaly(QStringLiteral("No boards with more than one score."), 40);
    return boards;
}

void cScoringDriver::ResetCompetitors(const std::vector<cBoard*>& boards) const
{
    int highestBoard = 0;
    const bool tracing = Tracing();
    for (const cBoard* board : boards) {
        if (tracing)
            TraceLine(QStringLiteral("cResult::ScoreUpSession Found board ") + QString::number(board->boardNo));
        // The highest number over all boxes is handed to each competitor's Reset, so one figure
        // covers the whole session.
        highestBoard = std::max<int>(highestBoard, board->boardNo);
    }
    for (const CompetitorPool* pool : Pools())
        for (const CompetitorPtr& competitor : *pool)
            competitor->Reset(highestBoard);
}

cScoringDriver::BoardLineCounts cScoringDriver::CountBoardLines(const std::vector<cBoard*>& boards) const
{
    const int filter = r_.SectionFilter;
    BoardLineCounts counts;
    for (const cBoard* board : boards) {
        const int played = board->TimesPlayed(filter);
        // Boards played once or not at all are kept out of the figures. Otherwise a board barely
        // begun would always count as the one with the fewest scores.
        if (played <= 1)
            continue;
        counts.mostPlayed = std::max(counts.mostPlayed, played);
        counts.highestPlayedTwice = std::max<int>(counts.highestPlayedTwice, board->boardNo);
        const int lines = board->ScoreLines(filter);
        if (lines > counts.mostLines) {
            counts.mostLines = lines;
            counts.mostLinesBoard = board->boardNo;
        }
        // Board 0 means that no board has been taken yet. Strict comparisons keep the first board
        // of equals: 8, 8 and 6 lines on boards 1, 2 and 3 give most 8 on board 1 and fewest 6 on
        // board 3.
        if (counts.fewestLinesBoard == 0 || lines < counts.fewestLines) {
            counts.fewestLines = lines;
            counts.fewestLinesBoard = board->boardNo;
        }
    }
    return counts;
}

// Does all the work on one board before going to the next, and gathers what later steps need: how
// many boards were scored by section, which await averages, and whether fractions occur.
cScoringDriver::SessionBoardsScored cScoringDriver::ScoreBoards(const std::vector<cBoard*>& boards, int top,
                                                                const BoardLineCounts& counts)
{
    cCompetition& c = r_.competition();
    const int session = r_.CurrentSession();
    const int filter = r_.SectionFilter;
    const int boardsPerSet = c.DefaultBoardsPerSet();
    const bool noMovement = c.MovementType() == MovementKind::kNone;
    const cSectionsByBox sectionsByBox(env_, session);
    bool missingExpected = false;
    SessionBoardsScored walk(c.NumberOfSections(static_cast<qint16>(session)));
    // Averages get their points once the competitors' own percentages are known; the
    // other boards' lines are final once scored.
    const bool matchPoints = r_.Scoring() == ScoringMethod::kMatchPoints;
    int linesOnPrevious = 0;
    int setFirst = 0;
    // An end of -1 lets the first board checked open a set.
    int setLast = -1;
    // Everything asked of a board's lines is asked while they are at hand: a large
    // field's lines do not stay in the cache from one walk over them to the next. Their
    // sections are counted once, for the scored boards and for the missing results.
    cBoard::LinesBySection linesBySection;
    // Scoring the boards adds no competitor and sizes no record: the cards found now
    // serve them all.
    const cScoreCards cards = env_.results->SessionScoreCards();
    for (size_t k = 0; k < boards.size(); ++k) {
        cBoard* board = boards[k];
        // The lines of the boards ahead are asked for while this one is scored.
        if (k + 3 < boards.size())
            boards[k + 3]->PrefetchLineList();
        if (k + 2 < boards.size())
            boards[k + 2]->PrefetchLineStorage();
        if (k + 1 < boards.size())
            boards[k + 1]->PrefetchLines();
        // A board that was not scored is still counted by section just after, because the check
        // for missing results wants its lines as well.
        const bool scored = board->ScoreUp(top, r_.Scoring(), filter, &cards);
        board->CountLinesBySection(sectionsByBox, linesBySection);
        if (scored)
            walk.scored.Count(linesBySection.present);
        // The seats the competitors sat (match points record them with the score
        // cards); the director's adjustments do not consult them.
        if (!matchPoints)
            board->SetPlayerSeats(filter);
        // These boards do not have their final points yet, so asking them about fractions is left
        // to ScoreUpSession, after the percentages are known.
        if (matchPoints && board->AwaitsAverages())
            walk.withAverages.push_back(board);
        else
            walk.fractional = walk.fractional || board->IncludesFractionalScores();
        if (!noMovement) {
            // One missing result is enough for the message, so the check stops being made after
            // the first. With a movement the comparison with neighbouring boards is skipped.
            if (!missingExpected && !board->AllScoresPresent(0, sectionsByBox, linesBySection.counts))
                missingExpected = true;
            continue;
        }
        CheckBoard(*board, linesOnPrevious, counts.mostLines, counts.highestPlayedTwice, boardsPerSet, setFirst,
                   setLast);
        // Stored after the check, so CheckBoard sees the count of the board before and not its
        // own.
        linesOnPrevious = board->ScoreLines(filter);
    }
    if (noMovement)
        SayUnevenBoards(counts);
    else if (missingExpected)
        AddAnomaly(QStringLiteral("Not all expected scores have been entered."), 20);
    return walk;
}

// Without a movement nothing says which scores are expected: boards with fewer
// scores than others are said instead.
void cScoringDriver::SayUnevenBoards(const BoardLineCounts& counts) const
{
    if (counts.fewestLines >= counts.mostLines)
        return;
    // A gap of one score is told at a lower seriousness than a wider one: 8 against 7 gives 10,
    // while 8 against 6 gives 20.
    if (counts.mostLines - counts.fewestLines == 1)
        AddAnomaly(QStringLiteral("Max scores per board %1 (b%2), fewest %3 (b%4)")
                       .arg(counts.mostLines)
                       .arg(counts.mostLinesBoard)
                       .arg(counts.fewestLines)
                       .arg(counts.fewestLinesBoard),
                   10);
    else
        AddAnomaly(QStringLiteral("Board %1 has %2 scores whilst board %3 has only %4")
                       .arg(counts.mostLinesBoard)
                       .arg(counts.mostLines)
                       .arg(counts.fewestLinesBoard)
                       .arg(counts.fewestLines),
                   20);
}

// Warns when a board has fewer scores than the boards played alongside it. The set limits belong
// to the caller and carry over from call to call, so the boards have to be passed in their sorted
// order.
void cScoringDriver::CheckBoard(const cBoard& board, int linesOnPrevious, int mostLines, int highestPlayedTwice,
                                int boardsPerSet, int& setFirst, int& setLast)
{
    const int filter = r_.SectionFilter;
    const int n = board.boardNo;
    const int lines = board.ScoreLines(filter);
    // A board past the current set opens a new one counted from its own number. With three boards
    // to a set, board 4 gives 4 to 6.
    if (boardsPerSet > 1 && n > setLast) {
        setFirst = n;
        setLast = n + boardsPerSet - 1;
    }
    // The limits are updated before this return, since a board that needs no check can still be
    // the first of its set.
    if (lines >= mostLines || boardsPerSet == 1)
        return;
    cResult& boards = *env_.results;
    const int session = r_.CurrentSession();
    // With no set size known, a board passes when it matches the one before it or when the next
    // has no more lines than it has. After 8 lines, a board with 6 passes if the next also has 6
    // and is reported if the next has 8.
    if (boardsPerSet == 0) {
        bool passes = lines == linesOnPrevious;
        if (!passes && n < highestPlayedTwice)
            if (const cBoard* next = BoardIn(boards, n + 1, board.boxNo, session, false))
                passes = next->ScoreLines(filter) <= lines;
        if (!passes)
            AddAnomaly(QStringLiteral("Board ") + QString::number(n) + QStringLiteral(" has fewer scores than ")
                           + QStringLiteral(" neighbouring boards"),
                       30);
        return;
    }
    for (int other = setFirst; other <= setLast; ++other) {
        if (other == n)
            continue;
        const cBoard* b = BoardIn(boards, other, board.boxNo, session, false);
        // One fuller board in the set is enough, and the return keeps it to a single warning for
        // each board.
        if (b && b->ScoreLines(filter) > lines) {
            AddAnomaly(QStringLiteral("Board ") + QString::number(n) + QStringLiteral(" has fewer scores than ")
                           + QStringLiteral("others in set"),
                       30);
            return;
        }
    }
}

void cScoringDriver::ApplyAdjustments(int top)
{
    const int session = r_.CurrentSession();
    const int filter = r_.SectionFilter;
    const bool teams = Teams();
    // Teams keep their adjustments between runs, so they are cleared before being applied again.
    // This comes ahead of the test for a list, so that stale ones go even when no list is left.
    if (teams)
        for (const std::shared_ptr<CompetitionTeam>& team : TeamsToDate(session))
            team->ClearAdjustments();
    cAdjustments* list = s_.adjustments;
    if (!list)
        return;
    for (int i = 1; i <= list->Count(); ++i) {
        if (!list->IsInSection(i, filter))
            continue;
        const AdjustmentDetails details = list->GetAdjustment(i);
        // Each run applies its own session's adjustments only, so an earlier
        // session's award is not counted again in every later run.
        if (details.SessionNumber != session)
            continue;
        if (teams) {
            const std::shared_ptr<CompetitionTeam> team = TeamContaining(details.SectionAndNumber);
            // The team refuses a kind of adjustment it cannot take by returning false. A number
            // that belongs to no team is passed over without a message.
            if (team && !team->ApplyAdjustment(details.Kind, details.Amount, details.Position))
                AddAnomaly(QStringLiteral("Only final score adjustments allowed in a teams competition."), 20);
            continue;
        }
        list->ApplyAdjustment(i, top);
        // A failed adjustment is reported and the rest are still applied.
        if (!list->AppliedOK(i))
            AddAnomaly(QStringLiteral("Director Adjustment error: ") + list->ErrorString(i), 30);
    }
}

// The extra slot lets a section number serve as the index, with slot 0 unused. A negative number
// of sections counts as none.
cScoringDriver::ScoredBoardsBySection::ScoredBoardsBySection(int sections)
    : bySection(static_cast<size_t>(std::max(sections, 0)) + 1, 0)
{}

// Called once for each scored board. A board with lines in sections 1 and 2 adds one to the total
// and one to each of those sections, so the sections may add up to more than the total.
void cScoringDriver::ScoredBoardsBySection::Count(std::span<const int> sectionsWithLines)
{
    ++allScored;
    for (const int section : sectionsWithLines)
        if (section >= 1 && static_cast<size_t>(section) < bySection.size())
            ++bySection[static_cast<size_t>(section)];
}

void cScoringDriver::ApplyTheSeventyPercentRule(const ScoredBoardsBySection& scored, int top)
{
    // A competitor is held against the scored boards that hold a line of its own
    // section: with sections in separate boxes nobody could play them all.
    const cCompetition& competition = *env_.competition;
    const int session = r_.CurrentSession();
    const std::vector<int>& boardsOfSection = scored.bySection;
    const int allScored = scored.allScored;

    CompetitorPtr candidate;
    int candidatePlayed = 0;
    int candidateBoards = 0;
    auto consider = [&](const CompetitorPtr& competitor) {
        // The boards the total counts are the boards played (with a result or award).
        const int played = competitor->CalculateSpecialPercentagesAndScore(top);
        int boards = allScored;
        const int section = competition.GetPlayersSection(competitor->SectionAndNumber, session);
        // Under a section filter the scored boards are those of that section already, so the
        // overall count is the right measure.
        if (r_.SectionFilter == 0 && section >= 1 && section < static_cast<int>(boardsOfSection.size()))
            boards = boardsOfSection[static_cast<size_t>(section)];
        // Finds the lowest share of boards played without dividing. With 12 of 20 as candidate, 13
        // of 24 takes over because 13 x 20 = 260 is less than 12 x 24 = 288. Equal shares keep the
        // first one found, and competitors who played nothing are left out.
        if (played > 0 && boards > 0
            && (!candidate || qint64(played) * candidateBoards < qint64(candidatePlayed) * boards)) {
            candidate = competitor;
            candidatePlayed = played;
            candidateBoards = boards;
        }
    };
    for (const CompetitorPool* pool : Pools())
        for (const CompetitorPtr& competitor : *pool)
            consider(competitor);

    // Testing the lowest share settles it for the rest. Of 24 boards, 16 played fails and 17
    // passes. The flag is set back to true only at the start of a run, so a failure in an early
    // session stands, and a later failure replaces its details.
    if (candidate && 0.7 * candidateBoards > candidatePlayed) {
        r_.Passes70PercentRule = false;
        r_.R70Session = session;
        r_.R70TotalBoards = candidateBoards;
        r_.R70Comp = candidate;
        r_.R70CompPlayed = candidatePlayed;
    }
}

void cScoringDriver::SetMitchellFlag()
{
    const int session = r_.CurrentSession();
    // Team scores are worked out here because SetRankings lists the teams by them straight
    // afterwards.
    if (Teams())
        RankTeams();
    const bool mitchell = r_.RanksAsMitchell(session);
    r_.SetMitchell(mitchell);
    // The session's lists keep the layout they are ranked in now.
    r_.SessionInfo(session).Mitchell = mitchell;
}

// Keeps a running count so that later sessions need not add up all the earlier ones for each
// competitor. It relies on being called for each session in turn.
void cScoringDriver::CountBoardsPlayed(int session)
{
    for (const CompetitorPool* pool : Pools())
        for (const CompetitorPtr& competitor : *pool) {
            BoardsCounted& counted =
                boardsToDate_.try_emplace(competitor.get(), BoardsCounted{competitor}).first->second;
            // One that came in after the first session is counted the long way.
            if (counted.through != session - 1)
                continue;
            // As BoardsPlayedToSession counts them: sessions beyond the record hold none.
            if (session < static_cast<int>(competitor->SessionScores.size()))
                counted.boards += competitor->BoardsPlayedInSession(session);
            // Moves on even when the record has no such session, as that session simply adds no
            // boards.
            counted.through = session;
        }
}

// No value means the running count has a gap and must not be used, which is different from zero
// boards. Before the first session the answer is zero without a look-up.
std::optional<int> cScoringDriver::BoardsPlayedBefore(const cCompetitor& competitor, int session) const
{
    if (session <= 1)
        return 0;
    const auto found = boardsToDate_.find(&competitor);
    if (found == boardsToDate_.end() || found->second.through != session - 1)
        return std::nullopt;
    return found->second.boards;
}

void cScoringDriver::CalculateMasterPoints()
{
    if (!s_.masterPoints)
        return;
    // A failure here costs only the master points. It becomes an anomaly and the points are marked
    // as not valid for this session and section, while the scores and rankings stand. Exceptions
    // of other types still end the run.
    try {
        MasterPointRun(r_, *s_.masterPoints).CalculateMasterPoints();
    } catch (const Error& e) {
        AddAnomaly(e.description(), 20);
        r_.competition().SetValidMasterPointsIn(r_.CurrentSession(), r_.SectionFilter, false);
        TraceLine(QStringLiteral("Failed to calculate MPs"));
    }
}

// ---- Rankings -----------------------------------------------------------------------

void cScoringDriver::SetRankings(bool isLastSession, int which)
{
    cCompetition& c = r_.competition();
    const bool teams = Teams();
    // The number which chooses the side: 1 is North-South, 2 is East-West and 3 is everyone. A
    // Mitchell ranking of pairs is therefore made as two separate runs, and teams stay in one
    // list.
    if (r_.Mitchell() && !teams && which == 3) {
        SetRankings(isLastSession, 1);
        SetRankings(isLastSession, 2);
        return;
    }
    const int session = r_.CurrentSession();
    const bool tracing = Tracing();
    if (tracing)
        TraceLine(QStringLiteral("cResult::SetRankings(") + TrueFalse(isLastSession) + QStringLiteral(", ")
                  + QString::number(which) + u')');
    // New lists are made on each run, so a list someone still holds from an earlier run is not
    // changed under them.
    auto overall = std::make_shared<RankingPool>();
    auto overallNoTieBreak = std::make_shared<RankingPool>();
    auto sessionList = std::make_shared<RankingPool>();
    if (tracing)
        TraceLine(QStringLiteral("cResult::SetRankings: Get session info, CurrentSession=") + QString::number(session)
                  + QStringLiteral("  ") + (teams ? QStringLiteral("Teams") : QStringLiteral("Not teams"))
                  + QStringLiteral("  ") + (strata_ ? QStringLiteral("Stratified") : QStringLiteral("Not stratified")));

    // The pool's own entries, or the teams' scoring members held here: no competitor's
    // count is touched to list the candidates.
    std::vector<CompetitorPtr> members;
    std::vector<const CompetitorPtr*> candidates;
    // Teams withdrawn since an earlier session: in the standings to date, not in the
    // session's own list.
    std::set<const cCompetitor*> withdrawn;
    SessionScoringInfo& info = r_.SessionInfo(session);
    if (teams) {
        for (const std::shared_ptr<CompetitionTeam>& team : TeamsToDate(session))
            if (CompetitorPtr member = team->ScoringMember(session)) {
                // The plain pointer has to be taken before the member is moved into the vector,
                // after which member is empty.
                if (c.TeamWithdrawnBy(team->TeamNo(), session))
                    withdrawn.insert(member.get());
                members.push_back(std::move(member));
            }
        // A loop of its own, because adding to members can move its elements and leave earlier
        // addresses pointing nowhere.
        for (const CompetitorPtr& member : members)
            candidates.push_back(&member);
    } else {
        bool eastWestPool = false;
        // East-West has its own pool only in a forced Mitchell. Otherwise both sides come from one
        // pool and are told apart by the direction they played.
        if (which == 2 && c.ForcedMitchell()) {
            TraceLine(QStringLiteral("cResult::SetRankings Get EW comps"));
            eastWestPool = true;
        } else {
            TraceLine(QStringLiteral("cResult::SetRankings Get standard pool"));
        }
        const CompetitorPool& pool = r_.GetPool(eastWestPool);
        candidates.reserve(static_cast<size_t>(pool.size()));
        for (const CompetitorPtr& competitor : pool)
            candidates.push_back(&competitor);
    }
    if (which == 2) {
        info.OverallRankingEW = overall;
        info.OverallRankingNoTieBreakEW = overallNoTieBreak;
        info.SessionRankingEW = sessionList;
    } else {
        info.OverallRanking = overall;
        info.OverallRankingNoTieBreak = overallNoTieBreak;
        info.SessionRanking = sessionList;
    }

    TraceLine(QStringLiteral("cResult::SetRankings Process all competitors"));
    const bool lastOfEvent = session == c.NumberOfSessions();
    std::vector<const CompetitorPtr*> taking;
    taking.reserve(candidates.size());
    for (const CompetitorPtr* candidate : candidates) {
        const CompetitorPtr& competitor = *candidate;
        if (tracing)
            TraceLine(QStringLiteral("cResult::SetRankings Competitor ") + competitor->IDString(0));
        // Pairs are ranked only if they played this session and, in a one-sided list, sat in that
        // direction. Teams have been chosen already and skip this test.
        if (!teams && !(competitor->HasPlayed(session, true) && (which == 3 || competitor->PolesPlayed(0) == which)))
            continue;
        if (!teams) {
            // The old ranking score is cleared first. It is worked out again here only when the
            // running count of earlier boards is at hand.
            competitor->ClearRankingScore();
            if (const std::optional<int> before = BoardsPlayedBefore(*competitor, session))
                competitor->RankCurrentSession(*before);
        }
        taking.push_back(candidate);
        // Counted in the event's last session only, or each earlier session would add the same
        // competitors again. A competitor without a stratum counts in the first.
        if (lastOfEvent && strata_) {
            const int stratum = strata_->StratumOf(*competitor);
            strata_->IncrementStratumCount(stratum == 0 ? 1 : stratum, which);
        }
    }
    // Every session keeps the standings after it, which its cumulative list shows
    // once later sessions are played.
    const RankingOrder eventOrder = PlaceInList(overall.get(), overallNoTieBreak.get(), taking, false, nullptr);
    // Done between the two lists: the standings to date keep a withdrawn team and the session's
    // own list does not.
    if (!withdrawn.empty())
        std::erase_if(taking, [&](const CompetitorPtr* competitor) { return withdrawn.contains(competitor->get()); });
    PlaceInList(sessionList.get(), nullptr, taking, true, &eventOrder);

    if (strata_) {
        // The next free position of each stratum starts at 1, and slot 0 is unused.
        std::vector<int> nextPosition(static_cast<size_t>(std::max(strata_->MaxStratum(), 0)) + 1, 1);
        std::vector<CompetitorPtr> group;
        int groupPosition = 0;
        for (const CompetitorPtr& competitor : *overall) {
            const int position = competitor->GetSessionScore(session, true)->Position(true);
            // A change of position closes a group of equals: positions 1, 2, 2, 4 make the groups
            // 1, 2-2 and 4. The last group has no change after it and is handled after the loop.
            if (!group.empty() && position != groupPosition) {
                SetStrataPositions(group, nextPosition);
                group.clear();
            }
            group.push_back(competitor);
            groupPosition = position;
        }
        SetStrataPositions(group, nextPosition);
    }
    TraceLine(QStringLiteral("cResult::SetRankings exit"));
}

// Ranks the competitors and appends them to whichever lists are given. A null list is not ranked
// at all, and the order is returned so that a second list can be built from it.
RankingOrder cScoringDriver::PlaceInList(RankingPool* withTieBreak, RankingPool* withoutTieBreak,
                                         const std::vector<const CompetitorPtr*>& competitors, bool sessionOnly,
                                         const RankingOrder* same)
{
    // Session -1 asks for the record of the whole event instead of one session.
    const int session = sessionOnly ? r_.CurrentSession() : -1;
    std::vector<cRankingData*> records;
    records.reserve(competitors.size());
    // Records go in the same sequence as competitors, because the ranking returns indexes that are
    // used on competitors below.
    for (const CompetitorPtr* competitor : competitors)
        records.push_back(&(*competitor)->RankingRecord(session));
    const HeadToHead headToHead{r_.BasicScoringMethod(), &r_.SomeRankedOnHeadToHead};
    // The two lists share one sort of the scores.
    const RankingOrder order = same ? RankingOrder(std::move(records), *same) : RankingOrder(std::move(records));
    for (auto [list, useTieBreak] : {std::pair{withTieBreak, true}, std::pair{withoutTieBreak, false}}) {
        if (!list)
            continue;
        list->reserve(list->size() + competitors.size());
        for (size_t i : order.Rank(useTieBreak, headToHead))
            list->push_back(*competitors[i]);
    }
    return order;
}

// Takes one group of equals at a time, best first. With next positions 3 and 2, a group from
// strata 1 and 2 shares position 3 with two ties in stratum 1, the second member takes position 2
// alone in stratum 2, and the next positions become 5 and 3.
void cScoringDriver::SetStrataPositions(const std::vector<CompetitorPtr>& group, std::vector<int>& nextPosition)
{
    if (group.empty() || !strata_)
        return;
    const int strata = static_cast<int>(nextPosition.size()) - 1;
    std::vector<int> stratumOf;
    std::vector<int> ties(static_cast<size_t>(strata) + 1, 0);
    for (const CompetitorPtr& competitor : group) {
        const int s = std::min(strata_->StratumOf(*competitor), strata);
        stratumOf.push_back(s);
        // A competitor of stratum 3 is also ranked in strata 1 and 2, so it is counted in each
        // stratum up to its own.
        for (int k = 1; k <= s; ++k)
            ++ties[static_cast<size_t>(k)];
    }
    const int session = r_.CurrentSession();
    for (size_t i = 0; i < group.size(); ++i) {
        cRankingData& record = *group[i]->GetSessionScore(session, true);
        for (int k = 1; k <= strata; ++k) {
            const bool inStratum = k <= stratumOf[i];
            // Strata above the competitor's own are written as 0 rather than skipped, so that no
            // position from an earlier run remains.
            record.SetPositionInStratum(
                k, inStratum ? ToInt16(nextPosition[static_cast<size_t>(k)], kScoringDriverSource) : 0);
            record.SetTiesInStratum(k, inStratum ? ToInt16(ties[static_cast<size_t>(k)], kScoringDriverSource) : 0);
        }
    }
    // The group shares its positions; the next one skips past all of them.
    for (int k = 1; k <= strata; ++k)
        nextPosition[static_cast<size_t>(k)] += ties[static_cast<size_t>(k)];
}

namespace {

// The competition's teams that `plays` takes, in team-number order.
template <typename F>
std::vector<std::shared_ptr<CompetitionTeam>> TeamsWhere(const cCompetition& c, F plays)
{
    std::vector<std::shared_ptr<CompetitionTeam>> teams;
    for (const TeamPtr& team : c.AllTeams)
        if (plays(team->TeamNo()))
            teams.push_back(team);
    // Later steps list and score teams in this order, so it must not depend on how the competition
    // stores them.
    std::stable_sort(teams.begin(), teams.end(),
                     [](const auto& a, const auto& b) { return a->TeamNo() < b->TeamNo(); });
    return teams;
}

}  // namespace

std::vector<std::shared_ptr<CompetitionTeam>> cScoringDriver::TeamsInSession(int session) const
{
    const cCompetition& c = r_.competition();
    const int section = r_.SectionFilter;
    // A team added for a later session, or withdrawn from one, is not ranked in a
    // session it did not play.
    return TeamsWhere(c, [&](int team) {
        return (section == 0 || c.GetTeamsSection(team, session) == section) && c.TeamPlaysInSession(team, session);
    });
}

std::vector<std::shared_ptr<CompetitionTeam>> cScoringDriver::TeamsToDate(int session) const
{
    const cCompetition& c = r_.competition();
    const int section = r_.SectionFilter;
    const auto playsIn = [&](int team, int s) {
        return (section == 0 || c.GetTeamsSection(team, s) == section) && c.TeamPlaysInSession(team, s);
    };
    // Takes the teams playing now and those withdrawn that played an earlier session. Team 7,
    // withdrawn from session 3 after playing session 1, is in this list for session 3 but not in
    // TeamsInSession. A team that is absent without having withdrawn is left out.
    return TeamsWhere(c, [&](int team) {
        if (playsIn(team, session))
            return true;
        if (!c.TeamWithdrawnBy(team, session))
            return false;
        for (int earlier = 1; earlier < session; ++earlier)
            if (playsIn(team, earlier))
                return true;
        return false;
    });
}

std::shared_ptr<CompetitionTeam> cScoringDriver::TeamContaining(int competitorNumber) const
{
    return r_.competition().FindTeamContaining(competitorNumber);
}

// Without a movement there is no match play, and RankTeams then settles ties between teams.
bool cScoringDriver::MatchPlay(int session) const
{
    const MovementPtr movement = r_.competition().GetMovement(1, session);
    return movement && movement->MatchPlay();
}

void cScoringDriver::RankTeams()
{
    const int session = r_.CurrentSession();
    // Two lists are needed: ties are settled only among the teams playing this session, while
    // totals are worked out for withdrawn teams as well.
    const std::vector<std::shared_ptr<CompetitionTeam>> teams = TeamsInSession(session);
    cIntegerList threesomes;
    // A withdrawn team has no match here; its total to date still stands.
    for (const std::shared_ptr<CompetitionTeam>& team : TeamsToDate(session))
        team->ScoreUp(threesomes);
    if (!MatchPlay(session)) {
        // Starts only when all teams have been scored, since a tie depends on both totals. Each
        // pair is visited from both sides, so four teams make 12 calls.
        for (const std::shared_ptr<CompetitionTeam>& team : teams)
            for (const std::shared_ptr<CompetitionTeam>& other : teams)
                if (team != other)
                    team->ResolveRRTie(other->TeamNo(), session);
    } else if (threesomes.Count() != 0 && threesomes.Count() != 3) {
        AddAnomaly(QStringLiteral("More than one threesome in ") + SessionTitle(session, false).toLower(), 40);
    }
}

void cScoringDriver::CountMatchesWon()
{
    cCompetition& c = r_.competition();
    const int session = r_.CurrentSession();
    if (Teams()) {
        // Includes withdrawn teams, whose wins to date still stand. A team with no scoring member
        // for the session is skipped.
        for (const std::shared_ptr<CompetitionTeam>& team : TeamsToDate(session))
            if (CompetitorPtr member = team->ScoringMember(session))
                member->CountMatchesWon(session);
        return;
    }
    // Among pairs events only Swiss pairs count matches, and only the North-South pool is walked
    // for them.
    if (!c.IsSwissPairs())
        return;
    for (const CompetitorPtr& competitor : r_.GetPool(false))
        competitor->CountMatchesWon(session);
}

}  // namespace qm
