#pragma once
// How the HTML result report of the current competition type looks: page title,
// heading and date, extra HTML, background colour, the report's sections, suit
// symbols, the pagination of the detailed board results and the hand-record file
// shown with them. The options dialog edits one of these and runs its rules; the
// report producer and writer read it afterwards. Everything is stored per user:
// the texts and option bits per competition type, the pagination sets plain.

#include "program/foundation/TypeOptions.h"

#include <QString>

#include <memory>

namespace qm {

class Prompter;
class Registry;
class cHandSet;

class HtmlReportOptions {
public:
    HtmlReportOptions(Registry& registry, CompType type) : registry_(registry), type_(type) {}

    // ---- What the dialog shows ----
    QString PageTitle;
    QString PageHeading;
    bool AppendDate = false;
    QString DateCopy;  // the date text that follows the heading
    QString AdditionalHTML;
    QString BackColour;
    bool GridFirst = false;
    bool IncludeMovementName = false;
    bool ScoreCards = false;
    bool SuitSymbolsTick = false;
    bool SavePrsFile = false;
    bool AllDetails = false;
    QString FullResultSuffix;
    QString ResultsPerLineText;
    QString RowsPerPageText;
    QString RowsPage1Text;
    bool Auto = false;
    bool IncludeHands = false;
    QString HMFileName;
    // Where the hands chooser starts, and the file it offers.
    QString HandsStartFolder;
    QString HandsFileName;

    // ---- What the report reads after OK ----
    bool Cancelled = true;
    int ResultsPerLine = 3;
    int RowsPerPage = 4;
    int RowsPage1 = 4;
    bool AutoPagination = false;
    bool SymbolsForSuits = false;
    // The deals read at the last successful OK; null when hands are not included.
    std::shared_ptr<cHandSet> Hands;
    // The file read names no box or session (PBN, the dealing machine's): its deals,
    // kept in box 0 of session 1, are those of the boards the report is made for.
    bool HandsOfOneBox = false;

    // Fills every field from the stored settings. duplimateHandsPath, when not
    // empty, is the hand file of a dealing-machine session and is taken instead of
    // the stored one; defaultDirectory starts the hands chooser without a file.
    void ResetTexts(const QString& duplimateHandsPath, const QString& defaultDirectory);
    // The date line: the competition date's text while AppendDate is ticked.
    void AppendDate_Click(const QString& competitionDateText);
    // AllDetails, IncludeHands or Auto ticked or cleared, with what follows.
    void SetAllDetails(bool on);
    void SetIncludeHands(bool on);
    void SetAuto(bool on);
    // Text typed into a number box, kept as typed; rows per page that reads as a
    // count is copied into the first-page box. Returns the text.
    QString ResultsPerLineTyped(const QString& text);
    // Why a pagination count typed is refused; empty when it reads (an empty box
    // stands for 1).
    static QString CountRefusal(const QString& text);
    QString RowsPerPageTyped(const QString& text);
    QString RowsPage1Typed(const QString& text);

    // ---- Enabling rules ----
    bool SuffixEnabled() const { return AllDetails; }
    bool HandsFrameEnabled() const { return AllDetails; }
    bool HandsFileEnabled() const { return IncludeHands; }
    bool PaginationEnabled() const { return AllDetails && !Auto; }
    bool OkEnabled() const { return !(AllDetails && IncludeHands && HMFileName.isEmpty()); }
    bool ShowSampleEnabled() const { return !BackColour.isEmpty(); }

    // Reads the hands when wanted and stores everything. False, after the message,
    // when the hands cannot be read: nothing is stored and Hands is kept.
    bool Ok(Prompter& prompter);
    // Back to the stored settings; nothing is stored.
    void Cancel(const QString& duplimateHandsPath, const QString& defaultDirectory);

    // The sample page in the background colour, lines ending in CR LF.
    QString SampleHtml() const;
    // Writes the sample page as "Sample.htm" into folder and returns its path.
    QString WriteSample(const QString& folder) const;

private:
    void LoadPaginationSet();
    void StorePaginationSet() const;
    QString TypeString(const QString& name, const QString& pairs, const QString& individual, const QString& butler,
                       const QString& teams, const QString& aggregate) const;

    Registry& registry_;
    CompType type_;
};

}  // namespace qm
