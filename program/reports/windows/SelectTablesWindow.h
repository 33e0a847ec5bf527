#pragma once
// "Select tables for printing": the tables of a movement, all selected at first,
// to reprint the cards of some. OK is enabled while at least one is selected.

#include "program/foundation/IntegerList.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace qm {

class cMovement;

class SelectTablesWindow : public QDialog {
    Q_OBJECT
public:
    explicit SelectTablesWindow(QWidget* parent = nullptr);

    // "Table 1" to the movement's highest table, all selected.
    void Initialise(const cMovement& movement);
    bool Cancelled() const { return cancelled_; }
    // The tables selected at OK, in list order.
    const cIntegerList& TablesSelected() const { return selected_; }

    QListWidget* TableSelection() const { return list_; }
    QPushButton* OkButton() const { return ok_; }
    void SelectAll();
    void SelectNone();
    void Invert();

    void accept() override;

private:
    void UpdateOk();

    QListWidget* list_ = nullptr;
    QPushButton* ok_ = nullptr;
    bool cancelled_ = true;
    cIntegerList selected_;
};

}  // namespace qm
