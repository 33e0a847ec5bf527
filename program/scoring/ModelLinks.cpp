#include "program/scoring/ModelLinks.h"

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "program/competition/Competition.h"
#include "program/competition/CompetitorMap.h"
#include "program/competition/Result.h"
#include "program/foundation/Anomalies.h"
#include "program/foundation/SettingsWrappers.h"

#include <algorithm>
#include <tuple>

namespace qm {

namespace {
const QString kModelLinksBoardSource = QStringLiteral("cBoard");
const QString kResultSource = QStringLiteral("cResult");
// The type option that rounds aggregate scores to the nearest 10.
constexpr qint32 kRoundAggregateAverages = 1 << 24;
}  // namespace

// ---- The container's boards -----------------------------------------------------------

ContainerBoard::ContainerBoard(const ScoringEnv& env, int board, int box, int session)
    : board_(env, ToInt16(board, kModelLinksBoardSource), ToInt16(box, kModelLinksBoardSource),
             ToInt16(session, kModelLinksBoardSource)),
      env_(env)
{}

bool ContainerBoard::WasPlayedInSection(int) const
{
    return board_.ScoreLines(env_.results->SectionFilter()) > 0;
}

bool ContainerBoard::CollateBefore(const ResultBoard& other) const
{
    return std::tuple(SessionNo(), boxNo(), boardNo()) < std::tuple(other.SessionNo(), other.boxNo(), other.boardNo());
}

bool ContainerBoard::HoldsLineFor(int northSouth, int eastWest) const
{
    const ScoreLinePtr line = board_.FindScoreObject(northSouth, eastWest, 0, 0);
    return board_.FindScoreObjectIndex(line.get()) >= 1;
}

cWeightedScores* ContainerBoard::GetWeightedScoreByIndex(int line, int seat) const
{
    const int seats = env_.competition->Individual() ? 4 : 2;
    if (seat < 1 || seat > seats)
        return nullptr;
    const ScoreLinePtr held = board_.ScoreLine(line);
    return held ? held->GetWeightedScoresForSeat(seat) : nullptr;
}

BoardFactory ContainerBoardFactory(const ScoringEnv& env)
{
    return
        [&env](int board, int box, int session) { return std::make_shared<ContainerBoard>(env, board, box, session); };
}

cBoard& BoardOf(ResultBoard& entry)
{
    auto* board = dynamic_cast<ContainerBoard*>(&entry);
    if (!board)
        throw Error::Runtime(err::TypeMismatch, kResultSource);
    return board->board();
}

// ---- The results container --------------------------------------------------------------

int ResultsForScoring::SortOrder() const
{
    return r_.SortOrder();
}
int ResultsForScoring::SectionFilter() const
{
    return r_.SectionFilter;
}
bool ResultsForScoring::Mitchell() const
{
    return r_.Mitchell();
}
BasicScoring ResultsForScoring::BasicScoringMethod() const
{
    return r_.BasicScoringMethod();
}

void ResultsForScoring::MakeSureCompetitorExists(int number, bool ew)
{
    // Asked for every seat of every line read: the lookup without a share answers
    // when the competitor is there.
    if (number != 0 && r_.FindCompetitor(number, ew))
        return;
    r_.MakeSureCompetitorExists(number, ew);
}

void ResultsForScoring::SetCompetitorPole(int number, bool ew, int session, int pole)
{
    if (cCompetitor* competitor = r_.FindCompetitor(number, ew))
        competitor->SetPole(session, pole);
}

cBoard* ResultsForScoring::Board(int board, int box, int session, bool create)
{
    const BoardPtr entry = r_.Board(board, box, session, create);
    return entry ? &BoardOf(*entry) : nullptr;
}

cBoard& ResultsForScoring::NewBoard(int board, int box, int session)
{
    // The container's own NewBoard refuses a key already taken; boards want the
    // board under the key either way, and only a board number below 1 has none.
    const BoardPtr entry = r_.Board(board, box, session, true);
    if (!entry)
        throw Error::Runtime(err::InvalidProcedureCall, kResultSource);
    return BoardOf(*entry);
}

std::vector<std::pair<int, int>> ResultsForScoring::MaxBoardNos(int session) const
{
    if (session == 0)
        session = r_.CurrentSession();
    std::vector<std::pair<int, int>> highest;
    for (const BoardPtr& entry : *r_.AllBoards) {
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

void ResultsForScoring::UpdateScoreCard(int number, bool ew, int board, qint16 resultType, double points, int opponent,
                                        int comparisons, qint32 pointsDifference, int pole)
{
    r_.UpdateScoreCard(number, ew, board, resultType, points, opponent, comparisons, pointsDifference, pole);
}

std::optional<double> ResultsForScoring::CompetitorPoints(int number, bool ew, int board) const
{
    const cCompetitor* competitor = r_.FindCompetitor(number, ew);
    if (!competitor)
        return std::nullopt;
    return competitor->Points(board, r_.CurrentSession());
}

int ResultsForScoring::IMPCalculationMethod() const
{
    return r_.IMPCalculationMethod();
}
int ResultsForScoring::ExtremesToIgnore() const
{
    return r_.ExtremesToIgnore();
}

bool ResultsForScoring::RoundAggregateAverages() const
{
    Registry* registry = r_.services().registry;
    return registry && (GetTypeOptions(*registry, r_.CurrentCompType()) & kRoundAggregateAverages) != 0;
}

void ResultsForScoring::SetOpponents(int number, bool ew, int board, int opposingTeam)
{
    const CompetitorPtr competitor = r_.GetCompetitor(number, ew);
    if (!competitor)
        return;
    try {
        competitor->SetOpponents(board, r_.CurrentSession(), opposingTeam);
    } catch (const Error&) {
        // As with the score card: scoring goes on with the other seats.
    }
}

void ResultsForScoring::AddAnomaly(const QString& text, int seriousness)
{
    if (Anomalies* anomalies = r_.services().anomalies)
        anomalies->AddItem(text, static_cast<qint16>(seriousness));
}

CompetitorPtr ResultsForScoring::GetCompetitor(int number, bool ew) const
{
    return r_.GetCompetitor(number, ew);
}

bool ResultsForScoring::RealResultsFor(int number, bool ew) const
{
    return r_.RealResultsFor(number, ew);
}

}  // namespace qm
