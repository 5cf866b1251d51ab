/*
 * Asks the order in which the next page lists the employees, with Pis/Pasep code as the default
 * and name as the alternative. Advancing hands the choice to the checklist page as an order code.
 */
#include "ufmExclMult.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kova {

TfmExclMult02::TfmExclMult02(EstadoManutencao &estado, QWidget *parent)
    : PaginaAssistente(estado, "edit-delete", parent), m_estado(estado)
{
    setObjectName(QStringLiteral("fmExclMult02"));
    corpo()->addWidget(RotuloEstabelecimento(this, estado));
    auto *grupo = new QGroupBox(QStringLiteral("Ordenar Empregados/Servidores por"), this);
    auto *l = new QVBoxLayout(grupo);
    m_pis = new QRadioButton(QStringLiteral("Código Pis/Pasep"), grupo);
    m_nome = new QRadioButton(QStringLiteral("Nome Empregado/Servidor"), grupo);
    m_pis->setChecked(true);
    l->addWidget(m_pis);
    l->addWidget(m_nome);
    corpo()->addWidget(grupo);
    corpo()->addStretch(1);
}

void TfmExclMult02::avancar()
{
    // Only m_nome is tested: name checked gives "1", and any other state falls back to "0".
    TfmExclMult03 pagina(m_estado, m_nome->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), this);
    abre(pagina);
}

}  // namespace kova
