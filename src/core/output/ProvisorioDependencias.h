#pragma once
// PROVISIONAL: minimal stand-ins for pieces built on other branches (record
// builders, file hash, shared helpers, whole-declaration check). This file is
// removed as each of them lands; nothing else defines these names.

#include "platform/Progresso.h"

#include <QByteArray>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

namespace kova {

// Shared helpers.
bool ConfirmaInterrupcao();
QString MostraMensagem(const QString &codigo);
QString FormataInscricao(const QString &numero, const QString &tipo);
bool CnpjValido(const QString &numero);
QString AjustaZeros(const QString &texto, int n);

// Record builders: each returns the complete record with its line end.
struct ContadoresArquivo {
    int proximo = 2;
    int tipo1 = 0;
    int tipo2 = 0;
    QString inscricao, prefixo;   // of the last type 1 record
};
QByteArray RegistroTipoZero(const QSqlRecord &resp, const QSqlRecord &estab, bool retificacao, bool tabelasTrabalho,
                            const QString &dataGeracao);
QByteArray RegistroTipoUm(const QSqlRecord &estab, ContadoresArquivo &c);
QByteArray RegistroTipoDois(const QSqlRecord &vinc, ContadoresArquivo &c);
QByteArray RegistroTipoNove(const QSqlRecord &resp, const ContadoresArquivo &c, bool tabelasTrabalho);

// File hash.
bool GravaHashArquivo(const QString &caminho);
bool HashCompara(const QString &caminho);

// Whole-declaration check: bit 4 interrupted, 2 errors, 1 warnings.
int ConsisteDeclaracao(Progresso &p, bool tabelasTrabalho, const QString &anoBase, const QStringList *lista);

}  // namespace kova
