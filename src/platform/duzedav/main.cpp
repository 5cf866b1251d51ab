// DuzeDav2007: delivers the declaration named in the hand-off file and writes
// its receipt. Shows a small window when a display is present; works without.
#include "ufmDuzedav.h"

#include "platform/Instalados.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>
#include <cstdio>
#include <memory>

#ifndef DUZEDAV_CERTIFICADO
#define DUZEDAV_CERTIFICADO 0
#endif

namespace {

bool haTela()
{
    const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
    if (plataforma == "offscreen" || plataforma == "minimal") return false;
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char **argv)
{
    // The program lives in <program folder>/DuzeDav2007; the hand-off file is in the program folder.
    if (!qEnvironmentVariableIsSet("KOVA_HOME")) {
        const QString exe = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteDir().absolutePath();
        qputenv("KOVA_HOME", QDir::cleanPath(exe + QStringLiteral("/..")).toLocal8Bit());
    }
    const bool tela = haTela();
    std::unique_ptr<QCoreApplication> app(tela ? new QApplication(argc, argv) : new QCoreApplication(argc, argv));
    if (tela) kova::CarregaTraducoesQt(*app);
    const QString titulo = DUZEDAV_CERTIFICADO ? QStringLiteral("DuzeDav2007 - Transmissão com certificação")
                                               : QStringLiteral("DuzeDav2007 - Transmissão");

    const duzedav::Entrega e = duzedav::Transmite(DUZEDAV_CERTIFICADO);
    const QString texto = e.mensagens.join(QLatin1Char('\n'));
    std::fprintf(e.ok ? stdout : stderr, "%s\n", qUtf8Printable(texto));
    if (tela) {
        QDialog d;
        d.setWindowTitle(titulo);
        auto *l = new QVBoxLayout(&d);
        auto *rotulo = new QLabel(texto, &d);
        rotulo->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->addWidget(rotulo);
        auto *b = new QDialogButtonBox(QDialogButtonBox::Ok, &d);
        QObject::connect(b, &QDialogButtonBox::accepted, &d, &QDialog::accept);
        l->addWidget(b);
        // Wide enough for its title: the receipt's window is told apart by it.
        d.setMinimumWidth(d.fontMetrics().horizontalAdvance(titulo) + 160);
        d.exec();
    }
    return e.ok ? 0 : 1;
}
