#pragma once
// "Results email": the way of sending, the mail account of the chosen connection,
// who receives the results and the subject and text (EmailAddresses). Send stores
// the settings and gathers the recipients; the window closes when they were found.

#include "program/exports/EmailAddresses.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace qm {

struct UiContext;

class frmEmailAddresses : public QDialog {
    Q_OBJECT
public:
    // addresses is Initialise'd already.
    frmEmailAddresses(EmailAddresses& addresses, const UiContext& ui, QWidget* parent = nullptr);

private:
    void Build();
    void Wire();
    void ShowState();
    void Send();

    EmailAddresses& addresses_;
    const UiContext& ui_;
    bool showing_ = false;

    QRadioButton* pop3_ = nullptr;
    QRadioButton* mailProgram_ = nullptr;
    QGroupBox* pop3Frame_ = nullptr;
    QLineEdit* server_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* sender_ = nullptr;
    QCheckBox* remember_ = nullptr;
    QComboBox* connections_ = nullptr;
    QComboBox* locations_ = nullptr;
    QCheckBox* hangUp_ = nullptr;
    QRadioButton* fromList_ = nullptr;
    QRadioButton* allMembers_ = nullptr;
    QRadioButton* participants_ = nullptr;
    QLineEdit* addressList_ = nullptr;
    QLabel* notFound_ = nullptr;
    QLineEdit* subject_ = nullptr;
    QPlainTextEdit* intro_ = nullptr;
    QPushButton* send_ = nullptr;
};

}  // namespace qm
