#pragma once
// frmBridgemateOptions: at the start of every session, the systems in use and the
// options common to all of them; then the second page (frmBm2Options) when Bridgemate 2
// terminals or the app are in use.

#include "program/wireless/WirelessOptions.h"
#include "program/wireless/windows/WirelessDialogContext.h"

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QPushButton;

namespace qm {

class WirelessSystemBox;

class frmBridgemateOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmBridgemateOptions(const WirelessDialogContext& context);

    // Shows the dialog (and the second page when wanted); the systems chosen, or none
    // when the director cancelled either page.
    static std::optional<WirelessSystemChoice> Choose(const WirelessDialogContext& context);

    // Fills the dialog from the settings.
    void Initialise();

    bool Cancelled = true;
    WirelessSystemChoice choice;

    WirelessSystemBox* systems;
    // oBmShowPrevious, oBmRepeatResults, oBmNS, oBmLead, oBmHideBoardList, oBmShowProgress
    std::array<QCheckBox*, 6> options{};
    QPushButton* OK;
    QPushButton* Cancel;

private:
    void ShowCaptions();
    void OKClicked();
    void TraceLine(const QString& text) const;

    WirelessDialogContext context_;
    cCompTypeRegSettings type_;
};

}  // namespace qm
