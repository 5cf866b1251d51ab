/*
 * Sorts storage failures into a small set of environmental causes and turns each cause into a user
 * message. CausaAmbienteDe classifies database errors (a lost server connection first, then the
 * SQLite primary result code), file-device errors and exception pointers; TextoFalhaAmbiente
 * builds on it and gives empty text for failures that are not environmental. ErroAmbiente carries
 * a cause, a path and a message. ConferePastaPrograma checks, before data is touched, that the
 * environment variables hold valid folder names and that the program and data folders accept new
 * files, throwing ErroAmbiente otherwise.
 */
#include "FalhaAmbiente.h"

#include "BancoDados.h"
#include "ErroBanco.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryFile>

#include <QFileDevice>
#include <QFileInfo>
#include <sqlite3.h>

namespace kova {

// One fixed message per cause; Nenhuma leaves the switch and gets the empty return.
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
    case CausaAmbiente::BancoDanificado:
        return QStringLiteral("O banco de dados está danificado: parte dele não pode ser lida. Salve as linhas que ainda "
                              "podem ser lidas com \"kova resgatar\" (ou abrindo o programa, que oferece o resgate).");
    case CausaAmbiente::ConexaoPerdida:
        return QStringLiteral("A conexão com o servidor de banco de dados do escritório caiu durante o trabalho (o "
                              "servidor parou ou a rede falhou). O que não foi concluído foi desfeito; confira o "
                              "servidor e repita a operação.");
    case CausaAmbiente::Nenhuma:
        break;
    }
    return {};
}

namespace {

// The connection to the office server died under a statement: libpq says so
// in words (or the server as an administrator's shutdown, class 08 or 57P0x).
bool conexaoPerdida(const ErroBanco &e)
{
    // The SQLSTATE decides first: 08006 and 08003 are connection failures and 57P0x is the
    // server's shutdown class. Otherwise every driver record's text is searched case-insensitively
    // for the phrases below, and one hit in any record is enough.
    const QString estado = e.estado();
    if (estado == QLatin1String("08006") || estado == QLatin1String("08003") || estado.startsWith(QLatin1String("57P0")))
        return true;
    static const char *const kPerdida[] = {"server closed the connection", "no connection to the server",
                                           "could not receive data from server", "could not send data to server",
                                           "terminating connection", "connection to server was lost",
                                           "SSL SYSCALL error", "SSL connection has been closed"};
    for (const RegistroErro &r : e.registros())
        for (const char *k : kPerdida)
            if (r.texto.contains(QLatin1String(k), Qt::CaseInsensitive)) return true;
    return false;
}

}  // namespace

CausaAmbiente CausaAmbienteDe(const ErroBanco &e)
{
    // Tested first, so a lost connection wins over whatever cause the error code would give.
    if (conexaoPerdida(e)) return CausaAmbiente::ConexaoPerdida;
    // codigo() is the last record's code (0 with no records), and & 0xff keeps the primary SQLite
    // result code of an extended one: SQLITE_IOERR_WRITE is 778, and 778 & 0xff = 10,
    // SQLITE_IOERR, which maps to FalhaDisco. Code 0 and unlisted codes give Nenhuma.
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
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return CausaAmbiente::BancoDanificado;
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
        // An existing file that cannot be read is a permission problem; one that is readable yet
        // failed to open is taken as a disk fault.
        if (fi.exists()) return fi.isReadable() ? CausaAmbiente::FalhaDisco : CausaAmbiente::SemPermissao;
        // For a missing file the folder decides: `pasta` when given, else the file's own folder; a
        // folder that exists but refuses writing means no permission, anything else a disk fault.
        const QFileInfo dir(pasta.isEmpty() ? fi.absolutePath() : pasta);
        if (dir.isDir() && !dir.isWritable()) return CausaAmbiente::SemPermissao;
        return CausaAmbiente::FalhaDisco;
    }
    default: return CausaAmbiente::FalhaDisco;
    }
}

