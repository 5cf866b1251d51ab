/*
 * Checklist page of the deletion wizard. It loads the establishment's employees in the chosen
 * order and, on advance, records the checked ones with escolhe, opening the final page only when
 * that succeeds.
 */
#include "ufmExclMult.h"

#include <QVBoxLayout>

namespace kova {

TfmExclMult03::TfmExclMult03(EstadoManutencao &estado, const QString &ordem, QWidget *parent)
    : PaginaAssistente(estado, "edit-delete", parent), m_estado(estado)
{
    setObjectName(QStringLiteral("fmExclMult03"));
    corpo()->addWidget(RotuloEstabelecimento(this, estado));
    corpo()->addWidget(texto(QStringLiteral("Marque os empregados/servidores a excluir:")));
    m_lista = new ListaVinculosMarcavel(this);
    m_lista->setObjectName(QStringLiteral("clEmpregados"));
    m_lista->carrega(estado.chave, ordem);
    corpo()->addWidget(m_lista, 1);
}

void TfmExclMult03::avancar()
{
    if (!m_lista->escolhe(m_estado)) return;
    TfmExclMult04 pagina(m_estado, this);
    abre(pagina);
}

}  // namespace kova
