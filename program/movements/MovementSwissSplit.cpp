// A Swiss pairs field divided between two sections. Every table of a Swiss match
// keeps its two pairs, so the field is cut between two tables: the first section
// keeps the first half of the tables (the larger half when the count is odd), the
// second takes the rest, numbered again from table 1, the triple table still last.
// Each table plays the boards it played before, from the same box.
#include "program/movements/Movement.h"

#include "program/foundation/Keys.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

#include <QRegularExpression>

#include <algorithm>

namespace qm {

namespace {

// Fewer tables would seat the same two pairs against each other every match.
constexpr int kSwissSectionMinimumTables = 2;

Error SwissSplitRefusal(const QString& text)
{
    return Error::User(kMovementSource, text);
}

// A table-card code of a table moved down by shift tables: "#7N" becomes "#1N"
// and "#=4" becomes "#=1" for a shift of 6; plain texts stay as they are.
QString SwissShiftedCode(const QString& code, int shift)
{
    if (code.size() < 2 || code.at(0) != u'#')
        return code;
    const qsizetype start = code.at(1) == u'=' ? 2 : 1;
    qsizetype end = start;
    while (end < code.size() && code.at(end).isDigit())
        ++end;
    if (end == start)
        return code;
    return code.left(start) + QString::number(code.mid(start, end - start).toInt() - shift) + code.mid(end);
}

// The wizard's name of a Swiss movement ("6 table Swiss", "7 table Swiss with
// triple") told for the part; any other name is kept.
QString SwissPartName(const QString& name, int tables, bool triple)
{
    static const QRegularExpression wizardName(QStringLiteral("^\\d+ table Swiss( with triple)?"));
    const QRegularExpressionMatch match = wizardName.match(name);
    if (!match.hasMatch())
        return name;
    return QString::number(tables) + QStringLiteral(" table Swiss")
           + (triple ? QStringLiteral(" with triple") : QString()) + name.mid(match.capturedLength());
}

}  // namespace

void cMovement::CheckSwissFieldSplit(int cut) const
{
    const int tables = MaxTableNo();
    if (tables < 2 * kSwissSectionMinimumTables)
        throw SwissSplitRefusal(QStringLiteral("A Swiss pairs field of %1 tables is too small to split: each section "
                                               "needs at least %2 tables.")
                                    .arg(tables)
                                    .arg(kSwissSectionMinimumTables));
    // A mark is kept by the number it was given, which the split would hand to
    // another pair.
    if (!missingPlayers_.isEmpty())
        throw SwissSplitRefusal(
            QStringLiteral("A pair is marked missing in this Swiss pairs field.  Clear the missing pair before "
                           "splitting the field, then mark it again in its own section."));
    // Boards that circulate round a group of tables during the match cannot be cut
    // off from the rest of the group.
    const int group = tableGroupSize_ >= 1 ? tableGroupSize_ : tables;
    if (maxRoundsPerTable_ > 1 && cut % group != 0)
        throw SwissSplitRefusal(QStringLiteral("The boards pass between the tables of each group of %1 during the "
                                               "match, so the field of %2 tables cannot be split after table %3.")
                                    .arg(group)
                                    .arg(tables)
                                    .arg(cut));
    for (int t = 1; t <= tables; ++t) {
        const TableRecord& table = tables_[static_cast<size_t>(t - 1)];
        for (const OneBased<qint16>* side : {&table.NS, &table.EW})
            for (int r = 1; r <= side->size(); ++r) {
                const int pair = side->at(r);
                if (pair >= 1 && (pair <= 2 * cut) != (t <= cut))
                    throw SwissSplitRefusal(
                        QStringLiteral("Pair %1 moves between tables %2 and %3 during the match, so the field "
                                       "cannot be split after table %3.")
                            .arg(pair)
                            .arg(t)
                            .arg(cut));
            }
    }
}

SwissFieldHalves cMovement::SplitSwissField(bool keepNumbers) const
{
    if (!IsSwissPairs() || !IsFullMovement())
        return {};
    const int cut = (MaxTableNo() + 1) / 2;
    CheckSwissFieldSplit(cut);
    // The first section's pairs keep their numbers in both schemes.
    return {SwissFieldPart(1, cut, true), SwissFieldPart(cut + 1, MaxTableNo(), keepNumbers)};
}

std::shared_ptr<cMovement> cMovement::SwissFieldPart(int first, int last, bool keepNumbers) const
{
    std::shared_ptr<cMovement> part = CloneMovement();
    const int shift = first - 1;
    const int pairShift = 2 * shift;
    part->tables_.assign(tables_.begin() + shift, tables_.begin() + last);
    for (TableRecord& table : part->tables_) {
        for (OneBased<qint16>* side : {&table.NS, &table.EW})
            for (int r = 1; r <= side->size(); ++r)
                if (side->at(r) >= 1)
                    side->set(r, ToInt16(side->at(r) - pairShift, kMovementSource));
        table.BoardInstructions = SwissShiftedCode(table.BoardInstructions, shift);
        table.NSInstructions = SwissShiftedCode(table.NSInstructions, shift);
        table.EWInstructions = SwissShiftedCode(table.EWInstructions, shift);
    }
    const bool triple = usesSwissTriples() && last == MaxTableNo();
    part->swissFlags_ = static_cast<qint16>((triple ? 5 : 1) | (swissFlags_ & 2));
    part->triplesPairNo_ = 0;
    part->sharedBoardsKnown_ = false;
    part->tableGroupSize_ = ToInt16(std::min<int>(tableGroupSize_, part->MaxTableNo()), kMovementSource);
    part->SetMovementName(SwissPartName(name_, part->MaxTableNo(), triple));

    // Each set keeps the boards it had: the groups are built for the part's tables
    // and take the sizes of the groups the sets came from.
    part->BuildBoardSetGroups(26);
    for (int k = 1; k <= part->NumberOfBoardSetGroups(); ++k) {
        const cBoardSetId& set = part->groups_[static_cast<size_t>(k - 1)].Item(1);
        if (const cBoardSetGroup* source = GroupContaining(set.BoardSetNo, set.boxNo))
            part->SetGroupBps(k, source->BoardsPerSet);
    }
    part->MakeBoardRangeTable();
    // A box's boards are laid out from its set 1: a part that plays only later sets
    // of a box keeps the field's groups, so that each set keeps its board numbers.
    const bool laidOut = std::all_of(part->tables_.begin(), part->tables_.end(), [&](const TableRecord& table) {
        return std::all_of(table.BoardSet.begin(), table.BoardSet.end(), [&](qint16 set) {
            return set < 1 || part->boardRanges_.contains(NumberKey(set, table.BoxNo));
        });
    });
    if (!laidOut) {
        part->groups_ = groups_;
        part->RebuildRoundsPlayed();
        part->MakeBoardRangeTable();
    }
    if (triple)
        part->SetSwissTripleInstructions();

    // Movement number n of the part is number n + pairShift of the field.
    const int seats = part->MaxPlayerNo(3, false);
    auto mapping = [&](const std::optional<CompetitorIDCollection>& field,
                       bool ew) -> std::optional<CompetitorIDCollection> {
        if (!keepNumbers || (!field && shift == 0))
            return std::nullopt;
        CompetitorIDCollection seated;
        for (int n = 1; n <= seats; ++n) {
            const int at = n + pairShift;
            const cCompetitorID id = field && at <= field->size() ? field->items()[static_cast<size_t>(at - 1)]
                                                                  : cCompetitorID(at, ew, forcedMitchell_);
            seated.add(id.CollectionKey(Competition()), id);
        }
        return seated;
    };
    part->nsCompetitors_ = mapping(nsCompetitors_, false);
    part->ewCompetitors_ = forcedMitchell_ ? mapping(ewCompetitors_, true) : std::nullopt;
    return part;
}

}  // namespace qm
