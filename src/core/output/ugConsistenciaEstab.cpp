// Steps of the establishment record (record type "1").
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

// A rule returns "0000" when the value passes; any other code is the failure code recorded in the
// row.
bool passa(const QString &c) { return c == QLatin1String("0000"); }
// The classification codes that accept a number as valid.
bool passaInscricao(const QString &c)
{
    // ClassificaInscricao also returns 0050, 0051 or 0052 for a number that is accepted, so these
    // three do not produce a 1600 row; any other code does.
    return passa(c) || c == QLatin1String("0050") || c == QLatin1String("0051") || c == QLatin1String("0052");
}
// True for text that is blank, or all zeros once trimmed. It decides whether an entity CNPJ was
// filled in at all, so a field such as "  0000 " skips the entity checks that would otherwise
// reject it.
bool vazioOuZeros(const QString &v) { return v.trimmed().isEmpty() || SomenteZeros(v.trimmed()); }

}  // namespace

// Rows reach Te8ErrWa in the order of these steps, and that is the order the reports show. Most
// cross-field rules run only after each field they read has passed its own check, so one bad field
// gives one finding and no chain of follow-up rows.
void TConsistencia::criticaEstabelecimento(const LinhaEstabelecimento &e)
{
    // The rows for label 1601 record this displayed form of the type. The rules themselves receive
    // the raw InInscrEstabelecimento.
    const QString tipoMostrado = TipoInscricaoMostrado(e.InInscrEstabelecimento);
    const QString inscricao = e.CoCgcCeiEstabelecimento;

    // E1, E2: an operation left open, a row of another base year.
    if (!e.InOpcaoAberta.isEmpty()) {
        // Any non-empty value is an error. "1" to "3" share one text, "4" has its own, and every
        // other value is reported as an update.
        const QString &o = e.InOpcaoAberta;
        QString texto;
        if (o == QLatin1String("1") || o == QLatin1String("2") || o == QLatin1String("3"))
            texto = QStringLiteral("Outras opções");
        else if (o == QLatin1String("4"))
            texto = QStringLiteral("Exclusão de estabelecimento");
        else
            texto = QStringLiteral("Atualização de estabelecimento");
        registra("err", QStringLiteral("1677"), "1666", texto);
    }
    // The base year is compared as untrimmed text, so an AnBase with blanks around it also fails.
    if (e.AnBase != QString::number(AnoBaseAtual)) registra("err", QStringLiteral("1911"), "1658", e.AnBase);

    // E3: registration number and type; the type is checked even after a number error.
    {
        // The number's classification is recorded without stopping the step, so the type is still
        // checked. The number-against-type rule runs only when the type passes, and a failure
        // gives two rows, 1601 then 1600.
        const QString c = ClassificaInscricao(inscricao);
        if (!passaInscricao(c)) registra("err", c, "1600", inscricao);
        if (confere(CriticaTipoInscricaoEstabelecimento(e.InInscrEstabelecimento), "1601", tipoMostrado)) {
            confere(CriticaInscricaoTipoEstabelecimento(inscricao, e.InInscrEstabelecimento),
                    {{"1601", tipoMostrado}, {"1600", inscricao}});
        }
    }

    // E4 to E10.
    confere(CriticaPrefixo(e.NuPrefixoEstabelecimento), "1602", e.NuPrefixoEstabelecimento);
    // The row stores the name after trimming. This differs from confereTexto, which records the
    // value as read.
    const QString nome = e.NoRazaoEstabelecimento.trimmed();
    {
        QString texto = nome;
        // The rule receives a copy, so any change it makes does not alter the name recorded for
        // 1604 or used later against the CNAE and the legal nature.
        confere(CriticaNomeRazao(texto, inscricao.trimmed()), "1604", nome);
    }
    // The value is trimmed before it is passed, so here the recorded content is the trimmed text.
    confereTexto(CriticaLogradouro, e.EdEstabelecimento.trimmed(), "1605");
    const QString &numero = e.NuEnderecoEstabelecimento;
    confere(CriticaNumeroEndereco(numero), "1606", numero);
    const QString complemento = e.TxComplemEstabelecimento.trimmed();
    // The complement is matched against the number only when the complement passes. A failure
    // records 1606 and then 1607.
    if (confereTexto(CriticaComplemento, complemento, "1607"))
        confere(CriticaComplementoSemNumero(numero, complemento), {{"1606", numero}, {"1607", complemento}});
    confereTexto(CriticaBairro, e.NoBairroEstabelecimento.trimmed(), "1608");
    const QString &cep = e.CoCepEstabelecimento;
    // Kept so the CEP-against-municipality warning runs only when both values are valid.
    const bool cepValido = confere(CriticaCep(cep), "1609", cep);

    // E11 to E13: municipality, its name and the state.
    const QString &municipio = e.CoMunicipio;
    if (confere(CriticaMunicipio(municipio), "1610", municipio) && cepValido) {
        // A mismatch here is only a warning, never an error.
        confere(CriticaCepMunicipio(cep, municipio, 1), {{"1609", cep}, {"1610", municipio}}, "war");
    }
    confereTexto(CriticaNomeMunicipio, e.NoMunicEstabelecimento.trimmed(), "3667", "war");
    const QString uf = e.SgUf.trimmed();
    // The three rules that depend on the state run only for a valid UF. coUf turns the
    // abbreviation into the code those rules expect.
    if (confere(CriticaUf(uf), "1612", uf)) {
        confere(CriticaUfMunicipio(municipio, uf), {{"1610", municipio}, {"1612", uf}});
        confere(CriticaCepUf(cep.trimmed(), coUf(uf)), {{"1609", cep}, {"1612", uf}});
    }

    // E14 to E16: telephone and e-mail.
    const QString ddd = e.NuDDD.trimmed();
    // This runs whenever the DDD passes, whatever the state check found. A mismatch with the state
    // is a warning.
    if (confere(CriticaDdd(ddd), "1613", ddd)) {
        confere(CriticaDddUf(ddd, coUf(uf)), {{"1612", uf}, {"1613", ddd}}, "war");
    }
    const QString telefone = e.NuTelefone.trimmed();
    // The telephone is matched against the DDD even if the DDD failed its own check. The code 3102
    // is recorded as "war" and every other failing code as "err".
    if (confere(CriticaTelefone(telefone), "1614", telefone)) {
        const QString c = CriticaTelefoneDdd(ddd, telefone);
        confere(c, {{"1613", ddd}, {"1614", telefone}}, avisoSe(c, "3102"));
    }
    // The e-mail is passed untrimmed, so the rule sees the raw value.
    confereTexto(CriticaEmail, e.TxEmailEstabelecimento, "1617");

    // E17 to E23: size, Simples, activity, legal nature, owners, base month, negative declaration.
    const QString porte = e.InPorte.trimmed();
    confere(CriticaPorte(porte), "3520", porte);
    const QString simples = e.InOptanteSimples.trimmed();
    // Simples is checked against the size even when the size failed its own check.
    if (confere(CriticaOptanteSimples(simples), "3123", simples)) {
        confere(CriticaSimplesPorte(simples, porte), {{"3520", porte}, {"3123", simples}});
    }
    if (confere(CriticaCnae(e.CoCnae2), "1618", e.CoCnae2)) {
        const QString c = CriticaCnaeNome(e.CoCnae2, nome);
        // A CNAE that disagrees with the name is a warning when the code is 0363 and an error
        // otherwise.
        confere(c, {{"1618", e.CoCnae2}, {"1604", nome}}, avisoSe(c, "0363"));
    }
    if (confere(CriticaNaturezaJuridica(e.CoNaturezaJuridica), "1619", e.CoNaturezaJuridica)) {
        confere(CriticaNaturezaPrefeitura(e.CoNaturezaJuridica, nome), {{"1619", e.CoNaturezaJuridica}, {"1604", nome}},
                "war");
    }
    // The owners field must be numeric with two digits.
    confere(FormatoNumerico(e.NuProprietEstabelecimento, 2), "1621", e.NuProprietEstabelecimento);
    if (confere(CriticaMesDataBase(e.MeDataBase), "1620", e.MeDataBase)) {
        confere(CriticaMesDataBaseNegativa(e.MeDataBase, e.InKovaNegEstabelecimento),
                {{"1620", e.MeDataBase}, {"1622", e.InKovaNegEstabelecimento}});
    }
    // Drops the first two characters and keeps the next twelve, so "00123456789012" gives
    // "123456789012". E23 and E24 both use this.
    const QString ceiDigitos = e.CoCgcVinculado.mid(2, 12);
    if (confere(CriticaIndicadorNegativa(e.InKovaNegEstabelecimento), "1622", e.InKovaNegEstabelecimento)) {
        confere(CriticaNegativaInscricao(e.InKovaNegEstabelecimento, e.InInscrEstabelecimento, ceiDigitos),
                {{"1622", e.InKovaNegEstabelecimento}, {"1601", e.InInscrEstabelecimento}, {"1603", ceiDigitos}});
    }

    // E24: linked CEI.
    {
        const QString inicio = e.CoCgcVinculado.trimmed().left(2);
        // Any prefix other than "00" is an error. For example, "01…" records 0040 with the prefix
        // as content, and the CEI rules still run below.
        if (inicio != QLatin1String("00")) registra("err", QStringLiteral("0040"), "1678", inicio);
        // The rules receive the number rebuilt with "00" in front of it, whatever the real prefix
        // was. The rows record only the twelve digits.
        const QString cei = QStringLiteral("00") + ceiDigitos;
        if (confere(CriticaCeiVinculado(cei), "1603", ceiDigitos)) {
            confere(CriticaCeiVinculadoTipo(e.InInscrEstabelecimento, cei),
                    {{"1601", tipoMostrado}, {"1603", ceiDigitos}});
        }
    }

    // E25: closure of the activities.
    {
        // The rule works on a local copy, so the rows record the date as read.
        QString data = e.DaEncerramentoAtividade;
        // An unreadable AnBase becomes 0.
        const int anoLinha = e.AnBase.trimmed().toInt();
        const QString c = CriticaDataEncerramento(e.InEncerramentoAtividade, data, anoLinha, m_opcoes.modoArquivo);
        // 3516 ties the date to the base year, so its second row carries AnBase. Any other failure
        // pairs the date with a text for the closure indicator.
        if (c == QLatin1String("3516")) {
            registra("err", c, "1669", e.DaEncerramentoAtividade);
            registra("err", c, "1658", e.AnBase);
        } else if (!passa(c)) {
            registra("err", c, "1669", e.DaEncerramentoAtividade);
            registra("err", c, "1668",
                     e.InEncerramentoAtividade == QLatin1String("1")
                         ? QStringLiteral("Assinalado para encerramento das atividades")
                         : QStringLiteral("Não assinalado"));
        }
    }

    // E26 to E28: workers' food programme.
    confere(CriticaParticipaPat(e.InParticipaPAT), "3122", e.InParticipaPAT);
    // This runs whatever the participation check found, because each PAT rule receives the
    // indicator itself.
    criticaPat(e);

    // E29 to E37: contributions and centralisation.
    criticaContribuicoesEstab(e);
    // This runs after the contributions, because it reads the same union CNPJ.
    criticaCentralizacao(e);

    // E38 to E40.
    confere(CriticaSindicalizado(e.InSindicalizada), "3703", e.InSindicalizada);
    const QString atividade = e.InAtividadeAnoBase.trimmed();
    confere(CriticaAtividadeAnoBase(atividade), "3669", atividade);
    const QString uso = e.TxUsoEstabelecimento.trimmed();
    confere(CriticaTextoUso(uso), "1623", uso);
}

