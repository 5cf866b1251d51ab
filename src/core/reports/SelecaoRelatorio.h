#pragma once
// What the declaration report wizard (and `kova relatorio`) chooses before a
// run: report type, order, "Total" or "Parcial", the establishments and, in
// "Parcial", the employees ticked. It fills the wizard's two lists with bound
// queries on the declaration or staging tables and turns the choice into the
// declaration query and the report's parameters.

#include "udmRaveRelatorios.h"
#include "CatalogoRelatorios.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace kova {

// Employees listed at most; more than this gives the warning below.
inline constexpr int kMaximoEmpregadosLista = 8000;
extern const QString kAvisoMuitosEmpregados;
extern const QString kSelecioneEmpresa;     // "É necessário selecionar uma empresa antes de imprimir"
extern const QString kSelecioneEmpregado;   // "É necessário selecionar um empregado antes de imprimir"
extern const QString kUmParcialPorVez;      // "Não pode imprimir mais de um estabelecimento parcial por vez."

struct LinhaEstabelecimentoRelatorio {
    EstabelecimentoEscolhido chave;
    QString texto;   // number formatted by type (18), 4 blanks, prefix, 4 blanks, name
};

struct LinhaEmpregadoRelatorio {
    EmpregadoSelecionado chave;
    QString texto;   // the sort field first, fields separated by two blanks
};

struct ListaEmpregadosRelatorio {
    QList<LinhaEmpregadoRelatorio> linhas;   // at most kMaximoEmpregadosLista + 1
    bool excedeu = false;                    // the query held more than kMaximoEmpregadosLista
};

class SelecaoRelatorio {
public:
    explicit SelecaoRelatorio(QSqlDatabase db, const QString &tabelaEstabelecimentos = QStringLiteral("BD8Emp"),
                              const QString &tabelaVinculos = QStringLiteral("BD8Vinc"), int anoBase = AnoBaseAtual);

    bool completo = true;
    OrdemDeclaracao ordem = OrdemDeclaracao::Pis;
    bool decrescente = false;
    ModoDeclaracao modo = ModoDeclaracao::Total;
    QList<EstabelecimentoEscolhido> estabelecimentos;   // ticked
    QList<EmpregadoSelecionado> empregados;             // ticked ("Parcial")

    int anoBase() const { return m_consulta.anoBase; }
    QString nomeRelatorio() const;   // "RelatorioCompleto" or "RelatorioResumido"

    // The establishments of the year, in key order.
    QList<LinhaEstabelecimentoRelatorio> listaEstabelecimentos() const;
    // The employees of one establishment in the chosen order and direction.
    ListaEmpregadosRelatorio listaEmpregados(const EstabelecimentoEscolhido &e) const;

    // The message that stops printing (nothing ticked), empty when it may run.
    QString impedimento() const;
    ConsultaDeclaracao consulta() const;
    ParametrosRelatorio parametros() const;

private:
    QSqlDatabase m_db;
    ConsultaDeclaracao m_consulta;   // tables and year
};

// Reads "PIS/ADMISSAO[/NOME]" as typed on the command line: the PIS of 11
// digits (dots allowed), the admission as ddmmyyyy (dots allowed), the name
// only needed for a PIS of zeros. False when a part is missing or malformed.
bool LeEmpregadoEscolhido(const QString &texto, EmpregadoSelecionado &e);

}  // namespace kova
