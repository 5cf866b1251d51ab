#include "ufmTb8Deficiente.h"

#include "data/BancoDados.h"

#include <QLineEdit>

namespace kova {

void TfmTb8Deficiente::aplicaEscolha(const QString &trecho)
{
    TfmSeletorReferencia::aplicaEscolha(trecho);
    // A code missing from the table leaves the description as it was.
    if (!m_edTxDeficiente) return;
    if (const auto nome = NomeReferencia(sessao(), descricao(), trecho.trimmed())) m_edTxDeficiente->setText(*nome);
}

}  // namespace kova
