#include "ugBackup.h"

#include "TBackupFile.h"
#include "data/AreaTrabalho.h"
#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/CopiaDeclaracao.h"
#include "data/ErroBanco.h"
#include "data/FalhaAmbiente.h"
#include "entry/TravaEstabelecimento.h"
#include "output/ugDriveDisquete.h"
#include "platform/Interlocutor.h"
#include "platform/Progresso.h"
#include "ugResgate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStorageInfo>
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

QString PastaTrabalhoRestauracao() { return NomeNaAreaTrabalho(QStringLiteral("restauracao")); }

ResultadoCopia GravaBackup(QSqlDatabase db, const QString &arquivo, Progresso &p)
{
    const QString pasta = QFileInfo(arquivo).absolutePath();
    // The tables are cut into the program's own work area (they hold every
    // worker's name and PIS), which goes with this run or, killed, with the next.
    QDir().mkpath(PastaAreaTrabalho());
    QTemporaryDir temporaria(NomeNaAreaTrabalho(QStringLiteral("backup")) + QStringLiteral("-XXXXXX"));
    QStringList arquivos;
    QList<ResgateTabela> perdas;
    try {
        if (!temporaria.isValid()) throw ErroAmbiente(CausaAmbiente::SemPermissao, PastaAreaTrabalho());
        const QString origem = ehServidor(db) ? ArquivoBanco() : db.databaseName();
        // A damaged database gives what can still be read, table by table.
        if (const QString problema = ehServidor(db) ? QString() : ProblemaIntegridade(origem); !problema.isEmpty())
            arquivos = CopiaLegivelDeclaracao(origem, temporaria.path(), perdas);
        else
            arquivos = CopiaTabelasDeclaracao(origem, temporaria.path());
    } catch (const std::exception &e) {
        const QString ambiente = TextoFalhaAmbiente(std::current_exception());
        erro(kErroBackup + (ambiente.isEmpty() ? QString::fromUtf8(e.what()) : ambiente) + QStringLiteral("]."));
        return ambiente.isEmpty() ? ResultadoCopia::Erro : ResultadoCopia::Ambiente;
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
    bool semEspaco = false;
    bk.OnError = [&](int codigo, const QString &texto) {
        falhou = true;
        semEspaco = codigo == TBackupFile::ErroEspaco || (QStorageInfo(pasta).isValid() && QStorageInfo(pasta).bytesAvailable() == 0);
        erro(kErroBackup + texto + (semEspaco ? QStringLiteral(" — ") + TextoCausaAmbiente(CausaAmbiente::DiscoCheio) : QString())
             + QStringLiteral("]."));
        bk.Stop();
    };
    p.inicio(QString(), 100);
    const bool ok = bk.Backup(arquivos, arquivo);
    p.fim();
    if (ok) {
        if (!perdas.isEmpty()) {
            QStringList linhas{QStringLiteral("O banco de dados está danificado: a cópia guarda só as linhas que puderam ser lidas.")};
            for (const ResgateTabela &t : perdas)
                if (t.perdidas != 0)
                    linhas << t.tabela + QStringLiteral(": ") + QString::number(t.salvas) + QStringLiteral(" linhas copiadas, ")
                                  + (t.perdidas < 0 ? QStringLiteral("linhas ilegíveis não copiadas (não se sabe quantas).")
                                                    : QString::number(t.perdidas) + QStringLiteral(" ilegíveis não copiadas."));
            linhas << QStringLiteral("Resgate o banco de dados (kova resgatar) antes de continuar o trabalho.");
            avisa(linhas.join(QLatin1Char('\n')));
        }
        informa(QStringLiteral("Gravação da cópia bem sucedida."));
        return ResultadoCopia::Sucesso;
    }
    if (falhou) return semEspaco ? ResultadoCopia::Ambiente : ResultadoCopia::Erro;
    return ResultadoCopia::Interrompida;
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
    // What the restore unpacked goes with it, whatever the outcome.
    const auto limpa = qScopeGuard([&] { QDir(trabalho).removeRecursively(); });
    bool falhou = false, semEspaco = false;
    ligaProgresso(bk, p);
    bk.OnNeedDisk = [&](quint16 n, bool &continua) { continua = pedeVolume(n, fi.absolutePath()); };
    bk.OnError = [&](int codigo, const QString &) {
        falhou = true;
        // A full disk is named as such.
        semEspaco = codigo == TBackupFile::ErroEspaco
                    || (QStorageInfo(trabalho).isValid() && QStorageInfo(trabalho).bytesAvailable() == 0);
        erro(semEspaco ? kErroRestauracao + QLatin1Char('\n') + TextoCausaAmbiente(CausaAmbiente::DiscoCheio) : kErroRestauracao);
        bk.Stop();
    };
    p.inicio(QString(), 100);
    if (!bk.Restore(arquivo, trabalho)) {
        if (!falhou) return ResultadoCopia::Interrompida;
        return semEspaco ? ResultadoCopia::Ambiente : ResultadoCopia::Erro;
    }
    try {
        const QStringList problemas = ProblemasDaCopia(trabalho, AnoBaseAtual);
        if (!problemas.isEmpty()) {
            erro(QStringLiteral("A cópia de segurança não foi restaurada; nada foi alterado. O que ela contém de errado:\n- ")
                 + problemas.join(QStringLiteral("\n- ")));
            return ResultadoCopia::Recusada;
        }
        if (!SubstituiTabelasDeclaracao(db, trabalho, p)) return ResultadoCopia::Interrompida;
    } catch (const std::exception &) {
        // A full disk, a folder that may not be written, a server lost: the cause is told.
        const QString ambiente = TextoFalhaAmbiente(std::current_exception());
        erro(ambiente.isEmpty() ? kErroRestauracao : kErroRestauracao + QLatin1Char('\n') + ambiente);
        return ambiente.isEmpty() ? ResultadoCopia::Erro : ResultadoCopia::Ambiente;
    }
    informa(QStringLiteral("Restauração da cópia bem sucedida."));
    return ResultadoCopia::Sucesso;
}

}  // namespace kova
