#pragma once
// Victory-point scales: cVpScale turns a match's margin into victory points for the
// matches of one range of board counts; cVpScaleSet holds the scales for every board
// count. A scale is an IMP scale (the margin in IMPs) or a percentage scale (a pairs
// percentage, its limits in hundredths of a percent).
//
// Scale text: an optional "%" (percentage scale), the board range ("0" every count,
// "14-19", "7-7"), ":" and the band limits separated by commas. A percentage limit
// may begin with "<=" (inclusive, the default) or "<" (exclusive); a limit without
// either keeps the rule of the one before it.

#include <QString>
#include <QtGlobal>

#include <vector>

namespace qm {

// The board count that stands for no maximum.
inline constexpr qint16 kNoMaxBoards = 32766;

class cVpScale {
public:
    qint16 MinBoards = 0;
    qint16 MaxBoards = kNoMaxBoards;
    bool PercentageRange = false;

    // Parses a scale text; on an error the scale is left as it was.
    void Initialise(const QString& scaleText);
    // Limits 1..n in ascending order.
    void SetIMPArray(const std::vector<qint16>& limits) { limits_ = limits; }
    const std::vector<qint16>& Limits() const { return limits_; }
    cVpScale Clone() const { return *this; }
    bool EmptyRange() const { return MaxBoards < MinBoards; }
    bool HoldsBoards(int boards) const { return boards >= MinBoards && boards <= MaxBoards; }
    // The VPs of a percentage score: 0 to n.
    qint16 VPsForPercentage(double percentage) const;
    // The VPs of an IMP margin (negative for a loss): 0 to 2n.
    qint16 VPScore(qint16 margin) const;
    qint16 VPForDraw() const { return static_cast<qint16>(limits_.size()); }
    void NoMaximum() { MaxBoards = kNoMaxBoards; }
    // The margins of band index (1..n + 1): "0-1", "2-5", "66+".
    QString RangeForIndex(int index) const;

private:
    std::vector<qint16> limits_;
};

class cVpScaleSet {
public:
    // The most VPs a winner gets from an IMP scale of the set.
    qint16 MaxVP = 32766;

    // Parses the text into a new scale and adds it.
    void AddNew(const QString& scaleText);
    // Adds a scale, carving its board range out of the scales it overlaps. On an
    // error the set is left as it was.
    void Add(const cVpScale& scale);
    // Percentage set: the VPs of a percentage; IMP set: of the margin made whole
    // (halves to even), at most MaxVP.
    qint16 VPScore(double margin, qint16 boards) const;
    qint16 VPScoreForDraw(qint16 boards) const;
    // Both sides' VPs of an IMP margin, "11-9", not capped.
    QString VPScoreString(qint16 margin, qint16 boards) const;
    // The set as an HTML table, lines ended by CR LF.
    QString AsHTML() const;

    bool PercentageSet() const { return percentage_; }
    int ScaleCount() const { return static_cast<int>(scales_.size()); }
    // Scales 1..ScaleCount in ascending board range.
    const cVpScale& Scale(int index) const;

private:
    // The scale to use for a board count; the set must hold a scale.
    const cVpScale& ScaleForBoards(int boards) const;

    std::vector<cVpScale> scales_;
    bool percentage_ = false;
};

}  // namespace qm
