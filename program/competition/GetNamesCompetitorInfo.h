#pragma once
// One competitor's names as the names window holds them until Done writes them
// into the competitor.

#include <QString>
#include <QtGlobal>

#include <vector>

namespace qm {

class cGetNamesCompetitorInfo {
public:
    cGetNamesCompetitorInfo() { Clear(); }

    qint16 SectionAndNumber = 0;
    QString P1Name;
    qint32 P1MembershipNo = -1;
    double p1Handicap = 50.0;
    bool P1Changed = false;
    QString P2Name;
    qint32 P2MembershipNo = -1;
    double p2Handicap = 50.0;
    bool P2Changed = false;
    bool NameFormatChanged = false;

    // The collection key: the number followed by "C".
    QString Key() const { return QString::number(SectionAndNumber) + QStringLiteral("C"); }
    // Empties the names and ids and the change marks; the handicaps stay.
    void Clear();
    qint16 ForcedNameFormat() const { return forcedNameFormat_; }
    // A different format marks NameFormatChanged.
    void SetForcedNameFormat(qint16 format);
    // Inserts a copy before the first entry with a greater number, so a collection
    // built this way stays in number order.
    void AddTo(std::vector<cGetNamesCompetitorInfo>& entries) const;

private:
    qint16 forcedNameFormat_ = 0;
};

}  // namespace qm
