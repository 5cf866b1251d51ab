/*
 * Browser of the employment links of the current establishment. It shows the establishment's data
 * and loads all links into m_todas once per fresh showing. It filters them by PIS, name and letter
 * buttons into m_visiveis, which holds indices into m_todas, and shows them through ModeloLista.
 * Novo and Exibir fill the shared link context and open TfmDadosEmpreg with the browser hidden.
 * SetaFoco picks the next focus by the rule strings "1", "2" and "3".
 */
#include "ufmConEmpreg.h"

#include "BarraLetras.h"
#include "ModeloLista.h"
#include "PecasNavegador.h"
#include "comum/JanelaEntrada.h"
#include "navegacao/Navegacao.h"
#include "ufmDadosEmpreg.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "entry/Contextos.h"
#include "entry/RepositorioEstabelecimento.h"
#include "platform/Interlocutor.h"
#include "rules/Inscricoes.h"
#include "comum/ContextoAjuda.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace kova {

namespace {
// Eleven characters after trimming are formatted as a PIS; anything else is shown trimmed as it
// is.
QString pisFormatado(const QString &pis)
{
    const QString p = pis.trimmed();
    return p.size() == 11 ? FormataPis(p) : p;
}
}  // namespace

// A function-local static: one row index shared by every browser instance, which outlives closing
// the window.
int &TfmConEmpreg::LinhaVinculo()
{
    static int linha = 0;
    return linha;
}

TfmConEmpreg::TfmConEmpreg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmConEmpreg"));
    setWindowTitle(QStringLiteral("PLKova - Informações Referentes aos Empregados / Servidores"));
    auto *raiz = new QHBoxLayout(this);
    auto *barra = new QVBoxLayout;
    m_btNovo = BotaoLateral(this, barra, QStringLiteral("&Novo"), "BtNovo");
    m_btExibir = BotaoLateral(this, barra, QStringLiteral("&Exibir"), "BtExibir");
    m_btCancelar = BotaoLateral(this, barra, QStringLiteral("&Retornar"), "BtCancelar");
    barra->addStretch();
    raiz->addLayout(barra);

    auto *direita = new QVBoxLayout;
    auto *estab = new QGroupBox(QStringLiteral("Informações do Estabelecimento"), this);
    estab->setEnabled(false);
    // Captions above the boxes: the name gets the whole width that is left.
    auto *le = new QGridLayout(estab);
    m_mdInscricao = new QLineEdit(estab);
    m_mdInscricao->setObjectName(QStringLiteral("mdInscricao"));
    // Wide enough for the formatted inscription mask plus 16 pixels of frame.
    m_mdInscricao->setMinimumWidth(m_mdInscricao->fontMetrics().horizontalAdvance(QStringLiteral("00.000.000/0000-00")) + 16);
    m_edPrefixo = new QLineEdit(estab);
    m_edPrefixo->setObjectName(QStringLiteral("edPrefixo"));
    m_edPrefixo->setMaximumWidth(40);
    m_edRazao = new QLineEdit(estab);
    m_edRazao->setObjectName(QStringLiteral("edRazao"));
    le->addWidget(new QLabel(QStringLiteral("CNPJ/CEI"), estab), 0, 0);
    le->addWidget(m_mdInscricao, 1, 0);
    le->addWidget(new QLabel(QStringLiteral("Prefixo"), estab), 0, 1);
    le->addWidget(m_edPrefixo, 1, 1);
    le->addWidget(new QLabel(QStringLiteral("Nome/Firma/Razão Social"), estab), 0, 2);
    le->addWidget(m_edRazao, 1, 2);
    le->setColumnStretch(2, 1);
    direita->addWidget(estab);

    auto *busca = new QGroupBox(QStringLiteral("Localizar Empregado / Servidor Por "), this);
    auto *lb = new QHBoxLayout(busca);
    // The PIS box takes up to 11 digits; the name box takes up to 52 characters and forces upper
    // case.
    m_edPisPasep = CaixaBusca(busca, "edPisPasep", 11, 63, true);
    m_edNome = CaixaBusca(busca, "edNome", 52, 65, false);
    lb->addWidget(new QLabel(QStringLiteral("PIS/PASEP"), busca));
    lb->addWidget(m_edPisPasep);
    lb->addWidget(new QLabel(QStringLiteral("Nome"), busca));
    lb->addWidget(m_edNome, 1);
    direita->addWidget(busca);

    m_paAnoBase = RotuloAnoBase(this);
    direita->addWidget(m_paAnoBase);
    m_letras = new BarraLetras(this);
    direita->addWidget(m_letras);

    // The PIS and admission columns are centred, and the name column takes the spare width.
    m_modelo = new ModeloLista({QStringLiteral("PIS/PASEP"), QStringLiteral("Nome do Empregado/Servidor"),
                                QStringLiteral("Data Admissão")},
                               {0, 2}, this);
    m_grade = GradeLista(this, "DBGridVinculo", m_modelo, 1);
    m_grade->setColumnWidth(0, 120);
    m_grade->setColumnWidth(2, 115);
    direita->addWidget(m_grade, 1);
    raiz->addLayout(direita, 1);
    resize(980, 560);

    // Every text change filters again from memory, without reading the database.
    connect(m_edPisPasep, &QLineEdit::textChanged, this, [this] { MontaQuery(); });
    connect(m_edNome, &QLineEdit::textChanged, this, [this] { MontaQuery(); });
    connect(m_letras, &BarraLetras::escolhido, this, [this](const QString &a, const QString &b) {
        const QSignalBlocker b1(m_edPisPasep), b2(m_edNome);
        m_edPisPasep->clear();
        m_edNome->clear();
        m_filtro.primeiraLetra = a;
        m_filtro.segundaLetra = b;
        MontaQuery();
        SetaFoco(a.isEmpty() ? QStringLiteral("2") : QStringLiteral("3"));
    });
    connect(m_btNovo, &QPushButton::clicked, this, &TfmConEmpreg::Novo);
    connect(m_btExibir, &QPushButton::clicked, this, &TfmConEmpreg::Exibir);
    connect(m_btCancelar, &QPushButton::clicked, this, &TfmConEmpreg::reject);
    connect(m_grade, &QTableView::doubleClicked, this, &TfmConEmpreg::Exibir);
    for (QWidget *w : {static_cast<QWidget *>(m_edPisPasep), static_cast<QWidget *>(m_edNome),
                       static_cast<QWidget *>(m_grade)})
        w->installEventFilter(this);
}

