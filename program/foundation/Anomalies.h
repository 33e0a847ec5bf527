#pragma once
// The anomalies a run of scoring (or an import) notices, each with a seriousness,
// kept gravest first; items of equal seriousness keep the order they were added in.
// The program keeps one list for the whole run, held by the program's context
// (ProgramContext::anomalies); the scoring driver, the code that adds items and its
// window (windows/AnomaliesWindow.h) are handed it.
//
// Seriousness is a plain number chosen by the caller (10, 20, 30 and 40 are in use;
// higher is graver). The display divides it into four bands, each with a mark before
// the text and, when it is the gravest item, the colours of the list.

#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

namespace qm {

struct AnomalyItem {
    qint16 seriousness = 0;
    QString text;
};

// Colours are Windows colour values: red in the low byte, blue in the high byte.
struct AnomalyListStyle {
    quint32 textColour = 0x000000;
    quint32 backColour = 0xFFFFFF;
    bool bold = false;
    bool operator==(const AnomalyListStyle&) const = default;
};

// "     " below 20, "*    " from 20, "**   " from 30, "**** " from 40.
QString AnomalyMark(qint16 seriousness);
// The list's colours when an item of this seriousness is the gravest.
AnomalyListStyle AnomalyStyle(qint16 seriousness);

class Anomalies {
public:
    // Forgets every item, clears Cancelled and makes the Cancel button visible again;
    // the window showing the list is told, and empties its list box.
    void Clear();
    // The window showing the list (one at a time); an empty function when none does.
    void SetClearedHandler(std::function<void()> handler) { clearedHandler_ = std::move(handler); }
    // Inserts the item after every item at least as grave.
    void AddItem(const QString& text, qint16 seriousness);
    // The seriousness of the gravest item; 0 when there is none.
    qint16 Seriousness() const;

    qint16 ItemCount() const { return static_cast<qint16>(items_.size()); }
    const std::vector<AnomalyItem>& Items() const { return items_; }

    // The list's text: each item's mark and text, items separated by CR LF; "" when empty.
    QString DisplayText() const;
    // The colours of the gravest item's band (white when there is none).
    AnomalyListStyle DisplayStyle() const;

    // True when the window was closed with Cancel; false after OK and after Clear.
    bool Cancelled = false;
    // The scoring command hides Cancel so that only OK remains; Clear shows it again.
    bool CancelVisible = true;

private:
    std::vector<AnomalyItem> items_;
    std::function<void()> clearedHandler_;
};

}  // namespace qm
