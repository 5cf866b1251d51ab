/*
 * Checks one employment-link row field by field, either on field exit or for the save, and
 * converts the row between the form the window edits and the stored form. CriticaCampoVinculo runs
 * one numbered check against the row and an AmbienteVinculo describing the establishment. It
 * writes padded or defaulted values back into the row and reports a blocking code with a focus,
 * plus warnings, many of which appear only on field exit. CriticaGravacaoVinculo runs every check
 * in order, then the whole-year remuneration rule. Two file-level counters limit how often the
 * CNAE and legal-nature warnings repeat.
 */
#include "CriticaVinculoCampos.h"

#include "CriticaVinculoPagamentos.h"
#include "data/Mensagens.h"
#include "platform/Interlocutor.h"
#include "rules/RegrasEndereco.h"
#include "rules/RegrasInscricao.h"
#include "rules/RegrasVinculo.h"
#include "rules/RegrasVinculoComum.h"

namespace kova {

namespace {

QString L(const char *s) { return QLatin1String(s); }

// True when the trimmed code equals any entry of the list.
bool umDos(const QString &codigo, std::initializer_list<const char *> lista)
{
    const QString c = codigo.trimmed();
    for (const char *l : lista)
        if (c == QLatin1String(l)) return true;
    return false;
}

// Pads a field to `n` digits in place (empty becomes zeros) and returns it.
QString padCampo(RegistroCampos &r, const char *campo, int n)
{
    // The padded value is written back, so the checks and the save that follow see the same text.
    const QString v = AjustaZeros(r.value(L(campo)).trimmed(), n);
    r.insert(L(campo), v);
    return v;
}

// Shared counters for the CNAE and legal-nature warnings. They start at 1 and return to 1 only
// through ReiniciaAvisosVinculo.
int contadorCnae = 1;
int contadorNatureza = 1;

// Allows a warning while the counter is 1 to 3 and advances it 1, 2, 3, then 0; at 0 every call
// returns false. From a reset the calls give true, true, true, then false until the next reset.
bool contaAviso(int &contador)
{
    if (contador < 1 || contador > 3) return false;
    contador = contador == 3 ? 0 : contador + 1;
    return true;
}

}  // namespace

// A year that does not parse gives `anoBaseAtual` unchanged, with no extra year. A parsed year
// plus closing in the following year gives that year plus one.
int AnoReferencia(const QString &anoBase, bool encerraAnoSeguinte, int anoBaseAtual)
{
    bool ok = false;
    const int ano = anoBase.trimmed().toInt(&ok);
    if (!ok) return anoBaseAtual;
    return encerraAnoSeguinte ? ano + 1 : ano;
}

// Only kPerguntaAbaixoContratual has question text. The empty text for any other code tells
// MostraCritica that the code is not a question.
QString TextoPergunta(const QString &codigo)
{
    if (codigo == kPerguntaAbaixoContratual)
        return QStringLiteral("Atenção: O valor da remuneração declarada é menor do que o valor do salário contratual "
                              "informado. Confirma?");
    return {};
}

// Returns the name of the button that closed the message. The five codes with local text are
// errors answered with "mrOk", a question gives "mrYes" or "mrNo", and every other code goes to
// MostraMensagem.
QString MostraCritica(const QString &codigo)
{
    if (codigo == kTipoInscricaoNaoMarcado) {
        erro(QStringLiteral("Marque o tipo de inscrição (CNPJ, CEI ou CPF) antes de informar o número."));
        return QStringLiteral("mrOk");
    }
    if (codigo == kDiasAfastamentoExcedidos) {
        erro(QStringLiteral("A soma do total de dias de afastamento não pode ser maior que 365 dias."));
        return QStringLiteral("mrOk");
    }
    if (codigo == kFimTerceiroAfastamento) {
        erro(QStringLiteral("A data final de Afastamento deve ser preenchida.\nPara os afastamentos que ultrapassarem "
                            "o ano-base, a data final a ser declarada será 31/12."));
        return QStringLiteral("mrOk");
    }
    if (codigo == kInformeAvisoPrevio) {
        erro(QStringLiteral("Informe o Aviso Prévio Indenizado."));
        return QStringLiteral("mrOk");
    }
    if (codigo == kPisAlterado) {
        erro(QStringLiteral("Você não pode alterar o código PIS/PASEP.\nSe o código está errado exclua esse empregado "
                            "e inclua-o novamente."));
        return QStringLiteral("mrOk");
    }
    if (const QString t = TextoPergunta(codigo); !t.isEmpty())
        return confirma(t, QStringLiteral("Confirmação"), BotaoSim) ? QStringLiteral("mrYes") : QStringLiteral("mrNo");
    return MostraMensagem(codigo);
}

bool ContaAvisoVinculoCnae() { return contaAviso(contadorCnae); }
bool ContaAvisoVinculoNatureza() { return contaAviso(contadorNatureza); }
// Sets both counters back to 1, so each warning can again appear three times.
void ReiniciaAvisosVinculo() { contadorCnae = contadorNatureza = 1; }

// Built once: the contractual salary, the twelve monthly values, both 13th-salary values and the
// prior notice, 16 fields stored 9 digits wide.
const QStringList &CamposValor9()
{
    static const QStringList c = [] {
        QStringList l{QStringLiteral("VaSalContratualEmpregado")};
        for (int m = 1; m <= 12; ++m) l << CampoValorMes(m);
        l << QStringLiteral("Va13AdiantamentoEmpregado") << QStringLiteral("Va13ParcelaFinalEmpregado")
          << QStringLiteral("VaAvisoPrevioEmpregado");
        return l;
    }();
    return c;
}

// The ten values stored 8 digits wide; LarguraValor gives 9 to any name not in this list.
const QStringList &CamposValor8()
{
    static const QStringList c = {
        QStringLiteral("VaGlobalSindical"), QStringLiteral("VaGlobalPrimAssociativa"),
        QStringLiteral("VaGlobalSegAssociativa"), QStringLiteral("VaGlobalAssistencial"),
        QStringLiteral("VaGlobalConfederativa"), QStringLiteral("VaGlobalFerias"), QStringLiteral("VaGlobalMultas"),
        QStringLiteral("VaGlobalBcoHoras"), QStringLiteral("VaGlobalDissidio"), QStringLiteral("VaGlobalGratificacoes")};
    return c;
}

int LarguraValor(const QString &campo) { return CamposValor8().contains(campo) ? 8 : 9; }

// Derives from the trimmed cause which controls are open. The date is open for any cause except
// empty, "00", "71", "78" and "80", and the prior notice only for "11" and "21". The termination
// amounts are disabled for the same causes as the date, zeroed for "22", "30", "31", "40" and
// "50", and enabled otherwise.
EstadoDesligamento EstadoDaCausa(const QString &causa)
{
    EstadoDesligamento e;
    const QString c = causa.trimmed();
    e.data = !c.isEmpty() && !umDos(c, {"00", "78", "71", "80"});
    e.avisoPrevio = umDos(c, {"11", "21"});
    if (c.isEmpty() || umDos(c, {"00", "71", "78", "80"})) e.verbas = EstadoDesligamento::Desabilitadas;
    else if (umDos(c, {"22", "30", "31", "40", "50"})) e.verbas = EstadoDesligamento::Zeradas;
    else e.verbas = EstadoDesligamento::Habilitadas;
    return e;
}

// Clears what the cause closes: the date is emptied and the notice set to "0,00". When the amounts
// are not enabled, the five amounts are set to "0,00" and the three month counts emptied. With
// "22" only the date stays; with "11" nothing changes.
EstadoDesligamento AplicaCausa(RegistroCampos &r)
{
    const EstadoDesligamento e = EstadoDaCausa(r.value(L("CoCausaDesligamento")));
    if (!e.data) r.insert(L("DaDesligamentoEmpregado"), QString());
    if (!e.avisoPrevio) r.insert(L("VaAvisoPrevioEmpregado"), QStringLiteral("0,00"));
    if (e.verbas != EstadoDesligamento::Habilitadas) {
        for (const char *v : {"VaGlobalFerias", "VaGlobalMultas", "VaGlobalBcoHoras", "VaGlobalDissidio",
                              "VaGlobalGratificacoes"})
            r.insert(L(v), QStringLiteral("0,00"));
        for (const char *q : {"QtCompBcoHoras", "QtCompDissidio", "QtCompGratificacoes"}) r.insert(L(q), QString());
    }
    return e;
}

// True only for code "3510" of the age-against-link rule, the same code VinTipoVinculo lets
// through.
bool IdadeExigeAlvara(const RegistroCampos &r, int anoBase)
{
    return CriticaIdadeVinculo(r.value(L("CoVinculo")).trimmed(), r.value(L("DaNascimentoEmpregado")), anoBase,
                               r.value(L("CoDeficienteFisico")))
           == u"3510";
}

// The permit keeps "1" only when the birth date and link are filled and base year minus birth year
// is at most 16; every other case stores "2". A difference of 16 keeps the choice, while 17 forces
// "2" and returns false. Link "55" keeps the value but is not enabled.
bool AlvaraHabilitado(RegistroCampos &r, int anoBase)
{
    const QString nasc = r.value(L("DaNascimentoEmpregado")).trimmed();
    const QString vinc = r.value(L("CoVinculo")).trimmed();
    if (nasc.isEmpty() || vinc.isEmpty() || anoBase - vinculo::anoDe(nasc) > 16) {
        r.insert(L("InAlvaraEmpregado"), QStringLiteral("2"));
        return false;
    }
    if (r.value(L("InAlvaraEmpregado")) != u"1") r.insert(L("InAlvaraEmpregado"), QStringLiteral("2"));
    return vinc != u"55";
}

Critica CriticaCampoVinculo(int checagem, RegistroCampos &r, const AmbienteVinculo &amb, Momento momento)
{
    // With Momento::Gravacao, the exit-only warnings are dropped and the exit-only blocks below
    // pass.
    const bool saida = momento == Momento::Saida;
    const auto f = [&r](const char *campo) { return r.value(L(campo)); };
    Critica c;
    // Writes the code and focus into `c`, keeping the warnings already gathered, and returns a
    // copy.
    const auto falha = [&c](const QString &codigo, const char *foco) {
        c.codigo = codigo;
        c.foco = L(foco);
        return c;
    };
    // Warnings shown only on field exit; in the save they neither show nor block.
    const auto avisoSaida = [&](const QString &codigo) {
        if (saida && codigo != kOk) c.avisos << codigo;
    };
    switch (checagem) {
    case VinPis: {
        const QString pis = f("CoPisPasepEmpregado").trimmed();
        if (QString k = CriticaPis(pis); k != kOk) return falha(k, "dePisPasep");
        if (QString k = CriticaPisTipoInscricao(pis, amb.tipoInscricao); k != kOk) return falha(k, "dePisPasep");
        return c;
    }
    case VinNome: {
        // Skipped while the PIS is empty. The name is written back whatever the result, so
        // anything the rule rewrites in `nome` reaches the row even on failure.
        if (f("CoPisPasepEmpregado").trimmed().isEmpty()) return c;
        QString nome = f("NoEmpregado");
        const QString k = CriticaNomeEmpregado(nome, f("CoPisPasepEmpregado"));
        r.insert(L("NoEmpregado"), nome);
        if (k != kOk) return falha(k, "deNomeEmpregado");
        return c;
    }
    case VinNascimento: {
        const QString nasc = f("DaNascimentoEmpregado").trimmed();
        if (QString k = CriticaDataNascimento(nasc); k != kOk) return falha(k, "deNascimento");
        // Only on exit and with a repository: warning "1053" when ContaOutroNascimento's count for
        // this PIS, birth date and name reaches 1 for a new row or 2 for a stored one.
        if (saida && amb.repositorio) {
            const ChaveEstabelecimento e{amb.estabelecimento.value(L("AnBase")), amb.inscricao,
                                         amb.estabelecimento.value(L("NuPrefixoEstabelecimento"))};
            const int n = amb.repositorio->ContaOutroNascimento(e, f("CoPisPasepEmpregado"), nasc, f("NoEmpregado"));
            if (n >= (amb.novo ? 1 : 2)) c.avisos << QStringLiteral("1053");
        }
        const QString k = CriticaIdadeAnoBase(nasc, amb.anoReferencia);
        // Age codes "0171" and "0176" only warn on exit; any other failure blocks.
        if (umDos(k, {"0171", "0176"})) avisoSaida(k);
        else if (k != kOk) return falha(k, "deNascimento");
        return c;
    }
    case VinRaca: {
        const QString k = CriticaRacaCor(f("CoTipoRaca"));
        // "3518" only warns on exit; other failures block.
        if (k == u"3518") avisoSaida(k);
        else if (k != kOk) return falha(k, "deRaca");
        return c;
    }
    case VinTipoDeficiencia:
        // Checked only when InDeficienteFisico is "1".
        if (f("InDeficienteFisico") != u"1") return c;
        if (QString k = CriticaTipoDeficiencia(f("CoDeficienteFisico"), f("InDeficienteFisico"), false); k != kOk)
            return falha(k, "dgDeficiencia");
        return c;
    case VinSexo:
        // Blocks with "3524" only on exit, so the save never checks the sex.
        if (saida && CriticaSexo(f("InSexo")) == u"3524") return falha(QStringLiteral("3524"), "cbSexo");
        return c;
    case VinNacionalidade: {
        const QString nac = f("CoNacionalidade").trimmed();
        if (QString k = CriticaNacionalidade(nac); k != kOk) return falha(k, "deNacionalidade");
        // Exit warning for a nationality other than "10" when there are more than 5 links and
        // foreigners exceed a third. With 9 links, 4 foreigners warn (12 > 9) and 3 do not (9 =
        // 9).
        if (saida && nac != u"10" && amb.contagem.vinculos > 5 && amb.contagem.estrangeiros * 3 > amb.contagem.vinculos)
            c.avisos << QStringLiteral("0393");
        return c;
    }
    case VinAnoChegada: {
        // An empty year is stored as "0000" before the checks. All four rules are evaluated when
        // the list is built, and the first non-kOk code in list order blocks.
        if (f("AnChegadaEmpregado").trimmed().isEmpty()) r.insert(L("AnChegadaEmpregado"), QStringLiteral("0000"));
        const QString ch = f("AnChegadaEmpregado"), nac = f("CoNacionalidade");
        for (const QString &k : {CriticaAnoChegada(ch), CriticaChegadaNacionalidade(ch, nac),
                                 CriticaChegadaAnoBase(ch, amb.anoReferencia, nac),
                                 CriticaChegadaNascimento(ch, f("DaNascimentoEmpregado"), nac)})
            if (k != kOk) return falha(k, "deAnoChegada");
        return c;
    }
    case VinInstrucao: {
        // A one-character code gets a leading zero in the row before the check ("5" becomes "05").
        if (f("CoInstrucao").trimmed().size() == 1) r.insert(L("CoInstrucao"), L("0") + f("CoInstrucao").trimmed());
        if (QString k = CriticaInstrucao(f("CoInstrucao")); k != kOk) return falha(k, "deInstrucao");
        return c;
    }
    case VinCtps: {
        const QString n = padCampo(r, "NuCartTrabEmpregado", 8);
        if (QString k = CriticaCtpsObrigatoria(n, f("CoVinculo")); k != kOk) return falha(k, "deCarteiraTrab");
        return c;
    }
    case VinSerieCtps: {
        const QString s = f("SeCartTrabEmpregado"), n = f("NuCartTrabEmpregado");
        for (const QString &k : {CriticaSerieCtpsTexto(s), CriticaCtpsSerie(n, s),
                                 CriticaSerieCtps(s, f("CoNacionalidade"), n)})
            if (k != kOk) return falha(k, "deCarteiraTrabSerie");
        return c;
    }
    case VinCpf: {
        // The CPF is padded to 11 and written back, then checked alone and against the work card.
        const QString cpf = padCampo(r, "CoCpfEmpregado", 11);
        if (QString k = CriticaCpf(cpf); k != kOk) return falha(k, "deCPF");
        if (QString k = CriticaCtpsCpf(f("NuCartTrabEmpregado"), cpf); k != kOk) return falha(k, "deCPF");
        return c;
    }
    case VinUso:
        if (QString k = CriticaTextoUso(f("TxUsoEmpregado")); k != kOk) return falha(k, "deUsoEmpregado");
        return c;
    case VinAdmissao: {
        const QString adm = f("DaAdmissaoEmpregado").trimmed();
        for (const QString &k : {CriticaDataAdmissao(adm), CriticaAdmissaoAnoBase(adm, amb.anoReferencia),
                                 CriticaAdmissaoEncerramento(amb.estabelecimento.value(L("DaEncerramentoAtividade")), adm)})
            if (k != kOk) return falha(k, "deAdmissao");
        const QString idade = CriticaIdadeAdmissao(f("DaNascimentoEmpregado"), adm);
        // Age at admission "0171" only warns on exit. The arrival-year rule that follows puts the
        // focus on the arrival field, not the admission field.
        if (idade == u"0171") avisoSaida(idade);
        else if (idade != kOk) return falha(idade, "deAdmissao");
        if (QString k = CriticaAdmissaoChegada(f("AnChegadaEmpregado"), adm, f("CoNacionalidade")); k != kOk)
            return falha(k, "deAnoChegada");
        return c;
    }
    case VinTipoAdmissao:
        if (QString k = CriticaTipoAdmissao(f("CoTipoAdmissao")); k != kOk) return falha(k, "deTipoAdmissao");
        return c;
    case VinSalario: {
        // EntradaValor reads and checks the value as 9-digit money; only the focus of its failure
        // is replaced.
        Critica v = EntradaValor(r, QStringLiteral("VaSalContratualEmpregado"), 9, &CriticaSalarioContratual);
        if (!v.ok()) v.foco = QStringLiteral("edSalario");
        return v;
    }
    case VinHorasSemanais: {
        const QString h = padCampo(r, "HoSemanaisEmpregado", 2);
        if (QString k = CriticaHorasSemanais(h); k != kOk) return falha(k, "deHoras");
        return c;
    }
    case VinTipoSalario: {
        if (QString k = CriticaTipoSalario(f("CoTipoSalarioContratual")); k != kOk) return falha(k, "deTipoSalContratual");
        const auto sal = LeValor(f("VaSalContratualEmpregado"));
        // The minimum-wage warning shows only on exit. The salary is passed in its 9-digit stored
        // form, with an unreadable value counted as zero.
        avisoSaida(CriticaSalarioMinimo(ValorArmazenado(sal.value_or(0), 9), f("CoTipoSalarioContratual"),
                                        f("CoVinculo")));
        return c;
    }
    case VinCbo: {
        const QString k = CriticaCbo(f("CoCbo"));
        // "3606" and "3645" block only on exit, with the focus on the link field, and skip the
        // instruction rule; the save lets them through. CBO against instruction also blocks only
        // on exit.
        if (umDos(k, {"3606", "3645"})) {
            if (saida) return falha(k, "deVinculo");
            return c;
        }
        if (k != kOk) return falha(k, "deCBO");
        const QString ki = CriticaCboInstrucao(f("CoInstrucao"), f("CoCbo"));
        if (ki != kOk && saida) return falha(ki, "deInstrucao");
        return c;
    }
    case VinTipoVinculo: {
        const QString v = f("CoVinculo").trimmed();
        for (const QString &k : {CriticaVinculo(v), CriticaVinculoPis(v, f("CoPisPasepEmpregado")),
                                 CriticaVinculoTipoInscricao(v, amb.tipoInscricao)})
            if (k != kOk) return falha(k, "deVinculo");
        // Uses the base year, not the reference year. "3510" passes here and is handled by
        // VinAlvara.
        const QString k = CriticaIdadeVinculo(v, f("DaNascimentoEmpregado"), amb.anoBase, f("CoDeficienteFisico"));
        if (k != kOk && k != u"3510") return falha(k, "deVinculo");
        if (saida) {
            // The counter is consulted only when a warning exists, so each of these exit warnings
            // shows at most three times until ReiniciaAvisosVinculo.
            if (QString a = CriticaVinculoCnae(v, amb.estabelecimento.value(L("CoCnae2"))); a != kOk && ContaAvisoVinculoCnae())
                c.avisos << a;
            if (QString a = CriticaVinculoNatureza(v, amb.estabelecimento.value(L("CoNaturezaJuridica")));
                a != kOk && ContaAvisoVinculoNatureza())
                c.avisos << a;
        }
        return c;
    }
    case VinAlvara:
        // CriticaAlvara's "1" becomes the question kPerguntaMenorSemAlvara, focused on the name.
        if (CriticaAlvara(f("InAlvaraEmpregado"), f("DaNascimentoEmpregado"), f("CoVinculo"), amb.anoBase) == u"1")
            return falha(kPerguntaMenorSemAlvara, "deNomeEmpregado");
        return c;
    case VinCausaDesligamento: {
        // An empty cause is stored as "00" before the checks.
        if (f("CoCausaDesligamento").trimmed().isEmpty()) r.insert(L("CoCausaDesligamento"), QStringLiteral("00"));
        const QString causa = f("CoCausaDesligamento");
        if (QString k = CriticaCausaDesligamento(causa); k != kOk) return falha(k, "deCodDeslig");
        if (QString k = CriticaCausaEncerramento(amb.estabelecimento.value(L("InEncerramentoAtividade")),
                                                 amb.estabelecimento.value(L("AnBase")), causa, amb.anoBase);
            k != kOk)
            return falha(k, "deCodDeslig");
        return c;
    }
    case VinDataDesligamento: {
        QString d = f("DaDesligamentoEmpregado").trimmed();
        // An empty date is checked as "0000", but the row keeps it empty.
        if (d.isEmpty()) d = QStringLiteral("0000");
        for (const QString &k :
             {CriticaDataDesligamento(d, amb.anoBase), CriticaDesligamentoCausa(d, f("CoCausaDesligamento")),
              CriticaDesligamentoAntesAdmissaoMes(d, f("DaAdmissaoEmpregado"), amb.anoReferencia),
              CriticaDesligamentoAposEncerramento(d, amb.estabelecimento.value(L("DaEncerramentoAtividade")),
                                                  amb.anoReferencia)})
            if (k != kOk) return falha(k, "deDataDeslig");
        return c;
    }
    case VinAvisoPrevio: {
        Critica v = EntradaValor(r, QStringLiteral("VaAvisoPrevioEmpregado"), 9, &CriticaValorAvisoPrevio);
        if (!v.ok()) v.foco = QStringLiteral("edAvisoPrevio");
        return v;
    }
    case VinPagamentos:
        // The payments run their own save sequence, whose result becomes this step's.
        return CriticaGravacaoPagamentos(r, amb);
    case VinSalarioZero: {
        const auto sal = LeValor(f("VaSalContratualEmpregado"));
        // Compared with the salary in its 9-digit stored form; an unreadable salary counts as
        // zero.
        if (QString k = CriticaSalarioZero(f("CoVinculo"), ValorArmazenado(sal.value_or(0), 9)); k != kOk)
            return falha(k, "edSalario");
        return c;
    }
    default:
        // An unknown check number passes.
        return c;
    }
}

// Runs the checks in numeric order in save mode. The first failure returns with the warnings
// gathered up to and including its own.
Critica CriticaGravacaoVinculo(RegistroCampos &r, const AmbienteVinculo &amb)
{
    QStringList avisos;
    for (int i = VinPis; i <= VinUltima; ++i) {
        Critica c = CriticaCampoVinculo(i, r, amb, Momento::Gravacao);
        avisos << c.avisos;
        if (!c.ok()) {
            c.avisos = avisos;
            return c;
        }
    }
    // After every check passes, warning "3508" is added when Plausibilidade13 fails. The
    // no-remuneration rule then gets the first leave, admission, termination and a total of the
    // twelve months plus both 13th values, not the salary or notice, with unreadable values as
    // zero. Its failure focuses January, and the warnings are returned either way.
    if (!Plausibilidade13(r)) avisos << QStringLiteral("3508");
    qint64 total = 0;
    for (int m = 1; m <= 12; ++m) total += LeValor(r.value(CampoValorMes(m))).value_or(0);
    total += LeValor(r.value(L("Va13AdiantamentoEmpregado"))).value_or(0);
    total += LeValor(r.value(L("Va13ParcelaFinalEmpregado"))).value_or(0);
    const QString k = CriticaSemRemuneracao(r.value(L("CoMotivoPrimAfas")), r.value(L("DaInicioprimeiroAfas")),
                                            r.value(L("DaFinalPrimeiroAfas")), r.value(L("DaAdmissaoEmpregado")),
                                            r.value(L("CoCausaDesligamento")), r.value(L("DaDesligamentoEmpregado")),
                                            total, amb.anoReferencia);
    Critica c;
    c.avisos = avisos;
    if (k != kOk) {
        c.codigo = k;
        c.foco = QStringLiteral("edJaneiro");
    }
    return c;
}

// --- Stored and shown forms ---------------------------------------------------------------

namespace {
// A fixed-width field: stored zero-padded to `largura` and shown empty when all zeros.
struct Preenchimento {
    const char *campo;
    int largura;
};
const Preenchimento kPreenchidos[] = {
    {"HoSemanaisEmpregado", 2}, {"AnChegadaEmpregado", 4}, {"NuCartTrabEmpregado", 8}, {"CoCpfEmpregado", 11},
    {"CoCausaDesligamento", 2}, {"DaDesligamentoEmpregado", 4}, {"CoMotivoPrimAfas", 2}, {"DaInicioprimeiroAfas", 4},
    {"DaFinalPrimeiroAfas", 4}, {"CoMotivoSeguAfas", 2}, {"DaInicioSegundoAfas", 4}, {"DaFinalSegundoAfas", 4},
    {"CoMotivoTercAfas", 2}, {"DaInicioTerceiroAfas", 4}, {"DaFinalTerceiroAfas", 4}, {"QtDiasAfas", 3},
    {"Me13AdiantamentoEmpregado", 2}, {"Me13ParcelaFinalEmpregado", 2}, {"QtCompBcoHoras", 2},
    {"QtCompDissidio", 2}, {"QtCompGratificacoes", 2}};
}  // namespace

// Stored to shown: all-zero padded fields and monthly hours become empty ("0000" becomes empty,
// "0040" stays), series "00000" becomes empty, and money is reformatted from stored digits, with
// empty or unreadable as zero.
void FormaExibicaoVinculo(RegistroCampos &r)
{
    for (const Preenchimento &p : kPreenchidos) {
        const QString n = L(p.campo);
        const QString v = r.value(n).trimmed();
        if (!v.isEmpty() && v.count(QLatin1Char('0')) == v.size()) r.insert(n, QString());
    }
    for (int m = 1; m <= 12; ++m) {
        const QString v = r.value(CampoHorasMes(m)).trimmed();
        if (!v.isEmpty() && v.count(QLatin1Char('0')) == v.size()) r.insert(CampoHorasMes(m), QString());
    }
    if (r.value(L("SeCartTrabEmpregado")).trimmed() == u"00000") r.insert(L("SeCartTrabEmpregado"), QString());
    for (const QStringList *lista : {&CamposValor9(), &CamposValor8()})
        for (const QString &n : *lista) r.insert(n, FormataCentavos(LeValorArmazenado(r.value(n).trimmed()).value_or(0)));
}

// Shown to stored, on a copy. The establishment key is set, padded fields and monthly hours (3
// wide) are zero-padded, and an empty series becomes "00000". Money goes to 8 or 9 digits by
// LarguraValor, and an empty sequence number becomes "000000".
RegistroCampos FormaGravacaoVinculo(const RegistroCampos &r, const ChaveEstabelecimento &estab)
{
    RegistroCampos g = r;
    g.insert(L("AnBase"), estab.anoBase);
    g.insert(L("CoCgcCeiEstabelecimento"), estab.inscricao);
    g.insert(L("NuPrefixoEstabelecimento"), estab.prefixo);
    for (const Preenchimento &p : kPreenchidos) g.insert(L(p.campo), AjustaZeros(g.value(L(p.campo)).trimmed(), p.largura));
    for (int m = 1; m <= 12; ++m) g.insert(CampoHorasMes(m), AjustaZeros(g.value(CampoHorasMes(m)).trimmed(), 3));
    const QString serie = g.value(L("SeCartTrabEmpregado")).trimmed();
    g.insert(L("SeCartTrabEmpregado"), serie.isEmpty() ? QStringLiteral("00000") : serie);
    for (const QStringList *lista : {&CamposValor9(), &CamposValor8()})
        for (const QString &n : *lista) g.insert(n, ValorArmazenado(LeValor(g.value(n)).value_or(0), LarguraValor(n)));
    if (g.value(L("NuSequencialRegistro")).isEmpty()) g.insert(L("NuSequencialRegistro"), QStringLiteral("000000"));
    return g;
}

// A blank row: all 26 money fields are "0,00" and the permit is "2", the value AlvaraHabilitado
// stores when the permit is closed.
RegistroCampos NovoVinculo()
{
    RegistroCampos r;
    for (const QStringList *lista : {&CamposValor9(), &CamposValor8()})
        for (const QString &n : *lista) r.insert(n, QStringLiteral("0,00"));
    r.insert(L("InAlvaraEmpregado"), QStringLiteral("2"));
    return r;
}

}  // namespace kova
