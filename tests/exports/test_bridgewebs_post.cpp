// The results service's upload request, byte for byte, and the judgement of its
// replies; the hand-record file guessed from the last imported report.
#include "program/exports/BridgewebsPost.h"

#include "platform/Error.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace qm {
namespace {

class BridgewebsPostTest : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.path() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(BridgewebsPostTest, TheRequestCarriesEachPartAndItsLength)
{
    const QString results = Write("Club.xml", "<USEBIO/>");
    const QByteArray field = "--<<<<ZZZZ>>>>\r\nContent-Disposition: form-data; name=\"";
    const QByteArray expected = field + "club\"\r\n\r\n1234\r\n" + field + "password\"\r\n\r\nsecret\r\n" + field
                                + "type\"\r\n\r\nupload\r\n" + field + "filename\"\r\n\r\nClub.xml\r\n" + field
                                + "data\"\r\nContent-Type: application/xml\r\n\r\n<USEBIO/>--<<<<ZZZZ>>>>--\r\n";
    const QByteArray body = BridgewebsPost::Body("1234", "secret", results, QString());
    EXPECT_EQ(body, expected);

    const QByteArray request = BridgewebsPost::Request("127.0.0.1", "/cgi-bin/bwx/api.cgi", body);
    EXPECT_EQ(request,
              "POST /cgi-bin/bwx/api.cgi? HTTP/1.0\r\nHost: 127.0.0.1\r\n"
              "Content-Type: multipart/form-data, boundary=<<<<ZZZZ>>>>\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);

    const QString hands = Write("Club.pbn", "[Board \"1\"]\r\n");
    const QByteArray withHands = BridgewebsPost::Body("1234", "secret", results, hands);
    EXPECT_EQ(withHands, expected.chopped(strlen("--<<<<ZZZZ>>>>--\r\n")) + field + "dealname\"\r\n\r\nClub.pbn\r\n"
                             + field + "dealdata\"\r\nContent-Type: text/plain\r\n\r\n[Board \"1\"]\r\n"
                             + "--<<<<ZZZZ>>>>--\r\n");
}

TEST_F(BridgewebsPostTest, AMissingFileIsNamed)
{
    const QString missing = dir.path() + "/None.xml";
    try {
        BridgewebsPost::Body("1234", "secret", missing, QString());
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.description(), "File " + missing + " not found.");
    }
}

TEST(BridgewebsReplyTest, OnlyASuccessfulStatusWithoutAnErrorMessageCountsAsPosted)
{
    struct Case {
        const char* name;
        QByteArray reply;
        QString error;  // "?": any reason
    };
    for (const Case& c :
         {Case{"error message", "HTTP/1.1 200 OK\r\nContent-type: text/plain\r\n\r\nmessage: ERROR bad password\r\n",
               "ERROR bad password"},
          Case{"posted", "HTTP/1.1 200 OK\nContent-type: text/plain\n\nmessage: OK\n", ""},
          Case{"error message in an html reply", "HTTP/1.0 200 OK\r\nContent-type: text/html\r\n\r\nmessage: ERROR\r\n",
               ""},
          Case{"server failure", "HTTP/1.1 500 Internal Server Error\r\n\r\nmessage: OK\r\n",
               "HTTP/1.1 500 Internal Server Error"},
          Case{"nothing", "", "?"}, Case{"no status line", "Content-type: text/plain\r\n\r\nmessage: OK\r\n", "?"}}) {
        SCOPED_TRACE(c.name);
        const QString error = BridgewebsPost::ReplyError(c.reply);
        if (c.error == "?")
            EXPECT_FALSE(error.isEmpty());
        else
            EXPECT_EQ(error, c.error);
    }
}

TEST_F(BridgewebsPostTest, TheHandsFileIsGuessedFromTheImportedReport)
{
    const QString imported = Write("Club_LIN.xml", "<USEBIO/>");
    EXPECT_EQ(BridgewebsPost::GuessHandsFile(imported), "");
    const QString hands = Write("Club.pbn", "");
    EXPECT_EQ(BridgewebsPost::GuessHandsFile(imported), hands);
    EXPECT_EQ(BridgewebsPost::GuessHandsFile(dir.path() + "/Club_lin.xml"), hands);
    EXPECT_EQ(BridgewebsPost::GuessHandsFile(""), "");
}

}  // namespace
}  // namespace qm
