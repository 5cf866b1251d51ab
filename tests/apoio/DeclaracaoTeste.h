/*
 * Small fixtures for the writer and transmission tests. Helpers insert the responsible person,
 * establishments and numbered links straight into the declaration tables (or into a table the
 * caller names). leArquivo reads a written file back and checks its framing: 552-byte records (550
 * bytes plus CR LF), consecutive sequence numbers, a header first, a trailer last, and trailer
 * counts that match the records. copiaEditada and declaracoesEm work on written files.
 * TrocaDisquete stands in for the user when a diskette change is asked: while it exists it is the
 * registered Interlocutor.
 */
#pragma once
// Small declarations for the writer and transmission tests: establishments,
// links and the responsible person stored straight into the tables, and a
// reader that checks a written file's framing and counts.

#include "data/BancoDados.h"
#include "output/ugDriveDisquete.h"
#include "platform/Interlocutor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace kova::teste {

// A CNPJ with valid check digits from its first 12 digits.
inline QString cnpj(const QString &base12)
{
    // Appends two check digits, each a mod-11 weighted sum. Weights run down from tamanho - 7 and
    // wrap from 2 back to 9. For "112223330001", the first sum is 102, remainder 3, so the digit
    // is 8. The second sum is 120, remainder 10, so the digit is 1. The result is
    // "11222333000181".
    QString n = base12;
    for (int tamanho : {12, 13}) {
        int soma = 0, peso = tamanho - 7;
        for (int i = 0; i < tamanho; ++i) {
            soma += n.at(i).digitValue() * peso;
            peso = peso == 2 ? 9 : peso - 1;
        }
        const int r = soma % 11;
        // A remainder of 0 or 1 gives digit 0; any other remainder r gives 11 - r.
        n += QString::number(r < 2 ? 0 : 11 - r);
    }
    return n;
}

inline void insereResponsavel(QSqlDatabase db, const QString &daRetificacao = {}, const QString &daGeracao = {},
                              const QString &tabela = QStringLiteral("BD8Resp"))
{
    // Deletes first, so the table holds exactly one responsible row after the call.
    executa(db, QStringLiteral("DELETE FROM ") + tabela);
    executa(db,
            QStringLiteral("INSERT INTO ") + tabela
                + QStringLiteral(" (CoCgcCeiResponsavel, InInscrResponsavel, NoResponsavelArquivo, DaRetificacao, "
                                 "DaGeracao, NuRespostaPesquisa, NoResponsavelDeclaracao) VALUES (?, '1', ?, ?, ?, ?, ?)"),
            {cnpj(QStringLiteral("112223330001")), QStringLiteral("Escritório Contábil"), daRetificacao, daGeracao,
             QStringLiteral("1234567890123456789012"), QStringLiteral("Maria da Silva")});
}

inline void insereEstabelecimento(QSqlDatabase db, const QString &inscricao, const QString &prefixo, bool comVinculos,
                                  const QString &tabela = QStringLiteral("BD8Emp"))
{
    // InKovaNegEstabelecimento is "0" when comVinculos and "1" otherwise. The name joins the first
    // four digits of the inscription and the prefix, e.g. "Empresa 1122 01".
    executa(db,
            QStringLiteral("INSERT INTO ") + tabela
                + QStringLiteral(" (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, NoRazaoEstabelecimento, "
                                 "InInscrEstabelecimento, InKovaNegEstabelecimento, CoCgcVinculado, "
                                 "DaEncerramentoAtividade, InEncerramentoAtividade) "
                                 "VALUES ('2007', ?, ?, ?, '1', ?, '00000000000000', '00000000', '2')"),
            {inscricao, prefixo, QString(QStringLiteral("Empresa ") + inscricao.left(4) + QLatin1Char(' ') + prefixo),
             comVinculos ? QStringLiteral("0") : QStringLiteral("1")});
}

// n links numbered from `primeiro` (their PIS/PASEP is the number, zero-filled).
inline void insereVinculos(QSqlDatabase db, const QString &inscricao, const QString &prefixo, int n, int primeiro = 1,
                           const QString &tabela = QStringLiteral("BD8Vinc"))
{
    // One prepared statement is reused. The positional values are bound again on each pass, and
    // the transaction commits all rows together.
    Transacao t(db);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO ") + tabela
              + QStringLiteral(" (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, CoPisPasepEmpregado, "
                               "DaAdmissaoEmpregado, NoEmpregado, NuSequencialRegistro) VALUES ('2007', ?, ?, ?, '01022005', ?, '000001')"));
    for (int i = primeiro; i < primeiro + n; ++i) {
        q.addBindValue(inscricao);
        q.addBindValue(prefixo);
        // PIS/PASEP is the link number zero-filled to 11 digits: primeiro = 1, n = 3 gives
        // "00000000001" to "00000000003". Every row shares the admission date and
        // NuSequencialRegistro "000001".
        q.addBindValue(QString::number(i).rightJustified(11, QLatin1Char('0')));
        q.addBindValue(QString(QStringLiteral("Trabalhador ") + QString::number(i)));
        // A failing insert aborts the whole run with the database error text.
        if (!q.exec()) qFatal("%s", qPrintable(q.lastError().text()));
    }
    t.commit();
}

