#include "FalhaAmbiente.h"

#include "ErroBanco.h"

#include <QFileDevice>
#include <QFileInfo>
#include <sqlite3.h>

namespace kova {

QString TextoCausaAmbiente(CausaAmbiente causa)
{
    switch (causa) {
    case CausaAmbiente::DiscoCheio:
        return QStringLiteral("Não há espaço livre no disco (disco cheio): os dados não puderam ser gravados.");
    case CausaAmbiente::SemPermissao:
        return QStringLiteral("Sem permissão para ler ou gravar o arquivo ou a pasta.");
    case CausaAmbiente::EmUso:
        return QStringLiteral("Outro processo está usando os dados do programa. Aguarde o fim dele e tente novamente.");
    case CausaAmbiente::FalhaDisco:
        return QStringLiteral("Erro de leitura ou gravação no disco.");
    case CausaAmbiente::ServidorInacessivel:
        return QStringLiteral("Não foi possível conectar ao servidor de banco de dados do escritório. Confira se ele "
                              "está ligado e a configuração do banco de dados (menu Utilitários, Configuração do "
                              "Banco de Dados, ou a seção [Banco] do PLKova.ini).");
    case CausaAmbiente::ServidorSemPermissao:
        return QStringLiteral("O servidor de banco de dados do escritório recusou a operação: o usuário não tem "
                              "permissão para ela. As estações leem e gravam as declarações; criar ou alterar "
                              "tabelas e índices e trocar as tabelas de referência cabe ao administrador do banco "
                              "(capítulo \"Modo escritório\" do manual).");
    case CausaAmbiente::BancoNaoPreparado:
        return QStringLiteral("O banco de dados do escritório não está preparado no servidor. Ele é criado uma "
                              "única vez pelo administrador, com \"kova servidor preparar\" (capítulo \"Modo "
                              "escritório\" do manual).");
    case CausaAmbiente::BancoMaisNovo:
        return QStringLiteral("O banco de dados foi atualizado por uma versão mais nova do programa.");
    case CausaAmbiente::Nenhuma:
        break;
    }
    return {};
}

CausaAmbiente CausaAmbienteDe(const ErroBanco &e)
{
    switch (e.codigo() & 0xff) {
    case SQLITE_FULL: return CausaAmbiente::DiscoCheio;
    case SQLITE_PERM:
        // The server's "insufficient privilege" is no file's or folder's.
        if (e.estado() == QLatin1String("42501")) return CausaAmbiente::ServidorSemPermissao;
        return CausaAmbiente::SemPermissao;
    case SQLITE_READONLY:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN: return CausaAmbiente::SemPermissao;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return CausaAmbiente::EmUso;
    case SQLITE_IOERR: return CausaAmbiente::FalhaDisco;
    default: return CausaAmbiente::Nenhuma;
    }
}

CausaAmbiente CausaAmbienteDe(const QFileDevice &arquivo, const QString &pasta)
{
    switch (arquivo.error()) {
    case QFileDevice::NoError: return CausaAmbiente::Nenhuma;
    case QFileDevice::ResourceError: return CausaAmbiente::DiscoCheio;
    case QFileDevice::PermissionsError: return CausaAmbiente::SemPermissao;
    case QFileDevice::OpenError: {
        // The file system says why through errno only; what can be seen from here decides.
        const QFileInfo fi(arquivo.fileName());
        if (fi.exists()) return fi.isReadable() ? CausaAmbiente::FalhaDisco : CausaAmbiente::SemPermissao;
        const QFileInfo dir(pasta.isEmpty() ? fi.absolutePath() : pasta);
        if (dir.isDir() && !dir.isWritable()) return CausaAmbiente::SemPermissao;
        return CausaAmbiente::FalhaDisco;
    }
    default: return CausaAmbiente::FalhaDisco;
    }
}

CausaAmbiente CausaAmbienteDe(std::exception_ptr e)
{
    if (!e) return CausaAmbiente::Nenhuma;
    try {
        std::rethrow_exception(e);
    } catch (const ErroAmbiente &a) {
        return a.causa();
    } catch (const ErroBanco &b) {
        return CausaAmbienteDe(b);
    } catch (...) {
    }
    return CausaAmbiente::Nenhuma;
}

ErroAmbiente::ErroAmbiente(CausaAmbiente causa, const QString &caminho)
    : std::runtime_error(QString(TextoCausaAmbiente(causa)
                                 + (caminho.isEmpty() ? QString() : QStringLiteral(" (") + caminho + QLatin1Char(')')))
                             .toStdString()),
      m_causa(causa), m_caminho(caminho)
{
}

ErroAmbiente::ErroAmbiente(CausaAmbiente causa, const QString &caminho, const QString &texto)
    : std::runtime_error(texto.toStdString()), m_causa(causa), m_caminho(caminho)
{
}

QString TextoFalhaAmbiente(std::exception_ptr e)
{
    if (CausaAmbienteDe(e) == CausaAmbiente::Nenhuma) return {};
    try {
        std::rethrow_exception(e);
    } catch (const ErroAmbiente &a) {
        return a.mensagem();
    } catch (const ErroBanco &b) {
        return TextoCausaAmbiente(CausaAmbienteDe(b)) + QStringLiteral("\nDetalhe: ") + b.mensagem();
    } catch (...) {
    }
    return {};
}

}  // namespace kova
