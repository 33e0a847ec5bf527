// cURL: splitting addresses, and the form encoding of query text.

#include "program/foundation/Url.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// In a row, "kept" expects the preset value to survive, while an empty query expects it to be
// overwritten: "h/a?" has a question mark with nothing after it.
struct UrlCase {
    const char* address;
    const char* scheme;
    const char* host;
    // Unsigned, so that the rows with 40000 and 65535 fit.
    quint16 port;
    const char* uri;
    const char* query;
};

class UrlFromStringTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlFromStringTest, SplitsTheAddress)
{
    const UrlCase& c = GetParam();
    // An address without a scheme or a query leaves the field as it was.
    cURL url;
    url.Scheme = QStringLiteral("kept");
    url.Query = QStringLiteral("kept");
    url.FromString(QLatin1String(c.address));
    EXPECT_EQ(url.Scheme, QLatin1String(c.scheme));
    EXPECT_EQ(url.Host, QLatin1String(c.host));
    EXPECT_EQ(url.Port, c.port);
    EXPECT_EQ(url.URI, QLatin1String(c.uri));
    EXPECT_EQ(url.Query, QLatin1String(c.query));
}

// Only digits count as a port. After "h:", the texts "abc", " 8080" and "8080 " fall back to 80
// but are still cut from the host, whereas "host:8080", with no slash after it, keeps them in the
// host. Without a port, https gives 443.
INSTANTIATE_TEST_SUITE_P(
    Addresses, UrlFromStringTest,
    ::testing::Values(UrlCase{"http://www.example.org/cgi-bin/api.cgi?a=1&b=2", "http", "www.example.org", 80,
                              "/cgi-bin/api.cgi", "a=1&b=2"},
                      UrlCase{"http://h:8080/a?q=1", "http", "h", 8080, "/a", "q=1"},
                      UrlCase{"http://h:abc/a", "http", "h", 80, "/a", "kept"},
                      UrlCase{"http://h: 8080/a", "http", "h", 80, "/a", "kept"},
                      UrlCase{"http://h:8080 /a", "http", "h", 80, "/a", "kept"},
                      UrlCase{"host:8080", "kept", "host:8080", 80, "/", "kept"},
                      UrlCase{"host/a:b", "kept", "host", 80, "/a:b", "kept"},
                      UrlCase{"h:40000/x", "kept", "h", 40000, "/x", "kept"},
                      UrlCase{"h:65535/", "kept", "h", 65535, "/", "kept"},
                      UrlCase{"https://secure.example.org/up", "https", "secure.example.org", 443, "/up", "kept"},
                      UrlCase{"HTTPS://s:8443/up?x", "HTTPS", "s", 8443, "/up", "x"},
                      UrlCase{"h/a?", "kept", "h", 80, "/a", ""}, UrlCase{"host", "kept", "host", 80, "/", "kept"}));

// 65536 is one more than 16 bits can hold and would wrap to 0, so it has to raise an error.
// ADD_FAILURE catches a call that returns normally.
TEST(UrlFromStringTest, PortBeyondSixteenBitsIsRefused)
{
    cURL url;
    try {
        url.FromString(QStringLiteral("http://h:65536/a"));
        ADD_FAILURE() << "port accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::Overflow);
    }
}

TEST(UrlEncodingTest, EncodeAndDecode)
{
    EXPECT_EQ(cURL::URLEncode(QStringLiteral("a b&c")), QStringLiteral("a+b%26c"));
    EXPECT_EQ(cURL::URLEncode(QStringLiteral("\n")), QStringLiteral("%0A"));
    // One byte per character, as in Windows-1252: E9 and 80. UTF-8 would give two and three
    // escapes.
    EXPECT_EQ(cURL::URLEncode(QStringLiteral("\u00e9\u20ac")), QStringLiteral("%E9%80"));
    EXPECT_EQ(cURL::URLEncode(QStringLiteral("Az09-_.")), QStringLiteral("Az09%2D%5F%2E"));

    // A faulty or cut-off escape decodes to one blank, and a plus sign stays a plus sign.
    const std::pair<const char*, const char*> decoded[] = {{"a%26b+c", "a&b+c"}, {"%zz", " "},  {"%4a%4A", "JJ"},
                                                           {"x%", "x "},         {"x%4", "x "}, {"%E9", "\xC3\xA9"}};
    for (auto [text, plain] : decoded)
        EXPECT_EQ(cURL::UrlDecode(QLatin1String(text)), QString::fromUtf8(plain)) << text;
    const QString original = QStringLiteral("Smith & Jones: 50% \u00e9");
    // Decoding leaves the plus signs that encoding made from blanks, so they are replaced here.
    // This works only because the original holds no plus sign itself.
    EXPECT_EQ(cURL::UrlDecode(cURL::URLEncode(original)).replace(u'+', u' '), original);
}

}  // namespace
}  // namespace qm
