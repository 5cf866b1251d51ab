#pragma once
// The import wizard's first page: the file choice and the structure analysis
// (cancellable). It opens the structure-error page or the selection page, and
// drops the staging, import and error tables when it closes.

#include "import/ugAnaliseEstrutura.h"
#include "wizard/PaginaAssistente.h"

class QLabel;
class QProgressBar;

namespace kova {

class EscolhaArquivo;

class TfmImport00 : public PaginaAssistente {
    Q_OBJECT
public:
    // `textoAno`: "Atual - Ano 2007" or "Anterior - Ano 2006".
    TfmImport00(EstadoAssistente &estado, const QString &textoAno, QWidget *parent = nullptr);
    ~TfmImport00() override;

    static QString Titulo(const QString &textoAno);
    EscolhaArquivo *escolha() const { return m_escolha; }
    QProgressBar *barra() const { return m_barra; }

protected:
    void avancar() override;
    void cancelar() override;
    void closeEvent(QCloseEvent *e) override;

private:
    void mostraArquivo(bool limpa);
    QString m_textoAno;
    TAnaliseEstrutura m_analise;
    bool m_analisando = false;
    QWidget *m_pnArquivo, *m_pnAnalise;
    EscolhaArquivo *m_escolha;
    QProgressBar *m_barra;
};

}  // namespace kova
