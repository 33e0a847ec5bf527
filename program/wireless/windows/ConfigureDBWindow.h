#pragma once
// frmConfigureDB: where the wireless database files go and where the two server
// programs are. The caller runs it through the dialog runner; OK keeps the values
// (WirelessConfiguration) and closes it, or says why the folder could not be made and
// stays open.

#include "program/wireless/WirelessConfiguration.h"
#include "program/wireless/windows/WirelessDialogContext.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

struct UiContext;

class frmConfigureDB : public QDialog {
    Q_OBJECT
public:
    // defaultFolder: offered when no folder is stored; the default server paths are
    // proposed by the program choosers; reason, when given, says why the window opened
    // (a start that found the folder gone).
    frmConfigureDB(const UiContext& ui, WirelessConfigurationStore& store, const QString& defaultFolder,
                   const QString& defaultProPath, const QString& defaultPadPath, const QString& reason = QString(),
                   QWidget* parent = nullptr);

    bool Cancelled = true;

    QLabel* Reason;
    QLineEdit* dbFolder;
    QPushButton* BrowseFolder;
    QLineEdit* ServerApp;
    QPushButton* BrowseApp;
    QLineEdit* PadServerApp;
    QPushButton* BrowsePadApp;
    QLabel* NotFoundError;
    QPushButton* OK;
    QPushButton* Cancel;

private:
    void Validate();
    void ChooseProgram(const QString& name, QLineEdit* box, const QString& defaultPath);
    void OKClicked();

    const UiContext& ui_;
    WirelessConfiguration config_;
    QString defaultProPath_;
    QString defaultPadPath_;
    bool loading_ = true;
};

}  // namespace qm
