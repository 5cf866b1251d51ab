/*
 * Shows the establishments of the shared writing state as a check list, ticked as the state's
 * selection flags stand. On Next it copies the ticks back into those flags and opens the
 * responsible-person page over this one. Row i of the list and flag i of the state are read
 * together, so the state's establishment list and selection list must keep the same order.
 */
#include "ufmGravaDecl02.h"

#include "ufmGravaDecl01.h"

#include "data/Mensagens.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

TfmGravaDecl02::TfmGravaDecl02(EstadoGravacao &estado, QWidget *parent)
    : PaginaAssistente(estado, "document-save", parent), m_estado(estado)
{
    setObjectName(QStringLiteral("fmGravaDecl02"));
    corpo()->addWidget(texto(QStringLiteral("Selecione as empresas que devem ser gravadas no disquete ou drive C:")));
    m_lista = new ListaMarcavel(this);
    m_lista->setObjectName(QStringLiteral("clEmpresas"));
    m_lista->lista()->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QStringList linhas;
    for (const EmpresaListada &e : m_estado.empresas) linhas << e.texto;
    m_lista->preenche(linhas);
    for (int i = 0; i < m_estado.selecionadas.size(); ++i) m_lista->defineMarcada(i, m_estado.selecionadas[i]);
    corpo()->addWidget(m_lista, 1);
    m_todas = new QCheckBox(QStringLiteral("Seleciona / Desmarca todas as empresas."), this);
    m_todas->setObjectName(QStringLiteral("cbTodas"));
    corpo()->addWidget(m_todas);
    connect(m_todas, &QCheckBox::clicked, m_lista, &ListaMarcavel::marcaTodas);
    m_lista->setFocus();
}

void TfmGravaDecl02::avancar()
{
    // With nothing ticked, message "1301" is shown and the page stays, focus back on the list.
    if (m_lista->quantidadeMarcada() == 0) {
        MostraMensagem(QStringLiteral("1301"));
        m_lista->setFocus();
        return;
    }
    // Every flag is cleared first, so an establishment unticked here leaves the selection instead
    // of keeping an earlier tick.
    for (int i = 0; i < m_estado.selecionadas.size(); ++i) m_estado.selecionadas[i] = false;
    for (int i : m_lista->indicesMarcados()) m_estado.selecionadas[i] = true;
    TfmGravaDecl01 pagina(m_estado, this);
    // The next page lives only for this call; Next and Back are enabled again only when abre
    // returns true.
    if (abre(pagina)) {
        botaoAvancar()->setEnabled(true);
        botaoVoltar()->setEnabled(true);
    }
}

}  // namespace kova
