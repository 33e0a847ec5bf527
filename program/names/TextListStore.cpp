// Text mode's member lists.
#include "program/names/TextListStore.h"

#include "components/fuzzyname/FuzzCtl.h"
#include "platform/Codec1252.h"
#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <tuple>

namespace qm {

namespace {

// Far beyond any club's lists; a larger file is not read.
constexpr qint64 kTextListStoreMaxListBytes = 32 * 1024 * 1024;
// A member's line holds number, first, middle, last, nickname, national number, club, email,
// handicap, stratum and left-club flag, in that order. ReadIndividuals and IndividualsText must
// agree on it; a shorter line is skipped, and fields past the eleventh are ignored.
constexpr int kMemberFields = 11;
constexpr int kTextListStoreMaxFieldChars = 200;

QByteArray ReadList(const QString& path)
{
    // A list that does not exist reads as empty, so a folder without lists gives an empty store.
    if (!QFileInfo::exists(path))
        return {};
    return ReadWholeFile(path, kTextListStoreMaxListBytes);
}

QStringList Lines(const QByteArray& bytes)
{
    return cp1252::Decode(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The fields of a line, each without a carriage return or an overlong tail.
QStringList Fields(QString line)
{
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    // Empty fields are kept, so later ones hold their positions, and even a blank line gives one
    // field: callers may read f[0] before checking the size.
    QStringList fields = line.split(QLatin1Char('\t'));
    for (QString& f : fields)
        f.truncate(kTextListStoreMaxFieldChars);
    return fields;
}

// Tabs part the fields and line breaks the lines, so one left inside a text would shift or split
// the record when read back: "Ann\tLee" becomes "Ann Lee".
QString Clean(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return out.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

bool ToId(const QString& text, qint32& id)
{
    bool ok = false;
    id = text.toInt(&ok);
    return ok && id >= 0;
}

QString Number(double value)
{
    // Fifteen significant digits keep a handicap such as 52.35 as typed; seventeen would show the
    // binary remainder.
    return QString::number(value, 'g', 15);
}

// A percentage from 0 to 100; anything else gives 50.
double Handicap(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // A "nan" parses as a number but fails both comparisons, so it too gives 50.
    return ok && value >= 0 && value <= 100 ? value : 50.0;
}

bool SameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

TextListStore::TextListStore(const QString& folder)
    : TextListStore(folder, ReadList(QDir(folder).filePath(kIndividualsFile)),
                    ReadList(QDir(folder).filePath(kPairNamesFile)))
{}

TextListStore::TextListStore(const QString& folder, const QByteArray& individuals, const QByteArray& pairs)
    : folder_(folder)
{
    ReadIndividuals(individuals);
    ReadPairs(pairs);
}

// The first field tells the kinds of line apart. A "#meta" or "#club" line with too few fields
// falls through to the member checks, which skip it. For a repeated meta key the last line counts;
// for a repeated member number, the first.
void TextListStore::ReadIndividuals(const QByteArray& bytes)
{
    for (const QString& line : Lines(bytes)) {
        const QStringList f = Fields(line);
        if (f[0] == QLatin1String("#meta") && f.size() >= 3) {
            meta_[f[1]] = f[2];
            continue;
        }
        if (f[0] == QLatin1String("#club") && f.size() >= 2) {
            AddClubName(f[1]);
            continue;
        }
        MemberRecord m;
        // The order of the tests matters: the size check covers the fields read below, and ToId
        // fills m.id before it is looked up.
        if (f.size() < kMemberFields || !ToId(f[0], m.id) || members_.count(m.id))
            continue;
        m.first = f[1];
        m.middle = f[2];
        m.last = f[3];
        m.nickname = f[4];
        m.nationalNo = f[5];
        m.club = f[6];
        m.email = f[7];
        m.handicap = Handicap(f[8]);
        // Text that is no number gives 0. Clamping comes before the narrowing to 16 bits: 40000
        // becomes 32767, where a bare cast would wrap to -25536.
        m.stratum = static_cast<qint16>(std::clamp(f[9].toInt(), 0, 32767));
        m.leftClub = f[10] == QLatin1String("1");
        members_[m.id] = m;
    }
}

void TextListStore::ReadPairs(const QByteArray& bytes)
{
    for (const QString& line : Lines(bytes)) {
        const QStringList f = Fields(line);
        PartnershipRecord p;
        if (f.size() < 4 || !ToId(f[0], p.id1) || !ToId(f[1], p.id2) || p.id1 == p.id2)
            continue;
        p.name = f[2];
        p.handicap = Handicap(f[3]);
        // Storing through SetPartnership puts the numbers in order, so lines for 7 and 3 and for 3
        // and 7 are the same pair, and the later one replaces the earlier.
        SetPartnership(p);
    }
}

QString TextListStore::FileName() const
{
    return QDir(folder_).filePath(kIndividualsFile);
}

std::optional<MemberRecord> TextListStore::Member(qint32 id)
{
    const auto it = members_.find(id);
    if (it == members_.end())
        return std::nullopt;
    return it->second;
}

std::vector<MemberRecord> TextListStore::MembersNamed(const QString& first, const QString& last)
{
    std::vector<MemberRecord> out;
    // An empty first name matches all members with the surname.
    for (const auto& [id, m] : members_)
        if (SameText(m.last, last) && (first.isEmpty() || SameText(m.first, first)))
            out.push_back(m);
    return out;
}

std::vector<MemberRecord> TextListStore::MembersWithSurnameKey(const QString& key)
{
    std::vector<MemberRecord> out;
    for (const auto& [id, m] : members_)
        if (FuzzCtl::Key(m.last, FuzzCtl::kTypeSurname) == key)
            out.push_back(m);
    return out;
}

std::optional<MemberRecord> TextListStore::MemberWithNationalNo(const QString& number)
{
    // Members without a national number hold an empty one, so an empty search must match nobody
    // rather than the first of them.
    for (const auto& [id, m] : members_)
        if (!number.isEmpty() && m.nationalNo == number)
            return m;
    return std::nullopt;
}

std::vector<MemberRecord> TextListStore::AllMembers()
{
    // By surname, then first name, without regard to case; members of the same name in
    // the order of their numbers. Each name is folded once rather than at every
    // comparison, and each member copied once: a national list holds tens of thousands.
    struct FoldedMember {
        QString last;
        QString first;
        // Points into members_, which must not change until the records are copied out below.
        const MemberRecord* member;
    };
    std::vector<FoldedMember> folded;
    folded.reserve(members_.size());
    for (const auto& [id, m] : members_)
        folded.push_back({m.last.toCaseFolded(), m.first.toCaseFolded(), &m});
    // The entries were added in number order, and a stable sort leaves those with equal names that
    // way.
    std::stable_sort(folded.begin(), folded.end(), [](const FoldedMember& a, const FoldedMember& b) {
        const int byLast = a.last.compare(b.last);
        return byLast != 0 ? byLast < 0 : a.first.compare(b.first) < 0;
    });
    std::vector<MemberRecord> out;
    out.reserve(folded.size());
    for (const FoldedMember& f : folded)
        out.push_back(*f.member);
    return out;
}

qint32 TextListStore::AddMember(const MemberRecord& member)
{
    MemberRecord m = member;
    // A number that is free is kept; a negative or taken one is replaced by one past the highest.
    // With members 2, 5 and 9 the next is 10: gaps are not filled.
    if (m.id < 0 || members_.count(m.id))
        m.id = members_.empty() ? 1 : members_.rbegin()->first + 1;
    members_[m.id] = m;
    return m.id;
}

void TextListStore::UpdateMember(const MemberRecord& member)
{
    // Without this check, the assignment would add a member for an unknown number.
    if (members_.count(member.id))
        members_[member.id] = member;
}

void TextListStore::DeleteMember(qint32 id)
{
    members_.erase(id);
    // The member's pairs go too: AddMember can give out the highest number again once it is
    // deleted, and the new member would inherit them.
    std::erase_if(pairs_, [id](const auto& p) { return p.first.first == id || p.first.second == id; });
}

std::optional<PartnershipRecord> TextListStore::Partnership(qint32 id1, qint32 id2)
{
    const auto it = pairs_.find(OrderedPair(id1, id2));
    if (it == pairs_.end())
        return std::nullopt;
    return it->second;
}

std::vector<PartnershipRecord> TextListStore::AllPartnerships()
{
    std::vector<PartnershipRecord> out;
    for (const auto& [key, p] : pairs_)
        out.push_back(p);
    return out;
}

void TextListStore::SetPartnership(const PartnershipRecord& pair)
{
    PartnershipRecord p = pair;
    // The record's own numbers are put in the key's order, since PairNamesText writes them from
    // the record.
    std::tie(p.id1, p.id2) = OrderedPair(pair.id1, pair.id2);
    pairs_[{p.id1, p.id2}] = p;
}

void TextListStore::DeletePartnership(qint32 id1, qint32 id2)
{
    pairs_.erase(OrderedPair(id1, id2));
}

QString TextListStore::Meta(const QString& key)
{
    const auto it = meta_.find(key);
    return it == meta_.end() ? QString() : it->second;
}

void TextListStore::SetMeta(const QString& key, const QString& value)
{
    // Cleaned on the way in, because IndividualsText writes the meta entries as they are held;
    // members' texts are cleaned there instead.
    meta_[Clean(key)] = Clean(value);
}

void TextListStore::AddClubName(const QString& name)
{
    if (!HasClubName(name))
        clubNames_ << Clean(name);
}

bool TextListStore::HasClubName(const QString& name)
{
    // Names are held as they are stored: line breaks and tabs as spaces.
    return clubNames_.contains(Clean(name), Qt::CaseInsensitive);
}

QByteArray TextListStore::IndividualsText() const
{
    QString text;
    for (const auto& [key, value] : meta_)
        text += QStringLiteral("#meta\t%1\t%2\r\n").arg(key, value);
    for (const QString& club : clubNames_)
        text += QStringLiteral("#club\t%1\r\n").arg(club);
    for (const auto& [id, m] : members_) {
        const QStringList fields{
            QString::number(id),   Clean(m.first), Clean(m.middle), Clean(m.last),      Clean(m.nickname),
            Clean(m.nationalNo),   Clean(m.club),  Clean(m.email),  Number(m.handicap), QString::number(m.stratum),
            m.leftClub ? "1" : "0"};
        text += fields.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    return cp1252::Encode(text);
}

QByteArray TextListStore::PairNamesText() const
{
    QString text;
    // The name and handicap go in with one arg call, so a name containing "%4" is not taken for a
    // place to fill.
    for (const auto& [key, p] : pairs_)
        text += QStringLiteral("%1\t%2\t%3\t%4\r\n").arg(p.id1).arg(p.id2).arg(Clean(p.name), Number(p.handicap));
    return cp1252::Encode(text);
}

// Changes to members, pairs, meta values and club names stay in memory until this writes both
// lists whole.
void TextListStore::Save()
{
    QDir().mkpath(folder_);
    WriteFileAtomically(QDir(folder_).filePath(kIndividualsFile), IndividualsText());
    WriteFileAtomically(QDir(folder_).filePath(kPairNamesFile), PairNamesText());
}

}  // namespace qm
