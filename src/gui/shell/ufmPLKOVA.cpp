#include "ufmPLKOVA.h"

#include "ufmSplash.h"

#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace kova {

QString TfmPLKOVA::VersaoPrograma() { return QStringLiteral(KOVA_VERSAO); }

TfmPLKOVA::TfmPLKOVA(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fmPLKOVA"));
    auto *centro = new QWidget(this);
    centro->setAutoFillBackground(true);
    QPalette pal = centro->palette();
    pal.setColor(QPalette::Window, QColor(0, 128, 128));
    centro->setPalette(pal);
    auto *layout = new QVBoxLayout(centro);
    auto *logo = new QLabel(centro);
    logo->setPixmap(LogoPLKova(QSize(480, 200)));
    logo->setAlignment(Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(logo);
    layout->addStretch();
    setCentralWidget(centro);
    resize(800, 600);
}

void TfmPLKOVA::showEvent(QShowEvent *e)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    setWindowTitle(QStringLiteral("PLKova") + QString::number(AnoBaseAtual)
                   + QStringLiteral(" - Gerador de Declaração Kova [Versão: ") + VersaoPrograma()
                   + QStringLiteral("] "));
    QMainWindow::showEvent(e);
}

void TfmPLKOVA::trazParaFrente()
{
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

}  // namespace kova
