#pragma once
// The check sequences of the link window: its own pages (identification,
// admission, type of link, dismissal) and the save. Each takes the link as the
// window holds it (codes and dates as digits without mask, money as typed or
// shown, "1.234,56"), writes trimmed or padded values back, and says which
// code blocks and which control receives the focus. The windows show the
// codes (`MostraCritica`) and move the focus.

#include "Critica.h"
#include "RegistroCampos.h"
#include "RepositorioVinculo.h"
#include "data/Auxiliares.h"

namespace kova {

// What the checks need beyond the link.
struct AmbienteVinculo {
    RegistroCampos estabelecimento;    // the BD8Emp row (stored form)
    QString tipoInscricao;             // "1" CNPJ, "3" CEI
    QString inscricao;                 // 14 characters
    int anoBase = AnoBaseAtual;        // the working base year
    int anoReferencia = AnoBaseAtual;  // the year the dates are checked against
    ContagemVinculos contagem;         // links and foreign workers of the establishment
    const RepositorioVinculo *repositorio = nullptr;   // for the same-worker lookups on exit
    bool novo = true;                  // mode "I"
};

// The base year, plus one when the establishment closes in the following year;
// the working base year when the text is not a number.
int AnoReferencia(const QString &anoBase, bool encerraAnoSeguinte, int anoBaseAtual = AnoBaseAtual);

// Codes that name fixed texts of the entry windows instead of catalogue messages.
inline const QString kTipoInscricaoNaoMarcado = QStringLiteral("TTIP");
inline const QString kDiasAfastamentoExcedidos = QStringLiteral("T366");
inline const QString kFimTerceiroAfastamento = QStringLiteral("TFIM");
inline const QString kInformeAvisoPrevio = QStringLiteral("TAVP");
inline const QString kPisAlterado = QStringLiteral("TPIS");
// Questions with fixed texts (the window asks; yes goes on).
inline const QString kPerguntaAbaixoContratual = QStringLiteral("3728");
inline const QString kPerguntaLimiteHoras = QStringLiteral("3699");
inline const QString kPerguntaMenorSemAlvara = QStringLiteral("3532");

// Shows a code: a catalogue message, or one of the fixed texts above. Returns
// the button pressed ("mrYes", "mrNo", "mrOk").
QString MostraCritica(const QString &codigo);
QString TextoPergunta(const QString &codigo);

// Checks of the window's own pages, in save order.
enum ChecagemVinc {
    VinPis = 1, VinNome, VinNascimento, VinRaca, VinTipoDeficiencia, VinSexo, VinNacionalidade, VinAnoChegada,
    VinInstrucao, VinCtps, VinSerieCtps, VinCpf, VinUso, VinAdmissao, VinTipoAdmissao, VinSalario,
    VinHorasSemanais, VinTipoSalario, VinCbo, VinTipoVinculo, VinAlvara, VinCausaDesligamento,
    VinDataDesligamento, VinAvisoPrevio, VinPagamentos, VinSalarioZero,
    VinUltima = VinSalarioZero
};

// One check. Warnings shown only on field exit are left out of `avisos` on
// save. The type-of-link check counts its two per-run warnings on exit.
Critica CriticaCampoVinculo(int checagem, RegistroCampos &r, const AmbienteVinculo &amb, Momento momento);

// The save: checks 1 to 26, the 13th-salary plausibility ("3508" among the
// warnings) and the year without pay ("1674", focus January).
Critica CriticaGravacaoVinculo(RegistroCampos &r, const AmbienteVinculo &amb);

// The two warnings of the type of link shown at most three times per run.
bool ContaAvisoVinculoCnae();
bool ContaAvisoVinculoNatureza();
void ReiniciaAvisosVinculo();

// What the dismissal cause enables.
struct EstadoDesligamento {
    bool data = false;          // the dismissal date
    bool avisoPrevio = false;   // causes "11" and "21"
    enum Verbas { Desabilitadas, Zeradas, Habilitadas } verbas = Desabilitadas;
};
EstadoDesligamento EstadoDaCausa(const QString &causa);
// Applies the cause to the link: empties the date, zeroes the prior notice and
// the amounts paid on dismissal as the cause asks.
EstadoDesligamento AplicaCausa(RegistroCampos &r);

// The type of link asks for the permit question ("3510": under 16).
bool IdadeExigeAlvara(const RegistroCampos &r, int anoBase = AnoBaseAtual);
// Whether the worker's permit group is editable, and the permit it keeps.
bool AlvaraHabilitado(RegistroCampos &r, int anoBase = AnoBaseAtual);

// The link as the window shows it, from the stored row; and back.
void FormaExibicaoVinculo(RegistroCampos &r);
RegistroCampos FormaGravacaoVinculo(const RegistroCampos &r, const ChaveEstabelecimento &estab);
RegistroCampos NovoVinculo();

// Money fields and their stored widths.
const QStringList &CamposValor9();
const QStringList &CamposValor8();
int LarguraValor(const QString &campo);

}  // namespace kova
