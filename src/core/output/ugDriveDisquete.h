#pragma once
// The drives a declaration is written to and their media. Drive C: is the
// Transmite folder of the program folder; A: and B: are removable volumes, or
// folders given a size in the settings (a simulated diskette). Every question
// about a drive goes through the `Unidades` seam, so tests can replace it.

#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>

namespace kova {

class Unidades {
public:
    virtual ~Unidades() = default;
    // Folder written for the drive: the root of the medium for A: and B:, the
    // Transmite folder for C:; empty when the drive does not exist.
    virtual QString pasta(QChar letra) const;
    // A: or B: present as a removable drive (a simulated one included).
    virtual bool removivel(QChar letra) const;
    // Total size of the medium in bytes (not the free space); 0 when unknown.
    virtual qint64 tamanhoTotal(QChar letra) const;
    // A file of the drive ready to be opened for writing. A simulated medium
    // refuses writes beyond its size, as a full diskette does.
    virtual std::unique_ptr<QFile> arquivoParaGravar(QChar letra, const QString &caminho) const;
};

// The current seam; never null.
Unidades &unidades();
void defineUnidades(Unidades *u);   // not owned; nullptr restores the default

QString PastaUnidade(const QString &letra);

// The drive list: "A" and "B" when removable, "C" always; and its combo texts:
// "Drive A: (/media/maria/PENDRIVE)", "Drive B: (...)", "Drive C:" (A: and B:
// name the folder they mean, which the user cannot tell from the letter).
QStringList ListaUnidades();
QStringList RotulosUnidades(const QStringList &letras);

// A drive for the user: "drive A: (/media/maria/PENDRIVE)"; "drive C:
// (pasta Transmite)"; "drive A:" when no folder stands behind it.
QString DescricaoUnidade(const QString &letra);
// Why a drive is not ready, for the user; empty when it is.
QString CausaUnidade(const QString &letra);
// The entries of a drive's root (A:, B:), as a short list for the user:
// "carta.txt, fotos" (the first few, then "…").
QString ArquivosDaUnidade(const QString &letra);

bool UnidadePronta(const QString &letra);
// Bytes free in the folder `pasta` (a simulated medium: its size less the
// files of its root); -1 when the folder cannot tell (no medium, not ready).
qint64 EspacoLivre(const QString &pasta);
qint64 TamanhoUnidade(const QString &letra);
// Asks until the drive is ready, telling why it is not; false when the user
// gives the drive up (Cancel: nothing more is asked).
bool AguardaUnidade(const QString &letra);
// Asks for diskette number n until it is ready; false when the user gives up.
bool SolicitaDisquete(const QString &letra, int n);
// Ordinary files and folders: on A:/B: any entry of the root; on C: a ".dec" file of Transmite.
bool UnidadeTemArquivos(const QString &letra);
bool UnidadeTemDoisArquivos(const QString &letra);
bool ExisteNaUnidade(const QString &letra, const QString &nome);

}  // namespace kova
