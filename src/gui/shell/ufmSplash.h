#pragma once
// The start-up picture: borderless, centred, 386 x 251, teal, drawn by us.

#include <QWidget>

namespace kova {

class TfmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TfmSplash(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};

// The program's logo, drawn at the given size (used by the splash and the main window).
QPixmap LogoPLKova(const QSize &tamanho);

}  // namespace kova
