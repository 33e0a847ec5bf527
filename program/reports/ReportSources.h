#pragma once
// What the report writer asks of the desk around it: the copy of the results
// file, the dealing machine's analysis file, the clipboard, the information boxes
// and, for personal pages, the check of their file and the offer to show them.

#include <QString>

namespace qm {

class ReportSources {
public:
    virtual ~ReportSources() = default;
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

// A report with nothing around it: no copy, nothing shown or asked. Printing uses
// it, as its report gives only labels.
class NoReportSources : public ReportSources {
public:
    bool SaveResultsCopy(const QString&) override { return false; }
    QString DuplimatePdfFilePath() const override { return {}; }
    void SetClipboard(const QString&) override {}
    void ShowInformation(const QString&, const QString&) override {}
};

}  // namespace qm
