#include "TdmRaveRelatorios.h"
#include "DesenhoRelatorio.h"

#include "data/BancoDados.h"
#include "platform/Interlocutor.h"
#include "platform/Servicos.h"
#include "reports/RelatorioPdf.h"

#include <QPrinter>

namespace kova {

namespace {

class SaidaPadrao final : public SaidaRelatorio {
public:
    void visualiza(const relatorio::Documento &, bool) override {}
    bool imprime(const relatorio::Documento &d) override
    {
        QPrinter impressora(QPrinter::HighResolution);
        if (!impressora.isValid()) return false;
        relatorio::PreparaPagina(d, impressora);
        relatorio::DesenhaDocumento(d, impressora);
        return true;
    }
};
SaidaPadrao gSaidaPadrao;
SaidaRelatorio *gSaida = nullptr;

}  // namespace

SaidaRelatorio &saidaRelatorio() { return gSaida ? *gSaida : gSaidaPadrao; }
void defineSaidaRelatorio(SaidaRelatorio *s) { gSaida = s; }

TdmRaveRelatorios::TdmRaveRelatorios(QSqlDatabase db) : m_db(db.isValid() ? db : sessao()) {}

relatorio::Documento TdmRaveRelatorios::Documento(const QString &nome) const
{
    return MontaRelatorio(m_db, nome, m_parametros, m_consulta);
}

bool TdmRaveRelatorios::Executa(const QString &nome)
{
    const bool semImpressora = impressoras().lista().isEmpty();
    if (m_destino == DestinoRelatorio::Impressora) {
        if (semImpressora) {
            erro(QStringLiteral("Não é possível imprimir: não há impressoras instaladas."));
            return false;
        }
        return saidaRelatorio().imprime(Documento(nome));
    }
    if (semImpressora) avisa(QStringLiteral("Não há impressoras instaladas."));
    saidaRelatorio().visualiza(Documento(nome), !semImpressora);
    return true;
}

bool TdmRaveRelatorios::GeraPdf(const QString &nome, const QString &arquivo)
{
    return relatorio::GravaPdf(Documento(nome), arquivo);
}

void instalaGravadorPdf()
{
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