void TConsistencia::criticaPat(const LinhaEstabelecimento &e)
{
    // E27: the two counts, then their agreement with the indicator.
    const bool maior = confere(CriticaQuantidadePat(e.NuVinculoPatMaior5), "3610", e.NuVinculoPatMaior5);
    // The total is checked against the indicator only when both counts are valid.
    const bool menor = confere(CriticaQuantidadePat(e.NuVinculoPatMenor5), "3611", e.NuVinculoPatMenor5);
    if (maior && menor) {
        const QString zeros = QStringLiteral("000000");
        // If both counts are "000000" and the indicator is "1", the code 3626 is recorded directly
        // without consulting CriticaTotalPat. A failure records three rows: indicator, larger
        // count, smaller count.
        const QString c
            = (e.NuVinculoPatMaior5 != zeros || e.NuVinculoPatMenor5 != zeros || e.InParticipaPAT != QLatin1String("1"))
            ? CriticaTotalPat(e.InParticipaPAT, e.NuVinculoPatMaior5, e.NuVinculoPatMenor5)
            : QStringLiteral("3626");
        confere(c, {{"3122", e.InParticipaPAT}, {"3610", e.NuVinculoPatMaior5}, {"3611", e.NuVinculoPatMenor5}});
    }

    // E28: each percentage, then their sum.
    const std::pair<const QString *, const char *> percentuais[]
        = {{&e.PoServicoProprio, "3612"},         {&e.PoAdmCozinha, "3613"},    {&e.PoRefeicaoConvenio, "3614"},
           {&e.PoRefeicaoTransportadora, "3615"}, {&e.PoCestaAlimento, "3616"}, {&e.PoAlimentacaoConvenio, "3617"}};
    bool falhou = false;
    for (const auto &[valor, lbl] : percentuais) {
        const QString c = CriticaPercentualPat(*valor);
        if (passa(c)) continue;
        // 3521 is a warning and does not block the sum check. Any other failing code is an error
        // and skips it.
        const bool aviso = c == QLatin1String("3521");
        registra(aviso ? "war" : "err", c, lbl, *valor);
        if (!aviso) falhou = true;
    }
    if (!falhou) {
        const QString c
            = CriticaPercentuaisPat(e.InParticipaPAT, e.PoServicoProprio, e.PoAdmCozinha, e.PoRefeicaoConvenio,
                                    e.PoRefeicaoTransportadora, e.PoCestaAlimento, e.PoAlimentacaoConvenio);
        // A failing sum records seven warnings with the same code: the indicator, then the six
        // percentages in table order.
        if (!passa(c)) {
            registra("war", c, "3122", e.InParticipaPAT);
            for (const auto &[valor, lbl] : percentuais) registra("war", c, lbl, *valor);
        }
    }
}

