#pragma once
// Who scores a table: a logged-on table belongs to an owner, the scoring program or a
// device running the scoring app, named by the text it gave when it logged on.

#include <QString>
#include <QtGlobal>

namespace qm {

struct bmTableOwnership {
    qint16 SectionNo = 0;
    qint16 TableNo = 0;
    QString Owner;           // empty when the table is not logged on
    bool Processed = false;  // a working mark of Tabulink::haveTableOwnersChanged

    // "S1T12" for section 1, table 12.
    QString CollectionKey() const
    {
        return QStringLiteral("S%1T%2").arg(QString::number(SectionNo), QString::number(TableNo));
    }
    // A copy with the same section, table, owner and mark.
    bmTableOwnership Clone() const { return *this; }
};

}  // namespace qm
