/*
 * Dialog of start-up tips with a "Não mostrar este quadro novamente" box. Each time it is shown,
 * it loads the stored preference from the session and centres itself on the primary screen. Only
 * the Ok button writes the box's state back before closing.
 */
#include "ufmInicioRegras.h"

#include "comum/Icones.h"
#include "data/BancoDados.h"
#include "shell/ugPrincipal.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kova {

namespace {
// Plain-text tips; the string is UTF-8, so it is decoded with fromUtf8 when placed in the
// read-only editor.
const char *const kDicas =
    "Grave a declaração no disco rígido (unidade C:) além do disquete: a cópia no disco fica na pasta "
    "Transmite do programa e pode ser transmitida ou regravada sem digitar tudo de novo.\n\n"
    "Depois de gravar, envie a declaração pelo programa de transmissão (menu Declaração, "
    "Transmitir Declaração). Guarde o recibo de entrega gerado pela transmissão e imprima o protocolo "
    "(menu Declaração, Imprimir, Protocolo de Transmissão).\n\n"
    "Em qualquer janela, a tecla F1 abre a ajuda do campo em que o cursor está.\n\n"
    "Faça uma cópia de segurança das declarações regularmente (menu Utilitários, Cópia de Segurança, "
    "Gravar) e guarde-a fora do computador.";
}

TfmInicioRegras::TfmInicioRegras(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmInicioRegras"));
    setWindowTitle(QStringLiteral("PLKova - Informações úteis"));

    auto *icone = new QLabel(this);
    icone->setPixmap(Icone("dialog-information").pixmap(48, 48));
    icone->setAlignment(Qt::AlignTop);
    m_meDicas = new QPlainTextEdit(this);
    m_meDicas->setObjectName(QStringLiteral("meDicas"));
    m_meDicas->setReadOnly(true);
    m_meDicas->setPlainText(QString::fromUtf8(kDicas));
    m_cbDicas = new QCheckBox(QStringLiteral("Não mostrar este quadro novamente"), this);
    m_cbDicas->setObjectName(QStringLiteral("cbDicas"));
    auto *botoes = new QDialogButtonBox(this);
    QPushButton *ok = botoes->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("bbOk"));
    // As the default button, Ok is what Enter presses, so Enter also saves the preference through
    // bbOkClick.
    ok->setDefault(true);
    // Connected to clicked rather than to the box's accepted signal, so closing goes only through
    // bbOkClick.
    connect(ok, &QPushButton::clicked, this, &TfmInicioRegras::bbOkClick);

    auto *topo = new QHBoxLayout;
    topo->addWidget(icone);
    topo->addWidget(m_meDicas, 1);
    auto *layout = new QVBoxLayout(this);
    // Stretch 1 gives the tips area all extra height when the dialog is resized.
    layout->addLayout(topo, 1);
    auto *base = new QHBoxLayout;
    base->addWidget(m_cbDicas);
    base->addStretch();
    base->addWidget(botoes);
    layout->addLayout(base);
    resize(520, 300);
}

void TfmInicioRegras::showEvent(QShowEvent *e)
{
    // The preference is re-read on every show, because the dialog is kept and shown again for the
    // whole run.
    m_cbDicas->setChecked(InDicas(sessao()));
    // Centred within the primary screen's available area, which excludes panels; without a screen
    // the dialog stays where it is.
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    QDialog::showEvent(e);
}

void TfmInicioRegras::bbOkClick()
{
    // Only Ok saves the checkbox; Escape or the title bar's close button rejects the dialog and
    // writes nothing.
    GravaInDicas(sessao(), m_cbDicas->isChecked());
    accept();
}

}  // namespace kova
