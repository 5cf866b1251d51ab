/*
 * Opens the rectification wizard: it marks the shared state as a rectification, shows the base
 * year and two notes, and creates the work tables, keeping whether that worked. Next reads the
 * year's establishments into the state and opens the choice page only when that reading succeeds.
 */
#include "ufmRetifDecl01.h"

#include "ufmRetifDecl02.h"

#include "data/Mensagens.h"
#include "shell/ufmPLKOVA.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

TfmRetifDecl01::TfmRetifDecl01(EstadoGravacao &estado, QWidget *parent)
    : PaginaAssistente(estado, "document-edit", parent), m_estado(estado)
{
    setObjectName(QStringLiteral("fmRetifDecl01"));
    // The flag is set at construction, so the writing page later takes the rectification path with
    // the work tables.
    m_estado.retificacao = true;
    corpo()->addWidget(RotuloAnoBase(*this));
    corpo()->addSpacing(20);
    corpo()->addWidget(texto(QStringLiteral("Clique em <Avançar> para selecionar, para o ano acima informado, os \n"
                                            "estabelecimentos e os empregados/servidores que devem ser retificados.")));
    corpo()->addSpacing(12);
    corpo()->addWidget(texto(QStringLiteral("A correção dos dados do próprio estabelecimento não é feita por retificação: "
                                            "solicite-a à central de atendimento da declaração KOVA, pelo telefone "
                                            "indicado no sítio ")
                             + TfmPLKOVA::EnderecoSitio() + QLatin1Char('.')));
    corpo()->addStretch();
    botaoVoltar()->setEnabled(false);
    resize(720, 470);   // every later page takes this size
    // The result is kept for tabelasCriadas; the page is built either way.
    m_tabelas = CriaTabelasRetificacao();
}

void TfmRetifDecl01::avancar()
{
    // When the establishments cannot be read the page stays where it is.
    if (!LeEmpresasDoAno(*this, m_estado)) return;
    TfmRetifDecl02 pagina(m_estado, this);
    abre(pagina);
}

}  // namespace kova
