/*
 * Turns the bytes of a USEBIO XML file into a UsebioEvent. Read decodes the text, parses it into a
 * tag tree, refuses what it cannot take and hands the EVENT tag to ReadEvent, which fills in the
 * pairs, date and master points and, through ReadBoards, the boards. Trouble has two grades: a
 * refusal gives back an empty event, while a bad date, pair or score line is noted in anomalies
 * and reading goes on. CheckScores is a separate pass over an event already read, with a parser
 * the caller supplies, and drops the lines whose score disagrees with their contract.
 */
#include "program/exports/UsebioImport.h"

#include "platform/Codec1252.h"
#include "platform/Error.h"
#include "platform/Numbers.h"
#include "program/entry/ScoreText.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/Xml.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>

namespace qm {

namespace {

const QString kUsebioSource = QStringLiteral("UsebioImport");
const QString kUsebioInvalid = QStringLiteral("Invalid USEBIO xml");

// A number of the file that the competition keeps in 16 bits.
qint16 UsebioNumber(const cXMLTag& parent, const char* name, qint32 defaultValue)
{
    return ToInt16(parent.GetChildNumericValue(QString::fromLatin1(name), defaultValue), kUsebioSource);
}

QString UsebioText(const cXMLTag& parent, const char* name)
{
    return parent.GetChildValue(QString::fromLatin1(name));
}

// The award code of "40", "50" or "60"; 0 for anything else.
qint16 UsebioAwardCode(QStringView text)
{
    if (text == u"40")
        return award::kAverageMinus;
    if (text == u"50")
        return award::kAverage;
    if (text == u"60")
        return award::kAveragePlus;
    // ReadAward takes 0 as the sign of an unknown code, so none of the award constants may be 0.
    return 0;
}

// The level of a master-point scale, read by the start of its name without case, so
// that the report's own "Regional" and "Major National" come back as 4 and 6.
int UsebioMasterPointLevel(const QString& scale)
{
    // As just the start is compared, "Major National" cannot match NATIONAL, whatever the order of
    // the list. An empty or unknown scale falls through to 1.
    static const std::pair<const char*, int> kLevels[] = {
        {"DISTRICT", 2}, {"COUNTY", 3}, {"REGION", 4}, {"NATIONAL", 5}, {"MAJOR", 6}};
    for (const auto& [name, level] : kLevels)
        if (scale.startsWith(QLatin1String(name), Qt::CaseInsensitive))
            return level;
    return 1;
}

// The side lists of the numbering check: a number found on both sides means the
// pairs are numbered as a Mitchell.
bool UsebioMitchellNumbers(const std::vector<cXMLTag*>& pairs, UsebioEvent& out)
{
    // Pairs 1 and 2 North-South with 1 and 2 East-West give true at the first East-West 1; 1 and 2
    // against 3 and 4 give false. A direction other than "EW", or none, counts as North-South. The
    // search stops at the first match, so later pairs are not looked at here.
    std::vector<qint32> northSouth;
    std::vector<qint32> eastWest;
    for (const cXMLTag* pair : pairs) {
        const qint32 number = pair->GetChildNumericValue(QStringLiteral("PAIR_NUMBER"), 0);
        if (number < 1)
            out.anomalies.push_back(
                {QStringLiteral("Invalid pair number: ") + pair->GetChildValue(QStringLiteral("PAIR_NUMBER")), 30});
        const bool ew = pair->GetChildValue(QStringLiteral("DIRECTION")).compare(u"EW", Qt::CaseInsensitive) == 0;
        std::vector<qint32>& own = ew ? eastWest : northSouth;
        const std::vector<qint32>& other = ew ? northSouth : eastWest;
        if (std::find(other.begin(), other.end(), number) != other.end())
            return true;
        own.push_back(number);
    }
    return false;
}

}  // namespace

QString UsebioLine::Describe(int board) const
{
    return QStringLiteral("Board %1 %2 v. %3").arg(board).arg(northSouth).arg(eastWest);
}

QString UsebioImport::Decode(const QByteArray& bytes)
{
    static const QRegularExpression declared(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"),
                                             QRegularExpression::CaseInsensitiveOption);
    // The XML declaration is sought in the first 200 bytes read as Latin-1, which maps each byte
    // to one character and so cannot fail, whatever the real encoding is.
    const QRegularExpressionMatch match = declared.match(QString::fromLatin1(bytes.left(200)));
    const QString name = match.hasMatch() ? match.captured(1).trimmed().toLower() : QString();
    // Taken by the program's own codec before Qt is asked, since a QStringDecoder is not certain
    // to know this name.
    if (name == u"windows-1252" || name == u"cp1252")
        return cp1252::Decode(bytes);
    if (!name.isEmpty()) {
        QStringDecoder decoder(name.toLatin1().constData());
        // A name Qt does not know, or text that does not fit the declared encoding, is no refusal:
        // both fall through to the guess below.
        if (decoder.isValid()) {
            QString text = decoder(bytes);
            if (!decoder.hasError())
                return text;
        }
    }
    // UTF-8 is tried first because it can be disproved: an "é" written in Windows-1252 is the
    // single byte E9, which before a plain letter is invalid UTF-8, so the text is then decoded as
    // 1252.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    return utf8.hasError() ? cp1252::Decode(bytes) : text;
}

void UsebioImport::ReadDate(const cXMLTag& date, UsebioEvent& out)
{
    // Day, month, year in that order, with either slash. A text of fewer than three parts is
    // replaced by the three child tags; an absent or non-numeric one then fails the number test
    // below.
    QStringList parts = date.GetStringValue().replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    if (parts.size() < 3)
        parts = {UsebioText(date, "DATE_DAY"), UsebioText(date, "DATE_MONTH"), UsebioText(date, "DATE_YEAR")};
    std::array<int, 3> numbers{};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[static_cast<size_t>(i)] = parts[i].trimmed().toInt(&ok);
        // A part beyond any date's is refused before the sums below could overflow.
        if (!ok || numbers[static_cast<size_t>(i)] < 0 || numbers[static_cast<size_t>(i)] > 9999) {
            out.anomalies.push_back({QStringLiteral("Invalid competition date in file"), 20});
            return;
        }
    }
    // A year written with one or two digits is read as the desktop's date-from-parts
    // reads it: 0 to 29 in this century, 30 to 99 in the last, so that 05/03/09 is 2009.
    if (numbers[2] < 100)
        numbers[2] += numbers[2] < 30 ? 2000 : 1900;
    // Parts out of range carry over: 31 February is 3 March.
    const QDate made = QDate(numbers[2], 1, 1).addMonths(numbers[1] - 1).addDays(numbers[0] - 1);
    // Counting from 1 January makes zeros step back: 0/3/2009 gives 1 March less a day, 28
    // February 2009. On each failure out.date keeps the value it had.
    if (!made.isValid()) {
        out.anomalies.push_back({QStringLiteral("Invalid competition date in file"), 20});
        return;
    }
    out.date = made;
}

