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

    // Delivery: the file enters the reception folder under its receipt number.
    const QDateTime agora = QDateTime::currentDateTime();
    kova::ReciboTransmissao r;
    QDir().mkpath(PastaRecepcao());
    r.numero = (e.certificada ? QStringLiteral("9") : QStringLiteral("5"))
               + QString::number(proximaSequencia()).rightJustified(8, QLatin1Char('0')).right(8);
    const QString entregue = PastaRecepcao() + QLatin1Char('/') + r.numero + QLatin1Char('_') + fi.fileName();
    // Copied under a temporary name and renamed, so the reception never holds half a file.
    const QString temporario = entregue + QStringLiteral(".tmp");
    QFile::remove(temporario);
    if (!QFile::copy(e.declaracao, temporario) || !QFile::rename(temporario, entregue)) {
        QFile::remove(temporario);
        e.mensagens << QStringLiteral("Falha na entrega da declaração.");
        return e;
    }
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
    e.recibo = kova::CaminhoRecibo(e.declaracao);
    QSaveFile s(e.recibo);
    if (!s.open(QIODevice::WriteOnly) || s.write(recibo + "\r\n") < 0 || !s.commit()) {
        e.mensagens << QStringLiteral("Não foi possível gravar o recibo: ") + s.errorString();
        return e;
    }
    e.linhaRecibo = QString::fromLatin1(recibo);
    e.ok = true;
    e.mensagens << QStringLiteral("Declaração entregue.") << QStringLiteral("Recibo: ") + kova::NumeroReciboExibido(r.numero);
    return e;
}

}  // namespace duzedav
