/*
 * First page of the import wizard: the user picks a file, then the page swaps the file panel for a
 * gauge while TAnaliseEstrutura checks the file's structure for the chosen year. A structure error
 * opens the error page and ends the wizard. An interruption returns to an empty file choice. A
 * clean analysis hands over to the selection page in this page's place. m_analisando is set for
 * the whole analysis, so Avançar, Cancel and closing the frame act differently while it runs. The
 * destructor drops the import tables in the session whatever the outcome.
 */
#include "ufmImport00.h"

#include "PecasAssistentes.h"
#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/Instalacao.h"
#include "import/EscolhaImportacao.h"
#include "platform/Interlocutor.h"
#include "ufmImport01.h"
#include "ufmImport02.h"
#include "wizard/ProgressoJanela.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

// Uses the year text as given, e.g. "Atual - Ano 2007" gives a title ending in "(Declaração
// Ano-Base Atual - Ano 2007)".
QString TfmImport00::Titulo(const QString &textoAno)
{
    return QStringLiteral("Assistente para Importação de Estabelecimentos (Declaração Ano-Base ") + textoAno
           + QLatin1Char(')');
}

TfmImport00::TfmImport00(EstadoAssistente &estado, const QString &textoAno, QWidget *parent)
    : PaginaAssistente(estado, "document-import", parent), m_textoAno(textoAno), m_analise(sessao())
{
    setObjectName(QStringLiteral("fmImport00"));
    // The title goes into the shared wizard state before it becomes this page's title, so later
    // pages opened with the same state can read it.
    estado.titulo = Titulo(textoAno);
    setWindowTitle(estado.titulo);
    auto *ano = texto(QStringLiteral("Declaração Ano-Base ") + textoAno);
    ano->setObjectName(QStringLiteral("PAnoBase"));
    ano->setFrameShape(QFrame::Panel);
    ano->setFrameShadow(QFrame::Sunken);
    corpo()->addWidget(ano);

    m_pnArquivo = new QWidget(this);
    auto *la = new QVBoxLayout(m_pnArquivo);
    la->setContentsMargins(0, 0, 0, 0);
    la->addWidget(texto(QStringLiteral("Este assistente vai auxiliá-lo na Importação da Declaração da Kova.\n\n"
                                       "Digite a localização do arquivo a ser importado ou clique no botão <Localizar>.")));
    la->addStretch(1);
    m_escolha = new EscolhaArquivo(QStringLiteral("Abrir arquivo"), kFiltrosImportacao, m_pnArquivo);
    la->addWidget(m_escolha);
    corpo()->addWidget(m_pnArquivo, 1);

    m_pnAnalise = new QWidget(this);
    auto *ln = new QVBoxLayout(m_pnAnalise);
    ln->setContentsMargins(0, 0, 0, 0);
    ln->addStretch(1);
    ln->addWidget(texto(QStringLiteral("Verificando Estrutura ...")));
    m_barra = new QProgressBar(m_pnAnalise);
    m_barra->setObjectName(QStringLiteral("pbEstrutura"));
    ln->addWidget(m_barra);
    ln->addStretch(1);
    corpo()->addWidget(m_pnAnalise, 1);

    // There is no earlier page; Avançar is enabled again whenever the file choice changes.
    botaoVoltar()->setEnabled(false);
    connect(m_escolha, &EscolhaArquivo::alterado, this, [this] { botaoAvancar()->setEnabled(true); });
    mostraArquivo(true);
    move(25, 95);
}

TfmImport00::~TfmImport00()
{
    // Drops the import tables on every exit from the wizard. Any exception is swallowed, because
    // one leaving a destructor would end the program.
    try {
        ApagaTabelasImportacao(sessao());
    } catch (...) {
    }
}

// Returns to the file panel with the gauge at zero; limpa also empties the path, as after an
// interrupted analysis.
void TfmImport00::mostraArquivo(bool limpa)
{
    m_pnAnalise->hide();
    m_pnArquivo->show();
    m_barra->setValue(0);
    if (limpa) m_escolha->arquivo()->clear();
    botaoAvancar()->setEnabled(true);
    m_escolha->arquivo()->setFocus();
}

void TfmImport00::avancar()
{
    // Ignored while an analysis runs, so a second Avançar cannot start another one on the same
    // TAnaliseEstrutura.
    if (m_analisando) return;
    const QString caminho = m_escolha->caminho();
    // An empty path, or one that is not a regular file such as a folder, stops here with the file
    // panel still shown.
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile()) {
        avisa(QStringLiteral("O arquivo especificado não existe.\rVerifique o caminho e o nome do arquivo."));
        m_escolha->arquivo()->setFocus();
        return;
    }
    m_pnArquivo->hide();
    m_pnAnalise->show();
    botaoAvancar()->setEnabled(false);
    int estabelecimentos = 0, vinculos = 0;
    int resultado = 0;
    {
        // The progress object lives only for the analysis. m_analisando is cleared before the
        // result is handled, so Cancel and closing act normally on the pages that follow.
        ProgressoJanela progresso(m_barra);
        m_analisando = true;
        m_analise.DefineAnoAnterior(LeiauteAnoAnterior(m_textoAno));
        resultado = m_analise.AnalisarArquivo(QFileInfo(caminho).absoluteFilePath(), AnoBaseAtual, true, PastaDados(),
                                              progresso, estabelecimentos, vinculos);
        m_analisando = false;
    }
    // Flags are tested in order, so a structure error wins over an interruption. If this page is
    // still visible when the error page returns, the wizard is cancelled.
    if (resultado & TAnaliseEstrutura::ErroEstrutura) {
        TfmImport01 erros(estado(), m_textoAno, this);
        abre(erros);
        if (isVisible()) cancelaAssistente();
        return;
    }
    // Interrupted: back to an empty file choice.
    if (resultado & TAnaliseEstrutura::InterrompidoUsuario) {
        mostraArquivo(true);
        return;
    }
    // Sound: the selection page; this page hides and closes with it.
    TfmImport02 selecao(estado(), AnoImportacao(m_textoAno), LeiauteAnoAnterior(m_textoAno), this);
    // The selection page opens where this page stood, and this page is accepted once that page
    // returns.
    const QPoint onde = pos();
    hide();
    selecao.move(onde);
    abre(selecao);
    accept();
}

void TfmImport00::cancelar()
{
    // During the analysis, Cancel only asks it to stop; the result it then returns decides what
    // the page shows.
    if (m_analisando) m_analise.Interromper();
    else cancelaAssistente();
}

void TfmImport00::closeEvent(QCloseEvent *e)
{
    // Closing the frame while the file is analysed asks the analysis to stop first.
    if (m_analisando) {
        m_analise.Interromper();
        // The close is refused, and the frame can be closed again once the analysis has ended.
        e->ignore();
        return;
    }
    PaginaAssistente::closeEvent(e);
}

}  // namespace kova
