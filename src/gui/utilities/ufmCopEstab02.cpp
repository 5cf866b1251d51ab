/*
 * Employee page of the transfer wizard. It lists the origin establishment's employees with check
 * boxes, loaded with the order code "0", and adds buttons that check or clear every entry.
 * Advancing stores the checked employees in the shared state through escolhe and opens the
 * destination page only when that call succeeds.
 */
#include "ufmCopEstab.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

TfmCopEstab02::TfmCopEstab02(EstadoManutencao &estado, QWidget *parent)
    : PaginaAssistente(estado, "go-next", parent), m_estado(estado)
{
    setObjectName(QStringLiteral("fmCopEstab02"));
    corpo()->addWidget(RotuloEstabelecimento(this, estado));
    corpo()->addWidget(texto(QStringLiteral("Marque os empregados a transferir:")));
    m_lista = new ListaVinculosMarcavel(this);
    m_lista->setObjectName(QStringLiteral("clEmpregados"));
    m_lista->carrega(estado.chave, QStringLiteral("0"));
    corpo()->addWidget(m_lista, 1);
    auto *linha = new QHBoxLayout;
    auto *todos = new QPushButton(QStringLiteral("Todos empregados"), this);
    todos->setObjectName(QStringLiteral("btTodos"));
    auto *limpar = new QPushButton(QStringLiteral("Limpar"), this);
    limpar->setObjectName(QStringLiteral("btLimpar"));
    for (QPushButton *b : {todos, limpar}) {
        b->setAutoDefault(false);
        linha->addWidget(b);
    }
    linha->addStretch(1);
    corpo()->addLayout(linha);
    // The list is the connection's context object, so both connections are dropped when the list
    // is destroyed.
    connect(todos, &QPushButton::clicked, m_lista, [this] { m_lista->marcaTodas(true); });
    connect(limpar, &QPushButton::clicked, m_lista, [this] { m_lista->marcaTodas(false); });
}

void TfmCopEstab02::avancar()
{
    // When escolhe returns false the user stays on this page.
    if (!m_lista->escolhe(m_estado)) return;
    TfmCopEstab03 pagina(m_estado, this);
    abre(pagina);
}

}  // namespace kova
