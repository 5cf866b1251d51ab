/*
 * Last page of the declaration wizard. Establishments always fill the upper check list, while the
 * lower list gets one establishment's employees only in "Parcial" mode, in the direction ASC or
 * DESC. m_linhasEmpresas and m_linhasEmpregados hold the rows in the same order as the lists, so
 * checked row indices map back to keys. "Vi&sualizar" and "&Imprimir" copy those keys into
 * m_estado.selecao and let it refuse the run with a message. Otherwise its report name, parameters
 * and query go to ExecutaRelatorio.
 */
#include "ufmRelatorio01.h"

#include "TdmRaveRelatorios.h"
#include "platform/Interlocutor.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kova {

namespace {

// The messages of this page are plain boxes.
void mensagemSimples(const QString &texto)
{
    // Used for the selection's refusal text: no icon, the program name as title.
    Caixa c;
    c.icone = Icone::Nenhum;
    c.titulo = QStringLiteral("PLKOVA");
    c.texto = texto;
    mostraCaixa(c);
}

QRadioButton *radio(const QString &texto, const char *nome, QWidget *pai)
{
    auto *r = new QRadioButton(texto, pai);
    r->setObjectName(QLatin1String(nome));
    return r;
}

QPushButton *botao(const QString &texto, const char *nome, QWidget *pai)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    // Without autoDefault, Enter does not press whichever of these buttons has the focus.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TfmRelatorio01::TfmRelatorio01(EstadoRelatorio &estado, QWidget *parent)
    : PaginaAssistente(estado.assistente, "document-print", parent), m_estado(estado)
{
    setObjectName(QStringLiteral("fmRelatorio01"));
    corpo()->addWidget(texto(QStringLiteral("Estabelecimentos:")));
    m_empresas = new ListaMarcavel(this);
    m_empresas->setObjectName(QStringLiteral("clbEmpresas"));
    corpo()->addWidget(m_empresas, 2);

    auto *opcoes = new QHBoxLayout;
    auto *impressao = new QGroupBox(QStringLiteral("Empregados/Servidores"), this);
    auto *li = new QHBoxLayout(impressao);
    m_total = radio(QStringLiteral("Total"), "rbTotal", impressao);
    m_parcial = radio(QStringLiteral("Parcial"), "rbParcial", impressao);
    li->addWidget(m_total);
    li->addWidget(m_parcial);
    auto *modo = new QGroupBox(QStringLiteral("Modo"), this);
    auto *lm = new QHBoxLayout(modo);
    m_asc = radio(QStringLiteral("ASC"), "rbAsc", modo);
    m_desc = radio(QStringLiteral("DESC"), "rbDesc", modo);
    lm->addWidget(m_asc);
    lm->addWidget(m_desc);
    opcoes->addWidget(impressao);
    opcoes->addWidget(modo);
    corpo()->addLayout(opcoes);
    // setChecked does not emit clicked, so these initial choices run none of the handlers
    // connected below.
    m_total->setChecked(true);
    m_asc->setChecked(true);

    m_empregados = new ListaMarcavel(this);
    m_empregados->setObjectName(QStringLiteral("clbEmpregados"));
    corpo()->addWidget(m_empregados, 3);
    auto *marcas = new QHBoxLayout;
    QPushButton *marcar = botao(QStringLiteral("Marcar todos empregados/servidores"), "bbMarcarTodos", this);
    QPushButton *limpar = botao(QStringLiteral("Limpar"), "bbLimpar", this);
    marcas->addWidget(marcar);
    marcas->addWidget(limpar);
    marcas->addStretch(1);
    corpo()->addLayout(marcas);

    QPushButton *visualizar = botao(QStringLiteral("Vi&sualizar"), "bbVisualizar", this);
    QPushButton *imprimir = botao(QStringLiteral("&Imprimir"), "bbImprimir", this);
    // After "< &Voltar" and the hidden "&Avançar >".
    linhaBotoes()->insertWidget(3, visualizar);
    linhaBotoes()->insertWidget(4, imprimir);
    // The report runs from this page's own buttons, so there is no further page to advance to.
    botaoAvancar()->setVisible(false);

    m_linhasEmpresas = estado.selecao.listaEstabelecimentos();
    QStringList linhas;
    for (const LinhaEstabelecimentoRelatorio &l : m_linhasEmpresas) linhas << l.texto;
    m_empresas->preenche(linhas);
    // With no establishments m_atual is -1, and preencheEmpregados then shows an empty employee
    // list.
    m_atual = m_linhasEmpresas.isEmpty() ? -1 : 0;

    connect(m_empresas, &ListaMarcavel::alterada, this, &TfmRelatorio01::empresaAlterada);
    connect(m_parcial, &QRadioButton::clicked, this, &TfmRelatorio01::parcialEscolhido);
    // Total empties the employee rows, so recolheSelecao then collects no employee keys.
    connect(m_total, &QRadioButton::clicked, this, [this] {
        m_estado.selecao.modo = ModoDeclaracao::Total;
        m_linhasEmpregados.clear();
        m_empregados->preenche({});
    });
    // Shared by both direction buttons; the list is refilled only in Parcial, because in Total it
    // is empty.
    auto direcao = [this] {
        m_estado.selecao.decrescente = m_desc->isChecked();
        if (m_estado.selecao.modo == ModoDeclaracao::Parcial) preencheEmpregados();
    };
    connect(m_asc, &QRadioButton::clicked, this, direcao);
    connect(m_desc, &QRadioButton::clicked, this, direcao);
    connect(marcar, &QPushButton::clicked, this, [this] { m_empregados->marcaTodas(true); });
    connect(limpar, &QPushButton::clicked, this, [this] { m_empregados->marcaTodas(false); });
    connect(visualizar, &QPushButton::clicked, this, [this] { executa(false); });
    connect(imprimir, &QPushButton::clicked, this, [this] { executa(true); });
    resize(760, 560);
}

void TfmRelatorio01::empresaAlterada()
{
    const int linha = m_empresas->lista()->currentRow();
    // currentRow is -1 when the list has no current row; nothing changes then.
    if (linha < 0) return;
    m_atual = linha;
    // In Total, only the current row is tracked, and any number of establishments may stay
    // checked.
    if (m_estado.selecao.modo != ModoDeclaracao::Parcial) return;
    // "Parcial": one establishment at a time, with its employees.
    const bool marcada = m_empresas->lista()->item(linha)->checkState() == Qt::Checked;
    // If the current row is checked, all others are unchecked. For example, with rows 0 and 2
    // checked, making checked row 2 current leaves only row 2 checked. An unchecked current row
    // leaves the other marks alone, but its employees are still listed.
    if (marcada)
        for (int i = 0; i < m_empresas->lista()->count(); ++i)
            if (i != linha) m_empresas->defineMarcada(i, false);
    preencheEmpregados();
}

void TfmRelatorio01::parcialEscolhido()
{
    const QList<int> marcadas = m_empresas->indicesMarcados();
    // Parcial needs at most one checked establishment; with two or more, the choice falls back to
    // Total.
    if (marcadas.size() > 1) {
        avisa(kUmParcialPorVez);
        m_total->setChecked(true);
        m_estado.selecao.modo = ModoDeclaracao::Total;
        return;
    }
    m_estado.selecao.modo = ModoDeclaracao::Parcial;
    // With exactly one checked, that row becomes current; with none, the employees of the current
    // row (m_atual) are listed.
    if (marcadas.size() == 1) m_atual = marcadas.first();
    preencheEmpregados();
}

void TfmRelatorio01::preencheEmpregados()
{
    m_linhasEmpregados.clear();
    // This bound check covers both -1 and an index past the establishment rows.
    if (m_atual >= 0 && m_atual < m_linhasEmpresas.size()) {
        const ListaEmpregadosRelatorio l = m_estado.selecao.listaEmpregados(m_linhasEmpresas[m_atual].chave);
        // Exceeding the limit only warns; whatever rows were returned are still shown.
        if (l.excedeu) avisa(kAvisoMuitosEmpregados);
        m_linhasEmpregados = l.linhas;
    }
    QStringList linhas;
    for (const LinhaEmpregadoRelatorio &l : m_linhasEmpregados) linhas << l.texto;
    m_empregados->preenche(linhas);
}

void TfmRelatorio01::recolheSelecao()
{
    SelecaoRelatorio &s = m_estado.selecao;
    s.estabelecimentos.clear();
    // Indices are valid here because m_linhasEmpresas was filled in the same order as the list
    // rows.
    for (int i : m_empresas->indicesMarcados()) s.estabelecimentos << m_linhasEmpresas[i].chave;
    s.empregados.clear();
    for (int i : m_empregados->indicesMarcados()) s.empregados << m_linhasEmpregados[i].chave;
}

bool TfmRelatorio01::executa(bool imprimir)
{
    recolheSelecao();
    // An empty text means the selection may run; any other text is shown and the report is not
    // started.
    const QString impedimento = m_estado.selecao.impedimento();
    if (!impedimento.isEmpty()) {
        mensagemSimples(impedimento);
        return false;
    }
    // The flag only picks the destination; the name, parameters and query come from the same
    // selection.
    return ExecutaRelatorio(m_estado.selecao.nomeRelatorio(), m_estado.selecao.parametros(),
                            imprimir ? DestinoRelatorio::Impressora : DestinoRelatorio::Visualizacao,
                            m_estado.selecao.consulta());
}

}  // namespace kova
