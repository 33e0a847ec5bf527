#pragma once
// "Look-up EBU Number": a player's national membership number found by name in
// the national list; the number chosen is read from EBUNumber afterwards ("" for
// none).

#include "program/names/Membership.h"

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qm {

class frmGetEBUNo : public QDialog {
    Q_OBJECT
public:
    // individual: the heading says "Player" rather than "Pair".
    frmGetEBUNo(Membership& membership, bool individual, QWidget* parent = nullptr);

    void InitialiseByFullName(const QString& fullName, const QString& competitor);
    void Initialise(const QString& givenName, const QString& surname, const QString& competitor);
    QString EBUNumber;

    QLineEdit* tbGivenName = nullptr;
    QLineEdit* tbSurname = nullptr;
    QPushButton* SearchAgain = nullptr;
    QListWidget* lbMatches = nullptr;
    QLabel* lbNoMatches = nullptr;
    QLabel* Heading = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* MarkAsNonMember = nullptr;

private:
    // True when something was found.
    bool Search();
    void FollowSelection();

    Membership& membership_;
    bool individual_ = false;
    QString surname_;
    std::vector<NationalRecord> matches_;
};

}  // namespace qm
