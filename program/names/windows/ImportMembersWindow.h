#pragma once
// The club database manager's window: the database in use, a button that imports a
// member list chosen through the file chooser, and what the last import did.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qm {

class FileChooser;
class Membership;
class MembershipStore;
class Prompter;

class ImportMembersWindow : public QDialog {
    Q_OBJECT
public:
    ImportMembersWindow(Membership& members, MembershipStore& store, FileChooser& files, Prompter& prompter,
                        QWidget* parent = nullptr);

    // Asks for a member list and imports it; a list that cannot be read is reported
    // and changes nothing.
    void ImportList();

    QPushButton* importButton() const { return import_; }
    QPlainTextEdit* report() const { return report_; }

private:
    Membership& members_;
    MembershipStore& store_;
    FileChooser& files_;
    Prompter& prompter_;
    QLabel* database_;
    QPushButton* import_;
    QPlainTextEdit* report_;
};

}  // namespace qm
