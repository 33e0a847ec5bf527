#pragma once
// "Enter Information for HTML Page": the HTML report's options for the current
// competition type. The dialog shows an HtmlReportOptions, runs its rules as the
// director ticks and types, and closes on a successful OK or on Cancel.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

class HtmlReportOptions;
struct UiContext;

class HTMLInfo : public QDialog {
    Q_OBJECT
public:
    // The date text the heading may take, and what HtmlReportOptions::ResetTexts
    // takes when Cancel puts the options back. The sample page goes into a
    // temporary folder of its own, never among the director's HTML files.
    struct Places {
        QString competitionDate;
        QString duplimateHandsPath;
        QString defaultDirectory;
    };
    HTMLInfo(HtmlReportOptions& options, const UiContext& ui, Places places, QWidget* parent = nullptr);

    // Fills the controls from the options.
    void ShowOptions();

private:
    QLineEdit* Box(const QString& name);
    QCheckBox* Tick(const QString& name, const QString& caption);
    // The frame of the detailed board results, with the hands frame inside.
    QGroupBox* DetailsFrame();
    // The controls' signals, each run guarded.
    void Connect(QPushButton* cancel);
    void ReadControls();
    void ApplyRules();
    void Browse();
    void ShowSample();
    void Ok();

    HtmlReportOptions& options_;
    const UiContext& ui_;
    Places places_;
    bool filling_ = false;

    QLineEdit* title_;
    QLineEdit* heading_;
    QCheckBox* appendDate_;
    QLabel* dateCopy_;
    QLineEdit* extras_;
    QLineEdit* colour_;
    QPushButton* sample_;
    QCheckBox* gridFirst_;
    QCheckBox* movementName_;
    QCheckBox* scoreCards_;
    QCheckBox* suitSymbols_;
    QCheckBox* savePrs_;
    QGroupBox* detailsFrame_;
    QCheckBox* allDetails_;
    QLineEdit* suffix_;
    QLineEdit* perLine_;
    QLineEdit* rowsPerPage_;
    QLineEdit* rowsPage1_;
    QCheckBox* auto_;
    QGroupBox* handsFrame_;
    QCheckBox* includeHands_;
    QLineEdit* handsFile_;
    QPushButton* browse_;
    QPushButton* ok_;
};

}  // namespace qm
