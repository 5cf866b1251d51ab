/*
 * Dialog that shows one establishment's registration data read-only and deletes the establishment
 * on request. The caller first calls abre with the key, which reads the record and fills the
 * fields and returns false when no record is found, and then shows the dialog. showEvent places
 * the window and gives focus to Cancelar. Excluir asks for confirmation, disables both buttons,
 * runs ExcluiEstabelecimento with a progress bar and label, records the outcome in m_excluido and
 * closes with accept.
 */
#include "ufmExcluir.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "entry/RepositorioEstabelecimento.h"
#include "platform/Interlocutor.h"
#include "rules/Inscricoes.h"
#include "utilities/ugExclusao.h"
#include "wizard/ProgressoJanela.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kova {

namespace {

// Object names of the six read-only fields, in the same order as the constructor's rotulos; the
// loop's bound of 6 and abre's lookups by name both depend on this list.
const char *const kCampos[] = {"mdInscricao", "edPrefixo", "mdCeiVinculado", "edTotalEmpregados", "edRazao", "edUso"};

QString campoDe(const RegistroCampos &r, const char *nome) { return r.value(QLatin1String(nome)); }

}  // namespace

TfmExcluir::TfmExcluir(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmExcluir"));
    setWindowTitle(QStringLiteral("Exclusão de Estabelecimento"));
    auto *raiz = new QVBoxLayout(this);
    m_ano = new QLabel(this);
    m_ano->setObjectName(QStringLiteral("paAnoBase"));
    m_ano->setAlignment(Qt::AlignCenter);
    QFont negrito = m_ano->font();
    negrito.setBold(true);
    m_ano->setFont(negrito);
    raiz->addWidget(m_ano);

    auto *form = new QFormLayout;
    const QString rotulos[] = {QStringLiteral("Inscrição CNPJ/CEI"), QStringLiteral("Prefixo"),
                               QStringLiteral("CEI Vinculado"), QStringLiteral("Total de Empregados"),
                               QStringLiteral("Nome/Firma/Razão Social"),
                               QStringLiteral("Identificação para uso exclusivo da empresa")};
    // Field 0 gets a row of its own holding the edit and the type label beside it; the other
    // fields are added directly to the form.
    for (int i = 0; i < 6; ++i) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(kCampos[i]));
        e->setReadOnly(true);
        // With no focus policy the fields cannot be tabbed into, so keyboard focus moves only
        // between the buttons.
        e->setFocusPolicy(Qt::NoFocus);
        if (i == 0) {
            auto *linha = new QHBoxLayout;
            linha->addWidget(e);
            m_tipo = new QLabel(this);
            m_tipo->setObjectName(QStringLiteral("lbTipo"));
            linha->addWidget(m_tipo);
            form->addRow(rotulos[i], linha);
        } else {
            form->addRow(rotulos[i], e);
        }
    }
    raiz->addLayout(form);
    m_negativa = new QLabel(this);
    m_negativa->setObjectName(QStringLiteral("paNegativa"));
    m_negativa->setAlignment(Qt::AlignCenter);
    m_negativa->setFrameShape(QFrame::Panel);
    m_negativa->setFrameShadow(QFrame::Sunken);
    raiz->addWidget(m_negativa);

    m_andamento = new QLabel(this);
    m_barra = new QProgressBar(this);
    m_barra->setObjectName(QStringLiteral("pbExclusao"));
    raiz->addWidget(m_andamento);
    raiz->addWidget(m_barra);
    // The progress label and bar stay hidden until Excluir runs, and are hidden again when it
    // finishes.
    m_andamento->hide();
    m_barra->hide();

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    m_btExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    m_btExcluir->setObjectName(QStringLiteral("btExcluir"));
    m_btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_btCancelar->setObjectName(QStringLiteral("btCancelar"));
    botoes->addWidget(m_btExcluir);
    botoes->addWidget(m_btCancelar);
    raiz->addLayout(botoes);
    connect(m_btExcluir, &QPushButton::clicked, this, &TfmExcluir::Excluir);
    connect(m_btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 330);
}

QLineEdit *TfmExcluir::campo(const char *nome) const { return findChild<QLineEdit *>(QLatin1String(nome)); }

