/*
 * Turns a name into a phonetic key by walking its upper-cased letters once, looking up to two
 * letters ahead and at the last code given. Consonants that sound alike share a code, silent ones
 * give none, and a vowel sound after the start becomes "~". The finished key loses its ending
 * where the rules say so and is then swapped for a shared key if the table for its kind lists it.
 * Both setters run the same static Key, so the stored key fits the current name and kind in
 * whichever order they are set.
 */
#include "components/fuzzyname/FuzzCtl.h"

#include <iterator>

namespace qm {
namespace {

struct Equivalence {
    const char* key;
    const char* value;
};

// Christian names: short forms and spellings that go together. Searched in this
// order; the first key equal to the whole key replaces it. Some keys hold letters
// the coding never gives (an S not before an H, the underscore), so they never
// match; they stay, as the table has always had them.
constexpr Equivalence kChristianNames[] = {
    {"AL~N", "AL"},     {"AL~C", "AL"},       {"AL~X", "AL"},       {"AL~X~ND~R", "AL"},   {"ANDR", "AND"},
    {"ANG~L", "ANG"},   {"ANT~N", "T~N"},     {"B~RT~L~M", "B~RT"}, {"CR~CT~F~R", "CR~S"}, {"C~RL~S", "C~S"},
    {"C~RL", "C~S"},    {"D~V~D", "D~V"},     {"D~C", "R~C"},       {"EDW~RD", "ED"},      {"ERN~ST", "ERN"},
    {"F~L~P", "F~L"},   {"FR~D~R~C", "FR~D"}, {"FR~DR~C", "FR~D"},  {"G~FR", "G~F"},       {"G~M~C", "G~M"},
    {"G~F~R", "G~F"},   {"G~R~M", "G~R"},     {"G~C~F", "G"},       {"G~N~T~N", "G~N"},    {"H~R_LD", "H~L"},
    {"H~R", "H~L"},     {"M~C~L", "M~C"},     {"N~C~L~S", "N~C"},   {"P~TR~C", "P~T"},     {"P~T~R", "P~T"},
    {"R~C~RD", "R~C"},  {"R~B", "B~B"},       {"R~B~RT", "B~B"},    {"CT~V~N", "CT~V"},    {"CT~F~N", "CT~V"},
    {"T~D", "ED"},      {"V~CT~R", "V~C"},    {"W~L~M", "B~L"},     {"W~L", "B~L"},        {"AM~ND", "M~ND"},
    {"B~C", "L~C"},     {"B~T", "L~C"},       {"CR~CT~N", "CR~S"},  {"C~NST~NC", "C~N"},   {"EL~C~B~T", "L~C"},
    {"G~N~F~R", "J~N"}, {"M~RG~R~T", "M~G"},  {"M~RG", "M~G"},      {"M~GS", "M~G"},       {"R~C~M~R", "R~C"},
    {"R~CM~R", "R~C"},  {"R~B~C", "L~C"},     {"C~C~N", "S"},
};

// Surnames: variants of one family name.
constexpr Equivalence kSurnames[] = {
    {"G~NCT~N", "G~NC~N"}, {"L~GT", "L~T"}, {"CL~RC", "CL~R"}, {"T~MPC~N", "T~MC~N"}, {"W~LD~M~N", "W~LDM~N"},
};

bool IsVowel(QChar c)
{
    switch (c.unicode()) {
    case 'A':
    case 'E':
    case 'I':
    case 'O':
    case 'U':
    case 'Y':
        return true;
    default:
        return false;
    }
}

}  // namespace

FuzzCtl::FuzzCtl(QObject* parent) : QObject(parent) {}

void FuzzCtl::setName(const QString& name)
{
    // Key skips plain spaces by itself but would code a tab or other white space, so the ends are
    // cleaned here first.
    name_ = name.trimmed();
    fuzzed_ = Key(name_, nameType_);
}

void FuzzCtl::setNameType(short type)
{
    nameType_ = type;
    fuzzed_ = Key(name_, nameType_);
}

QString FuzzCtl::Key(const QString& name, short type)
{
    const QString s = name.toUpper();
    const QChar nothing(u' ');  // the last code before anything is appended
    QString key;
    QChar last = nothing;
    QChar beforeLast = nothing;
    bool vowelRun = false;

    // A code equal to the one before it is dropped, so different letters with one sound merge: the
    // C, K and S of "Hicks" give a single C.
    auto append = [&](QChar code) {
        if (code == last)
            return;
        key.append(code);
        beforeLast = last;
        last = code;
    };

    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const QChar n = i + 1 < s.size() ? s[i + 1] : QChar();
        const QChar afterN = i + 2 < s.size() ? s[i + 2] : QChar();
        if (c == n)  // of a doubled letter only the second counts
            continue;
        if (c == u' ' || c == u'\'')
            continue;
        if (IsVowel(c)) {
            if (last == nothing) {
                // A leading vowel keeps its own letter, and vowelRun silences the vowels right
                // after it: "Young" gives YNG, not Y~NG.
                append(c);
                vowelRun = true;
            } else if (!vowelRun) {
                append(u'~');
            }
            continue;
        }
        vowelRun = false;
        QChar code = c;
        bool none = false;
        switch (c.unicode()) {
        case 'D':
            if (last == u'N' && (n == u'L' || n == u'S')) {
                // The D leaves no code but still counts as the last one, so "Handley" and "Hanley"
                // both give H~NL.
                last = u'D';
                none = true;
            } else if (n == u'G' && afterN != u'H') {
                none = true;
            }
            break;
        case 'G':
            none = n == u'H';
            break;
        case 'H':
            none = last != nothing;
            break;
        case 'J':
            code = u'G';
            break;
        case 'K':
            none = n == u'N';
            code = u'C';
            break;
        case 'M':
            if (last == nothing && n == u'C') {
                // Two codes are needed here, so M goes in at once and "~" follows by the common
                // path; "McDonald" and "MacDonald" both give M~CD~N~LD.
                append(u'M');  // a leading MC codes like MAC
                code = u'~';
            }
            break;
        case 'P':
            if (last == u'M' && (n == u'S' || n == u'B'))
                none = true;
            else if (n == u'H')
                code = u'F';
            break;
        case 'S':
            code = n == u'H' ? u'S' : u'C';
            break;
        case 'T':
            none = n == u'C' && afterN == u'H';
            break;
        case 'W':
            // W is silent after "~" only, so "Howard" gives H~RD, while "Owen" keeps it (OW~N)
            // because its leading vowel is coded as O.
            none = last == u'~';
            break;
        case 'Z':
            code = u'C';
            break;
        default:
            break;
        }
        if (!none)
            append(code);
    }

    // A surname drops its final C before the trailing "~" is tested, so that both can go:
    // "Bridges" is BR~G~C, then BR~G~, then BR~G, the key of "Bridge". Restoring last from
    // beforeLast is what lets the second test see the "~".
    if (type == kTypeSurname && last == u'C' && !key.isEmpty()) {
        key.chop(1);
        last = beforeLast;
    }
    if (last == u'~' && !key.isEmpty())
        key.chop(1);

    // The whole key must match, and the replacement is not looked up again. As a Christian name,
    // "Philip" gives F~L~P, which becomes F~L, the key "Phil" has already.
    auto lookUp = [&key](const auto& table) {
        for (const Equivalence& row : table) {
            if (key == QLatin1String(row.key)) {
                key = QLatin1String(row.value);
                return;
            }
        }
    };
    if (type == kTypeChristianName)
        lookUp(kChristianNames);
    else if (type == kTypeSurname)
        lookUp(kSurnames);
    return key;
}

}  // namespace qm
