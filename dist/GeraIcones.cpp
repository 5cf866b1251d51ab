// kova_gera_icones: renders the program's SVG icon into the PNG sizes of the
// hicolor icon theme: kova_gera_icones ICONE.svg PASTA LADO...
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Exits with 2 when the icon, folder or sizes are missing, and with 1 when the SVG does not load
// or a PNG cannot be written. It stops at the first failed save, so sizes already written stay on
// disk.
int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "uso: kova_gera_icones ICONE.svg PASTA LADO...\n");
        return 2;
    }
    // Setting the offscreen platform lets QGuiApplication start without a display, which the SVG
    // renderer and QPainter need.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "kova_gera_icones: %s não é um SVG válido\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        // Each LADO is read as a decimal integer and gives a square image; render() without a
        // target rectangle fills the whole image.
        const int lado = QByteArray(argv[i]).toInt();
        QImage img(lado, lado, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p);
        p.end();
        // The name is PASTA/plkova-LADO.png, e.g. PASTA/plkova-48.png for a side of 48.
        const QString nome = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/plkova-%1.png").arg(lado);
        if (!img.save(nome)) {
            std::fprintf(stderr, "kova_gera_icones: não foi possível gravar %s\n", qPrintable(nome));
            return 1;
        }
    }
    return 0;
}