bool TfmExcluir::abre(const ChaveEstabelecimento &chave)
{
    // The key is stored before the read, so it is kept even when abre returns false.
    m_chave = chave;
    const std::optional<RegistroCampos> r = RepositorioEstabelecimento(sessao()).le(chave);
    if (!r) return false;
    const QString numero = chave.inscricao;
    // When the number is valid only as CNPJ the type becomes "1", and when it is valid only as CEI
    // it becomes "3". When it is valid as both or as neither, the stored InInscrEstabelecimento is
    // kept.
    const bool cnpj = CnpjValido(numero), cei = CeiValido(numero);
    QString tipo = campoDe(*r, "InInscrEstabelecimento");
    if (cnpj && !cei) tipo = QStringLiteral("1");
    else if (cei && !cnpj) tipo = QStringLiteral("3");
    // The number is formatted only for type "1" or "3"; any other type shows the raw digits.
    campo("mdInscricao")->setText(tipo == u"1" || tipo == u"3" ? FormataInscricao(numero, tipo) : numero);
    m_tipo->setText(tipo == u"1" ? QStringLiteral("CNPJ") : tipo == u"3" ? QStringLiteral("CEI") : QString());
    campo("edPrefixo")->setText(chave.prefixo);
    const QString vinculado = campoDe(*r, "CoCgcVinculado").trimmed();
    // toLongLong gives 0 for an empty string, for zeros and for non-digits, so all of these show
    // an empty field; a positive value is formatted as a CEI.
    campo("mdCeiVinculado")->setText(vinculado.toLongLong() > 0
                                         ? FormataInscricao(vinculado, QStringLiteral("3"))
                                         : QString());
    campo("edTotalEmpregados")->setText(TiraZerosEsquerda(campoDe(*r, "NuVinculosEstabelecimento").trimmed()));
    campo("edRazao")->setText(campoDe(*r, "NoRazaoEstabelecimento"));
    campo("edUso")->setText(campoDe(*r, "TxUsoEstabelecimento"));
    m_negativa->setText(campoDe(*r, "InKovaNegEstabelecimento") == u"1" ? QStringLiteral("KOVA sem empregados")
                                                                        : QStringLiteral("KOVA com empregados"));
    // A base year equal to AnoBaseAtual shows "Declaração Ano " followed by that year; any other
    // base year Y shows "Declaração " followed by Y+1.
    m_ano->setText(chave.anoBase == QString::number(AnoBaseAtual)
                       ? QStringLiteral("Declaração Ano ") + chave.anoBase
                       : QStringLiteral("Declaração ") + QString::number(chave.anoBase.toInt() + 1));
    return true;
}

void TfmExcluir::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Without a screen a width of 1024 is assumed. The window goes to x 1, and y is 76 up to 640
    // pixels, 88 up to 800 and 102 above that; a 1280-wide screen gives y 102.
    const int largura = screen() ? screen()->geometry().width() : 1024;
    move(1, largura <= 640 ? 76 : largura <= 800 ? 88 : 102);
    m_btCancelar->setFocus();
}

void TfmExcluir::Excluir()
{
    if (!confirma(QStringLiteral("A exclusão remove da base do sistema todas as informações\r"
                                 "referentes ao estabelecimento e seus empregados, se houver.\r"
                                 "Você tem certeza que deseja excluir ?"),
                  QStringLiteral("Confirmação"), BotaoNao))
        return;
    // Both buttons are disabled so neither can be clicked while the deletion runs; they are never
    // re-enabled because the dialog closes at the end.
    m_btExcluir->setEnabled(false);
    m_btCancelar->setEnabled(false);
    m_andamento->show();
    m_barra->show();
    ProgressoJanela progresso(m_barra, nullptr, m_andamento, false);
    m_excluido = ExcluiEstabelecimento(sessao(), m_chave, progresso);
    m_andamento->hide();
    m_barra->hide();
    // The dialog is accepted whether or not the deletion succeeded, so the result of exec does not
    // tell success; m_excluido does.
    if (m_excluido) informa(kTextoExclusaoEstab);
    accept();
}

}  // namespace kova
