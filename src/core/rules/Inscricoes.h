#pragma once
// Registration numbers: the check-digit algorithms of CNPJ, CEI, CPF and
// PIS/PASEP, the two predicates built on them and their display formats.
// The checks expect text of the stored width made of digits (the format rules
// confirm that first); shorter texts simply fail.

#include <QString>

namespace kova {

bool CnpjValido(const QString &cnpj);     // 14 characters; branch "0000" fails
bool CeiValido(const QString &cei);       // 14 characters: "00" + 12 CEI digits
bool CpfValido(const QString &cpf);       // 11 characters
bool PisValido(QStringView pis);         // 11 characters
// The stricter CNPJ check of the transmission window: exactly 14 digits too.
bool CnpjValidoCompleto(const QString &cnpj);

// True for "00000000000000" or a branch (positions 9-12) other than "0001".
bool NaoMatriz(const QString &cnpj);
// False when every character equals the first and the text is not all zeros.
bool DigitosDiferentes(const QString &texto);

// Which registration types a display knows: CNPJ and CEI, or also the CPF of
// the responsible person.
enum class TiposInscricao { CnpjCei, ComCpf };
// "1": 99.999.999/9999-99; "3": 99-999-99.999-9/9; "4" (with ComCpf): 999.999.999-99.
QString FormataInscricao(const QString &numero, const QString &tipo,
                         TiposInscricao tipos = TiposInscricao::CnpjCei);
// 999.99999.99.9
QString FormataPis(const QString &pis);

}  // namespace kova
