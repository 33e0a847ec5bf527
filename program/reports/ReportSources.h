#pragma once
// What the report writer asks of the program around it: the score grid and the
// ranking lists of a session (as text, or printed as HTML into the report), the
// copy of the results file, the dealing machine's analysis file, the clipboard, the
// information boxes and, for personal pages, the check of their file and the offer
// to show them.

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
    // Before a personal page is written: may create a missing folder or choose
    // another name (path changes); false when the director refused. Without a desk
    // to ask, every name may be written.
    virtual bool CheckOutputFile(QString& path)
    {
        (void)path;
        return true;
    }
    // A Yes/No question with the question icon; true on Yes. Without a desk to ask,
    // No.
    virtual bool AskYesNo(const QString& title, const QString& text)
    {
        (void)title;
        (void)text;
        return false;
    }
    // Opens the file with the desktop's program for it.
    virtual void OpenOnDesktop(const QString& path) { (void)path; }
    // A box with the exclamation icon. Without a desk, nothing.
    virtual void ShowWarning(const QString& title, const QString& text)
    {
        (void)title;
        (void)text;
    }
};

// A report with nothing around it: no grid or lists, no copy, nothing shown or
// asked. Printing uses it, as its report gives only labels.
class NoReportSources : public ReportSources {
public:
    QString GridText(int, bool) override { return {}; }
    void GridHtml(int, ReportSink&) override {}
    QString PositionsText(int) override { return {}; }
    void PositionsHtml(int, ReportSink&, bool, const QString&) override {}
    bool SaveResultsCopy(const QString&) override { return false; }
    QString DuplimatePdfFilePath() const override { return {}; }
    void SetClipboard(const QString&) override {}
    void ShowInformation(const QString&, const QString&) override {}
};

}  // namespace qm
