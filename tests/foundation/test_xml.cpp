// The XML element tree, its stream, and the single-element export procedures.

#include "program/foundation/Xml.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include <memory>

namespace qm {
namespace {

// A null device makes the stream read from the given text. The lower-case flag has to be set
// before Parse, since it acts while names are being read. The returned tree no longer needs the
// stream, which ends with this function.
std::unique_ptr<cXMLTag> ParseText(const QString& text, bool lowerCase = false)
{
    cXMLStream stream;
    stream.ForceLcaseWhenParsing = lowerCase;
    stream.OpenStream(nullptr, text);
    auto tag = std::make_unique<cXMLTag>();
    tag->Parse(stream);
    return tag;
}

// The description of the error that parsing raises, or "" when it parses.
QString ParseError(const QString& text, QString* source = nullptr)
{
    try {
        ParseText(text);
    } catch (const Error& e) {
        // Checks the error number for all callers. EXPECT_EQ does not stop the helper, so the
        // description is still returned and compared.
        EXPECT_EQ(e.number(), kUserError);
        if (source)
            *source = e.source();
        return e.description();
    }
    return QString();
}

TEST(XmlWriteTest, EmptyElements)
{
    cXMLTag tag(QStringLiteral("name"));
    EXPECT_EQ(tag.ToString(), QStringLiteral("<name/>"));
    tag.BlockFormat = true;
    EXPECT_EQ(tag.ToString(), QStringLiteral("<name/>\r\n"));
    tag.AppendString(QString());  // an empty text piece leaves it empty
    tag.SetAttribute(QStringLiteral("id"), QStringLiteral("3"));
    EXPECT_EQ(tag.ToString(), QStringLiteral("<name id=\"3\"/>\r\n"));
}

TEST(XmlWriteTest, BlockFormatIndentsByTwoBlanksALevel)
{
    cXMLTag parent(QStringLiteral("deal"));
    parent.indent = 1;
    parent.BlockFormat = true;
    auto child = std::make_unique<cXMLTag>(QStringLiteral("hand"));
    child->indent = 2;
    parent.Append(std::move(child));
    // indent is a level, not a number of blanks: 1 gives two blanks and 2 gives four. The child
    // does not have BlockFormat itself; the parent's setting is enough to put it on a line of its
    // own.
    EXPECT_EQ(parent.ToString(), QStringLiteral("  <deal>\r\n    <hand/>\r\n  </deal>\r\n"));

    // NewlineAfter adds only the line end behind the closing tag and leaves the text directly
    // beside its tags.
    cXMLTag line(QStringLiteral("n"));
    line.NewlineAfter = true;
    line.AppendString(QStringLiteral("AKQ"));
    EXPECT_EQ(line.ToString(), QStringLiteral("<n>AKQ</n>\r\n"));
}

TEST(XmlWriteTest, EscapesTextAndAttributesAndReadsThemBack)
{
    cXMLTag tag(QStringLiteral("player"));
    // Attributes are written in double quotes, so a double quote inside has to be escaped while an
    // apostrophe can stay as it is.
    const QString value = QStringLiteral("say \"hi\" & <go> 'now'");
    tag.SetAttribute(QStringLiteral("name"), value);
    tag.AppendString(QStringLiteral("a<b & c>d"));
    const QString written = tag.ToString();
    EXPECT_EQ(written, QStringLiteral("<player name=\"say &quot;hi&quot; &amp; &lt;go&gt; 'now'\">"
                                      "a&lt;b &amp; c&gt;d</player>"));
    auto back = ParseText(written);
    // Attribute names are looked up without regard to case.
    EXPECT_EQ(back->GetAttribute(QStringLiteral("NAME")), value);
    EXPECT_EQ(back->GetStringValue(), QStringLiteral("a<b & c>d"));
}

TEST(XmlReadTest, DecodesReferencesAndKeepsAStrayAmpersand)
{
    // Decimal and hexadecimal references are decoded, with either case of the x. An unknown name,
    // a missing semicolon, invalid digits or the number 0 leaves the text exactly as written
    // instead of raising an error.
    const struct {
        const char* content;
        const char* text;
    } cases[] = {{"&lt;&gt;&amp;&quot;&apos;", "<>&\"'"}, {"&#65;&#x42;&#X43;", "ABC"},
                 {"Smith & Jones", "Smith & Jones"},      {"&unknown; &amp", "&unknown; &amp"},
                 {"&#xZZ; &#0;", "&#xZZ; &#0;"},          {"&#233;", "\xC3\xA9"}};
    for (const auto& c : cases)
        EXPECT_EQ(
            ParseText(QStringLiteral("<t>") + QString::fromUtf8(c.content) + QStringLiteral("</t>"))->GetStringValue(),
            QString::fromUtf8(c.text))
            << c.content;
}

TEST(XmlReadTest, SkipsDeclarationsCommentsAndInstructions)
{
    // The first comment contains a ">", so skipping has to look for the whole end mark of a
    // comment. The closing tag differs from the opening one in case and still matches.
    auto tag =
        ParseText(QStringLiteral("<?xml version=\"1.0\"?> <!DOCTYPE x> <!-- a > b --> "
                                 "<Hand dealer=\"N\"><!-- c --><North>AK</North><?pi x?>text<!--d--></hand>"));
    EXPECT_EQ(tag->TagName, QStringLiteral("Hand"));
    EXPECT_EQ(tag->GetAttribute(QStringLiteral("Dealer")), QStringLiteral("N"));
    // Comments and the processing instruction leave no child behind, so North is the only one.
    ASSERT_EQ(tag->ChildTags().size(), 1u);
    EXPECT_EQ(tag->GetChildValue(QStringLiteral("north")), QStringLiteral("AK"));
    EXPECT_EQ(tag->GetStringValue(), QStringLiteral("text"));
}

TEST(XmlReadTest, ContentAttributesAndNumbers)
{
    auto tag =
        ParseText(QStringLiteral("<board a=12 b='x y' n=\"  -12abc\">\n"
                                 "  <Score>  420 </Score> tail <score>-50</score>\t<empty/>\n</board>"));
    EXPECT_EQ(tag->GetAttribute(QStringLiteral("a")), QStringLiteral("12"));
    EXPECT_EQ(tag->GetAttribute(QStringLiteral("b")), QStringLiteral("x y"));
    EXPECT_EQ(tag->GetAttribute(QStringLiteral("missing"), QStringLiteral("d")), QStringLiteral("d"));
    // Leading blanks are skipped and reading stops at the first character that is not a digit, so
    // "  -12abc" gives -12. Text without a number gives the default, just as a missing attribute
    // does.
    EXPECT_EQ(tag->GetNumericAttribute(QStringLiteral("n"), 0), -12);
    EXPECT_EQ(tag->GetNumericAttribute(QStringLiteral("b"), 9), 9);
    EXPECT_EQ(tag->GetNumericAttribute(QStringLiteral("none"), 9), 9);
    EXPECT_EQ(tag->GetAllChildren(QStringLiteral("SCORE")).size(), 2u);
    EXPECT_EQ(tag->ChildTags().size(), 3u);
    // Two children match and the first one is used. Its leading blanks are dropped but the
    // trailing one is kept, which the numeric reading below ignores.
    EXPECT_EQ(tag->GetChildValue(QStringLiteral("score")), QStringLiteral("420 "));
    EXPECT_EQ(tag->GetChildNumericValue(QStringLiteral("score"), 0), 420);
    // White space that stands alone between tags adds nothing to the value; only " tail " counts,
    // without its leading blank.
    EXPECT_EQ(tag->GetStringValue(), QStringLiteral("tail "));
    EXPECT_EQ(tag->GetChildValue(QStringLiteral("missing")), QString());
    EXPECT_EQ(tag->GetChildNumericValue(QStringLiteral("missing"), 7), 7);
    EXPECT_EQ(tag->GetChild(QStringLiteral("missing")), nullptr);
}

TEST(XmlReadTest, LowerCaseTokensWhenAsked)
{
    auto tag = ParseText(QStringLiteral("<Deal Board=\"1\"><North/></DEAL>"), true);
    // Without the flag the name keeps its case, as "Hand" does in an earlier test. Looking up
    // children ignores case in both modes.
    EXPECT_EQ(tag->TagName, QStringLiteral("deal"));
    EXPECT_EQ(tag->Attributes().at(0).Name, QStringLiteral("board"));
    EXPECT_NE(tag->GetChild(QStringLiteral("NORTH")), nullptr);
}

TEST(XmlReadTest, ReadWholeNumber)
{
    // 77 is the default, so it marks input that was refused. A number beyond 32 bits gives the
    // default and is not cut to the nearest limit, while blanks between sign and digits are
    // accepted. The smallest value is written as a subtraction because 2147483648 does not fit a
    // 32-bit int.
    const struct {
        const char* text;
        qint32 value;
    } cases[] = {{"  -12abc", -12},
                 {"abc", 77},
                 {"+ 5", 5},
                 {"2147483647", 2147483647},
                 {"-2147483648", -2147483647 - 1},
                 {"2147483648", 77},
                 {"99999999999999999999", 77},
                 {"-", 77}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadWholeNumber(QLatin1String(c.text), 77), c.value) << c.text;
}

TEST(XmlReadTest, MalformedInputRaisesAndNeverLoops)
{
    // Each row ends or breaks at a different point of the grammar. A comment or declaration that
    // is never closed runs to the end of the input and is then reported as the tag still missing
    // there. In "<a/ >" the blank after the slash is enough for an error.
    const struct {
        const char* text;
        const char* description;
        const char* source;
    } cases[] = {
        {"< hand>", "Missing tag name", "cXMLTag"},
        {"hand>", "Missing tag: hand>", "cXMLTag"},
        {"", "Missing tag: ", "cXMLTag"},
        {"<a></b>", "End tag mismatch a", "cXMLTag"},
        {"<a></a", "Missing > on end tag a", "cXMLTag"},
        {"<a/ >", "Missing > from tag a", "cXMLTag"},
        {"<a b=\"1\"", "Missing > from tag a", "cXMLTag"},
        {"<a b\"1\">", "Missing = from attribute", "cXMLAttr"},
        {"<a b=\"1>", "Missing close quote", "cXMLAttr"},
        {"<a>", "Missing end tag a", "cXMLTag"},
        {"<a>text", "Missing end tag a", "cXMLTag"},
        {"<a>text   ", "Missing end tag a", "cXMLTag"},
        {"<a><b>x</b>", "Missing end tag a", "cXMLTag"},
        {"<a><", "Missing end tag a", "cXMLTag"},
        {"<a><!-- never closed", "Missing end tag a", "cXMLTag"},
        {"<?xml never closed", "Missing tag: ", "cXMLTag"},
    };
    for (const auto& c : cases) {
        QString source;
        EXPECT_EQ(ParseError(QLatin1String(c.text), &source), QLatin1String(c.description)) << c.text;
        EXPECT_EQ(source, QLatin1String(c.source)) << c.text;
    }
}

TEST(XmlReadTest, DuplicateAttributeAndDeepNestingAreRefused)
{
    try {
        // The two names differ only in case and so count as the same attribute.
        ParseText(QStringLiteral("<a x=\"1\" X=\"2\"/>"));
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::KeyAlreadyExists);
    }
    // Nesting of 5000 levels has to end in an Error and not exhaust the stack, while 50 levels
    // have to pass, so the limit must stay between the two.
    const QString deep = QStringLiteral("<a>").repeated(5000) + QStringLiteral("</a>").repeated(5000);
    EXPECT_THROW(ParseText(deep), Error);
    const QString fine = QStringLiteral("<a>").repeated(50) + QStringLiteral("</a>").repeated(50);
    EXPECT_NO_THROW(ParseText(fine));
}

TEST(XmlStreamTest, FileStreamWritesAndReadsCodePageBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hand.xml"));
    cXMLTag tag(QStringLiteral("player"));
    tag.BlockFormat = true;
    auto name = std::make_unique<cXMLTag>(QStringLiteral("name"));
    name->indent = 1;
    name->NewlineAfter = true;
    name->AppendString(QStringLiteral("Ren\u00e9e \u20ac"));
    tag.Append(std::move(name));
    {
        // commit() comes after the whole tree has been written, and the block closes the writer
        // before the file is read back.
        AtomicWriter writer(path);
        cXMLStream out;
        out.OpenStream(&writer.device());
        tag.OutputToStream(out);
        writer.commit();
    }
    const QByteArray bytes = ReadWholeFile(path);
    // A file holds Windows-1252, so the accented letter is the byte E9 and the euro sign 80. The
    // literal is split after \xE9 because the following "e" is a hexadecimal digit and would
    // become part of the escape.
    EXPECT_EQ(bytes, QByteArray("<player>\r\n  <name>Ren\xE9"
                                "e \x80</name>\r\n</player>\r\n"));

    QBuffer buffer;
    // The data has to be set before the buffer is opened; QBuffer ignores setData while it is
    // open.
    buffer.setData(bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    cXMLStream in;
    in.OpenStream(&buffer);
    cXMLTag back;
    back.Parse(in);
    EXPECT_EQ(back.GetChildValue(QStringLiteral("name")), QStringLiteral("Ren\u00e9e \u20ac"));
}

// Parses bytes from a file stream.
std::unique_ptr<cXMLTag> ParseFile(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    cXMLStream in;
    in.OpenStream(&buffer);
    auto tag = std::make_unique<cXMLTag>();
    tag->Parse(in);
    return tag;
}

QByteArray WrittenToFile(const cXMLTag& tag)
{
    // The bytes are returned while the stream is still open, so OutputToStream has to have passed
    // everything on to the device by the time it returns.
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    cXMLStream stream;
    stream.OpenStream(&buffer);
    tag.OutputToStream(stream);
    return out;
}

TEST(XmlStreamTest, TextOfWhiteSpaceSurvivesBothStreamKinds)
{
    // Reading drops blanks at the start of a text, so leading ones are written as references. Once
    // another character has appeared, a plain blank can stand as it is: "  a b " becomes two
    // references followed by "a b ". A null inFile means that both kinds of stream write the same.
    struct Case {
        const char* text;
        const char* written;  // the element as written to text and to a file
        const char* inFile;   // when a file keeps it otherwise
    };
    const Case cases[] = {
        {"\t", "<v>&#9;</v>", nullptr},
        {"\r", "<v>&#13;</v>", nullptr},
        {" ", "<v>&#32;</v>", nullptr},
        {"\r\n \t", "<v>&#13;&#10;&#32;&#9;</v>", nullptr},
        {"  a b ", "<v>&#32;&#32;a b </v>", nullptr},
        {"a b", "<v>a b</v>", nullptr},
        // Text reads every tab and line end as a blank: past the start they go as references too.
        {"x\ny", "<v>x&#10;y</v>", "<v>x\ny</v>"},
        {"x\r", "<v>x&#13;</v>", "<v>x\r</v>"},
        {"a\tb\r\n", "<v>a&#9;b&#13;&#10;</v>", "<v>a\tb\r\n</v>"},
    };
    // Each text has to survive four round trips: as content and as an attribute, each through a
    // text stream and a file stream.
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        cXMLTag tag(QStringLiteral("v"));
        tag.AppendString(text);
        EXPECT_EQ(tag.ToString(), QString::fromLatin1(c.written)) << c.written;
        EXPECT_EQ(WrittenToFile(tag), QByteArray(c.inFile ? c.inFile : c.written));
        EXPECT_EQ(ParseText(tag.ToString())->GetStringValue(), text) << c.written;
        EXPECT_EQ(ParseFile(WrittenToFile(tag))->GetStringValue(), text) << c.written;

        cXMLTag withAttribute(QStringLiteral("v"));
        withAttribute.SetAttribute(QStringLiteral("a"), text);
        EXPECT_EQ(ParseText(withAttribute.ToString())->GetAttribute(QStringLiteral("a")), text) << c.written;
        EXPECT_EQ(ParseFile(WrittenToFile(withAttribute))->GetAttribute(QStringLiteral("a")), text) << c.written;
    }
}

// Text split by a comment is two pieces when read, whose value is joined with a
// blank; written, it is one piece of that value, written the same way again.
TEST(XmlStreamTest, TextAfterTextIsWrittenAsItReadsBack)
{
    cXMLTag tag(QStringLiteral("v"));
    // The empty piece adds nothing, not even a joining blank. The other two are joined with one: "
    // a", a blank and " \r b" give " a  \r b".
    tag.AppendString(QString());
    tag.AppendString(QStringLiteral(" a"));
    tag.AppendString(QStringLiteral(" \r b"));
    EXPECT_EQ(tag.GetStringValue(), " a  \r b");
    // Only the first blank of the joined value is a reference; the one that begins the second
    // piece is no longer at the start. The carriage return needs a reference in text but not in a
    // file.
    EXPECT_EQ(tag.ToString(), "<v>&#32;a  &#13; b</v>");
    EXPECT_EQ(WrittenToFile(tag), "<v>&#32;a  \r b</v>");
    EXPECT_EQ(ParseText(tag.ToString())->GetStringValue(), tag.GetStringValue());
    EXPECT_EQ(ParseFile(WrittenToFile(tag))->GetStringValue(), tag.GetStringValue());

    const std::unique_ptr<cXMLTag> split = ParseFile("<v>x<!-- note -->&#32;\r y</v>");
    // The reference keeps the blank after the comment, which would otherwise be dropped as
    // leading. With the joining blank that makes two.
    EXPECT_EQ(split->GetStringValue(), "x  \r y");
    const QByteArray written = WrittenToFile(*split);
    EXPECT_EQ(written, "<v>x  \r y</v>");
    EXPECT_EQ(ParseFile(written)->GetStringValue(), split->GetStringValue());
    // Reading and writing once more gives the same bytes, so a file does not change with each
    // save.
    EXPECT_EQ(WrittenToFile(*ParseFile(written)), written);
}

TEST(XmlStreamTest, EveryXmlBlankSeparatesNamesInBothStreamKinds)
{
    // Tabs and line ends stand at the places where a blank may separate parts: after a tag name,
    // around the equals sign, and before the end of a tag, including an unquoted value followed by
    // a line end.
    const QByteArray inputs[] = {
        "<hand\tno=\"1\"><n>AK</n></hand>",
        "<hand\r\nno=\"1\"\r\n><n\n>AK</n\n></hand\r\n>",
        "<hand\nno\n=\n\"1\"\t/>",
        "<hand no=1\r\n/>",
    };
    for (const QByteArray& bytes : inputs) {
        SCOPED_TRACE(bytes.constData());
        // The list holds its pointers as constants, which can be neither copied nor moved out, so
        // the loop has to take them by reference. They live until the loop ends.
        for (const std::unique_ptr<cXMLTag>& tag : {ParseFile(bytes), ParseText(QString::fromLatin1(bytes))}) {
            EXPECT_EQ(tag->TagName, QStringLiteral("hand"));
            EXPECT_EQ(tag->GetAttribute(QStringLiteral("no")), QStringLiteral("1"));
        }
    }
    EXPECT_EQ(ParseFile("<hand\r\nno=\"1\"><n>AK</n></hand>")->GetChildValue(QStringLiteral("n")),
              QStringLiteral("AK"));
}

TEST(XmlWriteTest, NamesThatCannotBeReadBackAreRefused)
{
    // The constructor and SetAttribute accept these names; the check happens when the element is
    // written. Written out, a name such as "a b" would read back as a tag and an attribute.
    for (const QString& bad : {QString(), QStringLiteral("1a"), QStringLiteral("a b"), QStringLiteral("a=b"),
                               QStringLiteral("a/b"), QStringLiteral("a\"")}) {
        SCOPED_TRACE(bad.toStdString());
        cXMLTag tag(bad);
        EXPECT_THROW(tag.ToString(), Error);
        cXMLTag attributes(QStringLiteral("a"));
        attributes.SetAttribute(bad, QStringLiteral("2"));
        EXPECT_THROW(attributes.ToString(), Error);
    }
    cXMLTag good(QStringLiteral("_x:y.z-1"));
    good.SetAttribute(QStringLiteral("\u00e9t\u00e9"), QStringLiteral("2"));
    const QString text = good.ToString();
    EXPECT_EQ(text, QStringLiteral("<_x:y.z-1 \u00e9t\u00e9=\"2\"/>"));
    EXPECT_EQ(ParseText(text)->GetAttribute(QStringLiteral("\u00e9t\u00e9")), QStringLiteral("2"));
    // This letter is outside Windows-1252. In content it could go out as a reference, but a name
    // cannot contain one, so writing to a file has to fail. A text stream holds the letter
    // directly.
    cXMLTag notInCodePage(QStringLiteral("\u0142a"));
    EXPECT_NO_THROW(notInCodePage.ToString());
    EXPECT_THROW(WrittenToFile(notInCodePage), Error) << "a file name must be Windows-1252";
}

TEST(XmlStreamTest, CharactersBeyondTheCodePageGoToAFileAsReferences)
{
    cXMLTag tag(QStringLiteral("name"));
    tag.SetAttribute(QStringLiteral("alias"), QStringLiteral("pa\u0142ka \"x\""));
    // The playing card lies beyond 16 bits and takes two QChars. The pair has to become one
    // reference, 127137, which is hexadecimal 1F0A1; two separate references would not read back.
    // Letters that the code page does have, such as the one written as F3, stay single bytes.
    tag.AppendString(QStringLiteral("\u0141\u00f3d\u017a \u20ac \U0001F0A1 &"));
    const QByteArray bytes = WrittenToFile(tag);
    EXPECT_EQ(bytes, QByteArray("<name alias=\"pa&#322;ka &quot;x&quot;\">&#321;\xF3"
                                "d&#378; \x80 &#127137; &amp;</name>"));
    const std::unique_ptr<cXMLTag> back = ParseFile(bytes);
    EXPECT_EQ(back->GetAttribute(QStringLiteral("alias")), QStringLiteral("pa\u0142ka \"x\""));
    EXPECT_EQ(back->GetStringValue(), QStringLiteral("\u0141\u00f3d\u017a \u20ac \U0001F0A1 &"));
}

TEST(XmlStreamTest, PushBackTokensAndSkipping)
{
    cXMLStream stream;
    stream.OpenStream(nullptr, QStringLiteral("ab\tcd=\"x>y\" > z"));
    EXPECT_EQ(stream.GetToken(), QStringLiteral("ab"));
    // With true the read skips white space, so it returns "c" and not the tab. Pushing it back
    // lets the next token start with it again.
    EXPECT_EQ(stream.ReadStream(true), QStringLiteral("c"));
    stream.PushBackRead();
    EXPECT_EQ(stream.GetToken(), QStringLiteral("cd"));
    // The ">" inside the quotes is passed over, and reading continues behind the later one.
    stream.SkipPastNextUnquoted(QStringLiteral(">"));
    EXPECT_EQ(stream.ReadStream(true), QStringLiteral("z"));
    EXPECT_EQ(stream.LastRead(), QStringLiteral("z"));
    // Reading past the end returns an empty string and does not raise an error. Text pushed back
    // afterwards is readable again, so AtEOF has to turn false.
    EXPECT_EQ(stream.ReadStream(true), QString());
    EXPECT_TRUE(stream.AtEOF());
    stream.PushBack(QStringLiteral("q"));
    EXPECT_FALSE(stream.AtEOF());
}

TEST(XmlElementTest, SingleElementsForExports)
{
    // The value is trimmed first, and if nothing is left the element closes itself. The attribute
    // text is trimmed too and set off by exactly one blank. Double quotes stay as they are, since
    // the value is never placed inside an attribute.
    const struct {
        const char* value;
        const char* attributes;
        const char* text;
    } cases[] = {{"  A & B ", "", "<Name>A &amp; B</Name>"},
                 {" ", "id=\"3\"", "<Name id=\"3\"/>"},
                 {"x\"y", " id=\"3\" ", "<Name id=\"3\">x\"y</Name>"},
                 {"<&>", "", "<Name>&lt;&amp;&gt;</Name>"}};
    for (const auto& c : cases)
        EXPECT_EQ(XmlElement(QStringLiteral("Name"), QLatin1String(c.value), QLatin1String(c.attributes)),
                  QLatin1String(c.text))
            << c.value;
    // The indent here is counted in tabs, unlike the two blanks per level that cXMLTag writes.
    EXPECT_EQ(XmlElementIndented(2, QStringLiteral("N"), QStringLiteral("1")), QStringLiteral("\t\t<N>1</N>"));
    // Text that is already escaped is escaped again, so a value has to pass through XmlEscape only
    // once.
    EXPECT_EQ(XmlEscape(QStringLiteral("&lt;")), QStringLiteral("&amp;lt;"));
}

}  // namespace
}  // namespace qm
