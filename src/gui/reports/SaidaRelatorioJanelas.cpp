#include "SaidaRelatorioJanelas.h"

#include "DesenhoRelatorio.h"
#include "TdmRaveRelatorios.h"
#include "platform/Servicos.h"

#include <QAction>
#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>

namespace kova {

namespace {

class ImpressorasSistema final : public Impressoras {
public:
    QStringList lista() const override { return QPrinterInfo::availablePrinterNames(); }
};

class SaidaRelatorioJanelas final : public SaidaRelatorio {
public:
    void visualiza(const relatorio::Documento &documento, bool podeImprimir) override
    {
        QPrinter impressora(QPrinter::HighResolution);
        relatorio::PreparaPagina(documento, impressora);
        QPrintPreviewDialog janela(&impressora);
        janela.setWindowTitle(QStringLiteral("Visualização do Relatório"));
        QObject::connect(&janela, &QPrintPreviewDialog::paintRequested, &janela,
                         [&documento](QPrinter *p) { relatorio::DesenhaDocumento(documento, *p); });
        if (!podeImprimir) {
            // Without a printer the preview offers neither printing nor page set-up.
            const QString imprimir = QCoreApplication::translate("QPrintPreviewDialog", "Print");
            const QString configurar = QCoreApplication::translate("QPrintPreviewDialog", "Page setup");
            for (QAction *a : janela.findChildren<QAction *>())
                if (a->text() == imprimir || a->text() == configurar) a->setVisible(false);
        }
        if (auto *w = janela.findChild<QPrintPreviewWidget *>()) {
            w->setZoomMode(QPrintPreviewWidget::CustomZoom);
            w->setZoomFactor(1.0);
        }
        janela.setWindowState(Qt::WindowMaximized);
        janela.exec();
    }

    bool imprime(const relatorio::Documento &documento) override
    {
        QPrinter impressora(QPrinter::HighResolution);
        relatorio::PreparaPagina(documento, impressora);
        QPrintDialog dialogo(&impressora);
        dialogo.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies
                           | QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintPageRange);
        if (dialogo.exec() != QDialog::Accepted) return false;
        relatorio::DesenhaDocumento(documento, impressora);
        return true;
    }
};

}  // namespace

void instalaSaidaRelatorios()
{
    static ImpressorasSistema impressoras;
    static SaidaRelatorioJanelas saida;
    defineImpressoras(&impressoras);
    defineSaidaRelatorio(&saida);
}

}  // namespace kova
