/*
 * Helpers for the first pages of the writing and rectification wizards: the base-year heading, and
 * loading that year's establishments into the shared state.
 */
#include "EstadoGravacao.h"

#include "data/Auxiliares.h"
#include "data/Mensagens.h"

#include <QLabel>
#include <QPushButton>

namespace kova {

QLabel *RotuloAnoBase(PaginaAssistente &pagina)
{
    QLabel *ano = pagina.texto(QStringLiteral("Declaração Ano-Base ") + QString::number(AnoBaseAtual));
    ano->setObjectName(QStringLiteral("lbAnoBase"));
    QFont f = ano->font();
    f.setBold(true);
    // The heading is 1.3 times the page font, e.g. 9 pt becomes 11.7 pt.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    ano->setFont(f);
    return ano;
}

bool LeEmpresasDoAno(PaginaAssistente &pagina, EstadoGravacao &estado)
{
    estado.anoBase = QString::number(AnoBaseAtual);
    estado.empresas = EmpresasDoAno(estado.anoBase);
    // One false per establishment, in the same order, so chavesSelecionadas() starts empty.
    estado.selecionadas = QList<bool>(estado.empresas.size(), false);
    if (!estado.empresas.isEmpty()) return true;
    // With no establishment, message "1700" shows and the focus goes to Cancel.
    MostraMensagem(QStringLiteral("1700"));
    pagina.botaoCancelar()->setFocus();
    return false;
}

}  // namespace kova