bool UsebioImport::ReadAward(const QString& text, UsebioLine& line)
{
    if (!text.startsWith(QLatin1Char('A'), Qt::CaseInsensitive))
        return false;
    // "A4060" leaves "4060": average minus for North-South, average plus for East-West. Spaces
    // after the "A" are dropped and characters beyond the fourth ignored. The line is not touched
    // until both codes are known to be good.
    const QString rest = text.mid(1).trimmed();
    if (rest.size() < 4)
        return false;
    const qint16 ns = UsebioAwardCode(QStringView(rest).mid(0, 2));
    const qint16 ew = UsebioAwardCode(QStringView(rest).mid(2, 2));
    if (ns == 0 || ew == 0)
        return false;
    // With played false, CheckScores passes the line over; the contract "A" is a mark and not a
    // result to be calculated.
    line.played = false;
    line.score = nsscore::kAwarded;
    line.contract = QStringLiteral("A");
    line.awards = {ns, ew, award::kAverage, award::kAverage};
    return true;
}

void UsebioImport::ReadBoards(const cXMLTag& event, UsebioEvent& out)
{
    for (const cXMLTag* board : event.GetAllChildren(QStringLiteral("BOARD"))) {
        const qint16 number = UsebioNumber(*board, "BOARD_NUMBER", -1);
        // A board without a number gets the default -1 and is left out with no anomaly.
        if (number <= 0)
            continue;
        UsebioBoard read;
        read.number = number;
        for (const cXMLTag* element : board->GetAllChildren(QStringLiteral("TRAVELLER_LINE"))) {
            UsebioLine line;
            line.northSouth = UsebioNumber(*element, "NS_PAIR_NUMBER", 0);
            line.eastWest = UsebioNumber(*element, "EW_PAIR_NUMBER", 0);
            // A missing number reads as 0 and fails here too. The one line is dropped; the rest of
            // the board is still read.
            if (line.northSouth < 1 || line.eastWest < 1) {
                out.anomalies.push_back(
                    {QStringLiteral("Board %1: bad or missing competitor number in score line").arg(number), 30});
                continue;
            }
            line.lead = UsebioText(*element, "LEAD");
            const qint32 score = element->GetChildNumericValue(QStringLiteral("SCORE"), -1);
            // -1 can stand for "no number here" because bridge scores are multiples of 10. Such a
            // line is then tried as an award, whose text, like "A4060", is not numeric.
            if (score != -1) {
                line.score = ToInt16(score, kUsebioSource);
                line.tricks = UsebioNumber(*element, "TRICKS", 0);
                // The file doubles with "X", the contract text with "*". "4HX" played by "N" with
                // 10 tricks becomes "4H*N10", the form CheckScores hands to the parser.
                line.bid = UsebioText(*element, "CONTRACT").replace(QLatin1Char('X'), QLatin1Char('*'));
                line.declarer = UsebioText(*element, "PLAYED_BY");
                // A line written with its score alone (no contract was entered) keeps the
                // score as it stands: there is nothing to check it against.
                if (!line.bid.isEmpty() || !line.declarer.isEmpty())
                    line.contract = line.bid + line.declarer + QString::number(line.tricks);
                line.linData = UsebioText(*element, "LIN_DATA");
            } else if (!ReadAward(UsebioText(*element, "SCORE"), line)) {
                out.anomalies.push_back({line.Describe(number) + QStringLiteral(": unrecognised award"), 30});
                continue;
            }
            read.lines.push_back(std::move(line));
        }
        // A board is kept even if none of its lines could be.
        out.boards.push_back(std::move(read));
    }
}

