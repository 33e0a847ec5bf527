#pragma once
// cIMPScore: a tally of IMPs won and IMPs lost, as the reports show a match's or a
// board's IMPs for and against.

#include <QtGlobal>

namespace qm {

class cIMPScore {
public:
    void Zeroise();
    void SetTo(qint16 imps);
    // 1 or more is added to the IMPs for; less takes its size onto the IMPs against
    // (0 changes nothing). A count beyond 16 bits raises overflow.
    void Add(qint16 imps);
    qint16 IMPFor() const { return for_; }
    qint16 IMPAgainst() const { return against_; }
    qint16 IMPTotal() const;
    bool IsZero() const { return for_ == 0 && against_ == 0; }

private:
    qint16 for_ = 0;
    qint16 against_ = 0;
};

}  // namespace qm
