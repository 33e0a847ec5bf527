#pragma once
// The movement wizard's window over the wizard fixture's competition and host,
// with a scripted dialog runner, and the keys and clicks the window tests use.

#include "program/wizards/windows/MovementWizardWindow.h"
#include "tests/wizards/WizardFixture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace qm {

// Replaces the box's text as typed keys do.
inline void Type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

class WizardWindowTest : public WizardTest {
protected:
    ScriptedDialogRunner runner;
    std::unique_ptr<frmMovementWizard> window;

    frmMovementWizard& Window()
    {
        if (!window) {
            window = std::make_unique<frmMovementWizard>(wizardHost, Context(), results, prompter, runner);
            window->SetToDefaults(0, 0);
        }
        return *window;
    }
    void Settle() { QCoreApplication::processEvents(); }
    QString Cell(int row, int column) const { return window->BoardInitData->item(row - 1, column)->text(); }
    // A Howell of 4 tables and 21 boards on the Howell page.
    void Howell4()
    {
        Window().show();
        Window().BasicType->setCurrentIndex(1);
        Window().State().SetHowell(4, 0, 21);
        Window().ShowState();
        Settle();
    }
    void ClickCell(int row, int column)
    {
        QTableWidget* grid = window->BoardInitData;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(row - 1, column)).center());
    }
};

}  // namespace qm
