#pragma once
// The bits of a competition type's "Options" word (cCompTypeRegSettings::GetOptions),
// each named once: the options dialog's check boxes and every reader of a bit use these
// names, the bit's number and its mask.

#include <QtGlobal>

namespace qm {

inline constexpr int kPureNumericResultsBit = 1;       // "AcceptPureNumeric": results typed as digits only
inline constexpr int kOmitBoardCountsBit = 2;          // "OmitBoardCounts": ranking lists without boards played
inline constexpr int kMovementNameInReportsBit = 3;    // "IncludeMovementName": in the reports' headings
inline constexpr int kOwnDisplaySettingsBit = 4;       // "OwnSettings": the type keeps display settings of its own
inline constexpr int kRoundAggregateAveragesBit = 24;  // "RoundAggregateAverages": to the nearest 10 points
inline constexpr int kRankTeamsOnVpsBit = 28;          // "cbRankOnVP": teams ranked on VPs, not IMPs
inline constexpr int kUseEblVpScaleBit = 29;           // "cbUseEBL_WBF": the 25-VP scale set

constexpr qint32 TypeOptionMask(int bit)
{
    return qint32(1) << bit;
}

inline constexpr qint32 kPureNumericResults = TypeOptionMask(kPureNumericResultsBit);
inline constexpr qint32 kOmitBoardCounts = TypeOptionMask(kOmitBoardCountsBit);
inline constexpr qint32 kMovementNameInReports = TypeOptionMask(kMovementNameInReportsBit);
inline constexpr qint32 kOwnDisplaySettings = TypeOptionMask(kOwnDisplaySettingsBit);
inline constexpr qint32 kRoundAggregateAverages = TypeOptionMask(kRoundAggregateAveragesBit);
inline constexpr qint32 kRankTeamsOnVps = TypeOptionMask(kRankTeamsOnVpsBit);
inline constexpr qint32 kUseEblVpScale = TypeOptionMask(kUseEblVpScaleBit);

}  // namespace qm
