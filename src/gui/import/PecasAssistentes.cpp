/*
 * Builds the pieces the wizard pages share. One is a file-choice row whose Localizar button opens
 * a dialog through the replaceable abreDialogo function and remembers the folder of the file
 * chosen. The others are report buttons that run a named report with the program's default
 * parameters. PaginaFinalComRelatorio puts two such buttons on a page and turns it into a closing
 * page.
 */
#include "PecasAssistentes.h"

#include "output/ugDriveDisquete.h"
#include "platform/Configuracao.h"
#include "wizard/PaginaAssistente.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

EscolhaArquivo::EscolhaArquivo(const QString &tituloDialogo, const QString &filtros, QWidget *parent)
    : QWidget(parent), m_titulo(tituloDialogo), m_filtros(filtros)
{
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    m_arquivo = new QLineEdit(this);
    m_arquivo->setObjectName(QStringLiteral("arquivo"));
    m_localizar = new QPushButton(QStringLiteral("&Localizar"), this);
    m_localizar->setObjectName(QStringLiteral("bbLocalizar"));
    // Not auto-default, so that while the button has focus Enter does not go to it in place of the
    // page's default button.
    m_localizar->setAutoDefault(false);
    l->addWidget(m_arquivo, 1);
    l->addWidget(m_localizar);
    connect(m_arquivo, &QLineEdit::textChanged, this, &EscolhaArquivo::alterado);
    connect(m_localizar, &QPushButton::clicked, this, &EscolhaArquivo::localiza);
    // The default dialog is Qt's own widget dialog, not the native one, and it accepts only an
    // existing file. A cancel or an empty selection gives the empty string, which localiza treats
    // as no choice.
    abreDialogo = [this](const QString &pasta, const QStringList &filtros) -> QString {
        QFileDialog dialogo(window(), m_titulo, pasta);
        dialogo.setObjectName(QStringLiteral("dlgAbrir"));
        dialogo.setOption(QFileDialog::DontUseNativeDialog);
        dialogo.setFileMode(QFileDialog::ExistingFile);
        dialogo.setNameFilters(filtros);
        if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
        return dialogo.selectedFiles().first();
    };
}

// Trimmed, so a path typed with stray spaces still names the file; an empty edit gives an empty
// path.
QString EscolhaArquivo::caminho() const { return m_arquivo->text().trimmed(); }

QString EscolhaArquivo::pastaInicial()
{
    if (const QString ultima = Configuracao::atual().ultimaPasta(kPastaImportacao); !ultima.isEmpty()) return ultima;
    if (ListaUnidades().contains(QStringLiteral("A")) && UnidadePronta(QStringLiteral("A")))
        return PastaUnidade(QStringLiteral("A"));
    return QDir::homePath();
}

void EscolhaArquivo::localiza()
{
    // The filter string is split on ";;" into the list the dialog takes; for example,
    // kFiltrosImportacao gives three filters, and the first is selected.
    const QString escolhido = abreDialogo(pastaInicial(), m_filtros.split(QStringLiteral(";;")));
    if (escolhido.isEmpty()) return;
    // Stores the folder, not the file, so the next dialog opened by any of these pages starts
    // there.
    Configuracao::atual().defineUltimaPasta(kPastaImportacao, QFileInfo(escolhido).absolutePath());
    // Native separators make the path read the way the platform writes it. Setting the text also
    // emits alterado through textChanged.
    m_arquivo->setText(QDir::toNativeSeparators(escolhido));
    m_arquivo->setFocus();
}

QPushButton *BotaoRelatorio(QWidget *pai, const QString &texto, const QString &objeto, const QString &nome,
                            DestinoRelatorio destino, const ParametrosRelatorio &extras)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(objeto);
    b->setAutoDefault(false);
    // The lambda captures copies of the name, destination and extras, so it does not depend on the
    // caller's arguments. Using b as the context object ends the connection when the button is
    // destroyed.
    QObject::connect(b, &QPushButton::clicked, b, [b, nome, destino, extras] {
        ParametrosRelatorio p = ParametrosPadrao(nome);
        p.insert(extras);
        // The button is disabled around the run, so a second click cannot start the same report
        // while ExecutaRelatorio is still running.
        b->setEnabled(false);
        ExecutaRelatorio(nome, p, destino);
        b->setEnabled(true);
    });
    return b;
}

void PaginaFinalComRelatorio(PaginaAssistente *pagina, const QString &nome, const ParametrosRelatorio &extras)
{
    pagina->corpo()->addStretch(1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BotaoRelatorio(pagina, QStringLiteral("&Visualizar"), QStringLiteral("bbVisualizar"), nome,
                                     DestinoRelatorio::Visualizacao, extras));
    botoes->addWidget(BotaoRelatorio(pagina, QStringLiteral("&Relatório"), QStringLiteral("bbRelatorio"), nome,
                                     DestinoRelatorio::Impressora, extras));
    botoes->addStretch(1);
    pagina->corpo()->addLayout(botoes);
    // With Voltar and Avançar hidden, and Cancelar renamed Fechar and made the default, closing is
    // the page's only way on; Enter closes it.
    pagina->botaoVoltar()->hide();
    pagina->botaoAvancar()->hide();
    pagina->botaoCancelar()->setText(QStringLiteral("&Fechar"));
    pagina->botaoCancelar()->setDefault(true);
}

}  // namespace kova
