/*
 * Maps the drive letters a declaration can be written to onto folders and answers questions about
 * them. C: is always the Transmite folder; A: and B: come first from the settings (a folder with a
 * size, a simulated diskette), otherwise from the first and second removable volumes mounted,
 * ordered by mount point. The default `Unidades` answers the per-letter questions, and
 * `unidades()` hands out either it or a replacement set by `defineUnidades`. The free functions
 * take the letter as user text, check it with `letraDe`, and build on that seam the readiness
 * tests, the texts shown to the user and the prompt loops that wait for a medium.
 */
#include "ugDriveDisquete.h"

#include "data/BancoDados.h"
#include "data/Mensagens.h"
#include "platform/Configuracao.h"
#include "platform/Interlocutor.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace kova {

namespace {

// A file on a simulated medium: writes that would make the folder hold more
// than the medium's size fail, as on a full diskette.
class ArquivoLimitado final : public QFile {
public:
    // `limite` is the number of bytes this one file may reach, already net of the other files in
    // the medium's root (see `arquivoParaGravar`).
    ArquivoLimitado(const QString &caminho, qint64 limite) : QFile(caminho), m_limite(limite) {}

protected:
    qint64 writeData(const char *dados, qint64 n) override
    {
        // The check uses the write position, not the bytes already on disk. With a limit of 700,
        // at position 690 a write of 20 bytes is refused whole and returns -1; nothing of it
        // reaches the file, so the medium never goes over its size.
        if (pos() + n > m_limite) {
            setErrorString(QStringLiteral("Não há espaço no disco."));
            return -1;
        }
        return QFile::writeData(dados, n);
    }

private:
    qint64 m_limite;
};

// A null QChar, which `letraDe` returns for bad input, is neither letter, so it fails this test as
// well.
bool ehUnidadeDisquete(QChar letra) { return letra == QLatin1Char('A') || letra == QLatin1Char('B'); }

// Accepts exactly one character and upper-cases it: "a" gives 'A'; "AB", "" or "1" give a null
// QChar, which callers treat as no drive.
QChar letraDe(const QString &letra)
{
    if (letra.size() != 1) return {};
    const QChar c = letra.at(0).toUpper();
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ? c : QChar();
}

// Whether the block device behind a mounted volume is removable.
bool dispositivoRemovivel(const QStorageInfo &v)
{
    const QString dispositivo = QString::fromLocal8Bit(v.device());
    // Only volumes backed by a /dev node can be checked in sysfs; network or memory filesystems
    // are reported as not removable.
    if (!dispositivo.startsWith(QStringLiteral("/dev/"))) return false;
    // Canonicalising resolves the sysfs link to the device's real directory, so that its parent is
    // the whole disk when the device is a partition.
    QString bloco = QFileInfo(QStringLiteral("/sys/class/block/") + QFileInfo(dispositivo).fileName()).canonicalFilePath();
    for (int i = 0; i < 2 && !bloco.isEmpty(); ++i) {   // the device itself, then the disk of a partition
        QFile f(bloco + QStringLiteral("/removable"));
        // Only the text "1" counts as removable; the first `removable` file found decides, and the
        // parent is read only when the device's own directory has none.
        if (f.open(QIODevice::ReadOnly)) return f.readAll().trimmed() == "1";
        bloco = QFileInfo(bloco).path();
    }
    return false;
}

// Removable volumes mounted now, in the order of their mount points: the first is A:, the second B:.
QList<QStorageInfo> volumesRemoviveis()
{
    QList<QStorageInfo> r;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && !v.isRoot() && dispositivoRemovivel(v)) r << v;
    // Sorting by mount path keeps the lettering stable between calls: volumes at /media/u/X and
    // /media/u/Y become A: and B: in that order.
    std::sort(r.begin(), r.end(), [](const QStorageInfo &a, const QStorageInfo &b) { return a.rootPath() < b.rootPath(); });
    return r;
}

std::optional<QStorageInfo> volumeDe(QChar letra)
{
    const QList<QStorageInfo> v = volumesRemoviveis();
    // Any letter other than A maps to the second volume; callers only pass A or B here.
    const int i = letra == QLatin1Char('A') ? 0 : 1;
    if (i < v.size()) return v.at(i);
    return std::nullopt;
}

// The default seam; `gAtual`, when set, replaces it without being owned.
Unidades gPadrao;
Unidades *gAtual = nullptr;

// Bytes the files of a folder's root take, `exceto` left out.
qint64 ocupadoNaRaiz(const QString &pasta, const QString &exceto = {})
{
    // The file being rewritten is compared by absolute path and left out, so its old size does not
    // count against its own limit. Example: medium 1000, root holding 300 of other files plus an
    // old copy of 200 of this one: limit 700.
    const QString excluido = exceto.isEmpty() ? QString() : QFileInfo(exceto).absoluteFilePath();
    qint64 ocupado = 0;
    for (const QFileInfo &f : QDir(pasta).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        if (f.absoluteFilePath() != excluido) ocupado += f.size();
    return ocupado;
}

QStringList entradasRaiz(const QString &pasta)
{
    // An empty path would make QDir list the current directory, so a drive without a folder yields
    // no entries instead.
    if (pasta.isEmpty()) return {};
    return QDir(pasta).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}

}  // namespace

