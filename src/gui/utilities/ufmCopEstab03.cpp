/*
 * Destination page of the transfer wizard. As the user types the destination number, a label shows
 * it classified as CNPJ or CEI. Concluir classifies the number and prefix with ClassificaDestino,
 * asks for the type when the number fits both, and shows the error code's message when
 * classification fails. It asks for confirmation only when the destination does not exist yet,
 * then calls TransfereVinculos and ends the wizard only on result code 1309.
 */
#include "ufmCopEstab.h"

#include "data/BancoDados.h"
#include "data/Mensagens.h"
#include "entry/RepositorioEstabelecimento.h"
#include "entry/ufmTipoInscricao.h"
#include "platform/Interlocutor.h"
#include "rules/Inscricoes.h"
#include "rules/RegrasComuns.h"
#include "utilities/ugTransferencia.h"
#include "utilities/ugManutencao.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kova {

TfmCopEstab03::TfmCopEstab03(EstadoManutencao &estado, QWidget *parent)
    : PaginaAssistente(estado, "go-next", parent), m_estado(estado)
{
    setObjectName(QStringLiteral("fmCopEstab03"));
    corpo()->addWidget(texto(QStringLiteral("Total de empregados para transferencia: ")
                             + QString::number(estado.escolhidos.size())));
    corpo()->addWidget(RotuloEstabelecimento(this, estado));
    corpo()->addWidget(texto(QStringLiteral("Informe a inscrição e o prefixo do estabelecimento de destino:")));
    auto *form = new QFormLayout;
    m_inscricao = new QLineEdit(this);
    m_inscricao->setObjectName(QStringLiteral("mdInscricao"));
    // Accepts only digits, at most 14, and allows an empty field.
    m_inscricao->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,14}")), this));
    m_inscricao->setMaximumWidth(170);
    m_prefixo = new QLineEdit(this);
    m_prefixo->setObjectName(QStringLiteral("edPrefixo"));
    m_prefixo->setMaxLength(2);
    m_prefixo->setMaximumWidth(40);
    m_tipo = new QLabel(this);
    m_tipo->setObjectName(QStringLiteral("lbTipo"));
    form->addRow(QStringLiteral("Inscrição CNPJ/CEI"), m_inscricao);
    form->addRow(QStringLiteral("Tipo"), m_tipo);
    form->addRow(QStringLiteral("Prefixo"), m_prefixo);
    corpo()->addLayout(form);
    corpo()->addStretch(1);
    botaoAvancar()->setText(QStringLiteral("&Concluir"));
    botaoCancelar()->setText(QStringLiteral("C&ancelar"));
    connect(m_inscricao, &QLineEdit::textChanged, this, &TfmCopEstab03::mostraTipo);
    m_inscricao->setFocus();
}

void TfmCopEstab03::mostraTipo()
{
    // An empty prefix is passed so that only the number is classified for the label. The label is
    // blank when the type is neither "1" nor "3", which includes the empty type given for a number
    // that fits both.
    const DestinoTransferencia d = ClassificaDestino(m_inscricao->text(), QString());
    m_tipo->setText(d.tipo == u"1" ? QStringLiteral("CNPJ  ") + FormataInscricao(d.inscricao, d.tipo)
                    : d.tipo == u"3" ? QStringLiteral("CEI  ") + FormataInscricao(d.inscricao, d.tipo)
                                     : QString());
}

void TfmCopEstab03::avancar()
{
    DestinoTransferencia d = ClassificaDestino(m_inscricao->text(), m_prefixo->text());
    if (d.codigo == kOk && d.tipo.isEmpty()) {   // valid as CNPJ and as CEI: the user says which
        TfmTipoInscricao pergunta(this);
        if (pergunta.exec() != QDialog::Accepted) {
            m_inscricao->setFocus();
            return;
        }
        // The user's answer supplies the type; d.codigo is still kOk, so the error branch below is
        // skipped.
        d.tipo = pergunta.indicador();
    }
    if (d.codigo != kOk) {
        MostraMensagem(d.codigo);
        (d.prefixo.isEmpty() ? m_inscricao : m_prefixo)->setFocus();   // no prefix yet: the number failed
        return;
    }
    // A transfer cannot be undone from here: the user confirms it (an existing destination is refused without asking).
    if (!RepositorioEstabelecimento(sessao()).existe({m_estado.chave.anoBase, d.inscricao, d.prefixo})
        && !confirma(QStringLiteral("Transferir %1 empregados para %2, prefixo %3?")
                         .arg(m_estado.escolhidos.size())
                         .arg(FormataInscricao(d.inscricao, d.tipo), d.prefixo),
                     QStringLiteral("Confirmação"), BotaoNao)) {
        m_inscricao->setFocus();
        return;
    }
    const ResultadoTransferencia r = TransfereVinculos(sessao(), m_estado.chave, d, m_estado.escolhidos);
    MostraResultadoManutencao(r.codigo);
    // Any code other than 1309 keeps the page open on the number field for another attempt.
    if (r.codigo != u"1309") {
        m_inscricao->setFocus();
        return;
    }
    // Success is recorded in the shared state before the wizard is closed.
    m_estado.concluido = true;
    cancelaAssistente();
}

}  // namespace kova
