#pragma once
// The hand-record dialogs. Each is prepared with Initialise, shown modally through
// the dialog runner, and read back through its public fields; their decisions live
// in DuplimateSessionChooser and HandsFileBrowser.

#include "program/hands/DealFiles.h"
#include "program/hands/HandSet.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qm {

class DialogRunner;
struct UiContext;

// The "Error list" window, where the hand-file readers show their problems.
class HandErrorListWindow : public ErrorListWindow {
public:
    explicit HandErrorListWindow(DialogRunner& runner, QWidget* parent = nullptr) : runner_(runner), parent_(parent) {}
    void ShowErrorList(const QString& text) override;

private:
    DialogRunner& runner_;
    QWidget* parent_;
};

// "Select Duplimate Session": the dealing machine's session folders and their files.
class frmDuplimate : public QDialog {
    Q_OBJECT
public:
    frmDuplimate(const Registry& registry, const CompetitionDateSource& competition, const Trace* trace,
                 QWidget* parent = nullptr);

    // See DuplimateSessionChooser::Initialise; also fills the lists.
    bool Initialise(bool dialog, bool offerPdfs, bool listPbn);

    DuplimateSessionChooser& chooser() { return chooser_; }
    bool Cancelled() const { return chooser_.Cancelled; }
    QString DuplimateHandsFilePath() const { return chooser_.DuplimateHandsFilePath; }
    QString DuplimatePdfFilePath() const { return chooser_.DuplimatePdfFilePath; }

    QListWidget* sessionList() const { return sessions_; }
    QCheckBox* includeHandsBox() const { return includeHands_; }
    QPushButton* okButton() const { return ok_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showFiles();
    void readChoices();
    void updateOk();

    DuplimateSessionChooser chooser_;
    bool filling_ = false;
    QListWidget* sessions_;
    QCheckBox* includeHands_;
    QListWidget* handsFiles_;
    QGroupBox* pdfFrame_;
    QCheckBox* includePdf_;
    QListWidget* pdfFiles_;
    QPushButton* ok_;
};

// "Select hands file": asked when lead validation found no hand-record file.
class frmBrowseForHands : public QDialog {
    Q_OBJECT
public:
    frmBrowseForHands(const UiContext& ui, const Registry& registry, QWidget* parent = nullptr);

    void Initialise();
    bool Cancelled() const { return browser_.Cancelled; }
    QString HandsFilePath() const { return browser_.HandsFilePath; }

    QLineEdit* pathBox() const { return path_; }
    QPushButton* okButton() const { return ok_; }
    void Browse();

private:
    void updateOk();

    const UiContext& ui_;
    HandsFileBrowser browser_;
    QLineEdit* path_;
    QPushButton* ok_;
};

}  // namespace qm
