/*
 * Keeps a list of texts that callers index from 1, over a Qt list that counts from 0.
 */
#include "program/foundation/StringArray.h"

#include "platform/Numbers.h"

namespace qm {

void cStringArray::Add(const QString& text)
{
    items_.append(text);
}

qint16 cStringArray::Count() const
{
    return ToInt16(items_.size(), QStringLiteral("cStringArray"));
}

QString cStringArray::Item(qint16 index) const
{
    if (index < 1 || index > items_.size())
        return QString();
    return items_.at(index - 1);
}

QString cStringArray::ToString(const QString& separator) const
{
    QString result;
    for (const QString& text : items_) {
        // Tests the result, not the position: "", "a", "", "b" joined with "," give "a,,b".
        if (!result.isEmpty())
            result += separator;
        result += text;
    }
    return result;
}

}  // namespace qm
