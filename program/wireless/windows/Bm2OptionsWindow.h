#pragma once
// frmBm2Options: the options of the newer terminals and the app, and the director's
// PIN. Opened after the session's options when either is in use, and by the
// competition options on its own.

#include "program/wireless/WirelessOptions.h"
#include "program/wireless/windows/WirelessDialogContext.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

class frmBm2Options : public QDialog {
    Q_OBJECT
public:
    explicit frmBm2Options(const WirelessDialogContext& context);

    // Shows the dialog over the context's settings; true when OK stored them.
    static bool Edit(const WirelessDialogContext& context);

    // Fills the dialog from the settings.
    void Initialise();

    bool Cancelled = true;

    QLineEdit* tdPin;
    QLineEdit* PinCheck;
    QLabel* ErrPrompt;
    QComboBox* OverviewType;
    QComboBox* BooWarning;
    std::array<QCheckBox*, 9> options{};
    QCheckBox* oValidateLead;
    QPushButton* OK;
    QPushButton* Cancel;

private:
    void CheckPin();
    void OKClicked();

    WirelessDialogContext context_;
    cCompTypeRegSettings type_;
    bool loaded_ = false;
};

}  // namespace qm
