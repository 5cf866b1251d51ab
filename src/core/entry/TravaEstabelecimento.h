#pragma once
// The lock a desk holds on an establishment while its entry window or a
// maintenance operation has it open. On the server it is a session advisory
// lock keyed by the schema and the establishment (it vanishes when the desk's
// connection ends, whatever way) plus a row of KovaTrava naming the desk, so
// that a second desk is told which one holds it; a row whose lock is free is
// stale and ignored. On the database file each process of the folder (the
// desktop, any `kova`) is a desk: the lock is a flock() on a file of the
// establishment's own beside the database, naming the process; the system
// frees it when the process ends, whatever way.

#include "entry/RegistroCampos.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace kova {

// An establishment another desk holds, as the user is told of it.
struct EstabelecimentoTravado {
    ChaveEstabelecimento chave;
    QString tipo;      // registration type ("1" CNPJ, "3" CEI), for showing the number
    QString estacao;   // the desk that holds it: "maquina (usuario)"
};

// Takes the lock of `chave` for this connection. nullopt when taken; else who
// holds it. Throws ErroBanco.
std::optional<EstabelecimentoTravado> TravaEstabelecimento(QSqlDatabase db, const ChaveEstabelecimento &chave);
// Gives back a lock taken by TravaEstabelecimento.
void LiberaEstabelecimento(QSqlDatabase db, const ChaveEstabelecimento &chave);
// Who holds `chave` when another connection does (takes nothing).
std::optional<EstabelecimentoTravado> EstacaoComTrava(QSqlDatabase db, const ChaveEstabelecimento &chave);
// The text that tells the user the establishment is open on another desk.
QString TextoEstabelecimentoTravado(const EstabelecimentoTravado &travado);

// The locks of the establishments one operation changes, held while the
// object lives: taken all or none. When another desk holds one, nothing is
// held and the user is told which desk holds it, through the message seam.
class TravaOperacao {
public:
    TravaOperacao(QSqlDatabase db, const QList<ChaveEstabelecimento> &chaves);
    ~TravaOperacao();
    TravaOperacao(const TravaOperacao &) = delete;
    TravaOperacao &operator=(const TravaOperacao &) = delete;
    bool concedida() const { return m_concedida; }

private:
    void libera();
    QSqlDatabase m_db;
    QList<ChaveEstabelecimento> m_tomadas;
    bool m_concedida = false;
};

// SQL that creates the table of the desks' locks on the server.
QString sqlCriaTabelaTravas();

}  // namespace kova
