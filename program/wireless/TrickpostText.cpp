/*
 * Builds the small texts of the exchange: IDs, file names, contract texts and XML attributes. Two
 * escaping paths exist and stay apart. Names go through a 256-entry table that keeps, replaces or
 * drops each character, while other attribute values have four characters replaced and the rest
 * passed on. Nothing here holds state between calls except that table, which is filled on first
 * use and then only read.
 */
#include "program/wireless/TrickpostText.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace qm::trickpost {

namespace {

// ch serves as an index into the 256-entry table, so a row may only hold a character below 256.
struct TrickpostEntity {
    char16_t ch;
    const char* entity;
};

// Æ, Ð and Þ take one capital letter only, as the app expects.
constexpr std::array<TrickpostEntity, 62> kTrickpostEntities{{
    {u'Á', "&Aacute;"}, {u'á', "&aacute;"}, {u'À', "&Agrave;"}, {u'à', "&agrave;"}, {u'Â', "&Acirc;"},
    {u'â', "&acirc;"},  {u'Ä', "&Auml;"},   {u'ä', "&auml;"},   {u'Ã', "&Atilde;"}, {u'ã', "&atilde;"},
    {u'Å', "&Aring;"},  {u'å', "&aring;"},  {u'Æ', "&Aelig;"},  {u'æ', "&aelig;"},  {u'Ç', "&Ccedil;"},
    {u'ç', "&ccedil;"}, {u'Ð', "&Eth;"},    {u'ð', "&eth;"},    {u'É', "&Eacute;"}, {u'é', "&eacute;"},
    {u'È', "&Egrave;"}, {u'è', "&egrave;"}, {u'Ê', "&Ecirc;"},  {u'ê', "&ecirc;"},  {u'Ë', "&Euml;"},
    {u'ë', "&euml;"},   {u'Í', "&Iacute;"}, {u'í', "&iacute;"}, {u'Ì', "&Igrave;"}, {u'ì', "&igrave;"},
    {u'Î', "&Icirc;"},  {u'î', "&icirc;"},  {u'Ï', "&Iuml;"},   {u'ï', "&iuml;"},   {u'Ñ', "&Ntilde;"},
    {u'ñ', "&ntilde;"}, {u'Ó', "&Oacute;"}, {u'ó', "&oacute;"}, {u'Ò', "&Ograve;"}, {u'ò', "&ograve;"},
    {u'Ô', "&Ocirc;"},  {u'ô', "&ocirc;"},  {u'Ö', "&Ouml;"},   {u'ö', "&ouml;"},   {u'Õ', "&Otilde;"},
    {u'õ', "&otilde;"}, {u'Ø', "&Oslash;"}, {u'ø', "&oslash;"}, {u'ß', "&szlig;"},  {u'Þ', "&Thorn;"},
    {u'þ', "&thorn;"},  {u'Ú', "&Uacute;"}, {u'ú', "&uacute;"}, {u'Ù', "&Ugrave;"}, {u'ù', "&ugrave;"},
    {u'Û', "&Ucirc;"},  {u'û', "&ucirc;"},  {u'Ü', "&Uuml;"},   {u'ü', "&uuml;"},   {u'Ý', "&Yacute;"},
    {u'ý', "&yacute;"}, {u'ÿ', "&yuml;"},
}};

// What each character below 256 becomes: nullptr dropped, "" kept as it is, else the
// entity; every character from 256 up is dropped.
using TrickpostEscapeTable = std::array<const char*, 256>;

// Built once, on the first call; the language makes that first initialisation thread-safe. The
// sets filled in below don't overlap, so their order doesn't matter.
const TrickpostEscapeTable& TrickpostEscapes()
{
    static const TrickpostEscapeTable table = [] {
        // Every entry starts as nullptr, so a character not named below is dropped: line breaks,
        // square brackets, braces and "|", for example.
        TrickpostEscapeTable t{};
        for (char16_t c = u'a'; c <= u'z'; ++c)
            t[c] = "";
        for (char16_t c = u'A'; c <= u'Z'; ++c)
            t[c] = "";
        for (char16_t c = u'0'; c <= u'9'; ++c)
            t[c] = "";
        for (char16_t c : std::u16string_view(u" /\\-_':,.;@!?\u00A3$%^*()+=#~"))
            t[c] = "";
        t[u'\t'] = " ";
        t[u'<'] = "&lt;";
        t[u'>'] = "&gt;";
        t[u'&'] = "&amp;";
        t[u'"'] = "&quot;";
        // Covers U+00C0 to U+00FF except the multiplication and division signs, which stay
        // dropped.
        for (const TrickpostEntity& e : kTrickpostEntities)
            t[e.ch] = e.entity;
        return t;
    }();
    return table;
}

// Kept as it is: a character below 256 whose entry is "".
bool KeptInName(const TrickpostEscapeTable& escapes, QChar ch)
{
    // The range test must come before the lookup, and the nullptr test before the dereference.
    const char16_t c = ch.unicode();
    return c < 256 && escapes[c] && *escapes[c] == '\0';
}

}  // namespace

