#pragma once
// Hand-off of a written declaration to the transmission program: the hand-off
// file "Duzedav.ini" in the program folder, the start of the program (through
// a seam, so tests can stand in for it), and the listing of the declarations
// of a drive with their receipts.

#include <QList>
#include <QString>
#include <optional>

namespace kova {

// Starts programs and waits until they end.
class ExecutorProgramas {
public:
    virtual ~ExecutorProgramas() = default;
    // Starts `programa` without arguments and waits without limit, events still
    // processed (windows repaint); false when it did not start.
    virtual bool executaEEspera(const QString &programa);
};
ExecutorProgramas &executorProgramas();
void defineExecutorProgramas(ExecutorProgramas *e);   // not owned; nullptr restores the default

bool ExecAndWait(const QString &programa);

// "Duzedav.ini" in the program folder.
QString ArquivoTroca();

// True when the declaration file holds exactly one establishment (trailer positions 24-29).
bool VerificaQtdEstabelecimento(const QString &caminho);

enum class ResultadoTransmissao {
    Transmitido,          // the program ran
    JaTransmitido,        // a receipt exists: "Declaração já transmitida."
    SemPrograma,          // the transmission program is not installed (notice shown)
    SemCertificado,       // certification asked, certified program missing (error shown)
    ErroArquivoTroca,     // the hand-off file could not be written (error shown)
    Desistiu,             // the user declined the hand-off
};

// The hand-off of one declaration file ("&Transmitir" of the transmission window).
// `certificacao`: the answer to the certification question; empty asks it.
ResultadoTransmissao TransmiteDeclaracao(const QString &caminho, std::optional<bool> certificacao = std::nullopt);

// The hand-off offered when the closing page of the writing wizard or of the
// analyser closes: uses fatosPrograma().ArquivoGravado and VariosArquivos.
// The window brings the program back to the front after Transmitido.
ResultadoTransmissao TransmissaoEncerramento();

// The notice shown when the transmission program is not installed.
void AvisoProgramaAusente();

// One declaration file of a drive as the transmission window lists it.
struct DeclaracaoListada {
    QString caminho;
    bool transmitida = false;
    QString numeroRecibo;   // the displayed receipt number, when transmitted
    QString inscricao;      // of the first establishment, formatted
    QString prefixo;
    QString numeroArquivo;  // characters 26 and 27 of the file name
    bool retificadora = false;
    QString razaoSocial;
};

// The declarations "Kova" + base year + "*.dec" of a folder; a file whose hash
// does not match is reported and left out. When none: the warning
// "Unidade não contém declaração do PLKova" + base year + ".".
QList<DeclaracaoListada> ListaDeclaracoes(const QString &pasta, const QString &anoBase);

}  // namespace kova
