#include "InterlocutorTerminal.h"

#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace kova {

InterlocutorTerminal::InterlocutorTerminal() : m_interativo(isatty(STDIN_FILENO) != 0) { defineInterlocutor(this); }

InterlocutorTerminal::~InterlocutorTerminal() { defineInterlocutor(nullptr); }

int InterlocutorTerminal::mostra(const Caixa &c)
{
    QString texto = c.texto;
    texto.replace(QChar(13), QChar(10)).replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    std::fprintf(stderr, "%s\n", qUtf8Printable(c.titulo + QStringLiteral(": ") + texto));
    const bool simNao = (c.botoes & BotaoSim) && (c.botoes & BotaoNao);
    const bool okCancelar = (c.botoes & BotaoOk) && (c.botoes & BotaoCancelar);
    if (!simNao && !okCancelar) return c.padrao;
    if (!m_interativo) return okCancelar ? int(BotaoCancelar) : c.padrao;
    std::fprintf(stderr, "%s", simNao ? "[s/n] " : "[Enter = OK, c = Cancelar] ");
    QTextStream in(stdin);
    const QString r = in.readLine().trimmed().toLower();
    if (simNao) return r.startsWith(QLatin1Char('s')) ? BotaoSim : r.startsWith(QLatin1Char('n')) ? BotaoNao : c.padrao;
    return r.startsWith(QLatin1Char('c')) ? BotaoCancelar : BotaoOk;
}

}  // namespace kova
