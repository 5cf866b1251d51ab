#pragma once
// kova relatorio NOME [--estabelecimento INSCRICAO/PREFIXO]... [--ordem pis|nome|uso]
//                     [--empregado PIS/ADMISSAO[/NOME]]... [--resumido]
//                     [--parametro NOME=VALOR]... [--recibo ARQUIVO.rec] --pdf ARQUIVO | --txt ARQUIVO
// writes one of the nine reports as a PDF file or a text file (10 characters
// and 6 lines per inch). The findings, structure errors, import summary and
// protocol are those the last run of this desk left, in this or another process. The declaration reports take
// the establishments named (all of the base year when none) in the order
// chosen; --empregado prints only the employees named, of the one
// establishment named ("Parcial"); --resumido turns "RelatorioCompleto" into "RelatorioResumido".
// Parameters default to what the program's windows pass (base year, version,
// order and report type texts); --parametro sets any of them, e.g. the fields
// of the "Transmissao" receipt; --recibo fills those fields from a receipt file
// after checking its check value; "Transmissao" is refused without one. Exit
// codes: 0 written, 1 write or database failure, 2 usage error (a receipt
// missing included) or establishment not found.

#include <QStringList>

namespace kova {

int ComandoRelatorio(const QStringList &args);
// "kova relatorio --ajuda": the usage, then every report by name with the options it takes.
QString AjudaRelatorio();

}  // namespace kova
