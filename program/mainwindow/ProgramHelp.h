#pragma once
// The program's help: a page built and installed beside the program, whose sections
// are its topics. Help > Quillmark Help shows the page; a question with a Help button
// (Message::helpTopic) shows its topic while the question stays open.

#include "platform/Interaction.h"

#include <QString>

namespace qm {

class AppContext;

// A topic is the id of a section of the help page (docs/help/index.html).
inline const QString kHelpResultsAlreadyExist = QStringLiteral("results-already-exist");

class ProgramHelp : public HelpViewer {
public:
    explicit ProgramHelp(AppContext& app) : app_(app) {}

    // The help page beside the running program (its build tree or install prefix).
    static QString HelpFile();
    // What the desktop is handed for a topic: the page itself for "", else the
    // page's address at the topic's section.
    static QString TopicAddress(const QString& topic);

    // Hands the topic to the desktop's browser; a page that cannot be handed on is
    // named, and so is one the desktop cannot confirm it showed.
    void showTopic(const QString& topic) override;

private:
    AppContext& app_;
};

}  // namespace qm
