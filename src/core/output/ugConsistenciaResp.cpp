// Steps of the responsible-person record (record type "0").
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
// Returns true when c equals any listed code and false for an empty list; for example umDe("0051",
// {"0000", "0050", "0051"}) is true, while umDe("0053", {"0000", "0056"}) is false.
bool umDe(const QString &c, std::initializer_list<const char *> codigos)
{
    for (const char *x : codigos)
        if (c == QLatin1String(x)) return true;
    return false;
}
}  // namespace

// Checks one responsible-person line in a fixed order; several later checks run only when an
// earlier check of the same field returned true, and `datas` decides whether the retification and
// generation dates are checked at all.
void TConsistencia::criticaResponsavel(const LinhaResponsavel &r, bool datas)
{
    // R1: the number may be a CNPJ, a CEI or a CPF.
    {
        const QString &numero = r.CoCgcCeiResponsavel;
        const QString &tipo = r.InInscrResponsavel;
        // c2 starts as "0000", so when the first classification already returns an accepted code,
        // the second classification is never called and c2 keeps that value.
        QString c1, c2 = QStringLiteral("0000");
        // For any type other than "4", the number is classified first as an establishment
        // inscription and, only when that result is outside {"0000", "0050", "0051", "0052"}, a
        // second time through ClassificaInscricaoResponsavel with 11; type "4" reverses the order
        // and accepts "0000" or "0056" from the first call.
        if (tipo != QLatin1String("4")) {
            c1 = ClassificaInscricao(numero);
            if (!umDe(c1, {"0000", "0050", "0051", "0052"})) c2 = ClassificaInscricaoResponsavel(numero, 11);
        } else {
            c1 = ClassificaInscricaoResponsavel(numero, 11);
            if (!umDe(c1, {"0000", "0056"})) c2 = ClassificaInscricao(numero);
        }
        // An accepted code from the second classification means the number fits the other reading,
        // so c2 is reset to "0000" and c1 is not reported; otherwise 1599 is registered with c1
        // only when c1 itself is outside the accepted set.
        if (umDe(c2, {"0050", "0051", "0052", "0056"}))
            c2 = QStringLiteral("0000");
        else if (!umDe(c1, {"0000", "0050", "0051", "0052", "0056"}))
            registra("err", c1, "1599", numero);
        // The type checks run only when c2 ended as "0000", either because no second
        // classification was needed or because it returned an accepted code; a failing second
        // result skips them.
        if (c2 == QLatin1String("0000")) {
            const QString mostrado = TipoInscricaoResponsavelMostrado(tipo);
            // The number is checked against its type only after the type alone passes; both report
            // the displayed form of the type under 1601.
            if (confere(CriticaTipoInscricaoResponsavel(tipo), "1601", mostrado)) {
                confere(CriticaInscricaoTipoEstabelecimento(numero, tipo), {{"1601", mostrado}, {"1599", numero}});
            }
        }
    }

    // R2 to R5: name and address.
    {
        // The check receives its own trimmed copy, while the value reported under 1604 is trimmed
        // again from the record, so any change the check makes to its argument does not reach the
        // report.
        QString texto = r.NoResponsavelArquivo.trimmed();
        confere(CriticaNomeRazao(texto, QString()), "1604", r.NoResponsavelArquivo.trimmed());
    }
    confereTexto(CriticaLogradouro, r.EdLogradouroRespArquivo.trimmed(), "1605");
    const QString &numeroEnd = r.NuLogradouroRespArquivo;
    confere(CriticaNumeroEndereco(numeroEnd), "1606", numeroEnd);
    const QString complemento = r.TxComplementoRespArquivo.trimmed();
    // The complement is compared with the street number only when the complement passes on its
    // own.
    if (confereTexto(CriticaComplemento, complemento, "1607"))
        confere(CriticaComplementoSemNumero(numeroEnd, complemento), {{"1606", numeroEnd}, {"1607", complemento}});

    // R6 to R9.
    confereTexto(CriticaBairro, r.NoBairroRespArquivo.trimmed(), "1608");
    const QString &cep = r.CoCepRespArquivo;
    confere(CriticaCep(cep), "1609", cep);
    const QString &municipio = r.CoMunicipioRespArquivo;
    // The postal code is compared with the municipality only after the municipality code passes,
    // and a mismatch is a warning.
    if (confere(CriticaMunicipio(municipio), "1610", municipio)) {
        confere(CriticaCepMunicipio(cep, municipio, 1), {{"1609", cep}, {"1610", municipio}}, "war");
    }
    confereTexto(CriticaNomeMunicipio, r.NoMunicipioRespArquivo.trimmed(), "3667", "war");

    // R10: state, against the municipality and the postal code.
    const QString uf = r.SgUfRespArquivo.trimmed();
    // Both state cross-checks need a passing state; the municipality is trimmed for the comparison
    // but reported as stored.
    if (confere(CriticaUf(uf), "1612", uf)) {
        confere(CriticaUfMunicipio(municipio.trimmed(), uf), {{"1610", municipio}, {"1612", uf}});
        confere(CriticaCepUf(cep, coUf(uf)), {{"1609", cep}, {"1612", uf}});
    }

    // R11 and R12: telephone.
    const QString ddd = r.NuFoneDDD.trimmed();
    if (confere(CriticaDdd(ddd), "1613", ddd)) {
        // coUf receives the state field untrimmed, while the value reported under 1612 is trimmed.
        confere(CriticaDddUf(ddd, coUf(r.SgUfRespArquivo)), {{"1612", r.SgUfRespArquivo.trimmed()}, {"1613", ddd}},
                "war");
    }
    const QString telefone = r.NuFoneAssinante.trimmed();
    if (confere(CriticaTelefone(telefone), "1614", telefone)) {
        confere(CriticaTelefoneDdd(ddd, telefone), {{"1613", ddd}, {"1614", telefone}});
    }

    // R13 to R15: dates and e-mail.
    if (datas) {
        const QString c = CriticaDataRetificacao(r.InRetificacao, r.DaRetificacao);
        // Any code other than "0000" is registered twice: under 1615 with the date and under 1660
        // with a text telling whether the flag was set; "1" or "true" in any letter case counts as
        // set, so "TRUE" does, while "0" or an empty flag does not.
        if (c != QLatin1String("0000")) {
            const bool assinalado = r.InRetificacao == QLatin1String("1")
                || r.InRetificacao.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            registra("err", c, "1615", r.DaRetificacao);
            registra("err", c, "1660",
                     assinalado ? QStringLiteral("Assinalado para retificação") : QStringLiteral("Não assinalado"));
        }
    }
    if (datas) confere(CriticaDataGeracao(r.DaGeracao), "1616", r.DaGeracao);
    // The e-mail is passed as stored, without the trimming the other text fields get.
    confereTexto(CriticaEmail, r.TxEMailRespArquivo, "1617");
}

}  // namespace kova
