// Questions about the movements of a session or of the whole event.
#include "program/competition/Competition.h"
#include "program/competition/Result.h"

#include "program/foundation/Keys.h"
#include "platform/Error.h"

#include <algorithm>

namespace qm {

bool cCompetition::BoardsPerSetKnown() const
{
    // Either source is enough: a movement in the first section of session 1, or a default of at
    // least one board per set.
    return SectionOf(1, 1).Movement() != nullptr || defaultBoardsPerSet_ >= 1;
}

cBoardRange cCompetition::BoardRangeInfo(int section, int session, int board, int box) const
{
    // The first section of session 1 decides for the whole event whether movements are in use.
    // Without them the sets are blocks of equal size, one board each if no default is set, and the
    // box is handed back as given.
    if (!SectionOf(1, 1).Movement()) {
        const int perSet = defaultBoardsPerSet_ >= 1 ? defaultBoardsPerSet_ : 1;
        cBoardRange range;
        range.SetNumber = BlockNumber(board, perSet);
        range.LowBoardNo = FirstOfBlock(range.SetNumber, perSet);
        // Both ends are included: a set of 3 starting at board 7 ends at 7 + 3 - 1 = 9.
        range.HighBoardNo = range.LowBoardNo + perSet - 1;
        range.boxNo = box;
        return range;
    }
    // The parameters of this method come section first, while MovementOf takes the session first.
    // Both are plain integers, so the compiler does not notice a swap.
    return MovementOf(session, section).FindBoardRange(board, box);
}

// Session -1 asks for the smallest value over all sessions and section 0 for the smallest over all
// sections of a session. A given section must exist with a movement in each session asked, as
// MovementOf raises otherwise.
int cCompetition::MinBoardsPerOpponent(int session, int section) const
{
    // Each session is answered by calling this method again with its real number, so the rules for
    // section 0 and for missing movements hold there too.
    if (session == -1) {
        int fewest = MinBoardsPerOpponent(1, section);
        for (int s = 2; s <= NumberOfSessions(); ++s)
            fewest = std::min(fewest, MinBoardsPerOpponent(s, section));
        return fewest;
    }
    if (!FullMovement())
        return defaultBoardsPerSet_ >= 1 ? defaultBoardsPerSet_ : 1;
    if (section != 0)
        return MovementOf(session, section).MinBoardsPerOpponent();
    int fewest = MovementOf(session, 1).MinBoardsPerOpponent();
    for (int k = 2; k <= NumberOfSections(session); ++k)
        fewest = std::min(fewest, MovementOf(session, k).MinBoardsPerOpponent());
    return fewest;
}

int cCompetition::TablesInPlay(int session, int section, bool countPartTables) const
{
    if (FullMovement()) {
        if (section != 0)
            return MovementOf(session, section).TablesInPlay(countPartTables);
        int tables = 0;
        for (int k = 1; k <= NumberOfSections(session); ++k)
            tables += MovementOf(session, k).TablesInPlay(countPartTables);
        return tables;
    }
    // Without a full movement the tables are estimated from the competitors who have results.
    // Adding perTable - 1 before the division rounds up: 7 pairs give (7 + 1) / 2 = 4 tables with
    // part tables counted and 7 / 2 = 3 without. With no results the answer is 0.
    const int played = results_ ? results_->PlayedCompetitorCount() : 0;
    const int perTable = individual_ ? 4 : 2;
    return countPartTables ? (played + perTable - 1) / perTable : played / perTable;
}

int cCompetition::MaxTablesInSection(int section, int firstSession, int lastSession) const
{
    // A last session below 1 means up to the end of the event. The loop also clamps both ends to
    // existing sessions, so an excessive range does not raise.
    if (lastSession < 1)
        lastSession = NumberOfSessions();
    int most = 0;
    for (int s = std::max(firstSession, 1); s <= std::min<int>(lastSession, NumberOfSessions()); ++s) {
        const cSessionInfo& session = GetSession(s);
        // Sessions may differ in their number of sections. Those lacking this section, or having
        // no movement in it, add nothing, and the result stays 0 if that holds for all of them.
        if (section <= session.NumberOfSections()) {
            if (const MovementPtr& movement = session.Section(section).Movement())
                most = std::max(most, movement->MaxTableNo());
        }
    }
    return most;
}

cIntegerList cCompetition::BoxNos(int session, bool withExtraBoxes) const
{
    cIntegerList boxes;
    if (withExtraBoxes && results_)
        results_->AddExtraBoxes(boxes);
    // Box 0 is added whatever the movement says, so the list is not empty even without a full
    // movement, and MaxMovementBox can take its largest entry.
    boxes.Add(0);
    if (FullMovement())
        for (int k = 1; k <= NumberOfSections(session); ++k)
            MovementOf(session, k).AddBoxNos(boxes);
    return boxes;
}

int cCompetition::MaxMovementBox(int session) const
{
    return BoxNos(session, false).Largest();
}

int cCompetition::MaxRoundsInSectionInSession(int section, int session) const
{
    return MovementOf(session, section).MaxRoundsPerTable();
}

// Returns 0 without a full movement. The combined number has to be split first, because the
// movement is asked with the number inside its section.
int cCompetition::BoxPlayedBy(int number, bool ew, int session) const
{
    if (!FullMovement())
        return 0;
    int section = 0;
    int within = 0;
    SplitOutSectionAndNumber(number, session, section, within);
    return MovementOf(session, section).BoxPlayedBy(within, ew);
}

bool cCompetition::SessionComplete(int session, bool& previousThreesomesIncomplete) const
{
    if (!FullMovement() || !results_)
        return false;
    previousThreesomesIncomplete = false;
    // Stops at the first unfinished section. Later sections are then not asked, so the flag
    // reflects just those checked so far.
    for (int k = 1; k <= NumberOfSections(session); ++k)
        if (!results_->MovementCompleted(k, session, previousThreesomesIncomplete))
            return false;
    return true;
}

int cCompetition::FirstIncompleteSessionInSection(int section, bool& previousThreesomesIncomplete) const
{
    previousThreesomesIncomplete = false;
    if (!FullMovement() || !results_)
        return 1;
    // Remembers the latest session that has this section, to be returned when all of its movements
    // are complete. If section 2 exists only in session 1 of two sessions and is finished there,
    // the answer is 1, not 2.
    int last = 1;
    for (int s = 1; s <= NumberOfSessions(); ++s) {
        if (section > NumberOfSections(s))
            continue;
        last = s;
        if (!results_->MovementCompleted(section, s, previousThreesomesIncomplete))
            return s;
    }
    return last;
}

CompetitorIDCollection cCompetition::CompetitorsInMovement(int session, int section) const
{
    CompetitorIDCollection competitors;
    if (section != 0) {
        MovementOf(session, section).AddCompetitorsToCollection(competitors);
        return competitors;
    }
    for (int k = 1; k <= NumberOfSections(session); ++k)
        MovementOf(session, k).AddCompetitorsToCollection(competitors);
    return competitors;
}

SeatingFormat cCompetition::MovementFormat(int section, int session) const
{
    // The kind is kNone only for a single session whose first section has no movement. The event
    // type then supplies the format.
    if (MovementType() != MovementKind::kNone)
        return MovementOf(session, section).MovementFormat();
    return individual_ ? SeatingFormat::kIndividual : SeatingFormat::kPairs;
}

QString cCompetition::GetMovementDescription(int session) const
{
    if (!SectionOf(1, 1).Movement())
        return QString();
    const QString heading = QStringLiteral("Movement: ");
    const int sections = NumberOfSections(session);
    // For several sections only totals are given, with part tables counted, as in "Movement: 14
    // tables in 2 sections". Names and missing players are reported for a single section.
    if (sections >= 2)
        return heading + QStringLiteral("%1 tables in %2 sections").arg(TablesInPlay(session, 0, true)).arg(sections);

    const MovementView& movement = MovementOf(session, 1);
    QString text = movement.MovementName().trimmed();
    if (text.isEmpty())
        return QString();
    std::vector<cCompetitorID> missing = movement.GetMissingPlayers();
    if (missing.empty())
        return heading + text;

    // The joining word follows the punctuation that ends the name: "Name." goes on with "
    // Missing", "Name," with " missing", and "Name" with ", missing". Reading the last character
    // relies on the test for empty text above.
    const QChar last = text.back();
    if (QStringLiteral(".!?").contains(last))
        text += QStringLiteral(" Missing");
    else if (QStringLiteral(",:;-").contains(last))
        text += QStringLiteral(" missing");
    else
        text += QStringLiteral(", missing");

    if (!individual_) {
        text += QStringLiteral(" pair ") + missing.front().ToString(*this);
    } else if (missing.size() == 1) {
        text += QStringLiteral(" player ") + missing.front().ToString(*this);
    } else {
        // Sorting by combined number puts the players in section order and then by number,
        // whatever order the movement returned them in.
        std::sort(missing.begin(), missing.end(), [](const cCompetitorID& a, const cCompetitorID& b) {
            return a.SectionAndNumber() < b.SectionAndNumber();
        });
        text += QStringLiteral(" players ");
        for (size_t i = 0; i < missing.size(); ++i) {
            // The last name is joined with "and" and those before it with commas, giving for
            // instance "3, 7 and 12".
            if (i > 0)
                text += (i + 1 == missing.size()) ? QStringLiteral(" and ") : QStringLiteral(", ");
            text += CompetitorIDString(missing[i].SectionAndNumber(), missing[i].EW(), 0, QString());
        }
    }
    return heading + text + QLatin1Char('.');
}

}  // namespace qm
