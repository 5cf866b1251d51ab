/*
 * Builds the satisfaction survey window: 22 two-digit fields laid out from tables on two tabs,
 * above a legend of the grading scale, with Ok and Cancelar on the side. The answers live in one
 * string, m_respostas, with one code per question at index question minus one. Each show reloads
 * that string from the session and turns each code back into a grade for its field. Leaving a
 * field checks and codes its grade into the string, and Ok writes the whole string back. A key
 * filter makes Enter, the arrows and the page keys move between controls instead of reaching them.
 */
#include "ufmPesq.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "entry/Contextos.h"
#include "platform/Interlocutor.h"
#include "utilities/ugPesquisa.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kova {

namespace {

// Label text and tooltip of one question; its place in kQuestoes is its number minus one.
struct Questao {
    const char *rotulo;
    const char *dica;
};

// The 22 questions in order: 1 to 11 on the page "Atendimento", 12 to 22 on "PLKova".
const Questao kQuestoes[kQuestoesPesquisa] = {
    {"Presteza", "É esperado que uma resposta não ultrapasse o prazo fornecido pelo VOPRAX."},
    {"Cordialidade", "Avaliar o quanto o funcionário do VOPRAX foi solícito em atender o seu chamado."},
    {"Conclusividade", "O atendimento prestado levou-o a solução definitiva do seu chamado."},
    {"Conhecimento do serviço", "Avaliar o quanto o funcionário domina os assuntos relativos ao serviço. "},
    {"Confiabilidade nas informações prestadas", "Avaliar o quanto são precisas as informações prestadas."},
    {"Comunicação", "O quanto é clara e objetiva a comunicação do funcionário do VOPRAX."},
    {"Assessoramento Técnico", "Esclarecimento de dúvidas técnicas."},
    {"Acesso ao atendimento do VOPRAX", "Facilidade de contato."},
    {"Respostas sobre preenchimento da KOVA",
     "Esclarecimento sobre as informações solicitadas  referentes ao empregador e a cada empregado."},
    {"Respostas sobre instalação do PLKOVA", "Esclarecimentos específicos sobre a instalação do produto."},
    {"Respostas sobre o uso do PLKOVA", "Esclarecimentos específicos sobre a utilização do produto."},
    {"Clareza das mensagens de erro",
     "Ajudam você a identificar o problema ocorrido, de tal forma que possa fazer a correção devida."},
    {"Documentação de orientação no uso do sistema",
     "As explicações de ajuda são claras para oferecer um eficaz entendimento do contexto."},
    {"Facilidade na utilização", "Os comandos são de rápida assimilação."},
    {"Correção dos comandos do sistema", "Grau de confiança de que os comandos são executados corretamente'."},
    {"Providências para correção de erros",
     "Facilidade que você dispõe para resolver sozinho os problemas que surgem durante o uso do sistema."},
    {"Quantidade de opções disponíveis",
     "Avaliação do quanto esta quantidade e casos especiais prejudicam a sua compreensão e uso do sistema."},
    {"Tempo de resposta", "Rapidez na operação do sistema."},
    {"Adequação às necessidades do serviço", "O produto cumpre a finalidade de facilitar a declaração da KOVA."},
    {"Evolução do sistema corresponde à realidade",
     "As modificações introduzidas no produto estão alinhadas com a tecnologia disponível no mercado."},
    {"Entradas do sistema",
     "Telas para a captação de dados, importação de arquivos e restauração de cópias de segurança."},
    {"Saídas do sistema", "Relatórios, arquivos, mensagens e ajuda do sistema."},
};

// Pages: name, first question of the left column, first of the right one, last question.
struct Pagina {
    const char *nome;
    const char *titulo;
    int primeira, direita, ultima;
};
// The numbers must cover 1 to kQuestoesPesquisa with no gap, since the constructor creates a field
// R<n> only for the numbers listed here and abre looks up every one of them.
const Pagina kPaginas[] = {
    {"tsAtendimento", "Atendimento", 1, 7, 11},
    {"tsPLKova", "PLKova", 12, 18, 22},
};

// The scale: text and value as displayed.
const std::pair<const char *, const char *> kRegua[] = {
    {"Insatisfatório", "1 - 2"}, {"Fraco", "3 - 4"}, {"Regular", "5 - 6"}, {"Bom", "7 - 8"},
    {"Muito Bom", "9 "},         {"Excelente", "10"}, {"Não se aplica", "77"},
};

// Property holding a field's question number, so saiResposta knows which place in m_respostas to
// write.
const char *const kTag = "tag";

}  // namespace

