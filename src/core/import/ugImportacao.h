#pragma once
// Import of staged establishments (Te8emp / Te8vinc, filled by the structure
// analysis of a declaration file) into BD8Emp and BD8Vinc of the base year the
// program serves, with the per-establishment summary kept in TE8Imp.

#include "data/EstabelecimentoEscolhido.h"
#include "platform/Progresso.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace kova {

// Message numbers of the import (texts in TB8MSG).
inline const QString kMsgNenhumSelecionado = QStringLiteral("1301");
inline const QString kMsgNegativaExistente = QStringLiteral("1501");
inline const QString kMsgNegativaSubstituida = QStringLiteral("1502");
inline const QString kMsgDesligadoAnoAnterior = QStringLiteral("1504");
inline const QString kMsgNovoPrefixo = QStringLiteral("1505");

// Texts of the selection list.
inline const QString kTextoPrefixoNaoImportavel =
    QStringLiteral("Este estabelecimento não poderá ser importado. Verifique Prefixo.");
inline const QString kTextoPrefixoInvalidoTodos =
    QStringLiteral("Prefixo Inválido. Estabelecimento não poderá ser importado.");

// The distinct message numbers met during one import, numbered from 1 in the
// order they were first met.
class NumeracaoMensagens {
public:
    // The number of `mensagem`, registering it when it is new.
    int numero(const QString &mensagem);
    const QStringList &mensagens() const { return m_mensagens; }
    void limpa() { m_mensagens.clear(); }

private:
    QStringList m_mensagens;
};

// The prefix that follows `prefixo` when a new one is sought: the second
// character runs 0-9 then A-Z, after Z it returns to 0 and the first
// character advances the same way ("GZ" -> "H0", "ZZ" -> "00").
QString ProximoPrefixo(const QString &prefixo);
inline const QString kPrimeiroPrefixoNovo = QStringLiteral("G0");

// A staged prefix can be chosen only when it has two non-blank characters.
bool PrefixoSelecionavel(const QString &prefixo);

// One establishment of the staging table, as the selection list shows it.
struct EstabelecimentoPreparado {
    QString inscricao;      // 14 characters
    QString prefixo;
    QString nome;
    QString tipoInscricao;
    QString vinculos;       // links declared in the file
};

// The staged establishments of `anoImportacao`, in the file's order.
QList<EstabelecimentoPreparado> EstabelecimentosPreparados(QSqlDatabase db, int anoImportacao);


// One row of TE8Imp, plus what the summary needs besides.
struct ResumoImportacao {
    enum Desfecho { Pendente, Importado, Recusado, NadaImportado };

    QString anBase;           // target year
    QString inscricao;
    QString prefixo;          // the new prefix when one was assigned
    QString prefixoArquivo;   // the prefix declared in the file
    QString cgcVinculado;
    QString tipoInscricao;
    QString nome;
    int declarados = 0;       // NuVinculosEstabelecimento of the file
    int desligados = 0;
    int duplicados = 0;
    int importados = 0;
    QString coImp;            // empty when none
    int seq = 0;              // number of coImp in the import's message list; 0 when none
    Desfecho desfecho = Pendente;
};

class TImportacao {
public:
    // `anoImportacao`: the base year of the staged file (the target year or
    // the year before it); `anoAlvo`: the base year every stored row receives.
    TImportacao(QSqlDatabase db, int anoImportacao, int anoAlvo);

    bool anoAnterior() const { return m_anoImportacao + 1 == m_anoAlvo; }

    // Creates TE8Imp anew and prepares one summary row per chosen establishment
    // found among the staged ones (import year, number, prefix). Returns the
    // chosen ones that are not staged.
    QList<EstabelecimentoEscolhido> Seleciona(const QList<EstabelecimentoEscolhido> &escolhidos);

    // Merges every selected establishment with its links, each in one
    // transaction that also writes its TE8Imp row. False, with nothing
    // changed, when another desk holds one of the establishments (the user is
    // told which, through the message seam).
    [[nodiscard]] bool Importa(Progresso &progresso = semProgresso());

    const QList<ResumoImportacao> &resumo() const { return m_resumo; }
    NumeracaoMensagens &numeracao() { return m_numeracao; }
    const NumeracaoMensagens &numeracao() const { return m_numeracao; }

private:
    class Execucao;

    QSqlDatabase m_db;
    int m_anoImportacao;
    int m_anoAlvo;
    QList<ResumoImportacao> m_resumo;
    NumeracaoMensagens m_numeracao;
};

}  // namespace kova
