// The shared code's roads of 8-bit text, each fed a name holding every character the
// code page holds in bytes 80 to 9F (where it parts from Latin-1), its bytes read back:
// the archive's strings, the trace, an address's encoding, the XML file stream, the
// scrambled credentials and their file.
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Secrets.h"
#include "program/foundation/Archive.h"
#include "program/foundation/Credentials.h"
#include "program/foundation/Trace.h"
#include "program/foundation/Url.h"
#include "program/foundation/Xml.h"
#include "tests/support/CodePageNames.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace qm {
namespace {

using codepage::DifferingName;
using codepage::DifferingNameBytes;

// Low byte first, as ArchiveString writes it: 300 is 012C and gives 2C 01. A size in characters
// serves as the byte count because the page has one byte for each character of the name.
QByteArray Length16(qsizetype length)
{
    return QByteArray(1, static_cast<char>(length & 0xFF)) + QByteArray(1, static_cast<char>(length >> 8));
}

TEST(CodePageRoads, ArchiveStringsAndRunsAreTheCodePagesBytes)
{
    BinaryWriter writer;
    ArchiveString(writer, DifferingName());
    ArchiveChars(writer, DifferingName(), -1);
    const QByteArray expected = Length16(DifferingName().size()) + DifferingNameBytes() + DifferingNameBytes();
    EXPECT_EQ(writer.data().toHex(' '), expected.toHex(' '));

    // Reads the expected bytes, not the writer's, so a mistake made alike in writing and reading
    // can't hide.
    BinaryReader reader(expected);
    EXPECT_EQ(RestoreString(reader), DifferingName());
    EXPECT_EQ(RestoreChars(reader, static_cast<qint16>(DifferingName().size()), true), DifferingName());
}

TEST(CodePageRoads, TraceLinesAreTheCodePagesBytes)
{
    QTemporaryDir dir;
    FakeClock clock;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Diagnostics"))));
    const Trace trace(dir.filePath(QStringLiteral("Diagnostics")), clock);
    trace.TraceBareLine(DifferingName());
    trace.TraceLine(DifferingName());
    // Read while the Trace still exists, so both lines have to be in the file once their calls
    // return.
    const QByteArray bytes = ReadWholeFile(trace.filePath());
    // The bare line was written first and so starts the file. What TraceLine puts ahead of the
    // colon isn't compared, just the ending.
    EXPECT_TRUE(bytes.startsWith(DifferingNameBytes() + "\r\n")) << bytes.toHex(' ').toStdString();
    EXPECT_TRUE(bytes.endsWith(": " + DifferingNameBytes() + "\r\n")) << bytes.toHex(' ').toStdString();
}

TEST(CodePageRoads, AnAddressEncodesTheCodePagesBytes)
{
    QString encoded;
    // The cast keeps byte 80 at 128; as a signed char it would be -128 and not come out as two hex
    // digits. The first % stays and %1 is replaced, giving %80, and toUpper turns 9f into 9F.
    for (const char byte : codepage::DifferingBytes())
        encoded += QStringLiteral("%%1").arg(static_cast<unsigned char>(byte), 2, 16, QLatin1Char('0')).toUpper();
    EXPECT_EQ(cURL::URLEncode(codepage::DifferingText()), encoded);
    EXPECT_EQ(cURL::UrlDecode(encoded), codepage::DifferingText());
}

TEST(CodePageRoads, AnXmlFileHoldsTheCodePagesBytes)
{
    cXMLTag tag(QStringLiteral("player"));
    tag.AppendString(DifferingName());
    QByteArray out;
    {
        // These live in their own block so that the stream, then the buffer, are destroyed before
        // out is compared, and whatever they write on ending is included.
        QBuffer buffer(&out);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        cXMLStream stream;
        stream.OpenStream(&buffer);
        tag.OutputToStream(stream);
    }
    EXPECT_EQ(out, "<player>" + DifferingNameBytes() + "</player>");

    QBuffer buffer(&out);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    cXMLStream in;
    in.OpenStream(&buffer);
    cXMLTag back;
    back.Parse(in);
    EXPECT_EQ(back.GetStringValue(), DifferingName());
}

TEST(CodePageRoads, CredentialsKeepTheCodePagesCharacters)
{
    EXPECT_EQ(UnscrambleCredential(ScrambleCredential(DifferingName())), DifferingName());

    // The file's entry names are the code page's bytes, written and read.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("credentials"));
    // Scrambled once and reused, as a second call would give another text and the byte comparison
    // below would fail.
    const QString scrambled = ScrambleCredential(QStringLiteral("x"));
    const QByteArray bytes = SecretFileBytes({{DifferingName(), SecretFileEntry{scrambled, false}}});
    EXPECT_EQ(bytes, DifferingNameBytes() + '\t' + scrambled.toLatin1() + '\n');
    WriteFileAtomically(path, bytes);
    const SecretFileEntries entries = ReadSecretFile(path);
    // An ASSERT, since begin() of an empty container may not be dereferenced below.
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries.begin()->first, DifferingName());
}

}  // namespace
}  // namespace qm
