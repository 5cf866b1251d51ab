#pragma once
// The office's database on a PostgreSQL server, as an office runs it: one
// explicit preparation by the administrator (the schema, a role that owns it
// and its tables, a group role for the desks with the rights they need and no
// more), the check every desk's connection makes before it uses the database
// (the schema exists, holds the program's tables, is not newer than the
// program) and the upgrade of an older schema, all under one advisory lock.

#include "platform/Configuracao.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace kova {

// The two roles of an office's database. `dono` owns the schema and every
// table (no login: the administrator's login is made a member of it);
// `grupo` is the desks' group: it reads every table, writes the declaration
// tables and the desks' lock table, creates nothing. Each person logs in with
// a login of their own, member of `grupo`.
struct PapeisServidor {
    QString dono;
    QString grupo;
};

// "<esquema>_dono" and "<esquema>_estacoes"; "kova_dono" and "kova_estacoes"
// for the server's default schema.
PapeisServidor PapeisPadrao(const QString &esquema);
// Whether `nome` may name a role (lower-case letters, digits and "_", not
// beginning with a digit nor "pg_").
bool NomePapelValido(const QString &nome);

struct ResultadoPreparo {
    enum Desfecho { Criado, Atualizado, JaPreparado } desfecho = Criado;
    QString base;          // the server's database
    QString esquema;       // "public" for the default one
    PapeisServidor papeis;
    QStringList papeisCriados;
    int versaoAnterior = 0;   // of an upgraded schema
    // What the administrator is told: the roles, how to add a desk's login,
    // and the lines for the server's pg_hba.conf.
    QStringList relatorio() const;
    QStringList linhasPgHba() const;
};

// Prepares the office's database on the server `s` (its schema, or the
// default one when empty): creates the roles that do not exist yet, the
// schema owned by `papeis.dono`, the tables with the shipped reference rows,
// and the grants; on a schema prepared before it brings the tables up to
// date and grants again. One transaction, under the installation's advisory
// lock. The login needs the right to create roles (or the roles must exist
// and be granted to it) and schemas: the database's owner or a superuser.
// Throws ErroBanco / ErroAmbiente; an invalid role name throws ErroDataBase.
ResultadoPreparo PreparaServidor(const ServidorBanco &s, const PapeisServidor &papeis);

// Whether the schema of `s` holds the program's tables (read on `db`, a
// connection of the server with or without that schema in its path).
bool ServidorPreparado(QSqlDatabase db, const ServidorBanco &s);

// Every desk's connection, once its search path is set: the schema must
// exist and hold the program's tables (else ErroAmbiente BancoNaoPreparado
// naming the schema and the preparation step), a schema newer than the
// program is refused (BancoMaisNovo), an older one is brought up to date
// under the installation's advisory lock by a login that may act as its owner
// (else BancoNaoPreparado, telling who may).
void ConfereBancoServidor(QSqlDatabase db, const ServidorBanco &s);

// Whether this login may rebuild the indexes of the server's tables (it owns
// them or is a member of their owner role); `dono` receives that role's name.
bool PodeRecriarIndicesServidor(QSqlDatabase db, QString *dono = nullptr);

// A connection tried with the settings `s`, as the settings window's "Testar
// conexão" and `kova servidor testar` tell it: the server reached, the user,
// whether the link is encrypted and the server's certificate checked, and the
// state of the office's schema there; or why it failed. Changes nothing.
struct ResultadoTesteConexao {
    bool ok = false;
    QString texto;
};
ResultadoTesteConexao TestaConexao(const ServidorBanco &s);

// "servidor:porta" as the user set it ("servidor padrão" when empty).
QString DescricaoServidor(const ServidorBanco &s);

}  // namespace kova
