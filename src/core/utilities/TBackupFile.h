#pragma once
// The backup archive: a title, a file list and the files, compressed (gzip at
// its fastest level, in a tar stream written and read by libarchive) and
// spread over volumes of a maximum size. Each volume opens with a small header
// of ours (archive identity, volume number, last-volume mark). Restoring writes
// plain files only, by their bare names, into the target folder.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QIODevice;

namespace kova {

// The header that opens every volume: 24 fixed bytes, then (on the first
// volume) the archive's contents list as UTF-8 lines: "titulo<TAB>title" and
// one "arquivo<TAB>name<TAB>size" per file.
struct CabecalhoVolume {
    static constexpr int kTamanho = 24;
    static constexpr int kPosicaoUltimo = 18;   // offset of the last-volume mark
    quint64 identidade = 0;   // the same on every volume of one archive
    quint16 numero = 1;       // 1 for the first volume
    bool ultimo = true;       // no volume follows
    QByteArray conteudo;      // the contents list (first volume only)

    QByteArray bytes() const;
    // Reads a header; nullopt when the device holds none of ours.
    static std::optional<CabecalhoVolume> le(QIODevice &d);
};

class TBackupFile {
public:
    TBackupFile();
    ~TBackupFile();
    TBackupFile(const TBackupFile &) = delete;
    TBackupFile &operator=(const TBackupFile &) = delete;

    // Stored in the archive written next.
    QString BackupTitle;
    // No volume grows beyond this many bytes; 0 is no limit. Read again when
    // each volume opens, so a need-disk handler may change it.
    qint64 MaxSize = 0;

    // Writes `arquivos` (full paths; kept by their bare names) into the archive
    // `arquivoBackup`; further volumes are named by NomeVolume. True on success.
    bool Backup(const QStringList &arquivos, const QString &arquivoBackup);
    // The title and the file list stored in the archive; false (with the
    // error event) when it is no archive of ours.
    bool LeCabecalho(const QString &arquivoBackup, QString &titulo, QStringList &arquivos);
    // Writes the archived files into `pastaDestino`. Only plain files are
    // written, each under its bare name (folders, "..", absolute paths and
    // links in the stored names are dropped), and only those the archive's
    // list declares, never beyond their declared sizes; the declared total
    // must fit in the free space, and the bytes written stay within a bound
    // of the compressed bytes read. True on success.
    bool Restore(const QString &arquivoBackup, const QString &pastaDestino);

    bool Busy() const { return m_ocupado; }
    // Makes the running backup or restore end early, reporting neither success nor an error.
    void Stop() { m_parar = true; }

    // File being processed, percentage 0–100 of all bytes; the flag is left as given.
    std::function<void(const QString &arquivo, int percentual, bool &continua)> OnProgress;
    // Before each further volume; the work goes on only when `continua` is set.
    std::function<void(quint16 volume, bool &continua)> OnNeedDisk;
    std::function<void(int codigo, const QString &texto)> OnError;
    // For each archived file during a restore; `restaura` starts true.
    std::function<void(const QString &arquivo, quint32 atributos, bool &restaura)> OnRestoreFile;

    // Name of volume `n` of the archive `arquivoBackup`: the name itself for
    // volume 1, otherwise its extension replaced by the three-digit number
    // ("Kova2007.bkp" -> "Kova2007.002").
    static QString NomeVolume(const QString &arquivoBackup, int n);

    enum Erro { ErroArquivo = 1, ErroFormato = 2, ErroVolume = 3, ErroEspaco = 4 };

    // Implementation state (streams and volumes), kept out of the header.
    struct Estado;

private:
    void falha(int codigo, const QString &texto);
    void progresso(const QString &arquivo, qint64 feito, qint64 total);

    bool m_ocupado = false;
    bool m_parar = false;
    bool m_falhou = false;
    friend struct Estado;
};

}  // namespace kova
