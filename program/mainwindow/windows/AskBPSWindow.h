#pragma once
// "How many boards per set?": asked before results are typed for a competition
// with no movement and no known boards per set. Nine quick buttons answer 1 to 9
// (so do the keys 1 to 9), "?" answers unknown (0), and "More" opens a box for any
// number. The caller runs Initialise, shows the dialog modally and reads Cancelled
// and SelectedBPS.

#include "program/foundation/FigureReaders.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qm {

class frmAskBPS : public QDialog {
    Q_OBJECT
public:
    explicit frmAskBPS(QWidget* parent = nullptr);

    // The boards per set chosen; 0 when unknown.
    qint16 SelectedBPS = 0;
    bool Cancelled = true;

    // Starts a use: the box holds 24 / pairs per team for teams (else 2); showBox
    // opens the box at once, else the quick buttons show.
    void Initialise(bool showBox, bool isTeams, int pairsPerTeam);

    bool BoxShown() const;

    QWidget* ButtonsFrame;
    std::array<QPushButton*, 10> SelectBPS{};  // 1 to 9 (0 unused)
    QPushButton* Unknown;
    QWidget* BoxFrame;
    QLineEdit* tbBps;
    QPushButton* OK;
    QPushButton* Cancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Answer(int boards);
    void BoxChanged();
    Figure<int> ReadBox() const;
    void OKClicked();
    void ShowBox(bool shown);

    bool busy_ = false;
};

}  // namespace qm
