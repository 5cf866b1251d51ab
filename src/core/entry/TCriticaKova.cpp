/*
 * Checks a municipality code and then a CEP against it, filling in the municipality's name and
 * state and choosing one of the statuses the header lists. The municipality check comes first,
 * because an invalid code leaves nothing to look up.
 */
#include "TCriticaKova.h"

#include "rules/RegrasComuns.h"
#include "rules/RegrasEndereco.h"
#include "rules/TabelasReferencia.h"

namespace kova {

ResultadoMunicipioCep TCriticaKova::ValidaMunicipioCep(const QString &municipio, const QString &cep) const
{
    ResultadoMunicipioCep r{{}, {}, QStringLiteral("0"), kOk};
    const QString m = municipio.trimmed();
    if (const QString c = CriticaMunicipio(m); c != kOk) {
        r.status = QStringLiteral("1");
        r.codigo = c;
        return r;
    }
    TabelasReferencia &tabelas = TabelasReferencia::atual();
    const Municipio *mun = tabelas.municipio(m);
    if (mun) r.nome = mun->nome;
    r.uf = tabelas.siglaUf(m.left(2));
    const QString cepMunicipio = CriticaCepMunicipio(cep.trimmed(), m, 0);
    // A CEP inside the municipality keeps status "0", with the name and state already filled.
    if (cepMunicipio == kOk) return r;
    // Otherwise the state check decides: a CEP outside the state gives "3". Inside the state,
    // whether the municipality row has a CEP of its own picks "2" or "4", and "4" keeps the
    // initial code.
    if (const QString c = CriticaCepUf(cep.trimmed(), m.left(2)); c != kOk) {
        r.status = QStringLiteral("3");
        r.codigo = c;
    } else if (mun && !mun->cep.trimmed().isEmpty()) {
        r.status = QStringLiteral("2");
        r.codigo = cepMunicipio;
    } else {
        r.status = QStringLiteral("4");
    }
    return r;
}

}  // namespace kova
