#pragma once
// "P2P Report Information": the pay-to-play report information (P2PReportInfo) in
// its window. Blank required fields are shown in red and keep OK disabled; OK runs
// the record's checks and stores it, Cancel puts the record back as it was opened.

#include "program/files/P2PReportInfo.h"

#include <QDialog>

#include <map>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

class Registry;
struct UiContext;

class frmP2PInfo : public QDialog {
    Q_OBJECT
public:
    // What OK stores besides the record.
    struct Targets {
        const Registry* registry = nullptr;
        cCompetition* competition = nullptr;
        QString* defaultP2PDirectory = nullptr;
    };
    frmP2PInfo(P2PReportInfo& info, const UiContext& ui, Targets targets, QWidget* parent = nullptr);

    // Fills the controls from the record (after its Initialise).
    void ShowInfo();
    // Cancel and Escape: the record as it was opened.
    void reject() override;

private:
    QLineEdit* Box(const char* name);
    void Connect(QPushButton* cancel);
    void Typed(QLineEdit* box);
    void CheckRequiredFields();
    void Browse();
    void Ok();

    P2PReportInfo& info_;
    // The information as it was opened: Cancel puts it back.
    const P2PReportInfo opened_;
    const UiContext& ui_;
    Targets targets_;
    bool filling_ = false;

    std::map<QLineEdit*, int> fields_;  // the box of each P2PField
    QLineEdit* venue_;
    QLineEdit* phone_;
    QLineEdit* email_;
    QLineEdit* fileName_;
    QCheckBox* includeClubID_;
    QCheckBox* rateable_;
    QCheckBox* includePlayData_;
    QComboBox* chargeCodes_;
    QGroupBox* eventFrame_;
    QGroupBox* fileNameFrame_;
    QLabel* titlePrompt_;
    QLabel* descriptionPrompt_;
    QLineEdit* title_;
    QLineEdit* description_;
    QLabel* missing_;
    QPushButton* ok_;
};

}  // namespace qm
