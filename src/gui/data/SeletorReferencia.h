#pragma once
// What every reference-table picker shares: a tree of "code  - name" lines in
// code order, a search box that narrows it as the user types, and the choice
// by Enter or double click of a line of the choosable kind, whose first
// characters go into the receiving field of the record being edited.

#include "data/ArvoreReferencia.h"

#include <QDialog>
#include <QIcon>
#include <QTimer>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace kova {

class RegistroEdicao;

class TfmSeletorReferencia : public QDialog {
    Q_OBJECT
public:
    TfmSeletorReferencia(Seletor seletor, QWidget *parent = nullptr);

    const DescricaoSeletor &descricao() const { return m_descricao; }
    // The record that receives the chosen code (not owned).
    void defineRegistro(RegistroEdicao *registro) { m_registro = registro; }
    // The characters taken by the last choice (empty when nothing was chosen).
    QString trechoEscolhido() const { return m_trecho; }

    QTreeWidget *arvore() const { return m_tvArvore; }
    QLineEdit *pesquisa() const { return m_edPesquisa; }
    // Narrows the tree to the lines that match `texto` (empty shows all).
    void pesquisaTexto(const QString &texto);
    // Chooses the line of `item`; false (and the dialog stays open) for a group or no line.
    bool escolhe(QTreeWidgetItem *item);

protected:
    // Writes the chosen characters where this picker writes them.
    virtual void aplicaEscolha(const QString &trecho);
    void escreve(const QString &campo, const QString &trecho);
    RegistroEdicao *registro() const { return m_registro; }

    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *e) override;

private:
    void desenha(const ArvoreReferencia &arvore);
    void abreGrupo(QTreeWidgetItem *item);
    void teclaEnterNaPesquisa();

    const DescricaoSeletor &m_descricao;
    RegistroEdicao *m_registro = nullptr;
    ArvoreReferencia m_arvoreCompleta;
    QTreeWidget *m_tvArvore = nullptr;
    QLineEdit *m_edPesquisa = nullptr;
    QTimer m_atrasoPesquisa;
    QIcon m_imgGrupo, m_imgGrupoAberto, m_imgLinha;
    QString m_trecho;
};

}  // namespace kova
