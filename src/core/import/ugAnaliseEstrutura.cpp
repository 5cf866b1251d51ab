/*
 * Runs one structure analysis of a declaration file. AnalisarArquivo loads the descriptor sets of
 * the chosen layout and gives the run to a fresh Execucao. Execucao copies the file into a
 * temporary working copy and reads it through a fixed buffer one line at a time. It sends each
 * record by its type to cabecalho, estabelecimento, vinculo or trailer, which check order and keys
 * against the last accepted record and stage it through CargaEstrutura. The first fault goes
 * through reporta, which writes Te8stru rows and stops every caller; only a run that ends soundly
 * confirms what was staged.
 */
#include "ugAnaliseEstrutura.h"

#include "data/ResultadosEstacao.h"
#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/FalhaAmbiente.h"
#include "data/Mensagens.h"
#include "data/TabelasTrabalho.h"
#include "output/ugCodificacao.h"
#include "platform/Interlocutor.h"
#include "platform/Progresso.h"
#include "ugAnaliseEstruturaCarga.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QTemporaryFile>

#include <cstring>
#include <initializer_list>

namespace kova {

namespace {

// garante can hand out no more than the buffer holds, so one line plus one byte must fit in
// kTamanhoBuffer.
constexpr qint64 kBlocoCopia = 32766;
constexpr qsizetype kTamanhoBuffer = 32767;
constexpr char kFimArquivo = 0x1A;

QString seis(qint64 n) { return AjustaZeros(QString::number(n), 6); }

QString hexa(uchar b) { return QString::asprintf("%02X", b); }

// A byte as the error rows show it: itself when printable or a letter of the
// code page, else its hexadecimal digits and "(hexadecimal)".
QString mostra(uchar b)
{
    return cp1252::mostravel(b) ? QString(cp1252::caractere(b)) : hexa(b) + QStringLiteral("(hexadecimal)");
}

// Every byte shown as itself (see mostra).
bool todosImprimiveis(QByteArrayView v)
{
    for (char c : v)
        if (!cp1252::mostravel(uchar(c))) return false;
    return true;
}

bool ehDigito(char c) { return c >= '0' && c <= '9'; }

// Index of the first byte of `v` that is not a digit, -1 when all are.
qsizetype primeiroNaoDigito(QByteArrayView v)
{
    for (qsizetype i = 0; i < v.size(); ++i)
        if (!ehDigito(v[i])) return i;
    return -1;
}

}  // namespace

// One run of the analysis.
class TAnaliseEstrutura::Execucao {
public:
    // The base year is written as four digits with leading zeros, so it compares as text with the
    // year field and fills Te8stru's AnBase column; the record size follows the layout chosen
    // before the run.
    Execucao(TAnaliseEstrutura &a, int anoBase, bool importacao, Progresso &progresso)
        : m_a(a), m_db(a.m_db), m_anoBase(QStringLiteral("%1").arg(anoBase, 4, 10, QLatin1Char('0'))),
          m_importacao(importacao), m_progresso(progresso),
          m_tamRegistro(TamanhoRegistro(a.m_anoAnterior ? LayoutArquivo::AnoAnterior : LayoutArquivo::Atual))
    {
    }

    int roda(const QString &arquivo, const QString &pastaTrabalho, int &estabelecimentos, int &vinculos);

private:
    enum Quem { Atual, Anterior };
    struct LinhaErro {
        Quem quem;
        QString tipoCampo;
        QString posicao;
        QString conteudo;
    };

    bool copia(const QString &origem, QFile &para);
    int analisaCopia(const QString &caminho, int &estabelecimentos, int &vinculos);
    // Reading: at least min(n, bytes left) bytes from the current position.
    QByteArrayView garante(qsizetype n);
    qint64 restante() const { return m_tamArquivo - m_consumidos; }
    void consome(qsizetype n)
    {
        m_ini += n;
        m_consumidos += n;
    }

