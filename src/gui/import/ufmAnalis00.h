#pragma once
// The analyser's first page: the file choice, the structure analysis and,
// for a sound file, the whole-declaration check of the staged file (both
// cancellable); the structure-error panel with its report; then the results
// page. It drops the staging and error tables when it closes.

#include "import/ugAnaliseEstrutura.h"
#include "wizard/PaginaAssistente.h"

class QLabel;
class QProgressBar;

namespace kova {

class EscolhaArquivo;

class TfmAnalis00 : public PaginaAssistente {
    Q_OBJECT
public:
    explicit TfmAnalis00(EstadoAssistente &estado, QWidget *parent = nullptr);
    ~TfmAnalis00() override;

    static QString Titulo();
    EscolhaArquivo *escolha() const { return m_escolha; }
    QWidget *painelErros() const { return m_pnErros; }

protected:
    void avancar() override;
    void voltar() override;
    void cancelar() override;
    void closeEvent(QCloseEvent *e) override;

private:
    void mostraArquivo();
    TAnaliseEstrutura m_analise;
    bool m_analisando = false, m_consistindo = false;
    QWidget *m_pnArquivo, *m_pnAnalise, *m_pnErros;
    EscolhaArquivo *m_escolha;
    QLabel *m_lbNomeArquivo, *m_lbAnalisando;
    QProgressBar *m_barraEstrutura, *m_barraConsistencia;
};

}  // namespace kova
