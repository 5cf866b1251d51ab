/*
 * Lets the user name or pick a declaration file and runs its structure analysis with a progress
 * bar. It then either shows the refusal panel with the structure-error report, or hides itself and
 * runs the consultation windows from TfmConsulta01 over the staged rows. Two flags guard re-entry.
 * While m_analisando is set, Cancel and reject do nothing. m_emConsulta spans from the analysis to
 * the end of the window chain, so focus leaving the file field cannot start a second consultation.
 * The staged rows are released by EncerraConsulta after the chain, and again when the dialog is
 * destroyed.
 */
#include "ufmConsultaDisquete.h"
#include "EstadoConsulta.h"
#include "ufmConsulta01.h"

#include "TdmRaveRelatorios.h"
#include "data/BancoDados.h"
#include "import/ugAnaliseEstrutura.h"
#include "output/ugDriveDisquete.h"
#include "platform/Configuracao.h"
#include "platform/Interlocutor.h"
#include "wizard/ProgressoJanela.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

TfmConsultaDisquete::TfmConsultaDisquete(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmConsultaDisquete"));
    setWindowTitle(QStringLiteral("Consulta Arquivo do Ano-Base"));
    setModal(true);
    auto *raiz = new QVBoxLayout(this);
    auto *texto = new QLabel(QStringLiteral("Essa opção do sistema permite visualizar os dados dos estabelecimentos e seus "
                                            "empregados/servidores que estão gravados na declaração do arquivo.\n\n"
                                            "Digite o nome do arquivo a ser consultado ou clique no botão <Localizar> para "
                                            "selecionar o arquivo."),
                             this);
    texto->setWordWrap(true);
    texto->setTextFormat(Qt::PlainText);
    raiz->addWidget(texto);
    auto *linha = new QHBoxLayout;
    m_arquivo = new QLineEdit(this);
    m_arquivo->setObjectName(QStringLiteral("edArquivo"));
    m_localizar = new QPushButton(QStringLiteral("&Localizar"), this);
    m_localizar->setObjectName(QStringLiteral("bbLocalizar"));
    // Kept from becoming the dialog's default button, so Enter in the field does not press it.
    m_localizar->setAutoDefault(false);
    linha->addWidget(m_arquivo, 1);
    linha->addWidget(m_localizar);
    raiz->addLayout(linha);
    m_verificando = new QLabel(QStringLiteral("Verificando arquivo ..."), this);
    m_verificando->setObjectName(QStringLiteral("lbVerificando"));
    m_barra = new QProgressBar(this);
    m_barra->setObjectName(QStringLiteral("pbProgresso"));
    raiz->addWidget(m_verificando);
    raiz->addWidget(m_barra);
    // The label and bar are shown only while consulta analyses a file.
    m_verificando->hide();
    m_barra->hide();

    // Shown when the analysis reports a structure error; while it is visible, leaving the field
    // starts nothing, and Voltar hides it.
    m_recusa = new QWidget(this);
    m_recusa->setObjectName(QStringLiteral("pnRecusa"));
    auto *lr = new QVBoxLayout(m_recusa);
    auto *motivo = new QLabel(QStringLiteral("O arquivo  não poderá ser consultado, não está de acordo \n"
                                             "com a  especificação do arquivo para o ano-base."),
                              m_recusa);
    motivo->setObjectName(QStringLiteral("lbRecusa"));
    lr->addWidget(motivo);
    auto *br = new QHBoxLayout;
    auto botao = [this](const QString &t, const char *nome, QWidget *pai) {
        auto *b = new QPushButton(t, pai);
        b->setObjectName(QLatin1String(nome));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *imprimir = botao(QStringLiteral("&Imprimir"), "bbImprimir", m_recusa);
    QPushButton *visualizar = botao(QStringLiteral("Vi&sualizar"), "bbVisualizar", m_recusa);
    QPushButton *voltar = botao(QStringLiteral("&Voltar"), "bbVoltar", m_recusa);
    br->addStretch(1);
    br->addWidget(imprimir);
    br->addWidget(visualizar);
    br->addWidget(voltar);
    lr->addLayout(br);
    raiz->addWidget(m_recusa);
    m_recusa->hide();
    raiz->addStretch(1);

    auto *botoes = new QHBoxLayout;
    m_cancelar = botao(QStringLiteral("&Cancelar"), "bbCancelar", this);
    botoes->addStretch(1);
    botoes->addWidget(m_cancelar);
    raiz->addLayout(botoes);

    // editingFinished also fires on focus loss, which is why saiDoCampo checks the flags first.
    connect(m_arquivo, &QLineEdit::editingFinished, this, &TfmConsultaDisquete::saiDoCampo);
    connect(m_localizar, &QPushButton::clicked, this, &TfmConsultaDisquete::localiza);
    connect(m_cancelar, &QPushButton::clicked, this, [this] {
        // During the analysis the button is the stop request of the progress.
        if (!m_analisando) reject();
    });
    // Both buttons run the same structure-error report, to the printer or to the preview.
    connect(imprimir, &QPushButton::clicked, this, [this] { relatorioErros(true); });
    connect(visualizar, &QPushButton::clicked, this, [this] { relatorioErros(false); });
    connect(voltar, &QPushButton::clicked, this, &TfmConsultaDisquete::volta);
    resize(560, 320);
}

// Releases the staged rows even when the dialog closes without reaching the consultation windows.
TfmConsultaDisquete::~TfmConsultaDisquete() { EncerraConsulta(sessao()); }

bool TfmConsultaDisquete::recusado() const { return !m_recusa->isHidden(); }

// Esc and the window's close button also come through reject, so closing is blocked while the
// analysis runs.
void TfmConsultaDisquete::reject()
{
    if (m_analisando) return;
    QDialog::reject();
}

// Runs on Enter or when focus leaves the field. Moving the focus to Cancel neither warns nor
// analyses, and a blank name is ignored.
void TfmConsultaDisquete::saiDoCampo()
{
    // Hiding this window while a file is consulted takes the focus from the
    // field: that is no new name, and must not start a second consultation.
    if (m_analisando || m_emConsulta || recusado() || QApplication::focusWidget() == m_cancelar) return;
    const QString nome = m_arquivo->text().trimmed();
    if (nome.isEmpty()) return;
    // A folder or a missing path fails here, and the focus goes back to the field.
    if (!QFileInfo(nome).isFile()) {
        avisa(QStringLiteral("O arquivo especificado não existe.\rVerifique o caminho e o nome do arquivo."));
        m_arquivo->setFocus();
        return;
    }
    consulta(nome);
}

void TfmConsultaDisquete::localiza()
{
    // A medium in drive A: comes first; otherwise the folder of the last file
    // consulted, and at first the folder of the files written to C:.
    QString inicio = unidades().removivel(u'A') && unidades().tamanhoTotal(u'A') > 0 ? unidades().pasta(u'A') : QString();
    if (inicio.isEmpty()) inicio = Configuracao::atual().ultimaPasta(QStringLiteral("Consulta"));
    if (inicio.isEmpty()) inicio = PastaTransmite();
    const QString nome = QFileDialog::getOpenFileName(this, QStringLiteral("Localizar"), inicio,
                                                      QStringLiteral("Declaração KOVA (*.dec *.DEC);;Todos os arquivos (*)"));
    if (nome.isEmpty()) return;
    // The folder is remembered before the analysis, so a refused file also sets it.
    Configuracao::atual().defineUltimaPasta(QStringLiteral("Consulta"), QFileInfo(nome).absolutePath());
    consulta(nome);
}

void TfmConsultaDisquete::consulta(const QString &arquivo)
{
    // consulta is public and can be reached again while the chain of windows is open.
    if (m_emConsulta) return;
    // The rollback clears m_emConsulta on every exit, including the early returns below.
    const QScopedValueRollback<bool> emConsulta(m_emConsulta, true);
    m_arquivo->setText(arquivo);
    m_localizar->setEnabled(false);
    m_verificando->show();
    m_barra->show();
    m_analisando = true;
    int r = 0;
    {
        // The analysis and the progress object end with this block, before the label, bar and
        // Localizar are restored.
        TAnaliseEstrutura analise(sessao());
        // m_cancelar is handed to the progress, which is why its own handler does nothing while
        // m_analisando is set.
        ProgressoJanela progresso(m_barra, m_cancelar, nullptr, false);
        r = AnalisaArquivoConsulta(analise, arquivo, progresso);
    }
    m_analisando = false;
    m_verificando->hide();
    m_barra->hide();
    m_localizar->setEnabled(true);
    // The result is a set of flags. Structure errors are tested first, so a result with both flags
    // shows the refusal.
    if (r & TAnaliseEstrutura::ErroEstrutura) {
        m_recusa->show();
        return;
    }
    if (r & TAnaliseEstrutura::InterrompidoUsuario) {
        m_arquivo->setFocus();
        return;
    }
    // The state lives on this stack frame for the whole chain of windows that TfmConsulta01 opens.
    EstadoConsulta estado;
    estado.responsavel = ResponsavelConsultado(sessao());
    estado.estabelecimentos = EstabelecimentosConsultados(sessao());
    // Hiding takes the focus from the field; m_emConsulta keeps that from starting another
    // consultation.
    hide();
    {
        TfmConsulta01 janela(estado, parentWidget());
        janela.executa();
    }
    // The staged rows are released before the dialog closes; the destructor calls EncerraConsulta
    // again.
    EncerraConsulta(sessao());
    accept();
}

void TfmConsultaDisquete::volta()
{
    m_recusa->hide();
    m_arquivo->clear();
    m_arquivo->setFocus();
}

void TfmConsultaDisquete::relatorioErros(bool imprimir)
{
    // The report receives the program version as its Versao parameter.
    ParametrosRelatorio p{{QStringLiteral("Versao"), QStringLiteral(KOVA_VERSAO)}};
    ExecutaRelatorio(QStringLiteral("rptErrosEstrutura"), p,
                     imprimir ? DestinoRelatorio::Impressora : DestinoRelatorio::Visualizacao);
}

}  // namespace kova
