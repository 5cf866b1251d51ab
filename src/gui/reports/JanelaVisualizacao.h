#pragma once
// The preview window "Visualização do Relatório": pages are laid out one at a
// time and kept compressed in a temporary file, so that the first page shows
// at once and memory stays flat whatever the size; the status line tells
// "Gerando página %p" while the rest is made, and "&Cancelar" stops it. From
// it the report is printed ("Imprimindo página %p", when there is a printer)
// or saved as PDF or text, each again page by page and cancellable.

#include "reports/DocumentoRelatorio.h"
#include "DesenhoRelatorio.h"

#include <QDialog>
#include <QList>
#include <QTemporaryFile>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace kova {

class JanelaVisualizacao : public QDialog {
    Q_OBJECT
public:
    JanelaVisualizacao(relatorio::Fonte &fonte, bool podeImprimir, QWidget *parent = nullptr);
    ~JanelaVisualizacao() override;

    // The file a save goes to (empty: none); a file dialog unless replaced (tests).
    std::function<QString(relatorio::FormatoArquivo)> escolheArquivo;
    // Prints (the desktop's print dialog); replaced by tests.
    std::function<bool(relatorio::Fonte &)> imprime;

    int paginasGeradas() const { return int(m_paginas.size()); }
    bool completa() const { return m_total > 0; }
    int paginaAtual() const { return m_atual; }
    QString status() const;
    // Lays out the pages (runs when the window is shown); answers at once when under way.
    void gera();
    void mostraPagina(int numero);
    // Saves the report as `formato`; false when cancelled or failed.
    bool salva(relatorio::FormatoArquivo formato);
    // Stops what runs (the generation, a save or a print).
    void cancela() { m_cancelar = true; }

    // "&Cancelar": stops what runs; when nothing runs, closes.
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    QByteArray pagina(int numero) const;
    void atualiza();
    bool corre(const QString &texto, int pagina);   // status and events; false when cancelled

    relatorio::Fonte &m_fonte;
    QTemporaryFile m_arquivo;
    QList<QPair<qint64, qint64>> m_paginas;   // offset and size in the file, by page
    int m_atual = 0;
    int m_total = 0;          // known once generation is complete
    bool m_gerando = false, m_ocupada = false, m_cancelar = false, m_iniciada = false;
    QString m_status;
    class Folha;
    Folha *m_folha;
    QScrollArea *m_rolagem;
    QLabel *m_lbStatus;
    QSpinBox *m_sbPagina;
    QPushButton *m_bbPrimeira, *m_bbAnterior, *m_bbProxima, *m_bbUltima, *m_bbImprimir, *m_bbPdf, *m_bbTxt, *m_bbCancelar;
};

}  // namespace kova
