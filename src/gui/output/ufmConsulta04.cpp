/*
 * Lists the links of the current establishment in a grid, ordered by PIS or by name, and opens the
 * single-link window on the chosen row. ModeloVinculos keeps only the link keys, which it stores
 * in the shared EstadoConsulta::vinculos; it reads each row's five columns only when the grid asks
 * for them. TfmConsulta04 reloads the model whenever the order changes. Before opening
 * TfmConsulta05, consultar writes the chosen row into estado().vinculo. That window can move the
 * index, and afterwards the grid follows it unless estado().fechar is set.
 */
#include "ufmConsulta04.h"
#include "ufmConsulta02.h"
#include "ufmConsulta05.h"

#include "data/BancoDados.h"
#include "data/CursorLeitura.h"
#include "reports/udmRaveRelatorios.h"

#include <QAbstractTableModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kova {

// The links of the grid: only the keys of the staged rows, in the chosen
// order; a row's columns are read when the grid shows it and kept for the
// rows seen last, so an establishment of any size costs one number a link.
class ModeloVinculos final : public QAbstractTableModel {
public:
    ModeloVinculos(EstadoConsulta &estado, QObject *pai) : QAbstractTableModel(pai), m_estado(estado) {}

    // Fetches the keys for the establishment at estado.estabelecimento in the given order. value()
    // yields a default key if that index is out of range.
    void recarrega(OrdemVinculosConsulta ordem)
    {
        beginResetModel();
        m_ordem = ordem;
        // Cached rows are keyed by position in the old order, so they must go with the old key
        // list.
        m_linhas.clear();
        m_estado.vinculos = ChavesVinculosConsultados(sessao(), m_estado.estabelecimentos.value(m_estado.estabelecimento), ordem);
        endResetModel();
    }
    int rowCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : int(m_estado.vinculos.size()); }
    int columnCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : int(std::size(kTitulos)); }
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        if (o == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < columnCount())
            return QString::fromUtf8(kTitulos[secao]);
        return {};
    }
    // The tooltip role returns the same text, so a cell cut short by its width shows in full on
    // hover.
    QVariant data(const QModelIndex &i, int papel) const override
    {
        if (!i.isValid() || (papel != Qt::DisplayRole && papel != Qt::ToolTipRole)) return {};
        return linha(i.row()).value(i.column());
    }
    // Type-to-search in the PIS or name column: one forward reading of the
    // establishment's links rather than each row read on its own.
    QModelIndexList match(const QModelIndex &inicio, int papel, const QVariant &valor, int quantos,
                          Qt::MatchFlags modo) const override
    {
        const int coluna = inicio.column();
        // Only a keyboard search (display role, one hit, starts-with, PIS or name column) takes
        // the single-pass path. Any other request falls back to the base match, which reads rows
        // one at a time through data().
        if (papel != Qt::DisplayRole || quantos != 1 || (modo & Qt::MatchTypeMask) != Qt::MatchStartsWith || coluna < 0
            || coluna > 1)
            return QAbstractTableModel::match(inicio, papel, valor, quantos, modo);
        const QString procurado = valor.toString();
        const Qt::CaseSensitivity caixa = modo & Qt::MatchCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const bool volta = modo & Qt::MatchWrap;
        // n counts rows in the same order as recarrega's keys. antes keeps the first hit before
        // the start row for wrapping. Example: start row 5 with hits at rows 2 and 7 visits 2
        // (antes=2), then 7 (achado=7) and stops; with hits only at row 2 and MatchWrap set, the
        // result is 2.
        int antes = -1, achado = -1, n = 0;
        PercorreVinculosConsultados(sessao(), m_estado.estabelecimentos.value(m_estado.estabelecimento), m_ordem,
                                    QStringLiteral("CoPisPasepEmpregado, NoEmpregado"), [&](const CursorLeitura &c) {
            // PIS is compared as shown, with its mask, so the typed text matches what the grid
            // displays.
            const QString texto = coluna == 0 ? m_exibicao.exibe(QStringLiteral("CoPisPasepEmpregado"), c.texto(0).trimmed())
                                              : c.texto(1).trimmed();
            if (texto.startsWith(procurado, caixa)) {
                if (n >= inicio.row()) {
                    achado = n;
                    // Returning false ends the walk at the first hit at or after the start row;
                    // true goes on to the next link.
                    return false;
                }
                if (antes < 0) antes = n;
            }
            ++n;
            return true;
        });
        if (achado < 0 && volta) achado = antes;
        // Keeps the index within the key list read by recarrega, even if the walk counted more
        // rows.
        if (achado < 0 || achado >= rowCount()) return {};
        return {index(achado, coluna)};
    }

