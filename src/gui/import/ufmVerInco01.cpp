/*
 * Selection and check page of the verification wizard: the user ticks establishments, then the
 * page swaps to a gauge while ConsisteDeclaracao checks them for AnoBaseAtual. m_verificando is
 * set during the check, so Avançar is ignored and Cancel or closing the frame asks the check to
 * stop. An interrupted check returns to the list. Otherwise the outcome page opens in this page's
 * place, with a code for errors, warnings or neither.
 */
#include "ufmVerInco01.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/Listas.h"
#include "data/Mensagens.h"
#include "output/ugConsistencia.h"
#include "platform/Interlocutor.h"
#include "ufmVerInco02.h"
#include "wizard/ProgressoJanela.h"

#include <QCheckBox>
#include <QLabel>
#include <QCloseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

TfmVerInco01::TfmVerInco01(EstadoAssistente &estado, const QStringList &linhas, QWidget *parent)
    : PaginaAssistente(estado, "checkbox", parent)
{
    setObjectName(QStringLiteral("fmVerInco01"));
    m_pnSelecao = new QWidget(this);
    auto *ls = new QVBoxLayout(m_pnSelecao);
    ls->setContentsMargins(0, 0, 0, 0);
    ls->addWidget(texto(QStringLiteral("Selecione as empresas que você deseja verificar as informações digitadas:")));
    m_empresas = new ListaMarcavel(m_pnSelecao);
    m_empresas->setObjectName(QStringLiteral("LEmpresas"));
    m_empresas->preenche(linhas);
    ls->addWidget(m_empresas, 1);
    m_todas = new QCheckBox(QStringLiteral("Seleciona / Desmarca todas as empresas."), m_pnSelecao);
    m_todas->setObjectName(QStringLiteral("cbTodas"));
    ls->addWidget(m_todas);
    corpo()->addWidget(m_pnSelecao, 1);

    m_pnProgresso = new QWidget(this);
    auto *lp = new QVBoxLayout(m_pnProgresso);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addStretch(1);
    lp->addWidget(texto(QStringLiteral("Verificando Informações ...")));
    m_barra = new QProgressBar(m_pnProgresso);
    m_barra->setObjectName(QStringLiteral("pbVerificacao"));
    lp->addWidget(m_barra);
    lp->addStretch(1);
    corpo()->addWidget(m_pnProgresso, 1);

    // The check box ticks or unticks every row; the list is the context object, so the connection
    // ends with it.
    connect(m_todas, &QCheckBox::toggled, m_empresas, [this](bool marcada) { m_empresas->marcaTodas(marcada); });
    mostraSelecao();
}

void TfmVerInco01::showEvent(QShowEvent *e)
{
    PaginaAssistente::showEvent(e);
    // Focus goes to Avançar on every show, so a key press starts the check straight away.
    botaoAvancar()->setFocus();
}

void TfmVerInco01::mostraSelecao()
{
    m_pnProgresso->hide();
    m_pnSelecao->show();
    botaoVoltar()->setEnabled(true);
    botaoAvancar()->setEnabled(true);
}

void TfmVerInco01::avancar()
{
    if (m_verificando) return;
    // Rebuilt on every attempt, so escolhidos() also reflects an attempt with nothing ticked,
    // which ends with message 1301.
    m_escolhidos.clear();
    for (const QString &linha : m_empresas->marcadas()) m_escolhidos << EscolhaDaLinhaEstabelecimento(linha);
    if (m_escolhidos.isEmpty()) {
        MostraMensagem(QStringLiteral("1301"));
        return;
    }
    QSqlDatabase db = sessao();
    OpcoesConsistencia o;
    o.anoBase = AnoBaseAtual;
    // The check covers only the ticked establishments of AnoBaseAtual.
    o.selecao = SelecaoEstabelecimentos(db, false, AnoBaseAtual, m_escolhidos);
    m_pnSelecao->hide();
    m_pnProgresso->show();
    m_barra->setValue(0);
    botaoVoltar()->setEnabled(false);
    botaoAvancar()->setEnabled(false);
    int r = 0;
    {
        ProgressoJanela progresso(m_barra);
        m_verificando = true;
        r = ConsisteDeclaracao(db, o, progresso);
        m_verificando = false;
    }
    // Interruption is tested first. After that, errors take precedence over warnings: a result
    // with both flags gives "1", warnings alone give "2" and neither gives "3".
    if (r & ConsistenciaInterrompida) {
        informa(QStringLiteral("Consistência interrompida pelo usuário"));
        // Back to the list, with the same rows still ticked.
        return mostraSelecao();
    }
    const QString desfecho = (r & ConsistenciaErros)    ? QStringLiteral("1")
                             : (r & ConsistenciaAvisos) ? QStringLiteral("2")
                                                        : QStringLiteral("3");
    TfmVerInco02 resultado(estado(), desfecho, this);
    // The outcome page opens at this page's position while this page is hidden.
    const QPoint onde = pos();
    hide();
    resultado.move(onde);
    abre(resultado);
}

void TfmVerInco01::cancelar()
{
    // During the check, Cancel only asks it to stop.
    if (m_verificando) InterrompeConsistencia();
    else cancelaAssistente();
}

void TfmVerInco01::closeEvent(QCloseEvent *e)
{
    if (m_verificando) {
        InterrompeConsistencia();
        // The close is refused while the check runs; the frame can be closed again once the check
        // has stopped.
        e->ignore();
        return;
    }
    PaginaAssistente::closeEvent(e);
}

}  // namespace kova
