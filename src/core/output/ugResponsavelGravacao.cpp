/*
 * Shared steps every writing front uses for the responsible person: the header dates of a writing,
 * the check of the stored row with its messages, and the label a finding uses for it.
 */
#include "ugResponsavelGravacao.h"

#include "data/BancoDados.h"
#include "data/Mensagens.h"
#include "entry/CriticaResponsavel.h"
#include "entry/RepositorioResponsavel.h"
#include "platform/Interlocutor.h"
#include "rules/Inscricoes.h"

namespace kova {

DatasCabecalho DatasDoCabecalho(const DatasGravacao &d, const QString &retificacaoGuardada,
                                const QString &geracaoGuardada)
{
    // Blank or whitespace-only dates keep both stored values. With a date D, a rectification gives
    // {D, D} and an ordinary writing gives {"00000000", D}.
    if (d.dataGeracao.trimmed().isEmpty()) return {retificacaoGuardada, geracaoGuardada};
    return {d.retificacao ? d.dataGeracao : QStringLiteral("00000000"), d.dataGeracao};
}

Critica ConfereResponsavelGuardado(QSqlDatabase db)
{
    RegistroCampos r = RepositorioResponsavel(db).le();
    // The row as the window shows it, and the number box as it fills it.
    FormaExibicaoResponsavel(r);
    VerificacoesResp v(r);
    const Critica c = v.Gravacao(MostraInscricaoResp(r).texto);
    // Every warning is shown, even when the check passes; the refusing code follows them only when
    // the check fails.
    for (const QString &aviso : c.avisos) MostraMensagem(aviso);
    if (!c.ok()) MostraMensagem(c.codigo);
    return c;
}

QString IdentificacaoResponsavel(QSqlDatabase db, bool tabelasTrabalho)
{
    const QString tabela = tabelasTrabalho ? QStringLiteral("Te8resp") : QStringLiteral("BD8Resp");
    QSqlQuery q = executa(db, QStringLiteral("SELECT InInscrResponsavel, CoCgcCeiResponsavel FROM ") + tabela
                                  + QStringLiteral(" ORDER BY rowid LIMIT 1"));
    const QString responsavel = QStringLiteral("responsável");
    if (!q.next()) return responsavel;
    const QString tipo = q.value(0).toString().trimmed(), numero = q.value(1).toString().trimmed();
    if (numero.isEmpty()) return responsavel;
    // Type "1" gives CNPJ, "3" gives CEI and "4" gives CPF. Any other type gets no label, but the
    // number is still formatted with the ComCpf rule.
    const QString nome = tipo == u"1" ? QStringLiteral("CNPJ ") : tipo == u"3" ? QStringLiteral("CEI ")
                         : tipo == u"4"                          ? QStringLiteral("CPF ")
                                                                 : QString();
    return responsavel + QLatin1Char(' ') + nome + FormataInscricao(numero, tipo, TiposInscricao::ComCpf);
}

}  // namespace kova
