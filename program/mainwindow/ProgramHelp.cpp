#include "program/mainwindow/ProgramHelp.h"

#include "platform/AppContext.h"
#include "program/foundation/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

namespace qm {

QString ProgramHelp::HelpFile()
{
    // Built and installed beside the program (<prefix>/bin and <prefix>/share), so it is
    // found from where the program lies, whatever QUILLMARK_HOME moved.
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QStringLiteral("/../share/quillmark/help/index.html"));
}

QString ProgramHelp::TopicAddress(const QString& topic)
{
    if (topic.isEmpty())
        return HelpFile();
    QUrl address = QUrl::fromLocalFile(HelpFile());
    address.setFragment(topic);
    return address.toString(QUrl::FullyEncoded);
}

void ProgramHelp::showTopic(const QString& topic)
{
    const QString help = HelpFile();
    DesktopOpener& opener = *app_.services().opener;
    Prompter& prompter = app_.prompter();
    if (!FileExists(help) || !opener.open(TopicAddress(topic)))
        prompter.ask({QStringLiteral("Quillmark Help"),
                      QStringLiteral("The help file ") + help + QStringLiteral(" could not be opened."),
                      MsgIcon::Exclamation});
    else if (!opener.confirmsShown())
        // Handed to the desktop, which says nothing when no browser shows it.
        prompter.ask({QStringLiteral("Quillmark Help"),
                      QStringLiteral("The help has been handed to the desktop's browser. If it does not "
                                     "appear, open the file ")
                          + help,
                      MsgIcon::Information});
}

}  // namespace qm
