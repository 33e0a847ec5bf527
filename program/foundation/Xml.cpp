/*
 * Turns a character stream into a tree of elements and back into text. Reading draws single
 * characters from ReadStream, with push-back as the only lookahead: ParseElement takes the start
 * tag, attributes and content in turn and calls itself for each child. Writing checks names first,
 * then escapes, and only then adapts the characters to the kind of stream, because references put
 * in earlier would have their "&" escaped again. The writer and the reader depend on each other:
 * what the reader skips or changes, such as leading blanks, the writer encodes as references. The
 * free functions at the end build single elements straight into a string, without a tree or a
 * stream.
 */
#include "program/foundation/Xml.h"

#include "program/foundation/Text.h"
#include "platform/Codec1252.h"
#include "platform/Error.h"

#include <QIODevice>
#include <QSet>

#include <algorithm>

namespace qm {

namespace {

// Goes into each error as its source, which tells a fault in an element from one in an attribute.
const QString kTagSource = QStringLiteral("cXMLTag");
const QString kAttrSource = QStringLiteral("cXMLAttr");
const QString kCrLf = QStringLiteral("\r\n");

// Deeper nesting than any file the program reads; stops a hostile file from
// exhausting the stack.
constexpr int kXmlMaxDepth = 200;

// The characters XmlEscape replaces.
bool IsXmlSpecial(QChar c)
{
    // Quotes are not among them: they matter only inside an attribute value, where
    // EscapeAttributeValue deals with them.
    return c == u'&' || c == u'<' || c == u'>';
}

Error TagError(const QString& description)
{
    return Error::User(kTagSource, description);
}
Error AttrError(const QString& description)
{
    return Error::User(kAttrSource, description);
}

bool IsBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// A name the reader takes back as one token: a letter, "_" or ":" first, then
// letters, digits, ".", "-", "_" and ":".
bool IsXmlName(const QString& name)
{
    // The front is tested apart from the loop because digits, "." and "-" are allowed only after
    // the first character: "a1" passes, "1a" does not.
    if (name.isEmpty() || !(name.front().isLetter() || name.front() == u'_' || name.front() == u':'))
        return false;
    for (QChar c : name) {
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.' || c == u':'))
            return false;
    }
    return true;
}

// A name to write; in a file it must also be Windows-1252 text.
void RequireXmlName(const QString& name, bool file)
{
    bool ok = IsXmlName(name);
    // The reader does not decode references in names, so a character without a Windows-1252 byte
    // cannot be written as one there and the name is refused. The test of ok in the loop condition
    // keeps a later good character from hiding an earlier bad one.
    for (qsizetype i = 0; ok && file && i < name.size(); ++i) {
        unsigned char byte = 0;
        ok = cp1252::ToByte(name[i], &byte);
    }
    if (!ok)
        throw TagError(QStringLiteral("Invalid XML name \"%1\"").arg(name));
}

// In a file, whose characters are Windows-1252 bytes, every other character goes
// as a character reference, which the reader turns back into that character.
QString ForFile(const QString& escaped)
{
    // Takes text that is already escaped: the "&" of the references added here must not be escaped
    // again.
    QString out;
    out.reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const QChar c = escaped[i];
        unsigned char byte = 0;
        if (cp1252::ToByte(c, &byte)) {
            out += c;
            continue;
        }
        char32_t code = c.unicode();
        // A character beyond 16 bits takes two QChars but must give one reference: the pair D83D
        // DE00 becomes "&#128512;". The ++i steps over the second half.
        if (c.isHighSurrogate() && i + 1 < escaped.size() && escaped[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, escaped[++i]);
        out += QStringLiteral("&#%1;").arg(static_cast<uint>(code));
    }
    return out;
}

// In memory the reader takes every tab and line end for a blank, so there they go as
// character references wherever they stand. A file keeps them as they are.
QString ForMemory(const QString& escaped)
{
    // A text without tabs and line ends is returned as it is. In any other, "a", tab, "b" becomes
    // "a&#9;b", which survives the replacement of tabs in OpenStream.
    if (!std::any_of(escaped.cbegin(), escaped.cend(), [](QChar c) { return c != u' ' && IsBlank(c); }))
        return escaped;
    QString out;
    out.reserve(escaped.size() + 16);
    for (QChar c : escaped) {
        if (c != u' ' && IsBlank(c))
            out += QStringLiteral("&#%1;").arg(c.unicode());
        else
            out += c;
    }
    return out;
}

// The text as the stream kind keeps it.
QString ForStream(const QString& escaped, bool file)
{
    return file ? ForFile(escaped) : ForMemory(escaped);
}

// Element text: the reader skips the white space that follows a tag, so a leading
// run of it (all of a text made only of white space) goes as character references.
QString EscapeContent(const QString& text)
{
    qsizetype blanks = 0;
    while (blanks < text.size() && IsBlank(text[blanks]))
        ++blanks;
    QString out;
    // "&#32;" is the longest reference a blank can give, so five characters for each is enough.
    out.reserve(blanks * 5);
    for (qsizetype i = 0; i < blanks; ++i)
        out += QStringLiteral("&#%1;").arg(text[i].unicode());
    // Only the rest is escaped, since XmlEscape would turn the "&" of the references into "&amp;".
    // Two blanks and "a<b" give "&#32;&#32;a&lt;b".
    return out + XmlEscape(text.mid(blanks));
}

QString EscapeAttributeValue(const QString& value)
{
    // Quotes are replaced after XmlEscape, or the "&" of "&quot;" would be escaped too. A single
    // quote can stay, because the writer encloses values in double quotes.
    QString escaped = XmlEscape(value);
    if (!escaped.contains(u'"'))
        return escaped;
    QString out;
    out.reserve(escaped.size() + 16);
    for (QChar c : escaped) {
        if (c == u'"')
            out += QLatin1String("&quot;");
        else
            out += c;
    }
    return out;
}

// Up to 10 further characters, for error messages.
QString ReadContext(cXMLStream& stream)
{
    // The characters are taken from the stream and not put back, so this is for use just before
    // raising an error.
    QString context;
    for (int i = 0; i < 10; ++i) {
        const QString c = stream.ReadStream(false);
        if (c.isEmpty())
            break;
        context += c;
    }
    return context;
}

// Skips a comment, processing instruction or declaration whose name (the token
// after "<") is given; false when the name is an element's.
bool SkipMarkup(cXMLStream& stream, const QString& name)
{
    if (name.startsWith(QLatin1String("!--"))) {
        // The token may already hold the end of the comment but its ">".
        QString tail = name.mid(3);
        // GetToken stops before ">", so for "<!--a-->" the token is "!--a--" and the tail starts
        // as "a--"; the first character read completes "-->". Three characters of tail are enough
        // to recognise the end.
        while (!tail.endsWith(QLatin1String("-->"))) {
            const QString c = stream.ReadStream(false);
            if (c.isEmpty())
                return true;  // the end of the input is reported by the next read
            tail = (tail + c).right(3);
        }
        return true;
    }
    if (name.startsWith(u'?') || name.startsWith(u'!')) {
        // A ">" inside a quoted value must not end the declaration, hence the unquoted search.
        stream.SkipPastNextUnquoted(QStringLiteral(">"));
        return true;
    }
    return false;
}

}  // namespace

// ---- cXMLStream ------------------------------------------------------------

void cXMLStream::OpenStream(QIODevice* file, const QString& text)
{
    // The device is only borrowed: it must stay open as long as the stream is used, and nothing
    // here closes it.
    file_ = file;
    pushBack_.clear();
    lastWritten_.clear();
    memoryPos_ = 0;
    memory_ = file ? QString() : text;
    // With tabs and line ends gone from the text, ReadStream and AtEOF need to test memory only
    // for the plain blank.
    for (QChar& ch : memory_)
        if (ch == u'\t' || ch == u'\r' || ch == u'\n')
            ch = u' ';
}

void cXMLStream::PushBack(const QString& text)
{
    // The text pushed last is read first, so two pieces must be pushed in reverse order. Pushing
    // "" changes nothing, which lets callers push back an end of input without a test.
    pushBack_.prepend(text);
}

void cXMLStream::PushBackRead()
{
    // After a read at the end of the input the last character is "", and nothing is pushed back.
    PushBack(lastRead_);
}

QString cXMLStream::ReadStream(bool skipWhitespace)
{
    QString result;
    // Blanks are dropped from the push-back first. If that empties it, the skipping goes on in the
    // file or memory below, so a run of blanks across both is passed over whole.
    if (skipWhitespace) {
        qsizetype blanks = 0;
        while (blanks < pushBack_.size() && IsBlank(pushBack_[blanks]))
            ++blanks;
        pushBack_.remove(0, blanks);
    }
    if (!pushBack_.isEmpty()) {
        result = pushBack_.left(1);
        pushBack_.remove(0, 1);
    } else if (file_) {
        char byte = 0;
        // A failed getChar leaves the result empty, which callers take as the end of the input.
        while (file_->getChar(&byte)) {
            if (!(skipWhitespace && IsBlankByte(byte))) {
                result = cp1252::ToChar(static_cast<unsigned char>(byte));
                break;
            }
        }
    } else {
        if (skipWhitespace)
            while (memoryPos_ < memory_.size() && memory_[memoryPos_] == u' ')
                ++memoryPos_;
        if (memoryPos_ < memory_.size())
            result = memory_[memoryPos_++];
    }
    lastRead_ = result;
    return result;
}

void cXMLStream::WriteStream(const QString& text)
{
    // Kept for OutputToStream, which looks at the end of the last piece to decide whether a line
    // break is still needed.
    lastWritten_ = text;
    if (file_) {
        const QByteArray bytes = cp1252::Encode(text);
        // A short write counts as a failure too, so a cut-off file is not taken for a complete
        // one.
        if (file_->write(bytes) != bytes.size())
            throw Error::Runtime(err::DeviceIOError, QStringLiteral("cXMLStream"));
    } else {
        memory_ += text;
    }
}

bool cXMLStream::AtEOF() const
{
    // Blanks count here: a file that ends with a line break is not yet at its end when the last
    // ">" has been read.
    if (file_)
        return pushBack_.isEmpty() && file_->atEnd();
    auto blanksOnly = [](QStringView s) {
        for (QChar ch : s)
            if (ch != u' ')
                return false;
        return true;
    };
    return blanksOnly(pushBack_) && blanksOnly(QStringView(memory_).mid(memoryPos_));
}

QString cXMLStream::OutputString() const
{
    // On a file stream this is empty, as written text goes to the device and not into memory_.
    return memory_.mid(memoryPos_);
}

void cXMLStream::SkipPastNext(const QString& target)
{
    SkipPast(target, false);
}

void cXMLStream::SkipPastNextUnquoted(const QString& target)
{
    SkipPast(target, true);
}

void cXMLStream::SkipPast(const QString& target, bool overQuotes)
{
    QString tail;
    // The tail holds at most as many characters as the target, enough to compare after each read.
    // An empty target matches at once and reads nothing.
    while (!tail.endsWith(target)) {
        const QString c = ReadStream(false);
        if (c.isEmpty())
            return;
        if (overQuotes && (c == u'"' || c == u'\'')) {
            // Reads on to the same kind of quote, so the other kind may stand inside. The inner
            // call does not look for quotes itself, so the recursion goes one level deep. Clearing
            // the tail stops a target from matching across the quoted part.
            SkipPast(c, false);
            tail.clear();
        } else {
            tail = (tail + c).right(target.size());
        }
    }
}

QString cXMLStream::GetToken()
{
    // Every XML blank ends a token, in a file (where tabs and line ends stay) as in memory.
    static const QString kDelimiters = QStringLiteral(" \t\r\n/><\"'=");
    QString token;
    for (;;) {
        const QString c = ReadStream(false);
        // The result is empty when a delimiter or the end of the input comes first; ParseElement
        // relies on this to notice a missing tag name.
        if (c.isEmpty() || kDelimiters.contains(c)) {
            PushBack(c);
            break;
        }
        token += c;
    }
    return ForceLcaseWhenParsing ? token.toLower() : token;
}

// ---- cXMLAttr --------------------------------------------------------------

QString cXMLAttr::ToString(int indent) const
{
    // An empty name marks a text piece. Both forms are encoded for a memory stream, whatever the
    // caller does with the result.
    if (!Name.isEmpty())
        return Name + QStringLiteral("=\"") + ForMemory(EscapeAttributeValue(Value)) + u'"';
    return SpacePadding(indent, false) + ForMemory(EscapeContent(Value));
}

void cXMLAttr::Parse(cXMLStream& stream)
{
    Value.clear();
    Name = stream.GetToken();
    if (stream.ReadStream(true) != u'=')
        throw AttrError(QStringLiteral("Missing = from attribute"));
    const QString quote = stream.ReadStream(true);
    // The end of the input takes this branch as well: the first read in the loop is then empty and
    // raises the missing quote error.
    if (quote.isEmpty() || quote == u'"' || quote == u'\'') {
        QString raw;
        for (;;) {
            const QString c = stream.ReadStream(false);
            if (c.isEmpty())
                throw AttrError(QStringLiteral("Missing close quote"));
            if (c == quote)
                break;
            raw += c;
        }
        // Decoded only after the closing quote has been found, so a "&quot;" in the value does not
        // end it.
        Value = XmlUnescape(raw);
    } else {
        // The first character of an unquoted value has already been read as the possible quote, so
        // it is put in front of the token: for a=12> that is "1" and "2", and ">" stays in the
        // stream.
        Value = XmlUnescape(quote + stream.GetToken());
    }
}

// ---- cXMLTag: output -------------------------------------------------------

QString cXMLTag::AttributesText(bool file) const
{
    QString text;
    for (const cXMLAttr& attribute : attributes_) {
        RequireXmlName(attribute.Name, file);
        const QString value = EscapeAttributeValue(attribute.Value);
        text += u' ' + attribute.Name + QStringLiteral("=\"") + ForStream(value, file) + u'"';
    }
    return text;
}

void cXMLTag::OutputToStream(cXMLStream& stream) const
{
    // Empty text pieces do not count as content, so an element holding nothing else is written in
    // the short form.
    bool empty = true;
    for (const ContentItem& item : content_)
        if (item.tag || !item.text.Value.isEmpty())
            empty = false;
    const bool file = stream.IsFileStream();
    // The names of this element are checked before its start tag is written. Children are checked
    // only when their turn comes, so an error there leaves the part before it in the stream.
    RequireXmlName(TagName, file);
    // The depth comes from this element's own indent field, which the caller sets for each
    // element; nothing here derives it from the parent.
    const QString pad = SpacePadding(2 * indent, false);
    const QString startTag = pad + u'<' + TagName + AttributesText(file);
    if (empty) {
        stream.WriteStream(startTag + QStringLiteral("/>"));
        if (BlockFormat || NewlineAfter)
            stream.WriteStream(kCrLf);
        return;
    }
    stream.WriteStream(startTag + u'>');
    if (BlockFormat)
        stream.WriteStream(kCrLf);
    // Text that follows text is read back as one with it. The element's value joins
    // its pieces with a blank, so a blank goes between them; only text after a tag
    // keeps its leading blanks as references.
    bool afterText = false;
    for (const ContentItem& item : content_) {
        if (item.tag) {
            item.tag->OutputToStream(stream);
            afterText = false;
            continue;
        }
        const QString& text = item.text.Value;
        if (text.isEmpty())
            continue;
        // The pieces "a" and "b" go out as "a b" and come back as a single piece, with the same
        // GetStringValue as before.
        stream.WriteStream(ForStream(afterText ? u' ' + XmlEscape(text) : EscapeContent(text), file));
        afterText = true;
    }
    if (BlockFormat) {
        // A last child with BlockFormat or NewlineAfter has already ended the line; a second break
        // would leave an empty one.
        if (!stream.LastWritten().endsWith(kCrLf))
            stream.WriteStream(kCrLf);
        stream.WriteStream(pad);
    }
    stream.WriteStream(QStringLiteral("</") + TagName + u'>');
    if (BlockFormat || NewlineAfter)
        stream.WriteStream(kCrLf);
}

QString cXMLTag::ToString() const
{
    // A stream that was never opened has no file and an empty memory, so it collects the output.
    cXMLStream stream;
    OutputToStream(stream);
    return stream.OutputString();
}

// ---- cXMLTag: content and attributes ---------------------------------------

cXMLTag& cXMLTag::Append(std::unique_ptr<cXMLTag> child)
{
    // The reference is taken before the pointer moves. It stays valid when content_ grows, because
    // only the owning pointers move, not the elements. child must not be null.
    cXMLTag& added = *child;
    content_.push_back(ContentItem{std::move(child), cXMLAttr{}});
    return added;
}

void cXMLTag::AppendString(const QString& text)
{
    content_.push_back(ContentItem{nullptr, cXMLAttr{QString(), text}});
}

const cXMLAttr* cXMLTag::FindAttribute(const QString& name) const
{
    for (const cXMLAttr& attribute : attributes_)
        if (attribute.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &attribute;
    return nullptr;
}

void cXMLTag::SetAttribute(const QString& name, const QString& value)
{
    // The cast is sound because this method is not const, so the attribute found belongs to an
    // element that may be changed.
    if (auto* found = const_cast<cXMLAttr*>(FindAttribute(name))) {
        found->Name = name;
        found->Value = value;
    } else {
        attributes_.push_back(cXMLAttr{name, value});
    }
}

QString cXMLTag::GetAttribute(const QString& name, const QString& defaultValue) const
{
    const cXMLAttr* found = FindAttribute(name);
    // An attribute that is present but empty gives its empty value, not the default.
    return found ? found->Value : defaultValue;
}

qint32 cXMLTag::GetNumericAttribute(const QString& name, qint32 defaultValue) const
{
    // A missing attribute gives the default as text, which reads back as the same number, so both
    // failures end in defaultValue.
    return ReadWholeNumber(GetAttribute(name, QString::number(defaultValue)), defaultValue);
}

std::vector<cXMLTag*> cXMLTag::ChildTags() const
{
    // The pointers are borrowed: the elements still belong to this one and go with it.
    std::vector<cXMLTag*> children;
    for (const ContentItem& item : content_)
        if (item.tag)
            children.push_back(item.tag.get());
    return children;
}

cXMLTag* cXMLTag::GetChild(const QString& name) const
{
    // Looks at direct children only, not further down the tree.
    for (const ContentItem& item : content_)
        if (item.tag && item.tag->TagName.compare(name, Qt::CaseInsensitive) == 0)
            return item.tag.get();
    return nullptr;
}

std::vector<cXMLTag*> cXMLTag::GetAllChildren(const QString& name) const
{
    std::vector<cXMLTag*> children;
    for (const ContentItem& item : content_)
        if (item.tag && item.tag->TagName.compare(name, Qt::CaseInsensitive) == 0)
            children.push_back(item.tag.get());
    return children;
}

QString cXMLTag::GetStringValue() const
{
    QString text;
    for (const ContentItem& item : content_) {
        if (item.tag)
            continue;
        // Texts on both sides of a child or a comment are separate pieces, so "a", a child and "b"
        // give "a b".
        if (!text.isEmpty())
            text += u' ';
        text += item.text.Value;
    }
    return text;
}

qint32 cXMLTag::GetNumericContent(qint32 defaultValue) const
{
    return ReadWholeNumber(GetStringValue(), defaultValue);
}

QString cXMLTag::GetChildValue(const QString& name) const
{
    const cXMLTag* child = GetChild(name);
    // A missing child and a child without text give the same empty result; use GetChild to tell
    // them apart.
    return child ? child->GetStringValue() : QString();
}

qint32 cXMLTag::GetChildNumericValue(const QString& name, qint32 defaultValue) const
{
    const cXMLTag* child = GetChild(name);
    return child ? child->GetNumericContent(defaultValue) : defaultValue;
}

// ---- cXMLTag: parsing ------------------------------------------------------

void cXMLTag::Parse(cXMLStream& stream)
{
    ParseElement(stream, 0);
}

void cXMLTag::ParseElement(cXMLStream& stream, int depth)
{
    // Everything from before is dropped first, so after an error the element holds only what was
    // read up to the fault. The layout fields are reset and not derived from the input.
    TagName.clear();
    attributes_.clear();
    content_.clear();
    indent = 0;
    BlockFormat = false;
    NewlineAfter = false;

    // The start tag, after any comments, processing instructions and declarations.
    do {
        const QString c = stream.ReadStream(true);
        if (c != u'<') {
            // Put back so that the context in the message begins with the offending character.
            stream.PushBack(c);
            throw TagError(QStringLiteral("Missing tag: ") + ReadContext(stream));
        }
        TagName = stream.GetToken();
        if (TagName.isEmpty())
            throw TagError(QStringLiteral("Missing tag name"));
    } while (SkipMarkup(stream, TagName));
    // The outermost element has depth 0, so 201 levels pass and the next one raises an error
    // before its content is read.
    if (depth > kXmlMaxDepth)
        throw TagError(QStringLiteral("Too many nested elements in tag ") + TagName);

    QString c = stream.ReadStream(true);
    QSet<QString> names;  // attribute names seen, folded to one case
    while (!c.isEmpty() && c != u'/' && c != u'>') {
        // The character that showed there is another attribute is the first of its name, so it
        // goes back for Parse to read.
        stream.PushBack(c);
        cXMLAttr attribute;
        attribute.Parse(stream);
        // Lookups ignore case, so "ID" and "id" would be the same attribute; the second is refused
        // to keep names distinct.
        const QString folded = attribute.Name.toCaseFolded();
        if (names.contains(folded))
            throw Error::Runtime(err::KeyAlreadyExists, kTagSource);
        names.insert(folded);
        attributes_.push_back(std::move(attribute));
        c = stream.ReadStream(true);
    }
    if (c == u'/') {
        if (stream.ReadStream(false) != u'>')
            throw TagError(QStringLiteral("Missing > from tag ") + TagName);
        return;
    }
    // The loop above ends at "/", ">" or the end of the input, so at this point only the last is
    // left to report.
    if (c != u'>')
        throw TagError(QStringLiteral("Missing > from tag ") + TagName);

    const QString missingEnd = QStringLiteral("Missing end tag ") + TagName;
    for (;;) {
        // White space after a tag is lost here, also when text follows; this is why EscapeContent
        // writes leading blanks as references.
        c = stream.ReadStream(true);
        if (c.isEmpty())
            throw TagError(missingEnd);
        if (c != u'<') {
            stream.PushBack(c);
            QString text;
            for (;;) {
                const QString t = stream.ReadStream(false);
                // The text read so far is still added, and the next round of the outer loop
                // reports the missing end tag.
                if (t.isEmpty())
                    break;
                if (t == u'<') {
                    stream.PushBack(t);
                    break;
                }
                text += t;
            }
            // Decoded only after the run has been cut at "<", so a "&lt;" in the text cannot start
            // a tag.
            AppendString(XmlUnescape(text));
            continue;
        }
        const QString next = stream.ReadStream(true);
        if (next.isEmpty())
            throw TagError(missingEnd);
        if (next == u'/')
            break;
        if (next == u'!' || next == u'?') {
            // The "!" or "?" has been read on its own, so it is joined to the token again to give
            // SkipMarkup the name it expects.
            SkipMarkup(stream, next + stream.GetToken());
            continue;
        }
        // Pushed in reverse order, so the child reads "<" and then its name, like an element at
        // the start of the input.
        stream.PushBack(next);
        stream.PushBack(QStringLiteral("<"));
        auto child = std::make_unique<cXMLTag>();
        // The child is in the tree before it is parsed, so if its parsing raises an error this
        // element still owns the unfinished child.
        cXMLTag& added = Append(std::move(child));
        added.ParseElement(stream, depth + 1);
    }

    const QString endName = stream.GetToken();
    if (endName.compare(TagName, Qt::CaseInsensitive) != 0)
        throw TagError(QStringLiteral("End tag mismatch ") + TagName);
    // Reading stops right after this ">", so whatever follows the element is left in the stream
    // for the caller.
    if (stream.ReadStream(true) != u'>')
        throw TagError(QStringLiteral("Missing > on end tag ") + TagName);
}

// ---- Whole numbers and single elements -------------------------------------

qint32 ReadWholeNumber(const QString& text, qint32 defaultValue)
{
    QString s = TrimBlanks(text);
    bool negative = false;
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        negative = s[0] == u'-';
        // Trimmed again, so blanks between the sign and the digits are accepted: "- 12" gives -12.
        s = TrimBlanks(s.mid(1));
    }
    qint64 value = 0;
    qsizetype i = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        value = value * 10 + (s[i].unicode() - u'0');
        // Tested after each digit, so value stays far below the 64-bit limit however long the text
        // is. 2147483648 itself is let through, because with a minus sign it is the lowest 32-bit
        // number.
        if (value > qint64(2147483648))
            return defaultValue;
    }
    if (i == 0)
        return defaultValue;
    if (negative)
        value = -value;
    // Without a minus sign 2147483648 is one too many and gives the default, while "-2147483648"
    // is accepted.
    if (value > 2147483647)
        return defaultValue;
    return static_cast<qint32>(value);
}

