/*
 * Writes and reads a multi-volume backup: a gzip tar stream, made and parsed by libarchive, is cut
 * into volume files that each begin with a CabecalhoVolume. Backup and Restore each build an
 * Estado whose escreve and le methods serve as libarchive's callbacks. These open, close and chain
 * the volumes, and ask OnNeedDisk for each volume past the first. The stop and failure flags of
 * TBackupFile are shared with Estado: falha reports only the first error, and once it or Stop is
 * set, every callback and loop returns early.
 */
#include "TBackupFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QHash>
#include <QSaveFile>
#include <QStorageInfo>
#include <QScopeGuard>
#include <QtEndian>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace kova {

namespace {

// The eight bytes every volume header begins with; a file whose first bytes differ is refused by
// CabecalhoVolume::le.
constexpr char kMagica[8] = {'K', 'O', 'V', 'A', 'B', 'K', 'P', '1'};
// Size of the copy buffer in both directions and of each read from a volume.
constexpr qint64 kBloco = 64 * 1024;
constexpr quint32 kMaiorConteudo = 1024 * 1024;   // a contents list larger than this is no archive of ours
// Smallest room a volume must offer after its header.
constexpr qint64 kMenorVolume = 512;
// Bounds of a restore: a file declared larger than this is no table of ours;
// the free space kept after the declared files; what the written bytes may
// reach for the compressed bytes read (the fastest level of the compression
// gains far less than this on the tables; a crafted stream gains a thousand).
constexpr qint64 kMaiorArquivoRestaurado = qint64(64) * 1024 * 1024 * 1024;
constexpr qint64 kFolgaRestauracao = 1024 * 1024;
// Example: once 1 MiB of compressed bytes has been read, the restored bytes may total at most 200
// MiB plus 8 MiB.
constexpr qint64 kRazaoExpansao = 200;
constexpr qint64 kFolgaExpansao = 8 * 1024 * 1024;

QString utf8(const char *s) { return s ? QString::fromUtf8(s) : QString(); }

// The bare name an archived path is written under: what follows the last
// separator; nothing for ".", ".." and names with control characters.
QString nomeSeguro(QString caminho)
{
    // Backslashes count as separators too. "..\dados\tabela.db" becomes "../dados/tabela.db" and
    // then "tabela.db", while a name ending in a separator, such as "dados/", yields nothing.
    caminho.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString nome = caminho.mid(caminho.lastIndexOf(QLatin1Char('/')) + 1);
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..")) return {};
    // Tab and newline are among the refused characters; they are also the separators of the
    // contents list.
    for (const QChar c : nome)
        if (c.unicode() < 0x20 || c == QChar(0x7f)) return {};
    return nome;
}

}  // namespace

// Layout, little-endian: bytes 0–7 hold the magic, 8–15 the identity, 16–17 the number, 18 the
// last-volume mark, 19 stays zero, 20–23 the contents length, and the contents follow.
QByteArray CabecalhoVolume::bytes() const
{
    QByteArray b(kTamanho, '\0');
    std::memcpy(b.data(), kMagica, sizeof kMagica);
    qToLittleEndian<quint64>(identidade, b.data() + 8);
    qToLittleEndian<quint16>(numero, b.data() + 16);
    // fechaVolume overwrites this byte once the stream's end is known.
    b[kPosicaoUltimo] = ultimo ? 1 : 0;
    qToLittleEndian<quint32>(quint32(conteudo.size()), b.data() + 20);
    return b + conteudo;
}

std::optional<CabecalhoVolume> CabecalhoVolume::le(QIODevice &d)
{
    const QByteArray b = d.read(kTamanho);
    if (b.size() != kTamanho || std::memcmp(b.constData(), kMagica, sizeof kMagica) != 0) return std::nullopt;
    CabecalhoVolume c;
    c.identidade = qFromLittleEndian<quint64>(b.constData() + 8);
    c.numero = qFromLittleEndian<quint16>(b.constData() + 16);
    c.ultimo = b.at(kPosicaoUltimo) != 0;
    const quint32 n = qFromLittleEndian<quint32>(b.constData() + 20);
    // The length is checked before reading, so a corrupt field cannot make read allocate up to 4
    // GiB.
    if (n > kMaiorConteudo) return std::nullopt;
    c.conteudo = d.read(n);
    // On success the device sits just past the contents, at the first byte of the compressed
    // stream, which is where Estado::le goes on reading.
    if (c.conteudo.size() != int(n)) return std::nullopt;
    return c;
}

