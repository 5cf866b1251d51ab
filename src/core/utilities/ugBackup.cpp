#include "ugBackup.h"

#include "TBackupFile.h"
#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/CopiaDeclaracao.h"
#include "data/ErroBanco.h"
#include "entry/TravaEstabelecimento.h"
#include "output/ugDriveDisquete.h"
#include "platform/Interlocutor.h"
#include "platform/Progresso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <exception>

namespace kova {

namespace {

const QString kErroBackup = QStringLiteral("Ocorreu um erro durante o processo de backup: [");
const QString kErroRestauracao = QStringLiteral("Ocorreu um erro durante o processo de restauração.");

// Every establishment stored: what a restore replaces (on the server, where
// other desks may hold some of them; the file serves one desk).
QList<ChaveEstabelecimento> estabelecimentosGuardados(QSqlDatabase db)
{
    QList<ChaveEstabelecimento> r;
    if (!ehServidor(db)) return r;
    QSqlQuery q = executa(db, QStringLiteral("SELECT AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento FROM BD8Emp"));
    while (q.next()) r << ChaveEstabelecimento{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    return r;
}

// "Insira o volume n° n" until the folder of the archive is ready again; false when cancelled.
bool pedeVolume(quint16 n, const QString &pasta)
{
    for (;;) {
        const int r = mostraCaixa({Icone::Informacao, QStringLiteral("Aviso"),
                                   QStringLiteral("Insira o volume n° ") + QString::number(n), BotaoOk | BotaoCancelar,
                                   BotaoOk, {}, false});
        if (r != BotaoOk) return false;
        if (EspacoLivre(pasta) >= 0) return true;
        informa(QStringLiteral("Unidade nao esta preparada."));
    }
}

// Progress of the archive on `p`; a stop asked of `p` stops the archive.
void ligaProgresso(TBackupFile &bk, Progresso &p)
{
    bk.OnProgress = [&bk, &p](const QString &, int percentual, bool &) {
        p.passo(percentual);
        if (p.interromper()) bk.Stop();
    };
}

// The work folder emptied (created when missing). A link or a file in its
// place is removed, never followed.
bool preparaPastaTrabalho(const QString &pasta)
{
    const QFileInfo fi(pasta);
    if (fi.isSymLink() || (fi.exists() && !fi.isDir())) QFile::remove(pasta);
    else if (fi.isDir()) QDir(pasta).removeRecursively();
    return QDir().mkpath(pasta) && !QFileInfo(pasta).isSymLink();
}

}  // namespace

qint64 LimiteVolume(qint64 livre) { return livre <= kMaiorVolume ? livre - kFolgaVolume : kMaiorVolume; }

QString TituloBackup() { return QStringLiteral("Kova") + QString::number(AnoBaseAtual); }

QString ArquivoBackupPadrao() { return PastaDados() + QLatin1Char('/') + TituloBackup() + QStringLiteral(".bkp"); }

QString PastaTrabalhoRestauracao() { return PastaDados() + QStringLiteral("/Work"); }

ResultadoCopia GravaBackup(QSqlDatabase db, const QString &arquivo, Progresso &p)
{
    const QString pasta = QFileInfo(arquivo).absolutePath();
    QTemporaryDir temporaria;
    QStringList arquivos;
    try {
        if (!temporaria.isValid()) throw ErroDataBase(temporaria.errorString());
        arquivos = CopiaTabelasDeclaracao(ehServidor(db) ? ArquivoBanco() : db.databaseName(), temporaria.path());
    } catch (const std::exception &e) {
        erro(kErroBackup + QString::fromUtf8(e.what()) + QStringLiteral("]."));
        return ResultadoCopia::Erro;
    }

    TBackupFile bk;
    bool falhou = false;
    bk.BackupTitle = TituloBackup();
    // A folder that cannot tell its free space gets no limit: writing there reports the real fault.
    const qint64 livre = EspacoLivre(pasta);
    bk.MaxSize = livre < 0 ? 0 : LimiteVolume(livre);
    ligaProgresso(bk, p);
    bk.OnNeedDisk = [&](quint16 n, bool &continua) {
        continua = pedeVolume(n, pasta);
        if (continua) bk.MaxSize = LimiteVolume(EspacoLivre(pasta));
    };
    bk.OnError = [&](int, const QString &texto) {
        falhou = true;
        erro(kErroBackup + texto + QStringLiteral("]."));
        bk.Stop();
    };
    p.inicio(QString(), 100);
    const bool ok = bk.Backup(arquivos, arquivo);
    p.fim();
    if (ok) {
        informa(QStringLiteral("Gravação da cópia bem sucedida."));
        return ResultadoCopia::Sucesso;
    }
    return falhou ? ResultadoCopia::Erro : ResultadoCopia::Interrompida;
}

ResultadoCopia RestauraBackup(QSqlDatabase db, const QString &arquivo, Progresso &p, const std::function<bool()> &confirma)
{
    const QFileInfo fi(arquivo);
    // Any case of the extension is a backup archive, and its files are restored whatever the case.
    if (fi.suffix().compare(QLatin1String("bkp"), Qt::CaseInsensitive) != 0) {
        avisa(QStringLiteral("Extensao inválida de arquivo de backup."));
        return ResultadoCopia::Recusada;
    }
    if (!fi.isFile()) {
        avisa(QStringLiteral("Arquivo inexistente."));
        return ResultadoCopia::Recusada;
    }
    TBackupFile bk;
    QString titulo;
    QStringList lista;
    if (!bk.LeCabecalho(arquivo, titulo, lista) || titulo != TituloBackup()) {
        avisa(QStringLiteral("Esse não é um arquivo de backup KOVA válido"));
        return ResultadoCopia::Recusada;
    }
    if (confirma && !confirma()) return ResultadoCopia::Interrompida;

    // The restore replaces every establishment: none may be open on another desk meanwhile.
    const TravaOperacao trava(db, estabelecimentosGuardados(db));
    if (!trava.concedida()) return ResultadoCopia::Recusada;

    const QString trabalho = PastaTrabalhoRestauracao();
    if (!preparaPastaTrabalho(trabalho)) {
        erro(kErroRestauracao);
        return ResultadoCopia::Erro;
    }
    bool falhou = false;
    ligaProgresso(bk, p);
    bk.OnNeedDisk = [&](quint16 n, bool &continua) { continua = pedeVolume(n, fi.absolutePath()); };
    bk.OnError = [&](int, const QString &) {
        falhou = true;
        erro(kErroRestauracao);
        bk.Stop();
    };
    p.inicio(QString(), 100);
    if (!bk.Restore(arquivo, trabalho)) return falhou ? ResultadoCopia::Erro : ResultadoCopia::Interrompida;
    try {
        if (!SubstituiTabelasDeclaracao(db, trabalho, p)) return ResultadoCopia::Interrompida;
    } catch (const std::exception &) {
        erro(kErroRestauracao);
        return ResultadoCopia::Erro;
    }
    QDir(trabalho).removeRecursively();
    informa(QStringLiteral("Restauração da cópia bem sucedida."));
    return ResultadoCopia::Sucesso;
}

}  // namespace kova
