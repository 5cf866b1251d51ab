/*
 * Shows the verdict of the consistency check held in the shared writing state, takes the
 * generation date and the target drive, and runs the writing with a progress bar. The constructor
 * picks one of three texts from the check's result bits; with errors it hides the date and drive
 * panel and disables Next. Date and drive are checked when focus leaves them and again on Next.
 * avancar builds the writing options, swaps the panels for the progress panel and calls the writer
 * in place, while m_gravando tells cancelar and the focus filter that writing is under way. On
 * success the closing page opens; otherwise a message is shown and the date and drive come back.
 */
#include "ufmGravaDecl03.h"

#include "ufmGravaDecl04.h"

#include "TdmRaveRelatorios.h"
#include "data/Mensagens.h"
#include "output/ugConsistencia.h"
#include "output/ugDriveDisquete.h"
#include "output/ugGravaDecl00.h"
#include "platform/Interlocutor.h"
#include "platform/Servicos.h"
#include "rules/RegrasResponsavel.h"
#include "wizard/ProgressoJanela.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

namespace {

// Each entry is one line of the verdict text; they are joined with newlines, so the empty strings
// give blank lines.
const QStringList kTextoErros = {
    QStringLiteral("As informações do(s) estabelecimento(s) selecionado(s) apresentaram ERROS."),
    QString(),
    QStringLiteral("Os erros impedem a geração do arquivo."),
    QString(),
    QStringLiteral("Para verificar os erros encontrados, emita o relatório de Erros, clicando no botão <Erros>, "),
    QStringLiteral("ou visualize o relatório na tela, clicando no botão <Visualizar>."),
    QString(),
    QStringLiteral("Corrija as informações através da opção Declaração - Abrir..."),
};

const QStringList kTextoAvisos = {
    QStringLiteral("As informações do(s) estabelecimento(s)  não apresentaram erros."),
    QStringLiteral("Foram gerados AVISOS."),
    QStringLiteral("Os avisos não impedem a gravação da declaração, são alertas para que o empregador "),
    QStringLiteral("fique atento as informações que não estão nos padrões previstos, como valores muito "),
    QStringLiteral("altos. As ocorrências que geram avisos estão descritas na Ajuda do Sistema."),
    QStringLiteral("   "),
    QStringLiteral("   - Para verificar os avisos gerados, emitir o relatório de avisos, clicando no botão "),
    QStringLiteral("     <Avisos>, ou visualizar o relatório na tela, clicando no botão <Visualizar>."),
    QString(),
    QStringLiteral("   - Para continuar a gravação do arquivo, informe a data que você está gravando-o, "),
    QStringLiteral("     selecione o drive e clique no botão <Avançar>."),
    QString(),
};

const QStringList kTextoConclusao = {
    QStringLiteral("As informações do(s) estabelecimento(s) selecionado(s) estão corretamente declaradas."),
    QString(),
    QStringLiteral("Para continuar a gravação do arquivo, informe a data que você está gravando-o, "),
    QStringLiteral("selecione o drive que contêm o arquivo e clique no botão <Avançar>."),
};

}  // namespace

