/*
 * Builds the fixed-width records of a declaration file and supplies small shared helpers: message
 * and confirmation boxes, inscription formatting, CNPJ check digits and zero padding. Each record
 * is 550 bytes in windows-1252 followed by CRLF. The four builders share a ContadoresArquivo. The
 * type 0 record is always sequence 1. Each type 1 record takes the next sequence and stores its
 * inscription and prefix, which the type 2 records after it reuse. Type 9 reads the final counts.
 * The file hash lives in the 32 bytes that sit just before the last two bytes.
 */
#include "ProvisorioDependencias.h"

#include "data/BancoDados.h"
#include "platform/Interlocutor.h"
#include "shell/FatosPrograma.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringConverter>

namespace kova {

bool ConfirmaInterrupcao()
{
    return mostraCaixa({Icone::Informacao, QStringLiteral("Confirmação"), QStringLiteral("Deseja interromper?"),
                        BotaoSim | BotaoNao, BotaoSim, {}, false})
           == BotaoSim;
}

QString MostraMensagem(const QString &codigo)
{
    // When the TB8MSG lookup finds nothing or throws, the box shows the code itself as its text,
    // as an error.
    QString texto = codigo, tipo = QStringLiteral("ERR");
    try {
        QSqlQuery q = executa(sessao(), QStringLiteral("SELECT TxMensagem, TpMensagem FROM TB8MSG WHERE NuMensagem = ?"), {codigo});
        if (q.next()) {
            texto = q.value(0).toString().trimmed();
            tipo = q.value(1).toString().trimmed().toUpper();
        }
    } catch (...) {
    }
    Caixa c;
    c.codigo = codigo;
    c.texto = texto;
    // Only CNF messages ask a question, returning "mrYes" or "mrNo"; every other type returns
    // "mrOk".
    if (tipo == QLatin1String("CNF")) {
        c.icone = Icone::Pergunta;
        c.titulo = QStringLiteral("Confirmação");
        c.botoes = BotaoSim | BotaoNao;
        c.padrao = BotaoSim;
        return mostraCaixa(c) == BotaoSim ? QStringLiteral("mrYes") : QStringLiteral("mrNo");
    }
    // WAR gets the warning icon and the title "Atenção", INF gets the information icon, and any
    // other type gets the error icon; INF and the rest are titled "Aviso".
    c.icone = tipo == QLatin1String("WAR") ? Icone::Aviso : tipo == QLatin1String("INF") ? Icone::Informacao : Icone::Erro;
    c.titulo = tipo == QLatin1String("WAR") ? QStringLiteral("Atenção") : QStringLiteral("Aviso");
    mostraCaixa(c);
    return QStringLiteral("mrOk");
}

QString FormataInscricao(const QString &numero, const QString &tipo)
{
    const QString n = numero.trimmed();
    // Example: "12345678000195" with type "1" becomes "12.345.678/0001-95".
    if (tipo == QLatin1String("1") && n.size() == 14)
        return n.left(2) + QLatin1Char('.') + n.mid(2, 3) + QLatin1Char('.') + n.mid(5, 3) + QLatin1Char('/') + n.mid(8, 4)
               + QLatin1Char('-') + n.mid(12, 2);
    // Type "3" formats only the last 12 characters, so "123456789012" becomes "12.345.67890/12".
    if (tipo == QLatin1String("3") && n.size() >= 12) {
        const QString c = n.right(12);
        return c.left(2) + QLatin1Char('.') + c.mid(2, 3) + QLatin1Char('.') + c.mid(5, 5) + QLatin1Char('/') + c.mid(10, 2);
    }
    return n;
}

bool CnpjValido(const QString &numero)
{
    if (numero.size() != 14) return false;
    for (QChar c : numero)
        if (!c.isDigit()) return false;
    // Weights start at n-7 (5 for the first digit, 6 for the second), count down to 2 and wrap to
    // 9. A remainder below 2 gives digit 0.
    auto digito = [&](int n) {
        int soma = 0, peso = n - 7;
        for (int i = 0; i < n; ++i) {
            soma += numero.at(i).digitValue() * peso;
            peso = peso == 2 ? 9 : peso - 1;
        }
        const int r = soma % 11;
        return r < 2 ? 0 : 11 - r;
    };
    return digito(12) == numero.at(12).digitValue() && digito(13) == numero.at(13).digitValue();
}

// Pads on the left with zeros, then keeps the leftmost n: ("12", 6) gives "000012" and ("1234567",
// 6) gives "123456".
QString AjustaZeros(const QString &texto, int n) { return texto.rightJustified(n, QLatin1Char('0')).left(n); }

namespace {

QByteArray latin(const QString &s)
{
    // Accented letters become single bytes, so the byte positions match the character positions of
    // the layout.
    QStringEncoder e("windows-1252");
    return QByteArray(e(s));
}

QString campo(const QSqlRecord &r, const char *nome) { return r.value(QLatin1String(nome)).toString(); }

QByteArray registro(int sequencia, const QString &inscricao, const QString &prefixo, char tipo)
{
    // The header is a 6-digit sequence, a 14-character inscription, a 2-character prefix and the
    // type in byte 23, so every field starts at position 24 or later.
    QByteArray b(550, ' ');
    const QByteArray cab = QByteArray::number(sequencia).rightJustified(6, '0') + latin(inscricao.leftJustified(14, QLatin1Char(' ')))
                           + latin(prefixo.leftJustified(2, QLatin1Char(' '))) + tipo;
    b.replace(0, cab.size(), cab);
    return b;
}

// Positions are 1-based. Overwriting exactly the text's length keeps the record at 550 bytes.
void poe(QByteArray &b, int posicao, const QString &texto) { const QByteArray t = latin(texto); b.replace(posicao - 1, t.size(), t); }

}  // namespace

QByteArray RegistroTipoZero(const QSqlRecord &resp, const QSqlRecord &estab, bool retificacao, bool tabelasTrabalho,
                            const QString &dataGeracao)
{
    // The type 0 record is sequence 1, which is why the counters' next sequence starts at 2.
    QByteArray b = registro(1, campo(estab, "CoCgcCeiEstabelecimento"), campo(estab, "NuPrefixoEstabelecimento"), '0');
    poe(b, 24, QStringLiteral("1"));
    poe(b, 223, retificacao ? QStringLiteral("1") : QStringLiteral("2"));
    QString daRet = QStringLiteral("00000000"), daGer = dataGeracao;
    // With work tables, the dates come from the response record, and a blank stored date falls
    // back to dataGeracao only on a rectification. Without them, the rectification date is
    // "00000000".
    if (tabelasTrabalho) {
        const QString r = campo(resp, "DaRetificacao").trimmed(), g = campo(resp, "DaGeracao").trimmed();
        daRet = retificacao && r.isEmpty() ? dataGeracao : r;
        daGer = retificacao && g.isEmpty() ? dataGeracao : g;
    }
    poe(b, 224, daRet.leftJustified(8, QLatin1Char(' ')).left(8));
    poe(b, 232, daGer.leftJustified(8, QLatin1Char(' ')).left(8));
    poe(b, 357, QStringLiteral("0550"));
    return b + "\r\n";
}

QByteArray RegistroTipoUm(const QSqlRecord &estab, ContadoresArquivo &c)
{
    c.inscricao = campo(estab, "CoCgcCeiEstabelecimento");
    c.prefixo = campo(estab, "NuPrefixoEstabelecimento");
    // The sequence is used and then advanced, and the inscription and prefix are kept for the type
    // 2 records that follow.
    QByteArray b = registro(c.proximo++, c.inscricao, c.prefixo, '1');
    poe(b, 24, campo(estab, "NoRazaoEstabelecimento").toUpper());
    poe(b, 279, campo(estab, "InInscrEstabelecimento"));
    poe(b, 280, campo(estab, "InKovaNegEstabelecimento"));
    ++c.tipo1;
    return b + "\r\n";
}

QByteArray RegistroTipoDois(const QSqlRecord &vinc, ContadoresArquivo &c)
{
    QByteArray b = registro(c.proximo++, c.inscricao, c.prefixo, '2');
    poe(b, 24, campo(vinc, "CoPisPasepEmpregado"));
    poe(b, 35, campo(vinc, "NoEmpregado").toUpper());
    poe(b, 127, campo(vinc, "DaAdmissaoEmpregado"));
    ++c.tipo2;
    return b + "\r\n";
}

QByteArray RegistroTipoNove(const QSqlRecord &resp, const ContadoresArquivo &c, bool tabelasTrabalho)
{
    // The closing record reuses the next sequence without advancing it.
    QByteArray b = registro(c.proximo, c.inscricao, c.prefixo, '9');
    poe(b, 24, AjustaZeros(QString::number(c.tipo1), 6));
    poe(b, 30, AjustaZeros(QString::number(c.tipo2), 6));
    poe(b, 36, SistemaOperacional() + (tabelasTrabalho ? QStringLiteral("2") : QStringLiteral("1")));
    poe(b, 38, campo(resp, "NuRespostaPesquisa"));
    return b + "\r\n";
}

namespace {
// Hashes the whole file except the 32-byte slot that ends two bytes before the end: in a 1000-byte
// file that is bytes 966-997. Files under 34 bytes fail.
QByteArray hashDe(const QString &caminho, bool *ok)
{
    QFile f(caminho);
    *ok = f.open(QIODevice::ReadOnly) && f.size() >= 34;
    if (!*ok) return {};
    QByteArray d = f.readAll();
    d.remove(d.size() - 34, 32);
    return QCryptographicHash::hash(d, QCryptographicHash::Md5).toHex().toUpper();
}
}  // namespace

bool GravaHashArquivo(const QString &caminho)
{
    bool ok = false;
    const QByteArray h = hashDe(caminho, &ok);
    if (!ok) return false;
    QFile f(caminho);
    // Writes the uppercase hex MD5 over that same slot in place.
    if (!f.open(QIODevice::ReadWrite) || !f.seek(f.size() - 34)) return false;
    return f.write(h) == 32;
}

bool HashCompara(const QString &caminho)
{
    bool ok = false;
    const QByteArray h = hashDe(caminho, &ok);
    if (!ok) return false;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(f.size() - 34)) return false;
    // True only when the stored 32 bytes equal the recomputed hash.
    return f.read(32) == h;
}

int ConsisteDeclaracao(Progresso &, bool, const QString &, const QStringList *) { return 0; }

}  // namespace kova
