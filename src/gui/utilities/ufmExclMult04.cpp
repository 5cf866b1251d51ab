/*
 * Final page of the deletion wizard. It shows how many employees were chosen and which
 * establishment they belong to, and its Concluir button deletes them with ExcluiVinculos.
 */
#include "ufmExclMult.h"

#include "data/BancoDados.h"
#include "platform/Interlocutor.h"
#include "utilities/ugExclusao.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

TfmExclMult04::TfmExclMult04(EstadoManutencao &estado, QWidget *parent)
    : PaginaAssistente(estado, "edit-delete", parent), m_estado(estado)
{
    setObjectName(QStringLiteral("fmExclMult04"));
    corpo()->addWidget(texto(QStringLiteral("Total de empregados/servidores para exclusão: ")
                             + QString::number(estado.escolhidos.size())));
    corpo()->addWidget(RotuloEstabelecimento(this, estado));
    corpo()->addStretch(1);
    botaoAvancar()->setText(QStringLiteral("&Concluir"));
    botaoCancelar()->setText(QStringLiteral("C&ancelar"));
}

void TfmExclMult04::avancar()
{
    const ResultadoExclusaoVinculos r = ExcluiVinculos(sessao(), m_estado.chave, m_estado.escolhidos);
    if (r.travado) return;   // another desk has the establishment open: the user has been told
    // Reached only when the establishment was not locked. The message is built from r.excluidos,
    // the count the deletion reports, not from the number of employees chosen.
    m_estado.concluido = true;
    informa(TextoExclusaoVinculos(r.excluidos));
    cancelaAssistente();
}

}  // namespace kova
