/*
 * Writes a declaration into one or more ".dec" files on a drive, reading the responsible person,
 * establishments and links from the declaration tables or from the work tables.
 * `Gravador::executa` plans the files with the same rules `PlanejaArquivos` counts by. Each file
 * gets a header, one type 1 record per establishment (repeated when its links carry on into the
 * next file), type 2 records per link and a trailer, and is then hashed and renamed. Protocol rows
 * are inserted in a work transaction that only a clean run commits. Globals and a mark file in the
 * data folder keep the run's outcome for the functions at the end.
 */
#include "ugGravaDecl00.h"

#include "data/ResultadosEstacao.h"
#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/CursorLeitura.h"
#include "data/Mensagens.h"
#include "data/TabelasTrabalho.h"
#include "platform/Interlocutor.h"
#include "shell/ugPrincipal.h"
#include "ugClArquivo.h"
#include "ugDriveDisquete.h"
#include "ugHashCompara.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <memory>

namespace kova {

namespace {

// Set by `InterrompeGravacao` (for example from a signal handler) and consumed by
// `verificaInterrupcao`, which clears it with exchange.
std::atomic<bool> gPedidoInterrupcao{false};
// The native paths of the files each run completed; `executa` clears the list at its start, so it
// only describes the latest run.
QStringList gArquivosGravados;
CausaAmbiente gCausaFalha = CausaAmbiente::Nenhuma;
// Why the drive could not take the last run (GravacaoUnidadeIndisponivel).
QString gMotivoUnidade;

const QChar Q(QLatin1Char('"'));
const QChar CR(13);

// Left-pads to six digits: 42 gives "000042"; numbers already longer are left as they are.
QString seisDigitos(qint64 n) { return QString::number(n).rightJustified(6, QLatin1Char('0')); }

QString valor(const QSqlRecord &r, const char *campo) { return r.value(QLatin1String(campo)).toString(); }

// Inserts one row given as (field, value) pairs, with bound values.
void insere(QSqlDatabase db, const QString &tabela, const QList<std::pair<QString, QVariant>> &campos)
{
    QStringList nomes, marcas;
    QVariantMap valores;
    for (const auto &[nome, v] : campos) {
        // Column and table names go through `identificador` while values are only bound, so the
        // insertion never splices data into the SQL text.
        nomes << identificador(db, nome);
        marcas << QLatin1Char(':') + nome;
        valores.insert(nome, v);
    }
    executaNomeado(db,
                   QStringLiteral("INSERT INTO ") + identificador(db, tabela) + QStringLiteral(" (") + nomes.join(QLatin1Char(','))
                       + QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                   valores);
}

// The mark of a run in progress: a small text file in the data folder, one
// per process, written before the first file opens, completed with each file
// closed and removed when the run ends with its whole set. A run killed (or
// stopped by a fault) leaves it: the files it names are not the whole declaration.
const QString kPrefixoMarca = QStringLiteral("gravacao-em-andamento-");

QString arquivoMarca(qint64 pid)
{
    // One mark per process id, so two processes writing at once do not share a mark.
    return PastaDados() + QLatin1Char('/') + kPrefixoMarca + QString::number(pid) + QStringLiteral(".txt");
}

void acrescentaMarca(const QString &linha)
{
    QFile f(arquivoMarca(QCoreApplication::applicationPid()));
    // The file is opened, appended to and closed on each call, so every completed line is on disk
    // even if the process dies right after; a failed open is ignored.
    if (f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        f.write(linha.toUtf8() + '\n');
        f.flush();
        f.close();
    }
}

// Whether the process `pid` still runs (its run may still be writing).
bool processoVivo(qint64 pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

// The marks of runs that ended without their whole set: this process's own
// (its runs never overlap) and those of processes gone; another running
// process may still be writing its set.
QStringList marcasIncompletas()
{
    QStringList r;
    const QDir dados(PastaDados());
    for (const QString &nome : dados.entryList({kPrefixoMarca + QStringLiteral("*.txt")}, QDir::Files)) {
        // The pid is what lies between the prefix and ".txt": "gravacao-em-andamento-1234.txt"
        // gives 1234. A name that is not a number gives 0, which is never alive, so such a mark is
        // reported as incomplete.
        const qint64 pid = nome.mid(kPrefixoMarca.size()).chopped(4).toLongLong();
        // This process's own mark is reported even though it is alive, because its runs never
        // overlap: a mark left by it belongs to a run that has already ended.
        if (pid != QCoreApplication::applicationPid() && processoVivo(pid)) continue;
        r << dados.filePath(nome);
    }
    return r;
}

class Gravador {
public:
    Gravador(const OpcoesGravacao &o, Progresso &p)
        : m_o(o), m_p(p), m_db(sessao()), m_letra(o.unidade.trimmed().toUpper()),
          m_anoBase(QString::number(AnoBaseAtual))
    {
        // Work tables hold a file being consulted or imported; declaration tables hold the data
        // already stored. All three tables and the file's origin follow the same option.
        m_tResp = o.tabelasTrabalho ? QStringLiteral("Te8resp") : QStringLiteral("BD8Resp");
        m_tEmp = o.tabelasTrabalho ? QStringLiteral("Te8emp") : QStringLiteral("BD8Emp");
        m_tVinc = o.tabelasTrabalho ? QStringLiteral("Te8vinc") : QStringLiteral("BD8Vinc");
        m_parametros.Origem = o.tabelasTrabalho ? OrigemArquivo::TabelasTrabalho : OrigemArquivo::TabelasDeclaracao;
        m_parametros.Retificacao = o.retificacao;
        m_parametros.DataGeracao = o.dataGeracao;
        m_parametros.SistemaOperacional = fatosPrograma().SistemaOperacional;
    }
    // A file still open when the writer goes away lacks its trailer or hash, so it is closed and
    // deleted.
    ~Gravador() { descartaArquivo(); }

    int executa();

private:
    // One establishment to write: its row, or none when a line of the list was not found.
    std::optional<QSqlRecord> estabelecimento(int i);
    int quantidadeEstabelecimentos() const;
    qint64 contaVinculos(const QSqlRecord &e);
    // Only "0" in this field means the establishment declares links; any other value is written as
    // type 1 alone.
    bool temVinculos(const QSqlRecord &e) const { return valor(e, "InKovaNegEstabelecimento") == QLatin1String("0"); }

    bool verificaInterrupcao();
public:
    // The establishments to write with their link counts, in writing order.
    QList<EstabelecimentoPlano> planoEstabelecimentos();
    // Sets the capacity of the drive; false (after saying so) when the run would
    // need more files than the protocol numbers.
    bool cabeNaUnidade(const QList<EstabelecimentoPlano> &plano);

private:
    bool abreProximoArquivo(const QSqlRecord &proximo);
    bool escreve(const QByteArray &registro);
    bool gravaTipoUm(const QSqlRecord &e);
    bool gravaTipoDois(const CursorLeitura &v, const MapaColunas &mapa);
    bool gravaTrailer();
    bool fechaArquivoCompleto();
    void descartaArquivo();
    void passo() { m_p.passo(++m_progresso); }

    QString pastaDestino() const { return m_letra == QLatin1String("C") ? PastaTransmite() : PastaUnidade(m_letra); }

    const OpcoesGravacao &m_o;
    Progresso &m_p;
    QSqlDatabase m_db;
    QString m_letra, m_anoBase, m_tResp, m_tEmp, m_tVinc;
    QSqlRecord m_resp;
    QList<QSqlRecord> m_todos;   // every row of the establishments table, when there is no list

    // Run state.
    qint64 m_capacidade = 0, m_usados = 0, m_progresso = 0;
    // `m_numeroArquivo` is the number in the file name and may skip ahead; `m_arquivosExecucao`
    // counts only the files this run opened.
    int m_numeroArquivo = 0, m_arquivosExecucao = 0;
    QString m_nomeBase;
    bool m_marcado = false;   // the run's mark is written
    bool m_sobrescrever = false, m_parado = false, m_erroES = false, m_naoExclui = false, m_erroLeitura = false;
    bool m_semUnidade = false;   // the user gave the drive up (missing, holding files): not a stop
    void desisteDaUnidade(const QString &motivo)
    {
        m_semUnidade = true;
        gMotivoUnidade = motivo;
    }

    // The open file: written under a temporary name and renamed when complete.
    std::unique_ptr<QFile> m_arquivo;
    QString m_caminho;
    ParametrosArquivo m_parametros;
    ContadoresArquivo m_cont;

    // Protocol rows of the open file, stored once their counts are known.
    QList<std::pair<QString, QVariant>> m_linhaProID;
    QList<std::pair<QString, QVariant>> m_linhaProES;
    bool m_temLinhaProES = false;
    // The difference between the file's type 2 total and this value is the link count stored in
    // the establishment's ProES row.
    int m_vinculosAntes = 0;   // type 2 count of the file when the last type 1 record was written
    bool m_pedidoProgressoVisto = false;
};

bool Gravador::verificaInterrupcao()
{
    // Called before and after each record, so it also reports progress at those points.
    m_p.passo(m_progresso);
    // A request of the progress seam counts once, when it appears (Ctrl-C stays set).
    const bool pedidoProgresso = m_p.interromper() && !m_pedidoProgressoVisto;
    if (pedidoProgresso) m_pedidoProgressoVisto = true;
    // Exchange clears the flag, so one Ctrl-C leads to one question; if the user declines, writing
    // goes on until another request.
    if (gPedidoInterrupcao.exchange(false) || pedidoProgresso) {
        if (ConfirmaInterrupcao()) {
            m_parado = true;
            return true;
        }
    }
    return false;
}

std::optional<QSqlRecord> Gravador::estabelecimento(int i)
{
    // Without a list, index i is the i-th row loaded in `planoEstabelecimentos`.
    if (!m_o.lista) return m_todos.at(i);
    const QString &l = m_o.lista->at(i);
    // A list line is year (4 characters), registration (14) and prefix (2), as `LinhaSelecao`
    // builds it; a line with no matching row gives nullopt.
    QSqlQuery q = kova::executa(m_db,
                                QStringLiteral("SELECT * FROM ") + identificador(m_db, m_tEmp)
                                    + QStringLiteral(" WHERE AnBase = ? AND CoCgcCeiEstabelecimento = ? AND "
                                                     "NuPrefixoEstabelecimento = ?"),
                                {l.mid(0, 4), l.mid(4, 14), l.mid(18, 2)});
    if (!q.next()) return std::nullopt;
    return q.record();
}

int Gravador::quantidadeEstabelecimentos() const { return m_o.lista ? int(m_o.lista->size()) : int(m_todos.size()); }

qint64 Gravador::contaVinculos(const QSqlRecord &e)
{
    return valorUnico(m_db,
                      QStringLiteral("SELECT count(*) AS numVinculos FROM ") + identificador(m_db, m_tVinc)
                          + QStringLiteral(" WHERE AnBase = ? AND CoCgcCeiEstabelecimento = ? AND "
                                           "NuPrefixoEstabelecimento = ?"),
                      {valor(e, "AnBase"), valor(e, "CoCgcCeiEstabelecimento"), valor(e, "NuPrefixoEstabelecimento")})
        .toLongLong();
}

bool Gravador::escreve(const QByteArray &registro)
{
    // One write per record on an unbuffered file: a failing medium shows at the record it refused.
    const QByteArray linha = registro + "\r\n";
    // A short write counts as a failure as much as -1 does; with `ArquivoLimitado` a full
    // simulated medium ends up here.
    if (!m_arquivo || m_arquivo->write(linha) != linha.size()) {
        if (m_arquivo) gCausaFalha = CausaAmbienteDe(*m_arquivo);
        m_erroES = true;
        return false;
    }
    return true;
}

void Gravador::descartaArquivo()
{
    if (!m_arquivo) return;
    m_arquivo->close();
    m_arquivo->remove();
    m_arquivo.reset();
}

bool Gravador::gravaTipoUm(const QSqlRecord &e)
{
    if (verificaInterrupcao()) return false;
    // The ProES row of the previous establishment in this file is stored only now, when its link
    // count is final. If the file held 5 type 2 records at its type 1 and holds 12 now, it gets
    // "000007".
    if (m_temLinhaProES) {
        m_linhaProES << std::pair{QStringLiteral("NuVinculosEstabelecimento"), QVariant(seisDigitos(m_cont.TotalTipo2 - m_vinculosAntes))};
        insere(m_db, QStringLiteral("te8ProES"), m_linhaProES);
        m_temLinhaProES = false;
    }
    // The counters are updated on a copy and kept only when the whole step succeeds, so a refused
    // record leaves `m_cont` as it was.
    ContadoresArquivo c = m_cont;
    if (!escreve(MontaRegistroTipoUm(e, m_parametros, c))) return false;
    if (verificaInterrupcao()) return false;
    // The first establishment of each file starts that file's single ProID row, which the trailer
    // completes with its totals.
    if (c.TotalTipo1 == 1) {
        m_linhaProID = {
            {QStringLiteral("NuDisquete"), QString::number(m_numeroArquivo)},
        };
        for (const char *f : {"AnBase", "CoCgcCeiEstabelecimento", "NuPrefixoEstabelecimento", "InInscrEstabelecimento",
                              "NoRazaoEstabelecimento", "EdEstabelecimento", "NuEnderecoEstabelecimento",
                              "TxComplemEstabelecimento", "NoBairroEstabelecimento", "CoCepEstabelecimento", "CoMunicipio",
                              "NoMunicEstabelecimento", "SgUf", "NuDDD", "NuTelefone", "InEncerramentoAtividade",
                              "DaEncerramentoAtividade"})
            m_linhaProID << std::pair{QString::fromLatin1(f), e.value(QLatin1String(f))};
        // The protocol's column name differs in case from the establishments table's, so this
        // field is copied under its own name.
        m_linhaProID << std::pair{QStringLiteral("TxEMailEstabelecimento"), e.value(QStringLiteral("TxEmailEstabelecimento"))};
        for (const char *f : {"CoCgcCeiResponsavel", "InInscrResponsavel", "NoResponsavelArquivo", "EdLogradouroRespArquivo",
                              "NuLogradouroRespArquivo", "TxComplementoRespArquivo", "NoBairroRespArquivo",
                              "CoCepRespArquivo", "CoMunicipioRespArquivo", "NoMunicipioRespArquivo", "SgUfRespArquivo",
                              "NuFoneDDD", "NuFoneAssinante", "TxEMailRespArquivo", "InReciboParaRespArquivo"})
            m_linhaProID << std::pair{QString::fromLatin1(f), m_resp.value(QLatin1String(f))};
        m_linhaProID << std::pair{QStringLiteral("InRetificacao"), m_o.retificacao ? 1 : 0}
                     << std::pair{QStringLiteral("DaGeracao"), m_o.dataGeracao}
                     << std::pair{QStringLiteral("HoSenha"), m_o.horaGeracao};
    }
    // Every type 1 record, a repeated one included, opens a ProES row for this file.
    m_linhaProES = {{QStringLiteral("NuDisquete"), QString::number(m_numeroArquivo)}};
    for (const char *f : {"CoCgcCeiEstabelecimento", "NuPrefixoEstabelecimento", "CoCgcVinculado", "InInscrEstabelecimento",
                          "NoRazaoEstabelecimento", "DaEncerramentoAtividade"})
        m_linhaProES << std::pair{QString::fromLatin1(f), e.value(QLatin1String(f))};
    m_temLinhaProES = true;
    // `c` already counts this type 1 record, so this is the number of type 2 records the file held
    // before this establishment's links.
    m_vinculosAntes = c.TotalTipo2;
    m_cont = c;
    return true;
}

bool Gravador::gravaTipoDois(const CursorLeitura &v, const MapaColunas &mapa)
{
    if (verificaInterrupcao()) return false;
    ContadoresArquivo c = m_cont;
    if (!escreve(MontaRegistroTipoDois(v, mapa, c))) return false;
    if (verificaInterrupcao()) return false;   // written but not counted: the file stays incomplete
    m_cont = c;
    return true;
}

bool Gravador::gravaTrailer()
{
    // The trailer carries the counts in `m_cont`, so every type 1 and type 2 record must already
    // be counted when it is built.
    if (!escreve(MontaRegistroTipoNove(m_resp, m_parametros, m_cont))) return false;
    if (verificaInterrupcao()) return false;
    if (m_temLinhaProES) {
        m_linhaProES << std::pair{QStringLiteral("NuVinculosEstabelecimento"), QVariant(seisDigitos(m_cont.TotalTipo2 - m_vinculosAntes))};
        insere(m_db, QStringLiteral("te8ProES"), m_linhaProES);
        m_temLinhaProES = false;
    }
    // An empty row means no type 1 record was written to this file, so no ProID row is stored for
    // it.
    if (!m_linhaProID.isEmpty()) {
        m_linhaProID << std::pair{QStringLiteral("NuEstabelecimentos"), QVariant(seisDigitos(m_cont.TotalTipo1))}
                     << std::pair{QStringLiteral("NuVinculos"), QVariant(seisDigitos(m_cont.TotalTipo2))};
        insere(m_db, QStringLiteral("te8ProID"), m_linhaProID);
        m_linhaProID.clear();
    }
    return true;
}

// Closes the file whose trailer was written, stores its hash and gives it its name.
// False when the user stopped before the hash (the file is then removed) or after
// it (the file stays, complete), or on an input/output error.
bool Gravador::fechaArquivoCompleto()
{
    m_arquivo->close();
    // Errors from the unbuffered writes or from closing surface here; the file keeps its temporary
    // name and is removed by `descartaArquivo`.
    if (m_arquivo->error() != QFileDevice::NoError) {
        gCausaFalha = CausaAmbienteDe(*m_arquivo);
        m_erroES = true;
        return false;
    }
    const QString temporario = m_arquivo->fileName();
    const ResultadoHash h = GravaHash(temporario, [this] { return verificaInterrupcao(); });
    if (h == ResultadoHash::ErroEntradaSaida) {
        m_erroES = true;
        return false;
    }
    // A stop asked after the hash was stored leaves a complete file, which keeps its name.
    if (h == ResultadoHash::Interrompido && !HashCompara(temporario)) return false;
    // Any file already under the final name is removed first so the rename can replace it.
    QFile::remove(m_caminho);
    if (!QFile::rename(temporario, m_caminho)) {
        m_erroES = true;
        return false;
    }
    m_arquivo.reset();
    gArquivosGravados << QDir::toNativeSeparators(m_caminho);
    // The mark gets a line only for a file that was completed and renamed;
    // `AvisoGravacaoIncompleta` lists these names.
    acrescentaMarca(QStringLiteral("arquivo\t") + QDir::toNativeSeparators(m_caminho));
    // A complete file kept after a stop still returns false, so the caller treats the run as
    // stopped.
    return h == ResultadoHash::Gravado;
}

bool Gravador::abreProximoArquivo(const QSqlRecord &proximo)
{
    if (m_arquivo) {
        if (!gravaTrailer()) return false;
        if (!fechaArquivoCompleto()) {
            // A failure that is not an I/O error came from the user stopping during the hash.
            if (!m_erroES) m_parado = true;
            return false;
        }
    }
    ++m_numeroArquivo;
    ++m_arquivosExecucao;
    bool repete = false;
    const bool disquete = m_letra != QLatin1String("C");
    const QString sufixo = m_o.retificacao ? QStringLiteral("R") : QStringLiteral("G");
    // The base name comes from the first establishment of the run, and every later file shares it.
    if (m_arquivosExecucao == 1)
        m_nomeBase = QStringLiteral("Kova") + m_anoBase + QLatin1Char('_') + valor(proximo, "CoCgcCeiEstabelecimento")
                     + valor(proximo, "NuPrefixoEstabelecimento");
    for (;;) {
        auto nome = [&]() -> QString {
            // Numbers below 10 get a leading zero: file 3 of an original is base + "03G", file 12
            // of a rectification is base + "12R".
            return m_nomeBase + (m_numeroArquivo < 10 ? QStringLiteral("0") : QString()) + QString::number(m_numeroArquivo)
                   + sufixo;
        };
        if (disquete) {
            // From the second file on, or after a rejected medium, a new diskette is asked for. If
            // the previous attempt recorded a reason (a medium holding files), that reason is what
            // the user is shown.
            if ((m_numeroArquivo > 1 || repete) && !SolicitaDisquete(m_letra, m_numeroArquivo)) {
                desisteDaUnidade(gMotivoUnidade.isEmpty()
                                     ? QStringLiteral("o disquete # ") + QString::number(m_numeroArquivo)
                                           + QStringLiteral(" não foi posto no ") + DescricaoUnidade(m_letra)
                                     : gMotivoUnidade);
                return false;
            }
            if (!AguardaUnidade(m_letra)) {
                desisteDaUnidade(QStringLiteral("o ") + DescricaoUnidade(m_letra) + QStringLiteral(" não está pronto: ")
                                 + CausaUnidade(m_letra));
                return false;
            }
            gMotivoUnidade.clear();
        }
        if (m_arquivosExecucao > 1) fatosPrograma().VariosArquivos = true;
        // A diskette is accepted only when empty, or when its single entry is this very file's
        // ".dec", which is then overwritten.
        if (disquete
            && (UnidadeTemDoisArquivos(m_letra)
                || (UnidadeTemArquivos(m_letra) && !ExisteNaUnidade(m_letra, nome() + QStringLiteral(".dec"))))) {
            const QString arquivos = ArquivosDaUnidade(m_letra);
            informa(QStringLiteral("O disco a ser gravado não pode conter arquivos.") + CR + CR + QStringLiteral("O ")
                    + DescricaoUnidade(m_letra) + QStringLiteral(" contém: ") + arquivos + QLatin1Char('.') + CR
                    + QStringLiteral("Ponha um disco vazio no drive, ou cancele e grave no drive C: (pasta Transmite), "
                                     "copiando depois o arquivo para o disco."));
            gMotivoUnidade = QStringLiteral("o ") + DescricaoUnidade(m_letra) + QStringLiteral(" contém arquivos (")
                             + arquivos + QLatin1Char(')');
            repete = true;
            continue;
        }
        if (UnidadeTemArquivos(m_letra) && ExisteNaUnidade(m_letra, nome() + QStringLiteral(".dec"))) {
            // A ".rec" next to the ".dec" marks it as already transmitted. When the user confirms,
            // that name is left alone and the file takes the next number.
            if (ExisteNaUnidade(m_letra, nome() + QStringLiteral(".rec"))) {
                if (!confirma(QStringLiteral(" A declaração ") + Q + nome() + QStringLiteral(".dec") + Q
                              + QStringLiteral(" no drive ") + m_letra + QStringLiteral(": .") + CR
                              + QStringLiteral("já foi transmitida. Deseja gravar mesmo assim?"))) {
                    m_parado = true;
                    return false;
                }
                ++m_numeroArquivo;
            } else if (!m_sobrescrever) {
                if (!confirma(QStringLiteral("Existe um arquivo de nome ") + Q + nome() + QStringLiteral(".dec") + Q
                              + QStringLiteral(" no drive ") + m_letra + QStringLiteral(": .") + CR
                              + QStringLiteral("Autoriza gravar sobre?"))) {
                    m_parado = true;
                    return false;
                }
                m_sobrescrever = true;
                if (!QFile::remove(pastaDestino() + QLatin1Char('/') + nome() + QStringLiteral(".dec"))) {
                    informa(QStringLiteral("O arquivo ") + Q + nome() + QStringLiteral(".dec") + QStringLiteral(".") + Q
                            + QStringLiteral(" não pode ser excluido."));
                    m_naoExclui = true;
                    return false;
                }
            }
        }
        // The hard disk uses a fixed capacity, not the disk's real size.
        m_capacidade = disquete ? TamanhoUnidade(m_letra) : kCapacidadeDiscoRigido;
        if (m_capacidade < kCapacidadeMinima) {
            informa(QStringLiteral("Espaço disponível para gravação abaixo do mínimo aceitável."));
            return false;
        }
        m_caminho = pastaDestino() + QLatin1Char('/') + nome() + QStringLiteral(".dec");
        fatosPrograma().ArquivoGravado = QDir::toNativeSeparators(m_caminho);
        fatosPrograma().QuantidadeArquivos = m_arquivosExecucao;
        // Written under ".tmp" through the seam, so a simulated medium's limit applies;
        // `fechaArquivoCompleto` renames it once it is complete.
        m_arquivo = unidades().arquivoParaGravar(m_letra.at(0), m_caminho + QStringLiteral(".tmp"));
        if (!m_arquivo->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
            gCausaFalha = CausaAmbienteDe(*m_arquivo, pastaDestino());
            m_arquivo.reset();
            informa(QStringLiteral("Disco com problema ou não há disco na unidade."));
            if (!disquete) {   // the Transmite folder does not change by asking again
                m_erroES = true;
                return false;
            }
            // On a diskette the loop asks for a medium again (`repete`), so the user can replace a
            // faulty one.
            repete = true;
            continue;
        }
        break;
    }
    // Counters and pending protocol rows start fresh for each file, since each file carries its
    // own totals.
    m_cont = ContadoresArquivo{};
    m_temLinhaProES = false;
    m_linhaProID.clear();
    if (!escreve(MontaRegistroTipoZero(m_resp, valor(proximo, "CoCgcCeiEstabelecimento"),
                                   valor(proximo, "NuPrefixoEstabelecimento"), m_parametros, m_cont))) return false;
    // The header does not count towards the bytes used: `m_usados` starts at zero after it.
    m_usados = 0;
    return true;
}

QList<EstabelecimentoPlano> Gravador::planoEstabelecimentos()
{
    // The establishments table is read once, in key order, and kept for both the plan and the
    // writing.
    if (!m_o.lista && m_o.tabelasTrabalho && m_todos.isEmpty()) {
        QSqlQuery q = kova::executa(m_db, QStringLiteral("SELECT * FROM ") + identificador(m_db, m_tEmp)
                                              + QStringLiteral(" ORDER BY AnBase, CoCgcCeiEstabelecimento, "
                                                               "NuPrefixoEstabelecimento"));
        while (q.next()) m_todos << q.record();
    }
    QList<EstabelecimentoPlano> plano;
    for (int i = 0; i < quantidadeEstabelecimentos(); ++i) {
        // Lines of the list with no row are left out of the plan; the writing loop stops at them
        // with a read error.
        if (const auto e = estabelecimento(i)) plano << EstabelecimentoPlano{temVinculos(*e), temVinculos(*e) ? contaVinculos(*e) : 0};
    }
    return plano;
}

bool Gravador::cabeNaUnidade(const QList<EstabelecimentoPlano> &plano)
{
    m_capacidade = m_letra == QLatin1String("C") ? kCapacidadeDiscoRigido : TamanhoUnidade(m_letra);
    // A capacity below the minimum passes here because the first file to open reports it and stops
    // the run.
    if (m_capacidade < kCapacidadeMinima) return true;   // refused when the first file opens
    const PlanoArquivos p = PlanejaArquivos(plano, m_capacidade);
    if (p.arquivos <= kMaximoArquivos) return true;
    // Refused before any file is opened: the files could not all be numbered.
    erro(TextoExcessoArquivos(m_letra, p));
    return false;
}

int Gravador::executa()
{
    m_p.inicio(QStringLiteral("Gravando declaração."), 0);
    // Clears a request left from an earlier run, so only requests made during this run can stop
    // it.
    gPedidoInterrupcao = false;
    // Each run starts its own account of files (the closing page reads it).
    gArquivosGravados.clear();
    gCausaFalha = CausaAmbiente::Nenhuma;
    gMotivoUnidade.clear();
    fatosPrograma().QuantidadeArquivos = 0;
    fatosPrograma().VariosArquivos = false;
    try {
        CriaTabelaTrabalho(m_db, QStringLiteral("te8ProID"));
        CriaTabelaTrabalho(m_db, QStringLiteral("te8ProES"));
    } catch (const std::exception &) {
        m_erroES = true;
    }
    if (!m_erroES) {
        // The protocol rows are inserted inside this transaction, which is committed only when the
        // run had no error, no stop and did not give the drive up.
        Transacao protocolo(m_db, Transacao::Trabalho);
        {
            QSqlQuery q = kova::executa(m_db, QStringLiteral("SELECT * FROM ") + identificador(m_db, m_tResp) + QStringLiteral(" LIMIT 1"));
            q.next();
            m_resp = q.record();   // an empty row when there is none: the header then carries spaces
        }
        // Progress maximum: one per establishment, plus its links when it declares them.
        qint64 maximo = 0;
        const QList<EstabelecimentoPlano> plano = planoEstabelecimentos();
        // A progress maximum of one step per establishment and per link. For establishments with
        // 3, 0 and 10 links it is 4 + 1 + 11 = 16.
        for (const EstabelecimentoPlano &p : plano) maximo += 1 + p.vinculos;
        m_p.inicio(QStringLiteral("Gravando declaração."), maximo);

        if (!AguardaUnidade(m_letra)) {
            desisteDaUnidade(QStringLiteral("o ") + DescricaoUnidade(m_letra) + QStringLiteral(" não está pronto: ")
                             + CausaUnidade(m_letra));
        } else if (!cabeNaUnidade(plano)) {
            m_erroES = true;
        } else {
            // The run's mark: what a complete set holds, before anything is written.
            QFile::remove(arquivoMarca(QCoreApplication::applicationPid()));
            acrescentaMarca(QStringLiteral("inicio\t") + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
            acrescentaMarca(QStringLiteral("unidade\t") + m_letra);
            acrescentaMarca(QStringLiteral("previstos\t")
                            + QString::number(m_capacidade < kCapacidadeMinima ? 0 : PlanejaArquivos(plano, m_capacidade).arquivos));
            m_marcado = true;
            // `CapacidadeArquivo` never exceeds the drive's capacity, so this value always meets
            // the test in `AbreArquivoAntesDoEstabelecimento` and the first establishment opens
            // the first file.
            m_usados = m_capacidade - kReservaArquivo;
            bool fim = true;
            // One forward-only reading of the links, prepared once; its columns are
            // mapped once to the record's descriptors.
            CursorLeitura v(m_db, QStringLiteral("SELECT * FROM ") + identificador(m_db, m_tVinc)
                                      + QStringLiteral(" WHERE AnBase = ? AND CoCgcCeiEstabelecimento = ? AND "
                                                       "NuPrefixoEstabelecimento = ? ORDER BY CoPisPasepEmpregado, "
                                                       "DaAdmissaoEmpregado, NoEmpregado, NuSequencialRegistro"));
            // The mapping is built from the cursor's column names once and reused for every type 2
            // record.
            const MapaColunas mapa('2', v.nomesColunas());
            for (int i = 0; i < quantidadeEstabelecimentos() && fim; ++i) {
                const auto e = estabelecimento(i);
                if (!e) {
                    erro(QStringLiteral("Erro na leitura dos dados para gravação do arquivo Kova") + m_anoBase
                         + QLatin1Char('!'));
                    m_erroLeitura = true;
                    fim = false;
                    break;
                }
                const bool comVinculos = temVinculos(*e);
                // The establishment's type 1 record is written to the new file itself; the file is
                // opened before it, not after.
                if (AbreArquivoAntesDoEstabelecimento(m_usados, m_capacidade, comVinculos)) {
                    if (!abreProximoArquivo(*e)) {
                        fim = false;
                        break;
                    }
                }
                if (!gravaTipoUm(*e)) {
                    fim = false;
                    break;
                }
                m_usados += kTamanhoLinha;
                passo();
                if (!comVinculos) continue;
                // The same prepared cursor is run again with this establishment's keys, and its
                // order (PIS, admission, name, sequence) is the order of the type 2 records.
                v.executa({valor(*e, "AnBase"), valor(*e, "CoCgcCeiEstabelecimento"), valor(*e, "NuPrefixoEstabelecimento")});
                while (v.proxima()) {
                    if (AbreArquivoAntesDoVinculo(m_usados, m_capacidade)) {
                        // When the links fill a file, the next file starts with the same
                        // establishment's type 1 record again, which `PlanejaArquivos` counts the
                        // same way.
                        if (!abreProximoArquivo(*e) || !gravaTipoUm(*e)) {
                            fim = false;
                            break;
                        }
                        m_usados += kTamanhoLinha;
                    }
                    if (!gravaTipoDois(v, mapa)) {
                        fim = false;
                        break;
                    }
                    m_usados += kTamanhoLinha;
                    passo();
                }
            }
            // Only a loop that reached its end closes the last file normally; after a break the
            // open file is discarded below.
            if (fim && m_arquivo && gravaTrailer()) fechaArquivoCompleto();
        }
        if (!m_erroES && !m_parado && !m_semUnidade) protocolo.commit();
    }
    // A file left open did not receive its trailer or its hash: it is removed.
    descartaArquivo();
    // Without a commit, the protocol tables of a failed run are dropped so that no partial
    // protocol is published.
    if (m_erroES || m_parado || m_semUnidade) {
        ApagaTabela(m_db, QStringLiteral("te8ProID"));
        ApagaTabela(m_db, QStringLiteral("te8ProES"));
    }
    // The protocol of a complete run stays for the reports of other processes; a failed run leaves none.
    PublicaResultado(m_db, Resultado::Protocolo);
    m_p.fim();
    // The checks are ordered: an I/O error wins over a stop, a stop over giving the drive up, and
    // that over the remaining errors (capacity below the minimum, a file that could not be
    // deleted, a list line not found).
    int r = GravacaoConcluida;
    if (m_erroES) r = GravacaoComErro;
    else if (m_parado) r = GravacaoInterrompida;
    else if (m_semUnidade) r = GravacaoUnidadeIndisponivel;
    else if (m_capacidade < kCapacidadeMinima || m_naoExclui || m_erroLeitura) r = GravacaoComErro;
    if (m_marcado) {
        // A whole set written replaces what an earlier run left unfinished; a
        // run that wrote nothing leaves no set behind.
        if (r == GravacaoConcluida)
            for (const QString &m : marcasIncompletas()) QFile::remove(m);
        // A failed run that completed at least one file keeps its mark, so later runs and
        // processes are warned that the set is incomplete.
        if (r == GravacaoConcluida || gArquivosGravados.isEmpty())
            QFile::remove(arquivoMarca(QCoreApplication::applicationPid()));
    }
    return r;
}

}  // namespace

qint64 CapacidadeArquivo(qint64 capacidadeUnidade)
{
    // A file holds at most the reserve plus the maximum number of records, even on a larger drive;
    // a smaller drive caps it at its own size.
    return std::min(capacidadeUnidade, kReservaArquivo + kMaximoRegistrosArquivo * kTamanhoLinha);
}

bool AbreArquivoAntesDoEstabelecimento(qint64 usados, qint64 capacidadeUnidade, bool comVinculos)
{
    const qint64 c = CapacidadeArquivo(capacidadeUnidade);
    // Before an establishment with links, a new file is opened earlier, with the larger
    // `kReservaComVinculo` margin left, than before one without links.
    return usados >= c - kReservaArquivo || (comVinculos && usados >= c - kReservaComVinculo);
}

bool AbreArquivoAntesDoVinculo(qint64 usados, qint64 capacidadeUnidade)
{
    return usados >= CapacidadeArquivo(capacidadeUnidade) - kReservaArquivo;
}

PlanoArquivos PlanejaArquivos(const QList<EstabelecimentoPlano> &estabelecimentos, qint64 capacidadeUnidade)
{
    // The writer's loop, counting instead of writing.
    PlanoArquivos p;
    // Starting at the threshold makes the first establishment open the first file, just as
    // `executa` does.
    qint64 usados = CapacidadeArquivo(capacidadeUnidade) - kReservaArquivo;
    auto abre = [&] {
        ++p.arquivos;
        usados = 0;
    };
    for (const EstabelecimentoPlano &e : estabelecimentos) {
        if (AbreArquivoAntesDoEstabelecimento(usados, capacidadeUnidade, e.comVinculos)) abre();
        usados += kTamanhoLinha;
        if (!e.comVinculos) continue;
        p.vinculos += e.vinculos;
        for (qint64 v = 0; v < e.vinculos; ++v) {
            if (AbreArquivoAntesDoVinculo(usados, capacidadeUnidade)) {
                abre();
                // Counts the type 1 record that the writer repeats at the start of the new file.
                usados += kTamanhoLinha;   // the establishment again
            }
            usados += kTamanhoLinha;
            // Counts the links written while the file count is still within the protocol's
            // numbering; these are the "Cabem" of the excess text.
            if (p.arquivos <= kMaximoArquivos) ++p.vinculosQueCabem;
        }
    }
    return p;
}

QString TextoExcessoArquivos(const QString &unidade, const PlanoArquivos &plano)
{
    // Uses the amount formatter on n × 100 and drops the last three characters of its text,
    // leaving the count formatted as a whole number.
    auto milhar = [](qint64 n) { return FormataCentavos(n * 100).chopped(3); };
    return QStringLiteral("A declaração não cabe numa gravação na unidade ") + unidade + QStringLiteral(": seriam ")
           + milhar(plano.arquivos) + QStringLiteral(" arquivos e o protocolo numera no máximo ")
           + QString::number(kMaximoArquivos) + QStringLiteral(".") + CR + QStringLiteral("Cabem ")
           + milhar(plano.vinculosQueCabem) + QStringLiteral(" dos ") + milhar(plano.vinculos)
           + QStringLiteral(" vínculos escolhidos. Grave os estabelecimentos em partes ou utilize outra unidade.")
           + CR + QStringLiteral("Nenhum arquivo foi gravado.");
}

int GravaDeclaracao(const OpcoesGravacao &opcoes, Progresso &progresso)
{
    Gravador g(opcoes, progresso);
    return g.executa();
}

bool CabeNaUnidade(const OpcoesGravacao &opcoes)
{
    // Only drive C: is checked in advance here; for A: and B: the answer is true and the check
    // happens during the run, once the medium's size is known.
    if (opcoes.unidade.trimmed().toUpper() != QLatin1String("C")) return true;
    // Builds a writer only to plan and check capacity; nothing is written and no file is opened.
    Gravador g(opcoes, semProgresso());
    return g.cabeNaUnidade(g.planoEstabelecimentos());
}

QString AvisoGravacaoIncompleta()
{
    QStringList avisos;
    for (const QString &m : marcasIncompletas()) {
        QFile f(m);
        if (!f.open(QIODevice::ReadOnly)) continue;
        QString inicio, unidade;
        int previstos = 0;
        QStringList arquivos;
        // Mark lines are key, tab, value. The value keeps any further tabs, and lines with other
        // keys are ignored.
        for (const QString &linha : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString chave = linha.section(QLatin1Char('\t'), 0, 0), valor = linha.section(QLatin1Char('\t'), 1);
            if (chave == QLatin1String("inicio")) inicio = valor;
            else if (chave == QLatin1String("unidade")) unidade = valor;
            else if (chave == QLatin1String("previstos")) previstos = valor.toInt();
            else if (chave == QLatin1String("arquivo")) arquivos << QFileInfo(valor).fileName();
        }
        QString texto = QStringLiteral("A gravação da declaração iniciada em %1 (unidade %2:) não terminou: ").arg(inicio, unidade);
        if (arquivos.isEmpty())
            texto += QStringLiteral("nenhum arquivo foi gravado por inteiro");
        else
            texto += QStringLiteral("foram gravados %1 de %2 arquivos (%3)")
                         .arg(arquivos.size())
                         .arg(std::max(previstos, int(arquivos.size())))
                         .arg(arquivos.join(QStringLiteral(", ")));
        texto += QStringLiteral(". Esse conjunto está incompleto e não deve ser transmitido; grave a declaração novamente.");
        avisos << texto;
    }
    return avisos.join(QLatin1Char('\n'));
}

void InterrompeGravacao() { gPedidoInterrupcao = true; }

const QStringList &ArquivosGravados() { return gArquivosGravados; }

CausaAmbiente CausaFalhaGravacao() { return gCausaFalha; }

QString TextoUnidadeIndisponivel()
{
    // "\r" separates the lines, as CR does in the other messages of this writer.
    return QStringLiteral("A declaração não foi gravada: ") + gMotivoUnidade + QStringLiteral(".\r")
           + QStringLiteral("Escolha outro drive (o drive C: grava na pasta Transmite), ou corrija o drive e grave novamente.");
}

// 14:05:09 gives "140509"; an invalid time gives an empty text.
QString HoraGeracao(const QTime &hora) { return hora.toString(QStringLiteral("HHmmss")); }

QString LinhaSelecao(const QString &anBase, const QString &inscricao, const QString &prefixo)
{
    // With a 4-character year, a 14-character registration and a 2-character prefix, the result is
    // the 20-character line that `Gravador::estabelecimento` splits at positions 0, 4 and 18.
    return anBase + inscricao + prefixo;
}

}  // namespace kova
