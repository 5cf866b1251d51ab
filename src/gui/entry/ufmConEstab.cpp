/*
 * The establishment browser: it lists the establishments of one base year in a grid whose
 * ModeloLista reads from m_linhas, narrowed by a FiltroNavegador built from the inscription box,
 * the name box and the letter bar. Each show, and each window activation while visible, runs
 * recarrega, which picks the year, ignores the filter and closes the dialog when nothing is
 * listed. Typing, letters and leaving a box run pMontaQuery against AnoBaseAtual. Exibir checks
 * the selected row, may correct its stored inscription type and calls abreEstabelecimento; in
 * deletion mode Excluir passes the row to abreExclusao. Both relist afterwards if the dialog is
 * still visible.
 */
#include "ufmConEstab.h"

#include "BarraLetras.h"
#include "ModeloLista.h"
#include "PecasNavegador.h"
#include "navegacao/Navegacao.h"
#include "comum/JanelaEntrada.h"
#include "ufmDadosEstab.h"
#include "ufmTipoInscricao.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/Mensagens.h"
#include "entry/RepositorioEstabelecimento.h"
#include "rules/Inscricoes.h"
#include "rules/RegrasComuns.h"
#include "rules/RegrasEndereco.h"
#include "rules/RegrasInscricao.h"
#include "comum/ContextoAjuda.h"
#include "utilities/AssistentesManutencao.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace kova {

