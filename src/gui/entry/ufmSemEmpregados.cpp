/*
 * A hint dialog about declaring an establishment without employees, whose check box switches it
 * off. Mostrar reads the stored switch through the responsible-person repository, and
 * MostraSeLigado shows the dialog modally only while that switch is off. Only Ok stores the check
 * box state back.
 */
#include "ufmSemEmpregados.h"

#include "data/BancoDados.h"
#include "entry/RepositorioResponsavel.h"
#include "shell/ufmPLKOVA.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

TfmSemEmpregados::TfmSemEmpregados(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmSemEmpregados"));
    setWindowTitle(QStringLiteral("PLKova") + QString::number(TfmPLKOVA::AnoBaseAtual)
                   + QStringLiteral(" - Declaração Sem Empregados"));
    auto *l = new QVBoxLayout(this);
    auto *texto = new QLabel(QStringLiteral("Existe uma forma mais rápida de você declarar seu estabelecimento \n"
                                            "sem empregados,  através da Internet usando  a opção KOVA Negativa."),
                             this);
    texto->setObjectName(QStringLiteral("lblTexto"));
    // The address is HTML-escaped before it goes into the link, and a click opens it in the
    // desktop's browser.
    auto *sitio = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(TfmPLKOVA::EnderecoSitio().toHtmlEscaped()), this);
    sitio->setObjectName(QStringLiteral("lblSitio"));
    sitio->setOpenExternalLinks(true);
    sitio->setAlignment(Qt::AlignCenter);
    m_cbNaoMostrar = new QCheckBox(QStringLiteral("Não mostrar este quadro novamente"), this);
    m_cbNaoMostrar->setObjectName(QStringLiteral("cbNaoMostrar"));
    // The box starts from the stored setting; when opened through MostraSeLigado it therefore
    // starts unchecked.
    m_cbNaoMostrar->setChecked(!Mostrar());
    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("btOk"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    l->addWidget(texto);
    l->addSpacing(8);
    l->addWidget(sitio);
    l->addSpacing(8);
    auto *baixo = new QHBoxLayout;
    baixo->addWidget(m_cbNaoMostrar);
    baixo->addStretch();
    baixo->addWidget(ok);
    l->addLayout(baixo);
}

// Each call opens a new repository on the session, so the value is read fresh every time.
bool TfmSemEmpregados::Mostrar() { return !RepositorioResponsavel(sessao()).dicasSemEmpregadosDesligadas(); }

void TfmSemEmpregados::MostraSeLigado(QWidget *parent)
{
    if (!Mostrar()) return;
    TfmSemEmpregados janela(parent);
    janela.exec();
}

void TfmSemEmpregados::accept()
{
    // Ok with the box unchecked stores the hint as switched on again; closing the window any other
    // way leaves the stored setting unchanged.
    RepositorioResponsavel(sessao()).defineDicasSemEmpregadosDesligadas(m_cbNaoMostrar->isChecked());
    QDialog::accept();
}

}  // namespace kova
