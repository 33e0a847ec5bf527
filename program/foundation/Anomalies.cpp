/*
 * Keeps the list sorted as items are added, so that the highest seriousness and the list's colours
 * come straight from the front item and the text is a single pass in order.
 */
#include "program/foundation/Anomalies.h"

#include "platform/Error.h"

namespace qm {

QString AnomalyMark(qint16 seriousness)
{
    if (seriousness >= 40)
        return QStringLiteral("**** ");
    if (seriousness >= 30)
        return QStringLiteral("**   ");
    if (seriousness >= 20)
        return QStringLiteral("*    ");
    return QStringLiteral("     ");
}

AnomalyListStyle AnomalyStyle(qint16 seriousness)
{
    if (seriousness >= 40)
        return {0xFFFFFF, 0x0000FF, true};  // white on red, bold
    if (seriousness >= 30)
        return {0x000000, 0x00FFFF, false};  // black on yellow
    if (seriousness >= 20)
        return {0x000000, 0xFFFF00, false};  // black on cyan
    return {0x000000, 0xFFFFFF, false};
}

void Anomalies::Clear()
{
    items_.clear();
    Cancelled = false;
    CancelVisible = true;
    // Called last, so the handler finds the list already empty and both flags reset.
    if (clearedHandler_)
        clearedHandler_();
}

void Anomalies::AddItem(const QString& text, qint16 seriousness)
{
    // ItemCount returns a qint16, whose largest value is 32767.
    if (items_.size() >= 32767)
        throw Error::Overflow(QStringLiteral("Anomalies"));
    auto at = items_.begin();
    // Passing equals as well keeps their order of arrival: a 20 added to 40, 20, 10 goes between
    // the 20 and the 10.
    while (at != items_.end() && at->seriousness >= seriousness)
        ++at;
    items_.insert(at, AnomalyItem{seriousness, text});
}

qint16 Anomalies::Seriousness() const
{
    return items_.empty() ? qint16(0) : items_.front().seriousness;
}

QString Anomalies::DisplayText() const
{
    QString text;
    for (const AnomalyItem& item : items_) {
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += AnomalyMark(item.seriousness) + item.text;
    }
    return text;
}

AnomalyListStyle Anomalies::DisplayStyle() const
{
    return items_.empty() ? AnomalyListStyle{} : AnomalyStyle(items_.front().seriousness);
}

}  // namespace qm
