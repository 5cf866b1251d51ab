/*
 * Asks which kind of registration a number is through three radio buttons, two of which map to
 * CNPJ. A click on a button sets m_tipo, every showing clears both the buttons and m_tipo, and OK
 * turns anything but "CEI" into "CNPJ".
 */
#include "ufmTipoInscricao.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kova {

TfmTipoInscricao::TfmTipoInscricao(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmTipoInscricao"));
    setWindowTitle(QStringLiteral("Tipo de Inscrição"));
    auto *l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Identifique o tipo de Inscrição declarado na quadrícula abaixo."), this));
    auto *caixa = new QGroupBox(QStringLiteral("Inscrição"), this);
    auto *lc = new QVBoxLayout(caixa);
    auto *grupo = new QButtonGroup(this);
    const char *rotulos[] = {"Inscrição no CGC", "Matrícula CEI", "Inscrição no CNPJ"};
    // The first and third labels both map to "CNPJ", so tipo() reports only two kinds.
    const char *tipos[] = {"CNPJ", "CEI", "CNPJ"};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(QString::fromUtf8(rotulos[i]), caixa);
        b->setObjectName(QStringLiteral("rbTipo") + QString::number(i));
        grupo->addButton(b, i);
        lc->addWidget(b);
        m_botoes << b;
        const QString tipo = QLatin1String(tipos[i]);
        connect(b, &QRadioButton::clicked, this, [this, tipo] { m_tipo = tipo; });
    }
    l->addWidget(caixa);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btOk"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *baixo = new QHBoxLayout;
    baixo->addStretch();
    baixo->addWidget(ok);
    l->addLayout(baixo);
}

QRadioButton *TfmTipoInscricao::botao(int i) const { return m_botoes.value(i); }

void TfmTipoInscricao::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    auto *grupo = m_botoes.first()->group();
    // An exclusive group cannot uncheck its checked button, so exclusivity is off while the
    // buttons are cleared; each showing starts with none chosen and m_tipo empty.
    grupo->setExclusive(false);
    for (QRadioButton *b : m_botoes) b->setChecked(false);
    grupo->setExclusive(true);
    m_tipo.clear();
    m_botoes.first()->setFocus();
}

void TfmTipoInscricao::accept()
{
    // OK with no choice made yields "CNPJ", so indicador() returns "1".
    if (m_tipo != u"CEI") m_tipo = QStringLiteral("CNPJ");
    QDialog::accept();
}

}  // namespace kova
