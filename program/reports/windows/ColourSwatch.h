#pragma once
// A colour sample the director can change: a button showing the colour (0xRRGGBB);
// clicking it opens the colour chooser. Changing the colour, by the chooser or by
// code, signals it.

#include <QToolButton>

namespace qm {

class ColourSwatch : public QToolButton {
    Q_OBJECT
public:
    explicit ColourSwatch(QWidget* parent = nullptr);

    quint32 Colour() const { return colour_; }
    void SetColour(quint32 colour);

signals:
    void colourChanged(quint32 colour);

private:
    void Choose();

    quint32 colour_ = 0xFFFFFF;
};

}  // namespace qm
