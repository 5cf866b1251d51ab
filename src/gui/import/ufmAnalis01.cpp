/*
 * Shows the analyser's results page, choosing one of three panels from the outcome code the first
 * page passed: "2" when there are no errors or warnings, "0" when there are only warnings, "1"
 * when there are errors. The first two panels let the user pick a drive and write the file again
 * with Gravar, which calls GravaDeclaracao with a progress bar and can be interrupted. The errors
 * panel keeps Gravar off and offers the error reports and a way into the import pages to correct
 * the data. m_gravando marks a write in progress so that Cancelar and closing the window interrupt
 * it.
 */
#include "ufmAnalis01.h"

#include "PecasAssistentes.h"
#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/Mensagens.h"
#include "import/EscolhaImportacao.h"
#include "output/ufmGravaDecl04.h"
#include "output/ugDriveDisquete.h"
#include "output/ugGravaDecl00.h"
#include "platform/Interlocutor.h"
#include "ufmAnalis00.h"
#include "ufmAnalisRegras.h"
#include "ufmImport00.h"
#include "ufmImport02.h"
#include "wizard/ProgressoJanela.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

namespace {

// Creates a panel with no margins and hands its layout back through the reference, so the
// constructor can fill each panel through the same variable l.
QWidget *novoPainel(QWidget *pai, const char *nome, QVBoxLayout *&l)
{
    auto *w = new QWidget(pai);
    w->setObjectName(QLatin1String(nome));
    l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    return w;
}

QComboBox *listaDrives(QWidget *pai, const char *nome)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    // Items follow the order of ListaUnidades, so an index in the box is the same index in that
    // list; avancar relies on this.
    c->addItems(RotulosUnidades(ListaUnidades()));
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);   // the folder a drive means is read whole
    // No drive is chosen at first, and avancar refuses to write until the user picks one.
    c->setCurrentIndex(-1);
    return c;
}

}  // namespace

TfmAnalis01::TfmAnalis01(EstadoAssistente &estado, const QString &desfecho, bool retificacao, QWidget *parent)
    : PaginaAssistente(estado, "system-search", parent), m_desfecho(desfecho), m_retificacao(retificacao)
{
    setObjectName(QStringLiteral("fmAnalis01"));
    const QString ano = QString::number(AnoBaseAtual);
    QVBoxLayout *l;

    m_pOk = novoPainel(this, "POk", l);
    l->addWidget(texto(QStringLiteral("Os estabelecimentos presentes no arquivo estão corretos.")));
    l->addWidget(texto(QStringLiteral("Se desejar, grave novamente o arquivo em disquete ou no drive C: para "
                                      "transmiti-lo: selecione o drive e clique em <Gravar>.")));
    l->addStretch(1);
    l->addWidget(texto(QStringLiteral("Selecione o drive:")));
    m_cbDrive = listaDrives(m_pOk, "cbDrive");
    l->addWidget(m_cbDrive);
    corpo()->addWidget(m_pOk, 1);

    m_pDist = novoPainel(this, "PDist", l);
    l->addWidget(texto(QStringLiteral("Não foram encontrados erros nos estabelecimentos presentes no arquivo.")));
    l->addWidget(texto(QStringLiteral("Foram gerados apenas AVISOS.")));
    l->addWidget(texto(QStringLiteral("Os avisos não impedem a gravação do arquivo, mas as informações apontadas "
                                      "devem ser conferidas. Clique em <Visualizar> para ver os avisos na tela ou em "
                                      "<Avisos> para imprimi-los.")));
    auto *bDist = new QHBoxLayout;
    bDist->addWidget(BotaoRelatorio(m_pDist, QStringLiteral("&Visualizar"), QStringLiteral("bbVisualizarAvisos"),
                                    QStringLiteral("rptErros"), DestinoRelatorio::Visualizacao));
    bDist->addWidget(BotaoRelatorio(m_pDist, QStringLiteral("&Avisos"), QStringLiteral("bbAvisos"),
                                    QStringLiteral("rptErros"), DestinoRelatorio::Impressora));
    bDist->addStretch(1);
    l->addLayout(bDist);
    l->addStretch(1);
    l->addWidget(texto(QStringLiteral("Selecione o drive:")));
    m_cbDriveAvisos = listaDrives(m_pDist, "cbDriveAvisos");
    l->addWidget(m_cbDriveAvisos);
    corpo()->addWidget(m_pDist, 1);

    m_pInco = novoPainel(this, "PInco", l);
    l->addWidget(texto(QStringLiteral("Os estabelecimentos presentes no arquivo possuem ERROS.")));
    l->addWidget(texto(QStringLiteral("Os erros impedem a aceitação do arquivo nos Locais destinados a recepção da KOVA.")));
    auto *bInco = new QHBoxLayout;
    bInco->addWidget(BotaoRelatorio(m_pInco, QStringLiteral("&Visualizar"), QStringLiteral("bbVisualizarErros"),
                                    QStringLiteral("rptErros"), DestinoRelatorio::Visualizacao));
    bInco->addWidget(BotaoRelatorio(m_pInco, QStringLiteral("&Erros"), QStringLiteral("bbErros"),
                                    QStringLiteral("rptErros"), DestinoRelatorio::Impressora));
    bInco->addStretch(1);
    l->addLayout(bInco);
    l->addStretch(1);
    auto *memo = texto(QStringLiteral("Observação: Caso você deseje corrigir as informações e gerar novo arquivo através "
                                      "do PLKOVA")
                       + ano + QStringLiteral(", você deve clicar no botão <Corrigir no PLKova>."));
    memo->setObjectName(QStringLiteral("mmErros"));
    l->addWidget(memo);
    m_corrigir = new QPushButton(QStringLiteral("C&orrigir no PLKova"), m_pInco);
    m_corrigir->setObjectName(QStringLiteral("bbCorrigir"));
    m_corrigir->setAutoDefault(false);
    auto *bCorrigir = new QHBoxLayout;
    bCorrigir->addWidget(m_corrigir);
    bCorrigir->addStretch(1);
    l->addLayout(bCorrigir);
    corpo()->addWidget(m_pInco, 1);

    m_barra = new QProgressBar(this);
    m_barra->setObjectName(QStringLiteral("pbGravacao"));
    m_barra->hide();
    corpo()->addWidget(m_barra);

    // For a known code, exactly one panel matches and is shown and enabled, while the others are
    // hidden and disabled so their buttons cannot be reached. Any other code leaves all three
    // hidden.
    for (QWidget *p : {m_pOk, m_pDist, m_pInco}) {
        const bool visivel = (p == m_pOk && desfecho == u"2") || (p == m_pDist && desfecho == u"0")
                             || (p == m_pInco && desfecho == u"1");
        p->setVisible(visivel);
        p->setEnabled(visivel);
    }
    botaoVoltar()->hide();
    botaoAvancar()->setText(QStringLiteral("&Gravar"));
    // Gravar stays off only for "1", where the file has errors.
    botaoAvancar()->setEnabled(desfecho != u"1");
    connect(m_corrigir, &QPushButton::clicked, this, &TfmAnalis01::corrige);
}

