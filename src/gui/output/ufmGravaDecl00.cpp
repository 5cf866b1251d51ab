/*
 * First page of the writing wizard: it shows the base year and a welcome line. On Avançar it reads
 * the year's companies into the shared EstadoGravacao and opens TfmGravaDecl02 with the same
 * state.
 */
#include "ufmGravaDecl00.h"

#include "ufmGravaDecl02.h"

#include "data/Mensagens.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

TfmGravaDecl00::TfmGravaDecl00(EstadoGravacao &estado, QWidget *parent)
    : PaginaAssistente(estado, "document-save", parent), m_estado(estado)
{
    setObjectName(QStringLiteral("fmGravaDecl00"));
    corpo()->addWidget(RotuloAnoBase(*this));
    corpo()->addSpacing(20);
    corpo()->addWidget(texto(QStringLiteral("Este assistente vai auxiliá-lo na Gravação da Declaração Kova.")));
    corpo()->addStretch();
    botaoVoltar()->setEnabled(false);
    resize(720, 470);   // every later page takes this size
}

void TfmGravaDecl00::avancar()
{
    // When the read fails, the wizard stays on this page.
    if (!LeEmpresasDoAno(*this, m_estado)) return;
    TfmGravaDecl02 pagina(m_estado, this);
    abre(pagina);
}

}  // namespace kova