    bool analisa();
    bool registro(QByteArrayView linha);
    bool cabecalho(QByteArrayView r);
    bool estabelecimento(QByteArrayView r);
    bool vinculo(QByteArrayView r);
    bool trailer(QByteArrayView r);
    void lembra(QByteArrayView r);
    void gravaContagemAnterior();
    bool reporta(int mensagem, std::initializer_list<LinhaErro> linhas);
    bool reportaNaoImprimivel(QByteArrayView r, int inicio, int fim);
    bool reportaTipos(int mensagem);   // rows: previous and current record type
    bool reportaComKova(int mensagem);                                // rows as for 1909

    QString chaveAtual(QByteArrayView r) const { return cp1252::decodifica(r.sliced(6, 16)); }

    TAnaliseEstrutura &m_a;
    QSqlDatabase m_db;
    const QString m_anoBase;
    const bool m_importacao;
    Progresso &m_progresso;
    const int m_tamRegistro;
    std::unique_ptr<CargaEstrutura> m_carga;

    // reading
    QFile m_arquivo;
    // Unread bytes lie between m_ini and m_fim. m_lidos counts bytes taken from the file,
    // m_consumidos counts bytes handed on, and restante() is what is left for records.
    QByteArray m_buffer;
    qsizetype m_ini = 0, m_fim = 0;
    qint64 m_tamArquivo = 0, m_consumidos = 0, m_lidos = 0;
    // Empty when records follow one another directly; m_tamLinha is the record size plus this
    // length.
    QByteArray m_fimLinha;
    int m_tamLinha = 0;

    // progress
    qint64 m_porPasso = 1, m_contaPasso = 0;
    int m_valorProgresso = 8;

