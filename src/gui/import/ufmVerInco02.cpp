/*
 * Outcome page of the verification wizard. It builds three panels and shows only the one matching
 * desfecho: "1" for errors, "2" for warnings only, "3" for neither. The error and warning panels
 * carry buttons that send the same error report to the preview or the printer. Only the Fechar
 * button remains.
 */
#include "ufmVerInco02.h"

#include "PecasAssistentes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

TfmVerInco02::TfmVerInco02(EstadoAssistente &estado, const QString &desfecho, QWidget *parent)
    : PaginaAssistente(estado, "checkbox", parent)
{
    setObjectName(QStringLiteral("fmVerInco02"));
    // Builds one panel from its texts and adds it to the body with stretch 1. When imprimir is not
    // empty, it also adds Visualizar and a print button named objeto, both for rptErros.
    auto painel = [this](const char *nome, const QStringList &textos, const QString &imprimir, const char *objeto) {
        auto *w = new QWidget(this);
        w->setObjectName(QLatin1String(nome));
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        for (const QString &t : textos) l->addWidget(texto(t));
        if (!imprimir.isEmpty()) {
            auto *b = new QHBoxLayout;
            const QString nomeRel = QStringLiteral("rptErros");
            b->addWidget(BotaoRelatorio(w, QStringLiteral("&Visualizar"), QStringLiteral("bbVisualizar"), nomeRel,
                                        DestinoRelatorio::Visualizacao));
            b->addWidget(BotaoRelatorio(w, imprimir, QLatin1String(objeto), nomeRel, DestinoRelatorio::Impressora));
            b->addStretch(1);
            l->addLayout(b);
        }
        l->addStretch(1);
        corpo()->addWidget(w, 1);
        return w;
    };
    m_pInco = painel("PInco",
                     {QStringLiteral("Houveram erros nas declarações selecionadas."),
                      QStringLiteral("Clique em <Visualizar> para ver o relatório na tela ou em <Erros> para imprimi-lo. "
                                     "Corrija as informações através da opção de abertura de declaração.")},
                     QStringLiteral("&Erros"), "bbErros");
    m_pDist = painel("PDist",
                     {QStringLiteral("Não foram encontrados erros nas declarações selecionadas, foram gerados apenas "
                                     "AVISOS."),
                      QStringLiteral("Os avisos não impedem a gravação da declaração. Clique em <Visualizar> para ver o "
                                     "relatório na tela ou em <Avisos> para imprimi-lo.")},
                     QStringLiteral("&Avisos"), "bbAvisos");
    m_pOk = painel("POk", {QStringLiteral("As declarações selecionadas não apresentaram erros ou avisos.")}, {}, nullptr);
    // Any other desfecho value leaves all three panels hidden.
    m_pInco->setVisible(desfecho == u"1");
    m_pDist->setVisible(desfecho == u"2");
    m_pOk->setVisible(desfecho == u"3");
    botaoVoltar()->hide();
    botaoAvancar()->hide();
    botaoCancelar()->setText(QStringLiteral("&Fechar"));
    botaoCancelar()->setDefault(true);
}

QWidget *TfmVerInco02::painel(const QString &nome) const
{
    // Any name other than PInco or PDist, including an unknown one, gives the POk panel.
    return nome == u"PInco" ? m_pInco : nome == u"PDist" ? m_pDist : m_pOk;
}

}  // namespace kova
