/*
 * Turns the code a board returns for a typed line into a message and the column of the cell to
 * correct. The code tells which kind of clash occurred; where it leaves the cell open, the
 * competitors of the line are compared to find it.
 */
#include "program/entry/LineMessages.h"

#include "program/competition/Competition.h"

namespace qm {

namespace {

QString Text(const cCompetition& competition, const std::optional<cCompetitorID>& id)
{
    return id ? id->ToString(competition) : QString();
}

// A missing competitor equals nothing, so two empty cells are not taken for duplicates.
bool Same(const cCompetition& competition, const std::optional<cCompetitorID>& a, const std::optional<cCompetitorID>& b)
{
    return a && b && a->Equals(competition, *b);
}

QString AlreadyPlayed(const QString& who, const QString& text)
{
    return who + text + QStringLiteral(" has already played this board");
}

}  // namespace

LineMessage StoreCodeMessage(qint32 code, const EntryColumns& columns, const cCompetition& competition,
                             const LineCompetitors& line, bool westBeforeEast)
{
    const QString pair = QStringLiteral("Pair ");
    const QString player = QStringLiteral("Player ");
    switch (code) {
    case 2:
        return {AlreadyPlayed(pair, Text(competition, line.ns)), columns.NSCol};
    case 3:
        return {AlreadyPlayed(pair, Text(competition, line.ew)), columns.EWCol};
    case 5:
        return {QStringLiteral("Same pair number as NS/EW"), columns.EWCol};
    // The code does not say who repeats North. South is tried first, then East, and West is what
    // remains: if South and East both equal North, the editor goes to South.
    case 10: {
        int column = columns.WestCol;
        if (Same(competition, line.ns, line.south))
            column = columns.SouthCol;
        else if (Same(competition, line.ns, line.ew))
            column = columns.EWCol;
        return {QStringLiteral("Duplicate of North player"), column};
    }
    case 11:
        return {QStringLiteral("Duplicate of South player"),
                Same(competition, line.south, line.ew) ? columns.EWCol : columns.WestCol};
    case 12:
        // The box typed second repeats the one typed first.
        if (westBeforeEast)
            return {QStringLiteral("Duplicate of West player"), columns.EWCol};
        return {QStringLiteral("Duplicate of East player"), columns.WestCol};
    case 13:
        return {AlreadyPlayed(player, Text(competition, line.ns)), columns.NSCol};
    case 14:
        return {AlreadyPlayed(player, Text(competition, line.south)), columns.SouthCol};
    case 15:
        return {AlreadyPlayed(player, Text(competition, line.ew)), columns.EWCol};
    case 16:
        return {AlreadyPlayed(player, Text(competition, line.west)), columns.WestCol};
    // Any other code gives an empty text and column -1, so callers can test the text.
    default:
        return {};
    }
}

}  // namespace qm
