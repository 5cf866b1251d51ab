#pragma once
// Rectification: the user's choice of establishments and links to send again,
// and its copy into the work tables Te8resp, Te8emp and Te8vinc, which the
// writer then writes as one rectification declaration.

#include <QList>
#include <QString>

namespace kova {

struct VinculoEscolhido {
    QString pis;        // 11
    QString admissao;   // ddmmaaaa
    QString nome;       // only when the PIS/PASEP is all zeros
    int indice = -1;    // line of the links list
};

struct EstabelecimentoEscolha {
    int indice = -1;
    QString anBase, inscricao, prefixo;
    bool temVinculos = false;   // InKovaNegEstabelecimento = "0"
    bool escolhido = false;
    QList<VinculoEscolhido> vinculos;   // in the order chosen
};

struct EscolhaRetificacao {
    QList<EstabelecimentoEscolha> estabelecimentos;   // in the order of the list
    int atual = -1;                                   // the one whose links are shown

    // One entry per establishment of the base year, in key order.
    static EscolhaRetificacao carrega(const QString &anoBase);
    // Appends or removes the link of line `indice` of the current establishment.
    void marcaVinculo(const VinculoEscolhido &v, bool marcado);
    int quantidadeEscolhidos() const;
};

// Creates Te8resp, Te8emp and Te8vinc afresh from BD8Resp, BD8Emp and BD8Vinc
// with their indexes. On failure: the error "Erro na inicialização dos arquivos
// para gravação de declaração." and false.
bool CriaTabelasRetificacao();

// Fills the work tables from the choice: the responsible person, the chosen
// establishments and only their chosen links. "1925" when a chosen row is no
// longer stored, "1926" when two copies meet the same key; false then.
bool PreparaRetificacao(const EscolhaRetificacao &escolha);

// Discards the choice.
void LiberaSelecao(EscolhaRetificacao &escolha);

}  // namespace kova
