#pragma once
// frmSelectWirelessType: when a session is resumed, which systems are in use.

#include "program/wireless/WirelessOptions.h"
#include "program/wireless/windows/WirelessDialogContext.h"

#include <QDialog>

#include <optional>

class QPushButton;

namespace qm {

class WirelessSystemBox;

class frmSelectWirelessType : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectWirelessType(const WirelessDialogContext& context);

    // Shows the dialog; the systems chosen (and stored), or none when cancelled.
    static std::optional<WirelessSystemChoice> Choose(const WirelessDialogContext& context);

    void Initialise();

    bool Cancelled = true;
    WirelessSystemChoice choice;

    WirelessSystemBox* systems;
    QPushButton* OK;
    QPushButton* Cancel;

private:
    void OKClicked();

    WirelessDialogContext context_;
    cCompTypeRegSettings type_;
};

}  // namespace qm
