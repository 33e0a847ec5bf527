#pragma once
// The target a menu action hands its output once the director has chosen where the
// files go: the folder chosen; nothing is printed, and the text the output would
// show or copy is kept for the action to use.

#include "program/mainwindow/MenuModel.h"
#include "program/reports/OutputSink.h"
#include "program/reports/PrintRunner.h"
#include "program/reports/PrintSurface.h"

#include <QString>

#include <utility>

namespace qm {

class FileOutputTarget {
public:
    explicit FileOutputTarget(const QString& folder) : target{text_, print_, folder} {}
    FileOutputTarget(const FileOutputTarget&) = delete;
    FileOutputTarget& operator=(const FileOutputTarget&) = delete;

    // The text the output wrote to its target's text.
    const QString& Text() const { return text_.text; }

private:
    // An output of files draws nothing.
    class NoPrint : public PrintSurface {
    public:
        double TextWidth(const QString&) const override { return 0; }
        double TextHeight(const QString&) const override { return 0; }
        double PrintableWidth() const override { return 0; }
        double PrintableHeight() const override { return 0; }

    protected:
        void BeginPage(PageOrientation) override {}
        void DrawText(double, double, const QString&) override {}
        void DrawRectangle(double, double, double, double, quint32) override {}
        void FinishDocument() override {}
    };

    StringHtmlSink text_;
    NoPrint print_;

public:
    OutputTarget target;
};

// The print job of a menu action once its dialogs are answered: an item's registered
// output drawn with the choices made on each surface the runner gives (a preview may
// ask more than once); what it would show as text is dropped.
class OutputPrintJob : public PrintJob {
public:
    OutputPrintJob(const CommandRegistry& commands, QString item, const OutputChoices& choices)
        : commands_(commands), item_(std::move(item)), choices_(choices)
    {}
    const QString& Item() const { return item_; }
    const OutputChoices& Choices() const { return choices_; }
    void Print(PrintSurface& surface) override
    {
        StringHtmlSink text;
        OutputTarget target{text, surface, QString()};
        commands_.WriteOutput(item_, target, choices_);
    }

private:
    const CommandRegistry& commands_;
    QString item_;
    const OutputChoices& choices_;
};

}  // namespace qm
