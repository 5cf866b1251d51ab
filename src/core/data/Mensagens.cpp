/*
 * Looks up messages in the current reference tables' catalogue and shows them through mostraCaixa,
 * filling a Caixa with icon, title, text, buttons and default button, then returning the pressed
 * button as the name that nomeBotao gives it. AvisaOperacaoAberta reads an establishment's
 * open-operation marker in BD8Emp, shows the matching catalogue message next to the
 * establishment's identity, and then clears the marker.
 */
#include "Mensagens.h"

#include "BancoDados.h"
#include "entry/TravaEstabelecimento.h"
#include "platform/Interlocutor.h"
#include "rules/Inscricoes.h"
#include "rules/TabelasReferencia.h"

#include <QSqlQuery>

namespace kova {

namespace {

QString nomeBotao(int botao)
{
    // Turns the pressed button into the text callers compare against. Any value other than the
    // four buttons yields "Erro de Memoria", not an empty string.
    switch (botao) {
    case BotaoOk: return QStringLiteral("mrOk");
    case BotaoSim: return QStringLiteral("mrYes");
    case BotaoNao: return QStringLiteral("mrNo");
    case BotaoCancelar: return QStringLiteral("mrCancel");
    default: return QStringLiteral("Erro de Memoria");
    }
}

}  // namespace

// The lookup is the same one MostraMensagem makes, so an unknown code gives an empty text here and
// shows nothing.
QString TextoMensagem(const QString &codigo)
{
    const Mensagem *m = TabelasReferencia::atual().mensagem(codigo);
    return m ? m->texto : QString();
}

QString MostraMensagem(const QString &codigo, int padrao)
{
    const Mensagem *m = TabelasReferencia::atual().mensagem(codigo);
    Caixa c;
    // The box carries the trimmed code, while the lookup above uses the code as it was given.
    c.codigo = codigo.trimmed();
    if (!m) {
        c.icone = Icone::Erro;
        c.titulo = QStringLiteral("Erro");
        c.texto = QStringLiteral("Mensagem não encontrada no catálogo: ") + c.codigo;
        return nomeBotao(mostraCaixa(c));
    }
    c.texto = m->texto;
    if (m->tipo == u"CNF") {
        c.icone = Icone::Pergunta;
        c.titulo = QStringLiteral("Confirmação");
        c.botoes = BotaoSim | BotaoNao;
        // Only BotaoNao is honoured as a default; any other value of padrao, BotaoOk included,
        // falls back to Sim.
        c.padrao = padrao == BotaoNao ? BotaoNao : BotaoSim;
    } else if (m->tipo == u"WAR") {
        // Warning, information and error boxes set no buttons, so they keep whatever Caixa starts
        // with.
        c.icone = Icone::Aviso;
        c.titulo = QStringLiteral("Atenção");
    } else if (m->tipo == u"INF") {
        c.icone = Icone::Informacao;
        c.titulo = QStringLiteral("Aviso");
    } else if (m->tipo == u"ERR") {
        c.icone = Icone::Erro;
        c.titulo = QStringLiteral("Erro");
    } else {
        return {};
    }
    return nomeBotao(mostraCaixa(c));
}

QString MostraMensagemEstabelecimento(const QString &codigo, const QString &inscricao, const QString &prefixo,
                                      const QString &nome, const QString &tipo)
{
    // Only types "1" and "3" are formatted; any other type shows the number exactly as stored.
    const QString numero = (tipo == u"1" || tipo == u"3") ? FormataInscricao(inscricao, tipo) : inscricao;
    Caixa c;
    c.icone = Icone::Informacao;
    c.titulo = QStringLiteral("Aviso");
    c.codigo = codigo.trimmed();
    // A carriage return separates the establishment line (number, prefix, name) from the message
    // text.
    c.texto = numero + QStringLiteral("  - ") + prefixo + QStringLiteral("  - ") + nome + QStringLiteral("   \r")
              + TextoMensagem(codigo);
    return nomeBotao(mostraCaixa(c));
}

bool ConfirmaInterrupcao()
{
    Caixa c;
    c.icone = Icone::Informacao;
    c.titulo = QStringLiteral("Confirmação");
    c.texto = QStringLiteral("Deseja interromper?");
    c.botoes = BotaoSim | BotaoNao;
    c.padrao = BotaoSim;
    // Any result other than Sim counts as No.
    return mostraCaixa(c) == BotaoSim;
}

void AvisaOperacaoAberta(const QString &anoBase, const QString &inscricao, const QString &prefixo)
{
    QSqlDatabase db = sessao();
    QSqlQuery q = executa(db,
                          QStringLiteral("SELECT InOpcaoAberta, NoRazaoEstabelecimento, InInscrEstabelecimento, "
                                         "CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento FROM BD8Emp "
                                         "WHERE AnBase = ? AND CoCgcCeiEstabelecimento = ? "
                                         "AND NuPrefixoEstabelecimento = ?"),
                          {anoBase, inscricao, prefixo});
    // With no row for the establishment, nothing is shown and nothing is cleared.
    if (!q.next()) return;
    const QString marcador = q.value(0).toString();
    // An empty marker means no operation was left open, so the UPDATE is skipped as well.
    if (marcador.isEmpty()) return;
    // The marker of an establishment another desk holds is that desk's work
    // in progress, not an interrupted operation.
    if (EstacaoComTrava(db, {anoBase, inscricao, prefixo})) return;
    // A marker outside these five keys gives an empty code: no box is shown, but the marker is
    // still cleared below.
    static const QHash<QString, QString> kCodigos = {
        {QStringLiteral("0"), QStringLiteral("0500")}, {QStringLiteral("1"), QStringLiteral("0501")},
        {QStringLiteral("3"), QStringLiteral("0502")}, {QStringLiteral("4"), QStringLiteral("0503")},
        {QStringLiteral("5"), QStringLiteral("0504")},
    };
    const QString codigo = kCodigos.value(marcador);
    // Every column is read before finish() releases the result set.
    const QString nome = q.value(1).toString(), tipo = q.value(2).toString();
    const QString numero = q.value(3).toString(), pref = q.value(4).toString();
    // The result is released before the box and the UPDATE run on the same session.
    q.finish();
    if (!codigo.isEmpty()) MostraMensagemEstabelecimento(codigo, numero, pref, nome, tipo);
    // The clear runs after the box, whatever button was pressed, so the next call finds an empty
    // marker and the notice appears only once.
    executa(db,
            QStringLiteral("UPDATE BD8Emp SET InOpcaoAberta = '' WHERE AnBase = ? AND CoCgcCeiEstabelecimento = ? "
                           "AND NuPrefixoEstabelecimento = ?"),
            {anoBase, inscricao, prefixo});
}

}  // namespace kova
