#pragma once
// Where the HTML form of the grid and the ranking lists goes: the report's open
// file stands behind it. Text forms are returned as strings instead.

#include <QString>

namespace qm {

// Where HTML goes: the open report.
class ReportSink {
public:
    virtual ~ReportSink() = default;
    // Prints the piece; with lineBreak it is followed by CR LF.
    virtual void Print(const QString& text, bool lineBreak) = 0;
};

// The report's own sink: the report writer prints the grid and the lists as they
// come.
using HtmlSink = ReportSink;

// Collects what is printed; for tests and for callers that want the HTML whole.
class StringHtmlSink : public HtmlSink {
public:
    QString text;
    void Print(const QString& piece, bool lineBreak) override
    {
        text += piece;
        if (lineBreak)
            text += QStringLiteral("\r\n");
    }
};

}  // namespace qm