// The answer string starts blank here and is replaced from the session each time the window is
// shown.
TfmPesq::TfmPesq(QWidget *parent) : JanelaEntrada(parent), m_respostas(RespostasEmBranco())
{
    setObjectName(QStringLiteral("fmPesq"));
    setWindowTitle(QStringLiteral("Pesquisa de Satisfação"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *principal = new QHBoxLayout(this);
    auto *esquerda = new QVBoxLayout;
    principal->addLayout(esquerda, 1);

    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("pcPesquisa"));
    esquerda->addWidget(m_paginas);
    for (const Pagina &pg : kPaginas) {
        auto *w = new QWidget(m_paginas);
        w->setObjectName(QLatin1String(pg.nome));
        auto *grade = new QGridLayout(w);
        // Worked example on Atendimento (1, 7, 11): question 3 is below 7, so it goes to the left
        // column 0 at row 3 - 1 = 2; question 9 goes to the right column 2 at row 9 - 7 = 2. The
        // field sits one column right of its label.
        for (int n = pg.primeira; n <= pg.ultima; ++n) {
            const bool direita = n >= pg.direita;
            const int linha = n - (direita ? pg.direita : pg.primeira);
            const int coluna = direita ? 2 : 0;
            auto *rotulo = new QLabel(QString::fromUtf8(kQuestoes[n - 1].rotulo), w);
            rotulo->setToolTip(QString::fromUtf8(kQuestoes[n - 1].dica));
            auto *campo = new EditCampo(QStringLiteral("R%1").arg(n), 2, w);
            // Only R1's mask shows '_' for blank places; every other field shows spaces.
            campo->defineMascara(n == 1 ? QStringLiteral("99;_") : QStringLiteral("99; "));
            campo->setProperty(kTag, n);
            campo->setFixedWidth(campo->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
            rotulo->setBuddy(campo);
            grade->addWidget(rotulo, linha, coluna);
            grade->addWidget(campo, linha, coluna + 1);
            // Every field is checked as focus leaves it, not when Ok is pressed.
            aoSair(campo, [this, campo] { saiResposta(campo); });
        }
        // Only the PLKova page matches. The thanks go at row 22 - 18 + 2 = 6 across columns 2 and
        // 3, one row below the last right-hand question, which sits at row 4.
        if (pg.direita == 18) {
            auto *obrigado = new QLabel(QStringLiteral("Obrigado pela Contribuição."), w);
            obrigado->setObjectName(QStringLiteral("lbObrigado"));
            grade->addWidget(obrigado, pg.ultima - pg.direita + 2, 2, 1, 2);
        }
        grade->setColumnStretch(0, 1);
        grade->setColumnStretch(2, 1);
        // An empty stretching row under the grid keeps the rows packed at the top of the page.
        grade->setRowStretch(grade->rowCount(), 1);
        m_paginas->addTab(w, QLatin1String(pg.titulo));
    }

    auto *regua = new QGroupBox(QStringLiteral("Nível de Satisfação"), this);
    regua->setObjectName(QStringLiteral("gbRegua"));
    auto *lr = new QGridLayout(regua);
    int coluna = 0;
    for (const auto &[texto, valor] : kRegua) {
        lr->addWidget(new QLabel(QString::fromUtf8(texto), regua), 0, coluna, Qt::AlignCenter);
        lr->addWidget(new QLabel(QString::fromUtf8(valor), regua), 1, coluna, Qt::AlignCenter);
        ++coluna;
    }
    esquerda->addWidget(regua);

    auto *lateral = new QVBoxLayout;
    auto *bOk = new QPushButton(QStringLiteral("&Ok"), this);
    bOk->setObjectName(QStringLiteral("bbOk"));
    auto *bCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bCancelar->setObjectName(QStringLiteral("bbCancelar"));
    // No default button: Enter moves to the next control.
    bOk->setAutoDefault(false);
    bCancelar->setAutoDefault(false);
    lateral->addWidget(bOk);
    lateral->addWidget(bCancelar);
    lateral->addStretch();
    principal->addLayout(lateral);
    connect(bOk, &QPushButton::clicked, this, &TfmPesq::ok);
    connect(bCancelar, &QPushButton::clicked, this, &QDialog::reject);

    controlaPaginas(m_paginas);
    instalaFiltros();
}

void TfmPesq::showEvent(QShowEvent *e)
{
    JanelaEntrada::showEvent(e);
    // Runs on every show, so reopening the window reloads the stored answers and drops any edits
    // that were left without Ok.
    abre();
}

void TfmPesq::abre()
{
    m_paginas->setCurrentIndex(0);
    m_respostas = LeRespostasPesquisa(sessao());
    for (int n = 1; n <= kQuestoesPesquisa; ++n) {
        EditCampo *c = edit(QStringLiteral("R%1").arg(n));
        c->setEnabled(true);
        // GradeResposta turns the stored code at index n - 1 into the grade shown in field R<n>.
        c->defineValor(GradeResposta(m_respostas.at(n - 1)));
    }
    m_paginas->setCurrentIndex(0);
    edit(QStringLiteral("R1"))->setFocus(Qt::OtherFocusReason);
}

void TfmPesq::saiResposta(EditCampo *campo)
{
    // Leaving towards "Cancelar" stores nothing, so nothing is checked.
    if (focoEm({"bbCancelar"})) return;
    // The typed value is brought to two places by AjustaZeros before it is coded, and the field
    // shows the adjusted value.
    campo->defineValor(AjustaZeros(campo->valor(), 2));
    const auto codigo = CodigoResposta(campo->valor());
    // An empty result means the value is not on the scale: the user is told, PermiteTrocaPagina is
    // cleared and focus goes back to the field, while m_respostas keeps its previous code.
    if (!codigo) {
        informa(QStringLiteral("Valor Inválido. Consulte régua de valores."));
        PermiteTrocaPagina = false;
        foca(campo->objectName());
        return;
    }
    const int tag = campo->property(kTag).toInt();
    m_respostas[tag - 1] = *codigo;
    // Question 11 is the last one on Atendimento, so focus moves on to the first question of the
    // PLKova page.
    if (tag == 11) foca(QStringLiteral("R12"));
}

void TfmPesq::ok()
{
    // Writes all 22 codes, including those the user never touched, which are as loaded or blank.
    GravaRespostasPesquisa(sessao(), m_respostas);
    accept();
}

bool TfmPesq::eventFilter(QObject *objeto, QEvent *evento)
{
    // Keys are read before the controls: Enter, Page Down and Down move on,
    // Page Up and Up move back; Enter never presses a button.
    if (evento->type() == QEvent::KeyPress && objeto->isWidgetType()) {
        // Returning true consumes the key, so neither the focused field nor a button ever sees
        // these keys; other keys fall through to the base filter.
        switch (static_cast<QKeyEvent *>(evento)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_PageDown:
        case Qt::Key_Down:
            focusNextPrevChild(true);
            return true;
        case Qt::Key_PageUp:
        case Qt::Key_Up:
            focusNextPrevChild(false);
            return true;
        default:
            break;
        }
    }
    return JanelaEntrada::eventFilter(objeto, evento);
}

}  // namespace kova