TfmGravaDecl03::TfmGravaDecl03(EstadoGravacao &estado, QWidget *parent)
    : PaginaAssistente(estado, "document-save", parent), m_estado(estado), m_letras(ListaUnidades())
{
    setObjectName(QStringLiteral("fmGravaDecl03"));
    // Errors take precedence: with both ConsistenciaErros and ConsistenciaAvisos set, erros is
    // true and avisos false, so the error text shows and writing is refused.
    const int r = m_estado.resultadoConsistencia;
    const bool erros = r & ConsistenciaErros;
    const bool avisos = !erros && (r & ConsistenciaAvisos);

    // The verdict: its text and, with findings, the report buttons.
    m_painelResultado = new QWidget(this);
    m_painelResultado->setObjectName(erros ? QStringLiteral("pnErros") : avisos ? QStringLiteral("pnAvisos")
                                                                                 : QStringLiteral("pnConclusao"));
    auto *lr = new QVBoxLayout(m_painelResultado);
    lr->setContentsMargins(0, 0, 0, 0);
    auto *t = texto((erros ? kTextoErros : avisos ? kTextoAvisos : kTextoConclusao).join(QLatin1Char('\n')));
    t->setObjectName(QStringLiteral("lbResultado"));
    t->setWordWrap(false);
    lr->addWidget(t);
    if (erros || avisos) {
        auto *botoes = new QHBoxLayout;
        auto *visualizar = new QPushButton(QStringLiteral("&Visualizar"), m_painelResultado);
        visualizar->setObjectName(QStringLiteral("bbVisualizar"));
        // Both buttons run the errors report; the second is only labelled and named after the kind
        // of findings, and it prints while Visualizar previews.
        auto *imprimir = new QPushButton(erros ? QStringLiteral("&Erros") : QStringLiteral("Avi&sos"), m_painelResultado);
        imprimir->setObjectName(erros ? QStringLiteral("bbErros") : QStringLiteral("bbAvisos"));
        botoes->addWidget(visualizar);
        botoes->addWidget(imprimir);
        botoes->addStretch();
        lr->addLayout(botoes);
        connect(visualizar, &QPushButton::clicked, this, [this] { imprimeErros(false); });
        connect(imprimir, &QPushButton::clicked, this, [this] { imprimeErros(true); });
    }
    corpo()->addWidget(m_painelResultado);

    // Generation date and drive.
    m_painelDados = new QWidget(this);
    auto *ld = new QFormLayout(m_painelDados);
    m_data = new QLineEdit(m_painelDados);
    m_data->setObjectName(QStringLiteral("meData"));
    // Day, month and year are typed in fixed positions; the slashes the mask adds are stripped
    // before the date is checked or stored.
    m_data->setInputMask(QStringLiteral("99/99/9999;_"));
    m_data->setMaximumWidth(110);
    // The page's own eventFilter watches this field and the drive box for focus leaving them.
    m_data->installEventFilter(this);
    ld->addRow(QStringLiteral("Data da geração"), m_data);
    m_drive = new QComboBox(m_painelDados);
    m_drive->setObjectName(QStringLiteral("cbDrive"));
    // The labels come from m_letras, so combo index i means m_letras[i]; verificaDrive and avancar
    // rely on that correspondence.
    m_drive->addItems(RotulosUnidades(m_letras));
    m_drive->setSizeAdjustPolicy(QComboBox::AdjustToContents);   // the folder a drive means is read whole
    // No drive starts chosen, so the user must pick one; index -1 fails verificaDrive.
    m_drive->setCurrentIndex(-1);
    m_drive->setMaximumWidth(140);
    m_drive->installEventFilter(this);
    ld->addRow(QStringLiteral("Selecione o drive"), m_drive);
    corpo()->addWidget(m_painelDados);
    m_painelDados->setVisible(!erros);

    // The writing.
    m_painelGravando = new QWidget(this);
    m_painelGravando->setObjectName(QStringLiteral("pnGravando"));
    auto *lg = new QVBoxLayout(m_painelGravando);
    lg->addWidget(new QLabel(QStringLiteral("Gravando declaração."), m_painelGravando));
    m_barra = new QProgressBar(m_painelGravando);
    m_barra->setObjectName(QStringLiteral("pbGravando"));
    lg->addWidget(m_barra);
    corpo()->addWidget(m_painelGravando);
    m_painelGravando->hide();
    corpo()->addStretch();

    // Back stays disabled on this page; with errors Next is disabled too, leaving Cancel as the
    // way out.
    botaoVoltar()->setEnabled(false);
    botaoAvancar()->setEnabled(!erros);
}

void TfmGravaDecl03::showEvent(QShowEvent *e)
{
    PaginaAssistente::showEvent(e);
    // Focus is placed only on the first showing: the date when the data panel is visible,
    // otherwise Cancel.
    if (!m_primeiraVez) return;
    m_primeiraVez = false;
    if (m_painelDados->isVisible()) m_data->setFocus();
    else botaoCancelar()->setFocus();
}

void TfmGravaDecl03::imprimeErros(bool impressora)
{
    // Report rptErros with its default parameters, sent to the printer or to the preview as
    // impressora says.
    ExecutaRelatorio(QStringLiteral("rptErros"), ParametrosPadrao(QStringLiteral("rptErros")),
                     impressora ? DestinoRelatorio::Impressora : DestinoRelatorio::Visualizacao);
}

bool TfmGravaDecl03::focoNosBotoes(std::initializer_list<const char *> nomes) const
{
    const QWidget *f = QApplication::focusWidget();
    // With no focused widget in the application nothing matches, so the field check runs.
    if (!f) return false;
    for (const char *n : nomes)
        if (f->objectName() == QLatin1String(n)) return true;
    return false;
}

bool TfmGravaDecl03::verificaData()
{
    // The slashes are removed and surrounding blanks trimmed before CriticaDataGeracao checks the
    // digits against AnoBaseAtual.
    QString digitos = m_data->text();
    digitos.remove(QLatin1Char('/'));
    digitos = digitos.trimmed();
    const QString codigo = CriticaDataGeracao(digitos, AnoBaseAtual);
    // Code "0000" accepts the date; any other code is shown as a message and focus returns to the
    // field.
    if (codigo == QLatin1String("0000")) return true;
    MostraMensagem(codigo);
    m_data->setFocus();
    return false;
}

