#pragma once
// The program's own small XML reader and writer, for hand records, imported results
// and the pay-to-play return: an element tree (cXMLTag with its cXMLAttr attributes
// and text pieces) and a character stream (cXMLStream) over an open file or a text
// in memory. Names are compared without regard to case.
//
// The writer escapes "&", "<" and ">" in text, and also '"' in attribute values; in
// a file it writes a character that Windows-1252 lacks as a character reference. It
// refuses to write a tag or attribute name that is not an XML name (raising).
// the reader decodes the five predefined entities and numeric character references
// and leaves any other "&" as it is. Comments ("<!-- ... -->"), processing
// instructions and declarations are skipped. Input that is not well formed, or that
// ends inside an element, raises an Error (number 0x80040000) naming the fault.

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

class QIODevice;

namespace qm {

// A character stream with push-back and a tokenizer. A file stream reads and writes
// one Windows-1252 byte per character on a device the caller opened (for writing,
// an AtomicWriter's device); a memory stream reads a text given to it and collects
// what is written.
class cXMLStream {
public:
    // Tokens are returned in lower case.
    bool ForceLcaseWhenParsing = false;

    // A file stream over file (text ignored), or with file null a memory stream over
    // text, in which every tab, CR and LF becomes a blank. Clears the push-back and
    // the last written text.
    void OpenStream(QIODevice* file, const QString& text = QString());

    // Puts text in front of what is read next.
    void PushBack(const QString& text);
    // Pushes back the last character read.
    void PushBackRead();
    // The next character, or "" at the end of the input. With skipWhitespace, blanks
    // (and in a file tabs, CRs and LFs) are passed over first.
    QString ReadStream(bool skipWhitespace);
    void WriteStream(const QString& text);
    // Memory: nothing but blanks is left. File: nothing is pushed back and the file
    // is at its end.
    bool AtEOF() const;
    // What a memory stream holds: everything written, or the text still to be read.
    QString OutputString() const;
    QString LastWritten() const { return lastWritten_; }
    bool IsFileStream() const { return file_ != nullptr; }
    QString LastRead() const { return lastRead_; }

    // Reads until target has been read or the input ends.
    void SkipPastNext(const QString& target);
    // The same, passing over quoted text: a target inside quotes does not count.
    void SkipPastNextUnquoted(const QString& target);
    // Reads up to the next blank (tab, CR and LF too), "/", ">", "<", quote or "=",
    // which is pushed back.
    QString GetToken();

private:
    void SkipPast(const QString& target, bool overQuotes);

    QIODevice* file_ = nullptr;
    QString pushBack_;
    QString lastWritten_;
    QString lastRead_;
    QString memory_;
    qsizetype memoryPos_ = 0;  // characters of memory_ already read
};

// One attribute, or (without a name) a piece of an element's text.
class cXMLAttr {
public:
    QString Name;
    QString Value;

    // name="value" (escaped), or for a text piece indent blanks and the escaped text.
    QString ToString(int indent = 0) const;
    // Reads name=value, the value in double or single quotes or up to the next
    // delimiter. Raises "Missing = from attribute" or "Missing close quote".
    void Parse(cXMLStream& stream);
};

class cXMLTag {
public:
    cXMLTag() = default;
    explicit cXMLTag(QString tagName) : TagName(std::move(tagName)) {}
    cXMLTag(const cXMLTag&) = delete;
    cXMLTag& operator=(const cXMLTag&) = delete;

    QString TagName;
    // Nesting depth for output: the element's own lines are indented two blanks a level.
    qint16 indent = 0;
    // Content on lines of its own: a line break after the start tag, the end tag on a
    // new line, indented.
    bool BlockFormat = false;
    // A line break after the element.
    bool NewlineAfter = false;

    // Writes the element and everything below it, with CR LF line ends.
    void OutputToStream(cXMLStream& stream) const;
    QString ToString() const;

    // Adds a child element at the end of the content; the element owns it.
    cXMLTag& Append(std::unique_ptr<cXMLTag> child);
    // Adds a piece of text at the end of the content.
    void AppendString(const QString& text);

    // Replaces the attribute of that name (any case; it takes the new spelling) or
    // adds it at the end.
    void SetAttribute(const QString& name, const QString& value);
    QString GetAttribute(const QString& name, const QString& defaultValue = QString()) const;
    // The attribute as a whole number (ReadWholeNumber); defaultValue when missing or
    // not a number.
    qint32 GetNumericAttribute(const QString& name, qint32 defaultValue) const;
    const std::vector<cXMLAttr>& Attributes() const { return attributes_; }

    // Child elements in order, without the text pieces.
    std::vector<cXMLTag*> ChildTags() const;
    // The first child element of that name; nullptr when there is none.
    cXMLTag* GetChild(const QString& name) const;
    std::vector<cXMLTag*> GetAllChildren(const QString& name) const;
    // The element's own text pieces, joined by one blank.
    QString GetStringValue() const;
    qint32 GetNumericContent(qint32 defaultValue) const;
    // "" when there is no such child.
    QString GetChildValue(const QString& name) const;
    // defaultValue when there is no such child or its text is not a number.
    qint32 GetChildNumericValue(const QString& name, qint32 defaultValue) const;

    // Replaces the element by the one that starts at the stream's position.
    void Parse(cXMLStream& stream);

private:
    struct ContentItem {
        std::unique_ptr<cXMLTag> tag;  // a child element, or
        cXMLAttr text;                 // a text piece when tag is null
    };

    void ParseElement(cXMLStream& stream, int depth);
    const cXMLAttr* FindAttribute(const QString& name) const;
    QString AttributesText(bool file) const;

    std::vector<cXMLAttr> attributes_;  // in insertion order; names distinct ignoring case
    std::vector<ContentItem> content_;
};

// Trims blanks, keeps a leading "+" or "-", then reads the digits up to the first
// other character as a 32-bit number: "  -12abc" gives -12. No digits, or a number
// beyond 32 bits, gives defaultValue.
qint32 ReadWholeNumber(const QString& text, qint32 defaultValue);

// "&", "<" and ">" as "&amp;", "&lt;" and "&gt;".
QString XmlEscape(const QString& text);
// The same, appended to out.
void AppendXmlEscaped(QString& out, QStringView text);
// Undoes the predefined entities and numeric character references; any other "&"
// stays as it is.
QString XmlUnescape(const QString& text);
// One element as text: "<tag attributes>escaped value</tag>", or "<tag attributes/>"
// when the trimmed value is empty. attributes is inserted as given (name="value"
// pairs written by the caller).
QString XmlElement(const QString& tag, const QString& value, const QString& attributes = QString());
// The same after indent tab characters.
QString XmlElementIndented(int indent, const QString& tag, const QString& value, const QString& attributes = QString());
// The same, appended to out: a file of tens of thousands of elements is built in one
// string kept from element to element.
void AppendXmlElement(QString& out, int indent, QStringView tag, QStringView value, QStringView attributes);

}  // namespace qm
