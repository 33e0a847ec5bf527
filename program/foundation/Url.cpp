/*
 * An address is cut into its parts from left to right: scheme, host, optional port, then path and
 * query. Separate static helpers convert text to and from percent codes by way of Windows-1252
 * bytes; FromString does not call them, so the parts stay exactly as written in the address.
 */
#include "program/foundation/Url.h"

#include "platform/Codec1252.h"
#include "platform/Error.h"

namespace qm {

namespace {

// Empty text is refused, so "host:/a" keeps the default port. The plain range test also keeps out
// signs, blanks and the digits of other scripts, which a number parser or a Unicode digit test
// might let through.
bool IsAsciiDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar ch : text)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

int HexValue(QChar ch)
{
    if (ch >= u'0' && ch <= u'9')
        return ch.unicode() - u'0';
    if (ch >= u'A' && ch <= u'F')
        return ch.unicode() - u'A' + 10;
    if (ch >= u'a' && ch <= u'f')
        return ch.unicode() - u'a' + 10;
    return -1;
}

}  // namespace

void cURL::FromString(const QString& address)
{
    // Scheme and Query keep their values when the address has none.
    Port = 80;
    QString rest = address;
    const qsizetype schemeEnd = rest.indexOf(QLatin1String("://"));
    if (schemeEnd >= 0) {
        Scheme = rest.left(schemeEnd);
        rest = rest.mid(schemeEnd + 3);
        if (Scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
            Port = 443;
    }
    const qsizetype colon = rest.indexOf(u':');
    // A colon after the first slash belongs to the path and is no port separator.
    const qsizetype slash = rest.indexOf(u'/');
    // A port needs a path after it: "host:8080" alone is taken as the host.
    if (colon < 0 || slash < 0 || colon >= slash) {
        if (slash < 0) {
            Host = rest;
            URI = QStringLiteral("/");
            return;
        }
        Host = rest.left(slash);
    } else {
        Host = rest.left(colon);
        const QString portText = rest.mid(colon + 1, slash - colon - 1);
        // Port text that is not all digits is dropped without an error: the host still ends at the
        // colon and the scheme's default port stands.
        if (IsAsciiDigits(portText)) {
            bool ok = false;
            const uint port = portText.toUInt(&ok);
            // Digits too many for an unsigned int clear ok; the second test catches numbers that
            // parse but do not fit a port.
            if (!ok || port > 65535)
                throw Error::Overflow(QStringLiteral("cURL"));
            Port = static_cast<quint16>(port);
        }
    }
    // The path starts at the slash itself. "host:8080/a?b=1" gives host "host", port 8080, URI
    // "/a" and query "b=1".
    const QString path = rest.mid(slash);
    const qsizetype question = path.indexOf(u'?');
    if (question >= 0) {
        URI = path.left(question);
        Query = path.mid(question + 1);
    } else {
        URI = path;
    }
}

QString cURL::URLEncode(const QString& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    QString out;
    for (const char c : cp1252::Encode(text)) {
        // Char may be signed, and a negative value would index outside kHex. As an unsigned byte,
        // "é" is 0xE9 and becomes "%E9".
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ')
            out += u'+';
        else if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'))
            out += QChar(byte);
        else
            out += u'%' + QString(QChar(kHex[byte >> 4])) + QChar(kHex[byte & 15]);
    }
    return out;
}

QString cURL::UrlDecode(const QString& text)
{
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != u'%') {
            out += text[i++];
            continue;
        }
        // Near the end of the text the pair may be shorter than two characters; the size tests
        // keep its indexing in bounds.
        const QString pair = text.mid(i + 1, 2);
        const int high = pair.size() == 2 ? HexValue(pair[0]) : -1;
        const int low = pair.size() == 2 ? HexValue(pair[1]) : -1;
        if (high >= 0 && low >= 0)
            out += cp1252::ToChar(static_cast<unsigned char>(high * 16 + low));
        else
            out += u' ';
        // The whole pair is consumed even when it is not hex, so "%zz" becomes one blank, as does
        // a final "%4".
        i += 1 + pair.size();
    }
    return out;
}

}  // namespace qm
