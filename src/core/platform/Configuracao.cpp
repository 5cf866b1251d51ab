/*
 * Reads and writes the program's settings in an INI file in the program folder. Each method opens
 * a fresh QSettings on that file, so a read sees the file as it stands and a write is synced
 * before the method returns. Drives live under "Unidades/<letter>", last folders under "Pastas",
 * and the database under "Banco". servidor and parametrosServidor lay the environment variables
 * over what secaoBanco reads, while secaoBanco and defineSecaoBanco deal with the file alone.
 */
#include "Configuracao.h"

#include "data/BancoDados.h"

#include <QFileInfo>
#include <QSettings>

namespace kova {

namespace {
// Builds keys such as "Unidades/A/Pasta"; the letter is upper-cased, so 'a' and 'A' share one
// entry.
QString chave(QChar letra, const char *item)
{
    return QStringLiteral("Unidades/") + letra.toUpper() + QLatin1Char('/') + QLatin1String(item);
}
}  // namespace

Configuracao &Configuracao::atual()
{
    // Built once on first call and kept to program exit; the constructor is private, so this is
    // the only instance, and it holds no data, since every method reads the file again.
    static Configuracao c;
    return c;
}

QString Configuracao::arquivo() const { return PastaPrograma() + QStringLiteral("/PLKova.ini"); }

std::optional<UnidadeSimulada> Configuracao::unidade(QChar letra) const
{
    const QSettings s(arquivo(), QSettings::IniFormat);
    const QString pasta = s.value(chave(letra, "Pasta")).toString();
    // An unset or empty Pasta means no drive, whatever Tamanho holds; a missing Tamanho gives a
    // size of 0.
    if (pasta.isEmpty()) return std::nullopt;
    return UnidadeSimulada{pasta, s.value(chave(letra, "Tamanho")).toLongLong()};
}

void Configuracao::defineUnidade(QChar letra, const UnidadeSimulada &u)
{
    QSettings s(arquivo(), QSettings::IniFormat);
    s.setValue(chave(letra, "Pasta"), u.pasta);
    s.setValue(chave(letra, "Tamanho"), u.tamanho);
    s.sync();
}

QString Configuracao::ultimaPasta(const QString &tipo) const
{
    const QSettings s(arquivo(), QSettings::IniFormat);
    const QString pasta = s.value(QStringLiteral("Pastas/") + tipo).toString();
    // A stored folder that is no longer a directory is answered as empty.
    return !pasta.isEmpty() && QFileInfo(pasta).isDir() ? pasta : QString();
}

void Configuracao::defineUltimaPasta(const QString &tipo, const QString &pasta)
{
    // An empty folder is ignored, so the last one stored stays.
    if (pasta.isEmpty()) return;
    QSettings s(arquivo(), QSettings::IniFormat);
    s.setValue(QStringLiteral("Pastas/") + tipo, pasta);
    s.sync();
}

void Configuracao::removeUnidade(QChar letra)
{
    QSettings s(arquivo(), QSettings::IniFormat);
    // Removing the group "Unidades/A" drops both of its keys at once.
    s.remove(QStringLiteral("Unidades/") + letra.toUpper());
    s.sync();
}

std::optional<ServidorBanco> Configuracao::servidor() const
{
    const QSettings s(arquivo(), QSettings::IniFormat);
    QString tipo = s.value(QStringLiteral("Banco/Tipo")).toString();
    const QString ambiente = qEnvironmentVariable("KOVA_BANCO");
    // A non-empty KOVA_BANCO replaces the file's Tipo: Tipo=postgresql with KOVA_BANCO=sqlite
    // gives nullopt.
    if (!ambiente.isEmpty()) tipo = ambiente;
    // Any value other than "postgresql" in any case, a missing one included, means the embedded
    // file.
    if (tipo.compare(QLatin1String("postgresql"), Qt::CaseInsensitive) != 0) return std::nullopt;
    return parametrosServidor();
}

ServidorBanco Configuracao::parametrosServidor() const
{
    ServidorBanco b = secaoBanco().parametros;
    // Only the schema can come from the environment; the other fields are the file's.
    const QString esquema = qEnvironmentVariable("KOVA_PG_ESQUEMA");
    if (!esquema.isEmpty()) b.esquema = esquema;
    return b;
}

void Configuracao::defineServidor(const std::optional<ServidorBanco> &b)
{
    // nullopt writes a default section, with no server and every field empty, so defineSecaoBanco
    // leaves the section empty.
    if (b) defineSecaoBanco({true, *b});
    else defineSecaoBanco({});
}

Configuracao::SecaoBanco Configuracao::secaoBanco() const
{
    const QSettings s(arquivo(), QSettings::IniFormat);
    SecaoBanco r;
    r.servidor = s.value(QStringLiteral("Banco/Tipo")).toString().compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
    ServidorBanco &b = r.parametros;
    b.servidor = s.value(QStringLiteral("Banco/Servidor")).toString();
    b.porta = s.value(QStringLiteral("Banco/Porta")).toInt();
    b.base = s.value(QStringLiteral("Banco/Base")).toString();
    b.usuario = s.value(QStringLiteral("Banco/Usuario")).toString();
    b.esquema = s.value(QStringLiteral("Banco/Esquema")).toString();
    // The TLS mode is trimmed and lower-cased: " Require " reads as "require".
    b.modoTls = s.value(QStringLiteral("Banco/ModoTLS")).toString().trimmed().toLower();
    b.certificadoRaiz = s.value(QStringLiteral("Banco/CertificadoRaiz")).toString();
    return r;
}

void Configuracao::defineSecaoBanco(const SecaoBanco &secao)
{
    QSettings s(arquivo(), QSettings::IniFormat);
    // The whole section is removed first, so keys not written below do not survive.
    s.remove(QStringLiteral("Banco"));
    const ServidorBanco &b = secao.parametros;
    // Whether any server field holds something; with the file chosen and every field empty,
    // nothing is written and the section stays absent.
    const bool algum = !b.servidor.isEmpty() || b.porta || !b.base.isEmpty() || !b.usuario.isEmpty() || !b.esquema.isEmpty()
                       || !b.modoTls.isEmpty() || !b.certificadoRaiz.isEmpty();
    // With the file chosen and port 5432 set, Tipo=sqlite and Porta=5432 are written, keeping the
    // server's fields for later.
    if (secao.servidor || algum)
        s.setValue(QStringLiteral("Banco/Tipo"), secao.servidor ? QStringLiteral("postgresql") : QStringLiteral("sqlite"));
    // When the server is chosen, Servidor, Base and Usuario are written even when empty; a port of
    // 0 is never written.
    if (secao.servidor || !b.servidor.isEmpty()) s.setValue(QStringLiteral("Banco/Servidor"), b.servidor);
    if (b.porta) s.setValue(QStringLiteral("Banco/Porta"), b.porta);
    if (secao.servidor || !b.base.isEmpty()) s.setValue(QStringLiteral("Banco/Base"), b.base);
    if (secao.servidor || !b.usuario.isEmpty()) s.setValue(QStringLiteral("Banco/Usuario"), b.usuario);
    if (!b.esquema.isEmpty()) s.setValue(QStringLiteral("Banco/Esquema"), b.esquema);
    if (!b.modoTls.isEmpty()) s.setValue(QStringLiteral("Banco/ModoTLS"), b.modoTls);
    if (!b.certificadoRaiz.isEmpty()) s.setValue(QStringLiteral("Banco/CertificadoRaiz"), b.certificadoRaiz);
    s.sync();
}

}  // namespace kova
