#pragma once
// A seeded walk over the main window's menu commands in one run of the program: new
// events of every kind, opens and merges of files the walk saved, sessions, sections,
// the wizards, entry and adjustments, each dialog left by Esc or by its OK and each
// question answered with one of its buttons, drawn from the step's own seed. After
// every step no window made over an event that has ended may still be alive (held by
// whoever made it, shown or not): the next use of it would reach an event that is gone.
// A step is "item:seed"; a walk is its steps joined by "; " and replays exactly.

#include "MainFixture.h"

#include "platform/ui/DialogRunner.h"
#include "program/foundation/EventNotifier.h"
#include "program/mainwindow/MenuModel.h"
#include "program/mainwindow/windows/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace qm {

struct WalkStep {
    QString item;
    unsigned seed = 0;
};

inline QString Describe(const std::vector<WalkStep>& steps)
{
    QStringList parts;
    for (const WalkStep& step : steps)
        parts << step.item + QLatin1Char(':') + QString::number(step.seed);
    return parts.join(QStringLiteral("; "));
}

inline std::vector<WalkStep> ParseWalk(const QString& text)
{
    std::vector<WalkStep> steps;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList fields = part.trimmed().split(QLatin1Char(':'));
        steps.push_back({fields.value(0), fields.value(1).toUInt()});
    }
    return steps;
}

// The commands the walk never runs, and why; nor any that prints ("Print" in its name),
// which would wait on the machine's printer.
inline bool Prints(const QString& item)
{
    return item.contains(QLatin1String("Print"));
}

inline const std::map<QString, const char*>& NotWalked()
{
    static const std::map<QString, const char*> items = {
        {QStringLiteral("mnuExit"), "ends the run"},
        {QStringLiteral("mnuExportPersonalCards"), "prints on the machine's printer"},
        {QStringLiteral("mnuTeamResult"), "prints on the machine's printer"},
        {QStringLiteral("mnuExportHTML"), "may upload to a server"},
        {QStringLiteral("mnuExportBridgeWebs"), "uploads to a server"},
        {QStringLiteral("mnuHelpContents"), "opens the help outside the program"},
    };
    return items;
}

// The program's windows that hold nothing of an event, kept for the whole run.
inline const std::set<QString>& HoldNoEvent()
{
    static const std::set<QString> classes = {
        QStringLiteral("qm::frmPlayersPerTeam"),           QStringLiteral("qm::frmAskBPS"),
        QStringLiteral("qm::frmCompetitionOptions"),       QStringLiteral("qm::ScoreCalculator"),
        QStringLiteral("qm::frmMembershipNumberMismatch"), QStringLiteral("qm::frmProgress"),
        QStringLiteral("qm::frmWirelessStartupProgress"),  QStringLiteral("qm::frmtpError"),
        QStringLiteral("qm::PrintTravellerWindow"),        QStringLiteral("qm::Bm2OptionsWindow"),
    };
    return classes;
}

// The program's own windows alive now, the main window aside.
inline std::vector<QPointer<QWidget>> ProgramWindowsAlive(const QWidget& main)
{
    std::vector<QPointer<QWidget>> alive;
    for (QWidget* w : QApplication::allWidgets())
        if (w != &main && w->isWindow() && QString::fromLatin1(w->metaObject()->className()).startsWith("qm::"))
            alive.emplace_back(w);
    return alive;
}

// The answers of the walk: dialogs, questions and choosers, each drawn from the
// current step's seed.
class WalkAnswers : public DialogRunner {
public:
    std::mt19937 random;
    QString folder;          // where Save As saves
    QStringList savedFiles;  // what Open and Merge may choose
    int saves = 0;

    unsigned Draw(unsigned n) { return n == 0 ? 0 : random() % n; }

