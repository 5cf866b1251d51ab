/*
 * Wizard page choosing the complete or the summary declaration report. It shows the base year
 * taken from the selection. Advancing writes the choice to selecao.completo and opens the
 * sort-order page, TfmRelatorio00, as a child.
 */
#include "ufmRelatorio02.h"
#include "ufmRelatorio00.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kova {

TfmRelatorio02::TfmRelatorio02(EstadoRelatorio &estado, bool comVoltar, QWidget *parent)
    : PaginaAssistente(estado.assistente, "document-print", parent), m_estado(estado)
{
    setObjectName(QStringLiteral("fmRelatorio02"));
    setWindowTitle(QStringLiteral("Assistente para Imprimir Declaração"));
    // The base year comes from the shared selection and is shown only for information.
    QLabel *ano = texto(QStringLiteral("Ano-Base da declaração ") + QString::number(estado.selecao.anoBase()));
    ano->setObjectName(QStringLiteral("lbAnoBase"));
    corpo()->addWidget(ano);
    corpo()->addWidget(texto(QStringLiteral("Escolha o tipo de relatório:")));
    m_completo = new QRadioButton(QStringLiteral("Completo (informação completa do estabelecimento e dos empregados)"), this);
    m_completo->setObjectName(QStringLiteral("rbCompleto"));
    m_resumido = new QRadioButton(QStringLiteral("Resumido (principais informações do estabelecimento e dos empregados)"), this);
    m_resumido->setObjectName(QStringLiteral("rbResumido"));
    // Completo is preselected every time the page is built, whatever selecao.completo held; the
    // state changes only in avancar.
    m_completo->setChecked(true);
    corpo()->addWidget(m_completo);
    corpo()->addWidget(m_resumido);
    corpo()->addStretch(1);
    // Shown when another page precedes this one, as when TfmRelatorio03 opens it.
    botaoVoltar()->setVisible(comVoltar);
}

void TfmRelatorio02::avancar()
{
    // Only Completo is read; any other state of the pair counts as the summary report.
    m_estado.selecao.completo = m_completo->isChecked();
    // The next page is a local object, so it lives only until avancar returns.
    TfmRelatorio00 proxima(m_estado, this);
    abre(proxima);
}

}  // namespace kova
