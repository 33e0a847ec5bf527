#pragma once
// "Android Trickpost Error": the small window in which the Trickpost exchange shows what
// the director should see. It stays on top, closes itself on the second tick of its
// timer after the last message, and offers the day's log.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTimer;

namespace qm {

class DesktopOpener;
class TrickpostInterface;

class frmtpError : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDefaultIntervalMs = 4000;

    frmtpError(TrickpostInterface& trickpost, DesktopOpener& opener, QWidget* parent = nullptr);

    // Shows the window with the text; a second message restarts the countdown.
    void SetMessage(const QString& text);
    // Puts the window above all others without moving it.
    void GoTop();
    void SetTimerInterval(int milliseconds);

    QLabel* errorBox() const { return errorBox_; }
    QPushButton* bShow() const { return bShow_; }
    QPushButton* bOK() const { return bOK_; }
    QTimer* Timer1() const { return timer_; }

    // One tick of the timer: the second after the last message hides the window.
    void Timer1_Timer();

private:
    void ShowLog();

    TrickpostInterface& trickpost_;
    DesktopOpener& opener_;
    QLabel* errorBox_ = nullptr;
    QPushButton* bShow_ = nullptr;
    QPushButton* bOK_ = nullptr;
    QTimer* timer_ = nullptr;
    qint16 countdown_ = 0;
};

}  // namespace qm
