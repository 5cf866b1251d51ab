/*
 * Runs the analyser's first wizard page. Its body stacks three panels and shows one at a time: the
 * file choice, the progress of the analysis, and the structure-error panel. avancar drives the
 * sequence: it checks that the file exists, analyses its structure into the session's tables,
 * checks the declaration, and then hands an outcome code to the results page. The flags
 * m_analisando and m_consistindo mark which long step is running, so that Cancelar and closing the
 * window interrupt that step instead of leaving. The destructor drops the analyser tables whatever
 * the outcome.
 */
#include "ufmAnalis00.h"

#include "PecasAssistentes.h"
#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/Instalacao.h"
#include "import/EscolhaImportacao.h"
#include "output/ugConsistencia.h"
#include "platform/Interlocutor.h"
#include "ufmAnalis01.h"
#include "wizard/ProgressoJanela.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

namespace {

// A bare vertical panel with no margins, so its content lines up with the rest of the page body.
QWidget *painel(QWidget *pai)
{
    auto *w = new QWidget(pai);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    return w;
}

// Valid only on widgets made by painel, whose layout is the QVBoxLayout that painel installed.
QVBoxLayout *layoutDe(QWidget *w) { return static_cast<QVBoxLayout *>(w->layout()); }

}  // namespace

QString TfmAnalis00::Titulo() { return QStringLiteral("Assistente para Analisar um arquivo KOVA"); }

// m_analise is built on the page's database session, the same session the check and the cleanup
// use.
TfmAnalis00::TfmAnalis00(EstadoAssistente &estado, QWidget *parent)
    : PaginaAssistente(estado, "system-search", parent), m_analise(sessao())
{
    setObjectName(QStringLiteral("fmAnalis00"));
    // The title is also stored in the shared state, where later pages opened with the same state
    // can read it.
    estado.titulo = Titulo();
    setWindowTitle(estado.titulo);
    const QString ano = QString::number(AnoBaseAtual);

    m_pnArquivo = painel(this);
    layoutDe(m_pnArquivo)->addWidget(texto(
        QStringLiteral("Este assistente vai auxiliá-lo a analisar um arquivo KOVA") + ano + QStringLiteral(".\n")
        + QStringLiteral("O processo de análise de arquivo significa verificar se os registros atendem as "
                         "especificações constantes na Cartela da KOVA")
        + ano + QStringLiteral(", bem como verificar se as informações declaradas estão corretas.\n\n")
        + QStringLiteral("Esta opção deve ser utilizada pelas empresas que geram o arquivo KOVA") + ano
        + QStringLiteral(" através de um programa próprio, que não o PLKOVA") + ano
        + QStringLiteral(", conforme especificação técnica, e deseja verificar se o arquivo foi gerado corretamente.")));
    layoutDe(m_pnArquivo)->addStretch(1);
    m_escolha = new EscolhaArquivo(QStringLiteral("Abrir arquivo"), kFiltrosAnalisador, m_pnArquivo);
    layoutDe(m_pnArquivo)->addWidget(m_escolha);
    m_lbNomeArquivo = new QLabel(m_pnArquivo);
    m_lbNomeArquivo->setObjectName(QStringLiteral("lbNomeArquivo"));
    layoutDe(m_pnArquivo)->addWidget(m_lbNomeArquivo);
    // Each of the three panels is added to the body with stretch; mostraArquivo and avancar keep
    // only one of them visible at a time.
    corpo()->addWidget(m_pnArquivo, 1);

    m_pnAnalise = painel(this);
    m_lbAnalisando = texto(QString());
    m_lbAnalisando->setObjectName(QStringLiteral("lbAnalisando"));
    layoutDe(m_pnAnalise)->addWidget(m_lbAnalisando);
    layoutDe(m_pnAnalise)->addStretch(1);
    layoutDe(m_pnAnalise)->addWidget(texto(QStringLiteral("Estrutura física do arquivo:")));
    m_barraEstrutura = new QProgressBar(m_pnAnalise);
    m_barraEstrutura->setObjectName(QStringLiteral("pbEstrutura"));
    layoutDe(m_pnAnalise)->addWidget(m_barraEstrutura);
    layoutDe(m_pnAnalise)->addWidget(texto(QStringLiteral("Verificação das informações declaradas ")));
    m_barraConsistencia = new QProgressBar(m_pnAnalise);
    m_barraConsistencia->setObjectName(QStringLiteral("pbConsistencia"));
    layoutDe(m_pnAnalise)->addWidget(m_barraConsistencia);
    layoutDe(m_pnAnalise)->addStretch(1);
    corpo()->addWidget(m_pnAnalise, 1);

    m_pnErros = painel(this);
    m_pnErros->setObjectName(QStringLiteral("pnErros"));
    layoutDe(m_pnErros)->addWidget(texto(QStringLiteral("A análise não poderá ser realizada. O arquivo não atende as "
                                                        "especificações definidas para o ano-base.")));
    layoutDe(m_pnErros)->addStretch(1);
    auto *botoes = new QHBoxLayout;
    const QString nome = QStringLiteral("rptErrosEstrutura");
    botoes->addWidget(BotaoRelatorio(m_pnErros, QStringLiteral("Vi&sualizar"), QStringLiteral("bbVisualizar"), nome,
                                     DestinoRelatorio::Visualizacao));
    botoes->addWidget(BotaoRelatorio(m_pnErros, QStringLiteral("&Relatório"), QStringLiteral("bbRelatorio"), nome,
                                     DestinoRelatorio::Impressora));
    botoes->addStretch(1);
    layoutDe(m_pnErros)->addLayout(botoes);
    corpo()->addWidget(m_pnErros, 1);

    // Any edit of the path enables Avançar; the file itself is checked only when Avançar is
    // pressed.
    connect(m_escolha, &EscolhaArquivo::alterado, this, [this] { botaoAvancar()->setEnabled(true); });
    // Starts on the file panel with everything reset. This also clears the edit, so a caller that
    // wants to fill it must do so after construction.
    mostraArquivo();
    move(25, 95);
}

