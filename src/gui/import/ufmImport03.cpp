#include "ufmImport03.h"

#include "PecasAssistentes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

TfmImport03::TfmImport03(EstadoAssistente &estado, int anoImportacao, QWidget *parent)
    : PaginaAssistente(estado, "document-import", parent)
{
    setObjectName(QStringLiteral("fmImport03"));
    corpo()->addWidget(texto(QStringLiteral("Os estabelecimentos selecionados foram importados.\n\n"
                                            "Clique em <Visualizar> para ver na tela ou em <Relatório> para imprimir "
                                            "o relatório de contabilização da importação.")));
    corpo()->addStretch(1);
    auto *botoes = new QHBoxLayout;
    const ParametrosRelatorio extras{{QStringLiteral("anobase"), QString::number(anoImportacao)}};
    const QString nome = QStringLiteral("rptImportacao");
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
