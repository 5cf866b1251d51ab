#pragma once
// The transmission window "Transmissão via Internet": the declaration files of
// drive C: (the Transmite folder) or of the diskette in A:, their receipts, the
// hand-off of one file to the transmission program and, in its second mode
// ("Imprimir Protocolo de Transmissão"), the printing of a delivery protocol.

#include "output/ugTransmissao.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace kova {

class TfmTransmite : public QDialog {
    Q_OBJECT
public:
    // `impressaoProtocolo`: the protocol-printing mode ("&Imprime" instead of "&Transmitir").
    explicit TfmTransmite(bool impressaoProtocolo, QWidget *parent = nullptr);

    QTreeWidget *lista() const { return m_lista; }
    QPushButton *bbTransmitir() const { return m_bbTransmitir; }
    QPushButton *bbImprime() const { return m_bbImprime; }
    // The full path of a listed row.
    QString caminho(int linha) const;

    // Fills the list from the current source; the source returns to the folder.
    void ListaDeclaracoes();
    void bbAClick();
    void bbCClick();
    void bbTransmitirClick();
    void bbImprimeClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void AddColumns();
    void selecaoMudou();
    void esvazia();
    int linhaAtual() const;

    bool m_protocolo;
    bool m_disquete = false;   // current source: the diskette in A: (else the Transmite folder)
    bool m_primeiraVez = true;
    QTreeWidget *m_lista;
    QPushButton *m_bbA, *m_bbC, *m_bbTransmitir, *m_bbImprime, *m_bbCancelar;
    QList<DeclaracaoListada> m_declaracoes;   // parallel to the rows
};

}  // namespace kova