    int run(QDialog& dialog) override
    {
        ++depth_;
        // Deeper than a dialog inside a dialog, the walk leaves: it keeps each step short.
        const bool ok = depth_ <= 2 && Draw(2) == 0;
        QPointer<QDialog> shown(&dialog);
        QTimer::singleShot(0, &dialog, [shown, ok] {
            if (!shown || !shown->isVisible())
                return;
            if (QAbstractButton* button = ok ? OkButton(*shown) : nullptr)
                button->click();
            else
                QTest::keyClick(shown.data(), Qt::Key_Escape);
            if (shown && shown->isVisible())
                shown->done(QDialog::Rejected);
        });
        const int answer = QtDialogRunner().run(dialog);
        --depth_;
        return answer;
    }

    MsgAnswer Ask(const Message& message)
    {
        static const std::map<MsgButtons, std::vector<MsgAnswer>> answers = {
            {MsgButtons::OK, {MsgAnswer::OK}},
            {MsgButtons::OKCancel, {MsgAnswer::OK, MsgAnswer::Cancel}},
            {MsgButtons::YesNo, {MsgAnswer::Yes, MsgAnswer::No}},
            {MsgButtons::YesNoCancel, {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel}},
            // Retry could ask again for ever.
            {MsgButtons::RetryCancel, {MsgAnswer::Cancel}},
            {MsgButtons::AbortRetryIgnore, {MsgAnswer::Abort, MsgAnswer::Ignore}},
        };
        const std::vector<MsgAnswer>& offered = answers.at(message.buttons);
        return offered[Draw(static_cast<unsigned>(offered.size()))];
    }

    QString Choose(const FileRequest& request)
    {
        if (Draw(3) == 0)
            return QString();
        if (request.mode == FileRequest::Mode::Save) {
            const QString name =
                QStringLiteral("walk%1.%2")
                    .arg(++saves)
                    .arg(request.defaultExtension.isEmpty() ? QStringLiteral("prs") : request.defaultExtension);
            return QDir(folder).filePath(name);
        }
        return savedFiles.isEmpty() ? QString() : savedFiles[Draw(static_cast<unsigned>(savedFiles.size()))];
    }

private:
    // The button OK presses: the default one, else one named or captioned OK.
    static QAbstractButton* OkButton(QDialog& dialog)
    {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->isDefault() && button->isVisible() && button->isEnabled())
                return button;
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            const QString text = button->text().remove(QLatin1Char('&'));
            if (button->isVisible() && button->isEnabled()
                && (text == QLatin1String("OK") || button->objectName().endsWith(QLatin1String("OK"))))
                return button;
        }
        return nullptr;
    }

    int depth_ = 0;
};

class WalkPrompter : public Prompter {
public:
    explicit WalkPrompter(WalkAnswers& answers) : answers_(answers) {}
    using Prompter::ask;
    MsgAnswer ask(const Message& message) override { return answers_.Ask(message); }

private:
    WalkAnswers& answers_;
};

class WalkFileChooser : public FileChooser {
public:
    explicit WalkFileChooser(WalkAnswers& answers) : answers_(answers) {}
    QString choose(const FileRequest& request) override { return answers_.Choose(request); }

private:
    WalkAnswers& answers_;
};

class WalkFolderChooser : public FolderChooser {
public:
    QString chooseFolder(const QString&, const QString&) override { return QString(); }
};

// The walk's answers put in the program's seams before the program's context is made, so
// that every part of the program asks the walk, also the parts that keep the prompter they
// were given. The scripted seams stay alive beside the walk's, as the test context holds them.
class WalkSeams {
public:
    WalkSeams(AppContext& app, WalkAnswers& answers)
    {
        Services& services = app.services();
        kept_.prompter = std::exchange(services.prompter, std::make_unique<WalkPrompter>(answers));
        kept_.fileChooser = std::exchange(services.fileChooser, std::make_unique<WalkFileChooser>(answers));
        kept_.folderChooser = std::exchange(services.folderChooser, std::make_unique<WalkFolderChooser>());
    }

private:
    Services kept_;
};

