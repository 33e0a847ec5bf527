#pragma once
// The columns of a personal score card, chosen once from the event and its scoring
// before anything is written, and the card's two heading rows. A competitor's card
// has the competitor as its one member; a team card one member a pair that played
// for the team.

#include "program/foundation/TeamsScoring.h"

#include <QString>
#include <QStringList>

namespace qm {

// What decides a card's columns.
struct ScoreCardEvent {
    bool teams = false;          // a teams event
    bool individual = false;     // an individual event
    bool mitchell = false;       // pairs ranked as a Mitchell: no seat column
    int basicScoringMethod = 0;  // 0 match points, 1 aggregate, 2 IMPs, 3 teams IMPs, 4 victory points
    int pairsPerTeam = 2;
    TeamsScoring teamsScoringMethod = TeamsScoring::kAddThenImp;
    bool victoryPointsOption = false;  // the teams option that always shows victory points
    bool teamCard = false;             // a team's card, else a competitor's
    // A competitor's card in a non-teams event: every scored board the competitor
    // has a line on has exactly two lines (also when there is no such board).
    bool everyBoardTwoLines = false;
};

struct ScoreCardColumns {
    bool seat = false;                 // "Sat", once for the competitor
    bool partner = false;              // "Partner"
    bool memberSeatAndPlayer = false;  // "Sat", "Played" per member
    bool pointsAndPercent = false;     // "Points", "Percent" per member
    bool memberImps = false;           // "IMP" over two columns per member
    bool otherTable = false;           // "Other table" over two columns, after the members
    bool impPair = false;              // "IMP" or "Team IMP" over two columns
    bool victoryPoints = false;        // "VP"
    bool matchScoring = false;         // match totals, adjustments and the final score

    static ScoreCardColumns Choose(const ScoreCardEvent& event);

    // Board and opponents, with the seat and partner columns.
    int Lead() const;
    // The columns one member takes (the other-table pair counts here).
    int MemberWidth() const;
    // The IMP pair and the victory points.
    int Trail() const;
    // Lead and every member's columns.
    int MemberSpan(int members) const { return Lead() + members * MemberWidth(); }
    int TotalWidth(int members) const { return MemberSpan(members) + Trail(); }

    // The first heading row of a team layout: the team over the lead, each member's
    // name over its columns, an empty cell over the trail. Texts are escaped.
    QString TeamHeadingRow(const QString& teamText, const QStringList& memberNames) const;
    // The first heading row of a competitor layout: one cell across the card.
    QString CompetitorHeadingRow(const QString& text) const;
    // The second heading row, one heading a column, for members members.
    QString ColumnHeadingRow(int members) const;
};

}  // namespace qm
