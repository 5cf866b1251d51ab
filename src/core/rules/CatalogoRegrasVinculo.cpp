// The link rules in the catalogue of rules by name ("kova regra CriticaPis 12345678919").
#include "CatalogoRegras.h"
#include "RegrasVinculo.h"

namespace kova {

// Appends the link rules after the common and catalogue groups, so they come last in catalogue
// order and lose to an earlier entry of the same name in regraExposta. Entries made with
// expoeComTabelas are flagged as needing the session's tables; entries made with expoe are flagged
// as not needing them.
void acrescentaRegrasVinculo(std::vector<RegraExposta> &v)
{
    using S = const QString &;
    // A one-item default list: each entry that gets it takes its last parameter, the base year,
    // from AnoBaseAtual when the caller omits it, so it accepts one argument fewer than it
    // declares.
    const QStringList anoBase = {QString::number(AnoBaseAtual)};
    // Worker identification.
    v.push_back(expoe("CriticaPis", &CriticaPis));
    // Two text parameters, both required, and flagged as reading tables.
    v.push_back(expoeComTabelas("CriticaNomeEmpregado", +[](S nome, S pis) {
        // The call receives a local copy instead of the argument itself; the entry answers with
        // the call's result only, so any change made to n is never printed.
        QString n = nome;
        return CriticaNomeEmpregado(n, pis);
    }));
    v.push_back(expoe("CriticaCpf", &CriticaCpf));
    v.push_back(expoe("CriticaCtpsNumerica", &CriticaCtpsNumerica));
    v.push_back(expoe("CriticaCtpsObrigatoria", &CriticaCtpsObrigatoria));
    v.push_back(expoe("CriticaCtpsCpf", &CriticaCtpsCpf));
    v.push_back(expoe("CriticaSerieCtpsTexto", &CriticaSerieCtpsTexto));
    v.push_back(expoe("CriticaCtpsSerie", &CriticaCtpsSerie));
    v.push_back(expoe("CriticaSerieCtps", &CriticaSerieCtps));
    // Personal data.
    v.push_back(expoe("CriticaDataNascimento", &CriticaDataNascimento));
    v.push_back(expoe("CriticaIdadeAnoBase", &CriticaIdadeAnoBase));
    v.push_back(expoeComTabelas("CriticaNacionalidade", &CriticaNacionalidade));
    v.push_back(expoe("CriticaAnoChegada", &CriticaAnoChegada));
    v.push_back(expoe("CriticaChegadaNacionalidade", &CriticaChegadaNacionalidade));
    v.push_back(expoe("CriticaChegadaAnoBase", &CriticaChegadaAnoBase));
    v.push_back(expoe("CriticaChegadaNascimento", &CriticaChegadaNascimento));
    v.push_back(expoeComTabelas("CriticaInstrucao", &CriticaInstrucao));
    v.push_back(expoeComTabelas("CriticaRacaCor", &CriticaRacaCor));
    v.push_back(expoe("CriticaSexo", &CriticaSexo));
    v.push_back(expoe("CriticaIndicadorDeficiencia", &CriticaIndicadorDeficiencia));
    v.push_back(expoeComTabelas("CriticaTipoDeficiencia", &CriticaTipoDeficiencia));
    v.push_back(expoe("CriticaIndicadorAlvara", &CriticaIndicadorAlvara));
    v.push_back(expoe("CriticaAlvara", &CriticaAlvara));
    // Contract.
    v.push_back(expoe("CriticaDataAdmissao", &CriticaDataAdmissao));
    v.push_back(expoe("CriticaAdmissaoAnoBase", &CriticaAdmissaoAnoBase));
    v.push_back(expoe("CriticaAdmissaoEncerramento", &CriticaAdmissaoEncerramento));
    v.push_back(expoe("CriticaAdmissaoChegada", &CriticaAdmissaoChegada));
    v.push_back(expoe("CriticaIdadeAdmissao", &CriticaIdadeAdmissao));
    v.push_back(expoeComTabelas("CriticaTipoAdmissao", &CriticaTipoAdmissao));
    v.push_back(expoeComTabelas("CriticaVinculo", &CriticaVinculo));
    // The last parameter defaults to "0000"; when it is given explicitly, the entry takes one
    // argument more.
    v.push_back(expoe("CriticaVinculoTipoInscricao", &CriticaVinculoTipoInscricao, {QStringLiteral("0000")}));
    v.push_back(expoe("CriticaVinculoPis", &CriticaVinculoPis));
    v.push_back(expoe("CriticaVinculoCnae", &CriticaVinculoCnae));
    v.push_back(expoe("CriticaVinculoNatureza", &CriticaVinculoNatureza));
    v.push_back(expoe("CriticaIdadeVinculo", &CriticaIdadeVinculo));
    v.push_back(expoe("CriticaSalarioContratual", &CriticaSalarioContratual));
    v.push_back(expoeComTabelas("CriticaTipoSalario", &CriticaTipoSalario));
    v.push_back(expoe("CriticaSalarioMinimo", &CriticaSalarioMinimo));
    v.push_back(expoe("CriticaSalarioZero", &CriticaSalarioZero));
    v.push_back(expoe("CriticaHorasSemanais", &CriticaHorasSemanais));
    v.push_back(expoeComTabelas("CriticaCbo", &CriticaCbo));
    v.push_back(expoeComTabelas("CriticaCboInstrucao", &CriticaCboInstrucao));
    v.push_back(expoeComTabelas("CriticaMunicipioTrabalho", &CriticaMunicipioTrabalho));
    // Dismissal and rescission values.
    v.push_back(expoeComTabelas("CriticaCausaDesligamento", &CriticaCausaDesligamento));
    v.push_back(expoe("CriticaDataDesligamento", &CriticaDataDesligamento));
    v.push_back(expoe("CriticaDesligamentoCausa", &CriticaDesligamentoCausa));
    v.push_back(expoe("CriticaDesligamentoAntesAdmissaoMes", &CriticaDesligamentoAntesAdmissaoMes));
    v.push_back(expoe("CriticaDesligamentoAposEncerramento", &CriticaDesligamentoAposEncerramento));
    v.push_back(expoe("CriticaCausaEncerramento", &CriticaCausaEncerramento));
    v.push_back(expoe("CriticaAvisoPrevio", &CriticaAvisoPrevio));
    v.push_back(expoe("CriticaValorAvisoPrevio", &CriticaValorAvisoPrevio));
    v.push_back(expoe("CriticaVerbaSemDesligamento", &CriticaVerbaSemDesligamento));
    v.push_back(expoe("CriticaValorRescisorio", &CriticaValorRescisorio));
    v.push_back(expoe("CriticaQuantidadeCompetencias", &CriticaQuantidadeCompetencias));
    v.push_back(expoe("CriticaBancoHoras", &CriticaBancoHoras));
    v.push_back(expoe("CriticaDissidio", &CriticaDissidio));
    v.push_back(expoe("CriticaGratificacoes", &CriticaGratificacoes));
    // Leaves.
    v.push_back(expoe("CriticaMotivoAfastamento", &CriticaMotivoAfastamento));
    v.push_back(expoe("CriticaDataAfastamento", &CriticaDataAfastamento));
    v.push_back(expoe("CriticaAfastamentoMotivo", &CriticaAfastamentoMotivo));
    v.push_back(expoe("CriticaPeriodoAfastamento", &CriticaPeriodoAfastamento));
    v.push_back(expoe("CriticaAfastamentoAntesAdmissao", &CriticaAfastamentoAntesAdmissao));
    v.push_back(expoe("CriticaAfastamentoAposDesligamento", &CriticaAfastamentoAposDesligamento));
    v.push_back(expoe("CriticaAfastamentoSemFim", &CriticaAfastamentoSemFim));
    v.push_back(expoe("CriticaDiasAfastamento", &CriticaDiasAfastamento));
    v.push_back(expoe("CriticaQuantidadeDiasAfastamento", &CriticaQuantidadeDiasAfastamento));
    // Thirteenth salary.
    v.push_back(expoe("CriticaMesAdiantamento13", &CriticaMesAdiantamento13));
    v.push_back(expoe("CriticaValorAdiantamento13", &CriticaValorAdiantamento13));
    v.push_back(expoe("CriticaMesParcelaFinal13Valida", &CriticaMesParcelaFinal13Valida));
    v.push_back(expoe("CriticaValorParcelaFinal13", &CriticaValorParcelaFinal13));
    v.push_back(expoe("CriticaAdiantamento13", &CriticaAdiantamento13));
    v.push_back(expoe("CriticaParcelaFinal13", &CriticaParcelaFinal13));
    v.push_back(expoe("CriticaMesParcelaFinal13", &CriticaMesParcelaFinal13));
    v.push_back(expoe("CriticaMes13AntesAdmissao", &CriticaMes13AntesAdmissao));
    v.push_back(expoe("CriticaMes13AntesAdmissaoAlt", &CriticaMes13AntesAdmissaoAlt));
    v.push_back(expoe("CriticaMes13AposDesligamento", &CriticaMes13AposDesligamento));
    v.push_back(expoe("CriticaParcelaFinal13AposDesligamento", &CriticaParcelaFinal13AposDesligamento));
    // Monthly remunerations and hours; the six leave dates are six arguments.
    v.push_back(expoe("CriticaRemuneracaoMensal", &CriticaRemuneracaoMensal));
    // The lambda spreads the three leave periods over six text parameters so that the command line
    // can give them one by one. With the base year, the entry has fourteen parameters, thirteen of
    // them required; a month that is not a number reads as 0.
    v.push_back(expoe("CriticaRemuneracaoAbaixoContratual",
                      +[](S valor, int mes, S tipoSalario, S admissao, S desligamento, S coVinculo, S inicio1, S fim1,
                          S inicio2, S fim2, S inicio3, S fim3, S salario, int ano) {
                          // The six dates are regrouped in the order start, end, start, end,
                          // start, end into the list the rule takes, so a caller must give them in
                          // that order.
                          return CriticaRemuneracaoAbaixoContratual(valor, mes, tipoSalario, admissao, desligamento,
                                                                    coVinculo,
                                                                    {inicio1, fim1, inicio2, fim2, inicio3, fim3},
                                                                    salario, ano);
                      },
                      anoBase));
    // The base year is optional here too. Its text is trimmed before toLongLong, so surrounding
    // blanks are ignored and a non-number becomes year 0.
    v.push_back(expoe("CriticaSemRemuneracao", &CriticaSemRemuneracao, anoBase));
    v.push_back(expoe("CriticaValorDezVezes", &CriticaValorDezVezes));
    v.push_back(expoe("CriticaAprendizMes", &CriticaAprendizMes));
    v.push_back(expoe("CriticaMesAntesAdmissao", &CriticaMesAntesAdmissao));
    v.push_back(expoe("CriticaMesAposDesligamento", &CriticaMesAposDesligamento));
    v.push_back(expoe("CriticaHorasTrabalhadas", &CriticaHorasTrabalhadas));
    v.push_back(expoe("CriticaLimiteHorasTrabalhadas", &CriticaLimiteHorasTrabalhadas));
    // Same optional base year as the entries above; when it is omitted, AnoBaseAtual is used.
    v.push_back(expoe("CriticaHorasForaPeriodo", &CriticaHorasForaPeriodo, anoBase));
    v.push_back(expoe("CriticaHorasSemRemuneracao", &CriticaHorasSemRemuneracao));
    // The last entry of the catalogue, so it is the final candidate in both of regraExposta's
    // passes.
    v.push_back(expoe("CriticaMesInformado", &CriticaMesInformado, anoBase));
}

}  // namespace kova
