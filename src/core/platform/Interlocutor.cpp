/*
 * Routes message boxes and password requests to the installed Interlocutor, or to a default one
 * that writes to standard error. gAtual does not own what it points to, so an installed
 * interlocutor must outlive its installation or be removed with defineInterlocutor(nullptr).
 */
#include "Interlocutor.h"

#include <cstdio>

namespace kova {

namespace {

class InterlocutorPadrao final : public Interlocutor {
public:
    int mostra(const Caixa &c) override
    {
        // A line break of a box text is a carriage return, which on a terminal would overwrite the line.
        QString texto = c.texto;
        texto.replace(QChar(13), QChar(10));
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(c.titulo), qUtf8Printable(texto));
        // Answers the default button without waiting, so confirma with BotaoNao as default answers
        // false.
        return c.padrao;
    }
};

InterlocutorPadrao gPadrao;
Interlocutor *gAtual = nullptr;

}  // namespace

Interlocutor &interlocutor() { return gAtual ? *gAtual : gPadrao; }
void defineInterlocutor(Interlocutor *i) { gAtual = i; }
Interlocutor *interlocutorDefinido() { return gAtual; }

int mostraCaixa(const Caixa &c) { return interlocutor().mostra(c); }

void avisa(const QString &texto, const QString &titulo)
{
    mostraCaixa({Icone::Aviso, titulo, texto, BotaoOk, BotaoOk, {}, false});
}

void informa(const QString &texto, const QString &titulo)
{
    mostraCaixa({Icone::Informacao, titulo, texto, BotaoOk, BotaoOk, {}, false});
}

void erro(const QString &texto, const QString &titulo)
{
    mostraCaixa({Icone::Erro, titulo, texto, BotaoOk, BotaoOk, {}, false});
}

QString pedeSenha(const QString &texto) { return interlocutor().pedeSenha(texto); }

bool confirma(const QString &texto, const QString &titulo, int padrao)
{
    // Only BotaoSim counts as yes; any other button answers false.
    return mostraCaixa({Icone::Pergunta, titulo, texto, BotaoSim | BotaoNao, padrao, {}, false}) == BotaoSim;
}

}  // namespace kova
