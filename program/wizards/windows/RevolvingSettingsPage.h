#pragma once
// The movement wizard's two-table revolving teams page: what the movement is and
// how it runs; it has no options.

#include <QWidget>

namespace qm {

// The two-table revolving teams page: what the movement is and how it runs.
class RevolvingSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit RevolvingSettingsPage(QWidget* parent = nullptr);
};

}  // namespace qm
