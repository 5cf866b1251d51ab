#include "Servidor.h"

#include "BancoDados.h"
#include "ErroBanco.h"
#include "Esquema.h"
#include "FalhaAmbiente.h"
#include "PreparoServidor.h"
#include "platform/Interlocutor.h"

#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>
#include <QSqlError>

namespace kova {

namespace {

// The password given at the prompt, for the run (never written anywhere).
QString gSenha;

// A value of libpq's connection string, quoted (a path may hold spaces).
// The driver joins the options with spaces in place of ';', so none may hold one.
QString valorOpcao(QString v)
{
    if (v.contains(QLatin1Char(';')))
        throw ErroDataBase(QStringLiteral("Valor inválido na configuração do banco de dados (contém \";\"): ") + v);
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QSqlDatabase preparaConexao(const QString &nomeConexao, const ServidorBanco &s)
{
    if (QSqlDatabase::contains(nomeConexao)) {
        QSqlDatabase antiga = QSqlDatabase::database(nomeConexao, false);
        if (antiga.isOpen() && antiga.driverName() == QLatin1String("QPSQL")) return antiga;
        antiga.close();
        antiga = QSqlDatabase();
        QSqlDatabase::removeDatabase(nomeConexao);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nomeConexao);
    if (!db.isValid()) {
        // The driver is only recommended by the package: an office's desk needs it, a lone desk not.
        QSqlDatabase::removeDatabase(nomeConexao);
        throw ErroAmbiente(CausaAmbiente::ServidorInacessivel, QStringLiteral("libqt6sql6-psql"),
                           QStringLiteral("O acesso ao servidor PostgreSQL não está instalado nesta estação: instale o "
                                          "pacote libqt6sql6-psql (\"sudo apt install libqt6sql6-psql\"), ou escolha o "
                                          "arquivo nesta estação na configuração do banco de dados (menu Utilitários, "
                                          "Configuração do Banco de Dados, ou a seção [Banco] do PLKova.ini)."));
    }
    db.setHostName(s.servidor);
    if (s.porta > 0) db.setPort(s.porta);
    db.setDatabaseName(s.base);
    db.setUserName(s.usuario);
    QStringList opcoes{QStringLiteral("connect_timeout=15"), QStringLiteral("application_name=PLKova")};
    if (const QString modo = s.modoTlsEfetivo(); !modo.isEmpty()) opcoes << QStringLiteral("sslmode=") + valorOpcao(modo);
    if (!s.certificadoRaiz.isEmpty()) opcoes << QStringLiteral("sslrootcert=") + valorOpcao(s.certificadoRaiz);
    db.setConnectOptions(opcoes.join(QLatin1Char(';')));
    return db;
}

bool abre(QSqlDatabase &db)
{
    if (!gSenha.isEmpty()) db.setPassword(gSenha);
    if (db.open()) return true;
    // The server wants a password that libpq's password file does not hold: asked once.
    const QString texto = db.lastError().databaseText() + db.lastError().driverText();
    if (!gSenha.isEmpty() || !texto.contains(QLatin1String("password"), Qt::CaseInsensitive)) return false;
    const QString senha = pedeSenha(QStringLiteral("Senha do usuário %1 no servidor PostgreSQL:")
                                        .arg(db.userName().isEmpty() ? qEnvironmentVariable("PGUSER", qEnvironmentVariable("USER"))
                                                                     : db.userName()));
    if (senha.isEmpty()) return false;
    db.setPassword(senha);
    if (!db.open()) return false;
    gSenha = senha;
    return true;
}

// libpq's common refusals in Portuguese; its own words follow as the detail.
QString motivoEmPortugues(const QString &libpq)
{
    static const std::pair<const char *, const char *> kMotivos[] = {
        {"password authentication failed", "o servidor recusou o usuário ou a senha"},
        {"no password supplied", "o servidor pede uma senha e nenhuma foi informada"},
        {"no pg_hba.conf entry", "o servidor não aceita conexões deste computador ou deste usuário"},
        {"does not exist", "a base de dados ou o usuário não existe no servidor"},
        {"could not translate host name", "o nome do servidor não foi encontrado na rede"},
        {"Connection refused", "o servidor não aceita conexões nesse endereço e porta (desligado ou porta errada)"},
        {"timeout expired", "o servidor não respondeu a tempo (desligado ou rede fora do ar)"},
        {"No route to host", "não há caminho na rede até o servidor"},
        {"Network is unreachable", "a rede até o servidor está fora do ar"},
        {"the database system is starting up", "o servidor ainda está iniciando"},
        {"the database system is shutting down", "o servidor está sendo desligado"},
        {"too many connections", "o servidor atingiu o limite de conexões"},
        {"SSL", "a conexão segura (SSL) com o servidor falhou"},
    };
    for (const auto &[ingles, portugues] : kMotivos)
        if (libpq.contains(QLatin1String(ingles), Qt::CaseInsensitive))
            return QString::fromUtf8(portugues) + QStringLiteral(" (") + libpq + QLatin1Char(')');
    return libpq;
}

}  // namespace

ServidorBanco servidorConfigurado()
{
    const auto s = Configuracao::atual().servidor();
    if (!s) throw ErroDataBase(QStringLiteral("Nenhum servidor PostgreSQL configurado."));
    return *s;
}

QSqlDatabase abreConexaoAdministracao(const QString &nomeConexao, const ServidorBanco &s)
{
    QSqlDatabase db = preparaConexao(nomeConexao, s);
    if (!db.isOpen() && !abre(db)) {
        // Unreachable, unknown or refusing: the user is told where the setting lives, and what the server said.
        const QSqlError e = db.lastError();
        const QString porque = motivoEmPortugues((e.databaseText().isEmpty() ? e.driverText() : e.databaseText()).simplified());
        throw ErroAmbiente(CausaAmbiente::ServidorInacessivel, DescricaoServidor(s) + QStringLiteral(": ") + porque);
    }
    executa(db, QStringLiteral("SET client_min_messages TO warning"));
    return db;
}

QSqlDatabase abreConexaoServidor(const QString &nomeConexao, const ServidorBanco &s)
{
    const bool jaAberta = QSqlDatabase::contains(nomeConexao) && QSqlDatabase::database(nomeConexao, false).isOpen()
                          && QSqlDatabase::database(nomeConexao, false).driverName() == QLatin1String("QPSQL");
    QSqlDatabase db = abreConexaoAdministracao(nomeConexao, s);
    if (jaAberta) return db;
    // The schema is the administrator's to create (PreparaServidor), never a desk's.
    if (!s.esquema.isEmpty())
        executa(db, QStringLiteral("SET search_path TO ") + identificador(Dialeto::Postgres, s.esquema));
    // A row another desk holds is waited for as long as a busy database file is.
    executa(db, QStringLiteral("SET lock_timeout = %1").arg(kEsperaOcupadoMs));
    try {
        ConfereBancoServidor(db, s);
    } catch (...) {
        db.close();   // not left open for the next call to take as checked
        throw;
    }
    return db;
}

QString identificacaoEstacao()
{
    QString usuario = qEnvironmentVariable("USER");
    if (usuario.isEmpty()) usuario = qEnvironmentVariable("LOGNAME");
    if (usuario.isEmpty()) {
        // A session without those variables (a service, a bare shell): the account's own name.
        if (const passwd *conta = getpwuid(geteuid())) usuario = QString::fromLocal8Bit(conta->pw_name);
    }
    return QSysInfo::machineHostName() + QStringLiteral(" (") + usuario + QLatin1Char(')');
}

}  // namespace kova