bool TfmGravaDecl03::verificaDrive()
{
    // The index must lie within m_letras; nothing chosen (-1) shows message "0600".
    if (m_drive->currentIndex() >= 0 && m_drive->currentIndex() < m_letras.size()) return true;
    MostraMensagem(QStringLiteral("0600"));
    m_drive->setFocus();
    return false;
}

bool TfmGravaDecl03::eventFilter(QObject *o, QEvent *e)
{
    // Only focus loss is handled, and never while the writer runs.
    if (e->type() == QEvent::FocusOut && !m_gravando) {
        const auto razao = static_cast<QFocusEvent *>(e)->reason();
        // Focus taken by another window becoming active or by a popup is not treated as leaving
        // the field.
        const bool saiu = razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason;
        // Leaving for Cancel, Back, Next or a report button checks nothing here (Next checks both itself).
        const bool botoes = focoNosBotoes({"bbCancelar", "bbVoltar", "bbAvancar", "bbVisualizar", "bbErros", "bbAvisos"});
        if (saiu && !botoes) {
            // The check is queued, so its message box and refocus run after the current focus
            // change has finished rather than inside it.
            if (o == m_data) QMetaObject::invokeMethod(this, [this] { verificaData(); }, Qt::QueuedConnection);
            else if (o == m_drive && !m_drive->view()->isVisible())
                QMetaObject::invokeMethod(this, [this] { verificaDrive(); }, Qt::QueuedConnection);
        }
    }
    // Every event still goes on to the base filter.
    return PaginaAssistente::eventFilter(o, e);
}

void TfmGravaDecl03::avancar()
{
    // Next does nothing while writing is under way or when the check found errors.
    if (m_gravando || (m_estado.resultadoConsistencia & ConsistenciaErros)) return;
    // The drive is checked only after the date passes, so at most one message appears per click.
    if (!verificaData() || !verificaDrive()) return;
    OpcoesGravacao o;
    // verificaDrive has already kept the index within m_letras.
    o.unidade = m_letras.at(m_drive->currentIndex());
    o.dataGeracao = m_data->text().remove(QLatin1Char('/'));
    o.horaGeracao = HoraGeracao(relogio().agora().time());
    // A rectification writes from the work tables; otherwise the keys of the selected
    // establishments form the list to write.
    if (m_estado.retificacao) {
        o.retificacao = true;
        o.tabelasTrabalho = true;
    } else {
        o.lista = m_estado.chavesSelecionadas();
    }

    m_painelResultado->hide();
    m_painelDados->hide();
    m_painelGravando->show();
    botaoAvancar()->setEnabled(false);
    m_barra->setValue(0);
    m_gravando = true;
    int r = GravacaoComErro;
    {
        // The progress object exists only for the writer call and is destroyed before the panels
        // are restored.
        ProgressoJanela progresso(m_barra);
        r = GravaDeclaracao(o, progresso);
    }
    m_gravando = false;
    // On success the closing page opens and this method ends without restoring the date and drive.
    if (r == GravacaoConcluida) {
        TfmGravaDecl04 pagina(m_estado, this);
        abre(pagina);
        return;
    }
    // The base year used in the file name of the messages comes from the state, or from
    // AnoBaseAtual when the state's is empty.
    const QString ano = m_estado.anoBase.isEmpty() ? QString::number(AnoBaseAtual) : m_estado.anoBase;
    if (r == GravacaoInterrompida)
        informa(QStringLiteral("A gravação do arquivo \"KOVA") + ano + QStringLiteral("\" interrompida pelo usuário!"));
    else if (r == GravacaoUnidadeIndisponivel)
        informa(TextoUnidadeIndisponivel());
    else
        informa(QStringLiteral("Ocorreu um erro durante a gravação do arquivo de declaração KOVA") + ano + QLatin1Char('.'));
    // Back to the date and drive, so the user can change them and write again.
    m_painelGravando->hide();
    m_painelResultado->show();
    m_painelDados->show();
    botaoAvancar()->setEnabled(true);
    // An unavailable drive sends focus to the drive box; every other failure sends it to the date.
    if (r == GravacaoUnidadeIndisponivel) m_drive->setFocus();
    else m_data->setFocus();
}

void TfmGravaDecl03::cancelar()
{
    // While the writer runs, Cancel asks it to stop.
    if (m_gravando) {
        // The page stays open; avancar deals with whatever the writer returns once it ends.
        InterrompeGravacao();
        return;
    }
    // Outside the writing, Cancel closes the whole wizard.
    cancelaAssistente();
}

}  // namespace kova
