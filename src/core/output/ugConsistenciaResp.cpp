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
bool umDe(const QString &c, std::initializer_list<const char *> codigos)
{
    for (const char *x : codigos)
        if (c == QLatin1String(x)) return true;
    return false;
}
}  // namespace

void TConsistencia::criticaResponsavel(const LinhaResponsavel &r)
{
    // R1: the number may be a CNPJ, a CEI or a CPF.
    {
        const QString &numero = r.CoCgcCeiResponsavel;
        const QString &tipo = r.InInscrResponsavel;
        QString c1, c2 = QStringLiteral("0000");
        if (tipo != QLatin1String("4")) {
            c1 = ClassificaInscricao(numero);
            if (!umDe(c1, {"0000", "0050", "0051", "0052"})) c2 = ClassificaInscricaoResponsavel(numero, 11);
        } else {
            c1 = ClassificaInscricaoResponsavel(numero, 11);
            if (!umDe(c1, {"0000", "0056"})) c2 = ClassificaInscricao(numero);
        }
        if (umDe(c2, {"0050", "0051", "0052", "0056"}))
            c2 = QStringLiteral("0000");
        else if (!umDe(c1, {"0000", "0050", "0051", "0052", "0056"}))
            registra("err", c1, "1599", numero);
        if (c2 == QLatin1String("0000")) {
            const QString mostrado = TipoInscricaoResponsavelMostrado(tipo);
            if (confere(CriticaTipoInscricaoResponsavel(tipo), "1601", mostrado)) {
                const QString c = CriticaInscricaoTipoEstabelecimento(numero, tipo);
                if (c != QLatin1String("0000")) {
                    registra("err", c, "1601", mostrado);
                    registra("err", c, "1599", numero);
                }
            }
        }
    }

    // R2 to R4.
    QString nome = r.NoResponsavelArquivo.trimmed();
    const QString nomeLido = nome;
    confere(CriticaNomeRazao(nome, QString()), "1604", nomeLido);
    QString rua = r.EdLogradouroRespArquivo.trimmed();
    const QString ruaLida = rua;
    confere(CriticaLogradouro(rua), "1605", ruaLida);
    const QString &numeroEnd = r.NuLogradouroRespArquivo;
    confere(CriticaNumeroEndereco(numeroEnd), "1606", numeroEnd);

    // R5: complement, and a complement without a number.
    QString complemento = r.TxComplementoRespArquivo.trimmed();
    const QString complementoLido = complemento;
    if (confere(CriticaComplemento(complemento), "1607", complementoLido)) {
        const QString c = CriticaComplementoSemNumero(numeroEnd, complementoLido);
        if (c != QLatin1String("0000")) {
            registra("err", c, "1606", numeroEnd);
            registra("err", c, "1607", complementoLido);
        }
    }

    // R6 to R9.
    QString bairro = r.NoBairroRespArquivo.trimmed();
    const QString bairroLido = bairro;
    confere(CriticaBairro(bairro), "1608", bairroLido);
    const QString &cep = r.CoCepRespArquivo;
    confere(CriticaCep(cep), "1609", cep);
    const QString &municipio = r.CoMunicipioRespArquivo;
    if (confere(CriticaMunicipio(municipio), "1610", municipio)) {
        const QString c = CriticaCepMunicipio(cep, municipio, 1);
        if (c != QLatin1String("0000")) {
            registra("war", c, "1609", cep);
            registra("war", c, "1610", municipio);
        }
    }
    QString nomeMunicipio = r.NoMunicipioRespArquivo.trimmed();
    const QString nomeMunicipioLido = nomeMunicipio;
    confere(CriticaNomeMunicipio(nomeMunicipio), "3667", nomeMunicipioLido, "war");

    // R10: state, against the municipality and the postal code.
    const QString uf = r.SgUfRespArquivo.trimmed();
    if (confere(CriticaUf(uf), "1612", uf)) {
        QString c = CriticaUfMunicipio(municipio.trimmed(), uf);
        if (c != QLatin1String("0000")) {
            registra("err", c, "1610", municipio);
            registra("err", c, "1612", uf);
        }
        c = CriticaCepUf(cep, coUf(uf));
        if (c != QLatin1String("0000")) {
            registra("err", c, "1609", cep);
            registra("err", c, "1612", uf);
        }
    }

    // R11 and R12: telephone.
    const QString ddd = r.NuFoneDDD.trimmed();
    if (confere(CriticaDdd(ddd), "1613", ddd)) {
        const QString c = CriticaDddUf(ddd, coUf(r.SgUfRespArquivo));
        if (c != QLatin1String("0000")) {
            registra("war", c, "1612", r.SgUfRespArquivo.trimmed());
            registra("war", c, "1613", ddd);
        }
    }
    const QString telefone = r.NuFoneAssinante.trimmed();
    if (confere(CriticaTelefone(telefone), "1614", telefone)) {
        const QString c = CriticaTelefoneDdd(ddd, telefone);
        if (c != QLatin1String("0000")) {
            registra("err", c, "1613", ddd);
            registra("err", c, "1614", telefone);
        }
    }

    // R13 to R15: dates and e-mail.
    {
        const QString c = CriticaDataRetificacao(r.InRetificacao, r.DaRetificacao);
        if (c != QLatin1String("0000")) {
            const bool assinalado = r.InRetificacao == QLatin1String("1")
                                    || r.InRetificacao.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            registra("err", c, "1615", r.DaRetificacao);
            registra("err", c, "1660",
                     assinalado ? QStringLiteral("Assinalado para retificação") : QStringLiteral("Não assinalado"));
        }
    }
    confere(CriticaDataGeracao(r.DaGeracao), "1616", r.DaGeracao);
    QString email = r.TxEMailRespArquivo;
    const QString emailLido = email;
    confere(CriticaEmail(email), "1617", emailLido);
}

}  // namespace kova
