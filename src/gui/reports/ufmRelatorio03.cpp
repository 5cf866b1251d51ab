/*
 * Opening page of the print wizard. Choosing the transmission protocol only raises
 * estado.imprimeProtocolo and closes the dialog as accepted. Choosing the declaration continues to
 * TfmRelatorio02, with its back button shown.
 */
#include "ufmRelatorio03.h"
#include "ufmRelatorio02.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kova {

TfmRelatorio03::TfmRelatorio03(EstadoRelatorio &estado, QWidget *parent)
    : PaginaAssistente(estado.assistente, "document-print", parent), m_estado(estado)
{
    setObjectName(QStringLiteral("fmRelatorio03"));
    setWindowTitle(QStringLiteral("Assistente de Impressão"));
    corpo()->addWidget(texto(QStringLiteral("Escolha o que deseja imprimir:")));
    m_declaracao = new QRadioButton(QStringLiteral("Imprimir a Declaração"), this);
    m_declaracao->setObjectName(QStringLiteral("rbDeclaracao"));
    m_protocolo = new QRadioButton(QStringLiteral("Imprimir o Protocolo de Transmissão"), this);
    m_protocolo->setObjectName(QStringLiteral("rbProtocolo"));
    m_declaracao->setChecked(true);
    corpo()->addWidget(m_declaracao);
    corpo()->addWidget(m_protocolo);
    corpo()->addStretch(1);
    // This is the first page, so going back is disabled.
    botaoVoltar()->setEnabled(false);
}

void TfmRelatorio03::avancar()
{
    // The protocol branch opens no further page and leaves selecao untouched.
    if (m_protocolo->isChecked()) {
        // The protocol is printed by the transmission window, opened when this wizard has closed.
        m_estado.imprimeProtocolo = true;
        accept();
        return;
    }
    // true makes TfmRelatorio02 show "< &Voltar", since this page precedes it.
    TfmRelatorio02 proxima(m_estado, true, this);
    abre(proxima);
}

}  // namespace kova