// Names that differ only in blanks, signs or accented letters give the same ID on the same date:
// "Pairs 2/A" and "Pairs 2A" both begin "Pairs2A". An invalid date adds nothing, as its text is
// empty.
QString CompetitionID(const QDate& date, const QString& name)
{
    QString id;
    for (QChar ch : name) {
        const char16_t c = ch.unicode();
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            id += ch;
    }
    return id + date.toString(QStringLiteral("ddMMyy"));
}

QString XmlEscapeName(const QString& text)
{
    // A name of plain letters is shared, not copied.
    const TrickpostEscapeTable& escapes = TrickpostEscapes();
    // Also true for an empty text, which is returned as it came.
    if (std::all_of(text.cbegin(), text.cend(), [&escapes](QChar ch) { return KeptInName(escapes, ch); }))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    AppendXmlEscapedName(out, text);
    return out;
}

// Alternates between a kept run and the one character that ends it: "A&B" appends "A", then
// "&amp;", then "B". text must not view out's own characters, since appending may move them.
void AppendXmlEscapedName(QString& out, QStringView text)
{
    // The kept runs go in whole.
    const TrickpostEscapeTable& escapes = TrickpostEscapes();
    const QChar* const end = text.data() + text.size();
    const QChar* run = text.data();
    while (run != end) {
        const QChar* other = std::find_if_not(run, end, [&escapes](QChar ch) { return KeptInName(escapes, ch); });
        out.append(run, other - run);
        // The text ended within a kept run; there is no character at end to read.
        if (other == end)
            break;
        const char16_t c = other->unicode();
        // A kept character never gets here, so nullptr means dropped. Both halves of a surrogate
        // pair lie above 255, so such a character vanishes whole.
        if (const char* becomes = c < 256 ? escapes[c] : nullptr)
            out += QLatin1StringView(becomes);
        run = other + 1;
    }
}

namespace {

// "&", "<", ">" and the double quote as entities.
void AppendXmlAttributeValue(QString& out, QStringView value)
{
    // One pass over the input, so an entity just written isn't escaped again. One already in the
    // value is: "&lt;" becomes "&amp;lt;". A single quote can stay, because the callers delimit
    // the value with double quotes.
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1StringView("&amp;");
            break;
        case u'<':
            out += QLatin1StringView("&lt;");
            break;
        case u'>':
            out += QLatin1StringView("&gt;");
            break;
        case u'"':
            out += QLatin1StringView("&quot;");
            break;
        default:
            out += c;
        }
    }
}

}  // namespace

void AppendXmlAttribute(QString& out, QLatin1StringView name, QStringView value)
{
    // No blank is written before the name; the caller separates attributes. The name itself goes
    // in unescaped.
    out += name;
    out += QLatin1StringView("=\"");
    AppendXmlAttributeValue(out, value);
    out += u'"';
}

QString XmlAttribute(const QString& name, QStringView value)
{
    QString out = name;
    out += QLatin1StringView("=\"");
    AppendXmlAttributeValue(out, value);
    out += u'"';
    return out;
}

QString XmlNameAttribute(const QString& name, const QString& text)
{
    QString out;
    out.reserve(name.size() + text.size() + 8);
    out += name;
    out += QLatin1StringView("=\"");
    // Not AppendXmlAttributeValue: that would turn the "&eacute;" of an escaped name into
    // "&amp;eacute;".
    AppendXmlEscapedName(out, text);
    out += u'"';
    return out;
}

QString ContractText(const QString& text)
{
    QString out = text;
    // Blanks go first, so that the test below sees the first real character even when the text
    // began with a blank.
    out.remove(u' ');
    // A text that starts with "x" in either case keeps its letters: "XX" stays "XX", while "4S x"
    // becomes "4S*" and "4SXX" becomes "4S**".
    if (out.startsWith(u'X') || out.startsWith(u'x'))
        return out;
    out.replace(u'x', u'*');
    out.replace(u'X', u'*');
    return out;
}

QString ReleaseTypeName(int number)
{
    switch (number) {
    case 1:
        return QStringLiteral("Release");
    case 2:
        return QStringLiteral("Free");
    case 3:
        return QStringLiteral("Beta");
    case 4:
        return QStringLiteral("Development");
    default:
        return QStringLiteral("Unknown");
    }
}

// Neither a dot nor a path separator passes, so the ID can't name another folder or bring its own
// extension. Accented letters fail too, as the ranges are plain ASCII.
bool IsPassableOwnerID(const QString& owner)
{
    if (owner.isEmpty() || owner.size() > 64)
        return false;
    for (QChar ch : owner) {
        const char16_t c = ch.unicode();
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-'
                        || c == u'_' || c == u'{' || c == u'}';
        if (!ok)
            return false;
    }
    return true;
}

QString AuditFileName(const QString& text)
{
    return QStringLiteral("audit_") + text + QStringLiteral(".txt");
}

QString DeviceErrorFileName(const QString& deviceID)
{
    return QStringLiteral("tpErr-") + deviceID + QStringLiteral(".txt");
}

QString TempFileName(const QString& name)
{
    // Added after the whole name, extension included: "a.txt" becomes "a.txt.skTemp", which a
    // "*.txt" pattern no longer matches.
    return name + QStringLiteral(".skTemp");
}

}  // namespace qm::trickpost
