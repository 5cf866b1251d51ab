#pragma once
// What the five windows of the consultation of a written file share: the
// staged rows (read once, never written), the current establishment and
// link, the request to close the whole chain, and a read-only form builder.

#include "output/ugConsultaArquivo.h"

#include <QDialog>
#include <QList>
#include <QSqlRecord>
#include <functional>

class QGridLayout;
class QLineEdit;
class QPushButton;

namespace kova {

struct EstadoConsulta {
    QSqlRecord responsavel;
    QList<QSqlRecord> estabelecimentos;
    int estabelecimento = 0;          // current row of `estabelecimentos`
    QList<qint64> vinculos;           // keys of the current establishment's staged links, in the chosen order
    int vinculo = 0;
    bool fechar = false;              // "&Fechar": every window of the chain closes
};

// A window of the chain: "&Voltar" returns to the previous window, "&Fechar"
// closes them all; Enter moves to the next control.
class JanelaConsulta : public QDialog {
    Q_OBJECT
public:
    JanelaConsulta(EstadoConsulta &estado, const QString &titulo, QWidget *parent);
    EstadoConsulta &estado() const { return m_estado; }
    // Shows the window modally until its own "&Voltar" or the chain's
    // "&Fechar" closes it; the window is back after the next one it opened.
    int executa();

protected:
    // Hides this window while `proxima` is shown modally; closes this one too
    // when the chain was closed there.
    void abre(JanelaConsulta &proxima);
    QPushButton *botao(const QString &texto, const char *nome);
    void fecharTudo();
    void keyPressEvent(QKeyEvent *e) override;

private:
    EstadoConsulta &m_estado;
    bool m_voltou = false;   // hidden for the next window, and shown again
};

// Read-only labelled fields laid in a grid, `colunas` fields a row.
class FormularioConsulta {
public:
    FormularioConsulta(QWidget *pai, QGridLayout *grade, int colunas = 2);
    // A field named `nome` (object name) with its label; `largura` grid cells.
    QLineEdit *campo(const QString &rotulo, const char *nome, int largura = 1);
    void quebraLinha();

private:
    QWidget *m_pai;
    QGridLayout *m_grade;
    int m_colunas, m_linha = 0, m_coluna = 0;
};

// How a shown field's text is made from the record.
using TextoMostrado = std::function<QString(const QSqlRecord &)>;
TextoMostrado Simples(const char *campo);   // as stored, trimmed
TextoMostrado Exibido(const char *campo);   // through the display rules of the reports
TextoMostrado SimNao(const char *campo);    // "1" Sim, "2" Não

struct DefinicaoCampo {
    const char *rotulo;
    const char *nome;
    int largura;
    TextoMostrado texto;
};
struct CampoMostrado {
    QLineEdit *controle;
    TextoMostrado texto;
};
// Lays the fields `definicoes` on `f` and remembers them in `campos`.
void AdicionaCampos(FormularioConsulta &f, const QList<DefinicaoCampo> &definicoes, QList<CampoMostrado> &campos);
void MostraCampos(const QList<CampoMostrado> &campos, const QSqlRecord &r);
// Shows `texto` in a read-only field from its start, the field wide enough
// for it (a registration number, a telephone, an e-mail read whole).
void MostraTexto(QLineEdit *campo, const QString &texto);

}  // namespace kova
