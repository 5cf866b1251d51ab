/*
 * Checks and reformats the establishment record of a data-entry window. Each check reads and
 * sometimes rewrites fields of a RegistroCampos through Leitor, calls the rule functions and
 * returns a Critica with the blocking code and the control to focus. checagem dispatches by check
 * number, CriticaEstabelecimento runs one check on field exit, and CriticaGravacaoEstabelecimento
 * runs them all in order on save. FormaExibicaoEstabelecimento turns stored values into what the
 * window shows and FormaGravacaoEstabelecimento turns them back. The CriticaNova* functions check
 * a new declaration, and BuscaDuplicidade looks for an existing establishment with the same key or
 * inscription.
 */
#include "CriticaEstabelecimento.h"

#include "RepositorioEstabelecimento.h"
#include "TCriticaKova.h"
#include "rules/RegrasEndereco.h"
#include "rules/RegrasEstabelecimento.h"
#include "rules/RegrasInscricao.h"

namespace kova {

namespace {

inline QString L(const char *s) { return QString::fromLatin1(s); }

// Holds a reference to the caller's record, so poe and ref change that record directly; a Leitor
// must not outlive it.
struct Leitor {
    RegistroCampos &r;
    QString operator()(const char *campo) const { return r.value(L(campo)); }
    // Returns a writable reference so a rule function taking a QString& can normalise the field in
    // place.
    QString &ref(const char *campo) { return r[L(campo)]; }
    void poe(const char *campo, const QString &valor) { r.insert(L(campo), valor); }
};

// A number as the window shows it: without leading zeros, empty for zero or a non-number.
QString semZeros(const QString &v)
{
    const QString s = v.trimmed();
    // E.g. "0042" gives "42"; "000" and "12a" give an empty string.
    if (s.isEmpty() || !SoDigitos(s) || Zeros(s)) return {};
    return QString::number(s.toLongLong());
}

QString inscricao14(const QString &numero)
{
    const QString s = numero.trimmed();
    // Only a 12-character number is padded: "123456789012" becomes "00123456789012"; any other
    // length is returned trimmed and unchanged.
    return s.size() == 12 ? QStringLiteral("00") + s : s;
}

// Passes kOk and any of the listed codes, which the callers treat as acceptable results of a
// classification rather than faults.
bool aceito(const QString &codigo, std::initializer_list<const char *> aceitos)
{
    if (codigo == kOk) return true;
    for (const char *a : aceitos)
        if (codigo == QLatin1String(a)) return true;
    return false;
}

struct CampoPat {
    const char *campo;
    const char *controle;
};
// The first member of each pair is the record field, the second the control that takes the focus
// when that field fails.
const CampoPat kQuantidadesPat[] = {{"NuVinculoPatMaior5", "dePATVincMaior5"}, {"NuVinculoPatMenor5", "dePATVincMenor5"}};
const CampoPat kPercentuaisPat[] = {
    {"PoServicoProprio", "deServProprio"},         {"PoAdmCozinha", "deAdmCozinha"},
    {"PoRefeicaoTransportadora", "deRefeicaoTransportadora"}, {"PoRefeicaoConvenio", "deRefeicaoConvenio"},
    {"PoCestaAlimento", "deCestaAlimento"},        {"PoAlimentacaoConvenio", "deAlimentacaoConvenio"},
};

struct Contribuicao {
    const char *valor, *controleValor, *cnpj, *controleCnpj, *tipo, *titulo;
};
// Order matters: checagem picks entries by index (0 sindical, 1 associativa, 2 assistencial, 3
// confederativa).
const Contribuicao kContribuicoes[] = {
    {"VaGlobalSindical", "deValorSindical", "CoCNPJSindical", "deSindical", "sindical", "Contribuição Sindical"},
    {"VaGlobalAssociativa", "deValorAssociativa", "CoCNPJAssociativa", "deAssociativa", "associativa",
     "Contribuição Associativa"},
    {"VaGlobalAssistencial", "deValorAssistencial", "CoCNPJAssistencial", "deAssistencial", "assistencial",
     "Contribuição Assistencial"},
    {"VaGlobalConfederativa", "deValorConfederativa", "CoCNPJConfederativa", "deConfederativa", "confederativa",
     "Contribuição Confederativa"},
};
// A field not in the table gives nullptr, which CriticaValorContribuicao turns into a pass.
const Contribuicao *contribuicaoDoValor(const QString &campo)
{
    for (const Contribuicao &c : kContribuicoes)
        if (campo == QLatin1String(c.valor)) return &c;
    return nullptr;
}
const Contribuicao *contribuicaoDoCnpj(const QString &campo)
{
    for (const Contribuicao &c : kContribuicoes)
        if (campo == QLatin1String(c.cnpj)) return &c;
    return nullptr;
}

QString botaoPat(const QString &indicador)
{
    // Any indicator other than "2", empty included, puts the focus on rbPATSim.
    return indicador == u"2" ? QStringLiteral("rbPATNao") : QStringLiteral("rbPATSim");
}

// CNPJ of an entity receiving a contribution (checks 25, 31, 32).
Critica cnpjEntidade(const Contribuicao &c, Leitor &f)
{
    // An empty CNPJ passes, since the contribution entity is optional.
    const QString cnpj = f(c.cnpj).trimmed();
    if (cnpj.isEmpty()) return {};
    const QString foco = L(c.controleCnpj);
    // The forbidden-entity check against the establishment's own inscription runs before the
    // entity check itself.
    if (QString k = CriticaCnpjEntidadeProibida(cnpj, f("CoCgcCeiEstabelecimento"), 0); k != kOk)
        return Critica::falha(k, foco);
    if (QString k = CriticaCnpjEntidade(cnpj, L(c.tipo), 0); !aceito(k, {"0050", "0051"}))
        return Critica::falha(k, foco);
    return {};
}

Critica percentual(const CampoPat &p, Leitor &f, Momento m)
{
    const QString v = f(p.campo).trimmed();
    // The value is padded to 3 characters for the rule, but an empty field is passed as empty so
    // the rule can tell blank from zero.
    const QString k = CriticaPercentualPat(v.isEmpty() ? v : AjustaZeros(v, 3));
    Critica c;
    // Code 3521 blocks nothing: on field exit it becomes a warning, and on save it is dropped
    // silently.
    if (k == u"3521") {
        if (m == Momento::Saida) c.avisos << k;
    } else if (k != kOk) {
        return Critica::falha(k, L(p.controle));
    }
    // Runs only when nothing blocked, so a failing field keeps what the user typed; e.g. "050" is
    // shown as "50".
    f.poe(p.campo, semZeros(v));
    return c;
}

Critica quantidade(const CampoPat &p, Leitor &f)
{
    const QString v = f(p.campo).trimmed();
    if (QString k = CriticaQuantidadePat(v.isEmpty() ? v : AjustaZeros(v, 6)); k != kOk) {
        const QString pat = f("InParticipaPAT");
        // With InParticipaPAT "1" the failing quantity field takes the focus; otherwise the focus
        // goes to the PAT radio button from botaoPat.
        return Critica::falha(k, pat == u"1" ? L(p.controle) : botaoPat(pat));
    }
    f.poe(p.campo, semZeros(v));
    return {};
}

Critica checagem(int n, Leitor &f, Momento m, int anoBase)
{
    // Warnings produced only on field exit are not gathered on save.
    const bool saida = m == Momento::Saida;
    const QString tipo = f("InInscrEstabelecimento");
    const QString proprio = f("CoCgcCeiEstabelecimento");
    Critica c;
    switch (n) {
    case EstInscricao: {
        const QString num = inscricao14(proprio);
        if (QString k = CriticaInscricaoTipoEstabelecimento(num, tipo); k != kOk)
            return Critica::falha(k, QStringLiteral("dbrTipoInscr:outro"));
        if (QString k = ClassificaInscricao(num); !aceito(k, {"0050", "0051", "0052"}))
            return Critica::falha(k, QStringLiteral("mdInscricao"));
        return c;
    }
    case EstCeiVinculado: {
        const QString cei = f("CoCgcVinculado").trimmed();
        // A blank or all-zero linked CEI is cleared and accepted.
        if (cei.isEmpty() || Zeros(cei)) {
            f.poe("CoCgcVinculado", {});
            return c;
        }
        // An establishment of type "3" cannot have a linked CEI: the field is cleared and 0350
        // blocks with the focus on BtOk.
        if (tipo == u"3") {
            f.poe("CoCgcVinculado", {});
            return Critica::falha(QStringLiteral("0350"), QStringLiteral("BtOk"));
        }
        // The CEI is padded to 14 for the three rules; the record keeps the value as typed.
        const QString cei14 = AjustaZeros(cei, 14);
        if (QString k = CriticaCeiVinculado(cei14); k != kOk) return Critica::falha(k, QStringLiteral("meCeiVinc"));
        if (QString k = CriticaCeiVinculadoTipo(tipo, cei14); k != kOk)
            return Critica::falha(k, QStringLiteral("meCeiVinc"));
        if (QString k = CriticaNegativaInscricao(f("InKovaNegEstabelecimento"), tipo, cei14); k != kOk)
            return Critica::falha(k, QStringLiteral("dgTipoKova"));
        return c;
    }
    case EstRazao:
        if (QString k = CriticaNomeRazao(f.ref("NoRazaoEstabelecimento"), proprio); k != kOk)
            return Critica::falha(k, QStringLiteral("deRazao"));
        return c;
    case EstUso:
        if (QString k = CriticaTextoUso(f("TxUsoEstabelecimento")); k != kOk)
            return Critica::falha(k, QStringLiteral("deUsoEmpresa"));
        return c;
    case EstEncerramento: {
        const QString ind = f("InEncerramentoAtividade");
        // The date is passed by reference and may be rewritten; the focus goes to the date when
        // the indicator is "1", otherwise to the combo box.
        if (QString k = CriticaDataEncerramento(ind, f.ref("DaEncerramentoAtividade"), anoBase); k != kOk)
            return Critica::falha(k, ind == u"1" ? QStringLiteral("deDataEncerramento") : QStringLiteral("cbEncerramento"));
        return c;
    }
    case EstLogradouro:
        if (QString k = CriticaLogradouro(f.ref("EdEstabelecimento")); k != kOk)
            return Critica::falha(k, QStringLiteral("deLogradouro"));
        return c;
    case EstNumero: {
        const QString v = f("NuEnderecoEstabelecimento").trimmed();
        if (QString k = CriticaNumeroEndereco(AjustaZeros(v, 6)); k != kOk)
            return Critica::falha(k, QStringLiteral("deNumero"));
        f.poe("NuEnderecoEstabelecimento", semZeros(v));
        return c;
    }
    case EstComplemento:
        if (QString k = CriticaComplemento(f.ref("TxComplemEstabelecimento")); k != kOk)
            return Critica::falha(k, QStringLiteral("deComplemento"));
        if (QString k = CriticaComplementoSemNumero(AjustaZeros(f("NuEnderecoEstabelecimento").trimmed(), 6),
                                                    f("TxComplemEstabelecimento"));
            k != kOk)
            return Critica::falha(k, QStringLiteral("deNumero"));
        return c;
    case EstBairro:
        if (QString k = CriticaBairro(f.ref("NoBairroEstabelecimento")); k != kOk)
            return Critica::falha(k, QStringLiteral("deBairro"));
        return c;
    case EstCep:
        if (QString k = CriticaCep(f("CoCepEstabelecimento")); k != kOk) return Critica::falha(k, QStringLiteral("deCEP"));
        return c;
    case EstMunicipio: {
        // Name and UF are written before the result is tested, so they are refreshed even when the
        // pair is refused; status "1" focuses the municipality, any other the CEP.
        const ResultadoMunicipioCep mc = TCriticaKova().ValidaMunicipioCep(f("CoMunicipio"), f("CoCepEstabelecimento"));
        f.poe("NoMunicEstabelecimento", mc.nome);
        f.poe("SgUf", mc.uf);
        if (!mc.aceito())
            return Critica::falha(mc.codigo, mc.status == u"1" ? QStringLiteral("deMunicipio") : QStringLiteral("deCEP"));
        return c;
    }
    case EstDdd:
        if (QString k = CriticaDdd(f("NuDDD")); k != kOk) return Critica::falha(k, QStringLiteral("deDDD"));
        // The UF is taken from the first two characters of the municipality code; a mismatch only
        // warns, and only on field exit.
        if (QString k = CriticaDddUf(f("NuDDD"), f("CoMunicipio").trimmed().left(2)); k != kOk && saida) c.avisos << k;
        return c;
    case EstTelefone:
        if (QString k = CriticaTelefone(f("NuTelefone")); k != kOk) return Critica::falha(k, QStringLiteral("deTelefone"));
        if (QString k = CriticaTelefoneDdd(f("NuDDD"), f("NuTelefone")); k != kOk)
            return Critica::falha(k, QStringLiteral("deDDD"));
        return c;
    case EstEmail:
        if (QString k = CriticaEmail(f.ref("TxEmailEstabelecimento")); k != kOk)
            return Critica::falha(k, QStringLiteral("deEmail"));
        return c;
    case EstCnae: {
        const QString cnae = f("CoCnae2");
        // 0364 from CriticaCnae does not block, and the name check still runs.
        if (QString k = CriticaCnae(cnae); !aceito(k, {"0364"})) return Critica::falha(k, QStringLiteral("deCNAE"));
        const QString k = CriticaCnaeNome(cnae, f("NoRazaoEstabelecimento"));
        // 0363 is a warning on exit and is dropped on save, like 3521.
        if (k == u"0363") {
            if (saida) c.avisos << k;
        } else if (k != kOk) {
            return Critica::falha(k, QStringLiteral("deCNAE"));
        }
        return c;
    }
    case EstNatureza:
        if (QString k = CriticaNaturezaJuridica(f("CoNaturezaJuridica")); k != kOk)
            return Critica::falha(k, QStringLiteral("deNatJuridica"));
        if (QString k = CriticaNaturezaPrefeitura(f("CoNaturezaJuridica"), f("NoRazaoEstabelecimento"));
            k != kOk && saida)
            c.avisos << k;
        return c;
    case EstProprietarios: {
        const QString v = AjustaZeros(f("NuProprietEstabelecimento").trimmed(), 2);
        if (QString k = FormatoNumerico(v, 2); k != kOk) return Critica::falha(k, QStringLiteral("deProprietarios"));
        // E.g. "5" is padded to "05" for FormatoNumerico and stored back as "5".
        f.poe("NuProprietEstabelecimento", QString::number(v.toInt()));
        return c;
    }
    case EstDataBase: {
        const QString t = f("MeDataBase").trimmed();
        // A blank month stays blank for the rules and is stored as blank; "3" becomes the padded
        // value.
        const QString v = t.isEmpty() ? t : AjustaZeros(t, 2);
        if (QString k = CriticaMesDataBase(v); k != kOk) return Critica::falha(k, QStringLiteral("deDataBase"));
        if (QString k = CriticaMesDataBaseNegativa(v, f("InKovaNegEstabelecimento")); k != kOk)
            return Critica::falha(k, QStringLiteral("deDataBase"));
        f.poe("MeDataBase", v);
        return c;
    }
    case EstPorte:
        if (QString k = CriticaPorte(f("InPorte")); k != kOk) return Critica::falha(k, QStringLiteral("dgPorte"));
        return c;
    case EstOptanteSimples:
        // The Simples option is checked only when InPorte is "3"; any other size passes this
        // check.
        if (f("InPorte") != u"3") return c;
        if (QString k = CriticaOptanteSimples(f("InOptanteSimples")); k != kOk)
            return Critica::falha(k, QStringLiteral("dgPorte"));
        if (QString k = CriticaSimplesPorte(f("InOptanteSimples"), f("InPorte")); k != kOk)
            return Critica::falha(k, QStringLiteral("dgPorte"));
        return c;
    case EstParticipaPat:
        if (QString k = CriticaParticipaPat(f("InParticipaPAT")); k != kOk)
            return Critica::falha(k, QStringLiteral("rbPATSim"));
        return c;
    case EstQuantidadesPat: {
        for (const CampoPat &p : kQuantidadesPat)
            if (Critica q = quantidade(p, f); !q.ok()) return q;
        const QString pat = f("InParticipaPAT");
        const QString maior = AjustaZeros(f("NuVinculoPatMaior5").trimmed(), 6);
        const QString menor = AjustaZeros(f("NuVinculoPatMenor5").trimmed(), 6);
        const QString foco = pat == u"1" ? QStringLiteral("dePATVincMaior5") : botaoPat(pat);
        // Participation "1" with both quantities zero blocks with 3626 before CriticaTotalPat
        // runs.
        if (pat == u"1" && Zeros(maior) && Zeros(menor)) return Critica::falha(QStringLiteral("3626"), foco);
        const QString k = CriticaTotalPat(pat, maior, menor);
        // 3522 and 3525 warn on exit and are dropped on save.
        if (k == u"3522" || k == u"3525") {
            if (saida) c.avisos << k;
        } else if (k != kOk) {
            return Critica::falha(k, foco);
        }
        return c;
    }
    case EstPercentuaisPat:
        for (const CampoPat &p : kPercentuaisPat) {
            Critica q = percentual(p, f, m);
            if (!q.ok()) return q;
            // The six percentage fields are checked in table order; warnings from all of them are
            // gathered until one blocks.
            c.avisos << q.avisos;
        }
        return c;
    case EstCentralizada: {
        const QString ind = f("InCentralizada");
        const bool vazio = f("CoCNPJCentralizada").trimmed().isEmpty();
        const QString foco = QStringLiteral("dbrCentralizada");
        // Indicator "1" requires a centralising CNPJ (3707 when blank), "2" forbids one (3719),
        // and anything else, blank included, fails with 3720.
        if (ind == u"1") return vazio ? Critica::falha(QStringLiteral("3707"), foco) : c;
        if (ind == u"2") return vazio ? c : Critica::falha(QStringLiteral("3719"), foco);
        return Critica::falha(QStringLiteral("3720"), foco);
    }
    case EstCnpjSindical:
        return cnpjEntidade(kContribuicoes[0], f);
    case EstValorSindical:
    case EstValorAssociativa:
    case EstValorAssistencial:
    case EstValorConfederativa: {
        // Maps the check number to the kContribuicoes index; any number reaching this branch that
        // is not one of the first three becomes index 3.
        const int i = n == EstValorSindical ? 0 : n == EstValorAssociativa ? 1 : n == EstValorAssistencial ? 2 : 3;
        return CriticaValorContribuicao(L(kContribuicoes[i].valor), f.r);
    }
    case EstSindicalizada: {
        const QString ind = f("InSindicalizada");
        // 3713 is tested before 3721, so "1" with no associative CNPJ fails even though the
        // indicator itself is filled in.
        if (ind == u"1" && f("CoCNPJAssociativa").trimmed().isEmpty())
            return Critica::falha(QStringLiteral("3713"), QStringLiteral("rbSindicatoNao"));
        if (ind.trimmed().isEmpty()) return Critica::falha(QStringLiteral("3721"), QStringLiteral("dbrSindicato"));
        return c;
    }
    case EstCnpjAssistencial:
        return cnpjEntidade(kContribuicoes[2], f);
    case EstCnpjConfederativa:
        return cnpjEntidade(kContribuicoes[3], f);
    case EstCnpjCentralizada: {
        const QString cnpj = f("CoCNPJCentralizada").trimmed();
        if (cnpj.isEmpty()) return c;
        const QString foco = QStringLiteral("dbeCNPJCentralizada");
        if (QString k = CriticaCnpjCentralizadora(cnpj, proprio); !aceito(k, {"0050", "0051"}))
            return Critica::falha(k, foco);
        // Any sindical CNPJ blocks once a centralising CNPJ is present, with the focus on the
        // sindical field.
        if (!f("CoCNPJSindical").trimmed().isEmpty())
            return Critica::falha(QStringLiteral("3695"), QStringLiteral("deSindical"));
        if (QString k = CriticaCentralizadora(tipo, cnpj, f("InCentralizada"), false); k != kOk)
            return Critica::falha(k, foco);
        // Compares the first 8 characters of both inscriptions; e.g. "12345678000199" against
        // "12345678000270" passes, "87654321..." fails with 3649.
        if (cnpj.left(8) != proprio.trimmed().left(8)) return Critica::falha(QStringLiteral("3649"), foco);
        return c;
    }
    case EstCnpjAssociativa: {
        const QString cnpj = f("CoCNPJAssociativa").trimmed();
        if (cnpj.isEmpty()) return c;
        const QString foco = QStringLiteral("deAssociativa");
        // Unlike cnpjEntidade, the entity check runs here before the forbidden-entity check.
        if (QString k = CriticaCnpjEntidade(cnpj, QStringLiteral("associativa"), 0); !aceito(k, {"0050", "0051"}))
            return Critica::falha(k, foco);
        if (QString k = CriticaCnpjEntidadeProibida(cnpj, proprio, 0); k != kOk) return Critica::falha(k, foco);
        return c;
    }
    case EstLembreteSimples: {
        const QString nat = f("CoNaturezaJuridica").trimmed();
        // A reminder, not a block: it is added on exit and on save alike, when no sindical or
        // centralising CNPJ is given, the negative indicator is not "1", the nature code starts
        // with 2, 4 or 5, and the Simples option is not "1".
        if (f("CoCNPJSindical").trimmed().isEmpty() && f("CoCNPJCentralizada").trimmed().isEmpty()
            && f("InKovaNegEstabelecimento") != u"1"
            && (nat.startsWith(u'2') || nat.startsWith(u'4') || nat.startsWith(u'5')) && f("InOptanteSimples") != u"1")
            c.avisos << QStringLiteral("3687");
        return c;
    }
    default:
        // Check numbers without a case pass unchanged.
        return c;
    }
}

}  // namespace

Critica CriticaEstabelecimento(int n, RegistroCampos &r, Momento m, int anoBase)
{
    Leitor f{r};
    return checagem(n, f, m, anoBase);
}

Critica CriticaGravacaoEstabelecimento(RegistroCampos &r, int anoBase)
{
    QStringList avisos;
    // Checks run in number order from EstInscricao to EstUltima on the caller's record, so the
    // normalisations they write stay in r after the save checks.
    for (int n = EstInscricao; n <= EstUltima; ++n) {
        Critica c = CriticaEstabelecimento(n, r, Momento::Gravacao, anoBase);
        avisos << c.avisos;
        if (!c.ok()) {
            // The returned failure carries every warning gathered before it, its own included.
            c.avisos = avisos;
            return c;
        }
    }
    Critica fim;
    fim.avisos = avisos;
    const QString cei = r.value(QStringLiteral("CoCgcVinculado")).trimmed();
    // After all checks pass, the negative-declaration rule runs once more with the linked CEI
    // padded to 14; a refusal here keeps the gathered warnings.
    if (QString k = CriticaNegativaInscricao(r.value(QStringLiteral("InKovaNegEstabelecimento")),
                                             r.value(QStringLiteral("InInscrEstabelecimento")), AjustaZeros(cei, 14));
        k != kOk) {
        fim.codigo = k;
        fim.foco = QStringLiteral("dgTipoKova");
    }
    return fim;
}

Critica CriticaQuantidadePatCampo(const QString &campo, RegistroCampos &r)
{
    Leitor f{r};
    for (const CampoPat &p : kQuantidadesPat)
        if (campo == QLatin1String(p.campo)) return quantidade(p, f);
    // An unknown field name passes.
    return {};
}

Critica CriticaPercentualPatCampo(const QString &campo, RegistroCampos &r, Momento m)
{
    Leitor f{r};
    for (const CampoPat &p : kPercentuaisPat)
        if (campo == QLatin1String(p.campo)) return percentual(p, f, m);
    return {};
}

Critica CriticaTotalPercentuaisPat(RegistroCampos &r)
{
    // The last percentage field is checked first on its own, so its warnings are kept in the
    // result even when the total then fails.
    Critica c = CriticaPercentualPatCampo(QStringLiteral("PoAlimentacaoConvenio"), r, Momento::Saida);
    if (!c.ok()) return c;
    Leitor f{r};
    // Each percentage is padded to 3 for the total rule without changing the record.
    const auto p = [&f](const char *campo) { return AjustaZeros(f(campo).trimmed(), 3); };
    if (QString k = CriticaPercentuaisPat(f("InParticipaPAT"), p("PoServicoProprio"), p("PoAdmCozinha"),
                                          p("PoRefeicaoConvenio"), p("PoRefeicaoTransportadora"),
                                          p("PoCestaAlimento"), p("PoAlimentacaoConvenio"));
        k != kOk) {
        c.codigo = k;
        c.foco = QStringLiteral("deServProprio");
    }
    return c;
}

Critica CriticaValorContribuicao(const QString &campoValor, RegistroCampos &r)
{
    const Contribuicao *ct = contribuicaoDoValor(campoValor);
    if (!ct) return {};
    const QString texto = r.value(campoValor).trimmed();
    const QString focoValor = L(ct->controleValor);
    // Blank and "0,00" skip parsing; anything else must read as a non-negative amount in cents, or
    // 0040 blocks.
    if (!texto.isEmpty() && texto != u"0,00") {
        const std::optional<qint64> centavos = LeValor(texto);
        if (!centavos || *centavos < 0) return Critica::falha(QStringLiteral("0040"), focoValor);
        const QString digitos = QString::number(*centavos);
        // More than 8 digits of cents blocks with 0315; e.g. 123456789 cents has 9 digits.
        if (digitos.size() > 8) return Critica::falha(QStringLiteral("0315"), focoValor);
        if (QString k = CriticaValorGlobal(AjustaZeros(digitos, 8)); k != kOk) {
            // On a rule refusal the field is left holding the bare cent digits; otherwise it is
            // rewritten in display form by FormataCentavos.
            r.insert(campoValor, digitos);
            return Critica::falha(k, focoValor);
        }
        r.insert(campoValor, FormataCentavos(*centavos));
    }
    const QString v = r.value(campoValor).trimmed();
    // A non-zero amount needs the entity's CNPJ: 3649 then focuses the CNPJ control rather than
    // the amount.
    if (!v.isEmpty() && v != u"0,00" && r.value(L(ct->cnpj)).trimmed().isEmpty())
        return Critica::falha(QStringLiteral("3649"), L(ct->controleCnpj));
    return {};
}

bool PerguntaEntidade(const QString &campoCnpj, const RegistroCampos &r, QString *pergunta)
{
    const Contribuicao *ct = contribuicaoDoCnpj(campoCnpj);
    const QString cnpj = r.value(campoCnpj).trimmed();
    // True means the window must ask for confirmation: a known CNPJ field, not blank, that
    // CriticaEntidadeEmpregadores does not accept; pergunta may be null when only the answer is
    // needed.
    if (!ct || cnpj.isEmpty() || CriticaEntidadeEmpregadores(cnpj) == kOk) return false;
    if (pergunta)
        *pergunta = QStringLiteral("O CNPJ informado não existe na Tabela de entidades beneficiárias da ")
                    + QString::fromUtf8(ct->titulo) + QStringLiteral(". Você confirma essa informação ?");
    return true;
}

Critica CentralizadaSim(RegistroCampos &r)
{
    Leitor f{r};
    const QString k = CriticaCentralizadora(f("InInscrEstabelecimento"), f("CoCNPJCentralizada"), QStringLiteral("1"), false);
    // The centralising CNPJ is typed after the choice: only a CEI with one already there is refused here.
    if (k != kOk && k != u"3725") {
        // On refusal only the centralising CNPJ is cleared; on acceptance the sindical CNPJ is
        // cleared and its amount set to "0,00".
        f.poe("CoCNPJCentralizada", {});
        return Critica::falha(k, QStringLiteral("deSindical"));
    }
    f.poe("CoCNPJSindical", {});
    f.poe("VaGlobalSindical", QStringLiteral("0,00"));
    return {};
}

QString CodigoSemEmpregados(const RegistroCampos &r)
{
    const QString tipo = r.value(QStringLiteral("InInscrEstabelecimento"));
    // Type "3" always gives 0133; otherwise the negative-declaration rule is asked with indicator
    // "1", and 1007 is returned when it raises nothing.
    if (tipo == u"3") return QStringLiteral("0133");
    const QString k = CriticaNegativaInscricao(QStringLiteral("1"), tipo,
                                               AjustaZeros(r.value(QStringLiteral("CoCgcVinculado")).trimmed(), 14));
    return k != kOk ? k : QStringLiteral("1007");
}

QString ValorContribuicaoExibido(const QString &armazenado)
{
    const QString s = armazenado.trimmed();
    const std::optional<qint64> v = LeValorArmazenado(s);
    // A blank or unreadable stored value is shown as "0,00".
    if (s.isEmpty() || !v) return QStringLiteral("0,00");
    return FormataCentavos(*v);
}

QString ValorContribuicaoArmazenado(const QString &texto)
{
    const std::optional<qint64> v = LeValor(texto.trimmed());
    // Blank, unreadable, zero and negative amounts are all stored as "00000000"; otherwise the
    // cent count is padded by AjustaZeros to 8.
    if (texto.trimmed().isEmpty() || !v || *v <= 0) return QStringLiteral("00000000");
    return AjustaZeros(QString::number(*v), 8);
}

void FormaExibicaoEstabelecimento(RegistroCampos &r)
{
    Leitor f{r};
    const QString cei = f("CoCgcVinculado");
    // A 14-digit CEI loses its first two characters, e.g. "00123456789012" becomes "123456789012",
    // and an all-zero one becomes empty; any other value also loses two characters and is trimmed.
    if (cei.size() == 14 && SoDigitos(cei))
        f.poe("CoCgcVinculado", Zeros(cei) ? QString() : cei.mid(2));
    else
        f.poe("CoCgcVinculado", cei.mid(2).trimmed());
    const auto limpaZeros = [&f](const char *campo) {
        if (Zeros(f(campo))) f.poe(campo, {});
    };
    for (const char *campo : {"CoCepEstabelecimento", "CoMunicipio", "CoCnae", "CoCnae2", "CoNaturezaJuridica",
                              "DaEncerramentoAtividade", "CoCNPJSindical", "CoCNPJAssociativa", "CoCNPJAssistencial",
                              "CoCNPJConfederativa", "CoCNPJCentralizada"})
        limpaZeros(campo);
    // A blank activity indicator defaults to "1", and PAT participation keeps only "1" or "2",
    // anything else becoming blank.
    if (f("InAtividadeAnoBase").trimmed().isEmpty()) f.poe("InAtividadeAnoBase", QStringLiteral("1"));
    if (f("InParticipaPAT") != u"1" && f("InParticipaPAT") != u"2") f.poe("InParticipaPAT", {});
    f.poe("NuEnderecoEstabelecimento", semZeros(f("NuEnderecoEstabelecimento")));
    for (const CampoPat &p : kQuantidadesPat) f.poe(p.campo, semZeros(f(p.campo)));
    for (const CampoPat &p : kPercentuaisPat) f.poe(p.campo, semZeros(f(p.campo)));
    for (const Contribuicao &c : kContribuicoes) f.poe(c.valor, ValorContribuicaoExibido(f(c.valor)));
    f.poe("InOpcaoAberta", QStringLiteral("0"));
}

RegistroCampos FormaGravacaoEstabelecimento(const RegistroCampos &origem)
{
    RegistroCampos r = origem;
    Leitor f{r};
    const QString cei = f("CoCgcVinculado").trimmed();
    // Reverses the display form: a blank linked CEI is stored as fourteen zeros, other values
    // padded by AjustaZeros to 14.
    f.poe("CoCgcVinculado", cei.isEmpty() ? QStringLiteral("00000000000000") : AjustaZeros(cei, 14));
    f.poe("NuEnderecoEstabelecimento", AjustaZeros(f("NuEnderecoEstabelecimento").trimmed(), 6));
    for (const CampoPat &p : kQuantidadesPat) f.poe(p.campo, AjustaZeros(f(p.campo).trimmed(), 6));
    for (const CampoPat &p : kPercentuaisPat) f.poe(p.campo, AjustaZeros(f(p.campo).trimmed(), 3));
    f.poe("NuProprietEstabelecimento", AjustaZeros(f("NuProprietEstabelecimento").trimmed(), 2));
    f.poe("MeDataBase", AjustaZeros(f("MeDataBase").trimmed(), 2));
    for (const Contribuicao &c : kContribuicoes) f.poe(c.valor, ValorContribuicaoArmazenado(f(c.valor)));
    if (f("InAtividadeAnoBase").trimmed().isEmpty()) f.poe("InAtividadeAnoBase", QStringLiteral("1"));
    // Any sindicalizada indicator other than "1", blank included, is stored as "2".
    if (f("InSindicalizada") != u"1") f.poe("InSindicalizada", QStringLiteral("2"));
    f.poe("InOpcaoAberta", QStringLiteral("0"));
    // These five fields are removed from the returned copy, so it never carries them.
    for (const char *chave : {"AnBase", "CoCgcCeiEstabelecimento", "NuPrefixoEstabelecimento",
                              "NuVinculosEstabelecimento", "NuEstrangeirosEstabelec"})
        r.remove(L(chave));
    return r;
}

bool EncerraAnoSeguinte(const RegistroCampos &r, int anoBase)
{
    // Characters 5 to 8 of the closing date are compared with the following year: with anoBase
    // 2023, "15032024" gives true when the indicator is "1".
    return r.value(QStringLiteral("InEncerramentoAtividade")) == u"1"
           && r.value(QStringLiteral("DaEncerramentoAtividade")).mid(4, 4) == QString::number(anoBase + 1);
}

QString TituloAnoBase(const RegistroCampos &r, int anoBase)
{
    // Only the date is tested, not the closing indicator, so any date in the following year shifts
    // the title.
    const bool seguinte = r.value(QStringLiteral("DaEncerramentoAtividade")).mid(4, 4) == QString::number(anoBase + 1);
    return QStringLiteral("Ano-Base ") + QString::number(seguinte ? anoBase + 1 : anoBase);
}

QString TextoAvisoEncerramento(int anoBase)
{
    return QStringLiteral("Ao acessar este módulo, você estará declarando a KOVA referente ao encerramento de "
                          "atividades da empresa. Se o encerramento ocorreu no ano-base de ")
           + QString::number(anoBase + 1)
           + QStringLiteral(", não se esqueça que você deverá entregar também a declaração referente ao ano-base de ")
           + QString::number(anoBase) + QLatin1Char('.');
}

// --- New declaration --------------------------------------------------------------------

Critica CriticaNovaInscricao(const RegistroCampos &r, const QString &digitado)
{
    const QString tipo = r.value(QStringLiteral("InInscrEstabelecimento"));
    // A type other than "1" or "3" blocks before the number is looked at.
    if (tipo != u"1" && tipo != u"3") return Critica::falha(QStringLiteral("0050"), QStringLiteral("dbrTipoInscr"));
    const QString d = digitado.trimmed();
    const QString n = inscricao14(d);
    if (QString k = CriticaInscricaoTipoEstabelecimento(n, tipo); k != kOk)
        return Critica::falha(k, QStringLiteral("dbrTipoInscr"));
    const QString k = ClassificaInscricao(n);
    const QString foco = QStringLiteral("deInscricao");
    // Classification 0051 needs exactly 14 typed characters and 0052 exactly 12; 0050 accepts
    // either length.
    if (k == u"0051") return d.size() == 14 ? Critica{} : Critica::falha(QStringLiteral("1003"), foco);
    if (k == u"0052") return d.size() == 12 ? Critica{} : Critica::falha(QStringLiteral("1004"), foco);
    if (k == u"0050") return {};
    return Critica::falha(k, foco);
}

Critica CriticaNovoPrefixo(RegistroCampos &r)
{
    // The prefix is trimmed and upper-cased, and a blank one becomes "00"; the record is updated
    // before the check, so a refused prefix stays normalised.
    QString p = r.value(QStringLiteral("NuPrefixoEstabelecimento")).trimmed().toUpper();
    if (p.isEmpty()) p = QStringLiteral("00");
    r.insert(QStringLiteral("NuPrefixoEstabelecimento"), p);
    if (QString k = CriticaPrefixo(p); k != kOk) return Critica::falha(k, QStringLiteral("dePrefixo"));
    return {};
}

Duplicidade BuscaDuplicidade(const RepositorioEstabelecimento &repo, const RegistroCampos &r)
{
    const QString ano = r.value(QStringLiteral("AnBase"));
    const QString n = inscricao14(r.value(QStringLiteral("CoCgcCeiEstabelecimento")));
    const QString tipo = r.value(QStringLiteral("InInscrEstabelecimento"));
    const bool ambos = ClassificaInscricao(n) == u"0050";
    const QString foco = QStringLiteral("dePrefixo");
    Duplicidade d;
    // An existing key gives 1009 when its stored type differs and the number classifies as 0050;
    // any other clash gives 1000.
    if (const auto t = repo.tipoDaChave({ano, n, r.value(QStringLiteral("NuPrefixoEstabelecimento"))})) {
        d.critica = Critica::falha(*t != tipo && ambos ? QStringLiteral("1009") : QStringLiteral("1000"), foco);
        return d;
    }
    if (auto primeiro = repo.primeiroDaInscricao(ano, n)) {
        // With the same inscription under another type, 1003 blocks unless the number classifies
        // as 0050; with the same type, that first record is offered for copying.
        if (primeiro->value(QStringLiteral("InInscrEstabelecimento")) != tipo) {
            if (!ambos) d.critica = Critica::falha(QStringLiteral("1003"), foco);
        } else {
            d.copia = std::move(primeiro);
        }
    }
    return d;
}

Critica CriticaNovoCeiVinculado(RegistroCampos &r)
{
    QString cei = r.value(QStringLiteral("CoCgcVinculado")).trimmed();
    if (cei.isEmpty() || Zeros(cei)) {
        r.insert(QStringLiteral("CoCgcVinculado"), QString());
        return {};
    }
    // Any length other than 14 gets "00" prefixed, e.g. 12 characters become 14; the record keeps
    // the blank-cleared value only in the empty or all-zero case.
    if (cei.size() != 14) cei = QStringLiteral("00") + cei;
    const QString tipo = r.value(QStringLiteral("InInscrEstabelecimento"));
    const QString foco = QStringLiteral("deCeiVinc");
    if (QString k = CriticaCeiVinculado(cei); k != kOk) return Critica::falha(k, foco);
    if (QString k = CriticaCeiVinculadoTipo(tipo, cei); k != kOk) return Critica::falha(k, foco);
    if (QString k = CriticaNegativaInscricao(r.value(QStringLiteral("InKovaNegEstabelecimento")), tipo, cei); k != kOk)
        return Critica::falha(k, QStringLiteral("dgTipoKova"));
    return {};
}

Critica CriticaNovaRazao(RegistroCampos &r, const QString &digitado)
{
    QString &nome = r[QStringLiteral("NoRazaoEstabelecimento")];
    // The name is passed by reference so the rule can rewrite it in the record; 0053 focuses the
    // inscription field, other codes the name.
    if (QString k = CriticaNomeRazao(nome, inscricao14(digitado)); k != kOk)
        return Critica::falha(k, k == u"0053" ? QStringLiteral("deInscricao") : QStringLiteral("deRazao"));
    return {};
}

Critica CriticaNovaDeclaracao(RegistroCampos &r, const QString &digitado)
{
    // Checks run in window order and the first failure wins: inscription, type again with focus on
    // dgTipoKova, negative-declaration rule, prefix, linked CEI, name, then usage text.
    if (Critica c = CriticaNovaInscricao(r, digitado); !c.ok()) return c;
    const QString tipo = r.value(QStringLiteral("InInscrEstabelecimento"));
    const QString n = inscricao14(digitado);
    if (QString k = CriticaInscricaoTipoEstabelecimento(n, tipo); k != kOk)
        return Critica::falha(k, QStringLiteral("dgTipoKova"));
    const QString cei = AjustaZeros(r.value(QStringLiteral("CoCgcVinculado")).trimmed(), 14);
    if (QString k = CriticaNegativaInscricao(r.value(QStringLiteral("InKovaNegEstabelecimento")), tipo, cei); k != kOk)
        return Critica::falha(k, QStringLiteral("dgTipoKova"));
    if (Critica c = CriticaNovoPrefixo(r); !c.ok()) return c;
    if (Critica c = CriticaNovoCeiVinculado(r); !c.ok()) return c;
    if (Critica c = CriticaNovaRazao(r, digitado); !c.ok()) return c;
    if (QString k = CriticaTextoUso(r.value(QStringLiteral("TxUsoEstabelecimento"))); k != kOk)
        return Critica::falha(k, QStringLiteral("deUsoEmpresa"));
    return {};
}

}  // namespace kova
