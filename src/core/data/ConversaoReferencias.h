#pragma once
// Assembly of the reference tables from their sources: our own files in the
// table layout ("<TABELA>.csv", header = field names), the message catalogue
// (data/mensagens.txt) and folders of public tables in the layout of the
// official publications (municipios.csv, uf.csv, cnae.csv, cbo.csv...).
// Qt Core only: the build's table generator uses it as well as the program.

#include <QList>
#include <QString>
#include <QStringList>
#include <map>
#include <stdexcept>

namespace kova {

// A source file that cannot be read or has a malformed line.
class ErroReferencia : public std::runtime_error {
public:
    ErroReferencia(const QString &arquivo, int linha, const QString &motivo);
    QString arquivo() const { return m_arquivo; }
    int linha() const { return m_linha; }   // 0 when the fault is not on one line
    QString mensagem() const { return QString::fromUtf8(what()); }

private:
    QString m_arquivo;
    int m_linha;
};

struct TabelaReferencia {
    QStringList campos;             // the catalogue's field names, in order
    QList<QStringList> linhas;      // one value per field, in code order
};

// The reference tables being assembled, keyed by the catalogue's table name.
class ConjuntoReferencias {
public:
    // Loads every "<TABELA>.csv" of `pasta` (our layout) as the whole table.
    void carregaTabelas(const QString &pasta);
    // Loads the message catalogue file into TB8MSG.
    void carregaMensagens(const QString &arquivo);
    // Applies every file of `pasta` that this program knows: official-layout
    // files complete or replace the tables they feed (a file replaces the code
    // levels it carries; CNAE divisions, CBO groups and state rows of the
    // municipalities stay when the file has none), and "<TABELA>.csv" files
    // replace their table. Returns the names of the files used.
    QStringList aplicaPasta(const QString &pasta);
    // Derived rows and flags: state rows of TB8MUNIC, missing CBO group rows,
    // the CBO rule flags, CEP indicators. Rows are sorted by code.
    void completa();
    // Writes every reference table of the catalogue as "<TABELA>.csv" into
    // `pasta` (a table without rows as its header alone).
    void gravaPasta(const QString &pasta) const;

    TabelaReferencia &tabela(const QString &nome);   // created empty when absent
    const TabelaReferencia *procura(const QString &nome) const;
    QStringList nomes() const;
    // Tables changed since the set was built (by loads and applied folders).
    const QStringList &alteradas() const { return m_alteradas; }

    // The CBO rule flags of one six-digit occupation.
    static bool criticaAnalfabeto(const QString &cbo);
    static bool criticaEscolaridade(const QString &cbo);

private:
    void marca(const QString &nome);
    void substituiNivel(const QString &tabela, int tamanhoCodigo, QList<QStringList> linhas);

    std::map<QString, TabelaReferencia> m_tabelas;
    QStringList m_alteradas;
};

// Upper case letter by letter, accents kept ("Goiás" -> "GOIÁS"): the text
// keeps its width. Municipality names are stored so, as declarations carry them.
QString MaiusculasComAcentos(QString s);

// The reference table a file of our layout feeds ("tb8munic.csv" -> "TB8MUNIC"),
// empty when the name is not a reference table of the catalogue.
QString tabelaDoArquivo(const QString &nomeArquivo);

}  // namespace kova
