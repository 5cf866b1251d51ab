/*
 * Introduction page of the transfer wizard. It shows the explanation text and adds a Regras button
 * that opens TfmCopEstabRegras modally. On advance it opens the origin page, passing it the same
 * EstadoManutencao.
 */
#include "ufmCopEstab.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace kova {

TfmCopEstab00::TfmCopEstab00(EstadoManutencao &estado, QWidget *parent)
    : PaginaExplicacao(estado, "go-next",
                       QStringLiteral("Este assistente transfere todos os empregados escolhidos de um estabelecimento "
                                      "para outra inscrição (CNPJ/CEI e prefixo).\n\n"
                                      "O estabelecimento de origem permanece na base com os demais empregados. "
                                      "Veja as regras da transferência antes de continuar."),
                       parent),
      m_estado(estado)
{
    setObjectName(QStringLiteral("fmCopEstab00"));
    auto *regras = new QPushButton(QStringLiteral("&Regras >>"), this);
    regras->setObjectName(QStringLiteral("btRegras"));
    regras->setAutoDefault(false);
    // Inserted at index 0, so the button sits before the buttons already in the row.
    linhaBotoes()->insertWidget(0, regras);
    connect(regras, &QPushButton::clicked, this, [this] {
        TfmCopEstabRegras janela(this);
        janela.exec();
    });
}

void TfmCopEstab00::avancar()
{
    // The next page receives the same m_estado reference, so choices made on later pages land in
    // the state shared by the whole wizard.
    TfmCopEstab01 pagina(m_estado, this);
    abre(pagina);
}

}  // namespace kova
