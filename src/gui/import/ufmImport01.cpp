#include "ufmImport01.h"

#include "PecasAssistentes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

TfmImport01::TfmImport01(EstadoAssistente &estado, const QString &textoAno, QWidget *parent)
    : PaginaAssistente(estado, "dialog-error", parent)
{
    setObjectName(QStringLiteral("fmImport01"));
    corpo()->addWidget(texto(QStringLiteral("A importação não poderá ser realizada. O arquivo não atende as especificações "
                                            "definidas para o ano-base.")));
    corpo()->addStretch(1);
    auto *botoes = new QHBoxLayout;
    const ParametrosRelatorio extras{{QStringLiteral("anobase"), textoAno}};
    const QString nome = QStringLiteral("rptErrosEstrutura");
    botoes->addWidget(BotaoRelatorio(this, QStringLiteral("&Visualizar"), QStringLiteral("bbVisualizar"), nome,
                                     DestinoRelatorio::Visualizacao, extras));
    botoes->addWidget(BotaoRelatorio(this, QStringLiteral("&Relatório"), QStringLiteral("bbRelatorio"), nome,
                                     DestinoRelatorio::Impressora, extras));
    botoes->addStretch(1);
    corpo()->addLayout(botoes);
    botaoVoltar()->hide();
    botaoAvancar()->hide();
    botaoCancelar()->setText(QStringLiteral("&Fechar"));
    botaoCancelar()->setDefault(true);
}

}  // namespace kova
