#pragma once
// What the maintenance wizards share: their state (the establishment chosen,
// the links ticked), the page that chooses the establishment, the line that
// shows it, and the check list of its links with the key of every line.

#include "wizard/PaginaAssistente.h"

#include "data/Listas.h"
#include "entry/RepositorioVinculo.h"
#include "utilities/ugManutencao.h"

#include <QLabel>
#include <QPushButton>

class QComboBox;

namespace kova {

struct EstadoManutencao : EstadoAssistente {
    ChaveEstabelecimento chave;
    QString tipo;                    // InInscrEstabelecimento of the chosen row
    QString descricao;               // its line in the list: number, prefix, name
    QList<ChaveVinculo> escolhidos;  // ticked links, in list order
    bool concluido = false;          // the operation ran
};

// The first wizard page is shown here; the next ones open over it.
void PosicionaAssistente(QWidget *pagina);

// A page with the explanation of a wizard.
class PaginaExplicacao : public PaginaAssistente {
    Q_OBJECT
public:
    PaginaExplicacao(EstadoManutencao &estado, const char *figura, const QString &texto, QWidget *parent = nullptr);
};

// "Informações do Ano-Base " and the drop-down of the base year's
// establishments; "Avançar" checks the choice (ConfereOrigem) and opens the next page.
class PaginaEstabelecimento : public PaginaAssistente {
    Q_OBJECT
public:
    PaginaEstabelecimento(EstadoManutencao &estado, const char *figura, QChar filtro, OperacaoManutencao operacao,
                          QWidget *parent = nullptr);
    QComboBox *caixa() const { return m_caixa; }
    // The page that follows (set by the wizard).
    std::function<void()> proxima;

protected:
    void showEvent(QShowEvent *e) override;
    void avancar() override;

private:
    EstadoManutencao &m_estado;
    QComboBox *m_caixa;
    QChar m_filtro;
    OperacaoManutencao m_operacao;
    QList<LinhaEstabelecimentoLista> m_linhas;
    bool m_preenchida = false;
};

// A label that shows the chosen establishment.
QLabel *RotuloEstabelecimento(PaginaAssistente *pagina, const EstadoManutencao &estado);

// The check list of an establishment's links, with the key of every line.
class ListaVinculosMarcavel : public ListaMarcavel {
    Q_OBJECT
public:
    explicit ListaVinculosMarcavel(QWidget *parent = nullptr) : ListaMarcavel(parent) {}
    // ordem "0" by PIS, otherwise by name.
    void carrega(const ChaveEstabelecimento &chave, const QString &ordem);
    QList<ChaveVinculo> chavesMarcadas(const ChaveEstabelecimento &chave) const;
    // "Avançar" of the page: nothing ticked shows "1310" and gives false;
    // otherwise the ticked links go to the state.
    bool escolhe(EstadoManutencao &estado);

private:
    QList<LinhaVinculoLista> m_linhas;
};

}  // namespace kova