TfmConEstab::TfmConEstab(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmConEstab"));
    setWindowTitle(QStringLiteral("PLKova - Informações Referentes aos Estabelecimentos"));
    auto *raiz = new QHBoxLayout(this);
    auto *barra = new QVBoxLayout;
    // Two buttons read Retornar: defineModoExclusao shows Exibir and BtCancelar outside deletion
    // mode and Excluir and btCancExcluir in it, so only one Retornar is ever visible.
    m_btExibir = BotaoLateral(this, barra, QStringLiteral("&Exibir"), "BtExibir");
    m_btExcluir = BotaoLateral(this, barra, QStringLiteral("&Excluir"), "btExcluir");
    m_btCancelar = BotaoLateral(this, barra, QStringLiteral("&Retornar"), "BtCancelar");
    m_btCancExcluir = BotaoLateral(this, barra, QStringLiteral("&Retornar"), "btCancExcluir");
    barra->addStretch();
    raiz->addLayout(barra);

    auto *direita = new QVBoxLayout;
    auto *busca = new QGroupBox(QStringLiteral("Localizar por"), this);
    auto *lb = new QHBoxLayout(busca);
    m_mdInscricao = CaixaBusca(busca, "mdInscricao", 14, 28, true);
    m_edRazao = CaixaBusca(busca, "edRazao", 52, 31, false);
    lb->addWidget(new QLabel(QStringLiteral("Inscrição CNPJ/CEI"), busca));
    lb->addWidget(m_mdInscricao);
    lb->addWidget(new QLabel(QStringLiteral("Nome/Firma/Razão Social"), busca));
    lb->addWidget(m_edRazao, 1);
    direita->addWidget(busca);

    m_paAnoBase = RotuloAnoBase(this);
    m_paAnoBase->setText(QStringLiteral("Declaração Ano-Base %1").arg(AnoBaseAtual));
    direita->addWidget(m_paAnoBase);
    m_letras = new BarraLetras(this);
    direita->addWidget(m_letras);

    m_modelo = new ModeloLista({QStringLiteral("CNPJ/CEI"), QStringLiteral("Prefixo"),
                                QStringLiteral("Nome/Firma/Razão Social"), QStringLiteral("CEI Vinculado"),
                                QStringLiteral("Empregados")},
                               {1, 4}, this);
    m_grade = GradeLista(this, "DBGridEstab", m_modelo, 2);
    m_grade->setColumnWidth(0, 150);
    m_grade->setColumnWidth(1, 60);
    m_grade->setColumnWidth(3, 130);
    direita->addWidget(m_grade, 1);
    raiz->addLayout(direita, 1);
    resize(980, 560);

    // Default opener: TfmDadosEstab runs inside AbreOcultandoNavegador; when abre fails nothing is
    // shown, and after the window closes entregaVinculos decides whether the link browser follows.
    // The inner lambda returns true on every path.
    abreEstabelecimento = [this](const ChaveEstabelecimento &chave) {
        AbreOcultandoNavegador(this, [this, &chave] {
            TfmDadosEstab janela(this);
            if (!janela.abre(chave, false)) return true;
            janela.exec();
            if (janela.entregaVinculos()) AbreVinculos(this);
            return true;
        });
    };

    // Any typing sets ListaAnoBase to true, so the next recarrega lists the working base year
    // rather than the following one.
    const auto busca1 = [this] {
        ListaAnoBase() = true;
        pMontaQuery();
    };
    connect(m_mdInscricao, &QLineEdit::textChanged, this, busca1);
    connect(m_edRazao, &QLineEdit::textChanged, this, busca1);
    // The boxes are cleared with their signals blocked so the clearing does not run busca1 twice;
    // an empty first letter sends focus by rule "2", which now always reaches the name box because
    // the inscription box is empty.
    connect(m_letras, &BarraLetras::escolhido, this, [this](const QString &a, const QString &b) {
        const QSignalBlocker b1(m_mdInscricao), b2(m_edRazao);
        m_mdInscricao->clear();
        m_edRazao->clear();
        m_filtro.primeiraLetra = a;
        m_filtro.segundaLetra = b;
        ListaAnoBase() = true;
        pMontaQuery();
        pSetaFoco(a.isEmpty() ? QStringLiteral("2") : QStringLiteral("3"));
    });
    connect(m_btExibir, &QPushButton::clicked, this, &TfmConEstab::Exibir);
    connect(m_btCancelar, &QPushButton::clicked, this, &TfmConEstab::reject);
    connect(m_btCancExcluir, &QPushButton::clicked, this, &TfmConEstab::reject);
    connect(m_btExcluir, &QPushButton::clicked, this, &TfmConEstab::Excluir);
    abreExclusao = [this](const ChaveEstabelecimento &chave) { AbreExcluir(this, chave); };
    // A double-click follows the mode, like Enter in the grid (see eventFilter).
    connect(m_grade, &QTableView::doubleClicked, this, [this] { m_exclusao ? Excluir() : Exibir(); });
    // Alt+F3, Alt+F4, Alt+F5: the wizards on the links of one establishment; the browser closes after them.
    // The same three under the list as buttons that show their keys (a window manager may take Alt+F4).
    struct Operacao {
        int tecla;
        bool (*abre)(QWidget *);
        const char *nome;
        const char *texto;
    };
    // Each entry becomes both an Alt shortcut and a button, and both run the same lambda.
    static const Operacao operacoes[] = {
        {Qt::Key_F3, AbreCopEstab, "btTransferir", "Transferir empregados para outra inscrição"},
        {Qt::Key_F4, AbreExclMult, "btExclMult", "Excluir vários empregados"},
        {Qt::Key_F5, AbreAltVinculo, "btAltVinculo", "Alterar código de vínculo"},
    };
    auto *linhaOperacoes = new QHBoxLayout;
    for (const Operacao &op : operacoes) {
        const QKeySequence tecla(Qt::ALT | op.tecla);
        // The wizard's bool result is ignored: the browser always closes as Rejected after it.
        const auto executa = [this, abre = op.abre] {
            abre(this);
            done(Rejected);
        };
        auto *atalho = new QShortcut(tecla, this);
        connect(atalho, &QShortcut::activated, this, executa);
        auto *botao = new QPushButton(QString::fromUtf8(op.texto) + QStringLiteral("  (")
                                          + tecla.toString(QKeySequence::NativeText) + QLatin1Char(')'),
                                      this);
        botao->setObjectName(QLatin1String(op.nome));
        botao->setAutoDefault(false);
        botao->setToolTip(tecla.toString(QKeySequence::NativeText));
        connect(botao, &QPushButton::clicked, this, executa);
        linhaOperacoes->addWidget(botao);
        m_operacoes << botao;
    }
    linhaOperacoes->addStretch();
    direita->addLayout(linhaOperacoes);
    // The filter handles Enter in these three widgets and runs the query when either box loses
    // focus.
    for (QWidget *w : {static_cast<QWidget *>(m_mdInscricao), static_cast<QWidget *>(m_edRazao),
                       static_cast<QWidget *>(m_grade)})
        w->installEventFilter(this);
    // The constructor starts in browse mode; showEvent reapplies whatever mode was set before
    // showing.
    defineModoExclusao(false);
}

