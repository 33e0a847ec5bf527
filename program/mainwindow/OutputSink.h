#pragma once
// Where the HTML form of the grid and the ranking lists goes: the report's open
// file stands behind it. Text forms are returned as strings instead.

#include <QString>

namespace qm {

class HtmlSink {
public:
    virtual ~HtmlSink() = default;
    // Prints the piece; with lineBreak it is followed by CR LF.
    virtual void Print(const QString& text, bool lineBreak) = 0;
};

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
