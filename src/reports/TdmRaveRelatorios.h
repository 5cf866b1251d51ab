#pragma once
// The report module: callers set named parameters (and, for the declaration
// reports, the declaration query), choose a destination and run a report by
// name. The no-printer cases go through the printer seam: a preview warns
// "Não há impressoras instaladas." and is shown without printing; printing
// shows "Não é possível imprimir: não há impressoras instaladas." and then
// offers to save the report as a PDF or text file instead.

#include "platform/Progresso.h"
#include "reports/CatalogoRelatorios.h"

#include <QSqlDatabase>

namespace kova {

// Where the pages go on the desktop: the preview window and the printer. The
// desktop installs an implementation with the preview dialog; the default
// previews nothing and prints on the default printer without asking.
class SaidaRelatorio {
public:
    virtual ~SaidaRelatorio() = default;
    // Shows the pages; without `podeImprimir` the preview offers no printing.
    virtual void visualiza(relatorio::Fonte &fonte, bool podeImprimir) = 0;
    // Prints the pages; false when nothing was printed (cancelled, failed).
    virtual bool imprime(relatorio::Fonte &fonte) = 0;
    // Without a printer: offers to save the report as PDF or text; false when not saved.
    virtual bool salva(relatorio::Fonte &) { return false; }
};
SaidaRelatorio &saidaRelatorio();
void defineSaidaRelatorio(SaidaRelatorio *s);   // not owned; nullptr restores the default

enum class DestinoRelatorio { Visualizacao, Impressora };

class TdmRaveRelatorios {
public:
    // Reads the session "PLKOVA" when no database is given.
    explicit TdmRaveRelatorios(QSqlDatabase db = {});

    void defineParametro(const QString &nome, const QString &valor) { m_parametros.insert(nome, valor); }
    void limpaParametros() { m_parametros.clear(); }
    const ParametrosRelatorio &parametros() const { return m_parametros; }
    // The declaration query (qrConsulta), rebuilt by its caller before each run.
    ConsultaDeclaracao &consulta() { return m_consulta; }

    void defineDestino(DestinoRelatorio destino) { m_destino = destino; }
    DestinoRelatorio destino() const { return m_destino; }

    // Runs report `nome` to the destination. False when printing was refused
    // (no printer) or did not happen.
    bool Executa(const QString &nome);
    // Writes report `nome` as a PDF file, or a text file when its name ends in
    // ".txt"; false on a write error or when `progresso` stopped it (no file then).
    bool GeraPdf(const QString &nome, const QString &arquivo, Progresso &progresso = semProgresso());
    // The report's content with the current parameters, read as it is printed.
    std::unique_ptr<relatorio::Fonte> Fonte(const QString &nome) const;
    // The same whole (small reports, checks).
    relatorio::Documento Documento(const QString &nome) const;

private:
    QSqlDatabase m_db;
    ParametrosRelatorio m_parametros;
    ConsultaDeclaracao m_consulta;
    DestinoRelatorio m_destino = DestinoRelatorio::Visualizacao;
};

// Installs the PDF writer of the kova commands' "--relatorio" (RelatorioPdf.h).
void instalaGravadorPdf();

// Runs one report with its parameters to a destination (a fresh module).
bool ExecutaRelatorio(const QString &nome, const ParametrosRelatorio &parametros, DestinoRelatorio destino,
                      const ConsultaDeclaracao &consulta = {});

}  // namespace kova
