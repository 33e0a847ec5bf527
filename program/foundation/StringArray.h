#pragma once
// cStringArray: a growable list of texts indexed from 1.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qm {

class cStringArray {
public:
    void Add(const QString& text);
    // Raises overflow beyond 32767 texts.
    qint16 Count() const;
    bool IsEmpty() const { return items_.isEmpty(); }
    // "" outside 1 to Count.
    QString Item(qint16 index) const;
    void Clear() { items_.clear(); }
    // The texts joined by separator; leading empty texts give no separators.
    QString ToString(const QString& separator) const;

private:
    QStringList items_;
};

}  // namespace qm
