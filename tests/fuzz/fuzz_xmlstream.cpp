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

void ParseFrom(cXMLTag& tag, const QByteArray& bytes, Kind kind)
{
    cXMLStream stream;
    stream.ForceLcaseWhenParsing = kind.lowerCase;
    if (kind.file) {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        stream.OpenStream(&buffer);
        tag.Parse(stream);
    } else {
        stream.OpenStream(nullptr, Text1252(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size()));
        tag.Parse(stream);
    }
}

// The element written through the stream kind, as bytes.
QByteArray Written(const cXMLTag& tag, Kind kind)
{
    if (!kind.file)
        return tag.ToString().toUtf8();
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    cXMLStream stream;
    stream.OpenStream(&buffer);
    tag.OutputToStream(stream);
    buffer.close();
    return out;
}

}  // namespace

int FuzzXmlStream(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const Kind kind{(data[0] & 1) != 0, (data[0] & 2) != 0};
    return Guarded([&] {
        cXMLTag tag;
        ParseFrom(tag, Bytes(data + 1, size - 1), kind);
        const QByteArray first = Written(tag, kind);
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
