/*
 * Holds the victory-point scales as text rows, builds five scale sets from them on first use, and
 * answers score questions from one of the sets. The scoring calls go through CurrentVpScaleSet,
 * which has Sets() supply the built tables and then tests the choice in a fixed order; the set it
 * returns does the conversion. Board counts and IMP margins are narrowed to 16 bits on the way.
 */
#include "program/foundation/StandardVpScales.h"

#include "platform/Numbers.h"

#include <initializer_list>
#include <memory>
#include <utility>

namespace qm {

namespace {

const QString kStandardVpScalesSource = QStringLiteral("cVpScaleSet");

// Rows in the order they are added: each narrower range is carved out of the scale
// for every board count that comes first.
void AddRows(cVpScaleSet& set, std::initializer_list<const char*> rows)
{
    for (const char* row : rows)
        set.AddNew(QString::fromLatin1(row));
}

}  // namespace

StandardVpScales::StandardVpScales() = default;

StandardVpScales::~StandardVpScales() = default;

const StandardVpScales::Built& StandardVpScales::Sets() const
{
    if (sets_)
        return *sets_;
    // Built aside and stored only when complete: if a row raises, sets_ stays empty and the next
    // call starts again.
    auto built = std::make_unique<Built>();
    // The ranges after the first row cover 0 to 27 boards without a gap, which leaves the "0:" row
    // with 28 and more. The 20-27 row repeats its numbers, so 24 and 28 boards score alike.
    AddRows(built->standard,
            {"0:1,5,10,15,21,27,34,43,53,65", "20-27:1,5,10,15,21,27,34,43,53,65", "14-19:1,4,8,12,17,22,28,35,43,53",
             "10-13:1,4,7,11,15,19,24,30,37,46", "8-9:0,3,6,9,12,16,20,25,30,38", "7-7:0,2,5,8,11,14,18,23,28,35",
             "6-6:0,2,4,7,10,13,17,21,26,32", "5-5:0,2,4,6,9,12,15,19,24,30", "0-4:0,1,2,4,6,8,10,13,16,20"});
    AddRows(built->threesome, {"0:2,7,13,20,27", "14-19:1,5,10,16,23", "10-13:1,4,8,13,19", "7-9:1,4,7,11,15",
                               "5-6:0,2,5,9,13", "4-4:0,2,4,7,11", "0-3:0,2,4,6,9"});
    AddRows(built->largeMargin, {"0:4,13,22,32,43,54,66,80,98,125", "15-15:4,13,22,31,41,52,64,77,95,121",
                                 "14-14:4,12,21,30,40,50,62,75,92,117", "13-13:4,12,20,29,39,49,60,72,88,113",
                                 "12-12:3,11,19,28,37,47,57,69,85,108", "11-11:3,11,18,26,35,45,55,66,81,104",
                                 "0-10:3,10,18,26,34,43,52,63,77,99"});
    // Only this set is given its own MaxVP; its rows carry fifteen numbers where the standard rows
    // carry ten.
    built->ebl25.MaxVP = 25;
    AddRows(built->ebl25,
            {"0:3,10,16,22,28,34,40,46,52,58,65,73,82,91,100", "25-31:3,10,15,20,25,31,37,43,49,55,61,68,76,85,94",
             "21-24:3,9,14,19,24,29,34,39,45,51,57,64,71,79,87", "17-20:2,8,12,16,21,26,31,36,41,47,53,59,65,72,79",
             "15-16:2,7,11,15,19,23,27,31,36,41,46,52,58,64,71", "13-14:2,7,10,14,18,22,26,30,34,38,43,48,54,60,66",
             "11-12:1,6,9,12,16,20,24,28,32,36,40,45,50,55,61", "9-10:1,6,9,12,15,18,21,25,29,33,37,41,45,50,55",
             "0-8:1,5,8,11,14,17,20,23,26,29,33,37,41,45,50"});
    // The two halves form one row. The bounds mirror each other about 50, and so do the signs:
    // 49.5 is not below 49.5, while 50.5 still meets "<=50.5", so both sides of such a match fall
    // in the middle band.
    built->percentage.AddNew(QStringLiteral("%0:<31.5,34.3,36.9,39.3,41.5,43.5,45.3,46.9,48.3,49.5,")
                             + QStringLiteral("<=50.5,51.7,53.1,54.7,56.5,58.5,60.7,63.1,65.7,68.5"));
    sets_ = std::move(built);
    return *sets_;
}

const cVpScaleSet& StandardVpScales::CurrentVpScaleSet(const VpScaleChoice& choice, bool threesome,
                                                       bool forIMPPairs) const
{
    const bool ebl = (choice.typeOptions & kUseEblVpScale) != 0;
    const Built& sets = Sets();
    // Tested before the teams flag, since IMP pairs are a pairs event and would otherwise get the
    // percentage set.
    if (forIMPPairs)
        return ebl ? sets.ebl25 : sets.standard;
    // Returned before the EBL option is looked at, so that option does not change a
    // percentage-scored pairs event.
    if (!choice.teams)
        return sets.percentage;
    if (ebl)
        return sets.ebl25;
    // A three-team round's matches go on the threesome's scale whatever the method:
    // its teams play two matches each, and scored out of 20 each they would carry
    // twice the points of a team with one match.
    if (threesome)
        return sets.threesome;
    // Cross-IMP teams of two pairs fall through to the standard set.
    if (choice.teamsScoringMethod == TeamsScoring::kCrossImp && choice.pairsPerTeam >= 3)
        return sets.largeMargin;
    return sets.standard;
}

int StandardVpScales::GetVPScore(const VpScaleChoice& choice, double score, int boards, bool threesome,
                                 bool forIMPPairs) const
{
    // The score stays a double because a match percentage has a fraction.
    return CurrentVpScaleSet(choice, threesome, forIMPPairs).VPScore(score, ToInt16(boards, kStandardVpScalesSource));
}

int StandardVpScales::GetVPScoreForDraw(const VpScaleChoice& choice, int boards, bool threesome, bool forIMPPairs) const
{
    return CurrentVpScaleSet(choice, threesome, forIMPPairs).VPScoreForDraw(ToInt16(boards, kStandardVpScalesSource));
}

QString StandardVpScales::GetVPScoreString(const VpScaleChoice& choice, int imps, int boards, bool threesome) const
{
    return CurrentVpScaleSet(choice, threesome, false)
        .VPScoreString(ToInt16(imps, kStandardVpScalesSource), ToInt16(boards, kStandardVpScalesSource));
}

QString StandardVpScales::IMPAndVPText(const VpScaleChoice& choice, int imps) const
{
    // A pairs event converts its IMP margins on the IMP pairs scale: the pairs
    // percentage scale has no margins.
    const cVpScaleSet& set = CurrentVpScaleSet(choice, false, !choice.teams);
    return QString::number(imps) + QStringLiteral(" IMP (")
           + set.VPScoreString(ToInt16(imps, kStandardVpScalesSource), 24) + u')';
}

}  // namespace qm
