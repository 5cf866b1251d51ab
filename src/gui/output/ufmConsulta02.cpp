/*
 * Shows the establishments of the consulted file in a grid, with helpers shared by the
 * consultation's grids. Each staged establishment is one row, in list order. "Consultar" or a
 * double-click stores the row as the current establishment and opens the establishment window
 * through abre(). Afterwards the grid selects the establishment that window last showed. "Voltar"
 * rejects, and the window that opened this one shows itself again.
 */
#include "ufmConsulta02.h"
#include "ufmConsulta03.h"

#include "reports/udmRaveRelatorios.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kova {

QTableWidget *GradeConsulta(QWidget *pai, const char *nome, const QStringList &titulos)
{
    // Starts with zero rows and one column per title. PreencheGrade sets the row count later.
    auto *g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(QLatin1String(nome));
    g->setHorizontalHeaderLabels(titulos);
    PreparaGradeConsulta(g);
    return g;
}

void PreparaGradeConsulta(QTableView *g)
{
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setStretchLastSection(true);
}

void PreencheGrade(QTableWidget *grade, const QList<QStringList> &linhas)
{
    // Sets the row count before the cells, since setItem fills only existing rows. The grid takes
    // ownership of each item.
    grade->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i)
        for (int j = 0; j < linhas[i].size(); ++j) grade->setItem(i, j, new QTableWidgetItem(linhas[i][j]));
    // Sizes the columns to their contents once filled. The last column then stretches over the
    // remaining width.
    grade->resizeColumnsToContents();
    // Selects the first row, so "Consultar" works without a click. An empty grid keeps current row
    // -1, which consultar() ignores.
    if (!linhas.isEmpty()) grade->setCurrentCell(0, 0);
}

TfmConsulta02::TfmConsulta02(EstadoConsulta &estado, QWidget *parent)
    : JanelaConsulta(estado, QStringLiteral("Consulta Arquivo Kova - Seleção de Estabelecimento"), parent)
{
    setObjectName(QStringLiteral("fmConsulta02"));
    auto *raiz = new QVBoxLayout(this);
    // The heading's year comes from the first establishment's "AnBase". With none staged, it falls
    // back to the current base year.
    const QString ano = estado.estabelecimentos.isEmpty()
                            ? QString::number(AnoBaseAtual)
                            : CampoConsulta(estado.estabelecimentos.first(), "AnBase");
    auto *painel = new QLabel(QStringLiteral("Declaração do Ano-Base ") + ano, this);
    painel->setObjectName(QStringLiteral("pnAnoBase"));
    painel->setFrameShape(QFrame::Panel);
    painel->setAlignment(Qt::AlignCenter);
    raiz->addWidget(painel);
    m_grade = GradeConsulta(this, "grdEstabelecimentos",
                            {QStringLiteral("CNPJ/CEI"), QStringLiteral("Prefixo"), QStringLiteral("Razão Social"),
                             QStringLiteral("Município"), QStringLiteral("UF"), QStringLiteral("Vínculos")});
    QList<QStringList> linhas;
    // Rows are appended in the order of `estabelecimentos`, so a grid row number is also that
    // list's index, which consultar() relies on.
    for (const QSqlRecord &e : estado.estabelecimentos)
        linhas << QStringList{InscricaoConsulta(CampoConsulta(e, "CoCgcCeiEstabelecimento"), CampoConsulta(e, "InInscrEstabelecimento")),
                              CampoConsulta(e, "NuPrefixoEstabelecimento"), CampoConsulta(e, "NoRazaoEstabelecimento"),
                              CampoConsulta(e, "NoMunicEstabelecimento"), CampoConsulta(e, "SgUf"),
                              QString::number(ValorInteiro(CampoConsulta(e, "NuVinculosEstabelecimento")))};
    PreencheGrade(m_grade, linhas);
    raiz->addWidget(m_grade, 1);
    auto *botoes = new QHBoxLayout;
    QPushButton *consultar = botao(QStringLiteral("&Consultar"), "bbConsultar");
    QPushButton *voltar = botao(QStringLiteral("&Voltar"), "bbVoltar");
    QPushButton *fechar = botao(QStringLiteral("&Fechar"), "bbFechar");
    botoes->addStretch(1);
    botoes->addWidget(consultar);
    botoes->addWidget(voltar);
    botoes->addWidget(fechar);
    raiz->addLayout(botoes);
    // "Consultar" is disabled with no rows. A double-click has no cell to land on either.
    consultar->setEnabled(!linhas.isEmpty());
    connect(consultar, &QPushButton::clicked, this, &TfmConsulta02::consultar);
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, &TfmConsulta02::consultar);
    connect(voltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(fechar, &QPushButton::clicked, this, [this] { fecharTudo(); });
    resize(720, 420);
}

void TfmConsulta02::consultar()
{
    if (m_grade->currentRow() < 0) return;
    estado().estabelecimento = m_grade->currentRow();
    TfmConsulta03 janela(estado(), this);
    abre(janela);
    // TfmConsulta03 moves the shared index with its paging buttons, so the grid follows it. For
    // example, entering at row 2 and paging forward twice leaves row 4 selected here. This is
    // skipped when the chain is closing, since this window closes too.
    if (!estado().fechar) m_grade->setCurrentCell(estado().estabelecimento, 0);
}

}  // namespace kova
