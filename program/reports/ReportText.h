#pragma once
// The text forms a report writes: HTML as ASCII bytes (other characters as
// numeric references), data texts escaped for element content and attributes,
// and file names made safe for a link.

#include <QByteArray>
#include <QString>

namespace qm {

// The HTML text as ASCII, every other character as "&#N;".
QByteArray AsciiHtml(const QString& html);
// A data text inside an element: "&", "<" and ">" escaped.
QString HtmlText(const QString& text);
// A data text inside a quoted attribute: as HtmlText, and '"' as "&quot;".
QString HtmlAttributeText(const QString& text);
// A file name in an href: blanks, "#", "%", "?", quotes and other characters
// outside the plain ASCII set percent-encoded as UTF-8.
QString LinkFileName(const QString& fileName);

}  // namespace qm
