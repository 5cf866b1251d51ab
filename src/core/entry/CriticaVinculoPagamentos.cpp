/*
 * Runs the checks of the link window's payment pages: monthly pay and hours, the 13th salary, the
 * three leaves, the union contributions, the amounts paid on dismissal and their periods. Each
 * check reads the link from `RegistroCampos`, writes padded or reformatted values back, and
 * returns a `Critica` that carries the blocking code, the control to focus and the warnings.
 * `EntradaValor` is the shared money parser that most value checks go through first.
 * `CriticaGravacaoPagamentos` runs the checks in save order, stops at the first failure, and keeps
 * the warnings gathered before it.
 */
#include "CriticaVinculoPagamentos.h"

#include "rules/RegrasEstabelecimento.h"
#include "rules/RegrasComuns.h"
#include "rules/RegrasVinculo.h"
#include "rules/RegrasVinculoComum.h"

#include <functional>

namespace kova {

namespace {

// Builds field and control names from the Latin-1 tables below.
QString L(const char *s) { return QLatin1String(s); }

// Indexed by `mes - 1`, so every caller must pass a month from 1 to 12. This table builds stored
// field names; `kMesesEdicao` builds edit-control names.
const char *const kMeses[] = {"Janeiro", "Fevereiro", "Marco", "Abril", "Maio", "Junho",
                              "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
const char *const kMesesEdicao[] = {"Janeiro", "Fevereiro", "Marco", "Abril", "Maio", "Junho",
                                    "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};

Critica falha(const QString &codigo, const QString &foco) { return Critica::falha(codigo, foco); }

// Reads the amount as `LeValor` parses it, the integer that `FormataCentavos` writes back. Text
// that does not parse counts as 0, so a blank or garbled month reads as unpaid.
qint64 centavos(const RegistroCampos &r, const QString &campo) { return LeValor(r.value(campo)).value_or(0); }
// The default width of 9 is used for monthly and 13th-salary amounts; contributions and dismissal
// amounts pass 8.
QString armazenado(const RegistroCampos &r, const QString &campo, int largura = 9)
{
    return ValorArmazenado(centavos(r, campo), largura);
}
// Only a blank field or exactly "0,00" after trimming counts here. "0" or "0,0" does not, and goes
// on to `EntradaValor`.
bool vazioOuZero(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() || t == u"0,00";
}
// "00" counts as not given because it is the filler that `CriticaMotivoAfastamentoCampo` writes
// into a blank leave reason.
bool causaInformada(const QString &c)
{
    const QString t = c.trimmed();
    return !t.isEmpty() && t != u"00";
}

QString editValorMes(int mes) { return L("ed") + L(kMesesEdicao[mes - 1]); }
QString editHorasMes(int mes) { return L("deHoras") + L(kMesesEdicao[mes - 1]); }

// One entry per leave, indexed `n - 1` for leaves 1 to 3. The `k*` arrays are stored fields and
// the `kEd*` arrays are their edit controls.
const char *const kMotivos[] = {"CoMotivoPrimAfas", "CoMotivoSeguAfas", "CoMotivoTercAfas"};
const char *const kInicios[] = {"DaInicioprimeiroAfas", "DaInicioSegundoAfas", "DaInicioTerceiroAfas"};
const char *const kFinais[] = {"DaFinalPrimeiroAfas", "DaFinalSegundoAfas", "DaFinalTerceiroAfas"};
const char *const kEdMotivos[] = {"dePrimCod", "deSegCod", "deTerCod"};
const char *const kEdInicios[] = {"dePrimInicio", "deSegInicio", "deTerInicio"};
const char *const kEdFinais[] = {"dePrimFinal", "deSegFinal", "deTerFinal"};

// One union contribution: its stored CNPJ and value fields, the kind passed to the entity rules,
// its two edit controls, and the table name used in the confirmation question.
struct Contribuicao {
    const char *cnpj, *valor, *tipo, *edCnpj, *edValor, *nomeTabela;
};
const Contribuicao kContribuicoes[] = {
    {"CoCNPJSindical", "VaGlobalSindical", "sindical", "deCNPJSindical", "deValorSindical", "Sindical"},
    {"CoCNPJPrimAssociativa", "VaGlobalPrimAssociativa", "associativa", "deCNPJPrimeiroAssociativa",
     "devalorPrimeiroAssociativa", "Associativa"},
    {"CoCNPJSegAssociativa", "VaGlobalSegAssociativa", "associativa", "deCNPJSegundoAssociativa",
     "deValorSegundoAssociativa", "Associativa"},
    {"CoCNPJAssistencial", "VaGlobalAssistencial", "assistencial", "deCNPJAssistencial", "deValorAssistencial",
     "Assistencial"},
    {"CoCNPJConfederativa", "VaGlobalConfederativa", "confederativa", "deCNPJConfederativa", "deValorConfederativa",
     "Confederativa"}};

// Matches either the CNPJ field or the value field. Any other name gives nullptr, and every caller
// then returns an empty `Critica`, so the check passes.
const Contribuicao *contribuicao(const QString &campo)
{
    for (const Contribuicao &c : kContribuicoes)
        if (campo == QLatin1String(c.cnpj) || campo == QLatin1String(c.valor)) return &c;
    return nullptr;
}

// Start and end of leaves 1, 2 and 3, in that order.
DatasAfastamento datasAfastamento(const RegistroCampos &r)
{
    return {r.value(L(kInicios[0])), r.value(L(kFinais[0])), r.value(L(kInicios[1])),
            r.value(L(kFinais[1])),  r.value(L(kInicios[2])), r.value(L(kFinais[2]))};
}

}  // namespace

// Stored field names, for example month 3 gives "VaMarcoEmpregado" and month 12 gives
// "HoTrabalhadasDezembro".
QString CampoValorMes(int mes) { return L("Va") + L(kMeses[mes - 1]) + L("Empregado"); }
QString CampoHorasMes(int mes) { return L("HoTrabalhadas") + L(kMeses[mes - 1]); }

// Parses the trimmed text. On success it stores the canonical `FormataCentavos` form. On a failure
// the field gets the typed text with the thousands dots removed, and the focus is left empty for
// the caller to set. Example with width 9: "12.345.678,90" reads as 1234567890, which has 10
// digits, so the check fails with "0315" and the field becomes "12345678,90".
Critica EntradaValor(RegistroCampos &r, const QString &campo, int largura, RegraValor regra)
{
    const QString texto = r.value(campo).trimmed();
    const auto v = LeValor(texto);
    // An unreadable or negative amount fails before anything is written back.
    if (!v || *v < 0) return falha(QStringLiteral("0040"), {});
    const QString digitos = QString::number(*v);
    QString semSeparadores = texto;
    semSeparadores.remove(QLatin1Char('.'));
    if (digitos.size() > largura) {
        r.insert(campo, semSeparadores);
        return falha(QStringLiteral("0315"), {});
    }
    // `regra` sees the amount as digits zero-padded to the full width, the same form `armazenado`
    // produces.
    if (regra) {
        if (const QString k = regra(AjustaZeros(digitos, largura)); k != kOk) {
            r.insert(campo, semSeparadores);
            return falha(k, {});
        }
    }
    r.insert(campo, FormataCentavos(*v));
    return {};
}

// --- Monthly remunerations and hours --------------------------------------------------------

Critica CriticaValorMes(int mes, RegistroCampos &r, const AmbienteVinculo &amb)
{
    // A blank month becomes "0,00" first, so an empty field reads as zero instead of failing as
    // unreadable.
    const QString campo = CampoValorMes(mes), ed = editValorMes(mes);
    if (r.value(campo).trimmed().isEmpty()) r.insert(campo, QStringLiteral("0,00"));
    // The text is kept before `EntradaValor` reformats it, so `volta` can restore what was typed
    // (without dots) when a later rule blocks.
    const QString texto = r.value(campo);
    Critica c = EntradaValor(r, campo, 9, nullptr);
    if (!c.ok()) {
        c.foco = ed;
        return c;
    }
    const auto f = [&r](const char *n) { return r.value(L(n)); };
    const QString valor = armazenado(r, campo);
    const auto volta = [&](const QString &k) {
        r.insert(campo, QString(texto).remove(QLatin1Char('.')));
        Critica e = falha(k, ed);
        e.avisos = c.avisos;
        return e;
    };
    const QString k = CriticaRemuneracaoMensal(valor, mes, f("CoTipoSalarioContratual"), f("CoVinculo"),
                                               amb.estabelecimento.value(L("CoNaturezaJuridica")),
                                               f("DaDesligamentoEmpregado"), f("DaAdmissaoEmpregado"), amb.anoReferencia);
    // "0312" and "0313" only warn; any other code from this rule blocks.
    if (k == u"0312" || k == u"0313") c.avisos << k;
    else if (k != kOk) return volta(k);
    // January is compared with itself, since there is no earlier month in the year.
    const QString anterior = armazenado(r, CampoValorMes(mes == 1 ? 1 : mes - 1));
    if (QString a = CriticaValorDezVezes(valor, mes, anterior); a != kOk) c.avisos << a;
    // A month left at zero is never "paid" before the admission or after the dismissal.
    if (centavos(r, campo) != 0) {
        if (QString e = CriticaMesAntesAdmissao(mes, f("DaAdmissaoEmpregado"), amb.anoReferencia); e != kOk)
            return volta(e);
        // The after-dismissal warning applies only when the dismissal date has a month greater
        // than zero.
        if (vinculo::mesDe(f("DaDesligamentoEmpregado").trimmed()) > 0)
            if (QString a = CriticaMesAposDesligamento(mes, f("DaDesligamentoEmpregado")); a != kOk) c.avisos << a;
        if (QString e = CriticaAprendizMes(mes, f("CoVinculo"), f("DaNascimentoEmpregado"), f("CoDeficienteFisico"),
                                           amb.anoReferencia);
            e != kOk)
            return volta(e);
    }
    // This does not block. The result carries the question code and the month's edit focus, and
    // the warnings gathered so far stay on it, so the window can ask and go on.
    if (CriticaRemuneracaoAbaixoContratual(valor, mes, f("CoTipoSalarioContratual"), f("DaAdmissaoEmpregado"),
                                           f("DaDesligamentoEmpregado"), f("CoVinculo"), datasAfastamento(r),
                                           armazenado(r, L("VaSalContratualEmpregado")), amb.anoReferencia)
        == kPerguntaAbaixoContratual) {
        c.codigo = kPerguntaAbaixoContratual;
        c.foco = ed;
    }
    return c;
}

// Blocks with "3679" only when the admission falls in the reference year, its month's pay is zero,
// and neither a dismissal cause nor any of the three leave reasons is given. For example, a worker
// admitted in March of that year with March at zero fails, with the focus on December's hours. The
// early return skips the all-zero warning.
Critica CriticaDezembroCompleto(const RegistroCampos &r, int anoReferencia)
{
    const bool semCausa = !causaInformada(r.value(L("CoCausaDesligamento")));
    // Only an admission inside the year makes its month owe a remuneration.
    const QString admissao = r.value(L("DaAdmissaoEmpregado")).trimmed();
    const int mesAdmissao = vinculo::anoDe(admissao) == anoReferencia ? vinculo::mesDe(admissao) : -1;
    bool semAfastamento = true;
    for (const char *m : kMotivos) semAfastamento = semAfastamento && !causaInformada(r.value(L(m)));
    bool todosZero = true;
    for (int m = 1; m <= 12; ++m) {
        const bool zero = centavos(r, CampoValorMes(m)) == 0;
        todosZero = todosZero && zero;
        if (zero && semCausa && mesAdmissao == m && semAfastamento)
            return falha(QStringLiteral("3679"), editHorasMes(12));
    }
    Critica c;
    // Twelve months at zero give warning "1060".
    if (todosZero) c.avisos << QStringLiteral("1060");
    return c;
}

// Every failure here focuses the January hours control, whatever month is being checked.
Critica CriticaHorasMes(int mes, RegistroCampos &r, const AmbienteVinculo &amb)
{
    const QString campo = CampoHorasMes(mes);
    const QString horas = r.value(campo).trimmed();
    const QString janeiro = editHorasMes(1);
    if (QString k = CriticaHorasTrabalhadas(horas); k != kOk) return falha(k, janeiro);
    const qint64 valor = centavos(r, CampoValorMes(mes));
    // The hours text counts by its length only when its digits have a nonzero value, so "000"
    // counts as not informed.
    const int comprimento = vinculo::valorDigitos(horas) > 0 ? int(horas.size()) : 0;
    const QString adm = r.value(L("DaAdmissaoEmpregado")).trimmed();
    const int mesDesligamento = qMax(0, vinculo::mesDe(r.value(L("DaDesligamentoEmpregado")).trimmed()));
    // An unpaid month goes in as an empty text. With no dismissal date, the dismissal month goes
    // in as 0. From the admission it passes the six characters that follow the first two.
    if (QString k = CriticaMesInformado(valor ? QString::number(valor) : QString(), comprimento, mes, mesDesligamento,
                                        adm.mid(2, 6), amb.anoReferencia);
        k != kOk)
        return falha(k, janeiro);
    // The hours limit becomes the window's question "3699". Its focus goes to the next month's
    // value control, and December stays on December.
    if (CriticaLimiteHorasTrabalhadas(horas) == u"3698")
        return falha(kPerguntaLimiteHoras, mes < 12 ? editValorMes(mes + 1) : editValorMes(12));
    return {};
}

// --- 13th salary ------------------------------------------------------------------------------

Critica CriticaMesAdiantamento(RegistroCampos &r, const AmbienteVinculo &amb, Momento momento)
{
    const QString campo = L("Me13AdiantamentoEmpregado");
    // The month is padded to two digits and written back before any check, so "3" is stored as
    // "03" even when a check fails.
    const QString mes = AjustaZeros(r.value(campo).trimmed(), 2);
    r.insert(campo, mes);
    const QString ed = L("deMesAdiantamento");
    if (QString k = CriticaMesAdiantamento13(mes); k != kOk) return falha(k, ed);
    if (QString k = CriticaMes13AntesAdmissao(mes, r.value(L("DaAdmissaoEmpregado")), amb.anoReferencia); k != kOk)
        return falha(k, ed);
    // The after-dismissal check runs only on field exit and gives no focus.
    if (momento == Momento::Saida)
        if (QString k = CriticaMes13AposDesligamento(mes, r.value(L("DaDesligamentoEmpregado"))); k != kOk)
            return falha(k, {});
    return {};
}

Critica CriticaMesParcelaFinal(RegistroCampos &r, const AmbienteVinculo &amb, Momento momento)
{
    const QString campo = L("Me13ParcelaFinalEmpregado");
    const QString mes = AjustaZeros(r.value(campo).trimmed(), 2);
    r.insert(campo, mes);
    const QString ed = L("deMesParcelaFinal");
    if (QString k = CriticaMesParcelaFinal13Valida(mes); k != kOk) return falha(k, ed);
    // The order of the two 13th-salary months is checked against the advance month, so the focus
    // goes to the advance-month control.
    if (QString k = CriticaMesParcelaFinal13(AjustaZeros(r.value(L("Me13AdiantamentoEmpregado")).trimmed(), 2), mes);
        k != kOk)
        return falha(k, L("deMesAdiantamento"));
    if (QString k = CriticaMes13AntesAdmissaoAlt(mes, r.value(L("DaAdmissaoEmpregado")), amb.anoReferencia); k != kOk)
        return falha(k, ed);
    if (momento == Momento::Saida)
        if (QString k = CriticaParcelaFinal13AposDesligamento(mes, r.value(L("DaDesligamentoEmpregado"))); k != kOk)
            return falha(k, {});
    return {};
}

namespace {
// A blank or zero amount becomes "0,00" and passes without any rule. Any other amount goes through
// `EntradaValor` with `regra`, then through `regraMes`, which compares the padded month with the
// stored amount.
Critica valor13(RegistroCampos &r, Momento momento, const char *campoValor, const char *campoMes, const char *ed,
                RegraValor regra, QString (*regraMes)(const QString &, const QString &))
{
    const QString campo = L(campoValor);
    if (vazioOuZero(r.value(campo))) {
        r.insert(campo, QStringLiteral("0,00"));
        return {};
    }
    Critica c = EntradaValor(r, campo, 9, regra);
    if (!c.ok()) {
        c.foco = L(ed);
        return c;
    }
    const QString k = regraMes(AjustaZeros(r.value(L(campoMes)).trimmed(), 2), armazenado(r, campo));
    // "0332" is only a warning and is kept only on field exit, so the save never reports it.
    if (k == u"0332") {
        if (momento == Momento::Saida) c.avisos << k;
    } else if (k != kOk) {
        return falha(k, L(ed));
    }
    return c;
}
}  // namespace

Critica CriticaValorAdiantamento(RegistroCampos &r, Momento momento)
{
    return valor13(r, momento, "Va13AdiantamentoEmpregado", "Me13AdiantamentoEmpregado", "edAdiantamento",
                   &CriticaValorAdiantamento13, &CriticaAdiantamento13);
}

Critica CriticaValorParcelaFinal(RegistroCampos &r, Momento momento)
{
    return valor13(r, momento, "Va13ParcelaFinalEmpregado", "Me13ParcelaFinalEmpregado", "edParcelaFinal",
                   &CriticaValorParcelaFinal13, &CriticaParcelaFinal13);
}

Critica Critica13Zerado(const RegistroCampos &r)
{
    Critica c;
    // Warning "1061" when both 13th-salary amounts read as zero.
    if (centavos(r, L("Va13AdiantamentoEmpregado")) == 0 && centavos(r, L("Va13ParcelaFinalEmpregado")) == 0)
        c.avisos << QStringLiteral("1061");
    return c;
}

// True when the two 13th-salary amounts together do not exceed 1.5 times the average of the months
// that have pay. Example: months of 2.000,00 and 3.000,00 give an average of 250000 and a limit of
// 375000, so a 13th salary totalling 4.000,00 (400000) is implausible. Integer division truncates
// the average. With no paid month the result is true.
bool Plausibilidade13(const RegistroCampos &r)
{
    qint64 soma = 0;
    int n = 0;
    for (int m = 1; m <= 12; ++m)
        if (const qint64 v = centavos(r, CampoValorMes(m)); v != 0) {
            soma += v;
            ++n;
        }
    if (n == 0) return true;
    const qint64 media = soma / n;
    return media + media / 2 >= centavos(r, L("Va13AdiantamentoEmpregado")) + centavos(r, L("Va13ParcelaFinalEmpregado"));
}

// --- Leaves ------------------------------------------------------------------------------------

QString TextoAnoBaseAfastamento(int anoBase)
{
    return QStringLiteral("As informações referem-se ao ano-base %1.\nSe o início do afastamento ocorreu em anos "
                          "anteriores,\na data de início a ser declarada será 01/01.")
        .arg(anoBase);
}

Critica CriticaMotivoAfastamentoCampo(int n, RegistroCampos &r)
{
    const QString campo = L(kMotivos[n - 1]);
    // A blank reason is stored as "00", so after this check the field is never left blank.
    if (r.value(campo).trimmed().isEmpty()) r.insert(campo, QStringLiteral("00"));
    if (QString k = CriticaMotivoAfastamento(r.value(campo)); k != kOk) return falha(k, L(kEdMotivos[n - 1]));
    return {};
}

Critica CriticaInicioAfastamento(int n, RegistroCampos &r, const AmbienteVinculo &amb)
{
    const QString campo = L(kInicios[n - 1]), ed = L(kEdInicios[n - 1]);
    QString d = r.value(campo).trimmed();
    // A blank start becomes "0000" only for the rules; the field itself is not changed.
    if (d.isEmpty()) d = QStringLiteral("0000");
    // The braced list calls all four rules before the loop. Only the first non-OK code, in this
    // order, is returned.
    for (const QString &k : {CriticaDataAfastamento(d, amb.anoBase), CriticaAfastamentoMotivo(d, r.value(L(kMotivos[n - 1]))),
                             CriticaAfastamentoAntesAdmissao(d, r.value(L("DaAdmissaoEmpregado")), amb.anoReferencia),
                             CriticaAfastamentoAposDesligamento(d, r.value(L("DaDesligamentoEmpregado")), amb.anoReferencia)})
        if (k != kOk) return falha(k, ed);
    return {};
}

Critica CriticaFimAfastamento(int n, RegistroCampos &r, const AmbienteVinculo &amb)
{
    const QString campo = L(kFinais[n - 1]), ed = L(kEdFinais[n - 1]);
    const QString inicio = r.value(L(kInicios[n - 1])).trimmed();
    // A start of "0000", or any start whose digits have a zero value, counts as no start.
    const bool temInicio = !inicio.isEmpty() && vinculo::valorDigitos(inicio) != 0;
    QString fim = r.value(campo).trimmed();
    // The third leave must have an end once it has a start. Without a start, its end is cleared
    // and the check passes.
    if (n == 3) {
        if (fim.isEmpty() && temInicio) return falha(kFimTerceiroAfastamento, ed);
        if (!temInicio) {
            r.insert(campo, QString());
            return {};
        }
    }
    // For leaves 2 and 3, an end with no matching start, or a start with no end, is judged by
    // `CriticaAfastamentoSemFim`.
    if (n > 1)
        if (QString k = CriticaAfastamentoSemFim(temInicio ? inicio : QString(), fim); k != kOk) return falha(k, ed);
    // The rules take an empty date as "0000".
    const QString inicioRegra = inicio.isEmpty() ? QStringLiteral("0000") : inicio;
    if (fim.isEmpty()) fim = QStringLiteral("0000");
    QString motivo = CriticaAfastamentoMotivo(fim, r.value(L(kMotivos[n - 1])));
    // For the first leave, code "3639" from the reason rule is shown as "3643".
    if (n == 1 && motivo == u"3639") motivo = QStringLiteral("3643");
    for (const QString &k : {CriticaPeriodoAfastamento(inicioRegra, fim), CriticaDataAfastamento(fim, amb.anoBase), motivo,
                             CriticaAfastamentoAntesAdmissao(fim, r.value(L("DaAdmissaoEmpregado")), amb.anoReferencia),
                             CriticaAfastamentoAposDesligamento(fim, r.value(L("DaDesligamentoEmpregado")),
                                                                amb.anoReferencia)})
        if (k != kOk) return falha(k, ed);
    return {};
}

// `guarda` decides whether the reasons-against-days rule runs. The padded count is written back
// only when every check passes, for example "45" becomes "045". Counts of 366 or more block with
// the fixed text `kDiasAfastamentoExcedidos`.
Critica CriticaTotalDiasAfastamento(RegistroCampos &r, bool guarda)
{
    const QString campo = L("QtDiasAfas"), ed = L("deAfastQtDias");
    if (guarda)
        if (QString k = CriticaDiasAfastamento(r.value(L(kMotivos[0])), r.value(L(kMotivos[1])), r.value(L(kMotivos[2])),
                                               r.value(campo).trimmed());
            k != kOk)
            return falha(k, ed);
    const QString qt = AjustaZeros(r.value(campo).trimmed(), 3);
    if (QString k = FormatoNumerico(qt, 3); k != kOk) return falha(k, ed);
    if (qt.toInt() >= 366) return falha(kDiasAfastamentoExcedidos, ed);
    r.insert(campo, qt);
    return {};
}

// --- Union contributions ------------------------------------------------------------------------

Critica CriticaSindicalizado(const RegistroCampos &r)
{
    // The unionized choice must be made, and the focus goes to its radio group.
    if (r.value(L("InSindicalizadoVinculo")).trimmed().isEmpty()) return falha(QStringLiteral("3724"), L("dbrSindicalizado"));
    return {};
}

Critica CriticaCnpjContribuicaoVinculo(const QString &campoCnpj, RegistroCampos &r, const AmbienteVinculo &amb,
                                       Momento momento)
{
    const Contribuicao *c = contribuicao(campoCnpj);
    if (!c) return {};
    const QString cnpj = r.value(campoCnpj).trimmed(), ed = L(c->edCnpj);
    const bool primeiraAssociativa = campoCnpj == u"CoCNPJPrimAssociativa";
    // A blank CNPJ passes. For the first associative contribution only, it is checked against the
    // unionized choice instead.
    if (cnpj.isEmpty()) {
        if (primeiraAssociativa)
            if (QString k = CriticaCnpjSindicalizado(cnpj, r.value(L("InSindicalizadoVinculo"))); k != kOk)
                return falha(k, L("dbrSindicalizado"));
        return {};
    }
    // Rejects the establishment's own registration as the beneficiary entity.
    if (QString k = CriticaCnpjEntidadeProibida(cnpj, amb.inscricao, 1); k != kOk) return falha(k, ed);
    // Codes "0050" and "0051" from the entity rule are let through; any other code blocks.
    if (QString k = CriticaCnpjEntidade(cnpj, L(c->tipo), 1); k != kOk && k != u"0050" && k != u"0051")
        return falha(k, ed);
    // On exit from the first associative CNPJ, the unionized choice must also be made.
    if (primeiraAssociativa && momento == Momento::Saida) return CriticaSindicalizado(r);
    return {};
}

// True when the CNPJ is filled in and the workers' entity rule does not accept it. The question
// text, naming the contribution's table, is filled in only when `pergunta` is not null.
bool PerguntaEntidadeVinculo(const QString &campoCnpj, const RegistroCampos &r, QString *pergunta)
{
    const Contribuicao *c = contribuicao(campoCnpj);
    const QString cnpj = r.value(campoCnpj).trimmed();
    if (!c || cnpj.isEmpty() || CriticaEntidadeTrabalhadores(cnpj) == kOk) return false;
    if (pergunta)
        *pergunta = QStringLiteral("O CNPJ informado não existe na Tabela de entidades beneficiárias da Contribuição "
                                   "%1. Você confirma essa informação ?")
                        .arg(L(c->nomeTabela));
    return true;
}

Critica CriticaValorContribuicaoVinculo(const QString &campoValor, RegistroCampos &r, Momento momento)
{
    const Contribuicao *c = contribuicao(campoValor);
    if (!c) return {};
    // Only the confederative amount short-circuits a blank or zero value. The other contributions
    // always go through the width-8 parser and the global-value rule.
    if (campoValor == u"VaGlobalConfederativa" && vazioOuZero(r.value(campoValor))) {
        r.insert(campoValor, QStringLiteral("0,00"));
        return {};
    }
    Critica v = EntradaValor(r, campoValor, 8, &CriticaValorGlobal);
    if (!v.ok()) {
        v.foco = L(c->edValor);
        return v;
    }
    const QString k = CriticaContribuicaoSemCnpj(r.value(L(c->cnpj)), r.value(campoValor), L(c->tipo), 1, true,
                                                 r.value(L("CoVinculo")));
    // For the union contribution, "3687" is only a warning, kept on exit. For any other
    // contribution, or any other code, the check blocks with the focus on the CNPJ control.
    if (k == u"3687" && campoValor == u"VaGlobalSindical") {
        if (momento == Momento::Saida) v.avisos << k;
    } else if (k != kOk) {
        // The dots are removed from the value that `EntradaValor` has already reformatted.
        r.insert(campoValor, QString(r.value(campoValor)).remove(QLatin1Char('.')));
        return falha(k, L(c->edCnpj));
    }
    return v;
}

// --- Amounts paid on dismissal ------------------------------------------------------------------

Critica CriticaVerbaRescisoria(const QString &campo, RegistroCampos &r)
{
    Critica c;
    const QString valor = r.value(campo).trimmed();
    // A positive amount paid with no dismissal cause gives warning "3675" before parsing. That
    // warning is kept even when `EntradaValor` then fails, and it is placed ahead of the parser's
    // own warnings.
    if (const auto v = LeValor(valor); v && *v > 0) {
        if (CriticaVerbaSemDesligamento(r.value(L("CoCausaDesligamento")), ValorArmazenado(*v, 8)) == u"3675")
            c.avisos << QStringLiteral("3675");
    }
    Critica e = EntradaValor(r, campo, 8, &CriticaValorRescisorio);
    e.avisos = c.avisos + e.avisos;
    return e;
}

// Acts only on the quantity field it is given; any other name passes. The rule sees the global
// amount at width 8 together with the typed quantity.
Critica CriticaCompetencias(const QString &campoQuantidade, RegistroCampos &r)
{
    struct Comp {
        const char *qt, *valor, *edQt, *edValor;
        QString (*regra)(const QString &, const QString &);
    };
    static const Comp comps[] = {
        {"QtCompBcoHoras", "VaGlobalBcoHoras", "deCompetenciaHoras", "deValorGlobalBcoHoras", &CriticaBancoHoras},
        {"QtCompDissidio", "VaGlobalDissidio", "deCompetenciaDissidio", "deValorGlobalDissidio", &CriticaDissidio},
        {"QtCompGratificacoes", "VaGlobalGratificacoes", "deCompetenciaGratificacoes", "deValorGlobalGratificacoes",
         &CriticaGratificacoes}};
    for (const Comp &c : comps) {
        if (campoQuantidade != QLatin1String(c.qt)) continue;
        const QString qt = r.value(campoQuantidade).trimmed();
        const QString k = c.regra(armazenado(r, L(c.valor), 8), qt);
        // "3680" concerns the quantity, so it focuses the quantity control; any other code focuses
        // the amount.
        if (k == u"3680") return falha(k, L(c.edQt));
        if (k != kOk) return falha(k, L(c.edValor));
        // The quantity is written back two digits wide only after it passes the format check.
        const QString p = AjustaZeros(qt, 2);
        if (QString f = FormatoNumerico(p, 2); f != kOk) return falha(f, L(c.edQt));
        r.insert(campoQuantidade, p);
    }
    return {};
}

// --- Save -----------------------------------------------------------------------------------------

Critica CriticaGravacaoPagamentos(RegistroCampos &r, const AmbienteVinculo &amb)
{
    QStringList avisos;
    // Merges the warnings gathered so far into the failing result, so the window still shows the
    // earlier warnings next to the blocking code.
    const auto junta = [&avisos](Critica c) {
        avisos << c.avisos;
        c.avisos = avisos;
        return c;
    };
    // The braced list calls all four 13th-salary checks before the loop, so every one of them pads
    // and reformats its field. When an earlier check fails, the warnings of the later ones are
    // dropped.
    for (Critica c : {CriticaMesAdiantamento(r, amb, Momento::Gravacao), CriticaValorAdiantamento(r, Momento::Gravacao),
                      CriticaMesParcelaFinal(r, amb, Momento::Gravacao), CriticaValorParcelaFinal(r, Momento::Gravacao)}) {
        if (!c.ok()) return junta(c);
        avisos << c.avisos;
    }
    const auto f = [&r](const char *n) { return r.value(L(n)); };
    // Repeats, for each paid month, the admission and apprentice checks that `CriticaValorMes`
    // runs on field exit, with the focus on that month's value control.
    for (int m = 1; m <= 12; ++m) {
        if (centavos(r, CampoValorMes(m)) == 0) continue;
        for (const QString &k : {CriticaMesAntesAdmissao(m, f("DaAdmissaoEmpregado"), amb.anoReferencia),
                                 CriticaAprendizMes(m, f("CoVinculo"), f("DaNascimentoEmpregado"), f("CoDeficienteFisico"),
                                                    amb.anoReferencia)})
            if (k != kOk) return junta(falha(k, editValorMes(m)));
    }
    // The 13th-salary months are checked against the admission only when their amount is nonzero,
    // and the focus goes to the admission control.
    if (centavos(r, L("Va13AdiantamentoEmpregado")) != 0)
        if (QString k = CriticaMes13AntesAdmissao(f("Me13AdiantamentoEmpregado"), f("DaAdmissaoEmpregado"),
                                                  amb.anoReferencia);
            k != kOk)
            return junta(falha(k, L("deAdmissao")));
    if (centavos(r, L("Va13ParcelaFinalEmpregado")) != 0)
        if (QString k = CriticaMes13AntesAdmissaoAlt(f("Me13ParcelaFinalEmpregado"), f("DaAdmissaoEmpregado"),
                                                     amb.anoReferencia);
            k != kOk)
            return junta(falha(k, L("deAdmissao")));
    const auto cnpj = [&](const char *n) { return CriticaCnpjContribuicaoVinculo(L(n), r, amb, Momento::Gravacao); };
    const auto valor = [&](const char *n) { return CriticaValorContribuicaoVinculo(L(n), r, Momento::Gravacao); };
    // Unlike the 13th-salary list, these steps are lambdas, so each runs only after the one before
    // it has passed. The unionized choice is always required, right after the first associative
    // CNPJ.
    for (const auto &passo : std::initializer_list<std::function<Critica()>>{
             [&] { return cnpj("CoCNPJSindical"); }, [&] { return valor("VaGlobalSindical"); },
             [&] { return cnpj("CoCNPJPrimAssociativa"); }, [&] { return CriticaSindicalizado(r); },
             [&] { return valor("VaGlobalPrimAssociativa"); }, [&] { return cnpj("CoCNPJSegAssociativa"); },
             [&] { return valor("VaGlobalSegAssociativa"); }, [&] { return cnpj("CoCNPJAssistencial"); },
             [&] { return valor("VaGlobalAssistencial"); }, [&] { return cnpj("CoCNPJConfederativa"); },
             [&] { return valor("VaGlobalConfederativa"); }}) {
        Critica c = passo();
        if (!c.ok()) return junta(c);
        avisos << c.avisos;
    }
    Critica c;
    c.avisos = avisos;
    return c;
}

}  // namespace kova
