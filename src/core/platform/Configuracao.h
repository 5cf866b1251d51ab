#pragma once
// Typed settings of the program, kept in one place: the file "PLKova.ini" in
// the program folder. Only what the user may change lives here; the paths the
// program derives (data folder, Transmite, the transmission program) do not.

#include <QString>
#include <optional>

namespace kova {

// A drive letter given a folder and a total size: the folder stands for the
// medium (a 1,457,664-byte diskette, for example).
struct UnidadeSimulada {
    QString pasta;
    qint64 tamanho = 0;
};

// The PostgreSQL server that holds the office's database, when the program
// works on one instead of the embedded database file. Empty fields are left to
// libpq's own defaults (PGHOST, PGPORT, PGDATABASE, PGUSER...). The password is
// never kept here: libpq reads it from the user's password file (~/.pgpass or
// PGPASSFILE), or the program asks for it when the server wants one.
struct ServidorBanco {
    QString servidor;
    int porta = 0;
    QString base;
    QString usuario;
    QString esquema;   // schema of the tables; the server's default ("public") when empty
    // TLS: libpq's sslmode ("disable", "require", "verify-ca", "verify-full"...)
    // and the root certificate the server's certificate is checked against.
    // Empty mode: "verify-full" when a root certificate is given, else libpq's
    // default (PGSSLMODE, or "prefer").
    QString modoTls;
    QString certificadoRaiz;
    QString modoTlsEfetivo() const
    {
        if (!modoTls.isEmpty()) return modoTls;
        return certificadoRaiz.isEmpty() ? QString() : QStringLiteral("verify-full");
    }
    bool operator==(const ServidorBanco &) const = default;
};

class Configuracao {
public:
    // Settings of the current program folder (read again when the folder changes).
    static Configuracao &atual();

    // The folder set for drive "A" or "B", if any.
    std::optional<UnidadeSimulada> unidade(QChar letra) const;
    void defineUnidade(QChar letra, const UnidadeSimulada &u);
    void removeUnidade(QChar letra);

    // The server chosen in section [Banco] (Tipo=postgresql), or by the
    // environment: KOVA_BANCO=postgresql|sqlite decides over the file, and
    // KOVA_PG_ESQUEMA names the schema. nullopt: the embedded database file.
    std::optional<ServidorBanco> servidor() const;
    // The server's fields of section [Banco] whatever it chooses (the
    // migration's target while the program still works on the file).
    ServidorBanco parametrosServidor() const;
    void defineServidor(const std::optional<ServidorBanco> &s);

    // Section [Banco] as the file holds it, the environment left out: what
    // the settings window shows and writes.
    struct SecaoBanco {
        bool servidor = false;      // Tipo=postgresql; otherwise the embedded database file
        ServidorBanco parametros;   // kept in the file whichever is chosen
        bool operator==(const SecaoBanco &) const = default;
    };
    SecaoBanco secaoBanco() const;
    // Rewrites the section (Tipo, then the server's fields); nothing else
    // stays there, a password written by hand included.
    void defineSecaoBanco(const SecaoBanco &b);

    // The folder of the last file chosen in a file dialog of one kind
    // ("Importacao", "Backup", "Consulta"), section [Pastas]; empty when none
    // was, or when it no longer exists.
    QString ultimaPasta(const QString &tipo) const;
    void defineUltimaPasta(const QString &tipo, const QString &pasta);

    QString arquivo() const;   // full path of the settings file

private:
    Configuracao() = default;
};

}  // namespace kova