QString Unidades::pasta(QChar letra) const
{
    letra = letra.toUpper();
    if (letra == QLatin1Char('C')) return PastaTransmite();
    if (!ehUnidadeDisquete(letra)) return {};
    // A folder from the settings wins over a mounted volume for the same letter.
    if (const auto s = Configuracao::atual().unidade(letra)) return QDir::cleanPath(s->pasta);
    if (const auto v = volumeDe(letra)) return QDir::cleanPath(v->rootPath());
    return {};
}

bool Unidades::removivel(QChar letra) const
{
    letra = letra.toUpper();
    if (!ehUnidadeDisquete(letra)) return false;
    return Configuracao::atual().unidade(letra).has_value() || volumeDe(letra).has_value();
}

qint64 Unidades::tamanhoTotal(QChar letra) const
{
    letra = letra.toUpper();
    if (ehUnidadeDisquete(letra)) {
        if (const auto s = Configuracao::atual().unidade(letra))
            return QFileInfo(s->pasta).isDir() ? s->tamanho : 0;
        if (const auto v = volumeDe(letra)) return v->bytesTotal() > 0 ? v->bytesTotal() : 0;
        return 0;
    }
    if (letra != QLatin1Char('C')) return 0;
    // Drive C: is the disk of the program folder, ready whether or not Transmite exists.
    const QStorageInfo v(PastaPrograma());
    return v.isValid() && v.bytesTotal() > 0 ? v.bytesTotal() : 0;
}

std::unique_ptr<QFile> Unidades::arquivoParaGravar(QChar letra, const QString &caminho) const
{
    letra = letra.toUpper();
    // Only simulated media get the size limit; real volumes and C: rely on the filesystem to
    // refuse a write when it is full.
    if (ehUnidadeDisquete(letra)) {
        if (const auto s = Configuracao::atual().unidade(letra)) {
            // The medium's size less what the other files of its root already take.
            return std::make_unique<ArquivoLimitado>(caminho, s->tamanho - ocupadoNaRaiz(s->pasta, caminho));
        }
    }
    return std::make_unique<QFile>(caminho);
}

Unidades &unidades() { return gAtual ? *gAtual : gPadrao; }
void defineUnidades(Unidades *u) { gAtual = u; }

QString PastaUnidade(const QString &letra)
{
    const QChar c = letraDe(letra);
    return c.isNull() ? QString() : unidades().pasta(c);
}

QStringList ListaUnidades()
{
    QStringList r;
    // A: and B: appear only when `removivel` finds them, and C: is always listed last.
    for (const char *l : {"A", "B"})
        if (unidades().removivel(QLatin1Char(*l))) r << QLatin1String(l);
    r << QStringLiteral("C");
    return r;
}

QStringList RotulosUnidades(const QStringList &letras)
{
    QStringList r;
    for (const QString &l : letras) {
        QString rotulo = QStringLiteral("Drive ") + l + QLatin1Char(':');
        const QChar c = letraDe(l);
        if (ehUnidadeDisquete(c))
            if (const QString pasta = unidades().pasta(c); !pasta.isEmpty())
                rotulo += QStringLiteral(" (") + QDir::toNativeSeparators(pasta) + QLatin1Char(')');
        r << rotulo;
    }
    return r;
}

QString DescricaoUnidade(const QString &letra)
{
    const QChar c = letraDe(letra);
    const QString nome = QStringLiteral("drive ") + letra.toUpper() + QLatin1Char(':');
    if (c == QLatin1Char('C')) return nome + QStringLiteral(" (pasta Transmite)");
    const QString pasta = ehUnidadeDisquete(c) ? unidades().pasta(c) : QString();
    return pasta.isEmpty() ? nome : nome + QStringLiteral(" (") + QDir::toNativeSeparators(pasta) + QLatin1Char(')');
}

// Runs its checks in a fixed order and returns an empty text as soon as the drive is ready, so a
// caller can append the result without testing it first.
QString CausaUnidade(const QString &letra)
{
    const QChar c = letraDe(letra);
    const QString nome = QStringLiteral("drive ") + letra.toUpper() + QLatin1Char(':');
    if (c.isNull()) return QStringLiteral("\"") + letra + QStringLiteral("\" não é um drive");
    if (UnidadePronta(letra)) return {};
    if (c == QLatin1Char('C')) return QStringLiteral("o disco da pasta do programa não informa seu tamanho");
    if (!ehUnidadeDisquete(c)) return QStringLiteral("o ") + nome + QStringLiteral(" não existe aqui");
    if (const auto s = Configuracao::atual().unidade(c)) {
        if (!QFileInfo(s->pasta).isDir())
            return QStringLiteral("a pasta ") + QDir::toNativeSeparators(s->pasta) + QStringLiteral(", definida para o ")
                   + nome + QStringLiteral(" em PLKova.ini, não existe");
        // At this point the folder exists, so only the configured size can be what keeps the drive
        // from being ready.
        return QStringLiteral("o tamanho definido para o ") + nome + QStringLiteral(" em PLKova.ini é zero");
    }
    if (const auto v = volumeDe(c))
        return QStringLiteral("o disco montado em ") + QDir::toNativeSeparators(v->rootPath())
               + QStringLiteral(" não informa seu tamanho");
    return QStringLiteral("nenhum disco removível está montado para o ") + nome
           + QStringLiteral(" (o drive A: é o primeiro disco removível montado, o B: o segundo)");
}

