#pragma once
// frmTidyFiles, "Tidy unwanted files": the wireless folder's files oldest first and the
// day up to which OK deletes them (yesterday unless the director picks another day or
// clicks a line). The caller fills it with Initialise and shows it only when files were
// found.

#include "program/wireless/WirelessFileTidy.h"
#include "program/wireless/windows/WirelessDialogContext.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace qm {

class DateSelector;
class SharedFolder;
struct UiContext;

class frmTidyFiles : public QDialog {
    Q_OBJECT
public:
    frmTidyFiles(const UiContext& ui, FileRemover& remover, QWidget* parent = nullptr);

    // Lists the files of folder (less those named in protectedNames); says so and
    // returns false when there are none. The folder outlives the window.
    bool Initialise(SharedFolder& folder, const QSet<QString>& protectedNames = {});

    bool Cancelled = true;

    QListWidget* FileList;
    DateSelector* CutoffDate;
    QPushButton* OK;
    QPushButton* Cancel;

private:
    void OKClicked();

    const UiContext& ui_;
    FileRemover& remover_;
    WirelessFileTidy tidy_;
};

}  // namespace qm
