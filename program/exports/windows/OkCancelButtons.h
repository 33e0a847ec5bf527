#pragma once
// The OK and Cancel row at the foot of the export windows; the window connects them.

class QHBoxLayout;
class QPushButton;

namespace qm {

// Makes the two buttons (object names "OK" and "Cancel", OK the default) and the row
// that holds them on the right.
QHBoxLayout* OkCancelButtons(QPushButton*& ok, QPushButton*& cancel);

}  // namespace qm
