#pragma once
// The establishment window: one row of BD8Emp, every field checked when it is
// left and all again, in a fixed order, when the row is saved; the links are
// recounted on every save.

#include "comum/JanelaEntrada.h"
#include "entry/TravaEstabelecimento.h"
#include "data/ArvoreReferencia.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace kova {

class TfmDadosEstab : public JanelaEntrada {
    Q_OBJECT
public:
    explicit TfmDadosEstab(QWidget *parent = nullptr);

    // Looks the row up and loads it; `novoRegistro` for a row the
    // new-declaration window has just stored. False when another desk has
    // the establishment open (the user is told): the window is not to be shown.
    bool abre(const ChaveEstabelecimento &chave, bool novoRegistro);

    // The checks of the save, the question on the links and the save itself.
    bool GravaEstabelecimento();
    bool PodeCriticar() const;
    // Cancelling removed the new row and no establishment is left.
    bool fechaNovaDeclaracao() const { return m_fechaNovaDecl; }
    // Saved by Ok or Vinculos with employees: the caller goes on to the links
    // (AbreVinculos) once the window has closed.
    bool entregaVinculos() const { return m_entregaVinculos; }
    // Saved without employees by Ok, or cancelled while establishments exist:
    // the user goes back to the establishment browser.
    bool voltaAoNavegador() const { return m_voltaAoNavegador; }

    const RegistroCampos &registro() const { return m_reg; }
    QTabWidget *paginas() const { return m_pcInformacoes; }
    QPushButton *btOk() const { return m_btOk; }
    QPushButton *btVinculos() const { return m_btVinculos; }
    QPushButton *btCancelar() const { return m_btCancelar; }
    QLabel *paAnoBase() const { return m_paAnoBase; }
    QCheckBox *cbEncerramento() const { return m_cbEncerramento; }

    void reject() override;
    void done(int r) override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void montaTela();
    QWidget *montaCabecalho();
    void montaPaginas();
    void ligaEventos();
    EditCampo *novoEdit(const char *nome, const char *campo, int largura, int ajuda, QWidget *pai);
    GrupoRadio *novoGrupo(const char *nome, const char *campo, const QString &titulo, const QStringList &rotulos,
                          const QStringList &valores, int ajuda, QWidget *pai, int colunas = 0);

    void leControles();
    void escreveControles();
    void carrega();
    void aplicaTravasSindicais();
    void trava(const char *controle, bool travado);

    // Runs check `n` in its exit form when the guard passes (and, for text
    // fields, when the edit is not empty); true when it passed.
    bool saida(int n, const char *controle = nullptr);
    void pInscricao();
    void AjustaOptanteSimples();
    void MostraAnoBase();
    void saiDataEncerramento();
    void saiMunicipio();
    void saiCnpjEntidade(int n, const char *controle, const char *campo);
    void saiCentralizada();
    void saiCnpjCentralizada();
    void saiValor(int n);
    void saiPat();
    void tipoKovaClick(const QString &valor);
    void patNaoClick();
    void registraDescricoes();
    // Opens a picker for the edit `controle`; the code chosen runs its exit check.
    void escolhe(Seletor seletor, const char *controle);
    void btOkClick();
    void entrega(bool porOk);
    void preencheContextos();
    // The PAT indicator missing on save: its message, then the question that sets it.
    void perguntaPat(const Critica &c);

    ChaveEstabelecimento m_chave;
    bool m_novo = false;
    bool m_encontrado = false;
    bool m_fechaNovaDecl = false;
    bool m_entregaVinculos = false;
    bool m_voltaAoNavegador = false;
    bool m_primeiraVez = true;
    RegistroCampos m_reg;
    struct Ligacao {
        EditCampo *edit;
        QString campo;
    };
    QList<Ligacao> m_edits;
    QList<QPair<GrupoRadio *, QString>> m_grupos;

    QLabel *m_paAnoBase = nullptr;
    QPushButton *m_btOk = nullptr;
    QPushButton *m_btVinculos = nullptr;
    QPushButton *m_btCancelar = nullptr;
    QTabWidget *m_pcInformacoes = nullptr;
    QCheckBox *m_cbEncerramento = nullptr;
    QWidget *m_paPAT = nullptr;
    QLabel *m_lblCeiVinc = nullptr;
    std::optional<TravaOperacao> m_trava;   // the establishment's lock, held while the window is open
};

}  // namespace kova
