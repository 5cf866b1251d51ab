#pragma once
// Commands of the `kova` tool that maintain the stored declarations of the
// base year. They ask nothing: refusals are printed with their message number
// and text on standard error, success texts on standard output. Exit codes:
// 0 done, 1 refused (or a link not found), 2 usage error.
//   excluir estabelecimento INSCRICAO/PREFIXO
//   excluir vinculos INSCRICAO/PREFIXO PIS/ADMISSAO[/NOME]...
//   transferir INSCRICAO/PREFIXO DESTINO/PREFIXO [--cei] PIS/ADMISSAO[/NOME]...
//   alterar-vinculo INSCRICAO/PREFIXO CODIGO

#include <QStringList>

namespace kova::comandos {

inline constexpr const char *kUsoExcluir =
    "kova excluir estabelecimento INSCRICAO/PREFIXO | vinculos INSCRICAO/PREFIXO PIS/ADMISSAO[/NOME]...   "
    "exclui um estabelecimento ou vínculos";
inline constexpr const char *kUsoTransferir =
    "kova transferir INSCRICAO/PREFIXO DESTINO/PREFIXO [--cei] PIS/ADMISSAO[/NOME]...   "
    "transfere empregados para uma nova inscrição";
inline constexpr const char *kUsoAlterarVinculo =
    "kova alterar-vinculo INSCRICAO/PREFIXO CODIGO   altera o código de vínculo de todos os empregados";

int Excluir(const QStringList &args);
int Transferir(const QStringList &args);
int AlterarVinculo(const QStringList &args);

}  // namespace kova::comandos