QString ArquivosDaUnidade(const QString &letra)
{
    const QChar c = letraDe(letra);
    if (!ehUnidadeDisquete(c)) return {};
    const QStringList entradas = entradasRaiz(unidades().pasta(c));
    // At most three names are shown; with five entries the text is "a, b, c, …".
    constexpr int kMostrados = 3;
    QString r = entradas.mid(0, kMostrados).join(QStringLiteral(", "));
    if (entradas.size() > kMostrados) r += QStringLiteral(", …");
    return r;
}

bool UnidadePronta(const QString &letra)
{
    const QChar c = letraDe(letra);
    // Ready means the drive reports a total size above zero; free space is not considered.
    return !c.isNull() && unidades().tamanhoTotal(c) > 0;
}

qint64 EspacoLivre(const QString &pasta)
{
    const QFileInfo fi(pasta);
    if (!fi.isDir()) return -1;
    const QString alvo = fi.canonicalFilePath();
    for (const char *l : {"A", "B"}) {
        const auto s = Configuracao::atual().unidade(QLatin1Char(*l));
        // The configured folder and the asked one are compared by canonical path, so a simulated
        // drive is recognised however its path was written; its free space is never below 0.
        if (!s || QFileInfo(s->pasta).canonicalFilePath() != alvo) continue;
        return std::max<qint64>(s->tamanho - ocupadoNaRaiz(alvo), 0);
    }
    const QStorageInfo v(alvo);
    // -1 also covers a volume that is mounted but not ready.
    return v.isValid() && v.isReady() ? v.bytesAvailable() : -1;
}

qint64 TamanhoUnidade(const QString &letra)
{
    const QChar c = letraDe(letra);
    return c.isNull() ? 0 : unidades().tamanhoTotal(c);
}

namespace {
// One prompt of the two waiting loops: OK tries again, Cancel gives the drive
// up (the caller then tells why nothing was written: the user did not stop a
// run, the drive could not take it).
bool continuaAguardando(const QString &texto)
{
    const int r = mostraCaixa({Icone::Informacao, QStringLiteral("Aviso"), texto, BotaoOk | BotaoCancelar, BotaoOk, {}, false});
    // Any answer except Cancel, not only OK, means try again.
    return r != BotaoCancelar;
}
}  // namespace

bool AguardaUnidade(const QString &letra)
{
    // The drive is tested before anything is asked, so a drive that is already ready passes
    // without a prompt.
    while (!UnidadePronta(letra)) {
        if (!continuaAguardando(QStringLiteral("Disquete com problema ou não há disquete no drive ") + letra.toUpper()
                                + QLatin1Char(':') + QChar(13) + QChar(13) + QStringLiteral("Motivo: ") + CausaUnidade(letra)
                                + QLatin1Char('.') + QChar(13)
                                + QStringLiteral("Clique em OK para tentar de novo, ou em Cancelar para desistir deste drive.")))
            return false;
    }
    return true;
}

bool SolicitaDisquete(const QString &letra, int n)
{
    // Unlike `AguardaUnidade`, the user is asked first even when the drive is ready, because a new
    // diskette has to be inserted before the next file is written.
    for (;;) {
        if (!continuaAguardando(QStringLiteral("Insira o disquete # ") + QString::number(n) + QChar(13)
                                + QStringLiteral("no drive ") + letra.toUpper() + QLatin1Char(':') + QChar(13) + QChar(13)
                                + QStringLiteral("Clique em OK com o disco no drive, ou em Cancelar para desistir deste drive.")))
            return false;
        if (UnidadePronta(letra)) return true;
    }
}

bool UnidadeTemArquivos(const QString &letra)
{
    const QChar c = letraDe(letra);
    if (ehUnidadeDisquete(c)) return !entradasRaiz(unidades().pasta(c)).isEmpty();
    // On C: only ".dec" files of Transmite count, so other files in that folder do not matter.
    return !QDir(PastaTransmite()).entryList({QStringLiteral("*.dec")}, QDir::Files).isEmpty();
}

bool UnidadeTemDoisArquivos(const QString &letra)
{
    const QChar c = letraDe(letra);
    if (c.isNull()) return false;
    // For C: the folder is Transmite, through `Unidades::pasta`.
    return entradasRaiz(unidades().pasta(c)).size() >= 2;
}

bool ExisteNaUnidade(const QString &letra, const QString &nome)
{
    const QChar c = letraDe(letra);
    // Any letter other than A: or B: is looked up in Transmite.
    const QString pasta = ehUnidadeDisquete(c) ? unidades().pasta(c) : PastaTransmite();
    return !pasta.isEmpty() && QFileInfo(pasta + QLatin1Char('/') + nome).isFile();
}

}  // namespace kova