void TConsistencia::criticaContribuicoesEstab(const LinhaEstabelecimento &e)
{
    const bool arquivo = m_opcoes.modoArquivo;
    const QString proprio = e.CoCgcCeiEstabelecimento;
    // A CNPJ code of 0050/0051 (a valid number) passes.
    auto cnpjOk = [](const QString &c) {
        return passa(c) || c == QLatin1String("0050") || c == QLatin1String("0051");
    };

    // E29: union CNPJ.
    const QString &sindical = e.CoCNPJSindical;
    // A CNPJ that is present goes through the employer-entity warning first. The union
    // classification runs only if the CNPJ is not forbidden against the establishment's own
    // number.
    if (confere(CriticaObrigatorio(sindical, arquivo), "3652", sindical) && !vazioOuZeros(sindical)) {
        confere(CriticaEntidadeEmpregadores(sindical), "3652", sindical, "war");
        if (confere(CriticaCnpjEntidadeProibida(sindical, proprio, 0), "3652", sindical)) {
            const QString c = CriticaCnpjEntidade(sindical, QStringLiteral("sindical"), 0);
            if (!cnpjOk(c)) registra("err", c, "3652", sindical);
        }
    }
    // E30: union value.
    if (confere(CriticaObrigatorio(e.VaGlobalSindical, arquivo), "3653", e.VaGlobalSindical)
        && confere(CriticaValorGlobal(e.VaGlobalSindical), "3653", e.VaGlobalSindical)) {
        // This runs only when the value is present and well formed. A failure pairs the union CNPJ
        // with its value.
        confere(CriticaContribuicaoSemCnpj(sindical, e.VaGlobalSindical, QStringLiteral("sindicalestab"), 0, arquivo,
                                           QString()),
                {{"3652", sindical}, {"3653", e.VaGlobalSindical}});
    }

    // E31: associative CNPJ.
    const QString &associativa = e.CoCNPJAssociativa;
    if (confere(CriticaObrigatorio(associativa, arquivo), "3650", associativa)) {
        if (!vazioOuZeros(associativa)) {
            confere(CriticaEntidadeEmpregadores(associativa), "3650", associativa, "war");
            if (confere(CriticaCnpjEntidadeProibida(associativa, proprio, 0), "3650", associativa)) {
                const QString c = CriticaCnpjContribuicao(associativa, 0);
                if (!cnpjOk(c)) registra("err", c, "3650", associativa);
            }
        } else {
            // With no associative CNPJ, the blank is checked against the unionised indicator
            // instead.
            confere(CriticaCnpjAssociativaSindicalizada(associativa, e.InSindicalizada),
                    {{"3650", associativa}, {"3703", e.InSindicalizada}});
        }
    }
    // E32: associative value.
    if (confere(CriticaObrigatorio(e.VaGlobalAssociativa, arquivo), "3651", e.VaGlobalAssociativa)
        && confere(CriticaValorGlobal(e.VaGlobalAssociativa), "3651", e.VaGlobalAssociativa)) {
        // Same pattern as the union value, with the associative type.
        confere(CriticaContribuicaoSemCnpj(associativa, e.VaGlobalAssociativa, QStringLiteral("associativa"), 0,
                                           arquivo, QString()),
                {{"3650", associativa}, {"3651", e.VaGlobalAssociativa}});
    }

    // E33 to E36: assistential and confederative CNPJ and value.
    const Contribuicao entidades[]
        = {{e.CoCNPJAssistencial, "3654", e.VaGlobalAssistencial, "3655", QStringLiteral("assistencial")},
           {e.CoCNPJConfederativa, "3656", e.VaGlobalConfederativa, "3657", QStringLiteral("confederativa")}};
    for (const Contribuicao &x : entidades) {
        // Unlike the union and associative CNPJs, the forbidden-CNPJ rule runs here before the
        // blank test, so it also sees empty fields.
        if (confere(CriticaObrigatorio(x.cnpj, arquivo), x.lblCnpj, x.cnpj)
            && confere(CriticaCnpjEntidadeProibida(x.cnpj, proprio, 0), x.lblCnpj, x.cnpj) && !vazioOuZeros(x.cnpj)) {
            confere(CriticaEntidadeEmpregadores(x.cnpj), x.lblCnpj, x.cnpj, "war");
            const QString c = CriticaCnpjContribuicao(x.cnpj, 0);
            if (!cnpjOk(c)) registra("err", c, x.lblCnpj, x.cnpj);
        }
        // Blank values and "00000000" skip the format and CNPJ rules. A failure records the CNPJ
        // row, then the value row.
        if (confere(CriticaObrigatorio(x.valor, arquivo), x.lblValor, x.valor) && !x.valor.trimmed().isEmpty()
            && x.valor != QLatin1String("00000000") && confere(CriticaValorGlobal(x.valor), x.lblValor, x.valor)) {
            const QString c
                = CriticaContribuicaoSemCnpj(x.cnpj, x.valor, x.tipo, 0, arquivo, QString());
            if (!passa(c)) {
                registra("err", c, x.lblCnpj, x.cnpj);
                registra("err", c, x.lblValor, x.valor);
            }
        }
    }
}

