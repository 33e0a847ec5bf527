/*
 * Resets one competitor's pending names, notes a change of name format and files copies of the
 * entry in number order.
 */
#include "program/competition/GetNamesCompetitorInfo.h"

#include <algorithm>

namespace qm {

void cGetNamesCompetitorInfo::Clear()
{
    P1Name.clear();
    P2Name.clear();
    P1MembershipNo = -1;
    P2MembershipNo = -1;
    P1Changed = false;
    P2Changed = false;
    NameFormatChanged = false;
    // Set directly, because SetForcedNameFormat would raise the NameFormatChanged mark just
    // cleared.
    forcedNameFormat_ = 0;
}

void cGetNamesCompetitorInfo::SetForcedNameFormat(qint16 format)
{
    if (format != forcedNameFormat_)
        NameFormatChanged = true;
    forcedNameFormat_ = format;
}

void cGetNamesCompetitorInfo::AddTo(std::vector<cGetNamesCompetitorInfo>& entries) const
{
    // When no number is greater the search gives end(), so the copy is appended.
    const auto at = std::find_if(entries.begin(), entries.end(), [this](const cGetNamesCompetitorInfo& e) {
        return e.SectionAndNumber > SectionAndNumber;
    });
    entries.insert(at, *this);
}

}  // namespace qm
