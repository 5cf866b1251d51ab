#include "EstadoConsulta.h"

#include "reports/udmRaveRelatorios.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace kova {

JanelaConsulta::JanelaConsulta(EstadoConsulta &estado, const QString &titulo, QWidget *parent)
    : QDialog(parent), m_estado(estado)
{
    setWindowTitle(titulo);
    setModal(true);
}

int JanelaConsulta::executa()
{
    int r = 0;
    do {
        m_voltou = false;
        r = exec();
    } while (m_voltou && !m_estado.fechar);
    return r;
}

void JanelaConsulta::abre(JanelaConsulta &proxima)
{
    // At this window's place (its client area: a frame position would put
    // each window a title bar lower or higher than the one before).
    proxima.setGeometry(QRect(geometry().topLeft(), proxima.size()));
    // Hiding a dialog ends its modal loop: executa() runs it again once this
    // window is shown back.
    hide();
    proxima.executa();
    if (m_estado.fechar) {
        // A hidden dialog ignores reject(): its modal loop would stay open
        // underneath. Shown off the screen for a moment, it closes as any other.
        setAttribute(Qt::WA_DontShowOnScreen, true);
        show();
        reject();
        setAttribute(Qt::WA_DontShowOnScreen, false);
        return;
    }
    m_voltou = true;
    show();
}

QPushButton *JanelaConsulta::botao(const QString &texto, const char *nome)
{
    auto *b = new QPushButton(texto, this);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    return b;
}

void JanelaConsulta::fecharTudo()
{
    m_estado.fechar = true;
    reject();
}

void JanelaConsulta::keyPressEvent(QKeyEvent *e)
{
    // Enter moves to the next control, as Tab does.
    if (e->modifiers() == Qt::NoModifier && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        if (auto *b = qobject_cast<QPushButton *>(focusWidget())) {
            b->click();
            return;
        }
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

FormularioConsulta::FormularioConsulta(QWidget *pai, QGridLayout *grade, int colunas)
    : m_pai(pai), m_grade(grade), m_colunas(colunas)
{
    // The fields share the width; the labels take what they need.
    for (int c = 0; c < colunas; ++c) m_grade->setColumnStretch(c * 2 + 1, 1);
}

QLineEdit *FormularioConsulta::campo(const QString &rotulo, const char *nome, int largura)
{
    if (m_coluna + largura > m_colunas) quebraLinha();
    auto *l = new QLabel(rotulo, m_pai);
    auto *e = new QLineEdit(m_pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    l->setBuddy(e);
    m_grade->addWidget(l, m_linha, m_coluna * 2);
    m_grade->addWidget(e, m_linha, m_coluna * 2 + 1, 1, largura * 2 - 1);
    m_coluna += largura;
    return e;
}

void FormularioConsulta::quebraLinha()
{
    if (m_coluna == 0) return;
    ++m_linha;
    m_coluna = 0;
}

TextoMostrado Simples(const char *campo)
{
    return [campo](const QSqlRecord &r) { return CampoConsulta(r, campo); };
}

TextoMostrado Exibido(const char *campo)
{
    return [campo](const QSqlRecord &r) { return ExibicaoCampos().exibe(QLatin1String(campo), CampoConsulta(r, campo)); };
}

TextoMostrado SimNao(const char *campo)
{
    return [campo](const QSqlRecord &r) {
        const QString v = CampoConsulta(r, campo);
        return v == u"1" ? QStringLiteral("Sim") : v == u"2" ? QStringLiteral("Não") : v;
    };
}

void AdicionaCampos(FormularioConsulta &f, const QList<DefinicaoCampo> &definicoes, QList<CampoMostrado> &campos)
{
    for (const DefinicaoCampo &d : definicoes) campos.append({f.campo(QString::fromUtf8(d.rotulo), d.nome, d.largura), d.texto});
}

void MostraTexto(QLineEdit *campo, const QString &texto)
{
    campo->setText(texto);
    campo->setCursorPosition(0);
    // Frame and inner margins of the edit besides the text itself; a long text
    // (a name of 52 characters) still fits the window, whose width is bounded.
    const int largura = campo->fontMetrics().horizontalAdvance(texto) + 16;
    campo->setMinimumWidth(std::min(std::max(campo->minimumWidth(), largura), 360));
}

void MostraCampos(const QList<CampoMostrado> &campos, const QSqlRecord &r)
{
    for (const CampoMostrado &c : campos) MostraTexto(c.controle, c.texto(r));
}

}  // namespace kova
