/*
 * Builds the About box in two stages: the child controls are made and filled first, then nested
 * layouts arrange them, the outermost one belonging to the dialog itself. The version line gets
 * its words from VersionText, which is static and so gives the same text without a window.
 */
#include "program/foundation/windows/AboutWindow.h"

#include "program/foundation/windows/DialogParts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

About::About(int major, int minor, int revision, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About Quillmark"));

    auto* picture = NamedLabel(this, QStringLiteral("Picture1"), QString());
    const QIcon logo = QApplication::windowIcon();
    // Without an application icon the label simply stays empty.
    if (!logo.isNull())
        picture->setPixmap(logo.pixmap(64, 64));

    Version = NamedLabel(this, QStringLiteral("Version"), QStringLiteral("Version:"));
    Version->setText(VersionText(major, minor, revision));
    auto* ok = NamedButton(this, QStringLiteral("OK"), QStringLiteral("OK"));
    // NamedButton turns auto-default off, so Enter presses OK only because it is made the default
    // here.
    ok->setDefault(true);

    auto* text = new QVBoxLayout;
    text->addWidget(NamedLabel(this, QStringLiteral("Label1"),
                               QStringLiteral("Quillmark scores duplicate bridge competitions for clubs.")));
    text->addWidget(NamedLabel(this, QStringLiteral("Label2"),
                               QStringLiteral("Pairs, individual and teams events, over one or more sessions.")));
    text->addWidget(NamedLabel(this, QStringLiteral("Label3"),
                               QStringLiteral("Results, reports and returns for the governing body.")));
    text->addWidget(Version);

    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    // Stretch 1 against the picture's 0 gives the text any spare width.
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString About::VersionText(int major, int minor, int revision)
{
    // Each arg call fills the lowest marker left, so 4, 0 and 17 give "Version: 4.0.17".
    return QStringLiteral("Version: %1.%2.%3").arg(major).arg(minor).arg(revision);
}

}  // namespace qm
