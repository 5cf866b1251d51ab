#include "ufmDuzedav.h"

#include "data/BancoDados.h"
#include "output/ugHashCompara.h"
#include "output/Recibo.h"
#include "output/ugTransmissao.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <zlib.h>

namespace duzedav {

namespace {

// Next receipt sequence of the reception folder (kept in a small counter file).
qint64 proximaSequencia()
{
    const QString contador = PastaRecepcao() + QStringLiteral("/sequencia");
    qint64 n = 0;
    QFile f(contador);
    if (f.open(QIODevice::ReadOnly)) n = f.readAll().trimmed().toLongLong();
    f.close();
    ++n;
    QSaveFile s(contador);
    if (s.open(QIODevice::WriteOnly)) {
        s.write(QByteArray::number(n));
        s.commit();
    }
    return n;
}

quint32 crcArquivo(const QByteArray &dados)
{
    return quint32(crc32(0L, reinterpret_cast<const Bytef *>(dados.constData()), uInt(dados.size())));
}

bool gravaArquivo(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dados) == dados.size() && f.flush();
}

// Writes the receipt beside the declaration in one step.
bool gravaRecibo(const QString &caminho, const QByteArray &linha, QStringList *mensagens)
{
    QSaveFile s(caminho);
    if (s.open(QIODevice::WriteOnly) && s.write(linha + "\r\n") >= 0 && s.commit()) return true;
    *mensagens << QStringLiteral("Não foi possível gravar o recibo: ") + s.errorString();
    return false;
}

// The file of the reception that holds this declaration already (delivered
// under "<receipt number>_<name>" with the same contents); empty when none.
QString entregaAnterior(const QString &nome, const QByteArray &dados)
{
    const QFileInfoList entregues =
        QDir(PastaRecepcao()).entryInfoList({QStringLiteral("*_") + nome}, QDir::Files, QDir::Name);
    for (const QFileInfo &fi : entregues) {
        if (fi.size() != dados.size()) continue;
        QFile f(fi.absoluteFilePath());
        if (f.open(QIODevice::ReadOnly) && f.readAll() == dados) return fi.absoluteFilePath();
    }
    return {};
}

}  // namespace

QString PastaRecepcao() { return kova::PastaPrograma() + QStringLiteral("/DuzeDav2007/Recepcao"); }

