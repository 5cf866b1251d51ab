/*
 * Draws the splash window and the program logo entirely with QPainter. LogoPLKova renders a folded
 * sheet with ruled lines and two lines of text into a transparent pixmap, scaled from the size it
 * is asked for. TfmSplash paints a teal background, a darker border, that logo inset from its
 * edges and a caption at the bottom, and its constructor fixes the window size and centres it on
 * the primary screen.
 */
#include "ufmSplash.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace kova {

namespace {
const QColor kTeal(0, 128, 128);
}

// Every coordinate, pen width and font size is a fraction of the requested size, so the drawing
// scales. For the splash's 362 x 171 area the sheet is about 109 x 137 px and the title font is 47
// px.
QPixmap LogoPLKova(const QSize &tamanho)
{
    QPixmap px(tamanho);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = tamanho.width(), h = tamanho.height();
    // A sheet with its fixed-width lines and a folded corner.
    const QRectF folha(w * 0.08, h * 0.1, w * 0.3, h * 0.8);
    QPainterPath caminho;
    caminho.moveTo(folha.topLeft());
    // The cut corner takes a quarter of the sheet's width on both edges, which gives a 45-degree
    // fold.
    caminho.lineTo(folha.right() - folha.width() * 0.25, folha.top());
    caminho.lineTo(folha.right(), folha.top() + folha.width() * 0.25);
    caminho.lineTo(folha.bottomRight());
    caminho.lineTo(folha.bottomLeft());
    caminho.closeSubpath();
    p.setPen(QPen(QColor(20, 60, 60), w * 0.006));
    p.setBrush(QColor(250, 250, 240));
    p.drawPath(caminho);
    p.setPen(QPen(kTeal.darker(120), h * 0.012));
    for (int i = 0; i < 7; ++i) {
        const qreal y = folha.top() + folha.height() * (0.25 + i * 0.1);
        p.drawLine(QPointF(folha.left() + folha.width() * 0.12, y),
                   QPointF(folha.right() - folha.width() * (i % 3 == 2 ? 0.4 : 0.12), y));
    }
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(int(h * 0.28));
    p.setFont(f);
    p.setPen(QColor(255, 215, 0));
    p.drawText(QRectF(w * 0.42, h * 0.12, w * 0.56, h * 0.4), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("PLKova"));
    f.setBold(false);
    f.setPixelSize(int(h * 0.14));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(w * 0.42, h * 0.5, w * 0.56, h * 0.3), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Ano-base 2007"));
    return px;
}

TfmSplash::TfmSplash(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setFixedSize(386, 251);
    // primaryScreen can return null when there is no screen, and then the window keeps its default
    // position.
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

void TfmSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kTeal);
    p.setPen(kTeal.darker(160));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The target rectangle and the pixmap have the same size, so the logo is drawn without
    // scaling, and it is redrawn on every paint.
    p.drawPixmap(rect().adjusted(12, 40, -12, -40), LogoPLKova(rect().adjusted(12, 40, -12, -40).size()));
    p.setPen(Qt::white);
    p.drawText(rect().adjusted(0, 0, 0, -12), Qt::AlignHCenter | Qt::AlignBottom,
               QStringLiteral("Programa de Declaração da KOVA"));
}

}  // namespace kova
