#include "ufmGravaDecl01.h"

#include "ufmGravaDecl03.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "entry/ufmDadosResp.h"
#include "output/ugConsistencia.h"
#include "platform/Interlocutor.h"
#include "wizard/ProgressoJanela.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

TfmGravaDecl01::TfmGravaDecl01(EstadoGravacao &estado, QWidget *parent)
    : PaginaAssistente(estado, "document-save", parent), m_estado(estado)
{
    setObjectName(QStringLiteral("fmGravaDecl01"));
    m_resp = new TfmDadosResp(this, true);
    corpo()->addWidget(m_resp, 1);

    m_painelVerificacao = new QWidget(this);
    m_painelVerificacao->setObjectName(QStringLiteral("pnVerificando"));
    auto *l = new QVBoxLayout(m_painelVerificacao);
    l->addStretch();
    auto *rotulo = new QLabel(QStringLiteral("Verificando Informações . . ."), m_painelVerificacao);
    rotulo->setAlignment(Qt::AlignCenter);
    l->addWidget(rotulo);
    m_barra = new QProgressBar(m_painelVerificacao);
    m_barra->setObjectName(QStringLiteral("pbVerificando"));
    l->addWidget(m_barra);
    l->addStretch();
    corpo()->addWidget(m_painelVerificacao, 1);
    m_painelVerificacao->hide();
}

void TfmGravaDecl01::mostraCampos(bool campos)
{
    m_resp->setVisible(campos);
    m_painelVerificacao->setVisible(!campos);
    botaoVoltar()->setEnabled(campos);
    botaoAvancar()->setEnabled(campos);
}

void TfmGravaDecl01::avancar()
{
    if (m_verificando) return;
    // The button takes the focus (also from its shortcut), so the check of the
    // field being left runs first; when it fails the focus stays on that field.
    if (isActiveWindow()) {
        botaoAvancar()->setFocus(Qt::ShortcutFocusReason);
        if (QApplication::focusWidget() != botaoAvancar()) return;
    }
    if (!m_resp->GravaResponsavel()) return;
    if (m_estado.retificacao && m_estado.escolha && !PreparaRetificacao(*m_estado.escolha)) {
        LiberaSelecao(*m_estado.escolha);
        cancelaAssistente();
        return;
    }

    mostraCampos(false);
    m_barra->setValue(0);
    m_verificando = true;
    OpcoesConsistencia o;
    o.tabelasTrabalho = m_estado.retificacao;
    o.anoBase = AnoBaseAtual;
    if (!m_estado.retificacao) o.selecao = m_estado.selecionadas;
    // The responsible person as this writing writes it, as `kova gravar` checks
    // it; the generation date is asked on the next page and checked there.
    o.criticaResponsavel = true;
    o.gravacao = DatasGravacao{m_estado.retificacao, {}};
    ProgressoJanela progresso(m_barra);
    int r = 0;
    try {
        r = ConsisteDeclaracao(sessao(), o, progresso);
    } catch (...) {
        m_verificando = false;
        mostraCampos(true);
        throw;
    }
    m_verificando = false;
    m_estado.resultadoConsistencia = r;
    if (r & ConsistenciaInterrompida) {
        informa(QStringLiteral("Consistência interrompida pelo usuário"));
        mostraCampos(true);
        return;
    }
    if (m_estado.retificacao && m_estado.escolha) LiberaSelecao(*m_estado.escolha);
    TfmGravaDecl03 pagina(m_estado, this);
    if (abre(pagina)) mostraCampos(true);
}

void TfmGravaDecl01::cancelar()
{
    // While the check runs, Cancel asks it to stop.
    if (m_verificando) {
        InterrompeConsistencia();
        return;
    }
    cancelaAssistente();
}

}  // namespace kova
