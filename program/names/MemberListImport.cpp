// The member-list import.
#include "program/names/MemberListImport.h"

#include "program/names/MembershipStore.h"

#include "platform/Codec1252.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <QStringDecoder>

namespace qm {

namespace {

const QString kMemberListImportSource = QStringLiteral("Member list import");
// Far beyond a national list; a larger file is refused.
constexpr qint64 kMemberListImportMaxListBytes = 16 * 1024 * 1024;
constexpr qsizetype kMemberListImportMaxFieldChars = 100;

QString DecodeList(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = cp1252::Decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// Splits the text into records of fields, with the line each record starts on.
class CsvReader {
public:
    explicit CsvReader(const QString& text) : text_(text) {}

    bool Next(QStringList& fields, int& line)
    {
        fields.clear();
        if (pos_ >= text_.size())
            return false;
        line = line_;
        QString field;
        bool quoted = false;
        while (pos_ < text_.size()) {
            const QChar c = text_[pos_++];
            if (quoted) {
                if (c == u'"' && pos_ < text_.size() && text_[pos_] == u'"') {
                    field += c;
                    ++pos_;
                } else if (c == u'"') {
                    quoted = false;
                } else {
                    if (c == u'\n')
                        ++line_;
                    field += c;
                }
            } else if (c == u'"') {
                quoted = true;
            } else if (c == u',') {
                fields << field;
                field.clear();
            } else if (c == u'\n') {
                ++line_;
                break;
            } else if (c != u'\r') {
                field += c;
            }
        }
        fields << field;
        return true;
    }

private:
    const QString& text_;
    qsizetype pos_ = 0;
    int line_ = 1;
};

QString BadLine(int line, const QString& reason)
{
    return QStringLiteral("Line %1: %2").arg(line).arg(reason);
}

}  // namespace

MemberList ParseMemberList(const QByteArray& bytes)
{
    if (bytes.size() > kMemberListImportMaxListBytes)
        throw Error::User(kMemberListImportSource, QStringLiteral("The member list is too large"));
    const QString text = DecodeList(bytes);
    CsvReader reader(text);
    QStringList fields;
    int line = 0;
    if (!reader.Next(fields, line)
        || fields.join(QLatin1Char(',')).trimmed().compare(kMemberListHeader, Qt::CaseInsensitive) != 0)
        throw Error::User(kMemberListImportSource,
                          QStringLiteral("This is not a member list: its first line must be \"") + kMemberListHeader
                              + QStringLiteral("\""));
    MemberList list;
    while (reader.Next(fields, line)) {
        if (fields.size() == 1 && fields[0].trimmed().isEmpty())
            continue;
        if (fields.size() != 4) {
            list.badLines << BadLine(line, QStringLiteral("not four fields"));
            continue;
        }
        for (QString& f : fields)
            f = f.simplified();
        MemberListLine m{line, fields[0], fields[1], fields[2], fields[3]};
        if (m.number.isEmpty())
            list.badLines << BadLine(line, QStringLiteral("no national number"));
        else if (m.surname.isEmpty())
            list.badLines << BadLine(line, QStringLiteral("no surname"));
        else if (m.number.size() > kMemberListImportMaxFieldChars || m.first.size() > kMemberListImportMaxFieldChars
                 || m.surname.size() > kMemberListImportMaxFieldChars || m.club.size() > kMemberListImportMaxFieldChars)
            list.badLines << BadLine(line, QStringLiteral("a field is too long"));
        else
            list.members.push_back(m);
    }
    return list;
}

MemberImportReport ImportMemberList(MembershipStore& store, const QByteArray& bytes)
{
    const MemberList list = ParseMemberList(bytes);
    MemberImportReport report;
    report.badLines = list.badLines;
    store.Begin();
    try {
        for (const MemberListLine& line : list.members) {
            const std::optional<MemberRecord> known = store.MemberWithNationalNo(line.number);
            MemberRecord m = known.value_or(MemberRecord{});
            const qsizetype space = line.first.indexOf(QLatin1Char(' '));
            m.first = space < 0 ? line.first : line.first.left(space);
            m.middle = space < 0 ? QString() : line.first.mid(space + 1);
            m.last = line.surname;
            m.club = line.club;
            m.nationalNo = line.number;
            if (known) {
                if (m.first == known->first && m.middle == known->middle && m.last == known->last
                    && m.club == known->club)
                    continue;
                store.UpdateMember(m);
                ++report.updated;
            } else {
                store.AddMember(m);
                ++report.added;
            }
        }
        store.Commit();
    } catch (...) {
        store.Rollback();
        throw;
    }
    return report;
}

MemberImportReport ImportMemberListFile(MembershipStore& store, const QString& fileName)
{
    return ImportMemberList(store, ReadWholeFile(fileName, kMemberListImportMaxListBytes));
}

QString ImportReportText(const MemberImportReport& report)
{
    QStringList lines{QStringLiteral("%1 members added, %2 updated.").arg(report.added).arg(report.updated)};
    if (!report.badLines.isEmpty())
        lines << QStringLiteral("Lines not taken:") << report.badLines;
    return lines.join(QLatin1Char('\n'));
}

}  // namespace qm
