// The program's XML reader over both stream kinds: the first byte chooses a file or
// a memory stream and whether names are read in lower case; the rest is the document.
// What was read is written back through the same kind of stream and must read again
// to the same thing.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/FuzzSupport.h"

#include "program/foundation/Xml.h"
#include "platform/Codec1252.h"

#include <QBuffer>

namespace qm::fuzz {

namespace {

struct Kind {
    bool file = false;
    bool lowerCase = false;
};

// A document as a stream kind reads it: bytes for a file, text for memory.
struct Document {
    QByteArray bytes;
    QString text;
    bool operator==(const Document&) const = default;
};

void ParseFrom(cXMLTag& tag, const Document& document, Kind kind)
{
    cXMLStream stream;
    stream.ForceLcaseWhenParsing = kind.lowerCase;
    if (kind.file) {
        QByteArray copy = document.bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        stream.OpenStream(&buffer);
        tag.Parse(stream);
    } else {
        stream.OpenStream(nullptr, document.text);
        tag.Parse(stream);
    }
}

// The element written through the stream kind.
Document Written(const cXMLTag& tag, Kind kind)
{
    if (!kind.file)
        return Document{QByteArray(), tag.ToString()};
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    cXMLStream stream;
    stream.OpenStream(&buffer);
    tag.OutputToStream(stream);
    buffer.close();
    return Document{out, QString()};
}

}  // namespace

int FuzzXmlStream(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const Kind kind{(data[0] & 1) != 0, (data[0] & 2) != 0};
    return Guarded([&] {
        const QByteArray input = Bytes(data + 1, size - 1);
        cXMLTag tag;
        ParseFrom(tag, Document{input, cp1252::Decode(input)}, kind);
        const Document first = Written(tag, kind);
        cXMLTag again;
        try {
            ParseFrom(again, first, kind);
        } catch (const Error& e) {
            throw FuzzFault("written XML cannot be read again: " + e.description().toStdString());
        }
        Require(Written(again, kind) == first, "XML changes when written and read again");
    });
}

}  // namespace qm::fuzz
