#pragma once
// The one checker of a municipality code together with a postal code, used by
// the establishment and the responsible-person records.

#include <QString>

namespace kova {

struct ResultadoMunicipioCep {
    QString nome;     // NoMunicipio of the municipality (empty when unknown)
    QString uf;       // SgUf of its state
    QString status;   // "0" to "4"
    QString codigo;   // message code ("0000" for statuses "0" and "4")
    bool aceito() const { return status == u"0" || status == u"4"; }
};

class TCriticaKova {
public:
    // "0" valid; "1" municipality invalid; "2" CEP outside the municipality but
    // inside its state, for a municipality that has a CEP of its own; "3" CEP
    // outside the state; "4" as "2" for a municipality without a CEP of its own.
    ResultadoMunicipioCep ValidaMunicipioCep(const QString &municipio, const QString &cep) const;
};

}  // namespace kova
