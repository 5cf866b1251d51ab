#pragma once
// Rules on names, addresses, postal codes, telephones and e-mail, shared by the
// establishment and the responsible person. Rules that take a non-const text
// store the trimmed value back into it (the const forms only check).

#include <QString>

namespace kova {

QString CriticaNomeRazao(QString &nome, const QString &inscricao);
QString CriticaLogradouro(QString &logradouro);
QString CriticaNumeroEndereco(const QString &numero);
QString CriticaComplemento(QString &complemento);
QString CriticaComplementoSemNumero(const QString &numero, const QString &complemento);
QString CriticaBairro(QString &bairro);
QString CriticaCep(const QString &cep);
// Looks the municipality up and, when found, makes it the current one that
// CriticaNomeMunicipio compares with.
QString CriticaMunicipio(const QString &codigo);
QString CriticaNomeMunicipio(QString &nome);
QString CriticaUf(const QString &sigla);
QString CriticaUfMunicipio(const QString &coMunicipio, const QString &sigla);
// `flag` 1 accepts any CEP for a municipality without CEP of its own.
// A municipality code not in the table gives `anterior`.
QString CriticaCepMunicipio(const QString &cep, const QString &coMunicipio, int flag,
                            const QString &anterior = QStringLiteral("0000"));
QString CriticaCepFaixaUf(const QString &cep, const QString &coMunicipio);
QString CriticaCepUf(const QString &cep, const QString &coUf);
QString CriticaDdd(const QString &ddd);
QString CriticaTelefone(const QString &telefone);
QString CriticaTelefoneDdd(const QString &ddd, const QString &telefone);
QString CriticaDddUf(const QString &ddd, const QString &coUf);
QString CriticaEmail(QString &email);
QString CriticaTextoUso(const QString &texto);
QString CriticaPrefixo(const QString &prefixo);
QString CriticaNomeResponsavelDeclaracao(QString &nome);

// Check-only forms of the rules that write back.
#define KOVA_SO_CONFERE(regra)                                                                                 \
    inline QString regra(const QString &v) { QString c = v; return regra(c); }
KOVA_SO_CONFERE(CriticaLogradouro)
KOVA_SO_CONFERE(CriticaComplemento)
KOVA_SO_CONFERE(CriticaBairro)
KOVA_SO_CONFERE(CriticaNomeMunicipio)
KOVA_SO_CONFERE(CriticaEmail)
KOVA_SO_CONFERE(CriticaNomeResponsavelDeclaracao)
#undef KOVA_SO_CONFERE
inline QString CriticaNomeRazao(const QString &nome, const QString &inscricao)
{
    QString c = nome;
    return CriticaNomeRazao(c, inscricao);
}

}  // namespace kova
