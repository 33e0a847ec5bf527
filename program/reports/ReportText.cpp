/*
 * Prepares text for element content, quoted attributes and links, and turns a finished page into
 * ASCII bytes. Data must be escaped before it reaches AsciiHtml, which passes "&" and "<" through
 * as markup.
 */
#include "program/reports/ReportText.h"

#include "platform/Numbers.h"
#include "program/foundation/Xml.h"

#include <QUrl>

namespace qm {

QByteArray AsciiHtml(const QString& html)
{
    QByteArray out;
    out.reserve(html.size());
    for (qsizetype i = 0; i < html.size(); ++i) {
        const QChar c = html[i];
        if (c.unicode() < 128) {
            out += static_cast<char>(c.unicode());
            continue;
        }
        char32_t code = c.unicode();
        // A surrogate pair makes one reference, U+1F600 giving "&#128512;", and the ++i skips its
        // low half. A surrogate without its partner is written under its own number.
        if (c.isHighSurrogate() && i + 1 < html.size() && html[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, html[++i]);
        out += "&#" + QByteArray::number(static_cast<quint32>(code)) + ';';
    }
    return out;
}

QString HtmlText(const QString& text)
{
    return XmlEscape(text);
}

QString HtmlAttributeText(const QString& text)
{
    QString out = XmlEscape(text);
    // Must follow XmlEscape, which would otherwise escape the "&" of "&quot;" again.
    out.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return out;
}

QString LinkFileName(const QString& fileName)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(fileName, "/-_.~!$'()*+,;=:@"));
}

}  // namespace qm
