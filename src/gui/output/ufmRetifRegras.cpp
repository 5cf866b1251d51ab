/*
 * Shows the rectification rules as fixed plain text, with one centred Ok button that accepts the
 * dialog.
 */
#include "ufmRetifRegras.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

TfmRetifRegras::TfmRetifRegras(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmRetifRegras"));
    setWindowTitle(QStringLiteral("Retificação da Declaração"));
    // Each entry becomes one displayed line once joined with newlines below. The empty QString
    // entries become blank lines between paragraphs. Trailing spaces in some rows stay as they
    // are, since the text is plain.
    const QStringList linhas = {
        QStringLiteral("A Retificação da Declaração trata exclusivamente da correção das informações  "),
        QStringLiteral("referentes aos empregados/servidores entregues anteriormente pelo  empregador "),
        QStringLiteral("( prioritariamente salariais )."),
        QStringLiteral("O empregador poderá retificar um, mais de um ou todos os empregados/servidores"),
        QStringLiteral(" de um estabelecimento."),
        QString(),
        QStringLiteral("Atenção !"),
        QStringLiteral("A correção das informações já deve ter sido concluída através da opção "),
        QStringLiteral("Declaração - Abrir ..."),
        QString(),
        QStringLiteral("Caso você tenha empregados/servidores para retificar em mais de um "),
        QStringLiteral("estabelecimento, poderão ser enviados no mesmo arquivo (arquivo KOVA - "),
        QStringLiteral("Retificação), identificando para cada estabelecimento quais os "),
        QStringLiteral("empregados/ servidores que deverão ser reenviados para correção das informações "),
        QStringLiteral("na base da KOVA."),
    };
    auto *l = new QVBoxLayout(this);
    auto *texto = new QLabel(linhas.join(QLatin1Char('\n')), this);
    texto->setObjectName(QStringLiteral("lbRegras"));
    // Plain text keeps the label from reading the text as rich text, so the only line breaks are
    // the joined newlines.
    texto->setTextFormat(Qt::PlainText);
    l->addWidget(texto);
    auto *botoes = new QHBoxLayout;
    // Stretches on both sides of the single button keep it centred under the text.
    botoes->addStretch();
    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("bbOk"));
    // As the default button, Ok takes Enter and accepts the dialog through the connection below.
    ok->setDefault(true);
    botoes->addWidget(ok);
    botoes->addStretch();
    l->addLayout(botoes);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace kova
