/*
 * Introduction of the verification wizard. It loads the establishment rows for AnoBaseAtual once,
 * at construction, and opens the selection page with them. An empty list is reported only on the
 * first show, and Avançar stays disabled.
 */
#include "ufmVerInco00.h"

#include "data/Auxiliares.h"
#include "data/Listas.h"
#include "data/Mensagens.h"
#include "ufmVerInco01.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

QString TfmVerInco00::Titulo() { return QStringLiteral("Assistente para Verificar Inconsistências das Declarações"); }

TfmVerInco00::TfmVerInco00(EstadoAssistente &estado, QWidget *parent) : PaginaAssistente(estado, "checkbox", parent)
{
    setObjectName(QStringLiteral("fmVerInco00"));
    estado.titulo = Titulo();
    setWindowTitle(estado.titulo);
    auto *ano = texto(QStringLiteral("Declaração Ano-Base ") + QString::number(AnoBaseAtual));
    ano->setObjectName(QStringLiteral("lblAno"));
    corpo()->addWidget(ano);
    corpo()->addWidget(texto(QStringLiteral("Este assistente possibilita a você avaliar as informações digitadas relativas ao "
                                            "estabelecimento e seus empregados/servidores.")));
    corpo()->addStretch(1);
    botaoVoltar()->setEnabled(false);
    // Loaded once here; every selection page opened from this page receives these same rows.
    m_linhas = ListaEstabelecimentos(QString::number(AnoBaseAtual), QLatin1Char('T'), QStringLiteral("0"));
    move(25, 95);
}

void TfmVerInco00::showEvent(QShowEvent *e)
{
    PaginaAssistente::showEvent(e);
    // The base showEvent runs first and the check runs only once, so the message appears over the
    // visible page and is not repeated when the user comes back to it.
    if (!m_primeiraVez) return;
    m_primeiraVez = false;
    if (m_linhas.isEmpty()) {
        botaoAvancar()->setEnabled(false);
        MostraMensagem(QStringLiteral("1700"));
    }
}

void TfmVerInco00::avancar()
{
    // Guards against an empty list even though Avançar is already disabled in that case.
    if (m_linhas.isEmpty()) return;
    TfmVerInco01 selecao(estado(), m_linhas, this);
    abre(selecao);
}

}  // namespace kova
