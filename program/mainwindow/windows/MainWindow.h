#pragma once
#include <QMainWindow>

namespace qm {
class AppContext;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppContext& context, QWidget* parent = nullptr);

private:
    AppContext& context_;
};
}  // namespace qm
