/*
 * Modal dialog that only states the transfer rules. A destination that does not exist yet is
 * created with the given number and prefix and receives the chosen employees without the origin's
 * registration data, while an existing destination means nothing is copied or moved. It is opened
 * by the introduction page's Regras button and closed with Ok.
 */
#include "ufmCopEstab.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

TfmCopEstabRegras::TfmCopEstabRegras(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmCopEstabRegras"));
    setWindowTitle(QStringLiteral("Regras para transferência de empregados"));
    auto *l = new QVBoxLayout(this);
    auto *t = new QLabel(
        QStringLiteral("Quando a inscrição e o prefixo de destino não existem na base, o estabelecimento de destino é "
                       "criado com essa inscrição e esse prefixo, sem copiar os dados cadastrais do estabelecimento de "
                       "origem, e recebe todos os empregados escolhidos.\n\n"
                       "Quando o estabelecimento de destino já existe, nada é copiado nem transferido.\n\n"
                       "Complete depois os dados cadastrais do novo estabelecimento na opção Declaração - Abrir."),
        this);
    t->setWordWrap(true);
    l->addWidget(t);
    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("btOk"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    l->addWidget(ok, 0, Qt::AlignRight);
    resize(460, 240);
}

}  // namespace kova