TfmAnalis00::~TfmAnalis00()
{
    // Exceptions are swallowed because an exception leaving a destructor would end the program.
    try {
        ApagaTabelasAnalisador(sessao());
    } catch (...) {
    }
}

void TfmAnalis00::mostraArquivo()
{
    // Resets the page to its start. Only the file panel shows, the edit and the label are empty,
    // and both buttons stay off until the edit changes. The bars go back to zero, and the button
    // returns to Cancelar after the error panel had renamed it Fechar.
    m_pnAnalise->hide();
    m_pnErros->hide();
    m_pnArquivo->show();
    m_escolha->arquivo()->clear();
    m_lbNomeArquivo->clear();
    botaoAvancar()->setEnabled(false);
    botaoVoltar()->setEnabled(false);
    m_barraEstrutura->setValue(0);
    m_barraConsistencia->setValue(0);
    botaoCancelar()->setText(QStringLiteral("&Cancelar"));
    m_escolha->arquivo()->setFocus();
}

void TfmAnalis00::avancar()
{
    // Ignored while a step runs or when the file panel is hidden, so a second press cannot start
    // another analysis.
    if (m_analisando || m_consistindo || !m_pnArquivo->isVisible()) return;
    const QString caminho = m_escolha->caminho();
    // An empty path, a missing path and a folder all give the same warning and send focus back to
    // the edit.
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile()) {
        avisa(QStringLiteral("O arquivo especificado não existe.\rVerifique o caminho e o nome do arquivo."));
        m_escolha->arquivo()->setFocus();
        return;
    }
    m_lbAnalisando->setText(QStringLiteral("Analisando o arquivo:\n") + caminho);
    m_pnArquivo->hide();
    m_pnAnalise->show();
    botaoAvancar()->setEnabled(false);
    int estabelecimentos = 0, vinculos = 0;
    int resultado = 0;
    {
        // The block limits the progress object to the analysis, so it is gone before the check's
        // bar gets its own.
        ProgressoJanela progresso(m_barraEstrutura);
        m_analisando = true;
        // The analyser is set to the current year, not the previous one, before each run.
        m_analise.DefineAnoAnterior(false);
        // The absolute path is passed, so a relative path typed in the edit is resolved against
        // the program's working folder.
        resultado = m_analise.AnalisarArquivo(QFileInfo(caminho).absoluteFilePath(), AnoBaseAtual, false, PastaDados(),
                                              progresso, estabelecimentos, vinculos);
        m_analisando = false;
    }
    // resultado is a set of bits. A structure error wins over everything, then the user's
    // interruption, and only after those is the retification bit read; a value with both
    // ErroEstrutura and InterrompidoUsuario set ends on the error panel.
    if (resultado & TAnaliseEstrutura::ErroEstrutura) {
        // The error panel offers the structure-error report and Voltar, which takes the user back
        // to the file choice.
        m_pnAnalise->hide();
        m_pnErros->show();
        botaoCancelar()->setText(QStringLiteral("&Fechar"));
        botaoVoltar()->setEnabled(true);
        return;
    }
    // An interrupted analysis goes back to a clean file choice rather than to the error panel.
    if (resultado & TAnaliseEstrutura::InterrompidoUsuario) return mostraArquivo();

    const bool retificacao = resultado & TAnaliseEstrutura::ArquivoRetificacao;
    m_lbAnalisando->setText(QStringLiteral("Consistindo o arquivo:\n") + caminho);
    int consistencia = 0;
    {
        ProgressoJanela progresso(m_barraConsistencia);
        m_consistindo = true;
        // The check runs over what the analysis staged in the session, using the options for an
        // analysed file.
        consistencia = ConsisteDeclaracao(sessao(), OpcoesArquivoAnalisado(), progresso);
        m_consistindo = false;
    }
    if (consistencia & ConsistenciaInterrompida) {
        informa(QStringLiteral("Consistência interrompida pelo usuário"));
        return mostraArquivo();
    }
    // The outcome code the results page expects: "1" when there are errors, "0" when there are
    // only warnings, and "2" when there are neither. Errors win, so flags holding both errors and
    // warnings give "1".
    const QString desfecho = (consistencia & ConsistenciaErros)    ? QStringLiteral("1")
                             : (consistencia & ConsistenciaAvisos) ? QStringLiteral("0")
                                                                   : QStringLiteral("2");
    TfmAnalis01 resultados(estado(), desfecho, retificacao, this);
    // The results page takes this page's position and this page is hidden, so the user sees one
    // window replaced by the next.
    const QPoint onde = pos();
    hide();
    resultados.move(onde);
    // The results page is a local of this method, and the tables are dropped only in the
    // destructor, so they are still in place while it is shown.
    abre(resultados);
    accept();
}

void TfmAnalis00::voltar()
{
    // Voltar has an effect only on the error panel; elsewhere it is disabled or ignored.
    if (m_pnErros->isVisible()) mostraArquivo();
}

void TfmAnalis00::cancelar()
{
    // Cancelar during a step asks that step to stop and leaves the page open; avancar handles the
    // interrupted result when the step returns.
    if (m_analisando) m_analise.Interromper();
    else if (m_consistindo) InterrompeConsistencia();
    else cancelaAssistente();
}

void TfmAnalis00::closeEvent(QCloseEvent *e)
{
    // Closing the window during a step becomes a cancel request and is refused, so the page does
    // not close under a running analysis or check.
    if (m_analisando || m_consistindo) {
        cancelar();
        e->ignore();
        return;
    }
    PaginaAssistente::closeEvent(e);
}

}  // namespace kova
