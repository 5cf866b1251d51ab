#include "Recibo.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "platform/Instalados.h"
#include "platform/Interlocutor.h"
#include "rules/Inscricoes.h"

#include <selar.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>

namespace kova {

namespace {

QString trecho(const QString &linha, int inicio, int tamanho) { return linha.mid(inicio - 1, tamanho); }

// The selar library, looked for wherever a program of ours may run: first the
// program folder (and its transmission folder), where a user may put a copy of
// their own; then, from the folder of each shipped piece, that folder, the one
// above it (the transmission program sits one level below the library of an
// install) and the library folders a level or two up (the build folder keeps
// the programs in bin/ and bin/DuzeDav2007/, the libraries in lib/); last the
// system's library path. Looked for at each use, so a copy put there while the
// program runs is found at once.
QStringList candidatosSelar()
{
    QStringList pastas{PastaPrograma(), PastaPrograma() + QStringLiteral("/DuzeDav2007")};
    for (const QString &p : PastasProgramasAuxiliares())
        pastas << p << p + QStringLiteral("/..") << p + QStringLiteral("/../lib") << p + QStringLiteral("/../../lib");
    QStringList r;
    for (const QString &p : pastas) {
        const QString c = QDir::cleanPath(p) + QStringLiteral("/selar");
        if (!r.contains(c)) r << c;
    }
    r << QStringLiteral("selar");
    return r;
}

SelarCrc32 carregaSelar(QLibrary &lib)
{
    for (const QString &c : candidatosSelar()) {
        lib.setFileName(c);
        if (!lib.load()) continue;
        if (auto f = reinterpret_cast<SelarCrc32>(lib.resolve(SELAR_FUNCAO))) return f;
        lib.unload();   // a library of that name without the check: the next candidate
    }
    return nullptr;
}

}  // namespace

ReciboTransmissao LeLinhaRecibo(const QString &linha)
{
    ReciboTransmissao r;
    r.numero = trecho(linha, 1, 9);
    r.inscricao = trecho(linha, 10, 14);
    r.crcArquivo = trecho(linha, 24, 10);
    r.qtdEstabelecimentos = trecho(linha, 34, 5);
    r.qtdVinculos = trecho(linha, 39, 6);
    r.data = trecho(linha, 45, 8);
    r.hora = trecho(linha, 53, 4);
    r.hash = trecho(linha, 59, 32);
    r.crcRecibo = trecho(linha, 91, 10);
    return r;
}

QString PrimeiraLinhaRecibo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray l = f.readLine();
    while (l.endsWith('\n') || l.endsWith('\r')) l.chop(1);
    return QString::fromLatin1(l);
}

QString CaminhoRecibo(const QString &caminhoDeclaracao)
{
    QString r = caminhoDeclaracao;
    const int i = r.indexOf(QStringLiteral(".dec"), 0, Qt::CaseInsensitive);
    if (i >= 0) r.replace(i, 4, QStringLiteral(".rec"));
    return r;
}

QString NumeroReciboExibido(const QString &numero)
{
    const QString primeiro = numero.left(1);
    if (primeiro == QLatin1String("5") || primeiro == QLatin1String("3") || primeiro == QLatin1String("9"))
        return primeiro + QStringLiteral("90") + numero;
    return {};
}

QString SeloRecibo(const QByteArray &noventa)
{
    QLibrary lib;
    const SelarCrc32 f = carregaSelar(lib);
    if (!f) return {};
    const QByteArray texto = noventa.left(90);   // zero-terminated by QByteArray
    const uint32_t inicial = SELAR_VALOR_INICIAL;
    const uint32_t v = f(texto.constData(), 90, &inicial);
    return QString::number(v).rightJustified(10, QLatin1Char('0'));
}

bool VerificaCRC(const QString &linha, bool *carregou)
{
    const QString selo = SeloRecibo(linha.left(90).toLatin1().leftJustified(90, '\0', true));
    if (carregou) *carregou = !selo.isEmpty();
    if (selo.isEmpty()) {
        erro(QStringLiteral("Função não pode ser carregada"));
        return false;
    }
    return selo == trecho(linha, 91, 10);
}

QString FormataMilhar(const QString &digitos)
{
    bool ok = false;
    const qlonglong v = digitos.trimmed().toLongLong(&ok);
    const QString s = ok ? QString::number(v) : digitos;
    switch (s.size()) {
    case 4: return s.left(1) + QLatin1Char('.') + s.mid(1);
    case 5: return s.left(2) + QLatin1Char('.') + s.mid(2);
    case 6: return s.left(3) + QLatin1Char('.') + s.mid(3);
    default: return s;
    }
}

QList<std::pair<QString, QString>> ParametrosProtocolo(const ReciboTransmissao &r, const QString &anoBase)
{
    const QString exibido = NumeroReciboExibido(r.numero);
    QStringList hash;
    for (int i = 0; i < 32; i += 4) hash << r.hash.mid(i, 4);
    return {
        {QStringLiteral("AnoBase"), anoBase},
        {QStringLiteral("CREA"), exibido.isEmpty() ? r.numero : exibido},
        {QStringLiteral("CNPJ"), FormataInscricao(r.inscricao, CnpjValido(r.inscricao) ? QStringLiteral("1") : QStringLiteral("3"))},
        {QStringLiteral("QtdVinc"), FormataMilhar(r.qtdVinculos)},
        {QStringLiteral("QtdEstab"), FormataMilhar(r.qtdEstabelecimentos)},
        {QStringLiteral("CRCArqKova"), r.crcArquivo},
        {QStringLiteral("Data"), FormataData(r.data) + QStringLiteral(" às ")},
        {QStringLiteral("Hora"), r.hora.mid(0, 2) + QLatin1Char(':') + r.hora.mid(2, 2)},
        {QStringLiteral("Hash"), hash.join(QLatin1Char('.'))},
        {QStringLiteral("CRCRecibo"), r.crcRecibo},
    };
}

QList<std::pair<QString, QString>> ParametrosDoRecibo(const QString &caminhoRecibo, const QString &anoBase)
{
    const QString linha = PrimeiraLinhaRecibo(caminhoRecibo);
    bool carregou = true;
    if (!VerificaCRC(linha, &carregou)) {
        if (carregou) erro(QStringLiteral("Arquivo .rec inválido"));
        return {};
    }
    return ParametrosProtocolo(LeLinhaRecibo(linha), anoBase);
}

QByteArray MontaLinhaRecibo(const ReciboTransmissao &r)
{
    auto campo = [](const QString &s, int n) { return s.leftJustified(n, QLatin1Char(' '), true).toLatin1(); };
    QByteArray l = campo(r.numero, 9) + campo(r.inscricao, 14) + campo(r.crcArquivo, 10) + campo(r.qtdEstabelecimentos, 5)
                   + campo(r.qtdVinculos, 6) + campo(r.data, 8) + campo(r.hora, 4) + "  " + campo(r.hash, 32);
    const QString selo = SeloRecibo(l);
    if (selo.isEmpty()) return {};
    return l + selo.toLatin1();
}

}  // namespace kova