    // state of the run
    qint64 m_registros = 0;
    QByteArrayView m_atual;          // bytes of the record under examination
    // A copy is kept because m_atual points into the buffer, which garante shifts and refills.
    QByteArray m_anterior;           // copy of the last accepted record
    char m_tipoAnterior = '4';       // '4': nothing accepted yet
    QString m_seqAnterior;
    QByteArray m_chaveAnterior;      // positions 7 to 22
    QByteArray m_chaveCabecalho;
    // True when the last establishment's TipoKova byte was '1'. An establishment like that may be
    // followed by no link, while one with '0' needs at least one.
    bool m_anteriorNegativo = false;
    int m_estabelecimentos = 0, m_vinculos = 0, m_vinculosEstab = 0, m_estrangeirosEstab = 0;
    QString m_anoArquivo;
    QString m_chaveEstab[2];         // inscription and prefix of the current establishment
    bool m_retificacao = false;
    bool m_interrompido = false;
    int m_mensagem = 0;
};

// Moves progress from 0 to 8 in proportion to the bytes copied. A source that does not exist fails
// without setting m_falha; any other failure records the cause of the file that failed.
bool TAnaliseEstrutura::Execucao::copia(const QString &origem, QFile &para)
{
    QFile de(origem);
    if (!de.open(QIODevice::ReadOnly)) {
        if (de.exists()) m_a.m_falha = CausaAmbienteDe(de);
        return false;
    }
    const qint64 total = de.size();
    qint64 copiados = 0;
    QByteArray bloco(kBlocoCopia, Qt::Uninitialized);
    for (;;) {
        const qint64 n = de.read(bloco.data(), kBlocoCopia);
        if (n < 0) {
            m_a.m_falha = CausaAmbienteDe(de);
            return false;
        }
        if (n == 0) break;
        if (para.write(bloco.constData(), n) != n) {
            m_a.m_falha = CausaAmbienteDe(para);
            return false;
        }
        copiados += n;
        m_progresso.passo(total > 0 ? int(copiados * 8 / total) : 8);
    }
    if (!para.flush()) {
        m_a.m_falha = CausaAmbienteDe(para);
        return false;
    }
    para.close();
    return true;
}

// When fewer than n bytes are buffered and the file has more, the unconsumed tail is moved to the
// start and the rest is filled from the file. A read that fails or returns nothing sets
// m_tamArquivo to the bytes read so far, so restante() shrinks and the loop ends. The view is
// valid only until the next call.
QByteArrayView TAnaliseEstrutura::Execucao::garante(qsizetype n)
{
    if (m_fim - m_ini < n && m_lidos < m_tamArquivo) {
        const qsizetype resto = m_fim - m_ini;
        std::memmove(m_buffer.data(), m_buffer.constData() + m_ini, size_t(resto));
        m_ini = 0;
        m_fim = resto;
        const qint64 lido = m_arquivo.read(m_buffer.data() + m_fim, m_buffer.size() - m_fim);
        if (lido <= 0) {
            m_tamArquivo = m_lidos;   // a read error ends the file here
        } else {
            m_fim += qsizetype(lido);
            m_lidos += lido;
        }
    }
    return QByteArrayView(m_buffer.constData() + m_ini, std::min(n, m_fim - m_ini));
}

int TAnaliseEstrutura::Execucao::roda(const QString &arquivo, const QString &pastaTrabalho, int &estabelecimentos,
                                      int &vinculos)
{
    m_progresso.inicio(QStringLiteral("Analisando a estrutura do arquivo"), 100);
    m_progresso.passo(0);
    // Dropped first so that rows of an earlier run cannot pass for this file's.
    ApagaTabela(m_db, QStringLiteral("Te8stru"));

    // Each run reads its own working copy, so that runs of other processes on
    // the same folder never meet; it goes with the run.
    const QString pasta = pastaTrabalho.isEmpty() ? PastaDados() : pastaTrabalho;
    // The process number leads the run's own part of the name ("R01TXZZZ.4711-a1B2c3.$$$"):
    // a later run removes the copy of a run that was killed.
    QTemporaryFile copiaTrabalho(QDir(pasta).filePath(
        NomeCopiaTrabalho().replace(QStringLiteral(".$$$"),
                                    QStringLiteral(".%1-XXXXXX.$$$").arg(QCoreApplication::applicationPid()))));
    // A working copy that cannot be created records its cause, and the copy is skipped; it is then
    // reported like a failed copy.
    if (!copiaTrabalho.open()) m_a.m_falha = CausaAmbienteDe(copiaTrabalho, pasta);
    if (m_a.m_falha != CausaAmbiente::Nenhuma || !copia(arquivo, copiaTrabalho)) {
        // A file that is not there is no failure of the disk; any other is told by its cause.
        if (m_a.m_falha == CausaAmbiente::Nenhuma && QFileInfo::exists(arquivo)) m_a.m_falha = CausaAmbiente::FalhaDisco;
        // The working copy's folder is named when it is the one that failed.
        const bool destino = copiaTrabalho.error() != QFileDevice::NoError;
        avisa(QStringLiteral("Ocorreu erro na cópia do arquivo ") + arquivo
              + (m_a.m_falha == CausaAmbiente::Nenhuma
                     ? QString()
                     : QLatin1Char('\r') + TextoCausaAmbiente(m_a.m_falha)
                           + (destino ? QStringLiteral(" (") + QDir::toNativeSeparators(pasta) + QLatin1Char(')') : QString())));
        CargaEstrutura::ApagaTabelas(m_db);   // nothing of an earlier run may pass for this file
        m_progresso.fim();
        // Answers InterrompidoUsuario with no Te8stru rows; FalhaCopia() tells this case apart
        // from a stop.
        return InterrompidoUsuario;
    }
    try {
        return analisaCopia(copiaTrabalho.fileName(), estabelecimentos, vinculos);
    } catch (...) {
        // A failure of the database (or of the disk under it) is no finding of
        // the file: nothing staged stays, and the caller hears of the failure.
        m_carga.reset();
        // A second failure while dropping the tables is swallowed, so the first exception is the
        // one rethrown.
        try {
            CargaEstrutura::ApagaTabelas(m_db);
        } catch (...) {
        }
        m_progresso.fim();
        throw;
    }
}

int TAnaliseEstrutura::Execucao::analisaCopia(const QString &caminho, int &estabelecimentos, int &vinculos)
{
    CargaEstrutura::CriaTabelas(m_db);
    m_carga = std::make_unique<CargaEstrutura>(m_db, m_a.m_tipo0, m_a.m_tipo1, m_a.m_tipo2);
    m_arquivo.setFileName(caminho);
    bool correto = false;
    if (m_arquivo.open(QIODevice::ReadOnly)) {
        m_tamArquivo = m_arquivo.size();
        m_buffer = QByteArray(kTamanhoBuffer, Qt::Uninitialized);
        correto = analisa();
        m_arquivo.close();
    } else {
        m_registros = 1;
        reporta(1924, {{Atual, {}, {}, {}}});
    }

    estabelecimentos = m_estabelecimentos;
    vinculos = m_vinculos;
    // Staged rows are kept only after a sound end; after a fault or a stop they are discarded and
    // the tables dropped.
    if (correto) {
        m_carga->Confirma();
        m_carga.reset();
    } else {
        m_carga->Descarta();
        m_carga.reset();
        CargaEstrutura::ApagaTabelas(m_db);
    }
    m_a.m_mensagem = m_mensagem;
    m_progresso.passo(100);
    m_progresso.fim();
    // A fault wins over a stop, and a stop wins over a rectification, so only one result bit is
    // answered.
    if (m_mensagem) return ErroEstrutura;
    if (m_interrompido) return InterrompidoUsuario;
    return m_retificacao ? ArquivoRetificacao : ArquivoCorreto;
}

bool TAnaliseEstrutura::Execucao::analisa()
{
    // Framing, decided on the first record.
    if (m_tamArquivo < 3 * qint64(m_tamRegistro)) {
        m_atual = garante(m_tamRegistro);
        m_registros = 1;
        return reporta(1924, {{Atual, {}, {}, {}}});
    }
    // The two bytes after the first record decide the line end for the whole file. CR LF or LF CR
    // give a two-byte end, a lone CR or LF gives one byte, and anything else gives none.
    const QByteArrayView inicio = garante(m_tamRegistro + 2);
    const char a = inicio[m_tamRegistro], b = inicio[m_tamRegistro + 1];
    if ((a == '\r' && b == '\n') || (a == '\n' && b == '\r'))
        m_fimLinha = QByteArray() + a + b;
    else if (a == '\r' || a == '\n')
        m_fimLinha = QByteArray(1, a);
    m_tamLinha = m_tamRegistro + int(m_fimLinha.size());
    // For example, 9,200 lines give m_porPasso 100, so progress climbs one point per 100 records,
    // capped at 99.
    m_porPasso = std::max<qint64>(1, m_tamArquivo / m_tamLinha / 92);

    while (restante() > 0) {
        ++m_registros;
        // After the trailer, what remains must be at most one line and begin with kFimArquivo;
        // anything else gives 1903.
        if (m_tipoAnterior == '9') {
            m_atual = garante(m_tamLinha + 1);
            if (restante() <= m_tamLinha && m_atual[0] == kFimArquivo) return true;
            return reporta(1903, {{Anterior, QStringLiteral("1"), {}, QStringLiteral("9")},
                                  {Atual, QStringLiteral("5"), QStringLiteral("1"), mostra(uchar(m_atual[0]))}});
        }
        m_atual = garante(m_tamLinha);
        if (restante() < m_tamLinha)
            return reporta(1904, {{Atual, QStringLiteral("9"), {}, QString::number(m_tamLinha)},
                                  {Atual, QStringLiteral("A"), {}, QString::number(restante())}});
        if (!registro(m_atual)) return false;
        // A stop leaves registro answering true; the run then ends with its records unconfirmed.
        if (m_interrompido) return false;
        consome(m_tamLinha);
    }
    // The file ended without a trailer. The row shows the last accepted type, blank when none was
    // accepted.
    if (m_tipoAnterior != '9')
        return reporta(1905, {{Anterior, QStringLiteral("1"), {},
                               m_tipoAnterior == '4' ? QString() : QString(QLatin1Char(m_tipoAnterior))}});
    return true;
}

bool TAnaliseEstrutura::Execucao::registro(QByteArrayView linha)
{
    // Checks run in this order: line breaks, line end, sequence, inscription digits, type digit,
    // the stop request, then the rules of the type. The first that fails is the reported fault.
    const QByteArrayView r = linha.first(m_tamRegistro);

    // Line breaks inside the record, then the line end.
    if (r.indexOf('\r') >= 0 || r.indexOf('\n') >= 0) {
        qsizetype i = 0;
        while (cp1252::mostravel(uchar(r[i]))) ++i;
        return reporta(1923, {{Atual, QStringLiteral("5"), QString::number(i + 1), mostra(uchar(r[i]))}});
    }
    if (!m_fimLinha.isEmpty() && linha.sliced(m_tamRegistro) != m_fimLinha) {
        const uchar b1 = uchar(linha[m_tamRegistro]);
        QString conteudo;
        // The suffix "(hexadecimal)" is written once, at the end, when both bytes are shown in
        // hexadecimal. It follows the first byte when only that one is.
        if (m_fimLinha.size() == 2) {
            const uchar b2 = uchar(linha[m_tamRegistro + 1]);
            conteudo = cp1252::mostravel(b1) ? QString(cp1252::caractere(b1))
                                             : hexa(b1) + (cp1252::mostravel(b2) ? QStringLiteral("(hexadecimal)") : QString());
            conteudo += mostra(b2);
        } else {
            conteudo = mostra(b1);
        }
        return reporta(1900, {{Atual, QStringLiteral("5"), QString::number(m_tamRegistro + 1), conteudo}});
    }

    // Key fields.
    const QByteArrayView seq = r.first(6);
    // The sequence must be six digits equal to the count of records read, so the first record
    // reads 000001.
    if (const qsizetype k = primeiroNaoDigito(seq); k >= 0)
        return reporta(1922, {{Atual, QStringLiteral("0"), QString::number(k + 1),
                               todosImprimiveis(seq) ? cp1252::decodifica(seq) : mostra(uchar(seq[k]))}});
    if (seq.toLongLong() != m_registros) {
        if (m_tipoAnterior != '4')
            return reporta(1902, {{Anterior, QStringLiteral("0"), {}, m_seqAnterior},
                                  {Atual, QStringLiteral("0"), {}, cp1252::decodifica(seq)}});
        return reporta(1902, {{Atual, QStringLiteral("0"), {}, cp1252::decodifica(seq)}});
    }
    const QByteArrayView inscricao = r.sliced(6, 14);
    // The inscription starts at position 7, so index k is reported as position k + 7.
    if (const qsizetype k = primeiroNaoDigito(inscricao); k >= 0)
        return reporta(1922, {{Atual, QStringLiteral("8"), QString::number(k + 7),
                               todosImprimiveis(inscricao) ? cp1252::decodifica(inscricao) : mostra(uchar(inscricao[k]))}});
    const char tipo = r[22];
    if (!ehDigito(tipo)) return reporta(1922, {{Atual, QStringLiteral("1"), QStringLiteral("23"), mostra(uchar(tipo))}});

    // Progress and the user's stop request.
    if (++m_contaPasso >= m_porPasso) {
        m_contaPasso = 0;
        if (m_valorProgresso < 99) ++m_valorProgresso;
    }
    m_progresso.passo(m_valorProgresso);
    if (m_progresso.interromper()) {
        m_interrompido = true;
        return true;
    }
    if (m_a.m_interromper.exchange(false) && ConfirmaInterrupcao()) {
        m_interrompido = true;
        return true;
    }

    if (m_registros == 1 && tipo != '0')
        return reporta(1907, {{Atual, QStringLiteral("1"), {}, QString(QLatin1Char(tipo))}});
    bool ok;
    switch (tipo) {
    case '0': ok = cabecalho(r); break;
    case '1': ok = estabelecimento(r); break;
    case '2': ok = vinculo(r); break;
    case '9': ok = trailer(r); break;
    default: return reporta(1921, {{Atual, QStringLiteral("1"), {}, QString(QLatin1Char(tipo))}});
    }
    if (ok) lembra(r);
    return ok;
}

void TAnaliseEstrutura::Execucao::lembra(QByteArrayView r)
{
    m_anterior = r.toByteArray();
    m_tipoAnterior = r[22];
    m_seqAnterior = cp1252::decodifica(r.first(6));
    m_chaveAnterior = r.sliced(6, 16).toByteArray();
}

bool TAnaliseEstrutura::Execucao::cabecalho(QByteArrayView r)
{
    // The header must be record 1 with nothing accepted before it. The loader's answer becomes the
    // rectification flag, and its key is the one the first establishment must carry.
    if (!reportaNaoImprimivel(r, 271, 280)) return false;
    if (m_registros != 1 || m_tipoAnterior != '4')
        return reporta(1906, {{Atual, QStringLiteral("1"), {}, QStringLiteral("0")}});
    m_retificacao = m_carga->InsereResponsavel(r);
    m_chaveCabecalho = r.sliced(6, 16).toByteArray();
    return true;
}

void TAnaliseEstrutura::Execucao::gravaContagemAnterior()
{
    // Nothing is written before the first establishment; after writing, the counts of the
    // establishment start again from zero.
    if (m_estabelecimentos == 0) return;
    m_carga->GravaContagem(m_anoArquivo, m_chaveEstab[0], m_chaveEstab[1], m_vinculosEstab, m_estrangeirosEstab);
    m_vinculosEstab = 0;
    m_estrangeirosEstab = 0;
}

bool TAnaliseEstrutura::Execucao::estabelecimento(QByteArrayView r)
{
    using T = TArquivoKovaTipoUm;
    const TArquivo &dKova = m_a.m_tipo1[T::TipoKova];
    const char kova = r[dKova.Inicio - 1];
    if (!ehDigito(kova))
        return reporta(1922, {{Atual, QStringLiteral("2"), QString::number(dKova.Inicio), mostra(uchar(kova))}});
    if (!reportaNaoImprimivel(r, 228, 265)) return false;
    gravaContagemAnterior();

    const QByteArray chave = r.sliced(6, 16).toByteArray();
    // Right after the header this must be record 2 with the header's key. After another
    // establishment it is allowed only when that one's TipoKova byte was '1', and never with the
    // same key.
    if (m_tipoAnterior == '0' && (chave != m_chaveCabecalho || m_registros != 2)) return reportaTipos(1908);
    if (m_tipoAnterior == '1') {
        if (!m_anteriorNegativo) return reportaComKova(1909);
        if (chave == m_chaveAnterior) return reportaTipos(1910);
    }

    const TArquivo &dAno = m_a.m_tipo1[T::AnoBase];
    const QByteArrayView ano = dAno.Bytes(r);
    QString esperado;
    // When the descriptor's label differs from the base year, the field must read that label and
    // rows are staged under it. For example, with base 2007 and label 2006, a field reading 2007
    // gives 1911.
    if (dAno.Rotulo != m_anoBase) {
        m_anoArquivo = dAno.Rotulo;
        esperado = dAno.Rotulo;
    } else {
        m_anoArquivo = cp1252::decodifica(ano);
        esperado = m_anoBase;
    }
    if (primeiroNaoDigito(ano) >= 0 || cp1252::decodifica(ano) != esperado)
        return reporta(1911, {{Atual, QStringLiteral("5"), QString::number(dAno.Inicio),
                               todosImprimiveis(ano) ? cp1252::decodifica(ano) : QString()}});

    const QString inscricao = cp1252::decodificaTexto(r.sliced(6, 14));
    const QString prefixo = cp1252::decodificaTexto(r.sliced(20, 2));
    // An establishment already staged with the same year, inscription and prefix gives 1910. A
    // blank-filled record with the earlier sequence, key and type 1 is built as the previous
    // record, so the rows point to where it first appeared.
    if (const auto seq = m_carga->SequenciaEstabelecimento(m_anoArquivo, inscricao, prefixo)) {
        m_anterior = QByteArray(m_tamRegistro, ' ');
        const QByteArray s = cp1252::codifica(*seq).leftJustified(6, ' ', true);
        std::memcpy(m_anterior.data(), s.constData(), 6);
        std::memcpy(m_anterior.data() + 6, chave.constData(), 16);
        m_anterior[22] = '1';
        m_seqAnterior = *seq;
        m_chaveAnterior = chave;
        m_tipoAnterior = '1';
        return reportaTipos(1910);
    }

    // Tested after the duplicate check, so a duplicate is reported as 1910 even when this byte is
    // invalid.
    if (kova != '0' && kova != '1')
        return reporta(1912, {{Atual, QStringLiteral("2"), {}, mostra(uchar(kova))}});
    m_anteriorNegativo = kova == '1';
    m_carga->InsereEstabelecimento(r, m_anoArquivo);
    m_chaveEstab[0] = inscricao;
    m_chaveEstab[1] = prefixo;
    ++m_estabelecimentos;
    return true;
}

// A link must carry the key of the record before it, either an establishment with '0' or an
// earlier link. Right after the header, or after an establishment with '1', it is refused.
bool TAnaliseEstrutura::Execucao::vinculo(QByteArrayView r)
{
    const QByteArrayView chave = r.sliced(6, 16);
    if (m_tipoAnterior == '1') {
        if (chave != m_chaveAnterior) {
            if (m_anteriorNegativo) return reporta(1913, {{Atual, QStringLiteral("1"), {}, QStringLiteral("2")}});
            return reportaComKova(1915);
        }
        if (m_anteriorNegativo) return reportaComKova(1914);
    }
    if (m_tipoAnterior == '2' && chave != m_chaveAnterior) return reportaTipos(1916);
    if (m_tipoAnterior == '0') return reporta(1913, {{Atual, QStringLiteral("1"), {}, QStringLiteral("2")}});

    using T = TArquivoKovaTipoDois;
    // Each link whose nationality field is not "10" counts as foreign for its establishment.
    if (TextoCampo(m_a.m_tipo2[T::Nacionalidade], r) != QLatin1String("10")) ++m_estrangeirosEstab;
    // The last argument is true only in an import of a file whose year differs from the base year.
    m_carga->InsereVinculo(r, m_anoArquivo, m_importacao && m_anoArquivo != m_anoBase);
    ++m_vinculos;
    ++m_vinculosEstab;
    return true;
}

// The last establishment's counts are written before the order checks. A trailer needs an
// establishment or a link before it, an establishment with '0' needs its links first, and its key
// must match the previous record's.
bool TAnaliseEstrutura::Execucao::trailer(QByteArrayView r)
{
    using T = TArquivoKovaTipoNove;
    if (!reportaNaoImprimivel(r, 36, 280)) return false;
    gravaContagemAnterior();
    if (m_tipoAnterior == '0') return reportaTipos(1917);
    if (m_tipoAnterior == '1' && !m_anteriorNegativo) return reportaComKova(1915);
    if (r.sliced(6, 16) != m_chaveAnterior) return reportaTipos(1918);

    // A total with any non-digit counts as 0. For example, three establishments against a total of
    // 000004 give 1919, with rows for type 9, the total read and the count formatted by seis.
    const auto confere = [&](int descritor, int contado, int mensagem, const char *parte) {
        const QByteArrayView total = m_a.m_tipo9[descritor].Bytes(r);
        const qint64 valor = primeiroNaoDigito(total) >= 0 ? 0 : total.toLongLong();
        if (valor == contado) return true;
        reporta(mensagem, {{Atual, QStringLiteral("1"), {}, QStringLiteral("9")},
                           {Atual, QStringLiteral("3"), {}, todosImprimiveis(total) ? cp1252::decodifica(total) : QString()},
                           {Atual, QLatin1String(parte), {}, seis(contado)}});
        return false;
    };
    if (!confere(T::TotalTipo1, m_estabelecimentos, 1919, "6")) return false;
    if (!confere(T::TotalTipo2, m_vinculos, 1920, "7")) return false;
    m_carga->GravaPesquisa(TextoCampo(m_a.m_tipo9[T::Pesquisa], r));
    return true;
}

// Positions are counted from 1, inclusive, and stop at the end of the record; the test is
// cp1252::imprimivel, not the mostravel used for display.
bool TAnaliseEstrutura::Execucao::reportaNaoImprimivel(QByteArrayView r, int inicio, int fim)
{
    for (int p = inicio; p <= fim && p <= r.size(); ++p) {
        const uchar b = uchar(r[p - 1]);
        if (cp1252::imprimivel(b)) continue;
        return reporta(1901, {{Atual, QStringLiteral("5"), QString::number(p), mostra(b)}});
    }
    return true;
}

bool TAnaliseEstrutura::Execucao::reportaTipos(int mensagem)
{
    return reporta(mensagem, {{Anterior, QStringLiteral("1"), {}, QString(QLatin1Char(m_tipoAnterior))},
                              {Atual, QStringLiteral("1"), {}, QString(QLatin1Char(m_atual[22]))}});
}

bool TAnaliseEstrutura::Execucao::reportaComKova(int mensagem)
{
    const TArquivo &dKova = m_a.m_tipo1[TArquivoKovaTipoUm::TipoKova];
    return reporta(mensagem, {{Anterior, QStringLiteral("1"), {}, QString(QLatin1Char(m_tipoAnterior))},
                              {Anterior, QStringLiteral("2"), {}, mostra(uchar(m_anterior[dKova.Inicio - 1]))},
                              {Atual, QStringLiteral("1"), {}, QString(QLatin1Char(m_atual[22]))}});
}

// Records the message and discards what the loader holds, then writes the rows in one transaction.
// Current rows take the record count as sequence and previous rows take the stored one; the key
// appears only when present and printable, and content is cut to 20 characters. It always answers
// false, so callers return its answer to stop.
bool TAnaliseEstrutura::Execucao::reporta(int mensagem, std::initializer_list<LinhaErro> linhas)
{
    m_mensagem = mensagem;
    m_carga->Descarta();
    CriaTabelaTrabalho(m_db, QStringLiteral("Te8stru"));
    Transacao t(m_db, Transacao::Trabalho);
    for (const LinhaErro &l : linhas) {
        const bool atual = l.quem == Atual;
        const QByteArrayView registro = atual ? m_atual : QByteArrayView(m_anterior);
        const QByteArrayView chave = registro.size() >= 22 ? registro.sliced(6, 16) : QByteArrayView();
        executa(m_db,
                QStringLiteral("INSERT INTO Te8stru (AnBase, CoMsg, Sequencia, InscricaoPrefixo, TipoCampo, "
                               "PosicaoInicial, Conteudo) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {m_anoBase, QString::asprintf("%3d", mensagem), atual ? seis(m_registros) : m_seqAnterior,
                 (!chave.isEmpty() && todosImprimiveis(chave)) ? cp1252::decodifica(chave) : QString(), l.tipoCampo,
                 l.posicao, l.conteudo.left(20)});
    }
    t.commit();
    return false;
}

TAnaliseEstrutura::TAnaliseEstrutura(QSqlDatabase db) : m_db(db) {}

TAnaliseEstrutura::~TAnaliseEstrutura() = default;

// Reloads the descriptor sets for the layout chosen before the call and clears the last run's stop
// request, message and copy cause. The structure-error result is published only when the run
// returns; an exception skips it.
int TAnaliseEstrutura::AnalisarArquivo(const QString &arquivo, int anoBase, bool importacao,
                                       const QString &pastaTrabalho, Progresso &progresso, int &estabelecimentos,
                                       int &vinculos)
{
    if (!m_db.isValid()) m_db = sessao();
    const LayoutArquivo layout = m_anoAnterior ? LayoutArquivo::AnoAnterior : LayoutArquivo::Atual;
    m_tipo0.Carrega(layout);
    m_tipo1.Carrega(layout);
    m_tipo2.Carrega(layout);
    m_tipo9.Carrega(layout);
    m_interromper = false;
    m_mensagem = 0;
    m_falha = CausaAmbiente::Nenhuma;
    estabelecimentos = 0;
    vinculos = 0;
    Execucao e(*this, anoBase, importacao, progresso);
    const int r = e.roda(arquivo, pastaTrabalho, estabelecimentos, vinculos);
    PublicaResultado(m_db, kova::Resultado::ErrosEstrutura);
    return r;
}

}  // namespace kova
