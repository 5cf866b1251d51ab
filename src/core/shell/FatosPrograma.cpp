/*
 * Holds one process-wide FatosPrograma, created on first call, and builds the transmission
 * program's path from the program folder and base year; the certified one ends in "CD".
 */
#include "FatosPrograma.h"

#include "data/BancoDados.h"

namespace kova {

FatosPrograma &fatosPrograma()
{
    static FatosPrograma f;
    return f;
}

QString SistemaOperacional() { return QStringLiteral("0"); }

namespace {
QString baseTransmissao()
{
    const QString ano = QString::number(AnoBaseAtual);
    return PastaPrograma() + QStringLiteral("/DuzeDav") + ano + QStringLiteral("/DuzeDav") + ano;
}
}  // namespace

QString ProgramaTransmissao() { return baseTransmissao(); }
QString ProgramaTransmissaoCertificado() { return baseTransmissao() + QStringLiteral("CD"); }

}  // namespace kova
