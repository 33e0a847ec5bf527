#pragma once
// "Ecats export settings": the club and event details of the eCats files and the
// folder they go to. Required boxes are light red while empty and keep OK disabled;
// OK stores the values, Cancel leaves the stored ones as they were.

#include <QDialog>

#include <map>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

class EcatsSettings;
class Registry;
enum class EcatsRequired;
struct UiContext;

class frmEcats : public QDialog {
    Q_OBJECT
public:
    // defaultDirectory: the main window's default data folder.
    frmEcats(EcatsSettings& settings, const UiContext& ui, const Registry& registry, QString defaultDirectory,
             QWidget* parent = nullptr);

    // Fills the settings from the stored values and the boxes from the settings.
    void Initialise();
    // Marks the required boxes, enables OK when none is empty.
    void CheckComplete();

private:
    QLineEdit* Box(const char* name);
    void Connect(QPushButton* browse, QPushButton* useDefault, QPushButton* cancel);
    void Edited(QLineEdit* box);
    void SessionEdited();
    // Why the session number typed does not read; empty when it does or is empty.
    QString SessionRefusal() const;
    void SetFolder(const QString& folder);
    void Browse();
    void Ok();

    EcatsSettings& settings_;
    const UiContext& ui_;
    const Registry& registry_;
    QString defaultDirectory_;
    bool loading_ = false;

    std::map<QLineEdit*, QString EcatsSettings::*> texts_;
    std::map<EcatsRequired, QLineEdit*> required_;
    QLineEdit* folder_;
    QLineEdit* session_;
    QLabel* notComplete_;
    QPushButton* ok_;
};

}  // namespace qm
