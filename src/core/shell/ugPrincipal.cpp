/*
 * Builds the process-wide program facts once, refreshes the transmission paths on demand, and
 * reads or stores a few rows of the data folder through the shared query helpers. fatosPrograma
 * holds the only instance, which CriaFatosPrograma fills on first use, and SequenciaCreditos
 * matches typed letters against a word.
 */
#include "ugPrincipal.h"

#include "data/BancoDados.h"
#include "platform/Instalados.h"
#include "ugOSInfo.h"

#include <QFileInfo>
#include <utility>

namespace kova {

FatosPrograma CriaFatosPrograma()
{
    FatosPrograma f;
    const QString ano = QString::number(f.AnoBaseAtual);
    f.VersaoPrograma = ano + QStringLiteral(".4");
    f.SistemaOperacional = CodigoSistemaOperacional();
    // With AnoBaseAtual 2007 the version is "2007.4", and the helper is looked up as
    // "DuzeDav2007/DuzeDav2007", the certificate one with "CD" appended.
    const QString programa = QStringLiteral("DuzeDav") + ano + QStringLiteral("/DuzeDav") + ano;
    f.ProgramaTransmissao = LocalizaProgramaAuxiliar(programa);
    f.ProgramaTransmissaoCertificado = LocalizaProgramaAuxiliar(programa + QStringLiteral("CD"));
    return f;
}

FatosPrograma &fatosPrograma()
{
    // Built on the first call; every later call hands out and edits this same object.
    static FatosPrograma f = CriaFatosPrograma();
    return f;
}

void LocalizaProgramasTransmissao()
{
    const FatosPrograma novo = CriaFatosPrograma();
    FatosPrograma &f = fatosPrograma();
    for (auto [atual, achado] : {std::pair{&f.ProgramaTransmissao, novo.ProgramaTransmissao},
                                 std::pair{&f.ProgramaTransmissaoCertificado, novo.ProgramaTransmissaoCertificado}}) {
        // A stored path to an existing file survives a new path that names none; otherwise the new
        // path wins.
        if (QFileInfo(achado).isFile() || !QFileInfo(*atual).isFile()) *atual = achado;
    }
}

bool HaDeclaracoes(QSqlDatabase db, int anoBase)
{
    return valorUnico(db,
                      QStringLiteral("SELECT CoCgcCeiEstabelecimento FROM BD8Emp WHERE AnBase = ? OR AnBase = ? LIMIT 1"),
                      {QString::number(anoBase), QString::number(anoBase + 1)})
        .isValid();
}

bool InDicas(QSqlDatabase db)
{
    return valorUnico(db, QStringLiteral("SELECT InDicas FROM BD8Resp LIMIT 1")).toBool();
}

void GravaInDicas(QSqlDatabase db, bool valor)
{
    // BD8Resp holds the one responsible person of the data folder.
    Transacao t(db);
    // Counts first, so the single row is inserted once and updated after that. Nothing is kept
    // unless commit is reached.
    if (valorUnico(db, QStringLiteral("SELECT count(*) FROM BD8Resp")).toInt() == 0)
        executa(db, QStringLiteral("INSERT INTO BD8Resp (InDicas) VALUES (?)"), {int(valor)});
    else
        executa(db, QStringLiteral("UPDATE BD8Resp SET InDicas = ?"), {int(valor)});
    t.commit();
}

bool SequenciaCreditos::letra(QChar c)
{
    c = c.toUpper();
    // Example with the word "ABC": typing a, a, b, c gives positions 2, then 2 again (a mismatch,
    // but the letter is the word's first), then 3, then 4. That is past the size, so the count
    // returns to 1 and true is returned.
    if (m_posicao <= m_palavra.size() && c == m_palavra.at(m_posicao - 1)) {
        if (++m_posicao > m_palavra.size()) {
            m_posicao = 1;
            return true;
        }
        return false;
    }
    m_posicao = (!m_palavra.isEmpty() && c == m_palavra.at(0)) ? 2 : 1;
    return false;
}

}  // namespace kova
