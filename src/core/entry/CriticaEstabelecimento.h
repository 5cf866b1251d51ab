#pragma once
// The check sequences of the new-declaration and establishment windows. Each
// takes the row as the window holds it (numbers without leading zeros, money
// with separators, the linked CEI as its 12 digits), writes trimmed or
// reformatted values back, and says which code blocks and which control gets
// the focus. The windows only show the codes and move the focus.

#include "Critica.h"
#include "RegistroCampos.h"
#include "data/Auxiliares.h"

#include <optional>

namespace kova {

class RepositorioEstabelecimento;

// --- Establishment window ----------------------------------------------------------

// Number of the checks in the order the save runs them.
enum ChecagemEstab {
    EstInscricao = 1, EstCeiVinculado, EstRazao, EstUso, EstEncerramento, EstLogradouro, EstNumero, EstComplemento,
    EstBairro, EstCep, EstMunicipio, EstDdd, EstTelefone, EstEmail, EstCnae, EstNatureza, EstProprietarios,
    EstDataBase, EstPorte, EstOptanteSimples, EstParticipaPat, EstQuantidadesPat, EstPercentuaisPat, EstCentralizada,
    EstCnpjSindical, EstValorSindical, EstValorAssociativa, EstSindicalizada, EstValorAssistencial,
    EstValorConfederativa, EstCnpjAssistencial, EstCnpjConfederativa, EstCnpjCentralizada, EstCnpjAssociativa,
    EstLembreteSimples,
    EstUltima = EstLembreteSimples
};

// One check of the list. Warnings that the Parts show only on field exit are
// left out of `avisos` when `momento` is Gravacao.
Critica CriticaEstabelecimento(int checagem, RegistroCampos &r, Momento momento, int anoBase = AnoBaseAtual);
// The save: checks 1 to 35 in order, then the declaration-without-employees rule.
Critica CriticaGravacaoEstabelecimento(RegistroCampos &r, int anoBase = AnoBaseAtual);

// Parts of the checks that run on their own on field exit.
Critica CriticaQuantidadePatCampo(const QString &campo, RegistroCampos &r);
Critica CriticaPercentualPatCampo(const QString &campo, RegistroCampos &r, Momento momento);
// Exit of the last percentage: its own check, then the total.
Critica CriticaTotalPercentuaisPat(RegistroCampos &r);
// A contribution value (VaGlobalSindical...): read as money, reformatted.
Critica CriticaValorContribuicao(const QString &campoValor, RegistroCampos &r);
// The contribution whose CNPJ field is the given one needs the table question on exit.
bool PerguntaEntidade(const QString &campoCnpj, const RegistroCampos &r, QString *pergunta);
// "Sim" chosen for the centralised contribution: the check, and on success the
// union CNPJ and value emptied ("0,00").
Critica CentralizadaSim(RegistroCampos &r);
// "Sem Empregados" chosen: "0133" for a CEI or a CNPJ with linked CEI, else "1007".
QString CodigoSemEmpregados(const RegistroCampos &r);

// Money text of a stored 8-digit value ("0,00" for empty or zeros), and the reverse.
QString ValorContribuicaoExibido(const QString &armazenado);
QString ValorContribuicaoArmazenado(const QString &texto);

// The row as the window shows it, from the stored row.
void FormaExibicaoEstabelecimento(RegistroCampos &r);
// The fields the save writes, in stored form, from the row as the window holds it.
RegistroCampos FormaGravacaoEstabelecimento(const RegistroCampos &r);

// Closed in the year after the base year (InEncerramentoAtividade "1").
bool EncerraAnoSeguinte(const RegistroCampos &r, int anoBase = AnoBaseAtual);
// "Ano-Base " + the year the declaration refers to.
QString TituloAnoBase(const RegistroCampos &r, int anoBase = AnoBaseAtual);
QString TextoAvisoEncerramento(int anoBase = AnoBaseAtual);

// --- New-declaration window ----------------------------------------------------------

// The registration number as typed (12 or 14 digits) against the chosen type.
Critica CriticaNovaInscricao(const RegistroCampos &r, const QString &digitado);
// The prefix: empty becomes "00", then the format.
Critica CriticaNovoPrefixo(RegistroCampos &r);

// The duplicate search after the prefix: "1000" / "1009" / "1003" block;
// `copia` receives the row of another prefix to offer ("1001").
struct Duplicidade {
    Critica critica;
    std::optional<RegistroCampos> copia;
};
Duplicidade BuscaDuplicidade(const RepositorioEstabelecimento &repo, const RegistroCampos &r);

Critica CriticaNovoCeiVinculado(RegistroCampos &r);
Critica CriticaNovaRazao(RegistroCampos &r, const QString &digitado);
// The Ok checks, in order (the duplicate search is not part of them).
Critica CriticaNovaDeclaracao(RegistroCampos &r, const QString &digitado);

}  // namespace kova