QString XmlEscape(const QString& text)
{
    // Most texts need nothing: they are shared, not copied.
    if (std::none_of(text.cbegin(), text.cend(), IsXmlSpecial))
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 8 + 8);
    AppendXmlEscaped(out, text);
    return out;
}

void AppendXmlEscaped(QString& out, QStringView text)
{
    // The runs between the characters replaced go in whole.
    const QChar* const end = text.data() + text.size();
    const QChar* run = text.data();
    while (run != end) {
        const QChar* special = std::find_if(run, end, IsXmlSpecial);
        // For "a<b" the first round appends "a" and "&lt;", the second finds nothing more to
        // replace, appends "b" and ends.
        out.append(run, special - run);
        if (special == end)
            break;
        const QChar c = *special;
        out += c == u'&' ? QLatin1String("&amp;") : c == u'<' ? QLatin1String("&lt;") : QLatin1String("&gt;");
        run = special + 1;
    }
}

QString XmlUnescape(const QString& text)
{
    if (!text.contains(u'&'))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    // One pass, and what has been replaced is not looked at again: "&amp;lt;" gives "&lt;" and not
    // "<".
    while (i < text.size()) {
        if (text[i] != u'&') {
            out += text[i++];
            continue;
        }
        // The longest reference is "&#" and ten characters: the ";" is looked for no
        // further, so a text full of "&" stays linear.
        const qsizetype semicolon = QStringView(text).mid(0, std::min(text.size(), i + 14)).indexOf(u';', i + 1);
        // With no ";" in reach the name is empty, matches none of the cases below, and the "&" is
        // kept.
        const QStringView name = semicolon > i ? QStringView(text).mid(i + 1, semicolon - i - 1) : QStringView();
        QString replacement;
        if (name == u"amp")
            replacement = QStringLiteral("&");
        else if (name == u"lt")
            replacement = QStringLiteral("<");
        else if (name == u"gt")
            replacement = QStringLiteral(">");
        else if (name == u"quot")
            replacement = QStringLiteral("\"");
        else if (name == u"apos")
            replacement = QStringLiteral("'");
        else if (name.size() >= 2 && name.size() <= 10 && name[0] == u'#') {
            bool ok = false;
            const bool hex = name[1] == u'x' || name[1] == u'X';
            const QStringView digits = name.mid(hex ? 2 : 1);
            // Each character is checked here and not left to toUInt, so a sign or a blank inside
            // the reference makes it no reference.
            bool allDigits = !digits.isEmpty();
            for (QChar ch : digits) {
                const bool decimal = ch >= u'0' && ch <= u'9';
                const bool letter = (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F');
                allDigits = allDigits && (decimal || (hex && letter));
            }
            const uint code = allDigits ? digits.toUInt(&ok, hex ? 16 : 10) : 0;
            // Zero, the surrogate range and numbers above the last Unicode character are refused,
            // and such a reference stays in the text as written. "&#x41;" has the digits "41",
            // gives code 65 and becomes "A".
            if (ok && code != 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t ucs4 = code;
                replacement = QString::fromUcs4(&ucs4, 1);
            }
        }
        if (replacement.isEmpty()) {
            out += text[i++];  // not a reference: the "&" stays as it is
            continue;
        }
        out += replacement;
        i = semicolon + 1;
    }
    return out;
}

namespace {

// A text without its leading and trailing blanks, as a view of it.
QStringView XmlTrimmedBlanks(QStringView view)
{
    // Only the plain blank is trimmed; tabs and line ends at either edge stay part of the text.
    while (!view.isEmpty() && view.front() == u' ')
        view = view.mid(1);
    while (!view.isEmpty() && view.back() == u' ')
        view.chop(1);
    return view;
}

QString XmlElementAfterTabs(int indent, const QString& tag, const QString& value, const QString& attributes)
{
    QString out;
    // An estimate to spare reallocations, not a limit. A negative indent counts as zero, so it
    // cannot shrink the sum.
    out.reserve(std::max(indent, 0) + 2 * tag.size() + attributes.size() + value.size() + value.size() / 8 + 8);
    AppendXmlElement(out, indent, tag, value, attributes);
    return out;
}

}  // namespace

void AppendXmlElement(QString& out, int indent, QStringView tag, QStringView value, QStringView attributes)
{
    // The views must not point into out, which may move its characters as it grows. With tag "a",
    // value " x&y " and attributes n="1" the result is <a n="1">x&amp;y</a>.
    const QStringView trimmedValue = XmlTrimmedBlanks(value);
    const QStringView trimmedAttributes = XmlTrimmedBlanks(attributes);
    for (int i = 0; i < indent; ++i)
        out += u'\t';
    out += u'<';
    out += tag;
    if (!trimmedAttributes.isEmpty()) {
        out += u' ';
        out += trimmedAttributes;
    }
    // Decided on the trimmed value, so a value of blanks alone also gives the short form.
    if (trimmedValue.isEmpty()) {
        out += QLatin1String("/>");
        return;
    }
    out += u'>';
    AppendXmlEscaped(out, trimmedValue);
    out += QLatin1String("</");
    out += tag;
    out += u'>';
}

QString XmlElement(const QString& tag, const QString& value, const QString& attributes)
{
    return XmlElementAfterTabs(0, tag, value, attributes);
}

QString XmlElementIndented(int indent, const QString& tag, const QString& value, const QString& attributes)
{
    return XmlElementAfterTabs(indent, tag, value, attributes);
}

}  // namespace qm
