#include "ufmConsulta04.h"
#include "ufmConsulta02.h"
#include "ufmConsulta05.h"

#include "data/BancoDados.h"
#include "reports/udmRaveRelatorios.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kova {

TfmConsulta04::TfmConsulta04(EstadoConsulta &estado, QWidget *parent)
    : JanelaConsulta(estado, QStringLiteral("Consulta Arquivo Kova - Seleção de Empregados/Servidores"), parent)
{
    setObjectName(QStringLiteral("fmConsulta04"));
    auto *raiz = new QVBoxLayout(this);
    auto *ordem = new QGroupBox(QStringLiteral("Ordem"), this);
    auto *lo = new QHBoxLayout(ordem);
    m_pis = new QRadioButton(QStringLiteral("Código PIS/PASEP"), ordem);
    m_pis->setObjectName(QStringLiteral("rbPis"));
    m_nome = new QRadioButton(QStringLiteral("Nome do empregado/servidor"), ordem);
    m_nome->setObjectName(QStringLiteral("rbNome"));
    m_pis->setChecked(true);
    lo->addWidget(m_pis);
    lo->addWidget(m_nome);
    lo->addStretch(1);
    raiz->addWidget(ordem);
    m_grade = GradeConsulta(this, "grdVinculos",
                            {QStringLiteral("PIS/PASEP"), QStringLiteral("Nome"), QStringLiteral("Admissão"),
                             QStringLiteral("CBO"), QStringLiteral("Desligamento")});
    raiz->addWidget(m_grade, 1);
    auto *botoes = new QHBoxLayout;
    m_consultar = botao(QStringLiteral("&Consultar"), "bbConsultar");
    QPushButton *voltar = botao(QStringLiteral("&Voltar"), "bbVoltar");
    QPushButton *fechar = botao(QStringLiteral("&Fechar"), "bbFechar");
    botoes->addStretch(1);
    botoes->addWidget(m_consultar);
    botoes->addWidget(voltar);
    botoes->addWidget(fechar);
    raiz->addLayout(botoes);
    connect(m_pis, &QRadioButton::toggled, this, [this](bool ligado) {
        if (ligado) carrega();
    });
    connect(m_nome, &QRadioButton::toggled, this, [this](bool ligado) {
        if (ligado) carrega();
    });
    connect(m_consultar, &QPushButton::clicked, this, &TfmConsulta04::consultar);
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, &TfmConsulta04::consultar);
    connect(voltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(fechar, &QPushButton::clicked, this, [this] { fecharTudo(); });
    carrega();
    resize(720, 440);
}

void TfmConsulta04::carrega()
{
    EstadoConsulta &e = estado();
    e.vinculos = VinculosConsultados(sessao(), e.estabelecimentos.value(e.estabelecimento),
                                     m_nome->isChecked() ? OrdemVinculosConsulta::Nome : OrdemVinculosConsulta::Pis);
    ExibicaoCampos x;
    QList<QStringList> linhas;
    for (const QSqlRecord &v : e.vinculos)
        linhas << QStringList{x.exibe(QStringLiteral("CoPisPasepEmpregado"), CampoConsulta(v, "CoPisPasepEmpregado")),
                              CampoConsulta(v, "NoEmpregado"), DataConsulta(CampoConsulta(v, "DaAdmissaoEmpregado")),
                              x.exibe(QStringLiteral("CoCbo"), CampoConsulta(v, "CoCbo")),
                              x.exibe(QStringLiteral("DaDesligamentoEmpregado"), CampoConsulta(v, "DaDesligamentoEmpregado"))};
    PreencheGrade(m_grade, linhas);
    m_consultar->setEnabled(!linhas.isEmpty());
}

void TfmConsulta04::consultar()
{
    if (m_grade->currentRow() < 0) return;
    estado().vinculo = m_grade->currentRow();
    TfmConsulta05 janela(estado(), this);
    abre(janela);
    if (!estado().fechar) m_grade->setCurrentCell(estado().vinculo, 0);
}

}  // namespace kova
