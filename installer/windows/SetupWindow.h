#pragma once
// The installer's one window: what the package installs or removes, the install
// prefix, the options, the worker's lines, and the offers at the end.

#include "installer/ScriptThread.h"
#include "installer/SetupSession.h"
#include "platform/Interaction.h"
#include "platform/ui/DialogRunner.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace qm {

class SetupWindow : public QDialog {
    Q_OBJECT
public:
    SetupWindow(SetupSession& session, ScriptWorker& worker, Prompter& prompter, DesktopOpener& opener,
                DialogRunner& dialogs, QWidget* parent = nullptr);
    ~SetupWindow() override;

    // The opening steps; false when the window closed at once (no prefix, a corrupt
    // package), after its box.
    bool Initialise(const QString& version);

    void ShowLine(const QString& text);
    void ClearLines();
    QString lines() const;

    SetupSession::Opening opening() const { return opening_; }
    bool running() const;
    int exitStatus() const;

signals:
    // Every line as the window shows it; an unattended run writes them to stderr.
    void lineShown(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void startRun();
    void cancelOrClose();
    void showOptions();
    void stepPrefix(int direction);
    void runEnded();
    void showPrefix();

    SetupSession& session_;
    ScriptWorker& worker_;
    Prompter& prompter_;
    DesktopOpener& opener_;
    DialogRunner& dialogs_;
    std::unique_ptr<ScriptThread> thread_;
    SetupSession::Opening opening_ = SetupSession::Opening::Ready;
    bool hiddenForGood_ = false;
    bool ended_ = false;

    QPlainTextEdit* messages_;
    QLabel* installTo_;
    QLabel* prefix_;
    QWidget* stepper_;
    QToolButton* up_;
    QToolButton* down_;
    QLabel* optionsLabel_;
    QPushButton* options_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

}  // namespace qm