int TfmConEmpreg::linhas() const { return int(m_visiveis.size()); }

QString TfmConEmpreg::pisDaLinha(int linha) const
{
    // Visible rows map through m_visiveis to m_todas; a row out of range yields an empty string.
    return linha >= 0 && linha < m_visiveis.size() ? m_todas.at(m_visiveis.at(linha)).pis : QString();
}

void TfmConEmpreg::reinicia()
{
    const QSignalBlocker b1(m_edPisPasep), b2(m_edNome);
    m_letras->todos();
    m_filtro = {};
    m_edPisPasep->clear();
    m_edNome->clear();
}

void TfmConEmpreg::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Showings by the window system and returns from a child window keep the list as it stands;
    // only a fresh showing reloads everything.
    if (e->spontaneous() || NavegadorVoltando(this)) return;
    if (parentWidget()) PosicionaJanelaEntrada(this);
    const DadosContextoEstabelecimento &ctx = ContextoEstabelecimento();
    m_estab = {ctx.anoBase, ctx.inscricao, ctx.prefixo};
    // A missing establishment record gives an empty field map, so the caption falls to the
    // base-year text.
    const QString encerramento = RepositorioEstabelecimento(sessao())
                                     .le(m_estab)
                                     .value_or(RegistroCampos{})
                                     .value(QStringLiteral("DaEncerramentoAtividade"));
    // Characters 4 to 7 of the closing value are compared with the next year: when they read
    // AnoBaseAtual + 1, the closing caption is shown.
    m_paAnoBase->setText(encerramento.mid(4, 4) == QString::number(AnoBaseAtual + 1)
                             ? QStringLiteral("Encerramento de Atividades - %1").arg(AnoBaseAtual + 1)
                             : QStringLiteral("Declaração Ano-Base %1").arg(AnoBaseAtual));
    // Inscription type "1" is formatted in style "1"; every other type is formatted in style "3".
    m_mdInscricao->setText(ctx.tipoInscricao == u"1" ? FormataInscricao(ctx.inscricao, QStringLiteral("1"))
                                                     : FormataInscricao(ctx.inscricao, QStringLiteral("3")));
    m_edPrefixo->setText(ctx.prefixo);
    m_edRazao->setText(ctx.nome);
    for (QLineEdit *e : {m_mdInscricao, m_edPrefixo, m_edRazao}) e->setCursorPosition(0);   // shown from the start
    reinicia();
    MontaQuery(true);
    // MontaQuery has already selected row 0; the row last opened wins when it is still in range.
    if (LinhaVinculo() >= 0 && LinhaVinculo() < linhas()) m_grade->selectRow(LinhaVinculo());
    // std::exchange empties m_pisInicial, so the starting PIS is used once. Setting it filters
    // through textChanged.
    if (!m_pisInicial.isEmpty()) m_edPisPasep->setText(std::exchange(m_pisInicial, QString()));
    SetaFoco(QStringLiteral("1"));
}

void TfmConEmpreg::MontaQuery(bool rele)
{
    // Only a reload reads the database; otherwise the cached rows are filtered again with the
    // current box texts and letters.
    if (rele) m_todas = LeListaVinculos(sessao(), m_estab);
    m_filtro.numero = m_edPisPasep->text();
    m_filtro.nome = m_edNome->text();
    m_visiveis = FiltraVinculos(m_todas, m_filtro);
    // The cell function reads m_todas and m_visiveis at paint time, so both must stay in step with
    // the row count given.
    m_modelo->redefine(int(m_visiveis.size()), [this](int linha, int coluna) -> QString {
        const LinhaListaVinculo &l = m_todas.at(m_visiveis.at(linha));
        switch (coluna) {
        case 0: return pisFormatado(l.pis);
        case 1: return l.nome;
        // An admission value of 8 characters after trimming is formatted as a date; any other is
        // shown as stored.
        default: return l.admissao.trimmed().size() == 8 ? FormataData(l.admissao.trimmed()) : l.admissao;
        }
    });
    if (!m_visiveis.isEmpty()) m_grade->selectRow(0);
}