// Any name other than POk or PDist gives the errors panel.
QWidget *TfmAnalis01::painel(const QString &nome) const
{
    return nome == u"POk" ? m_pOk : nome == u"PDist" ? m_pDist : m_pInco;
}

// The warnings panel has its own combo box; "2" and every other code read the first one.
QComboBox *TfmAnalis01::drive() const { return m_desfecho == u"0" ? m_cbDriveAvisos : m_cbDrive; }

void TfmAnalis01::avancar()
{
    // Gravar does nothing while a write is in progress or when the outcome is errors.
    if (m_gravando || m_desfecho == u"1") return;
    QComboBox *lista = drive();
    // Without a chosen drive, stored message 0600 is shown and nothing is written.
    if (lista->currentIndex() < 0) {
        MostraMensagem(QStringLiteral("0600"));
        lista->setFocus();
        return;
    }
    const QString ano = QString::number(AnoBaseAtual);
    OpcoesGravacao o;
    // The combo index maps back into ListaUnidades; if the index falls outside that list, drive C
    // is used.
    o.unidade = ListaUnidades().value(lista->currentIndex(), QStringLiteral("C"));
    o.retificacao = m_retificacao;
    o.tabelasTrabalho = true;
    int r = GravacaoComErro;
    // Gravar is off during the write and comes back whatever the result.
    botaoAvancar()->setEnabled(false);
    m_barra->setValue(0);
    m_barra->show();
    {
        // The progress object lives only for the write. m_gravando is set around the call so that
        // Cancelar and closing reach InterrompeGravacao while the write runs.
        ProgressoJanela progresso(m_barra);
        m_gravando = true;
        r = GravaDeclaracao(o, progresso);
        m_gravando = false;
    }
    m_barra->hide();
    botaoAvancar()->setEnabled(true);
    // Results are checked in order. An interruption closes the page with reject, an unavailable
    // drive keeps the page with focus on the list, and a general error asks for another diskette
    // and keeps the page; any other result counts as success.
    if (r == GravacaoInterrompida) {
        informa(QStringLiteral("A gravação do arquivo \"KOVA") + ano + QStringLiteral("\" interrompida pelo usuário!"));
        reject();
        return;
    }
    if (r == GravacaoUnidadeIndisponivel) {
        informa(TextoUnidadeIndisponivel());
        lista->setFocus();
        return;
    }
    if (r == GravacaoComErro) {
        informa(QStringLiteral("Ocorreu um erro durante a gravação do arquivo \"KOVA") + ano
                + QStringLiteral("\".\nSubstitua o disquete e tente novamente."));
        return;
    }
    // The final page's title is the analyser's title followed by the current base year.
    estado().titulo = TfmAnalis00::Titulo() + ano;
    TfmGravaDecl04 fim(estado(), this);
    abre(fim);
    try {
        // Runs only after a successful write and the final page; any exception from it is
        // swallowed, so it cannot change the outcome already shown.
        ApagaProtocoloAnalisador(sessao());
    } catch (...) {
    }
}

void TfmAnalis01::corrige()
{
    // The rules dialog must be accepted before the import pages open; otherwise nothing happens.
    TfmAnalisRegras regras(this);
    if (regras.exec() != QDialog::Accepted) return;
    // The import's own pages, on every staged establishment of the file.
    EstadoAssistente importacao{false, TfmImport00::Titulo(QStringLiteral("Atual - Ano ") + QString::number(AnoBaseAtual))};
    TfmImport02 selecao(importacao, AnoBaseAtual, false, this);
    // Every staged establishment is selected first, and the selection page takes this page's place
    // and size.
    selecao.selecionaTodos();
    selecao.move(pos());
    selecao.resize(size());
    selecao.exec();
}

void TfmAnalis01::cancelar()
{
    // Cancelar during a write only asks the write to stop; the page stays, and avancar rejects it
    // once the interrupted result comes back.
    if (m_gravando) InterrompeGravacao();
    else cancelaAssistente();
}

void TfmAnalis01::closeEvent(QCloseEvent *e)
{
    // Closing during a write requests an interruption and keeps the window open until the write
    // returns.
    if (m_gravando) {
        InterrompeGravacao();
        e->ignore();
        return;
    }
    PaginaAssistente::closeEvent(e);
}

}  // namespace kova
