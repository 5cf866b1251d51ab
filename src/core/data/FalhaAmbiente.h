#pragma once
// Failures of the environment rather than of the data or the program: the disk
// is full, the program may not read or write where it must, another process
// holds the data. They are told to the user in Portuguese, naming the cause,
// and the kova tool ends them with an exit code of their own.

#include <QString>
#include <exception>
#include <stdexcept>

class QFileDevice;

namespace kova {

class ErroBanco;

// ServidorInacessivel: the office's database server cannot be reached (or
// refuses the user) with the settings the program started with.
// BancoDanificado: the database file's pages cannot be read (a damaged disk,
// a file changed by another program); what can still be read is salvaged apart.
// ConexaoPerdida: the office server's connection died during the work.
// ServidorSemPermissao: the server refuses an operation to the user's login
// (SQLSTATE 42501: a desk altering tables, or a login outside the desks' group).
// BancoNaoPreparado: the office's database is missing on the server (a
// misspelt schema, tables never created), or is older than the program and
// only its administrator may bring it up to date.
// BancoMaisNovo: the database was brought up to date by a newer release.
enum class CausaAmbiente {
    Nenhuma, DiscoCheio, SemPermissao, EmUso, FalhaDisco, ServidorInacessivel,
    ServidorSemPermissao, BancoNaoPreparado, BancoMaisNovo, BancoDanificado, ConexaoPerdida
};

// The cause in a sentence for the user.
QString TextoCausaAmbiente(CausaAmbiente causa);

// The cause of a database error; Nenhuma when it is not an environment failure.
CausaAmbiente CausaAmbienteDe(const ErroBanco &e);
// The cause of the last failure of a file (opening, reading or writing it);
// `pasta` is the folder the file lives in, looked at when the open failed.
CausaAmbiente CausaAmbienteDe(const QFileDevice &arquivo, const QString &pasta = {});
// The cause carried by an exception (ErroBanco or ErroAmbiente); Nenhuma otherwise.
CausaAmbiente CausaAmbienteDe(std::exception_ptr e);

// A failure of the environment met outside the database (a folder that cannot
// be created, a file that cannot be written).
class ErroAmbiente : public std::runtime_error {
public:
    ErroAmbiente(CausaAmbiente causa, const QString &caminho);
    // The same told in a text of its own instead of the cause's sentence.
    ErroAmbiente(CausaAmbiente causa, const QString &caminho, const QString &texto);
    CausaAmbiente causa() const { return m_causa; }
    QString caminho() const { return m_caminho; }
    QString mensagem() const { return QString::fromUtf8(what()); }

private:
    CausaAmbiente m_causa;
    QString m_caminho;
};

// The text for the user of an environment failure held by `e` (cause, and the
// path or the database's own words as a detail); empty when `e` is none.
QString TextoFalhaAmbiente(std::exception_ptr e);

// Whether the program folder can serve: its name (from KOVA_HOME or the home
// folder) is valid text of the system's encoding, a home folder is known when
// KOVA_HOME is not set, and the folder (or the nearest one above it that
// exists) and its data folder can be written. Throws ErroAmbiente with a
// text that names the fault; writes nothing that stays.
void ConferePastaPrograma();

}  // namespace kova
