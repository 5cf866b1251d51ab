/*
 * Builds the closing page after a successful write: the success line, the files written with a
 * button that opens their folder, the notes on transmission and backup, and two buttons that print
 * reports. Back and Next are hidden and Cancel becomes Close. Closing marks the shared state as
 * cancelled, runs the transmission hand-off with the page disabled, brings the main window forward
 * when a transmission is reported, and rejects the dialog. The first showing focuses Close and,
 * when the program facts say several files were written, queues a warning giving their count.
 */
#include "ufmGravaDecl04.h"

#include "TdmRaveRelatorios.h"
#include "output/ugGravaDecl00.h"
#include "output/ugTransmissao.h"
#include "platform/Interlocutor.h"
#include "shell/ugPrincipal.h"
#include "shell/ufmPLKOVA.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QUrl>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

namespace {

// After the transmission program: the program back in front of the user.
void trazProgramaParaFrente()
{
    // Only visible top-level main windows are handled; every other top-level widget is skipped.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!qobject_cast<QMainWindow *>(w) || !w->isVisible()) continue;
        // Brought forward in the state it had (maximised stays maximised).
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->raise();
        w->activateWindow();
    }
}

}  // namespace

TfmGravaDecl04::TfmGravaDecl04(EstadoAssistente &estado, QWidget *parent)
    : PaginaAssistente(estado, "document-save", parent)
{
    setObjectName(QStringLiteral("fmGravaDecl04"));
    const QStringList linhas = {
        QStringLiteral("Arquivo gerado com SUCESSO !"),
        QString(),
        QStringLiteral("Importante!"),
        QStringLiteral("   1) O arquivo deve ser transmitido pela função \"Transmitir Declaração\" do menu "),
        QStringLiteral("   principal, depois de feita a cópia (download) do programa de transmissão "),
        QStringLiteral("   DuzeDav, disponível no sítio ") + TfmPLKOVA::EnderecoSitio() + QLatin1Char('.'),
        QStringLiteral("   2) Providencie uma cópia de segurança do disquete gerado ou da base "),
        QStringLiteral("   de  dados  do  sistema  e  guarde-a  junto  com  o relatório e o recibo,"),
        QStringLiteral("   deixando-os disponíveis para a fiscalização."),
    };
    // The headline gets a label of its own so the list of files can sit between it and the
    // remaining notes.
    auto *t = texto(linhas.first());
    t->setObjectName(QStringLiteral("lbTexto"));
    t->setWordWrap(false);
    corpo()->addWidget(t);
    // What was written and where, with the way to the folder.
    const QStringList arquivos = ArquivosGravados();
    if (!arquivos.isEmpty()) {
        // The folder shown, and opened by the button, is the one holding the first file.
        const QString pasta = QFileInfo(arquivos.first()).absolutePath();
        QStringList nomes;
        for (const QString &a : arquivos) nomes << QStringLiteral("   ") + QFileInfo(a).fileName();
        // With two files the label reads "Arquivos gravados:", then each name on its own line
        // indented by three spaces, then "Na pasta: " and the folder in the platform's separators.
        auto *gravados = texto((arquivos.size() == 1 ? QStringLiteral("Arquivo gravado:") : QStringLiteral("Arquivos gravados:"))
                               + QLatin1Char('\n') + nomes.join(QLatin1Char('\n')) + QLatin1Char('\n')
                               + QStringLiteral("Na pasta: ") + QDir::toNativeSeparators(pasta));
        gravados->setObjectName(QStringLiteral("lbArquivos"));
        gravados->setWordWrap(false);
        gravados->setTextInteractionFlags(Qt::TextSelectableByMouse);
        corpo()->addWidget(gravados);
        m_bbPasta = new QPushButton(QStringLiteral("Abrir &pasta"), this);
        m_bbPasta->setObjectName(QStringLiteral("bbPasta"));
        m_bbPasta->setAutoDefault(false);
        auto *linhaPasta = new QHBoxLayout;
        linhaPasta->addWidget(m_bbPasta);
        linhaPasta->addStretch();
        corpo()->addLayout(linhaPasta);
        // The default opener is set here; the click reads abrePasta only when it happens, so a
        // function put there after construction is used, and an empty one does nothing.
        abrePasta = [](const QString &p) { QDesktopServices::openUrl(QUrl::fromLocalFile(p)); };
        connect(m_bbPasta, &QPushButton::clicked, this, [this, pasta] {
            if (abrePasta) abrePasta(pasta);
        });
    }
    // mid(1) skips the headline already shown above.
    auto *avisos = texto(linhas.mid(1).join(QLatin1Char('\n')));
    avisos->setWordWrap(false);
    corpo()->addWidget(avisos);
    corpo()->addStretch();
    corpo()->addWidget(texto(QStringLiteral("Clique no botão <Resumo> para emitir a Relação dos Estabelecimentos declarados.  ")));
    m_bbResumo = new QPushButton(QStringLiteral("&Resumo"), this);
    m_bbResumo->setObjectName(QStringLiteral("bbResumo"));
    m_bbEtiqueta = new QPushButton(QStringLiteral("&Etiqueta"), this);
    m_bbEtiqueta->setObjectName(QStringLiteral("bbEtiqueta"));
    // Inserted at positions 0 and 1, the two report buttons come before the wizard's own buttons
    // in the row.
    linhaBotoes()->insertWidget(0, m_bbResumo);
    linhaBotoes()->insertWidget(1, m_bbEtiqueta);
    botaoVoltar()->hide();
    botaoAvancar()->hide();
    botaoCancelar()->setText(QStringLiteral("&Fechar"));
    botaoCancelar()->setObjectName(QStringLiteral("bbFechar"));
    // Close is the default button, so Enter closes the page.
    botaoCancelar()->setDefault(true);
    connect(m_bbResumo, &QPushButton::clicked, this, [this] { imprime(m_bbResumo, QStringLiteral("rptProtocolo")); });
    connect(m_bbEtiqueta, &QPushButton::clicked, this, [this] { imprime(m_bbEtiqueta, QStringLiteral("rptEtiqueta")); });
}

void TfmGravaDecl04::showEvent(QShowEvent *e)
{
    PaginaAssistente::showEvent(e);
    if (!m_primeiraVez) return;
    m_primeiraVez = false;
    botaoCancelar()->setFocus();
    const FatosPrograma &f = fatosPrograma();
    if (f.VariosArquivos)
        QMetaObject::invokeMethod(this, [n = f.QuantidadeArquivos] {
            avisa(QStringLiteral("Foram gerados ") + QString::number(n)
                  + QStringLiteral(" arquivos. Utilize a função \"Transmitir Declaração\" do menu principal."));
        }, Qt::QueuedConnection);
}

void TfmGravaDecl04::imprime(QPushButton *botao, const QString &relatorio)
{
    // The button stays disabled for the whole report call and is enabled again afterwards.
    botao->setEnabled(false);
    ExecutaRelatorio(relatorio, ParametrosPadrao(relatorio), DestinoRelatorio::Impressora);
    botao->setEnabled(true);
}

void TfmGravaDecl04::cancelar()
{
    // The state is marked cancelled before the hand-off runs.
    estado().cancelado = true;
    // While the transmission program runs the page stays painted but takes no input.
    setEnabled(false);
    const ResultadoTransmissao r = TransmissaoEncerramento();
    setEnabled(true);
    // Only a Transmitido result brings the main window forward; the dialog is rejected whatever
    // the result.
    if (r == ResultadoTransmissao::Transmitido) trazProgramaParaFrente();
    reject();
}

}  // namespace kova