void UsebioImport::ReadEvent(const cXMLTag& event, UsebioEvent& out)
{
    out.twoWinners = event.GetChildNumericValue(QStringLiteral("WINNER_TYPE"), 1) >= 2;
    // PARTICIPANTS must exist, as its pointer is used untested; Read checks that before calling.
    const std::vector<cXMLTag*> pairs =
        event.GetChild(QStringLiteral("PARTICIPANTS"))->GetAllChildren(QStringLiteral("PAIR"));
    // An event with one winner is not examined, so mitchell implies twoWinners.
    out.mitchell = out.twoWinners && UsebioMitchellNumbers(pairs, out);
    out.masterPointsAwarded =
        UsebioText(event, "MPS_AWARDED_FLAG").trimmed().startsWith(QLatin1Char('Y'), Qt::CaseInsensitive);
    // 0 means that no points were awarded, which keeps it apart from 1, the level of a scale that
    // is not recognised.
    out.masterPointsLevel = out.masterPointsAwarded
                                ? UsebioMasterPointLevel(UsebioText(event, "MASTER_POINT_SCALE").trimmed().toUpper())
                                : 0;
    if (const cXMLTag* date = event.GetChild(QStringLiteral("DATE")))
        ReadDate(*date, out);
    out.name = UsebioText(event, "EVENT_DESCRIPTION");
    if (out.name.startsWith(QLatin1String("PLACEHOLDER"), Qt::CaseInsensitive))
        out.name.clear();
    for (const cXMLTag* pair : pairs) {
        const qint16 number = UsebioNumber(*pair, "PAIR_NUMBER", 0);
        if (number < 1) {
            // No competitor can take its players.
            out.anomalies.push_back(
                {QStringLiteral("Invalid pair number ") + pair->GetChildValue(QStringLiteral("PAIR_NUMBER")), 30});
            continue;
        }
        // DIRECTION counts for two winners alone; with one winner each pair is stored with ew
        // false, whatever the file says.
        const bool ew = out.twoWinners && UsebioText(*pair, "DIRECTION").compare(u"EW", Qt::CaseInsensitive) == 0;
        // The pair's tag is kept as a pointer into the parsed tree, so it is valid only as long as
        // the event's document is.
        out.pairs.push_back({number, ew, pair});
    }
    ReadBoards(event, out);
}

