#pragma once
// The wizard that moves chosen employees of one establishment to a new
// establishment: introduction with the rules window (TfmCopEstab00,
// TfmCopEstabRegras), origin (01), employees (02) and destination (03), whose
// "Concluir" creates the destination and moves them.

#include "PecasManutencao.h"

class QLineEdit;

namespace kova {

inline const QString kTituloCopEstab = QStringLiteral("Assistente - Transferir empregados para outra inscrição");

class TfmCopEstabRegras : public QDialog {
    Q_OBJECT
public:
    explicit TfmCopEstabRegras(QWidget *parent = nullptr);
};

class TfmCopEstab00 : public PaginaExplicacao {
    Q_OBJECT
public:
    explicit TfmCopEstab00(EstadoManutencao &estado, QWidget *parent = nullptr);

protected:
    void avancar() override;

private:
    EstadoManutencao &m_estado;
};

class TfmCopEstab01 : public PaginaEstabelecimento {
    Q_OBJECT
public:
    explicit TfmCopEstab01(EstadoManutencao &estado, QWidget *parent = nullptr);
};

class TfmCopEstab02 : public PaginaAssistente {
    Q_OBJECT
public:
    explicit TfmCopEstab02(EstadoManutencao &estado, QWidget *parent = nullptr);
    ListaVinculosMarcavel *lista() const { return m_lista; }

protected:
    void avancar() override;

private:
    EstadoManutencao &m_estado;
    ListaVinculosMarcavel *m_lista;
};

class TfmCopEstab03 : public PaginaAssistente {
    Q_OBJECT
public:
    explicit TfmCopEstab03(EstadoManutencao &estado, QWidget *parent = nullptr);
    QLineEdit *inscricao() const { return m_inscricao; }
    QLineEdit *prefixo() const { return m_prefixo; }

protected:
    void avancar() override;

private:
    void mostraTipo();
    EstadoManutencao &m_estado;
    QLineEdit *m_inscricao, *m_prefixo;
    QLabel *m_tipo;
};

}  // namespace kova
