#pragma once
// The link window: one row of BD8Vinc on seven pages, every field checked when
// it is left and all again when the link is saved; every save and deletion
// rewrites the establishment's counts.

#include "comum/JanelaEntrada.h"
#include "data/ArvoreReferencia.h"
#include "entry/CriticaVinculoCampos.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace kova {

class TfmDadosEmpreg : public JanelaEntrada {
    Q_OBJECT
public:
    explicit TfmDadosEmpreg(QWidget *parent = nullptr);

    // Opens the link of ContextoVinculo (a new one when its PIS is empty).
    void CarregaVinculo();
    bool GravaVinculo();
    void ExcluiVinculo();
    bool PodeCriticarVinculo() const;

    QString modo() const { return m_modo; }   // "I" new, "A" existing
    const RegistroCampos &registro() const { return m_reg; }
    // After closing: no link is left and the user goes back to the establishment browser.
    bool voltaAoNavegador() const { return m_voltaAoNavegador; }
    // After closing: the PIS the user chose to look up in the link browser ("1050" answered no).
    QString pisParaPesquisa() const { return m_pisPesquisa; }

    QTabWidget *paginas() const { return m_pcEmpregados; }
    QPushButton *btOk() const { return m_btOk; }
    QPushButton *btExcluir() const { return m_btExcluir; }
    QPushButton *btCancelar() const { return m_btCancelar; }

    void reject() override;

private:
    void montaTela();
    QWidget *montaPessoais();
    QWidget *montaAdmissao();
    QWidget *montaVinculo();
    QWidget *montaAfastamento();
    QWidget *montaSindicais();
    QWidget *montaRemuneracoes();
    QWidget *montaVerbas();
    EditCampo *novoEdit(const char *nome, const char *campo, int largura, int ajuda, QWidget *pai,
                        const char *mascara = nullptr);
    EditCampo *novoValor(const char *nome, const char *campo, int ajuda, QWidget *pai);
    QWidget *comSeletor(EditCampo *e, Seletor s, const char *descricao, QWidget *pai);
    void ligaEventos();
    void leControles();
    void escreveControles();
    void registraDescricoes();
    void aplicaDesligamento(bool focar);
    void travaDeficiencia(bool travado);

    // Runs `critica` when the guard passes; true when it passed (warnings shown).
    bool verifica(const Critica &c);
    bool saida(int checagem);
    void saiPis();
    void saiAdmissao();
    void saiTipoVinculo();
    void saiAlvara();
    void saiValorMes(int mes);
    void saiHorasMes(int mes);
    void escolhe(const char *edit, Seletor s);
    void ambiente();
    void fecha(int resultado);
    void apagaEFecha();

    RegistroCampos m_reg;
    AmbienteVinculo m_amb;
    RepositorioVinculo m_repo;
    ChaveEstabelecimento m_estab;
    QString m_modo = QStringLiteral("I");
    QString m_admissaoOriginal;
    QString m_nomeOriginal;
    QString m_pisEntrada;
    bool m_avisoIndenizado = false;
    bool m_verbasHabilitadas = true;
    bool m_voltaAoNavegador = false;
    bool m_gravando = false;
    QString m_pisPesquisa;

    struct Ligacao {
        EditCampo *edit;
        QString campo;
    };
    QList<Ligacao> m_edits;
    QList<QPair<GrupoRadio *, QString>> m_grupos;
    QHash<QString, QLabel *> m_descricoes;   // edit name -> description beside it

    QPushButton *m_btOk = nullptr;
    QPushButton *m_btCancelar = nullptr;
    QPushButton *m_btExcluir = nullptr;
    QTabWidget *m_pcEmpregados = nullptr;
    QComboBox *m_cbSexo = nullptr;
};

}  // namespace kova