void UsebioImport::CheckScores(UsebioEvent& event, ScoreTextParser& parser)
{
    for (UsebioBoard& board : event.boards) {
        std::vector<UsebioLine> kept;
        for (UsebioLine& line : board.lines) {
            // Awards and lines with a score alone have nothing to be calculated from and go
            // straight to kept.
            if (line.played && !line.contract.isEmpty()) {
                QString description;
                const qint16 calculated = parser.ValidateScore(line.contract, description, board.number);
                // An illegal result has no score to compare with the file's.
                if (calculated == kIllegalScore) {
                    event.anomalies.push_back({QStringLiteral("Board %1: illegal result: ").arg(board.number) + line.bid
                                                   + QStringLiteral(" by ") + line.declarer + QStringLiteral(" making ")
                                                   + QString::number(line.tricks),
                                               30});
                    continue;
                }
                // 4H by N with 10 tricks on board 1, where neither side is vulnerable, is worth
                // 420: a file score of 420 keeps the line, 450 drops it and notes both figures.
                // The board number matters because it sets the vulnerability.
                if (calculated != line.score) {
                    event.anomalies.push_back({line.Describe(board.number)
                                                   + QStringLiteral(": score in file (%1) <> calculated (%2)")
                                                         .arg(line.score)
                                                         .arg(calculated),
                                               30});
                    continue;
                }
            }
            // The line is moved out, so nothing may read it in board.lines afterwards; the kept
            // lines, in their old order, replace that list below.
            kept.push_back(std::move(line));
        }
        board.lines = std::move(kept);
    }
}

UsebioEvent UsebioImport::Read(const QByteArray& bytes, UsebioRefusal& refusal)
{
    // Cleared first, because the title is what tells success from refusal at the end; every
    // refusal set below therefore needs a title.
    refusal = {};
    UsebioEvent out;
    try {
        // Held by a shared pointer inside the event, so that the tree stays where it is, and the
        // pairs' tag pointers stay good, when the event is returned or copied.
        out.document = std::make_shared<cXMLTag>();
        cXMLStream stream;
        stream.OpenStream(nullptr, Decode(bytes));
        out.document->Parse(stream);
        const cXMLTag& root = *out.document;
        if (const cXMLTag* club = root.GetChild(QStringLiteral("CLUB"))) {
            out.clubId = UsebioText(*club, "CLUB_ID_NUMBER").trimmed();
            out.clubName = UsebioText(*club, "CLUB_NAME").trimmed();
        }
        // The tests run in order and the first that fails gives the refusal. A count that is
        // absent is taken as 1, so a file without SESSION_COUNT or SECTION_COUNT passes.
        const cXMLTag* event = root.GetChild(QStringLiteral("EVENT"));
        if (!event) {
            refusal = {kUsebioInvalid, QStringLiteral("No EVENT tag found in xml file")};
        } else if (event->GetChildNumericValue(QStringLiteral("SESSION_COUNT"), 1) >= 2
                   || event->GetChildNumericValue(QStringLiteral("SECTION_COUNT"), 1) >= 2) {
            refusal = {kUsebioInvalid,
                       QStringLiteral("Currently only support singe section and single session events in USEBIO")};
        } else if (!event->GetChild(QStringLiteral("PARTICIPANTS"))) {
            refusal = {kUsebioInvalid, QStringLiteral("No PARTICIPANTS tag found in xml file")};
        } else {
            ReadEvent(*event, out);
        }
    } catch (const Error& e) {
        // An Error thrown at any step above, even after some boards were read, ends as a refusal
        // of the whole file.
        refusal = {QStringLiteral("Error in USEBIO xml"), e.description()};
    }
    // What was read so far is thrown away with its anomalies, so the caller does not receive half
    // an event.
    if (!refusal.title.isEmpty())
        return {};
    return out;
}

}  // namespace qm
