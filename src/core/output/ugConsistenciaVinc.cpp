// Steps of the employment-link record (record type "2").
#include "output/ugConsistenciaInterno.h"
#include "data/Auxiliares.h"
#include "rules/RegrasEndereco.h"
#include "rules/RegrasEstabelecimento.h"
#include "rules/RegrasInscricao.h"
#include "rules/RegrasResponsavel.h"
#include "rules/RegrasComuns.h"
#include "rules/RegrasVinculo.h"

namespace kova {

namespace {

// Local short name for Passou, used where a result only needs a pass or fail test.
bool passa(const QString &c) { return Passou(c); }
// True for a blank value or one made only of zeros after trimming; for example, both "   " and "
// 000 " count.
bool vazioOuZeros(const QString &v) { return Aparado(v).isEmpty() || SomenteZeros(v.trimmed()); }
bool soDigitos(const QString &s)
{
    // An empty string is not a digit string, so soDigitos("") is false.
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}
// A stored amount made of digits, else 0 (also when too long to read).
qint64 valorDigitos(const QString &s)
{
    // Strings longer than 18 characters go through toLongLong, which yields 0 when the digits
    // exceed qint64; up to 18 digits always fit, because 999999999999999999 is below 2^63. For
    // example, "000000000000012345" gives 12345, "12,5" gives 0, and "" gives 0 because the loop
    // never runs.
    if (s.size() > 18) return soDigitos(s) ? s.toLongLong() : 0;
    qint64 v = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9') return 0;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}
// Field labels of the twelve monthly amounts, indexed by month minus one; criticaRemuneracoes and
// criticaHoras use them, and a month's neighbour is kLblMes[m - 2].
const char *const kLblMes[]
    = {"1641", "1642", "1643", "1644", "1645", "1646", "1647", "1648", "1649", "1650", "1651", "1652"};

}  // namespace

// Checks one employment-link line against the current establishment *m_estab and the year m_y, in
// a fixed order; m_estab is dereferenced without a test, so it must be set before the call, and
// grupo is handed to the duplicate and birth-date checks.
void TConsistencia::criticaVinculo(const LinhaVinculo &v, GrupoVinculos grupo)
{
    const LinhaEstabelecimento &e = *m_estab;
    const int y = m_y;
    const QString &anoY = m_anoY;
    const QString &pis = v.CoPisPasepEmpregado;
    const QString &admissao = v.DaAdmissaoEmpregado;
    const QString &nascimento = v.DaNascimentoEmpregado;
    const QString &nacionalidade = v.CoNacionalidade;
    const QString &tipoVinculo = v.CoVinculo;
    const QString &desligamento = v.DaDesligamentoEmpregado;

    // L1, L2: PIS and admission.
    confere(CriticaPis(pis), "1624", pis);
    // Every admission cross-check needs a passing admission date; a failing date is reported once
    // under 1632 and nothing else about it is reported.
    if (confere(CriticaDataAdmissao(admissao), "1632", admissao)) {
        confere(CriticaAdmissaoAnoBase(admissao, y), {{"1632", admissao}, {"1658", anoY}});
        confere(CriticaAdmissaoEncerramento(e.DaEncerramentoAtividade, admissao),
                {{"1632", admissao}, {"1669", e.DaEncerramentoAtividade}});
        const QString c = CriticaIdadeAdmissao(nascimento, admissao);
        confere(c, {{"1632", admissao}, {"1626", nascimento}}, avisoSe(c, "0171"));
        confere(CriticaAdmissaoChegada(v.AnChegadaEmpregado, admissao, nacionalidade),
                {{"1632", admissao}, {"1628", v.AnChegadaEmpregado}});
    }

    // L3: the same link twice.
    criticaDuplicado(v, grupo);

    // L4 to L8: name, birth, deficiency, race.
    {
        // The name check gets its own copy, while the value reported under 1625 is taken from the
        // record.
        QString nome = v.NoEmpregado;
        confere(CriticaNomeEmpregado(nome, pis), "1625", v.NoEmpregado);
    }
    if (confere(CriticaDataNascimento(nascimento), "1626", nascimento)) {
        const QString c = CriticaIdadeAnoBase(nascimento, y);
        confere(c, {{"1626", nascimento}, {"1658", anoY}}, avisoSe(c, "0176"));
    }
    confere(CriticaTipoDeficiencia(v.CoDeficienteFisico, v.InDeficienteFisico, m_opcoes.modoArquivo),
            {{"3620", v.InDeficienteFisico}, {"3623", v.CoDeficienteFisico}});
    confere(CriticaIndicadorDeficiencia(v.InDeficienteFisico), "3620", v.InDeficienteFisico);
    {
        const QString c = CriticaRacaCor(v.CoTipoRaca);
        // A race/colour code that passes yet is blank also gets warning 0480, so a blank field is
        // flagged even though it is not an error.
        if (confere(c, "1667", v.CoTipoRaca, avisoSe(c, "3518")) && Aparado(v.CoTipoRaca).isEmpty())
            registra("war", QStringLiteral("0480"), "1667", v.CoTipoRaca);
    }

    // L9: one worker with two birth dates.
    criticaNascimentos(v, grupo);

    // L10 to L13: nationality, sex, arrival, schooling.
    confere(CriticaNacionalidade(nacionalidade), "1627", nacionalidade);
    confere(CriticaSexo(v.InSexo), "3523", v.InSexo);
    if (confere(CriticaAnoChegada(v.AnChegadaEmpregado), "1628", v.AnChegadaEmpregado)) {
        const QString &chegada = v.AnChegadaEmpregado;
        // Only the first two characters of the nationality go to this check, while the full field
        // is reported; the year-base and birth comparisons of the arrival year run only when it
        // passes.
        if (confere(CriticaChegadaNacionalidade(chegada, nacionalidade.left(2)),
                    {{"1628", chegada}, {"1627", nacionalidade}})) {
            confere(CriticaChegadaAnoBase(chegada, y, nacionalidade), {{"1628", chegada}, {"1658", anoY}});
            confere(CriticaChegadaNascimento(chegada, nascimento, nacionalidade),
                    {{"1628", chegada}, {"1626", nascimento}});
        }
    }
    confere(CriticaInstrucao(v.CoInstrucao), "1629", v.CoInstrucao);

    // L14 to L20: work book, CPF, contract.
    criticaCtps(v);
    confere(CriticaCpf(v.CoCpfEmpregado), "1631", v.CoCpfEmpregado);
    confere(CriticaTipoAdmissao(v.CoTipoAdmissao), "1633", v.CoTipoAdmissao);
    confere(CriticaSalarioContratual(v.VaSalContratualEmpregado), "1634", v.VaSalContratualEmpregado);
    // The salary is compared with the minimum wage, as a warning, only once the salary type is
    // valid.
    if (confere(CriticaTipoSalario(v.CoTipoSalarioContratual), "1635", v.CoTipoSalarioContratual)) {
        confere(CriticaSalarioMinimo(v.VaSalContratualEmpregado, v.CoTipoSalarioContratual, tipoVinculo),
                {{"1634", v.VaSalContratualEmpregado}, {"1635", v.CoTipoSalarioContratual}}, "war");
    }
    confere(CriticaHorasSemanais(v.HoSemanaisEmpregado), "1636", v.HoSemanaisEmpregado);
    {
        const QString c = CriticaCbo(v.CoCbo);
        if (confere(c, "1637", v.CoCbo, avisoSe(c, "3645")))
            confere(CriticaCboInstrucao(v.CoInstrucao, v.CoCbo), {{"1637", v.CoCbo}, {"1629", v.CoInstrucao}});
    }

    // L21: kind of link.
    if (confere(CriticaVinculo(tipoVinculo), "1638", tipoVinculo)) {
        // The lambda lets the failed inscription-type check end the remaining kind-of-link checks
        // with a return without leaving criticaVinculo; the age, CNAE and legal-nature checks then
        // run only when the link kind fits the establishment's inscription type.
        [&] {
            confere(CriticaVinculoPis(tipoVinculo, pis), {{"1638", tipoVinculo}, {"1624", pis}});
            if (!confere(CriticaVinculoTipoInscricao(tipoVinculo, e.InInscrEstabelecimento),
                         {{"1638", tipoVinculo}, {"1601", TipoInscricaoMostrado(e.InInscrEstabelecimento)}}))
                return;
            const QString c = CriticaIdadeVinculo(tipoVinculo, nascimento, AnoBaseAtual, v.CoDeficienteFisico);
            // Code 3510 from the age check is never reported here; any other result goes through
            // confere.
            if (!IgualA(c, "3510")) confere(c, {{"1638", tipoVinculo}, {"1626", nascimento}});
            confere(CriticaVinculoCnae(tipoVinculo, e.CoCnae2), {{"1638", tipoVinculo}, {"1618", e.CoCnae2}}, "war");
            confere(CriticaVinculoNatureza(tipoVinculo, e.CoNaturezaJuridica),
                    {{"1638", tipoVinculo}, {"1619", e.CoNaturezaJuridica}}, "war");
        }();
    }

    // L22: permit of a minor.
    if (confere(CriticaIndicadorAlvara(v.InAlvaraEmpregado), "3621", v.InAlvaraEmpregado)) {
        const QString c = CriticaAlvara(v.InAlvaraEmpregado, nascimento, tipoVinculo, AnoBaseAtual);
        // Result "1" is an error registered as 3533 on both the permit flag and the birth date,
        // while any other non-passing result is registered as a warning, with its own code, on the
        // permit, the link kind and the birth date.
        if (IgualA(c, "1")) {
            registra("err", QStringLiteral("3533"), "3621", v.InAlvaraEmpregado);
            registra("err", QStringLiteral("3533"), "1626", nascimento);
        } else if (!passa(c)) {
            registra("war", c, "3621", v.InAlvaraEmpregado);
            registra("war", c, "1638", tipoVinculo);
            registra("war", c, "1626", nascimento);
        }
    }

    // L23, L24: dismissal.
    const QString causa = v.CoCausaDesligamento.left(2);
    // causa is only the first two characters of the stored cause, and the same two characters are
    // used and reported by both checks.
    if (confere(CriticaCausaDesligamento(causa), "1639", causa)) {
        confere(CriticaCausaEncerramento(e.InEncerramentoAtividade, e.AnBase, causa, AnoBaseAtual),
                {{"1639", causa}, {"3618", e.InEncerramentoAtividade}});
    }
    if (confere(CriticaDataDesligamento(desligamento, AnoBaseAtual), "1640", desligamento)) {
        confere(CriticaDesligamentoCausa(desligamento, causa), {{"1640", desligamento}, {"1639", causa}});
        // A dismissal equal to "0000" is reported with 0294 only when the declared year y differs
        // from AnoBaseAtual.
        if (y != AnoBaseAtual && IgualA(desligamento, "0000"))
            confere(QStringLiteral("0294"), {{"1640", desligamento}, {"1658", anoY}});
        confere(CriticaDesligamentoAntesAdmissaoMes(desligamento, admissao, y),
                {{"1640", desligamento}, {"1632", admissao}});
        // The reported dismissal value carries anoY appended, here and in criticaDatasAfastamento.
        confere(CriticaDesligamentoAposEncerramento(desligamento, e.DaEncerramentoAtividade, y),
                {{"1640", desligamento + anoY}, {"3619", e.DaEncerramentoAtividade}});
    }
    confere(CriticaValorAvisoPrevio(v.VaAvisoPrevioEmpregado), "3511", v.VaAvisoPrevioEmpregado);

    // L26: monthly remunerations.
    criticaRemuneracoes(v);

    // L27 to L30: thirteenth salary.
    const QString &mesAdiantamento = v.Me13AdiantamentoEmpregado;
    const QString &mesFinal = v.Me13ParcelaFinalEmpregado;
    // Month checks of the 13th-salary advance need a valid month; a month after dismissal is only
    // a warning, while a month before admission is an error.
    if (confere(CriticaMesAdiantamento13(mesAdiantamento), "1653", mesAdiantamento)) {
        confere(CriticaMes13AntesAdmissao(mesAdiantamento, admissao, y),
                {{"1653", mesAdiantamento}, {"1632", admissao}});
        confere(CriticaMes13AposDesligamento(mesAdiantamento, desligamento),
                {{"1653", mesAdiantamento}, {"1640", desligamento}}, "war");
    }
    if (confere(CriticaValorAdiantamento13(v.Va13AdiantamentoEmpregado), "1654", v.Va13AdiantamentoEmpregado)) {
        const QString c = CriticaAdiantamento13(mesAdiantamento, v.Va13AdiantamentoEmpregado);
        confere(c, {{"1653", mesAdiantamento}, {"1654", v.Va13AdiantamentoEmpregado}}, avisoSe(c, "0332"));
    }
    if (confere(CriticaMesParcelaFinal13Valida(mesFinal), "1655", mesFinal)) {
        confere(CriticaMesParcelaFinal13(mesAdiantamento, mesFinal), {{"1653", mesAdiantamento}, {"1655", mesFinal}});
        confere(CriticaMes13AntesAdmissao(mesFinal, admissao, y), {{"1655", mesFinal}, {"1632", admissao}});
        confere(CriticaParcelaFinal13AposDesligamento(mesFinal, desligamento),
                {{"1655", mesFinal}, {"1640", desligamento}}, "war");
    }
    if (confere(CriticaValorParcelaFinal13(v.Va13ParcelaFinalEmpregado), "1656", v.Va13ParcelaFinalEmpregado)) {
        const QString c = CriticaParcelaFinal13(mesFinal, v.Va13ParcelaFinalEmpregado);
        confere(c, {{"1655", mesFinal}, {"1656", v.Va13ParcelaFinalEmpregado}}, avisoSe(c, "0332"));
    }

    // L31, L32.
    const SomaRemuneracoes somas = somaRemuneracoes(v);
    // The sums are computed once and shared by the presence check and the average check.
    criticaPresencaRemuneracao(v, somas);
    criticaDecimoTerceiroMedia(somas);

    // L33 to L35: leaves.
    for (const QString *motivo : {&v.CoMotivoPrimAfas, &v.CoMotivoSeguAfas, &v.CoMotivoTercAfas})
        confere(CriticaMotivoAfastamento(*motivo), "3636", *motivo);
    // Leave dates are checked after every reason has been checked, and the day count is checked
    // after the dates.
    criticaDatasAfastamento(v);
    confere(CriticaQuantidadeDiasAfastamento(v.QtDiasAfas), "3641", v.QtDiasAfas);
    confere(CriticaDiasAfastamento(v.CoMotivoPrimAfas, v.CoMotivoSeguAfas, v.CoMotivoTercAfas, v.QtDiasAfas),
            {{"3641", v.QtDiasAfas}, {"3642", v.CoMotivoPrimAfas}});

    // L36, L37: text for the employer's use, municipality of work.
    {
        const QString uso = v.TxUsoEmpregado.trimmed();
        confere(CriticaTextoUso(uso), "1623", uso);
    }
    const QString &municipioTrabalho = v.CoMunicipioTrabalho;
    // The municipality of work is looked up only when the mandatory test passes and the code is
    // neither blank nor "0000000", so an empty or all-zero code that the mode allows stays silent.
    if (confere(CriticaObrigatorio(municipioTrabalho, m_opcoes.modoArquivo), "3671", municipioTrabalho)
        && !Aparado(municipioTrabalho).isEmpty() && !IgualA(municipioTrabalho, "0000000"))
        confere(CriticaMunicipioTrabalho(municipioTrabalho), "3671", municipioTrabalho);

    // L38 to L55: contributions and rescission values.
    criticaContribuicoesVinculo(v);

    // L56, L57.
    criticaHoras(v);
    confere(CriticaSindicalizado(v.InSindicalizadoVinculo), "3703", v.InSindicalizadoVinculo);
}

// The number and series text checks always run; the four chained checks after them stop at the
// first one whose confere returns false, so the CPF comparison needs all of them to pass.
void TConsistencia::criticaCtps(const LinhaVinculo &v)
{
    // L14: number and series of the work book, in order, stopping where noted.
    const QString &numero = v.NuCartTrabEmpregado;
    const QString &serie = v.SeCartTrabEmpregado;
    confere(CriticaCtpsNumerica(numero), "1630", numero);
    confere(CriticaSerieCtpsTexto(serie), "3700", serie);
    if (!confere(CriticaCtpsObrigatoria(numero, v.CoVinculo), {{"1630", numero}, {"1638", v.CoVinculo}})) return;
    if (!confere(CriticaCtpsSerie(numero, serie), {{"1630", numero}, {"3700", serie}})) return;
    if (!confere(CriticaSerieCtps(serie, v.CoNacionalidade, numero),
                 {{"1630", numero}, {"3700", serie}, {"1627", v.CoNacionalidade}}))
        return;
    confere(CriticaCtpsCpf(numero, v.CoCpfEmpregado), {{"1630", numero}, {"1631", v.CoCpfEmpregado}});
}

// Checks each month in order; anterior carries the previous month's parsed value, starting as "0",
// so January is compared with zero in the tenfold check.
void TConsistencia::criticaRemuneracoes(const LinhaVinculo &v)
{
    // L26: each month against the minimum wage, the contract, admission,
    // dismissal and the previous month.
    const int y = m_y;
    const QString &admissao = v.DaAdmissaoEmpregado;
    const QString &desligamento = v.DaDesligamentoEmpregado;
    // Compares characters 4 to 7 of the admission with m_anoY; for example, admission "15032023"
    // with anoY "2023" gives true.
    const bool admitidoEmY = QStringView(admissao).mid(4, 4) == m_anoY;
    // True when characters 2 and 3 are not "00"; "00000000" has no dismissal, "15082023" has one.
    const bool comDesligamento = QStringView(desligamento).mid(2, 2) != u"00";
    const DatasAfastamento afastamentos = {v.DaInicioprimeiroAfas, v.DaFinalPrimeiroAfas,  v.DaInicioSegundoAfas,
                                           v.DaFinalSegundoAfas,   v.DaInicioTerceiroAfas, v.DaFinalTerceiroAfas};
    static const QString zero = QStringLiteral("0");
    // Each month's amount is read once here; the rules below take it as read.
    ValorMensal anterior(zero);
    for (int m = 1; m <= 12; ++m) {
        const QString &valor = v.valorMes(m);
        const ValorMensal lido(valor);
        const char *lbl = kLblMes[m - 1];
        QString c = vinculo::CriticaRemuneracaoAbaixoContratual(lido, m, v.CoTipoSalarioContratual, admissao,
                                                                desligamento, v.CoVinculo, afastamentos,
                                                                v.VaSalContratualEmpregado, AnoBaseAtual);
        // Only result 3728 is reported, as a warning; any other result of this check is discarded.
        if (IgualA(c, "3728")) confere(c, {{lbl, valor}, {"1634", v.VaSalContratualEmpregado}}, "war");
        c = vinculo::CriticaRemuneracaoMensal(lido, m, v.CoTipoSalarioContratual, v.CoVinculo,
                                              m_estab->CoNaturezaJuridica, desligamento, admissao, y);
        // Below the minimum wage or above the ceiling only warns; any other fault ends the month.
        const bool aviso = IgualA(c, "0312") || IgualA(c, "0313");
        // For 0312 or 0313 the follow-up checks run even when confere returns false, because those
        // codes only warn; any other failure skips the month's remaining checks.
        if (confere(c, lbl, valor, aviso ? "war" : "err") || aviso) {
            const bool comValor = !SomenteZeros(valor);
            if (admitidoEmY && comValor)
                confere(CriticaMesAntesAdmissao(m, admissao, y), {{lbl, valor}, {"1632", admissao}});
            if (comDesligamento && comValor)
                confere(CriticaMesAposDesligamento(m, desligamento), {{lbl, valor}, {"1640", desligamento}}, "war");
            // For January the partner value is the zero string and the pair is reported under
            // 1640; from February on it is the previous month's label and stored value.
            confere(vinculo::CriticaValorDezVezes(lido, m, anterior),
                    {{m > 1 ? kLblMes[m - 2] : "1640", m > 1 ? v.valorMes(m - 1) : zero}, {lbl, valor}}, "war");
            if (comValor)
                confere(CriticaAprendizMes(m, v.CoVinculo, v.DaNascimentoEmpregado, v.CoDeficienteFisico, AnoBaseAtual),
                        {{lbl, valor}, {"1638", v.CoVinculo}, {"1626", v.DaNascimentoEmpregado}});
        }
        // anterior advances whether or not this month passed, so each month is always compared
        // with the one just before it.
        anterior = lido;
    }
}

// Adds the twelve monthly amounts as integers read by valorDigitos; a month that reads as 0,
// whether zero or unreadable, adds nothing and is not counted as paid. For example, months 100000,
// 0 and 200000 give meses 300000 and mesesPagos 2, and decimo is the sum of both 13th
// installments.
SomaRemuneracoes TConsistencia::somaRemuneracoes(const LinhaVinculo &v)
{
    SomaRemuneracoes r;
    for (int m = 1; m <= 12; ++m) {
        const qint64 x = valorDigitos(v.valorMes(m));
        if (x != 0) {
            r.meses += x;
            ++r.mesesPagos;
        }
    }
    r.decimo = valorDigitos(v.Va13AdiantamentoEmpregado) + valorDigitos(v.Va13ParcelaFinalEmpregado);
    return r;
}

// Four cases: with no monthly value and no 13th, CriticaSemRemuneracao decides using the leave,
// admission and dismissal; only the 13th present gives warning 1675 under 1664; only monthly
// values present gives warning 1676 under 1665; both present reports nothing.
void TConsistencia::criticaPresencaRemuneracao(const LinhaVinculo &v, const SomaRemuneracoes &somas)
{
    // L31: a year without any remuneration, or without monthly values or without a 13th salary.
    const qint64 meses = somas.meses, decimo = somas.decimo;
    const QString texto = QStringLiteral("Não há remuneração informada.");
    if (meses == 0 && decimo == 0) {
        const QString c = CriticaSemRemuneracao(v.CoMotivoPrimAfas, v.DaInicioprimeiroAfas, v.DaFinalPrimeiroAfas,
                                                v.DaAdmissaoEmpregado, v.CoCausaDesligamento, v.DaDesligamentoEmpregado,
                                                meses + decimo);
        confere(c, "1664", texto);
    } else if (meses == 0) {
        registra("war", QStringLiteral("1675"), "1664", texto);
    } else if (decimo == 0) {
        registra("war", QStringLiteral("1676"), "1665", texto);
    }
}

void TConsistencia::criticaDecimoTerceiroMedia(const SomaRemuneracoes &somas)
{
    // L32: the 13th salary above one and a half times the monthly average.
    const qint64 soma = somas.meses, decimo = somas.decimo;
    const int meses = somas.mesesPagos;
    // decimo > 1.5 * soma / meses, in integers.
    if (meses > 0 && 2 * decimo * meses > 3 * soma) {
        registra("war", QStringLiteral("3508"), "1664", QString::number(soma));
        registra("war", QStringLiteral("3508"), "1665", QString::number(decimo));
    }
}

void TConsistencia::criticaDatasAfastamento(const LinhaVinculo &v)
{
    // L34: each of the six leave dates, with its leave's reason.
    const int y = m_y;
    // Holds references into v, which outlives the loop; the six entries cover the three leaves,
    // start before end.
    struct Data {
        const QString &data;
        const QString &motivo;
        const QString *fim;  // the end of the same leave, for a start date
    };
    const Data datas[] = {{v.DaInicioprimeiroAfas, v.CoMotivoPrimAfas, &v.DaFinalPrimeiroAfas},
                          {v.DaFinalPrimeiroAfas, v.CoMotivoPrimAfas, nullptr},
                          {v.DaInicioSegundoAfas, v.CoMotivoSeguAfas, &v.DaFinalSegundoAfas},
                          {v.DaFinalSegundoAfas, v.CoMotivoSeguAfas, nullptr},
                          {v.DaInicioTerceiroAfas, v.CoMotivoTercAfas, &v.DaFinalTerceiroAfas},
                          {v.DaFinalTerceiroAfas, v.CoMotivoTercAfas, nullptr}};
    for (const Data &d : datas) {
        // Further checks of a date run only when the date itself passes; a failing date skips to
        // the next entry.
        if (!confere(CriticaDataAfastamento(d.data, AnoBaseAtual), "3637", d.data)) continue;
        confere(CriticaAfastamentoAntesAdmissao(d.data, v.DaAdmissaoEmpregado, y),
                {{"3637", d.data}, {"1632", v.DaAdmissaoEmpregado}});
        // The after-dismissal result is reported only when it does not pass.
        if (const QString c = CriticaAfastamentoAposDesligamento(d.data, v.DaDesligamentoEmpregado, y); !Passou(c))
            confere(c, {{"3637", d.data}, {"1640", v.DaDesligamentoEmpregado + m_anoY}});
        confere(CriticaAfastamentoMotivo(d.data, d.motivo), {{"3642", d.motivo}, {"3637", d.data}});
        // Only start entries carry fim, so each leave's period is checked once; the end date's own
        // validity is checked on the next entry, after this period check has already used it.
        if (d.fim) {
            confere(CriticaPeriodoAfastamento(d.data, *d.fim), {{"3637", d.data}, {"3637", *d.fim}});
        }
    }
}

// Checks the union CNPJ and value, then the four other entity contributions, then the rescission
// amounts; cnpjOk treats a passing result or code 0050 or 0051 as acceptable.
void TConsistencia::criticaContribuicoesVinculo(const LinhaVinculo &v)
{
    const bool arquivo = m_opcoes.modoArquivo;
    const QString &proprio = m_estab->CoCgcCeiEstabelecimento;
    auto cnpjOk = [](const QString &c) {
        return passa(c) || IgualA(c, "0050") || IgualA(c, "0051");
    };

    // L38, L39: union.
    const QString &sindical = v.CoCNPJSindical;
    // The && chain stops at the first failing step: the entity is only looked up when the field is
    // mandatory-valid, not blank or zeros, and not forbidden against the establishment's own
    // number proprio.
    if (confere(CriticaObrigatorio(sindical, arquivo), "3652", sindical) && !vazioOuZeros(sindical)
        && confere(CriticaCnpjEntidadeProibida(sindical, proprio, 1), "3652", sindical)) {
        const QString c = CriticaCnpjEntidade(sindical, QStringLiteral("sindical"), 1);
        if (!cnpjOk(c))
            registra("err", c, "3652", sindical);
        else
            confere(CriticaEntidadeTrabalhadores(sindical), "3652", sindical, "war");
    }
    // The value check runs whatever happened to the CNPJ, so a value without a valid CNPJ is still
    // caught.
    if (confere(CriticaValorGlobal(v.VaGlobalSindical), "3653", v.VaGlobalSindical)) {
        const QString c = CriticaContribuicaoSemCnpj(sindical, v.VaGlobalSindical, QStringLiteral("sindical"), 1,
                                                     arquivo, v.CoVinculo);
        confere(c, {{"3652", sindical}, {"3653", v.VaGlobalSindical}}, avisoSe(c, "3687"));
    }

    // L40 to L47: two associative, the assistential and the confederative contributions.
    const Contribuicao entidades[]
        = {{v.CoCNPJPrimAssociativa, "3650", v.VaGlobalPrimAssociativa, "3651", QStringLiteral("associativa")},
           {v.CoCNPJSegAssociativa, "3650", v.VaGlobalSegAssociativa, "3651", QStringLiteral("associativa")},
           {v.CoCNPJAssistencial, "3654", v.VaGlobalAssistencial, "3655", QStringLiteral("assistencial")},
           {v.CoCNPJConfederativa, "3656", v.VaGlobalConfederativa, "3657", QStringLiteral("confederativa")}};
    for (const Contribuicao &x : entidades) {
        // Only the first associative entry is checked against the union-membership flag; the
        // others start at the mandatory test.
        const bool primeira = &x == &entidades[0];
        // The lambda's returns end only the CNPJ steps; the value check below still runs for the
        // same entry.
        [&] {
            if (primeira && !confere(CriticaCnpjSindicalizado(x.cnpj, v.InSindicalizadoVinculo), x.lblCnpj, x.cnpj))
                return;
            if (!confere(CriticaObrigatorio(x.cnpj, arquivo), x.lblCnpj, x.cnpj)) return;
            if (vazioOuZeros(x.cnpj)) return;
            if (!confere(CriticaCnpjEntidadeProibida(x.cnpj, proprio, 1), x.lblCnpj, x.cnpj)) return;
            const QString c = CriticaCnpjContribuicao(x.cnpj, 1);
            if (!cnpjOk(c)) {
                registra("err", c, x.lblCnpj, x.cnpj);
                return;
            }
            confere(CriticaEntidadeTrabalhadores(x.cnpj), x.lblCnpj, x.cnpj, "war");
        }();
        if (confere(CriticaValorGlobal(x.valor), x.lblValor, x.valor)) {
            const QString c
                = CriticaContribuicaoSemCnpj(x.cnpj, x.valor, x.tipo, 1, arquivo, v.CoVinculo);
            // A failing value-without-CNPJ result is an error registered on both the CNPJ and the
            // value label.
            if (!passa(c)) {
                registra("err", c, x.lblCnpj, x.cnpj);
                registra("err", c, x.lblValor, x.valor);
            }
        }
    }

    // L48 to L55: rescission values and their months.
    const QString &causa = v.CoCausaDesligamento;
    // A rescission amount is compared with the dismissal cause only when the amount itself is
    // valid; the severity given sets how a value without dismissal is reported, with
    // gratifications only warning.
    auto verba = [&](const QString &valor, const char *lbl, const char *severidade) {
        if (confere(CriticaValorRescisorio(valor), lbl, valor))
            confere(CriticaVerbaSemDesligamento(causa, valor), lbl, valor, severidade);
    };
    // c is computed by the caller before the lambda runs, but is reported only when the quantity
    // of periods is valid.
    auto competencias = [&](const QString &qt, const char *lbl, const QString &c) {
        if (confere(CriticaQuantidadeCompetencias(qt), lbl, qt)) confere(c, lbl, qt);
    };
    verba(v.VaGlobalFerias, "3658", "err");
    verba(v.VaGlobalMultas, "3659", "err");
    verba(v.VaGlobalBcoHoras, "3660", "err");
    competencias(v.QtCompBcoHoras, "3661", CriticaBancoHoras(v.VaGlobalBcoHoras, v.QtCompBcoHoras));
    verba(v.VaGlobalDissidio, "3662", "err");
    competencias(v.QtCompDissidio, "3663", CriticaDissidio(v.VaGlobalDissidio, v.QtCompDissidio));
    verba(v.VaGlobalGratificacoes, "3664", "war");
    competencias(v.QtCompGratificacoes, "3665", CriticaGratificacoes(v.VaGlobalGratificacoes, v.QtCompGratificacoes));
}

// For each month, checks hours validity, then hours outside the link's period, then hours without
// pay, and finally the hours limit as a warning; each failing step ends that month.
void TConsistencia::criticaHoras(const LinhaVinculo &v)
{
    // L56: hours worked in each month against the period of the link and the month's value.
    const QString mesDesligamento = v.DaDesligamentoEmpregado.mid(2, 2);
    const QString mesAnoAdmissao = v.DaAdmissaoEmpregado.mid(2, 6);
    for (int m = 1; m <= 12; ++m) {
        const QString &horas = v.horasMes(m);
        const QString &valor = v.valorMes(m);
        const char *lbl = kLblMes[m - 1];
        if (!confere(CriticaHorasTrabalhadas(horas), "3670", horas)) continue;
        if (!confere(CriticaHorasForaPeriodo(horas, mesDesligamento, mesAnoAdmissao, m),
                     {{"3670", horas}, {lbl, valor}}))
            continue;
        if (confere(vinculo::CriticaHorasSemRemuneracao(horas, ValorMensal(valor)), {{"3670", horas}, {lbl, valor}}))
            confere(CriticaLimiteHorasTrabalhadas(horas), "3670", horas, "war");
    }
}

}  // namespace kova
