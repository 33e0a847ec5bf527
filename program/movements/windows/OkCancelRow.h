#pragma once
// The OK and Cancel row of the movement dialogs: OK clears the dialog's Cancelled
// flag and accepts, Cancel (and Escape) leave it set and reject.

class QDialog;
class QHBoxLayout;
class QPushButton;

namespace qm {

// Makes the two buttons (object names "OK" and "Cancel", OK the default) and the
// row that holds them on the right; cancelled must live as long as the dialog.
QHBoxLayout* OkCancelRow(QDialog& dialog, QPushButton*& ok, QPushButton*& cancel, bool& cancelled);

}  // namespace qm
