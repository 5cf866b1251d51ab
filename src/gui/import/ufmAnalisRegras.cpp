/*
 * Modal dialog that explains how the correcting import treats establishments already in the base
 * and new ones. It ends the dialog as accepted from "C&onfirma" or as rejected from "&Cancelar",
 * for whoever runs it.
 */
#include "ufmAnalisRegras.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

TfmAnalisRegras::TfmAnalisRegras(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmAnalisRegras"));
    setWindowTitle(QStringLiteral("Acertando o arquivo através do PLKOVA"));
    setModal(true);
    auto *l = new QVBoxLayout(this);
    auto *memo = new QLabel(
        QStringLiteral("Para acertar as informações que estão no arquivo o programa irá importar todos os estabelecimentos "
                       "para a base do sistema.\n\n"
                       "Um estabelecimento que já existir na base mantém os seus dados de empregador e recebe apenas "
                       "os empregados que ainda não possui; um estabelecimento novo é importado por inteiro.\n\n"
                       "Depois da importação, corrija as informações, verifique as inconsistências e grave o "
                       "disquete novamente."),
        this);
    memo->setWordWrap(true);
    // Plain text, so the message is never read as rich text, and the blank lines between
    // paragraphs are kept.
    memo->setTextFormat(Qt::PlainText);
    // The explanation takes stretch 1, so extra height goes to the text while the buttons stay at
    // the bottom, pushed right by the stretch before them.
    l->addWidget(memo, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    auto *confirma = new QPushButton(QStringLiteral("C&onfirma"), this);
    confirma->setObjectName(QStringLiteral("bbConfirma"));
    // Default button, so Enter confirms unless another button has focus.
    confirma->setDefault(true);
    auto *cancela = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancela->setObjectName(QStringLiteral("bbCancelar"));
    botoes->addWidget(confirma);
    botoes->addWidget(cancela);
    l->addLayout(botoes);
    // accept and reject end the dialog's exec with the matching result code.
    connect(confirma, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancela, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 300);
}

}  // namespace kova
