#pragma once
// Where the HTML form of the grid and the ranking lists goes: the report's open
// file stands behind it. Text forms are returned as strings instead.

#include "program/reports/ReportSources.h"

#include <QString>

namespace qm {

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
