#pragma once
// Reference tables of an installed database: loading newer public tables
// (the CSV layout of the official publications, or "<TABELA>.csv" files in the
// layout of the tables themselves) and counting their rows.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace kova {

struct ContagemTabela {
    QString tabela;
    qint64 antes = 0;
    qint64 depois = 0;
};

struct ResumoReferencias {
    QStringList arquivos;             // files of the folder that were used
    QStringList ignorados;            // other CSV files of the folder
    QList<ContagemTabela> tabelas;    // every table replaced, with its row counts
};

// Converts the files of `pasta` and replaces the reference tables they feed,
// all in one transaction. A file that cannot be read or has a malformed line
// throws ErroReferencia (file and line) before anything changes; a row the
// database refuses throws ErroBanco and everything is rolled back.
ResumoReferencias ImportaReferencias(QSqlDatabase db, const QString &pasta);

// Row count of every reference table, in catalogue order (antes = depois).
QList<ContagemTabela> ContaReferencias(QSqlDatabase db);

// Texts for the user.
QString TextoImportacao(const QString &pasta, const ResumoReferencias &resumo);
QString TextoContagem(const QList<ContagemTabela> &contagem);

}  // namespace kova