// The centralising CNPJ stops at the first failing rule, so at most one finding, or one pair of
// findings, comes from it.
void TConsistencia::criticaCentralizacao(const LinhaEstabelecimento &e)
{
    // E37: the centralising CNPJ against the union CNPJ and the establishment.
    const bool arquivo = m_opcoes.modoArquivo;
    const QString &central = e.CoCNPJCentralizada;
    const QString &sindical = e.CoCNPJSindical;
    if (!confere(CriticaObrigatorio(central, arquivo), "3705", central)) return;
    if (!vazioOuZeros(central)) {
        // The centralising CNPJ is checked against the establishment's number. Codes 0050 and 0051
        // pass, as they do for the entity CNPJs.
        QString c = CriticaCnpjCentralizadora(central, e.CoCgcCeiEstabelecimento);
        if (!passa(c) && c != QLatin1String("0050") && c != QLatin1String("0051")) {
            registra("err", c, "3705", central);
            return;
        }
        // A disagreement with the union CNPJ records both CNPJs and stops the step.
        c = CriticaSindicalOuCentralizada(sindical, central, arquivo);
        if (!passa(c)) {
            registra("err", c, "3652", sindical);
            registra("err", c, "3705", central);
            return;
        }
        c = CriticaCentralizadora(e.InInscrEstabelecimento, central, e.InCentralizada, arquivo);
        // 3719 pairs the registration type indicator (label 1600) with the CNPJ. Any other failing
        // code pairs the centralised indicator (3726) with it.
        if (c == QLatin1String("3719")) {
            registra("err", c, "1600", e.InInscrEstabelecimento);
            registra("err", c, "3705", central);
        } else if (!passa(c)) {
            registra("err", c, "3726", e.InCentralizada);
            registra("err", c, "3705", central);
        }
    } else {
        // With no centralising CNPJ, a single warning rule weighs the union CNPJ against the
        // negative indicator, Simples and legal nature.
        confere(CriticaSindicalCentralizada(sindical, central, e.InKovaNegEstabelecimento, arquivo, e.InOptanteSimples,
                                            e.CoNaturezaJuridica),
                {{"3652", sindical}, {"3705", central}}, "war");
    }
}

}  // namespace kova