QString TBackupFile::NomeVolume(const QString &arquivoBackup, int n)
{
    if (n <= 1) return arquivoBackup;
    const QFileInfo fi(arquivoBackup);
    const QString nome = fi.fileName();
    const int ponto = nome.lastIndexOf(QLatin1Char('.'));
    // A name with no dot, or whose only dot is its first character, keeps all of it as the base:
    // "copia" gives "copia.002" and ".bkp" gives ".bkp.002".
    const QString base = ponto > 0 ? nome.left(ponto) : nome;
    // Volume 12 gives ".012"; from 1000 on the number simply grows longer.
    return fi.dir().filePath(base + QLatin1Char('.') + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')));
}

// The volumes of one run and the libarchive callbacks over them.
struct TBackupFile::Estado {
    TBackupFile &bk;
    QString arquivoBackup;
    CabecalhoVolume cabecalho;           // of the volume being written or read
    // QSaveFile replaces the named file only on commit, so a volume reset before commit never
    // appears under its name.
    std::unique_ptr<QSaveFile> saida;
    // Byte cap of the open volume, header included; no limit becomes the largest qint64.
    qint64 limite = 0;
    std::unique_ptr<QFile> entrada;
    // le hands this buffer's data to libarchive, which reads it before the next callback; the
    // following read refills it.
    QByteArray buffer = QByteArray(kBloco, '\0');
    bool parado = false;                 // a volume request was refused
    qint64 lidos = 0;                    // bytes read from the volumes so far

    // Checked at every step of both callbacks: a refused volume, Stop, or any reported failure
    // ends the run.
    bool encerrado() const { return parado || bk.m_parar || bk.m_falhou; }

    bool abreVolume()
    {
        limite = bk.MaxSize > 0 ? bk.MaxSize : std::numeric_limits<qint64>::max();
        const QByteArray cab = cabecalho.bytes();
        // A volume must fit its header plus 512 bytes of stream. With MaxSize 600 and a first
        // header of 24 bytes plus 100 bytes of list, 636 exceeds 600 and the run fails with
        // ErroEspaco. Later volumes carry an empty list and need 536.
        if (limite < cab.size() + kMenorVolume) {
            bk.falha(ErroEspaco, QStringLiteral("Espaço insuficiente para o volume %1.").arg(cabecalho.numero));
            return false;
        }
        saida = std::make_unique<QSaveFile>(NomeVolume(arquivoBackup, cabecalho.numero));
        if (!saida->open(QIODevice::WriteOnly) || saida->write(cab) != cab.size()) {
            bk.falha(ErroArquivo, saida->fileName() + QStringLiteral(": ") + saida->errorString());
            saida.reset();
            return false;
        }
        return true;
    }

    bool fechaVolume(bool ultimo)
    {
        const char marca = ultimo ? 1 : 0;
        // Whether a volume is the last is known only when it is closed, so the mark at offset 18
        // is patched in place before commit publishes the file.
        const bool ok = saida->seek(CabecalhoVolume::kPosicaoUltimo) && saida->write(&marca, 1) == 1 && saida->commit();
        if (!ok) bk.falha(ErroArquivo, saida->fileName() + QStringLiteral(": ") + saida->errorString());
        saida.reset();
        return ok;
    }

    // Asks for volume `cabecalho.numero`; false when refused.
    bool pedeVolume()
    {
        bool continua = false;
        // With no handler, continua stays false, so any second volume ends the run; a Stop made
        // inside the handler also refuses it.
        if (bk.OnNeedDisk) bk.OnNeedDisk(cabecalho.numero, continua);
        if (!continua || bk.m_parar) parado = true;
        return !parado;
    }

    la_ssize_t escreve(const char *p, size_t n)
    {
        const size_t total = n;
        while (n > 0) {
            // A failure or Stop reported meanwhile turns into -1 here, which makes libarchive fail
            // the write.
            if (encerrado()) return -1;
            if (!saida && !abreVolume()) return -1;
            const qint64 espaco = limite - saida->pos();
            // A full volume is closed as not last, the number advances, and the list is dropped,
            // since only volume 1 carries it. The loop then opens the next volume.
            if (espaco <= 0) {
                if (!fechaVolume(false)) return -1;
                ++cabecalho.numero;
                cabecalho.conteudo.clear();
                if (!pedeVolume()) return -1;
                continue;
            }
            // Example: with limit 1000, position 900 and 300 bytes to write, 100 bytes go here.
            // The volume is then full, and the other 200 go to the next one.
            const qint64 parte = std::min<qint64>(qint64(n), espaco);
            if (saida->write(p, parte) != parte) {
                bk.falha(ErroArquivo, saida->fileName() + QStringLiteral(": ") + saida->errorString());
                return -1;
            }
            p += parte;
            n -= size_t(parte);
        }
        return la_ssize_t(total);
    }

    // Opens volume `numero` when it is the one expected of this archive.
    bool abreParaLer(quint16 numero)
    {
        auto f = std::make_unique<QFile>(NomeVolume(arquivoBackup, numero));
        if (!f->open(QIODevice::ReadOnly)) return false;
        const auto c = CabecalhoVolume::le(*f);
        // Volume 1 supplies the identity. Each later volume must carry that identity and the
        // number asked for, so a volume of another archive or out of order is refused.
        if (!c || c->numero != numero || (numero > 1 && c->identidade != cabecalho.identidade)) return false;
        // This replaces the contents list with the later volume's empty one; Restore reads the
        // list before any other volume is opened.
        cabecalho = *c;
        entrada = std::move(f);
        return true;
    }

    la_ssize_t le(const void **dados)
    {
        for (;;) {
            if (encerrado() || !entrada) return -1;
            const qint64 n = entrada->read(buffer.data(), buffer.size());
            if (n < 0) {
                bk.falha(ErroArquivo, entrada->fileName() + QStringLiteral(": ") + entrada->errorString());
                return -1;
            }
            if (n > 0) {
                // lidos counts compressed bytes read, the base of Restore's expansion bound.
                lidos += n;
                *dados = buffer.constData();
                return la_ssize_t(n);
            }
            // End of data in a volume marked last is the end of the stream for libarchive.
            if (cabecalho.ultimo) return 0;
            const quint16 proximo = cabecalho.numero + 1;
            entrada.reset();
            // The next volume is asked for while it is not found (another diskette).
            while (!abreParaLer(proximo)) {
                // Set before asking, so OnNeedDisk is told the number of the volume wanted.
                cabecalho.numero = proximo;
                if (!pedeVolume()) return -1;
            }
        }
    }
};

namespace {

// libarchive passes back the Estado given to archive_write_open or archive_read_open as its client
// data.
la_ssize_t escreveVolume(archive *, void *estado, const void *dados, size_t n)
{
    return static_cast<TBackupFile::Estado *>(estado)->escreve(static_cast<const char *>(dados), n);
}

la_ssize_t leVolume(archive *, void *estado, const void **dados)
{
    return static_cast<TBackupFile::Estado *>(estado)->le(dados);
}

// The handle is freed on every return path of Backup and Restore.
struct LiberaArquivo {
    void operator()(archive *a) const { archive_free(a); }
};
using Arquivo = std::unique_ptr<archive, LiberaArquivo>;

struct LiberaEntrada {
    void operator()(archive_entry *e) const { archive_entry_free(e); }
};

}  // namespace

TBackupFile::TBackupFile() = default;
TBackupFile::~TBackupFile() = default;

void TBackupFile::falha(int codigo, const QString &texto)
{
    if (m_falhou) return;
    m_falhou = true;
    if (OnError) OnError(codigo, texto);
}

void TBackupFile::progresso(const QString &arquivo, qint64 feito, qint64 total)
{
    if (!OnProgress) return;
    bool continua = true;
    // Example: 3,000,000 of 12,000,000 bytes gives 25; a zero total reports 100.
    const int pct = total > 0 ? int(std::clamp<qint64>(feito * 100 / total, 0, 100)) : 100;
    OnProgress(arquivo, pct, continua);
}

bool TBackupFile::Backup(const QStringList &arquivos, const QString &arquivoBackup)
{
    // The scope guard clears m_ocupado on every return; a Stop or failure left from an earlier run
    // is forgotten here.
    m_ocupado = true;
    m_parar = m_falhou = false;
    const auto livre = qScopeGuard([this] { m_ocupado = false; });

    Estado e{*this, arquivoBackup, {}, {}, 0, {}};
    // A random identity ties the volumes of this archive together.
    e.cabecalho.identidade = QRandomGenerator::system()->generate64();
    e.cabecalho.numero = 1;
    qint64 total = 0;
    QByteArray conteudo = "titulo\t" + BackupTitle.toUtf8() + '\n';
    // Every path is checked and sized before anything is written, so a missing file fails without
    // creating a volume.
    for (const QString &c : arquivos) {
        const QFileInfo fi(c);
        if (!fi.isFile()) {
            falha(ErroArquivo, c + QStringLiteral(": arquivo inexistente"));
            return false;
        }
        total += fi.size();
        conteudo += "arquivo\t" + fi.fileName().toUtf8() + '\t' + QByteArray::number(fi.size()) + '\n';
    }
    e.cabecalho.conteudo = conteudo;

    Arquivo a(archive_write_new());
    auto abandona = [&] {
        // libarchive's message is reported only when no earlier failure or Stop ended the run.
        // archive_write_fail keeps archive_free from flushing more data through the callbacks.
        if (!e.encerrado()) falha(ErroArquivo, utf8(archive_error_string(a.get())));
        archive_write_fail(a.get());
        e.saida.reset();   // the volume being written is dropped
        return false;
    };
    // The stream is pax-restricted tar through gzip at level 1. One byte in the last block keeps
    // libarchive from padding the stream's end to a full block.
    if (archive_write_set_format_pax_restricted(a.get()) != ARCHIVE_OK
        || archive_write_add_filter_gzip(a.get()) != ARCHIVE_OK
        || archive_write_set_filter_option(a.get(), "gzip", "compression-level", "1") != ARCHIVE_OK
        || archive_write_set_bytes_in_last_block(a.get(), 1) != ARCHIVE_OK
        || archive_write_open(a.get(), &e, nullptr, escreveVolume, nullptr) != ARCHIVE_OK)
        return abandona();

    qint64 feito = 0;
    for (const QString &c : arquivos) {
        QFile f(c);
        if (!f.open(QIODevice::ReadOnly)) {
            falha(ErroArquivo, c + QStringLiteral(": ") + f.errorString());
            return abandona();
        }
        const QString nome = QFileInfo(c).fileName();
        std::unique_ptr<archive_entry, LiberaEntrada> ent(archive_entry_new());
        // Each entry carries only the bare name, as the contents list does, with a fixed 0644
        // mode.
        archive_entry_set_pathname_utf8(ent.get(), nome.toUtf8().constData());
        archive_entry_set_size(ent.get(), f.size());
        archive_entry_set_filetype(ent.get(), AE_IFREG);
        archive_entry_set_perm(ent.get(), 0644);
        archive_entry_set_mtime(ent.get(), QFileInfo(c).lastModified().toSecsSinceEpoch(), 0);
        if (archive_write_header(a.get(), ent.get()) != ARCHIVE_OK) return abandona();
        // Called before the file's first bytes, so the handler sees the name at its starting
        // percentage.
        progresso(nome, feito, total);
        QByteArray bloco(kBloco, '\0');
        for (;;) {
            const qint64 n = f.read(bloco.data(), bloco.size());
            if (n < 0) {
                falha(ErroArquivo, c + QStringLiteral(": ") + f.errorString());
                return abandona();
            }
            if (n == 0) break;
            if (archive_write_data(a.get(), bloco.constData(), size_t(n)) != n) return abandona();
            feito += n;
            progresso(nome, feito, total);
            // Checked after each block, so a Stop from the progress handler ends the run promptly.
            if (e.encerrado()) return abandona();
        }
    }
    // Closing flushes the gzip and tar trailers through escreve, which may still open further
    // volumes.
    if (archive_write_close(a.get()) != ARCHIVE_OK || e.encerrado()) return abandona();
    if (!e.saida && !e.abreVolume()) return abandona();   // nothing reached the stream (no files)
    // Only the final volume is committed with the last mark set.
    return e.fechaVolume(true);
}

bool TBackupFile::LeCabecalho(const QString &arquivoBackup, QString &titulo, QStringList &arquivos)
{
    // Only m_falhou is reset; this reading neither sets Busy nor heeds Stop.
    m_falhou = false;
    titulo.clear();
    arquivos.clear();
    QFile f(arquivoBackup);
    if (!f.open(QIODevice::ReadOnly)) {
        falha(ErroArquivo, arquivoBackup + QStringLiteral(": ") + f.errorString());
        return false;
    }
    const auto c = CabecalhoVolume::le(f);
    if (!c || c->numero != 1) {
        falha(ErroFormato, arquivoBackup + QStringLiteral(": não é o primeiro volume de uma cópia de segurança."));
        return false;
    }
    // Lines with other tags or too few fields are skipped; sizes are not checked here.
    for (const QByteArray &linha : c->conteudo.split('\n')) {
        const QList<QByteArray> partes = linha.split('\t');
        if (partes.size() >= 2 && partes[0] == "titulo") titulo = QString::fromUtf8(partes[1]);
        else if (partes.size() >= 3 && partes[0] == "arquivo") arquivos << QString::fromUtf8(partes[1]);
    }
    return true;
}

bool TBackupFile::Restore(const QString &arquivoBackup, const QString &pastaDestino)
{
    m_ocupado = true;
    m_parar = m_falhou = false;
    const auto livre = qScopeGuard([this] { m_ocupado = false; });

    Estado e{*this, arquivoBackup, {}, {}, 0, {}};
    if (!e.abreParaLer(1)) {
        falha(ErroFormato, arquivoBackup + QStringLiteral(": não é o primeiro volume de uma cópia de segurança."));
        return false;
    }
    // The files the archive declares, with their sizes: only they are written,
    // none beyond its size, and all of them must fit in the free space.
    qint64 total = 0;
    QHash<QString, qint64> declarados;
    for (const QByteArray &linha : e.cabecalho.conteudo.split('\n')) {
        const QList<QByteArray> partes = linha.split('\t');
        if (partes.size() < 3 || partes[0] != "arquivo") continue;
        bool ok = false;
        const qint64 tamanho = partes[2].toLongLong(&ok);
        const QString nome = nomeSeguro(QString::fromUtf8(partes[1]));
        // Every entry needs a size from 0 to 64 GiB and a non-empty bare name; otherwise the
        // restore fails before any file is written.
        if (!ok || tamanho < 0 || tamanho > kMaiorArquivoRestaurado || nome.isEmpty()) {
            falha(ErroFormato, arquivoBackup + QStringLiteral(": lista de arquivos inválida."));
            return false;
        }
        // A repeated name counts once, at its latest size: "a" with 100 and then 40 adds 100 and
        // then -60, for a total of 40.
        total += tamanho - declarados.value(nome, 0);
        declarados.insert(nome, tamanho);
    }
    const QDir destino(pastaDestino);
    if (!QFileInfo(pastaDestino).isDir()) {
        falha(ErroArquivo, pastaDestino + QStringLiteral(": pasta inexistente"));
        return false;
    }
    const QStorageInfo volume(pastaDestino);
    // The check is skipped when the free space cannot be read. Otherwise 1 MiB must remain, so
    // with 10 MiB free at most 9 MiB may be declared.
    if (volume.isValid() && volume.bytesAvailable() >= 0 && total > volume.bytesAvailable() - kFolgaRestauracao) {
        falha(ErroEspaco, QStringLiteral("Espaço insuficiente em %1 para restaurar a cópia (%2 bytes).")
                              .arg(pastaDestino).arg(total));
        return false;
    }

    Arquivo a(archive_read_new());
    auto abandona = [&] {
        if (!e.encerrado()) falha(ErroFormato, utf8(archive_error_string(a.get())));
        return false;
    };
    // Only gzip and tar are enabled, so any other stream fails here. Reading continues from the
    // current position in volume 1.
    if (archive_read_support_filter_gzip(a.get()) != ARCHIVE_OK
        || archive_read_support_format_tar(a.get()) != ARCHIVE_OK
        || archive_read_open(a.get(), &e, nullptr, leVolume, nullptr) != ARCHIVE_OK)
        return abandona();

    qint64 feito = 0;
    QByteArray bloco(kBloco, '\0');
    archive_entry *ent = nullptr;
    int r;
    while ((r = archive_read_next_header(a.get(), &ent)) == ARCHIVE_OK) {
        if (e.encerrado()) return abandona();
        QString caminho = utf8(archive_entry_pathname_utf8(ent));
        if (caminho.isEmpty()) caminho = QString::fromLocal8Bit(archive_entry_pathname(ent));
        const QString nome = nomeSeguro(caminho);
        // Folders, symbolic and hard links, and devices are skipped along with their data.
        const bool comum = archive_entry_filetype(ent) == AE_IFREG && !archive_entry_hardlink(ent)
                           && !archive_entry_symlink(ent);
        // A file the list does not declare, or declares with another size, is not the archive's own.
        const qint64 declarado = declarados.value(nome, -1);
        // declarado is -1 for a name the list lacks, which bars the entry.
        bool restaura = comum && !nome.isEmpty() && declarado >= 0;
        if (restaura && archive_entry_size_is_set(ent) && archive_entry_size(ent) != declarado) {
            falha(ErroFormato, nome + QStringLiteral(": tamanho diferente do declarado na cópia."));
            return false;
        }
        if (restaura && OnRestoreFile) OnRestoreFile(nome, quint32(archive_entry_mode(ent)), restaura);
        if (!restaura) {
            if (archive_read_data_skip(a.get()) != ARCHIVE_OK) return abandona();
            continue;
        }
        // A name met again replaces the file written before (never through a link).
        const QString alvo = destino.filePath(nome);
        // Removing first and then opening with NewOnly makes the open fail rather than write
        // through a file or link created in between.
        if (QFileInfo(alvo).isSymLink() || QFileInfo::exists(alvo)) QFile::remove(alvo);
        QFile f(alvo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            falha(ErroArquivo, alvo + QStringLiteral(": ") + f.errorString());
            return false;
        }
        progresso(nome, feito, total);
        qint64 escritos = 0;
        for (;;) {
            const la_ssize_t n = archive_read_data(a.get(), bloco.data(), size_t(bloco.size()));
            if (n < 0) return abandona();
            if (n == 0) break;
            escritos += n;
            // Never more than declared, nor far more than the archive's own bytes could hold.
            if (escritos > declarado || feito + n > kRazaoExpansao * e.lidos + kFolgaExpansao) {
                falha(ErroFormato, nome + QStringLiteral(": conteúdo maior que o declarado na cópia."));
                return false;
            }
            if (f.write(bloco.constData(), n) != n) {
                falha(ErroArquivo, alvo + QStringLiteral(": ") + f.errorString());
                return false;
            }
            feito += n;
            progresso(nome, feito, total);
            if (e.encerrado()) return abandona();
        }
        if (!f.flush()) {
            falha(ErroArquivo, alvo + QStringLiteral(": ") + f.errorString());
            return false;
        }
    }
    // Anything other than a clean end of archive, or a stop during the last entry, counts as
    // failure.
    if (r != ARCHIVE_EOF || e.encerrado()) return abandona();
    return true;
}

}  // namespace kova
