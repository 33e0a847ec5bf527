#pragma once
// The wireless start-up log: one text box filling the window, the whole log in it and
// its last line in view; it stays on top of the other windows while a session starts.

#include <QString>
#include <QWidget>

class QPlainTextEdit;

namespace qm {

class frmWirelessStartupProgress : public QWidget {
    Q_OBJECT
public:
    explicit frmWirelessStartupProgress(QWidget* parent = nullptr);

    void Clear();
    // Adds a line, CR LF before it unless it is the first.
    void Append(const QString& line);
    // Shows the log as it stands.
    void ShowLog(const QString& text);
    const QString& Log() const { return log_; }

    QPlainTextEdit* tbProgress = nullptr;

private:
    void ShowLog();
    QString log_;
};

}  // namespace qm
