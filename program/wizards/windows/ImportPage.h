#pragma once
// The movement wizard's Import page: the text movement file, the barometer mark
// and the rover rows. It shows the page's state and hands the director's changes to
// the wizard, which checks the file as it checks any page.

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace qm {

class ImportPageState;

class ImportPageWidget : public QWidget {
    Q_OBJECT
public:
    // forward runs a change of the director's and then refreshes the wizard.
    using Forwarder = std::function<void(const std::function<void()>&)>;
    ImportPageWidget(ImportPageState& state, Forwarder forward, QWidget* parent = nullptr);

    // Shows every value of the page's state.
    void Show();

    QLineEdit* ImportFile;
    QPushButton* Browse;
    QCheckBox* cbBarometer;
    std::array<QLineEdit*, 3> impRoverNo{};
    std::array<QComboBox*, 3> impRoverSeat{};
    QCheckBox* oImpRoversRnd2;
    QScrollBar* RoveMoveScroll;
    QLabel* RoverMove;

private:
    ImportPageState& state_;
    Forwarder forward_;
};

}  // namespace qm
