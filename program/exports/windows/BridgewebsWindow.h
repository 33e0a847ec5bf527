#pragma once
// "Post to BridgeWebs": the club code and password, the report file and the hand-record
// file, and OK to post them (BridgewebsUpload). OK is disabled while a post runs and
// while the club, the password or the report file is missing.

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

class BridgewebsUpload;
struct UiContext;

// The dealing machine's session window, for the director to choose a hand-record file.
class BridgewebsHandsChooser {
public:
    virtual ~BridgewebsHandsChooser() = default;
    // The chosen file; none when there was nothing to choose from or it was cancelled.
    virtual std::optional<QString> ChooseHandsFile() = 0;
};

class frmBridgewebs : public QDialog {
    Q_OBJECT
public:
    frmBridgewebs(BridgewebsUpload& upload, const UiContext& ui, BridgewebsHandsChooser& hands,
                  QWidget* parent = nullptr);

    // Fills the boxes from the upload (after its Initialise).
    void Initialise();
    void UpdateOK();
    BridgewebsUpload& upload() { return upload_; }
    // Cancel and Escape; nothing while a post runs.
    void reject() override;

private:
    QLineEdit* Box(const char* name);
    void Edited();
    void SelectHands();
    void BrowseResult();
    void Ok();

    BridgewebsUpload& upload_;
    const UiContext& ui_;
    BridgewebsHandsChooser& hands_;
    bool filling_ = false;
    bool posting_ = false;
    QLineEdit* service_;
    QLabel* addressNeeded_;
    QLineEdit* club_;
    QLineEdit* password_;
    QLineEdit* results_;
    QLineEdit* handsFile_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

}  // namespace qm