private:
    // Header order matches the order of the list built in linha.
    static constexpr const char *kTitulos[] = {"PIS/PASEP", "Nome", "Admissão", "CBO", "Desligamento"};
    static constexpr int kGuardadas = 1000;   // rows kept shown (a few screens)

    const QStringList &linha(int n) const
    {
        if (auto it = m_linhas.constFind(n); it != m_linhas.cend()) return *it;
        // A full cache is emptied whole rather than trimmed. The next rows on screen refill it, so
        // about kGuardadas reads are made between two clears.
        if (m_linhas.size() >= kGuardadas) m_linhas.clear();
        const QSqlRecord v = VinculoConsultado(sessao(), m_estado.vinculos.value(n),
                                               QStringLiteral("CoPisPasepEmpregado, NoEmpregado, DaAdmissaoEmpregado, "
                                                              "CoCbo, DaDesligamentoEmpregado"));
        // The reference points into the hash; data() copies the value out before any later read
        // can clear it.
        return *m_linhas.insert(
            n, {m_exibicao.exibe(QStringLiteral("CoPisPasepEmpregado"), CampoConsulta(v, "CoPisPasepEmpregado")),
                CampoConsulta(v, "NoEmpregado"), DataConsulta(CampoConsulta(v, "DaAdmissaoEmpregado")),
                m_exibicao.exibe(QStringLiteral("CoCbo"), CampoConsulta(v, "CoCbo")),
                m_exibicao.exibe(QStringLiteral("DaDesligamentoEmpregado"), CampoConsulta(v, "DaDesligamentoEmpregado"))});
    }

    EstadoConsulta &m_estado;
    OrdemVinculosConsulta m_ordem = OrdemVinculosConsulta::Pis;
    // Mutable because const data() and match() fill the cache and use the formatter.
    mutable QHash<int, QStringList> m_linhas;
    mutable ExibicaoCampos m_exibicao;
};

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
    // Checked before the toggled connections exist, so only the explicit carrega below loads the
    // first list.
    m_pis->setChecked(true);
    lo->addWidget(m_pis);
    lo->addWidget(m_nome);
    lo->addStretch(1);
    raiz->addWidget(ordem);
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("grdVinculos"));
    // Parented to the grid, so the model is destroyed with it.
    m_modelo = new ModeloVinculos(estado, m_grade);
    m_grade->setModel(m_modelo);
    PreparaGradeConsulta(m_grade);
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
    // toggled fires for the button turned off as well as the one turned on; the ligado check makes
    // each change load once.
    connect(m_pis, &QRadioButton::toggled, this, [this](bool ligado) {
        if (ligado) carrega();
    });
    connect(m_nome, &QRadioButton::toggled, this, [this](bool ligado) {
        if (ligado) carrega();
    });
    connect(m_consultar, &QPushButton::clicked, this, &TfmConsulta04::consultar);
    connect(m_grade, &QTableView::doubleClicked, this, &TfmConsulta04::consultar);
    connect(voltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(fechar, &QPushButton::clicked, this, [this] { fecharTudo(); });
    carrega();
    resize(720, 440);
}

void TfmConsulta04::carrega()
{
    m_modelo->recarrega(m_nome->isChecked() ? OrdemVinculosConsulta::Nome : OrdemVinculosConsulta::Pis);
    // The widths from the rows on screen (the header reads at most its precision's rows).
    m_grade->resizeColumnsToContents();
    // An empty establishment leaves no current row and disables Consultar.
    const bool vazio = m_modelo->rowCount() == 0;
    if (!vazio) m_grade->setCurrentIndex(m_modelo->index(0, 0));
    m_consultar->setEnabled(!vazio);
}

void TfmConsulta04::consultar()
{
    const int atual = m_grade->currentIndex().row();
    // Without a current row there is no link to open.
    if (atual < 0) return;
    estado().vinculo = atual;
    TfmConsulta05 janela(estado(), this);
    abre(janela);
    // TfmConsulta05 may have moved estado().vinculo with Anterior/Próximo, so the grid reselects
    // that row. When the whole chain is closing, the grid is left as it is.
    if (!estado().fechar) m_grade->setCurrentIndex(m_modelo->index(estado().vinculo, 0));
}

}  // namespace kova
