#pragma once
// What the report writer asks of the program around it: the score grid and the
// ranking lists of a session (as text, or printed as HTML into the report), the
// copy of the results file, the dealing machine's analysis file, the clipboard and
// the information boxes.

#include <QString>

namespace qm {

// Where HTML goes: the open report.
class ReportSink {
public:
    virtual ~ReportSink() = default;
    // Prints the piece; with lineBreak it is followed by CR LF.
    virtual void Print(const QString& text, bool lineBreak) = 0;
};

class ReportSources {
public:
    virtual ~ReportSources() = default;
    // The session's grid: awards in brackets with bracketAwards.
    virtual QString GridText(int session, bool bracketAwards) = 0;
    virtual void GridHtml(int session, ReportSink& sink) = 0;
    // The session's ranking lists; links to the personal pages named from prefix.
    virtual QString PositionsText(int session) = 0;
    virtual void PositionsHtml(int session, ReportSink& sink, bool links, const QString& prefix) = 0;
    // Saves the results file under path (asking before replacing a file); false
    // when the director declined, raises when the save failed.
    virtual bool SaveResultsCopy(const QString& path) = 0;
    // The dealing machine's analysis file chosen for the event; "" for none.
    virtual QString DuplimatePdfFilePath() const = 0;
    virtual void SetClipboard(const QString& text) = 0;
    virtual void ShowInformation(const QString& title, const QString& text) = 0;
};

}  // namespace qm