Entrega Transmite(bool varianteCertificada)
{
    Entrega e;
    QFile troca(kova::ArquivoTroca());
    if (!troca.open(QIODevice::ReadOnly)) {
        e.mensagens << QStringLiteral("Arquivo de transmissão não encontrado: ") + QDir::toNativeSeparators(troca.fileName());
        return e;
    }
    QString linha = QString::fromLocal8Bit(troca.readLine()).trimmed();
    if (linha.size() < 2 || (!linha.endsWith(QLatin1Char('1')) && !linha.endsWith(QLatin1Char('2')))) {
        e.mensagens << QStringLiteral("Não há declaração a transmitir.");
        return e;
    }
    e.certificada = linha.endsWith(QLatin1Char('1')) && varianteCertificada;
    e.declaracao = linha.left(linha.size() - 1);
    const QFileInfo fi(e.declaracao);
    if (!fi.isFile()) {
        e.mensagens << QStringLiteral("Declaração não encontrada: ") + QDir::toNativeSeparators(e.declaracao);
        return e;
    }
    if (!kova::HashCompara(e.declaracao)) {
        e.mensagens << QStringLiteral("O arquivo \"") + fi.fileName() + QStringLiteral("\" possui erro de estrutura.");
        return e;
    }
    QFile f(e.declaracao);
    if (!f.open(QIODevice::ReadOnly)) {
        e.mensagens << f.errorString();
        return e;
    }
    const QByteArray dados = f.readAll();
    f.close();
    QList<QByteArray> linhas = dados.split('\n');
    while (!linhas.isEmpty() && linhas.last().trimmed().isEmpty()) linhas.removeLast();
    if (linhas.size() < 3) {
        e.mensagens << QStringLiteral("O arquivo \"") + fi.fileName() + QStringLiteral("\" possui erro de estrutura.");
        return e;
    }
    const QByteArray primeiro = linhas.at(1), trailer = linhas.last();
    e.recibo = kova::CaminhoRecibo(e.declaracao);
    QDir().mkpath(PastaRecepcao());

    // A retry of a file delivered before (the same name, the same contents):
    // nothing is delivered again; its receipt, kept in the reception, is issued
    // again (made anew under the number it was delivered with when none was kept).
    const QString anterior = entregaAnterior(fi.fileName(), dados);
    if (!anterior.isEmpty()) {
        const QByteArray guardado = kova::PrimeiraLinhaRecibo(kova::CaminhoRecibo(anterior)).toLatin1();
        if (guardado.size() == kova::kTamanhoLinhaRecibo) {
            if (!gravaRecibo(e.recibo, guardado, &e.mensagens)) return e;
            e.linhaRecibo = QString::fromLatin1(guardado);
            e.ok = true;
            e.mensagens << QStringLiteral("Declaração já entregue anteriormente.")
                        << QStringLiteral("Recibo: ") + kova::NumeroReciboExibido(e.linhaRecibo.left(9));
            return e;
        }
    }

    // The receipt first: without the check-value library nothing is delivered.
    if (kova::SeloRecibo(QByteArray(90, '0')).isEmpty()) {
        e.mensagens << QStringLiteral("Biblioteca selar não encontrada.");
        return e;
    }
    const QDateTime agora = QDateTime::currentDateTime();
    kova::ReciboTransmissao r;
    r.numero = !anterior.isEmpty() ? QFileInfo(anterior).fileName().section(QLatin1Char('_'), 0, 0)
               : (e.certificada ? QStringLiteral("9") : QStringLiteral("5"))
                     + QString::number(proximaSequencia()).rightJustified(8, QLatin1Char('0')).right(8);
    r.inscricao = QString::fromLatin1(primeiro.mid(6, 14));
    r.crcArquivo = QString::number(crcArquivo(dados)).rightJustified(10, QLatin1Char('0'));
    r.qtdEstabelecimentos = QString::fromLatin1(trailer.mid(23, 6)).right(5);
    r.qtdVinculos = QString::fromLatin1(trailer.mid(29, 6));
    r.data = agora.toString(QStringLiteral("ddMMyyyy"));
    r.hora = agora.toString(QStringLiteral("HHmm"));
    r.hash = QString::fromLatin1(trailer.mid(518, 32));
    const QByteArray recibo = kova::MontaLinhaRecibo(r);
    if (recibo.isEmpty()) {
        e.mensagens << QStringLiteral("Biblioteca selar não encontrada.");
        return e;
    }

    // Delivery, all or nothing: the file and its receipt enter the reception
    // under temporary names and the receipt beside the declaration is
    // prepared; only when all is in place are they renamed and the receipt
    // committed. A failure on the way takes back whatever entered the reception.
    const bool novo = anterior.isEmpty();
    const QString entregue =
        novo ? PastaRecepcao() + QLatin1Char('/') + r.numero + QLatin1Char('_') + fi.fileName() : anterior;
    const QString reciboEntregue = kova::CaminhoRecibo(entregue);
    const QString tmpArquivo = entregue + QStringLiteral(".tmp"), tmpRecibo = reciboEntregue + QStringLiteral(".tmp");
    const auto falha = [&](const QString &texto) {
        QFile::remove(tmpArquivo);
        QFile::remove(tmpRecibo);
        QFile::remove(reciboEntregue);
        if (novo) QFile::remove(entregue);
        e.mensagens << texto;
        return e;
    };
    if ((novo && !gravaArquivo(tmpArquivo, dados)) || !gravaArquivo(tmpRecibo, recibo + "\r\n"))
        return falha(QStringLiteral("Falha na entrega da declaração."));
    QSaveFile s(e.recibo);
    if (!s.open(QIODevice::WriteOnly) || s.write(recibo + "\r\n") < 0)
        return falha(QStringLiteral("Não foi possível gravar o recibo: ") + s.errorString());
    QFile::remove(reciboEntregue);
    if ((novo && !QFile::rename(tmpArquivo, entregue)) || !QFile::rename(tmpRecibo, reciboEntregue)) {
        s.cancelWriting();
        return falha(QStringLiteral("Falha na entrega da declaração."));
    }
    if (!s.commit()) return falha(QStringLiteral("Não foi possível gravar o recibo: ") + s.errorString());
    e.linhaRecibo = QString::fromLatin1(recibo);
    e.ok = true;
    e.mensagens << (novo ? QStringLiteral("Declaração entregue.") : QStringLiteral("Declaração já entregue anteriormente."))
                << QStringLiteral("Recibo: ") + kova::NumeroReciboExibido(r.numero);
    return e;
}

}  // namespace duzedav
