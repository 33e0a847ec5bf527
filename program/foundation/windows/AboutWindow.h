#pragma once
// "About Quillmark": the program's logo, a few lines about it and its version as
// "Version: major.minor.revision".

#include <QDialog>

class QLabel;

namespace qm {

class About : public QDialog {
    Q_OBJECT
public:
    About(int major, int minor, int revision, QWidget* parent = nullptr);

    // "Version: 4.0.17".
    static QString VersionText(int major, int minor, int revision);

    QLabel* Version;
};

}  // namespace qm
