/*
 * Carries the HTML report's settings between the user's registry, the dialog's editable fields and
 * the values the report reads. ResetTexts fills the fields, the click and typing methods change
 * them, and Ok checks them, reads the hand file when wanted and stores the result. Pagination is
 * held twice, as the text in the boxes and as numbers, and Ok turns the one into the other.
 * IncludeHands selects which of two pagination sets is loaded or stored, so it must be set first.
 * Ok makes its checks before it changes anything, so a refusal leaves the registry and Hands as
 * they were.
 */
#include "program/reports/HtmlReportOptions.h"

#include "program/foundation/FigureReaders.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "program/foundation/Registry.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/TypeOptionBits.h"
#include "program/foundation/Xml.h"
#include "program/hands/DealFiles.h"
#include "program/hands/HandSet.h"
#include "program/reports/ReportText.h"

#include <QDir>
#include <QStringList>
#include <QFileInfo>

#include <algorithm>

namespace qm {

namespace {

const QString kSuffixValue = QStringLiteral("HTML Full Result Suffix");

// Registry value names and defaults of one pagination set. There is no default for page 1, because
// LoadPaginationSet falls back on the rows per page it has just read.
struct PaginationNames {
    QString perLine, rowsPerPage, rowsPage1, autoPaginate;
    int perLineDefault, rowsDefault;
};

// Each set has its own value names, so counts chosen for pages with hands do not disturb those
// without. With nothing stored, the result is 2 per line and 2 rows with hands, or 3 per line and
// 4 rows without.
PaginationNames Pagination(bool withHands)
{
    if (withHands)
        return {QStringLiteral("HTML Hands Per Line"),
                QStringLiteral("HTML Hand Rows Per Page"),
                QStringLiteral("HTML Hand Rows Page 1"),
                QStringLiteral("HTML Hands Auto Paginate"),
                2,
                2};
    return {QStringLiteral("HTML Results Per Line"),
            QStringLiteral("HTML Rows Per Page"),
            QStringLiteral("HTML Rows Page 1"),
            QStringLiteral("HTML Auto Paginate"),
            3,
            4};
}

// The problems a hand file's reader finds; any of them fails the read.
class ProblemList : public ErrorListWindow {
public:
    // Collects the text of every call; Ok treats anything but an empty string here as a failed
    // read.
    QString problems;
    void ShowErrorList(const QString& text) override { problems += text; }
};

// A count of the pagination: an empty box, or one reading 0, stands for 1.
Figure<int> ReadPaginationCount(const QString& text)
{
    if (text.trimmed().isEmpty())
        return Figure<int>::Read(1);
    // The range starts at 0 so that a typed 0 gets through and can become 1 below. Text that does
    // not read keeps its reason for CountRefusal and Ok to pass on.
    Figure<int> count = ReadCount(text, 0, 32767);
    if (count && *count == 0)
        count.value = 1;
    return count;
}

// Cuts at the last forward slash: "C:/deals/a.pbn" gives "C:/deals", while a bare "a.pbn" gives an
// empty string.
QString FolderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

}  // namespace

// Supplies registry_ and type_, so that callers give just the value name and one text for each
// kind of competition.
QString HtmlReportOptions::TypeString(const QString& name, const QString& pairs, const QString& individual,
                                      const QString& butler, const QString& teams, const QString& aggregate) const
{
    return GetTypeSettingString(registry_, type_, name, pairs, individual, butler, teams, aggregate);
}

void HtmlReportOptions::ResetTexts(const QString& duplimateHandsPath, const QString& defaultDirectory)
{
    PageTitle = TypeString(QStringLiteral("HTML Title"), QStringLiteral("Bridge Club Pairs"),
                           QStringLiteral("Bridge Club Individual"), QStringLiteral("Bridge Club Butler"),
                           QStringLiteral("Bridge Club Teams"), QStringLiteral("Bridge Club Aggregate"));
    PageHeading =
        TypeString(QStringLiteral("HTML Heading"), QStringLiteral("Pairs Result"), QStringLiteral("Individual Result"),
                   QStringLiteral("Butler Result"), QStringLiteral("Teams Result"), QStringLiteral("Aggregate Result"));
    AdditionalHTML = TypeString(QStringLiteral("HTML Extras"), {}, {}, {}, {}, {});
    FullResultSuffix = TypeString(kSuffixValue, QStringLiteral("_b"), {}, {}, {}, {});
    BackColour = TypeString(QStringLiteral("HTML Background Colour"), QStringLiteral("#FFDEAD"), {}, {}, {}, {});
    // A path from the dealing-machine session also ticks IncludeHands. A stored file name is
    // merely offered, with the box left clear.
    if (!duplimateHandsPath.isEmpty()) {
        HMFileName = duplimateHandsPath;
        IncludeHands = true;
    } else {
        HMFileName = TypeString(QStringLiteral("Hands file"), {}, {}, {}, {}, {});
        IncludeHands = false;
    }
    if (HMFileName.isEmpty()) {
        HandsStartFolder = defaultDirectory;
        HandsFileName.clear();
    } else {
        HandsStartFolder = FolderOf(HMFileName);
        HandsFileName = QFileInfo(HMFileName).fileName();
    }
    // The tick boxes share one integer, a bit for each; Ok packs them again with the same
    // constants.
    const qint32 bits = GetTypeOptions(registry_, type_);
    GridFirst = bits & kHtmlGridFirst;
    AppendDate = bits & kHtmlAppendDate;
    IncludeMovementName = bits & kHtmlMovementName;
    AllDetails = bits & kHtmlAllDetails;
    SavePrsFile = bits & kHtmlSavePrsFile;
    ScoreCards = bits & kHtmlScoreCards;
    SuitSymbolsTick = bits & kHtmlSuitSymbols;
    // Must come after IncludeHands is settled above, since that flag picks the set to load.
    LoadPaginationSet();
}

// Reads AppendDate and does not change it, so the flag must be set before the call. ResetTexts
// leaves DateCopy alone, so a caller that resets the fields needs this call as well.
void HtmlReportOptions::AppendDate_Click(const QString& competitionDateText)
{
    DateCopy = AppendDate ? competitionDateText : QString();
}

// Refreshes the numbers and the box texts together, so edits not yet stored by Ok are lost. Stored
// counts below 1 are raised to 1.
void HtmlReportOptions::LoadPaginationSet()
{
    const PaginationNames names = Pagination(IncludeHands);
    const auto get = [&](const QString& name, qint32 def) {
        return registry_.GetRegLong(Hive::CurrentUser, kProgramKey, name, def);
    };
    ResultsPerLine = std::max(1, static_cast<int>(get(names.perLine, names.perLineDefault)));
    const qint32 rows = get(names.rowsPerPage, names.rowsDefault);
    RowsPerPage = std::max(1, static_cast<int>(rows));
    // The stored rows per page is the default here: with 6 stored there and nothing for page 1,
    // both become 6.
    RowsPage1 = std::max(1, static_cast<int>(get(names.rowsPage1, rows)));
    AutoPagination = get(names.autoPaginate, 0) != 0;
    ResultsPerLineText = QString::number(ResultsPerLine);
    RowsPerPageText = QString::number(RowsPerPage);
    RowsPage1Text = QString::number(RowsPage1);
    Auto = AutoPagination;
}

void HtmlReportOptions::StorePaginationSet() const
{
    const PaginationNames names = Pagination(IncludeHands);
    registry_.SetRegLong(Hive::CurrentUser, kProgramKey, names.perLine, ResultsPerLine);
    registry_.SetRegLong(Hive::CurrentUser, kProgramKey, names.rowsPerPage, RowsPerPage);
    registry_.SetRegLong(Hive::CurrentUser, kProgramKey, names.rowsPage1, RowsPage1);
    // True is stored as -1, and loading accepts any nonzero value as true.
    registry_.SetRegLong(Hive::CurrentUser, kProgramKey, names.autoPaginate, AutoPagination ? -1 : 0);
}

void HtmlReportOptions::SetAllDetails(bool on)
{
    AllDetails = on;
}

// Ticking hands forces AllDetails on, but clearing them leaves it as it is. The flag is assigned
// before the reload, which would otherwise bring in the set of the previous state.
void HtmlReportOptions::SetIncludeHands(bool on)
{
    IncludeHands = on;
    if (on)
        AllDetails = true;
    LoadPaginationSet();
}

// Changes the dialog's flag alone, which PaginationEnabled follows at once; AutoPagination takes
// the value over in Ok.
void HtmlReportOptions::SetAuto(bool on)
{
    Auto = on;
}

QString HtmlReportOptions::ResultsPerLineTyped(const QString& text)
{
    return ResultsPerLineText = text;
}

QString HtmlReportOptions::RowsPerPageTyped(const QString& text)
{
    RowsPerPageText = text;
    // The range starts at 1 here, so an empty box or a 0 leaves the first-page box alone. Typing 6
    // makes both boxes 6, replacing a first-page count typed earlier.
    if (const Figure<int> rows = ReadCount(text, 1, 32767))
        RowsPage1Text = RowsPerPageText;
    return RowsPerPageText;
}

QString HtmlReportOptions::RowsPage1Typed(const QString& text)
{
    return RowsPage1Text = text;
}

// Uses the same reader as Ok, so a text accepted here is not refused there.
QString HtmlReportOptions::CountRefusal(const QString& text)
{
    return ReadPaginationCount(text).reason;
}

bool HtmlReportOptions::Ok(Prompter& prompter)
{
    // The pagination counts are read whole; one that does not read is refused.
    const std::pair<const char*, const QString*> counts[] = {{"Results per line", &ResultsPerLineText},
                                                             {"Rows per page", &RowsPerPageText},
                                                             {"Rows on page 1", &RowsPage1Text}};
    for (const auto& [name, text] : counts) {
        if (const Figure<int> count = ReadPaginationCount(*text); !count) {
            prompter.warn(QString::fromLatin1(name), count.reason);
            return false;
        }
    }
    // Stays null unless both flags are set, so a successful OK without hands drops the deals of an
    // earlier one.
    std::shared_ptr<cHandSet> hands;
    if (AllDetails && IncludeHands) {
        if (DealFileType(HMFileName) == kHtmlFile) {
            prompter.warn(QStringLiteral("Invalid file type"),
                          QStringLiteral("You cannot read hands information from an HTML file"));
            return false;
        }
        // Read into a set of our own, so that a failure keeps the deals read before.
        hands = std::make_shared<cHandSet>();
        ProblemList problems;
        try {
            ReadHandFile(HMFileName, *hands, &problems, &prompter);
        } catch (const Error& e) {
            // The exception's text replaces any problems gathered before it, so the message shows
            // the error that ended the read.
            problems.problems = e.description();
        }
        if (!problems.problems.isEmpty()) {
            prompter.warn(QStringLiteral("Failed to load hands"), problems.problems);
            return false;
        }
    }
    // No refusal follows from here on, so the new deals can take the place of the old.
    Hands = hands;
    HandsOfOneBox = hands && !DealFileNamesBoxes(DealFileType(HMFileName));

    if (FullResultSuffix.isEmpty())
        registry_.DeleteRegValue(Hive::CurrentUser, kProgramKey, kSuffixValue);
    else
        registry_.SetRegString(Hive::CurrentUser, kProgramKey, kSuffixValue, FullResultSuffix);
    SetTypeSettingString(registry_, type_, QStringLiteral("HTML Title"), PageTitle);
    SetTypeSettingString(registry_, type_, QStringLiteral("HTML Heading"), PageHeading);
    SetTypeSettingString(registry_, type_, QStringLiteral("HTML Extras"), AdditionalHTML);
    SetTypeSettingString(registry_, type_, QStringLiteral("HTML Background Colour"), BackColour);

    qint32 bits = 0;
    bits |= GridFirst ? kHtmlGridFirst : 0;
    bits |= AppendDate ? kHtmlAppendDate : 0;
    bits |= ScoreCards ? kHtmlScoreCards : 0;
    bits |= SuitSymbolsTick ? kHtmlSuitSymbols : 0;
    bits |= IncludeMovementName ? kHtmlMovementName : 0;
    bits |= AllDetails ? kHtmlAllDetails : 0;
    bits |= SavePrsFile ? kHtmlSavePrsFile : 0;
    bits |= IncludeHands ? kHtmlIncludeHands : 0;
    SymbolsForSuits = SuitSymbolsTick;
    // With hands unticked, the file name stored earlier is not overwritten.
    if (IncludeHands)
        SetTypeSettingString(registry_, type_, QStringLiteral("Hands file"), HMFileName);
    SetTypeOptions(registry_, type_, kHtmlReportBits, bits);

    // The results can be dereferenced without a test because the loop at the top has already read
    // these same texts.
    ResultsPerLine = *ReadPaginationCount(ResultsPerLineText);
    RowsPerPage = *ReadPaginationCount(RowsPerPageText);
    RowsPage1 = *ReadPaginationCount(RowsPage1Text);
    AutoPagination = Auto;
    StorePaginationSet();
    Cancelled = false;
    return true;
}

// Reloads the fields and pagination numbers, while Hands, HandsOfOneBox and SymbolsForSuits keep
// what the last successful Ok gave them.
void HtmlReportOptions::Cancel(const QString& duplimateHandsPath, const QString& defaultDirectory)
{
    ResetTexts(duplimateHandsPath, defaultDirectory);
    Cancelled = true;
}

QString HtmlReportOptions::SampleHtml() const
{
    QString colour = XmlEscape(BackColour);
    // The colour goes inside a quoted attribute, so a double quote in it would end the attribute
    // early. This follows XmlEscape so that the ampersand it adds is not escaped again.
    colour.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    const QStringList lines{
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral(" <title>Sample document</title>"),
        QStringLiteral(" <META http-equiv=\"pragma\" content=\"nocache\">"),
        QStringLiteral("</head>"),
        QStringLiteral("<body bgcolor=\"") + colour + QStringLiteral("\">"),
        QStringLiteral("<h1>Sample output, bgcolor=&quot;") + colour + QStringLiteral("&quot;</h1>"),
        QStringLiteral("<table border=1>"),
        QStringLiteral("  <tr><td>Sample</td><td>table</td></tr>"),
        QStringLiteral("  <tr><td>with</td><td>borders</td></tr>"),
        QStringLiteral("</table>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>")};
    // Joining puts line ends between the lines only, so the last one is added separately.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString HtmlReportOptions::WriteSample(const QString& folder) const
{
    const QString path = QDir(folder).filePath(QStringLiteral("Sample.htm"));
    WriteFileAtomically(path, AsciiHtml(SampleHtml()));
    return path;
}

}  // namespace qm
