/*
 * Builds one checkable tool button per label, all in one button group, and turns each click into
 * the escolhido signal. Buttons are found again through the object name built from their label.
 */
#include "BarraLetras.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace kova {

BarraLetras::BarraLetras(QWidget *parent) : QWidget(parent), m_grupo(new QButtonGroup(this))
{
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    const char *const letras[] = {"Todos", "A", "B", "C", "D", "EF", "GH", "IJ", "KL",
                                  "M",     "N", "O", "PQ", "RS", "TU", "VW", "YZ", "X"};
    for (const char *t : letras) {
        const QString texto = QString::fromLatin1(t);
        auto *b = new QToolButton(this);
        b->setText(texto);
        // botao rebuilds this same name, "Sb" plus the label or "SbTodos", to find the button.
        b->setObjectName(texto == u"Todos" ? QStringLiteral("SbTodos") : QStringLiteral("Sb") + texto);
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(texto.size() > 2 ? 48 : 30);
        m_grupo->addButton(b);
        l->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, texto] {
            // "VW" emits "V" and "W"; a one-letter button such as "A" emits "A" and an empty
            // second letter.
            if (texto == u"Todos") Q_EMIT escolhido({}, {});
            else Q_EMIT escolhido(texto.left(1), texto.mid(1, 1));
        });
    }
    l->addStretch();
    // setChecked does not emit clicked, so the starting state sends no signal.
    todos();
}

void BarraLetras::todos() { botao(QStringLiteral("Todos"))->setChecked(true); }

QToolButton *BarraLetras::botao(const QString &letras) const
{
    return findChild<QToolButton *>(letras == u"Todos" ? QStringLiteral("SbTodos") : QStringLiteral("Sb") + letras);
}

}  // namespace kova