void TfmConEstab::defineModoExclusao(bool exclusao)
{
    m_exclusao = exclusao;
    m_btExibir->setVisible(!exclusao);
    m_btCancelar->setVisible(!exclusao);
    m_btExcluir->setVisible(exclusao);
    m_btCancExcluir->setVisible(exclusao);
}

void TfmConEstab::reinicia()
{
    // Signals are blocked so clearing the boxes does not run pMontaQuery; the caller rebuilds the
    // list.
    const QSignalBlocker b1(m_mdInscricao), b2(m_edRazao);
    m_letras->todos();
    m_filtro = {};
    m_mdInscricao->clear();
    m_edRazao->clear();
}

void TfmConEstab::mostraLinhas(const QList<LinhaListaEstabelecimento> &linhas)
{
    // The model's callback reads m_linhas on demand, so the list must be replaced only together
    // with a new redefine.
    m_linhas = linhas;
    m_modelo->redefine(int(m_linhas.size()), [this](int i, int coluna) -> QString {
        const LinhaListaEstabelecimento &l = m_linhas.at(i);
        switch (coluna) {
        case 0:
            // Only types "1" and "3" are formatted; any other type shows the stored inscription as
            // it is.
            return l.tipo == u"1" || l.tipo == u"3" ? FormataInscricao(l.inscricao, l.tipo) : l.inscricao;
        case 1: return l.prefixo;
        case 2: return l.razao;
        case 3: {
            const QString c = l.ceiVinculado.trimmed();
            // A blank or all-zero linked CEI shows as an empty cell.
            return c.isEmpty() || c == u"00000000000000" ? QString() : FormataInscricao(c, QStringLiteral("3"));
        }
        default: return l.vinculos;
        }
    });
    // Row 0 is selected so Enter or Exibir acts on the first row without a click.
    if (!m_linhas.isEmpty()) m_grade->selectRow(0);
}

void TfmConEstab::pMontaQuery()
{
    // The letters already in m_filtro stay; the box texts replace the number and name parts.
    // Unlike recarrega this always lists AnoBaseAtual.
    m_filtro.numero = m_mdInscricao->text();
    m_filtro.nome = m_edRazao->text();
    m_anoListado = QString::number(AnoBaseAtual);
    mostraLinhas(ListaEstabelecimentos(sessao(), m_anoListado, m_filtro));
}

void TfmConEstab::recarrega()
{
    // The filter is not applied here, so the list is full even when the boxes hold text.
    m_letras->todos();
    const QString base = QString::number(AnoBaseAtual);
    // Example: AnoBaseAtual 2023 with ListaAnoBase false lists 2024 first; if 2024 has no rows it
    // falls back to 2023.
    m_anoListado = ListaAnoBase() ? base : QString::number(AnoBaseAtual + 1);
    auto linhas = ListaEstabelecimentos(sessao(), m_anoListado, {});
    if (linhas.isEmpty() && m_anoListado != base) {
        m_anoListado = base;
        linhas = ListaEstabelecimentos(sessao(), base, {});
    }
    mostraLinhas(linhas);
    // The close is queued to the next event-loop pass so it does not happen inside showEvent or
    // event, which called this.
    if (linhas.isEmpty()) QTimer::singleShot(0, this, [this] { done(Rejected); });
}

void TfmConEstab::pSetaFoco(const QString &regra)
{
    if (regra == u"1") {
        m_mdInscricao->setFocus();
        return;
    }
    // Rule "2" with text in the inscription box falls through to rule "3".
    if (regra == u"2" && m_mdInscricao->text().trimmed().isEmpty()) {
        m_edRazao->setFocus();
        return;
    }
    // With no rows in deletion mode the focus is left where it is.
    if (linhas() > 1) m_grade->setFocus();
    else if (linhas() == 1) (m_exclusao ? m_btExcluir : m_btExibir)->setFocus();
    else if (!m_exclusao) m_btExibir->setFocus();
}

