// The movement as plain text for the director: a list table by table and round by
// round with the table-card instructions in English, or a grid of rounds against
// tables. The text relies on a fixed-width font.
#include "program/movements/Movement.h"

#include "program/competition/Competition.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Text.h"

namespace qm {

namespace {

// Renders a movement as plain text, either as a grid or as a list. Details picks the form and puts
// the heading in front of it. Both builders only read the tables: they turn a round into its first
// slot with FirstSlotOfRound and look up seats and board sets there. Every line is preceded by its
// line break, so the pieces join without a separator and the text has no break at its end.
const QString kMovementDetailsCrLf = QStringLiteral("\r\n");

// Right-aligns the number, so the padding stands before the digits: 7 in width 3 has two blanks in
// front of it.
QString PadRight(int number, int width)
{
    return PadText(QString::number(number), width, kAlignRight, false);
}

// Appends a line break and the line when the line is not blank.
void AppendInstructionLine(QString& text, const QString& line)
{
    if (!line.trimmed().isEmpty())
        text += kMovementDetailsCrLf + line;
}

}  // namespace

QString cMovement::Details(bool ebuFormat, bool showTeamNos) const
{
    // InitialiseFromCurrentResult leaves the round count at 0, as such a movement has plays but no
    // seating to print.
    if (maxRoundsPerTable_ == 0)
        return QStringLiteral("Score sheet only movement");
    // Team numbers mean something only with two or more pairs in a team; otherwise the pair
    // numbers are shown whatever the caller asked.
    if (pairsPerTeam_ < 2)
        showTeamNos = false;
    return QStringLiteral("Full movement card.") + (ebuFormat ? DetailsGrid(showTeamNos) : DetailsList(showTeamNos));
}

QString cMovement::DetailsGrid(bool showTeamNos) const
{
    // The highest set number is the stride between boxes: box * maxSet + set gives every set of
    // every box a number of its own. With maxSet 9, set 2 of box 1 is number 11.
    int maxSet = 0;
    for (const cBoardRange& range : boardRanges_)
        maxSet = std::max(maxSet, range.SetNumber);
    // Numbers up to 26 fit one letter. With 13 sets, set 13 of box 1 is number 26, but set 1 of
    // box 2 is 27 and widens the column.
    int letterWidth = 1;
    for (const cBoardRange& range : boardRanges_)
        if (range.boxNo * maxSet + range.SetNumber > 26)
            letterWidth = 2;
    auto letters = [maxSet](int set, int box) { return SectionLetters(box * maxSet + set); };

    const bool individual = Competition().Individual();
    const int w = static_cast<int>(QString::number(MaxPlayerNo(3, true)).size());
    // A pairs column holds two numbers, the set letters and two blanks; an individual one holds
    // four numbers, two commas, the letters and two blanks. With two-digit numbers, one letter and
    // one set a round, a pairs column is 2 * 2 + 2 + 1 = 7 wide.
    const int c = (individual ? 4 * w + 4 : 2 * w + 2) + letterWidth + (boardSetsPerRound_ > 1 ? 2 : 0);
    const int tables = MaxTableNo();

    QString text = kMovementDetailsCrLf + QStringLiteral("Round ")
                   + PadText(QStringLiteral("Table Number"), tables * c, kAlignCentre, false);
    // Six blanks match the word "Round " above and the margin of each round's row below, which is
    // two digits and four blanks.
    text += kMovementDetailsCrLf + QString(6, u' ');
    // Right-aligned in w + 1, the table number ends above the first set letter of a pairs column,
    // which follows the w characters of the NS number.
    for (int t = 1; t <= tables; ++t)
        text += PadText(PadRight(t, w + 1), c, kAlignLeft, false);

    const int third = usesSwissTriples() ? SwissTriplesPair(true) : 0;
    for (int r = 1; r <= maxRoundsPerTable_; ++r) {
        text += kMovementDetailsCrLf + PadRight(r, 2) + QString(4, u' ');
        const int s = FirstSlotOfRound(r);
        // A table that has stopped playing keeps its column blank, so that the tables
        // after it stay under their own numbers.
        QString idle;
        for (int t = 1; t <= tables; ++t) {
            const TableRecord& table = Table(t);
            if (!table.BoardSet.has(s)) {
                // The blanks are held back until a later table plays this round, so a row whose
                // last tables have stopped ends without trailing blanks.
                idle += QString(c, u' ');
                continue;
            }
            text += idle;
            idle.clear();
            QString code = letters(table.BoardSet.at(s), table.BoxNo);
            // The second set of a round lies in the slot after its first.
            if (boardSetsPerRound_ > 1 && table.BoardSet.has(s + 1))
                code += u',' + letters(table.BoardSet.at(s + 1), table.BoxNo);
            auto seat = [s](const OneBased<qint16>& array) { return array.has(s) ? int(array.at(s)) : 0; };
            if (showTeamNos) {
                const int ns = table.NSTeamPair.has(s) ? table.NSTeamPair.at(s).Team : 0;
                const int ew = table.EWTeamPair.has(s) ? table.EWTeamPair.at(s).Team : 0;
                text += PadRight(ns, w) + code + PadRight(ew, w) + QStringLiteral("  ");
            } else if (individual) {
                // In an individual the NS array holds North and the EW array East; South and West
                // have arrays of their own.
                text += PadRight(seat(table.NS), w) + u',' + PadRight(seat(table.South), w) + code
                        + PadRight(seat(table.EW), w) + u',' + PadRight(seat(table.West), w) + QStringLiteral("  ");
            } else if (isSwissPairsTripleTable(t)) {
                text += PadRight(seat(table.NS), w) + code + QString::number(seat(table.EW)) + u'&'
                        + QString::number(third);
            } else {
                text += PadRight(seat(table.NS), w) + code + PadRight(seat(table.EW), w) + QStringLiteral("  ");
            }
        }
    }
    return text;
}

QString cMovement::DetailsList(bool showTeamNos) const
{
    const bool individual = Competition().Individual();
    // Puts a competitor marked missing in brackets. Numbers below 1 are empty seats and are not
    // looked up as missing.
    auto label = [this](int movementNo, bool ew) {
        const QString text = CompetitorLabel(movementNo, sectionNo_, ew);
        return movementNo >= 1 && SeatIsMissing(movementNo, ew) ? u'(' + text + u')' : text;
    };
    QString text;
    for (int t = 1; t <= MaxTableNo(); ++t) {
        const TableRecord& table = Table(t);
        text += kMovementDetailsCrLf + QStringLiteral("Table %1").arg(t);
        if (isSwissPairsTripleTable(t)) {
            const std::array<cIntegerList, 3> thirds = TriplesBoardThirds();
            // The three pairs meet in three parts, each with a third of the boards, so the parts
            // are listed as rounds 1 to 3.
            for (int k = 1; k <= 3; ++k) {
                const cIntegerList& boards = thirds[static_cast<size_t>(k - 1)];
                text += kMovementDetailsCrLf + QStringLiteral("  Round %1: NS=").arg(k)
                        + CompetitorLabel(TriplesPairInRound(k, false, true), sectionNo_, false)
                        + QStringLiteral(" EW=") + CompetitorLabel(TriplesPairInRound(k, true, true), sectionNo_, true)
                        + (boards.Count() == 1 ? QStringLiteral(" Board ") : QStringLiteral(" Boards "))
                        + boards.ToPrettyString();
            }
        } else {
            // Counts this table's own rounds, so a table that stops early lists fewer than the
            // others.
            for (int r = 1; r <= RoundsFromSlots(t); ++r) {
                const int s = FirstSlotOfRound(r);
                auto seat = [s](const OneBased<qint16>& array) { return array.has(s) ? int(array.at(s)) : 0; };
                text += kMovementDetailsCrLf + QStringLiteral("  Round %1").arg(r);
                if (showTeamNos) {
                    const TeamPair ns = table.NSTeamPair.has(s) ? table.NSTeamPair.at(s) : TeamPair{};
                    const TeamPair ew = table.EWTeamPair.has(s) ? table.EWTeamPair.at(s) : TeamPair{};
                    text += QStringLiteral(": NS=") + TeamPairText(ns) + QStringLiteral(" EW=") + TeamPairText(ew);
                } else if (individual) {
                    text += QStringLiteral(": N=") + label(seat(table.NS), false) + QStringLiteral(" S=")
                            + label(seat(table.South), false) + QStringLiteral(" E=") + label(seat(table.EW), true)
                            + QStringLiteral(" W=") + label(seat(table.West), true);
                } else {
                    text += QStringLiteral(": NS=") + label(seat(table.NS), false) + QStringLiteral(" EW=")
                            + label(seat(table.EW), true);
                }
                // Set 0 is a slot without boards.
                const int b1 = seat(table.BoardSet);
                auto setText = [&](int b) {
                    return b == 0 ? QStringLiteral("none") : BoardSetToBoardString(b, table.BoxNo, false);
                };
                if (boardSetsPerRound_ == 1) {
                    text += b1 == 0 ? QStringLiteral(" No boards") : BoardSetToBoardString(b1, table.BoxNo, true);
                } else {
                    const int b2 = table.BoardSet.has(s + 1) ? int(table.BoardSet.at(s + 1)) : 0;
                    // Two sets in succession are written as one range: sets holding boards 1-3 and
                    // 4-6 read 1-6. Testing b1 keeps an empty slot followed by set 1 out of this
                    // branch.
                    if (b1 >= 1 && b2 == b1 + 1)
                        text += QStringLiteral(" Boards ") + SectionPrefix(table.BoxNo)
                                + QString::number(RangeOf(b1, table.BoxNo).LowBoardNo) + u'-'
                                + QString::number(RangeOf(b2, table.BoxNo).HighBoardNo);
                    else
                        text += QStringLiteral(" Boards ") + setText(b1) + QStringLiteral(" & ") + setText(b2);
                }
            }
        }
        // Movements with Swiss triples get no card instructions at any table, including their
        // ordinary tables.
        if (usesSwissTriples())
            continue;
        AppendInstructionLine(text, ExpandMovementInstructions(t, 1));
        AppendInstructionLine(text, ExpandMovementInstructions(t, 2));
        if (individual) {
            AppendInstructionLine(text, ExpandMovementInstructions(t, 3));
            AppendInstructionLine(text, ExpandMovementInstructions(t, 4));
        }
        AppendInstructionLine(text, BoardMovementInstructions(t));
    }
    return text;
}

}  // namespace qm