// What a written file holds, with its framing checked record by record.
struct ArquivoLido {
    // Stays false unless every framing and count check passes; `problema` then names the first
    // check that failed.
    bool valido = false;
    QString problema;
    QList<QByteArray> linhas;   // without line ends
    // Counts of type-1 (establishment) and type-2 (link) records, read from column 23.
    int tipo1 = 0, tipo2 = 0;
    QByteArray trailer() const { return linhas.isEmpty() ? QByteArray() : linhas.last(); }
};

inline ArquivoLido leArquivo(const QString &caminho)
{
    ArquivoLido a;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        a.problema = QStringLiteral("não abre");
        return a;
    }
    const QByteArray d = f.readAll();
    // Every record must be 552 bytes: 550 of data plus CR LF. Any other total is reported with its
    // size.
    if (d.size() % 552 != 0) {
        a.problema = QStringLiteral("tamanho %1").arg(d.size());
        return a;
    }
    for (qsizetype i = 0; i < d.size(); i += 552) {
        if (d.mid(i + 550, 2) != "\r\n") {
            a.problema = QStringLiteral("fim de linha");
            return a;
        }
        const QByteArray l = d.mid(i, 550);
        // Sequence numbers (columns 1–6) must be 1, 2, 3… in file order.
        if (l.left(6).toInt() != a.linhas.size() + 1) {
            a.problema = QStringLiteral("sequencial ") + QString::fromLatin1(l.left(6));
            return a;
        }
        a.tipo1 += l.at(22) == '1';
        a.tipo2 += l.at(22) == '2';
        a.linhas << l;
    }
    const QByteArray t = a.trailer();
    // Checks that the first record is type 0 and the last is type 9. The trailer's columns 24–29
    // and 30–35 must equal the establishment and link counts, and its sequence must be their sum
    // plus the header and trailer. Example: 2 establishments and 3 links give trailer counts
    // 000002 and 000003 and sequence 7.
    a.valido = a.linhas.size() >= 2 && a.linhas.first().at(22) == '0' && t.at(22) == '9'
               && t.mid(23, 6).toInt() == a.tipo1 && t.mid(29, 6).toInt() == a.tipo2
               && t.left(6).toInt() == a.tipo1 + a.tipo2 + 2;
    if (!a.valido) a.problema = QStringLiteral("contagens");
    return a;
}

// A copy of a written declaration with one character of its first
// establishment record changed, as if edited by hand; its path.
inline QString copiaEditada(const QString &original, const QString &nome)
{
    const QString editada = QFileInfo(original).absolutePath() + QLatin1Char('/') + nome;
    QFile::copy(original, editada);
    QFile f(editada);
    // Offset 552 + 30 is column 31 of the second record, the first establishment record.
    if (f.open(QIODevice::ReadWrite) && f.seek(552 + 30)) f.write("X");
    return editada;
}

inline QStringList declaracoesEm(const QString &pasta)
{
    // Only "*.dec" files, sorted by name.
    return QDir(pasta).entryList({QStringLiteral("*.dec")}, QDir::Files, QDir::Name);
}

// Answers the prompt for the next diskette by taking the written one out:
// its files move to a folder of their own, one per diskette.
class TrocaDisquete final : public Interlocutor {
public:
    // Registers itself as the Interlocutor on construction and unregisters on destruction, so its
    // lifetime bounds the prompts it answers.
    TrocaDisquete(QString drive, QString retirados) : m_drive(std::move(drive)), m_retirados(std::move(retirados))
    {
        defineInterlocutor(this);
    }
    ~TrocaDisquete() override { defineInterlocutor(nullptr); }
    // Records every box. On a diskette prompt it moves all files in the drive folder to
    // "disquete1", "disquete2"… in order of prompts. It always answers with the box's default
    // button.
    int mostra(const Caixa &c) override
    {
        caixas << c;
        if (c.texto.startsWith(QStringLiteral("Insira o disquete # "))) {
            const QString destino = m_retirados + QStringLiteral("/disquete") + QString::number(++m_trocas);
            QDir().mkpath(destino);
            for (const QString &n : QDir(m_drive).entryList(QDir::Files))
                QFile::rename(m_drive + QLatin1Char('/') + n, destino + QLatin1Char('/') + n);
        }
        return c.padrao;
    }
    QList<Caixa> caixas;

private:
    QString m_drive, m_retirados;
    int m_trocas = 0;
};

}  // namespace kova::teste
