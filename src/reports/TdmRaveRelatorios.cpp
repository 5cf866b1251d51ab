/*
 * Gives the report module its two outputs: the report content, taken from the catalogue with the
 * module's database, parameters and declaration query, and where that content goes. Executa()
 * checks the printers first and then passes the content to whatever `saidaRelatorio()` returns.
 * That is the file-local `SaidaPadrao` until `defineSaidaRelatorio` installs another
 * implementation. PDF and text files skip that output and are written directly by
 * `GravaRelatorio`.
 */
#include "TdmRaveRelatorios.h"
#include "DesenhoRelatorio.h"

#include "data/BancoDados.h"
#include "platform/Interlocutor.h"
#include "platform/Servicos.h"
#include "reports/RelatorioPdf.h"

#include <QPrinter>

namespace kova {

namespace {

// Previews nothing. It prints on a high-resolution printer set to the system default without
// showing any dialog, and returns false when that printer is not valid.
class SaidaPadrao final : public SaidaRelatorio {
public:
    void visualiza(relatorio::Fonte &, bool) override {}
    bool imprime(relatorio::Fonte &fonte) override
    {
        QPrinter impressora(QPrinter::HighResolution);
        if (!impressora.isValid()) return false;
        relatorio::PreparaPagina(fonte.cabecalho(), impressora);
        return relatorio::ImprimeRelatorio(fonte, impressora, semProgresso());
    }
};
SaidaPadrao gSaidaPadrao;
// Not owned; while it is null, `saidaRelatorio()` returns `gSaidaPadrao`.
SaidaRelatorio *gSaida = nullptr;

}  // namespace

SaidaRelatorio &saidaRelatorio() { return gSaida ? *gSaida : gSaidaPadrao; }
void defineSaidaRelatorio(SaidaRelatorio *s) { gSaida = s; }

// A default-constructed (invalid) handle falls back to the open session, so the same module works
// both in the program and with an explicit connection.
TdmRaveRelatorios::TdmRaveRelatorios(QSqlDatabase db) : m_db(db.isValid() ? db : sessao()) {}

std::unique_ptr<relatorio::Fonte> TdmRaveRelatorios::Fonte(const QString &nome) const
{
    return AbreRelatorio(m_db, nome, m_parametros, m_consulta);
}

relatorio::Documento TdmRaveRelatorios::Documento(const QString &nome) const
{
    return MontaRelatorio(m_db, nome, m_parametros, m_consulta);
}

bool TdmRaveRelatorios::Executa(const QString &nome)
{
    // Printers are checked before the report is opened. With no printer, the print path still
    // opens it so it can be offered for saving; the preview path opens it too and disables
    // printing in the preview.
    const bool semImpressora = impressoras().lista().isEmpty();
    if (m_destino == DestinoRelatorio::Impressora) {
        const auto fonte = Fonte(nome);
        if (semImpressora) {
            erro(QStringLiteral("Não é possível imprimir: não há impressoras instaladas."));
            // The result of `salva` is ignored; printing without a printer returns false even when
            // the file was saved.
            saidaRelatorio().salva(*fonte);
            return false;
        }
        return saidaRelatorio().imprime(*fonte);
    }
    if (semImpressora) avisa(QStringLiteral("Não há impressoras instaladas."));
    const auto fonte = Fonte(nome);
    saidaRelatorio().visualiza(*fonte, !semImpressora);
    return true;
}

bool TdmRaveRelatorios::GeraPdf(const QString &nome, const QString &arquivo, Progresso &progresso)
{
    const auto fonte = Fonte(nome);
    return relatorio::GravaRelatorio(*fonte, arquivo, relatorio::FormatoDoArquivo(arquivo), progresso);
}

void instalaGravadorPdf()
{
    // Each call builds a fresh module on the given database, so runs never share parameters.
    defineGravadorPdf([](QSqlDatabase db, const QString &nome, const ParametrosRelatorio &parametros,
                         const QString &arquivo) {
        TdmRaveRelatorios dm(db);
        for (auto it = parametros.cbegin(); it != parametros.cend(); ++it) dm.defineParametro(it.key(), it.value());
        return dm.GeraPdf(nome, arquivo);
    });
}

bool ExecutaRelatorio(const QString &nome, const ParametrosRelatorio &parametros, DestinoRelatorio destino,
                      const ConsultaDeclaracao &consulta)
{
    TdmRaveRelatorios dm;
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it) dm.defineParametro(it.key(), it.value());
    dm.consulta() = consulta;
    dm.defineDestino(destino);
    return dm.Executa(nome);
}

}  // namespace kova
