// The member-list import.
#include "program/names/MemberListImport.h"

#include "program/names/MembershipStore.h"

#include "platform/Codec1252.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <QStringDecoder>

namespace qm {

namespace {

// Turns the bytes of a comma-separated member list into store updates in two stages.
// ParseMemberList takes decoded lines from MemberListLines, splits them and sorts each into
// members or into reasons for refusal, without touching the store. ImportMemberList then applies
// the accepted members between one Begin and Commit and carries the refused lines along in its
// report. A wrong header or too large a list raises before the update begins.
const QString kMemberListImportSource = QStringLiteral("Member list import");
// Far beyond a national list; a larger file is refused.
constexpr qint64 kMemberListImportMaxListBytes = 16 * 1024 * 1024;
constexpr qsizetype kMemberListImportMaxFieldChars = 100;

// Each line is decoded by itself: UTF-8 when its bytes are UTF-8, else Windows-1252,
// so one line saved in another encoding cannot garble the names of the rest.
QString DecodeMemberListLine(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The result type matters: decode returns a proxy that does its work when converted to
    // QString. With auto, hasError would be asked before anything had been decoded.
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = cp1252::Decode(bytes);
    return text;
}

// Splits one line into its fields. A field that starts with a quote runs to the next
// lone quote, "" standing for a quote; a quote elsewhere in a field is kept as it is.
// A quote left open at the end of the line, or text after a closing quote, refuses
// the line with the reason in `problem`.
QStringList SplitMemberListLine(const QString& text, QString& problem)
{
    QStringList fields;
    qsizetype pos = 0;
    const qsizetype end = text.size();
    // Each pass reads one field, then ends the line or steps over a comma. An empty text therefore
    // gives one empty field, and 1,,Smith, gives four, the last one empty.
    while (true) {
        QString field;
        if (pos < end && text[pos] == u'"') {
            ++pos;
            // Traced on "a""b": the opening quote is already passed, a is taken, the doubled quote
            // adds one quote, b is taken and the last quote closes the field. A comma met in here
            // belongs to the field.
            bool closed = false;
            while (pos < end) {
                const QChar c = text[pos++];
                if (c != u'"') {
                    field += c;
                } else if (pos < end && text[pos] == u'"') {
                    field += c;
                    ++pos;
                } else {
                    closed = true;
                    break;
                }
            }
            if (!closed) {
                problem = QStringLiteral("a quote is not closed");
                return {};
            }
            // Even a blank between the closing quote and the comma refuses the line.
            if (pos < end && text[pos] != u',') {
                problem = QStringLiteral("text after a closing quote");
                return {};
            }
        } else {
            while (pos < end && text[pos] != u',')
                field += text[pos++];
        }
        fields << field;
        if (pos >= end)
            return fields;
        ++pos;  // the comma
    }
}

bool HasControlCharacter(const QStringList& fields)
{
    for (const QString& field : fields)
        for (const QChar c : field)
            if (c.category() == QChar::Other_Control && c != u'\t')
                return true;
    return false;
}

// The list's lines, with the line break and a trailing carriage return taken off.
class MemberListLines {
public:
    explicit MemberListLines(const QByteArray& bytes) : bytes_(bytes)
    {
        if (bytes_.startsWith("\xEF\xBB\xBF"))  // a UTF-8 byte-order mark
            pos_ = 3;
    }

    // Blank lines are returned and counted too, so the numbers agree with the file. A line break
    // at the very end gives no extra line, because pos_ then equals the size.
    bool Next(QString& text, int& line)
    {
        if (pos_ >= bytes_.size())
            return false;
        qsizetype stop = bytes_.indexOf('\n', pos_);
        if (stop < 0)
            stop = bytes_.size();
        QByteArray raw = bytes_.mid(pos_, stop - pos_);
        if (raw.endsWith('\r'))
            raw.chop(1);
        pos_ = stop + 1;
        line = ++line_;
        text = DecodeMemberListLine(raw);
        return true;
    }

private:
    // Only a reference, so the bytes have to outlive the reader.
    const QByteArray& bytes_;
    qsizetype pos_ = 0;
    int line_ = 0;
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
    MemberListLines lines(bytes);
    QString text;
    int line = 0;
    QString headerProblem;
    // Joining the fields again lets a header with quoted names pass. Empty input fails in Next,
    // and a line the splitter refuses comes back without fields, so both end in the same error.
    if (!lines.Next(text, line)
        || SplitMemberListLine(text, headerProblem)
                   .join(QLatin1Char(','))
                   .trimmed()
                   .compare(kMemberListHeader, Qt::CaseInsensitive)
               != 0)
        throw Error::User(kMemberListImportSource,
                          QStringLiteral("This is not a member list: its first line must be \"") + kMemberListHeader
                              + QStringLiteral("\""));
    MemberList list;
    while (lines.Next(text, line)) {
        if (text.trimmed().isEmpty())
            continue;
        QString problem;
        QStringList fields = SplitMemberListLine(text, problem);
        if (!problem.isEmpty()) {
            list.badLines << BadLine(line, problem);
            continue;
        }
        // The club may be empty but its comma is required: 12,Ann,Lee, is taken, 12,Ann,Lee is
        // not.
        if (fields.size() != 4) {
            list.badLines << BadLine(line, QStringLiteral("not four fields"));
            continue;
        }
        // This has to come before the checks: a number made of blanks then counts as missing,
        // lengths are measured on the cleaned text, and ImportMemberList can rely on single spaces
        // within a first name.
        for (QString& f : fields)
            f = f.simplified();
        MemberListLine m{line, fields[0], fields[1], fields[2], fields[3]};
        if (HasControlCharacter(fields))
            list.badLines << BadLine(line, QStringLiteral("a control character"));
        else if (m.number.isEmpty())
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
    // Begin stands outside the try, so a failure to begin is not followed by a rollback.
    store.Begin();
    try {
        for (const MemberListLine& line : list.members) {
            const std::optional<MemberRecord> known = store.MemberWithNationalNo(line.number);
            // Starting from the stored record keeps what the list does not carry, such as the
            // handicap and e-mail address.
            MemberRecord m = known.value_or(MemberRecord{});
            // Everything after the first space becomes the middle name: "Mary Ann Jane" gives
            // "Mary" and "Ann Jane". Without a space the middle name is cleared.
            const qsizetype space = line.first.indexOf(QLatin1Char(' '));
            m.first = space < 0 ? line.first : line.first.left(space);
            m.middle = space < 0 ? QString() : line.first.mid(space + 1);
            m.last = line.surname;
            m.club = line.club;
            m.nationalNo = line.number;
            if (known) {
                // An unchanged member is neither written nor counted, so added plus updated can be
                // less than the number of accepted lines.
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
