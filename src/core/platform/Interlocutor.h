#pragma once
// The one seam through which every message reaches the user. The desktop
// installs a QMessageBox-based interlocutor, the command line one that prints,
// and the tests a scripted one that records each box and answers from a list.

#include <QString>

namespace kova {

enum class Icone { Erro, Aviso, Informacao, Pergunta, Nenhum };

enum Botao : int {
    BotaoNenhum = 0,
    BotaoOk = 1,
    BotaoSim = 2,
    BotaoNao = 4,
    BotaoCancelar = 8,
};

struct Caixa {
    Icone icone = Icone::Informacao;
    QString titulo;
    QString texto;
    int botoes = BotaoOk;
    int padrao = BotaoOk;    // button that Enter presses
    QString codigo;          // message number of the catalogue, when the text came from it
    bool bipe = false;       // sound the warning beep before showing
};

class Interlocutor {
public:
    virtual ~Interlocutor() = default;
    // Shows the box and returns the button pressed.
    virtual int mostra(const Caixa &caixa) = 0;
    // Asks for a secret (the database server's password) without showing it
    // as it is typed; an empty answer gives up. The default asks nothing.
    virtual QString pedeSenha(const QString &texto) { Q_UNUSED(texto); return {}; }
};

// The current interlocutor; never null (the default one answers with the
// default button and writes the text to standard error).
Interlocutor &interlocutor();
// Installs `i` (not owned; nullptr restores the default).
void defineInterlocutor(Interlocutor *i);

// Shorthands through the seam.
int mostraCaixa(const Caixa &c);
void avisa(const QString &texto, const QString &titulo = QStringLiteral("Atenção"));
void informa(const QString &texto, const QString &titulo = QStringLiteral("Aviso"));
void erro(const QString &texto, const QString &titulo = QStringLiteral("Erro"));
QString pedeSenha(const QString &texto);
bool confirma(const QString &texto, const QString &titulo = QStringLiteral("Confirmação"),
              int padrao = BotaoSim);

}  // namespace kova
