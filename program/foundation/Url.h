#pragma once
// cURL: an address of the form scheme://host:port/path?query split into its parts,
// and the form encoding of text for query strings.

#include <QString>
#include <QtGlobal>

namespace qm {

class cURL {
public:
    QString Scheme;  // the text before "://"; "" when the address has none
    QString Host;
    quint16 Port = 80;  // 80 (443 for https) unless the address gives a number
    QString URI;        // the path from its first "/", without the query; "/" when none
    QString Query;      // the text after the first "?" of the path; "" when none

    // Sets the fields from an address. A port number beyond 65535 raises overflow.
    void FromString(const QString& address);

    // Blank -> "+", letters and digits stay, any other character "%" and its
    // Windows-1252 code in two upper-case hex digits: "a b&c" -> "a+b%26c".
    static QString URLEncode(const QString& text);
    // "%" and two hex digits -> that character ("%" with anything else -> a blank);
    // every other character, "+" included, is copied.
    static QString UrlDecode(const QString& text);
};

}  // namespace qm
