#pragma once
// The bits of a competition type's "Options" word (cCompTypeRegSettings::GetOptions),
// every one of them named here and nowhere else: the options dialog's check boxes, the
// HTML report's and the print window's boxes, the start-up's file-type question and
// every reader of a bit use these names, the bit's number and its mask. The numbers are
// what users' settings hold: a bit never moves.

#include <QtGlobal>

namespace qm {

// ---- The bits by number ----

// The start-up's file-type question answered "never ask again".
inline constexpr int kFileTypesQuestionDeclinedBit = 0;
// The competition options dialog's boxes.
inline constexpr int kPureNumericResultsBit = 1;       // "AcceptPureNumeric": results typed as digits only
inline constexpr int kOmitBoardCountsBit = 2;          // "OmitBoardCounts": ranking lists without boards played
inline constexpr int kMovementNameInReportsBit = 3;    // "IncludeMovementName": in the reports' headings
inline constexpr int kOwnDisplaySettingsBit = 4;       // "OwnSettings": the type keeps display settings of its own
inline constexpr int kRoundAggregateAveragesBit = 24;  // "RoundAggregateAverages": to the nearest 10 points
inline constexpr int kRankTeamsOnVpsBit = 28;          // "cbRankOnVP": teams ranked on VPs, not IMPs
inline constexpr int kUseEblVpScaleBit = 29;           // "cbUseEBL_WBF": the 25-VP scale set
// The HTML report dialog's boxes (bits 8 to 15, written together).
inline constexpr int kHtmlGridFirstBit = 8;
inline constexpr int kHtmlAppendDateBit = 9;
inline constexpr int kHtmlAllDetailsBit = 10;
inline constexpr int kHtmlSavePrsFileBit = 11;
inline constexpr int kHtmlIncludeHandsBit = 12;
inline constexpr int kHtmlMovementNameBit = 13;
inline constexpr int kHtmlScoreCardsBit = 14;
inline constexpr int kHtmlSuitSymbolsBit = 15;
// The seat order of an individual's entry list: bits 16 to 19, of which bit 16 alone
// means North, South, West, then East; anything else North, South, East, West.
inline constexpr int kOrderNSWEBit = 16;
// The print window's boxes as earlier versions kept them in this word; the window now
// keeps the same layout in "Print Options" and reads this word only while that is
// missing. Bits 12 to 15 are the HTML report's boxes too.
inline constexpr int kPrintGridFirstBit = 12;
inline constexpr int kPrintAppendDateBit = 13;
inline constexpr int kPrintAllDetailsBit = 14;
inline constexpr int kPrintGridsInPostabBit = 15;
inline constexpr int kPrintMovementNameBit = 20;

constexpr qint32 TypeOptionMask(int bit)
{
    return qint32(1) << bit;
}

// ---- The masks ----

inline constexpr qint32 kFileTypesQuestionDeclined = TypeOptionMask(kFileTypesQuestionDeclinedBit);
inline constexpr qint32 kPureNumericResults = TypeOptionMask(kPureNumericResultsBit);
inline constexpr qint32 kOmitBoardCounts = TypeOptionMask(kOmitBoardCountsBit);
inline constexpr qint32 kMovementNameInReports = TypeOptionMask(kMovementNameInReportsBit);
inline constexpr qint32 kOwnDisplaySettings = TypeOptionMask(kOwnDisplaySettingsBit);
inline constexpr qint32 kRoundAggregateAverages = TypeOptionMask(kRoundAggregateAveragesBit);
inline constexpr qint32 kRankTeamsOnVps = TypeOptionMask(kRankTeamsOnVpsBit);
inline constexpr qint32 kUseEblVpScale = TypeOptionMask(kUseEblVpScaleBit);

inline constexpr qint32 kHtmlGridFirst = TypeOptionMask(kHtmlGridFirstBit);
inline constexpr qint32 kHtmlAppendDate = TypeOptionMask(kHtmlAppendDateBit);
inline constexpr qint32 kHtmlAllDetails = TypeOptionMask(kHtmlAllDetailsBit);
inline constexpr qint32 kHtmlSavePrsFile = TypeOptionMask(kHtmlSavePrsFileBit);
inline constexpr qint32 kHtmlIncludeHands = TypeOptionMask(kHtmlIncludeHandsBit);
inline constexpr qint32 kHtmlMovementName = TypeOptionMask(kHtmlMovementNameBit);
inline constexpr qint32 kHtmlScoreCards = TypeOptionMask(kHtmlScoreCardsBit);
inline constexpr qint32 kHtmlSuitSymbols = TypeOptionMask(kHtmlSuitSymbolsBit);
// Every box of the HTML report dialog: its OK writes all of them.
inline constexpr qint32 kHtmlReportBits = 0xFF00;

inline constexpr qint32 kOrderNSWE = TypeOptionMask(kOrderNSWEBit);
inline constexpr qint32 kSeatOrderMask = 0xF0000;

inline constexpr qint32 kPrintGridFirst = TypeOptionMask(kPrintGridFirstBit);
inline constexpr qint32 kPrintAppendDate = TypeOptionMask(kPrintAppendDateBit);
inline constexpr qint32 kPrintAllDetails = TypeOptionMask(kPrintAllDetailsBit);
inline constexpr qint32 kPrintGridsInPostab = TypeOptionMask(kPrintGridsInPostabBit);
inline constexpr qint32 kPrintMovementName = TypeOptionMask(kPrintMovementNameBit);
// The print window's share of a word: its boxes and the bits kept free beside them.
inline constexpr qint32 kPrintOptionBits = 0xF0F000;

// The bits every competition type holds alike: writing them for one type writes them
// for all.
inline constexpr qint32 kSharedOptionBits = kFileTypesQuestionDeclined | kPureNumericResults | kOrderNSWE;

// ---- The table of every bit ----

// Whose bit it is: the print window's bits lie over the HTML report's by design of the
// earlier layout, so only bits of one owner must differ.
enum class TypeOptionOwner { StartUp, CompetitionOptions, HtmlReport, SeatOrder, PrintWindow };

struct TypeOptionBitEntry {
    int bit;
    TypeOptionOwner owner;
    const char* name;  // the box or answer that sets it
};

inline constexpr TypeOptionBitEntry kTypeOptionBitTable[] = {
    {kFileTypesQuestionDeclinedBit, TypeOptionOwner::StartUp, "Never ask about file types"},
    {kPureNumericResultsBit, TypeOptionOwner::CompetitionOptions, "AcceptPureNumeric"},
    {kOmitBoardCountsBit, TypeOptionOwner::CompetitionOptions, "OmitBoardCounts"},
    {kMovementNameInReportsBit, TypeOptionOwner::CompetitionOptions, "IncludeMovementName"},
    {kOwnDisplaySettingsBit, TypeOptionOwner::CompetitionOptions, "OwnSettings"},
    {kRoundAggregateAveragesBit, TypeOptionOwner::CompetitionOptions, "RoundAggregateAverages"},
    {kRankTeamsOnVpsBit, TypeOptionOwner::CompetitionOptions, "cbRankOnVP"},
    {kUseEblVpScaleBit, TypeOptionOwner::CompetitionOptions, "cbUseEBL_WBF"},
    {kHtmlGridFirstBit, TypeOptionOwner::HtmlReport, "GridFirst"},
    {kHtmlAppendDateBit, TypeOptionOwner::HtmlReport, "AppendDate"},
    {kHtmlAllDetailsBit, TypeOptionOwner::HtmlReport, "AllDetails"},
    {kHtmlSavePrsFileBit, TypeOptionOwner::HtmlReport, "SavePrsFile"},
    {kHtmlIncludeHandsBit, TypeOptionOwner::HtmlReport, "IncludeHands"},
    {kHtmlMovementNameBit, TypeOptionOwner::HtmlReport, "IncludeMovementName"},
    {kHtmlScoreCardsBit, TypeOptionOwner::HtmlReport, "ScoreCards"},
    {kHtmlSuitSymbolsBit, TypeOptionOwner::HtmlReport, "SuitSymbols"},
    {kOrderNSWEBit, TypeOptionOwner::SeatOrder, "OrderNSWE"},
    {kPrintGridFirstBit, TypeOptionOwner::PrintWindow, "GridFirst"},
    {kPrintAppendDateBit, TypeOptionOwner::PrintWindow, "AppendDate"},
    {kPrintAllDetailsBit, TypeOptionOwner::PrintWindow, "AllDetails"},
    {kPrintGridsInPostabBit, TypeOptionOwner::PrintWindow, "GridsInPostab"},
    {kPrintMovementNameBit, TypeOptionOwner::PrintWindow, "IncludeMovementName"},
};

// True when no two bits of the table that are not the print window's share a number.
constexpr bool TypeOptionBitsApart()
{
    qint32 seen = 0;
    for (const TypeOptionBitEntry& e : kTypeOptionBitTable) {
        if (e.owner == TypeOptionOwner::PrintWindow)
            continue;
        if ((seen & TypeOptionMask(e.bit)) != 0)
            return false;
        seen |= TypeOptionMask(e.bit);
    }
    return true;
}
static_assert(TypeOptionBitsApart(), "two owners claim one bit of the Options word");

}  // namespace qm
