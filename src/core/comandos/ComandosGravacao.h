#pragma once
// Commands of the `kova` tool that write and transmit declarations. Each takes
// the arguments after its name and returns the exit code: 0 done, 1 errors
// (check errors listed, writing or transmission failed), 2 usage error,
// 3 stopped by the user.
//   gravar --unidade C|A|B --data DDMMAAAA [--estabelecimento INSCRICAO/PREFIXO]...
//          [--relatorio ERROS.pdf] [--protocolo PROTOCOLO.pdf] [--etiqueta ETIQUETA.pdf]
//       after a complete writing, the protocol and the labels go to the files named;
//   retificar --data DDMMAAAA [--unidade C|A|B] --vinculo INSCRICAO/PREFIXO/PIS/ADMISSAO[/NOME]...
//             [--estabelecimento INSCRICAO/PREFIXO]...   (establishments declared without employees)
//   transmitir ARQUIVO [--certificado]

#include <QStringList>

namespace kova::comandos {

int Gravar(const QStringList &args);
int Retificar(const QStringList &args);
int Transmitir(const QStringList &args);

}  // namespace kova::comandos