CausaAmbiente CausaAmbienteDe(std::exception_ptr e)
{
    // A null pointer and any exception other than ErroAmbiente or ErroBanco give Nenhuma; an
    // ErroAmbiente keeps the cause it was built with.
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

// The message is the cause's fixed text followed, when a path is given, by that path in
// parentheses.
ErroAmbiente::ErroAmbiente(CausaAmbiente causa, const QString &caminho)
    : std::runtime_error(QString(TextoCausaAmbiente(causa)
                                 + (caminho.isEmpty() ? QString() : QStringLiteral(" (") + caminho + QLatin1Char(')')))
                             .toStdString()),
      m_causa(causa), m_caminho(caminho)
{
}

// `texto` replaces the fixed text entirely; the path is kept in m_caminho but not added to the
// message.
ErroAmbiente::ErroAmbiente(CausaAmbiente causa, const QString &caminho, const QString &texto)
    : std::runtime_error(texto.toStdString()), m_causa(causa), m_caminho(caminho)
{
}

namespace {

// The bytes of an environment variable read as the file system will take
// them: false when they are no valid text there (a Latin-1 byte under UTF-8
// would become U+FFFD and name another folder).
bool textoValido(const QByteArray &bytes)
{
    // Decodes with the local 8-bit codec and encodes back; the bytes count as valid only when no
    // replacement character appeared and the round trip returns the very same bytes.
    const QString texto = QString::fromLocal8Bit(bytes);
    return !texto.contains(QChar::ReplacementCharacter) && texto.toLocal8Bit() == bytes;
}

// Whether a file can be created (and removed) in the folder `pasta`.
bool gravavel(const QString &pasta)
{
    // QTemporaryFile creates a uniquely named file from the XXXXXX pattern and removes it when
    // `teste` goes out of scope, so a successful open proves the folder takes new files without
    // leaving one behind.
    QTemporaryFile teste(pasta + QStringLiteral("/.kova-escrita-XXXXXX"));
    return teste.open();
}

}  // namespace

void ConferePastaPrograma()
{
    // KOVA_HOME is vetted only when set, and before PastaPrograma is asked for the folder, so an
    // invalid name throws instead of being read as another folder.
    const QByteArray kovaHome = qgetenv("KOVA_HOME");
    if (!kovaHome.isEmpty() && !textoValido(kovaHome))
        throw ErroAmbiente(CausaAmbiente::SemPermissao, QString::fromLocal8Bit(kovaHome),
                           QStringLiteral("O nome da pasta do programa dado em KOVA_HOME (\"%1\") não é um texto válido "
                                          "na codificação do sistema: ele apontaria para outra pasta. Use um nome de "
                                          "pasta com caracteres válidos.")
                               .arg(QString::fromLocal8Bit(kovaHome)));
    const QString pasta = PastaPrograma();
    // A DADOS folder beside the executable marks a portable install; applicationDirPath needs an
    // application object, so without one the install counts as not portable.
    const bool portatil = QCoreApplication::instance()
                          && QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/DADOS")).isDir();
    // HOME is vetted only when neither KOVA_HOME nor a portable install supplies the folder: it
    // must be set, absolute and valid text.
    if (kovaHome.isEmpty() && !portatil) {
        const QByteArray home = qgetenv("HOME");
        if (home.isEmpty() || !QDir::isAbsolutePath(QString::fromLocal8Bit(home)))
            throw ErroAmbiente(CausaAmbiente::SemPermissao, QString(),
                               QStringLiteral("A pasta pessoal do usuário não está definida (variável HOME vazia): "
                                              "não há onde guardar os dados do programa. Defina HOME ou KOVA_HOME."));
        if (!textoValido(home))
            throw ErroAmbiente(CausaAmbiente::SemPermissao, QString::fromLocal8Bit(home),
                               QStringLiteral("O nome da pasta pessoal do usuário (variável HOME, \"%1\") não é um texto "
                                              "válido na codificação do sistema. Defina KOVA_HOME com um nome de pasta "
                                              "com caracteres válidos.")
                                   .arg(QString::fromLocal8Bit(home)));
    }
    // The folder itself, or the nearest one above it that exists (it is created there).
    QString existente = pasta;
    // Walks up until a path exists; at the root absolutePath returns the path itself, and the loop
    // stops there.
    while (!QFileInfo(existente).exists()) {
        const QString acima = QFileInfo(existente).absolutePath();
        if (acima == existente) break;
        existente = acima;
    }
    const auto somenteLeitura = [](const QString &p) {
        return ErroAmbiente(CausaAmbiente::SemPermissao, p,
                            QStringLiteral("A pasta do programa está protegida contra gravação (somente leitura): %1. "
                                           "O programa precisa gravar nela; libere a gravação ou escolha outra pasta "
                                           "em KOVA_HOME.")
                                .arg(p));
    };
    // Throws when the nearest existing path is not a folder or refuses a new file, so a program
    // folder that could not be created is reported before anything is written.
    if (!QFileInfo(existente).isDir() || !gravavel(existente)) throw somenteLeitura(existente);
    const QString dados = PastaDados();
    // The data folder is tested only when it already exists.
    if (QFileInfo(dados).isDir() && !gravavel(dados)) throw somenteLeitura(dados);
}

QString TextoFalhaAmbiente(std::exception_ptr e)
{
    // Failures without an environmental cause, including a null pointer and unknown exceptions,
    // give empty text.
    if (CausaAmbienteDe(e) == CausaAmbiente::Nenhuma) return {};
    try {
        std::rethrow_exception(e);
    } catch (const ErroAmbiente &a) {
        return a.mensagem();
    } catch (const ErroBanco &b) {
        // The cause's fixed text comes first, then the driver's own message after "\nDetalhe: ".
        return TextoCausaAmbiente(CausaAmbienteDe(b)) + QStringLiteral("\nDetalhe: ") + b.mensagem();
    } catch (...) {
    }
    return {};
}

}  // namespace kova
