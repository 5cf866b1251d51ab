/*
 * Builds the wizard page that picks the order of employees in the declaration report. Advancing
 * stores that choice in the shared report state and opens the establishment page as a child of
 * this one.
 */
#include "ufmRelatorio00.h"
#include "ufmRelatorio01.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kova {

TfmRelatorio00::TfmRelatorio00(EstadoRelatorio &estado, QWidget *parent)
    : PaginaAssistente(estado.assistente, "document-print", parent), m_estado(estado)
{
    setObjectName(QStringLiteral("fmRelatorio00"));
    auto *grupo = new QGroupBox(QStringLiteral("Classificar relatório por "), this);
    grupo->setObjectName(QStringLiteral("rgClassificacao"));
    auto *l = new QVBoxLayout(grupo);
    static const char *const textos[3] = {"Código PIS/PASEP", "Nome do empregado", "Para uso da empresa"};
    static const char *const nomes[3] = {"rbPis", "rbNome", "rbUso"};
    for (int i = 0; i < 3; ++i) {
        m_ordens[i] = new QRadioButton(QString::fromUtf8(textos[i]), grupo);
        m_ordens[i]->setObjectName(QLatin1String(nomes[i]));
        l->addWidget(m_ordens[i]);
    }
    // The button's index is the numeric value of OrdemDeclaracao, so the stored order preselects
    // its button; that value must lie in 0..2.
    m_ordens[int(estado.selecao.ordem)]->setChecked(true);
    corpo()->addWidget(grupo);
    corpo()->addStretch(1);
}

void TfmRelatorio00::avancar()
{
    // Each index is cast back into OrdemDeclaracao, so the arrays and the enum must keep the same
    // order. If no button is checked, the previous order stays.
    for (int i = 0; i < 3; ++i)
        if (m_ordens[i]->isChecked()) m_estado.selecao.ordem = OrdemDeclaracao(i);
    // The next page is a local object, so it lives only until avancar returns.
    TfmRelatorio01 proxima(m_estado, this);
    abre(proxima);
}

}  // namespace kova
