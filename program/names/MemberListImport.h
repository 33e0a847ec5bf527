#pragma once
// The member-list import: a CSV file whose first line is
// "national number,first name,surname,club", one member a line. A field may be
// quoted ("" for a quote inside it) but ends with its line; each line is UTF-8, or
// else Windows-1252. A line whose national number the store knows updates that
// member; any other adds one. Lines that cannot be taken (an open quote, not four
// fields, a control character, ...) are listed by number, and the rest go in as
// one update.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace qm {

class MembershipStore;

inline const QString kMemberListHeader = QStringLiteral("national number,first name,surname,club");

struct MemberListLine {
    int line = 0;  // 1-based, in the file
    QString number;
    QString first;
    QString surname;
    QString club;
};

struct MemberList {
    std::vector<MemberListLine> members;
    QStringList badLines;  // "Line <n>: <reason>"
};

struct MemberImportReport {
    int added = 0;
    int updated = 0;
    QStringList badLines;
};

// Reads the list; raises when the bytes are not a member list (no header, too large).
MemberList ParseMemberList(const QByteArray& bytes);
// Adds and updates the store's members in one update; a failure undoes it whole.
MemberImportReport ImportMemberList(MembershipStore& store, const QByteArray& bytes);
MemberImportReport ImportMemberListFile(MembershipStore& store, const QString& fileName);
// "3 members added, 1 updated." and the lines that were not taken, one a line.
QString ImportReportText(const MemberImportReport& report);

}  // namespace qm
