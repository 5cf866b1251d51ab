#pragma once
// Storage of establishment rows (BD8Emp) for the data-entry windows: load,
// insert, save with the link recount, duplicate search, the copy of another
// prefix, and the deletion of an establishment's links.

#include "RegistroCampos.h"

#include <QSqlDatabase>
#include <optional>

namespace kova {

struct ContagemVinculos {
    int vinculos = 0;
    int estrangeiros = 0;   // nationality other than "10"
};

class RepositorioEstabelecimento {
public:
    explicit RepositorioEstabelecimento(QSqlDatabase db);

    // Whether BD8Emp holds any establishment, of any year.
    bool ExisteEstabelecimento() const;
    bool existe(const ChaveEstabelecimento &chave) const;
    std::optional<RegistroCampos> le(const ChaveEstabelecimento &chave) const;

    // The registration type of the row with exactly this key, when there is one.
    std::optional<QString> tipoDaChave(const ChaveEstabelecimento &chave) const;
    // The first row of the number under any prefix (in prefix order).
    std::optional<RegistroCampos> primeiroDaInscricao(const QString &anoBase, const QString &inscricao) const;

    // Inserts a complete row (every field of `campos`; the others stay null).
    void insere(const RegistroCampos &campos);
    // Writes the given fields into the row of the key.
    void atualiza(const ChaveEstabelecimento &chave, const RegistroCampos &campos);
    void apaga(const ChaveEstabelecimento &chave);
    void defineOpcaoAberta(const ChaveEstabelecimento &chave, const QString &marcador);

    ContagemVinculos conta(const ChaveEstabelecimento &chave) const;
    // The counts as the establishment's row keeps them (every change of its
    // links writes them there): no count of the links.
    static ContagemVinculos contagemGuardada(const RegistroCampos &estabelecimento);
    // Deletes exactly the links of the key; returns how many.
    int apagaVinculos(const ChaveEstabelecimento &chave);

    // The save of the establishment window, in one transaction: deletes the
    // links first when asked, recounts links and foreign workers into
    // NuVinculosEstabelecimento / NuEstrangeirosEstabelec and writes `campos`.
    ContagemVinculos grava(const ChaveEstabelecimento &chave, RegistroCampos campos, bool apagaVinculos);

private:
    QSqlDatabase m_db;
};

// Values of a new row when the new-declaration window opens.
RegistroCampos NovoEstabelecimento(const QString &anoBase);
// Defaults written when the new-declaration window stores the row.
void AplicaPadroesNovoEstabelecimento(RegistroCampos &r);
// Copies the registration, address, economic and union data of `origem` (the
// same number under another prefix) into `destino`, with zero counts.
void CopiaOutroPrefixo(const RegistroCampos &origem, RegistroCampos &destino);

}  // namespace kova
