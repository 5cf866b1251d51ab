#include "ugExcecao.h"

#include "data/ErroBanco.h"
#include "data/FalhaAmbiente.h"
#include "platform/Interlocutor.h"

#include <QCoreApplication>
#include <sqlite3.h>

namespace kova {

namespace {

const QString kRodape = QStringLiteral(
    "\n\r\n\rErro não previsto.\n\rContatar a RAROZAR comunicando todos os itens da mensagem.");

// The driver's text for an error code. The driver keeps the error class in the
// low byte of its extended codes (the detail above it), so that byte is the category.
QString textoCodigo(int codigo)
{
    return QString::fromUtf8(sqlite3_errstr(codigo));
}

QString textoErroBanco(const ErroBanco &e, bool focoEmListaPesquisa)
{
    const auto &r = e.registros();
    const int codigo = r.empty() ? 0 : r.back().codigo;
    if (codigo == 10756 && focoEmListaPesquisa) return {};
    QString t = QStringLiteral("Erro BDE ") + QString::asprintf("%6d : $%.4x", codigo, codigo) + QStringLiteral("\r\n")
                + textoCodigo(codigo & 0xff) + QStringLiteral("\r\n")
                + (r.empty() || r.back().texto.isEmpty() ? textoCodigo(codigo) : r.back().texto);
    if (r.size() > 1 && r[r.size() - 2].codigo != codigo)
        t += QStringLiteral("\r\n") + (r[r.size() - 2].texto.isEmpty() ? textoCodigo(r[r.size() - 2].codigo)
                                                                       : r[r.size() - 2].texto);
    return t + kRodape;
}

}  // namespace

QString TextoExcecao(std::exception_ptr e, bool focoEmListaPesquisa)
{
    // A full disk, a folder without permission or data held by another process
    // is told by its cause, not as an unforeseen error.
    if (const QString ambiente = TextoFalhaAmbiente(e); !ambiente.isEmpty()) return ambiente;
    try {
        std::rethrow_exception(e);
    } catch (const ErroBanco &b) {
        return textoErroBanco(b, focoEmListaPesquisa);
    } catch (const ErroDataBase &d) {
        return QStringLiteral("Erro DataBase.\n\r\n\r") + d.mensagem() + kRodape;
    } catch (const std::exception &x) {
        return QStringLiteral("Erro fatal.\n\r\n\r") + QString::fromUtf8(x.what()) + kRodape;
    } catch (...) {
        return QStringLiteral("Erro fatal.\n\r\n\r") + QStringLiteral("Exceção desconhecida") + kRodape;
    }
}

bool BipeExcecao(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const ErroBanco &) {
        return true;
    } catch (const ErroDataBase &) {
        return true;
    } catch (...) {
        return false;
    }
}

void TrataExcecao(std::exception_ptr e, bool focoEmListaPesquisa)
{
    const QString texto = TextoExcecao(e, focoEmListaPesquisa);
    if (!texto.isEmpty())
        mostraCaixa({Icone::Erro, QStringLiteral("Erro"), texto, BotaoOk, BotaoOk, {}, BipeExcecao(e)});
    if (QCoreApplication::instance()) QCoreApplication::exit(1);
}

}  // namespace kova