void TfmConEmpreg::SetaFoco(const QString &regra)
{
    // Rule "1" always goes to the PIS box. Rule "2" goes to the name box while the PIS box is
    // empty. Otherwise, and for "3", focus goes to Exibir for one row, the grid for several, or
    // Novo for none.
    if (regra == u"1") {
        m_edPisPasep->setFocus();
        return;
    }
    if (regra == u"2" && m_edPisPasep->text().trimmed().isEmpty()) {
        m_edNome->setFocus();
        return;
    }
    if (linhas() == 1) m_btExibir->setFocus();
    else if (linhas() > 1) m_grade->setFocus();
    else m_btNovo->setFocus();
}

bool TfmConEmpreg::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        // Enter in the grid opens the selected row; in a search box it moves to the next widget,
        // which triggers the focus-out handling below.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == m_grade) Exibir();
            else focusNextChild();
            return true;
        }
    } else if (e->type() == QEvent::FocusOut && (o == m_edPisPasep || o == m_edNome)) {
        const auto r = static_cast<QFocusEvent *>(e)->reason();
        const QWidget *f = QApplication::focusWidget();
        // Leaving a box filters and moves focus, except when focus goes to a button or the grid,
        // when the window or a popup takes focus, or while the dialog is hidden.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && f != m_btNovo && f != m_btCancelar
            && f != m_grade && f != m_btExibir && isVisible()) {
            MontaQuery();
            if (!m_edNome->text().trimmed().isEmpty()) m_letras->todos();
            SetaFoco(o == m_edPisPasep ? QStringLiteral("2") : QStringLiteral("3"));
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfmConEmpreg::Novo()
{
    DadosContextoVinculo &v = ContextoVinculo();
    // Assigning through the base class copies only the establishment part of the context. The link
    // identity is then cleared for a new link.
    static_cast<DadosContextoEstabelecimento &>(v) = ContextoEstabelecimento();
    v.pis.clear();
    v.admissao.clear();
    v.nomeEmpregado.clear();
    abreJanela();
}

void TfmConEmpreg::Exibir()
{
    // With no current row, -1 reaches pisDaLinha and gives an empty PIS, while the stored row
    // becomes 0.
    const int linha = m_grade->currentIndex().isValid() ? m_grade->currentIndex().row() : -1;
    LinhaVinculo() = qMax(0, linha);
    const QString pis = pisDaLinha(linha);
    // Only a row with a non-blank PIS opens the link window.
    if (linha >= 0 && !pis.trimmed().isEmpty()) {
        const LinhaListaVinculo &l = m_todas.at(m_visiveis.at(linha));
        DadosContextoVinculo &v = ContextoVinculo();
        static_cast<DadosContextoEstabelecimento &>(v) = ContextoEstabelecimento();
        v.pis = l.pis;
        v.admissao = l.admissao;
        v.nomeEmpregado = l.nome;
        abreJanela();
        return;
    }
    RepositorioVinculo repo(sessao());
    // With no usable row, a link without a PIS in this establishment is offered for deletion; the
    // confirmation's default button is No.
    if (const auto semPis = repo.VinculoSemPis(m_estab)) {
        if (confirma(QStringLiteral("Este empregado deve ser excluído. Deseja excluir ?"), QStringLiteral("Confirmação"),
                     BotaoNao)) {
            repo.ExcluiVinculo(*semPis);
            MontaQuery(true);
            SetaFoco(QStringLiteral("1"));
        }
        return;
    }
    // With nothing to open or delete, the error is shown and the filters are reset.
    erro(QStringLiteral("Você deve selecionar um empregado."));
    reinicia();
    MontaQuery();
    SetaFoco(QStringLiteral("2"));
}

void TfmConEmpreg::abreJanela()
{
    // CarregaVinculo loads the link window from the context filled by Novo or Exibir.
    TfmDadosEmpreg janela(this);
    janela.CarregaVinculo();
    AbreOcultandoNavegador(this, [this, &janela] {
        janela.exec();
        // No link left: the browser closes and the user goes back to the establishments.
        m_volta = janela.voltaAoNavegador();
        // Returning false makes AbreOcultandoNavegador close this browser; m_volta keeps the
        // answer for after the call.
        return !m_volta;
    });
    if (m_volta) {
        // The shared flag tells the caller of this browser to return to its own list.
        VoltaAoNavegador() = true;
        return;
    }
    reinicia();
    MontaQuery(true);
    // A PIS handed back by the link window becomes the search, filtering the reloaded list to that
    // PIS.
    if (!janela.pisParaPesquisa().isEmpty()) {
        m_edPisPasep->setText(janela.pisParaPesquisa());
    }
    if (LinhaVinculo() < linhas()) m_grade->selectRow(LinhaVinculo());
    SetaFoco(QStringLiteral("1"));
}

}  // namespace kova