void TfmConEstab::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Shows from the window system, and returns that NavegadorVoltando reports, keep the current
    // search and list.
    if (e->spontaneous() || NavegadorVoltando(this)) return;
    if (parentWidget()) PosicionaJanelaEntrada(this);
    defineModoExclusao(m_exclusao);
    reinicia();
    recarrega();
    m_mdInscricao->setFocus();
}

bool TfmConEstab::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && isVisible()) {
        // Back from another window: list again, the search left as it was but not applied.
        recarrega();
    }
    return QDialog::event(e);
}

bool TfmConEstab::eventFilter(QObject *o, QEvent *e)
{
    // Enter is consumed so it never triggers a default button: in the grid it opens or deletes the
    // row, in a box it moves to the next control.
    if (e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == m_grade) {
                m_exclusao ? Excluir() : Exibir();
            } else {
                focusNextChild();
            }
            return true;
        }
    } else if (e->type() == QEvent::FocusOut && (o == m_mdInscricao || o == m_edRazao)) {
        const auto r = static_cast<QFocusEvent *>(e)->reason();
        const QWidget *f = QApplication::focusWidget();
        // No query when focus went to another window, a popup, a Retornar button or the grid, so
        // leaving to cancel or to pick a row keeps the list and its selection.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && f != m_btCancelar && f != m_grade
            && f != m_btCancExcluir && isVisible()) {
            pMontaQuery();
            // A name typed after a letter resets the letter bar's display.
            if (o == m_edRazao && !m_edRazao->text().trimmed().isEmpty()) m_letras->todos();
            pSetaFoco(o == m_mdInscricao ? QStringLiteral("2") : QStringLiteral("3"));
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfmConEstab::Exibir()
{
    const int i = m_grade->currentIndex().isValid() ? m_grade->currentIndex().row() : -1;
    // No row, or a row with a blank inscription: message 1301, the filter is cleared, the full
    // year is listed and focus goes to the name box.
    if (i < 0 || m_linhas.at(i).inscricao.trimmed().isEmpty()) {
        MostraMensagem(QStringLiteral("1301"));
        reinicia();
        pMontaQuery();
        pSetaFoco(QStringLiteral("2"));
        return;
    }
    const LinhaListaEstabelecimento l = m_linhas.at(i);
    const QString classe = ClassificaInscricao(l.inscricao);
    // Only the three listed classes can be opened; any other gets message 1002.
    if (classe != u"0050" && classe != u"0051" && classe != u"0052") {
        MostraMensagem(QStringLiteral("1002"));
        return;
    }
    const ChaveEstabelecimento chave{l.anoBase, l.inscricao, l.prefixo};
    if (CriticaInscricaoTipoEstabelecimento(l.inscricao, l.tipo) != kOk) {
        // The stored type is put right before the row opens.
        QString tipo = classe == u"0051" ? QStringLiteral("1") : QStringLiteral("3");
        if (classe == u"0050") {
            TfmTipoInscricao dialogo(this);
            if (dialogo.exec() != QDialog::Accepted) {
                MostraMensagem(QStringLiteral("1002"));
                return;
            }
            tipo = dialogo.indicador();
        }
        RepositorioEstabelecimento(sessao()).atualiza(chave, {{QStringLiteral("InInscrEstabelecimento"), tipo}});
    }
    // The prefix is checked after the type update, so a bad prefix still leaves the corrected type
    // stored.
    if (CriticaPrefixo(l.prefixo) != kOk) {
        MostraMensagem(QStringLiteral("1052"));
        return;
    }
    abreEstabelecimento(chave);
    // The opened window may close the browser, so the list is rebuilt only if it is still shown.
    if (isVisible()) recarrega();
}

void TfmConEstab::Excluir()
{
    // Unlike Exibir, a row with a blank inscription is passed on here.
    const int i = m_grade->currentIndex().isValid() ? m_grade->currentIndex().row() : -1;
    if (i < 0) {
        MostraMensagem(QStringLiteral("1301"));
        return;
    }
    const LinhaListaEstabelecimento l = m_linhas.at(i);
    const ChaveEstabelecimento chave{l.anoBase, l.inscricao, l.prefixo};
    AvisaOperacaoAberta(chave.anoBase, chave.inscricao, chave.prefixo);
    abreExclusao(chave);
    if (isVisible()) recarrega();
}

}  // namespace kova
