#pragma once
// "Results Exported to HTML": the produced files of an HTML report, the FTP settings
// of the chosen connection and the button that posts the selected files
// (UploadController). While files are sent the window shows each line exchanged
// with the server; only its Cancel button answers, and the close box is refused.

#include "program/exports/UploadController.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qm {

struct UiContext;

class frmUpload : public QDialog, private UploadView {
    Q_OBJECT
public:
    // dialler may be null: the program's NoDialler.
    frmUpload(Registry& registry, CredentialStore& credentials, const UiContext& ui, CompType type,
              Dialler* dialler = nullptr, QWidget* parent = nullptr);
    ~frmUpload() override;

    void Initialise(const QString& infoText, const QStringList& files);
    UploadController& controller() { return *controller_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Refresh() override;
    void ShowState();
    void Build();
    void Wire();
    void Upload();
    void Save();

    const UiContext& ui_;
    std::unique_ptr<NoDialler> noDialler_;
    std::unique_ptr<UploadController> controller_;
    bool showing_ = false;

    QLabel* info_ = nullptr;
    QListWidget* files_ = nullptr;
    QGroupBox* frame_ = nullptr;
    QLineEdit* url_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* account_ = nullptr;
    QLineEdit* accountPassword_ = nullptr;
    QLineEdit* folder_ = nullptr;
    QCheckBox* passive_ = nullptr;
    QCheckBox* remember_ = nullptr;
    QComboBox* connections_ = nullptr;
    QComboBox* locations_ = nullptr;
    QCheckBox* hangUp_ = nullptr;
    QPushButton* upload_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* cancelUpload_ = nullptr;
    QLabel* whyNoPost_ = nullptr;
    QLabel* whichFile_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace qm
