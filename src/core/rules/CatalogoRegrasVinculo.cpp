#include "CatalogoRegrasVinculo.h"

#include "RegrasVinculo.h"

#include <tuple>
#include <type_traits>

namespace kova {

namespace {

// How a rule's parameter is read from the texts, and how many it takes.
template <typename T>
struct Le;

template <>
struct Le<QString> {
    static constexpr int n = 1;
    static QString de(const QStringList &a, int &i) { return a.at(i++); }
};

template <>
struct Le<int> {
    static constexpr int n = 1;
    static int de(const QStringList &a, int &i) { return a.at(i++).trimmed().toInt(); }
};

template <>
struct Le<qint64> {
    static constexpr int n = 1;
    static qint64 de(const QStringList &a, int &i) { return a.at(i++).trimmed().toLongLong(); }
};

template <>
struct Le<bool> {
    static constexpr int n = 1;
    static bool de(const QStringList &a, int &i)
    {
        const QString t = a.at(i++).trimmed().toLower();
        return t == u"1" || t == u"sim" || t == u"s" || t == u"true";
    }
};

template <>
struct Le<DatasAfastamento> {
    static constexpr int n = 6;
    static DatasAfastamento de(const QStringList &a, int &i)
    {
        DatasAfastamento d;
        for (QString &s : d) s = a.at(i++);
        return d;
    }
};

template <typename... A>
RegraVinculo regra(const char *nome, QString (*f)(A...), const char *entradas, QStringList padroes = {})
{
    RegraVinculo r;
    r.nome = QLatin1String(nome);
    r.entradas = QString::fromUtf8(entradas).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    r.padroes = std::move(padroes);
    Q_ASSERT(r.entradas.size() == (Le<std::decay_t<A>>::n + ... + 0));
    r.executa = [f](const QStringList &a) {
        int i = 0;
        // Braced initialisation reads the texts from left to right.
        std::tuple<std::decay_t<A>...> valores{Le<std::decay_t<A>>::de(a, i)...};
        return std::apply(f, valores);
    };
    return r;
}

QList<RegraVinculo> monta()
{
    const QStringList anoBase{QString::number(AnoBaseAtual)};
    return {
        // Worker identification.
        regra("CriticaPis", &CriticaPis, "pis"),
        regra("CriticaNomeEmpregado", &CriticaNomeEmpregado, "nome pis"),
        regra("CriticaCpf", &CriticaCpf, "cpf"),
        regra("CriticaCtpsNumerica", &CriticaCtpsNumerica, "numero"),
        regra("CriticaCtpsObrigatoria", &CriticaCtpsObrigatoria, "numero CoVinculo"),
        regra("CriticaCtpsCpf", &CriticaCtpsCpf, "numero cpf"),
        regra("CriticaSerieCtpsTexto", &CriticaSerieCtpsTexto, "serie"),
        regra("CriticaCtpsSerie", &CriticaCtpsSerie, "numero serie"),
        regra("CriticaSerieCtps", &CriticaSerieCtps, "serie CoNacionalidade numero"),
        // Personal data.
        regra("CriticaDataNascimento", &CriticaDataNascimento, "data"),
        regra("CriticaIdadeAnoBase", &CriticaIdadeAnoBase, "nascimento anoBase"),
        regra("CriticaNacionalidade", &CriticaNacionalidade, "codigo"),
        regra("CriticaAnoChegada", &CriticaAnoChegada, "ano"),
        regra("CriticaChegadaNacionalidade", &CriticaChegadaNacionalidade, "chegada CoNacionalidade"),
        regra("CriticaChegadaAnoBase", &CriticaChegadaAnoBase, "chegada anoBase CoNacionalidade"),
        regra("CriticaChegadaNascimento", &CriticaChegadaNascimento, "chegada nascimento CoNacionalidade"),
        regra("CriticaInstrucao", &CriticaInstrucao, "codigo"),
        regra("CriticaRacaCor", &CriticaRacaCor, "codigo"),
        regra("CriticaSexo", &CriticaSexo, "indicador"),
        regra("CriticaIndicadorDeficiencia", &CriticaIndicadorDeficiencia, "indicador"),
        regra("CriticaTipoDeficiencia", &CriticaTipoDeficiencia, "codigo InDeficienteFisico estrito"),
        regra("CriticaIndicadorAlvara", &CriticaIndicadorAlvara, "indicador"),
        regra("CriticaAlvara", &CriticaAlvara, "InAlvaraEmpregado nascimento CoVinculo anoBase"),
        // Contract.
        regra("CriticaDataAdmissao", &CriticaDataAdmissao, "data"),
        regra("CriticaAdmissaoAnoBase", &CriticaAdmissaoAnoBase, "admissao anoBase"),
        regra("CriticaAdmissaoEncerramento", &CriticaAdmissaoEncerramento, "DaEncerramentoAtividade admissao"),
        regra("CriticaAdmissaoChegada", &CriticaAdmissaoChegada, "chegada admissao CoNacionalidade"),
        regra("CriticaIdadeAdmissao", &CriticaIdadeAdmissao, "nascimento admissao"),
        regra("CriticaTipoAdmissao", &CriticaTipoAdmissao, "codigo"),
        regra("CriticaVinculo", &CriticaVinculo, "codigo"),
        regra("CriticaVinculoTipoInscricao", &CriticaVinculoTipoInscricao,
              "CoVinculo InInscrEstabelecimento anterior", {QStringLiteral("0000")}),
        regra("CriticaVinculoPis", &CriticaVinculoPis, "CoVinculo pis"),
        regra("CriticaVinculoCnae", &CriticaVinculoCnae, "CoVinculo CoCnae2"),
        regra("CriticaVinculoNatureza", &CriticaVinculoNatureza, "CoVinculo CoNaturezaJuridica"),
        regra("CriticaIdadeVinculo", &CriticaIdadeVinculo, "CoVinculo nascimento anoBase CoDeficienteFisico"),
        regra("CriticaSalarioContratual", &CriticaSalarioContratual, "valor"),
        regra("CriticaTipoSalario", &CriticaTipoSalario, "codigo"),
        regra("CriticaSalarioMinimo", &CriticaSalarioMinimo, "salario tipoSalario CoVinculo"),
        regra("CriticaSalarioZero", &CriticaSalarioZero, "CoVinculo salario"),
        regra("CriticaHorasSemanais", &CriticaHorasSemanais, "horas"),
        regra("CriticaCbo", &CriticaCbo, "codigo"),
        regra("CriticaCboInstrucao", &CriticaCboInstrucao, "CoInstrucao CoCbo"),
        regra("CriticaMunicipioTrabalho", &CriticaMunicipioTrabalho, "codigo"),
        // Dismissal and rescission values.
        regra("CriticaCausaDesligamento", &CriticaCausaDesligamento, "codigo"),
        regra("CriticaDataDesligamento", &CriticaDataDesligamento, "ddmm anoBase"),
        regra("CriticaDesligamentoCausa", &CriticaDesligamentoCausa, "desligamento causa"),
        regra("CriticaDesligamentoAntesAdmissaoMes", &CriticaDesligamentoAntesAdmissaoMes,
              "desligamento admissao anoBase"),
        regra("CriticaDesligamentoAposEncerramento", &CriticaDesligamentoAposEncerramento,
              "desligamento DaEncerramentoAtividade anoBase"),
        regra("CriticaCausaEncerramento", &CriticaCausaEncerramento,
              "InEncerramentoAtividade anoEncerramento causa anoBase"),
        regra("CriticaAvisoPrevio", &CriticaAvisoPrevio, "VaAvisoPrevioEmpregado"),
        regra("CriticaValorAvisoPrevio", &CriticaValorAvisoPrevio, "VaAvisoPrevioEmpregado"),
        regra("CriticaVerbaSemDesligamento", &CriticaVerbaSemDesligamento, "causa valor"),
        regra("CriticaValorRescisorio", &CriticaValorRescisorio, "valor"),
        regra("CriticaQuantidadeCompetencias", &CriticaQuantidadeCompetencias, "quantidade"),
        regra("CriticaBancoHoras", &CriticaBancoHoras, "VaGlobalBcoHoras QtCompBcoHoras"),
        regra("CriticaDissidio", &CriticaDissidio, "VaGlobalDissidio QtCompDissidio"),
        regra("CriticaGratificacoes", &CriticaGratificacoes, "VaGlobalGratificacoes QtCompGratificacoes"),
        // Leaves.
        regra("CriticaMotivoAfastamento", &CriticaMotivoAfastamento, "motivo"),
        regra("CriticaDataAfastamento", &CriticaDataAfastamento, "ddmm anoBase"),
        regra("CriticaAfastamentoMotivo", &CriticaAfastamentoMotivo, "data motivo"),
        regra("CriticaPeriodoAfastamento", &CriticaPeriodoAfastamento, "inicio fim"),
        regra("CriticaAfastamentoAntesAdmissao", &CriticaAfastamentoAntesAdmissao, "data admissao anoBase"),
        regra("CriticaAfastamentoAposDesligamento", &CriticaAfastamentoAposDesligamento,
              "data desligamento anoBase"),
        regra("CriticaAfastamentoSemFim", &CriticaAfastamentoSemFim, "inicio fim"),
        regra("CriticaDiasAfastamento", &CriticaDiasAfastamento, "motivo1 motivo2 motivo3 QtDiasAfas"),
        regra("CriticaQuantidadeDiasAfastamento", &CriticaQuantidadeDiasAfastamento, "QtDiasAfas"),
        // Thirteenth salary.
        regra("CriticaMesAdiantamento13", &CriticaMesAdiantamento13, "mes"),
        regra("CriticaValorAdiantamento13", &CriticaValorAdiantamento13, "valor"),
        regra("CriticaMesParcelaFinal13Valida", &CriticaMesParcelaFinal13Valida, "mes"),
        regra("CriticaValorParcelaFinal13", &CriticaValorParcelaFinal13, "valor"),
        regra("CriticaAdiantamento13", &CriticaAdiantamento13, "mes valor"),
        regra("CriticaParcelaFinal13", &CriticaParcelaFinal13, "mes valor"),
        regra("CriticaMesParcelaFinal13", &CriticaMesParcelaFinal13, "mesAdiantamento mesParcelaFinal"),
        regra("CriticaMes13AntesAdmissao", &CriticaMes13AntesAdmissao, "mes admissao anoBase"),
        regra("CriticaMes13AntesAdmissaoAlt", &CriticaMes13AntesAdmissaoAlt, "mes admissao anoBase"),
        regra("CriticaMes13AposDesligamento", &CriticaMes13AposDesligamento, "mes desligamento"),
        regra("CriticaParcelaFinal13AposDesligamento", &CriticaParcelaFinal13AposDesligamento,
              "mes desligamento"),
        // Monthly remunerations and hours.
        regra("CriticaRemuneracaoMensal", &CriticaRemuneracaoMensal,
              "valor mes tipoSalario CoVinculo CoNaturezaJuridica desligamento admissao anoBase"),
        regra("CriticaRemuneracaoAbaixoContratual", &CriticaRemuneracaoAbaixoContratual,
              "valor mes tipoSalario admissao desligamento CoVinculo inicio1 fim1 inicio2 fim2 inicio3 fim3 "
              "VaSalContratualEmpregado anoBase",
              anoBase),
        regra("CriticaSemRemuneracao", &CriticaSemRemuneracao,
              "motivo1 inicio1 fim1 admissao causa desligamento totalCentavos anoBase", anoBase),
        regra("CriticaValorDezVezes", &CriticaValorDezVezes, "valor mes valorMesAnterior"),
        regra("CriticaAprendizMes", &CriticaAprendizMes, "mes CoVinculo nascimento CoDeficienteFisico anoBase"),
        regra("CriticaMesAntesAdmissao", &CriticaMesAntesAdmissao, "mes admissao anoBase"),
        regra("CriticaMesAposDesligamento", &CriticaMesAposDesligamento, "mes desligamento"),
        regra("CriticaHorasTrabalhadas", &CriticaHorasTrabalhadas, "horas"),
        regra("CriticaLimiteHorasTrabalhadas", &CriticaLimiteHorasTrabalhadas, "horas"),
        regra("CriticaHorasForaPeriodo", &CriticaHorasForaPeriodo,
              "horas mesDesligamento admissaoMesAno mes anoBase", anoBase),
        regra("CriticaHorasSemRemuneracao", &CriticaHorasSemRemuneracao, "horas valor"),
        regra("CriticaMesInformado", &CriticaMesInformado,
              "texto comprimento mes mesDesligamento admissaoMesAno anoBase", anoBase),
    };
}

}  // namespace

const QList<RegraVinculo> &CatalogoRegrasVinculo()
{
    static const QList<RegraVinculo> k = monta();
    return k;
}

const RegraVinculo *RegraVinculoPorNome(const QString &nome)
{
    for (const RegraVinculo &r : CatalogoRegrasVinculo())
        if (r.nome.compare(nome.trimmed(), Qt::CaseInsensitive) == 0) return &r;
    return nullptr;
}

std::optional<QString> ExecutaRegraVinculo(const RegraVinculo &regra, const QStringList &argumentos)
{
    const qsizetype total = regra.entradas.size(), faltam = total - argumentos.size();
    if (faltam < 0 || faltam > regra.padroes.size()) return std::nullopt;
    QStringList a = argumentos;
    a += regra.padroes.mid(regra.padroes.size() - faltam);
    return regra.executa(a);
}

QString UsoRegraVinculo(const RegraVinculo &regra)
{
    QString uso = regra.nome;
    const qsizetype primeiraOpcional = regra.entradas.size() - regra.padroes.size();
    for (qsizetype i = 0; i < regra.entradas.size(); ++i)
        uso += i < primeiraOpcional ? QString(QLatin1Char(' ') + regra.entradas.at(i))
                                    : QString(QStringLiteral(" [") + regra.entradas.at(i) + QLatin1Char(']'));
    return uso;
}

}  // namespace kova