// One run of the program walked step by step.
class EventWalk {
public:
    EventWalk()
    {
        answers.folder = scratch.path();
        t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(19, 30)));
        window.StartUp({});
        window.state().AutosaveEnabled = false;
        window.show();
        QObject::connect(&program.notifier, &EventNotifier::eventEnding, &program.notifier, [this] {
            ++endings;
            for (const QPointer<QWidget>& w : ProgramWindowsAlive(window))
                ended_.push_back(w);
        });
    }

    // The items the window offers now (shown, enabled, with a command), in menu order.
    QStringList Offered()
    {
        QStringList names;
        AddOffered(window.state().Menus.menus, names);
        return names;
    }

    // Runs the step; what outlived its event, named, or empty.
    QString Apply(const WalkStep& step)
    {
        QAction* action = window.action(step.item);
        if (!action || !action->isEnabled() || NotWalked().count(step.item) || Prints(step.item))
            return QString();
        answers.random.seed(step.seed);
        action->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QString& file : QDir(scratch.path()).entryList(QDir::Files))
            if (!answers.savedFiles.contains(scratch.filePath(file)))
                answers.savedFiles << scratch.filePath(file);
        QStringList outlived;
        for (const QPointer<QWidget>& w : ended_)
            if (w && !HoldNoEvent().count(QString::fromLatin1(w->metaObject()->className())))
                outlived << QString::fromLatin1(w->metaObject()->className());
        ended_.clear();
        outlived.removeDuplicates();
        return outlived.isEmpty() ? QString() : step.item + QStringLiteral(": ") + outlived.join(QStringLiteral(", "));
    }

    QTemporaryDir home;
    QTemporaryDir scratch;
    TestContext t{home.path()};
    WalkAnswers answers;
    WalkSeams seams{*t.app, answers};
    UiContext ui{*t.app, answers};
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{ui, program};
    int endings = 0;  // events ended so far (File > New, a file read in place of the event)

private:
    void AddOffered(const std::vector<MenuItem>& items, QStringList& names)
    {
        const MenuBarModel& menus = window.state().Menus;
        for (const MenuItem& item : items) {
            if (!item.visible || !menus.ShownEnabled(item))
                continue;
            if (item.submenu)
                AddOffered(item.items, names);
            else if (!item.separator && menus.HasCommand(item.name) && !NotWalked().count(item.name)
                     && !Prints(item.name))
                names << item.name;
        }
    }

    std::vector<QPointer<QWidget>> ended_;
};

// The faults of a walk replayed in a fresh run, step by step; empty when it holds.
inline QString ReplayWalk(const std::vector<WalkStep>& steps)
{
    EventWalk walk;
    for (const WalkStep& step : steps)
        if (const QString fault = walk.Apply(step); !fault.isEmpty())
            return fault;
    return QString();
}

// The shortest walk found that still fails: steps dropped one at a time while the
// replay still fails.
inline std::vector<WalkStep> ShrinkWalk(std::vector<WalkStep> steps)
{
    for (size_t i = steps.size(); i-- > 0;) {
        std::vector<WalkStep> shorter = steps;
        shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(i));
        if (!ReplayWalk(shorter).isEmpty())
            steps = std::move(shorter);
    }
    return steps;
}

// A seeded walk of the given length in one run; its failure, shrunk, or empty.
inline QString RandomWalk(unsigned seed, int length)
{
    std::mt19937 random(seed);
    std::vector<WalkStep> steps;
    EventWalk walk;
    for (int i = 0; i < length; ++i) {
        const QStringList offered = walk.Offered();
        if (offered.isEmpty())
            break;
        steps.push_back({offered[static_cast<qsizetype>(random() % offered.size())], static_cast<unsigned>(random())});
        // A crash under the sanitizer ends the process: the steps so far say how it came.
        if (qEnvironmentVariableIsSet("QM_WALK_TRACE"))
            fprintf(stderr, "walk step %s\n", qPrintable(Describe({steps.back()})));
        if (const QString fault = walk.Apply(steps.back()); !fault.isEmpty()) {
            const std::vector<WalkStep> shortest = ShrinkWalk(steps);
            return fault + QStringLiteral("\n  shrunk walk: ") + Describe(shortest);
        }
    }
    return QString();
}

}  // namespace qm
