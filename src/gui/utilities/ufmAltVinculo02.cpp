#include "ufmAltVinculo.h"

#include "data/BancoDados.h"
#include "data/Mensagens.h"
#include "entry/RepositorioVinculo.h"
#include "platform/Interlocutor.h"
#include "rules/RegrasComuns.h"
#include "rules/TabelasReferencia.h"
#include "utilities/ugAltVinculo.h"
#include "utilities/ugManutencao.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace kova {

TfmAltVinculo02::TfmAltVinculo02(EstadoManutencao &estado, QWidget *parent)
    : PaginaAssistente(estado, "document-edit", parent), m_estado(estado)
{
    setObjectName(QStringLiteral("fmAltVinculo02"));
    corpo()->addWidget(RotuloEstabelecimento(this, estado));
    corpo()->addWidget(texto(QStringLiteral("Novo código de vínculo:")));
    m_codigos = new QComboBox(this);
    LimitaLarguraCaixa(m_codigos);
    m_codigos->setObjectName(QStringLiteral("lcVinculo"));
    TabelasReferencia &t = TabelasReferencia::atual();
    for (const QString &c : t.codigos(Referencia::TipoVinculo))
        m_codigos->addItem(c + QStringLiteral(" - ") + t.nome(Referencia::TipoVinculo, c), c);
    m_codigos->setCurrentIndex(-1);
    corpo()->addWidget(m_codigos);
    corpo()->addStretch(1);
    m_codigos->setFocus();   // the page's one field, not the buttons made before it
    botaoAvancar()->setText(QStringLiteral("&Concluir"));
    botaoCancelar()->setText(QStringLiteral("C&ancelar"));
    // A code that does not suit the registration type is refused as soon as it is chosen.
    connect(m_codigos, &QComboBox::activated, this, [this] { confere(); });
}

QString TfmAltVinculo02::codigo() const { return m_codigos->currentData().toString(); }

bool TfmAltVinculo02::confere()
{
    if (codigo().isEmpty()) return true;
    if (CriticaCodigoVinculo(codigo(), m_estado.chave.inscricao, m_estado.tipo) == kOk) return true;
    MostraMensagem(QStringLiteral("1307"));
    m_codigos->setFocus();
    return false;
}

void TfmAltVinculo02::avancar()
{
    if (!confere()) return;
    // Every link of the establishment changes at once: the user confirms it first
    // (an empty code or an establishment without links is refused without asking).
    const int vinculos = RepositorioVinculo(sessao()).ContaVinculos(m_estado.chave).vinculos;
    if (!codigo().isEmpty() && vinculos > 0
        && !confirma(QStringLiteral("Alterar o código de vínculo de todos os %1 empregados do estabelecimento para %2?")
                         .arg(vinculos)
                         .arg(m_codigos->currentText()),
                     QStringLiteral("Confirmação"), BotaoNao)) {
        m_codigos->setFocus();
        return;
    }
    const QString r = AlteraCodigoVinculo(sessao(), m_estado.chave, codigo());
    MostraResultadoManutencao(r);
    if (r != u"1305") {
        m_codigos->setFocus();
        return;
    }
    m_estado.concluido = true;
    cancelaAssistente();
}

}  // namespace kova
