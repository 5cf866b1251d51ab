/*
 * Declares the pages of the wizard that deletes several employees, each holding the same
 * EstadoManutencao by reference: the introduction, an establishment page, a sort-order page, a
 * checklist page that receives the order code, and a final page that deletes. Each page's avancar
 * builds and opens the next page, so the order of the flow lives in those methods.
 */
#pragma once
// The wizard that deletes chosen employees of one establishment: introduction
// (TfmExclMult00), establishment (01), order (02), employees (03) and the
// confirmation that deletes them (04).

#include "PecasManutencao.h"

class QRadioButton;

namespace kova {

inline const QString kTituloExclMult = QStringLiteral("Assistente para Exclusão de Múltiplos Empregados/Servidores");

class TfmExclMult00 : public PaginaExplicacao {
    Q_OBJECT
public:
    explicit TfmExclMult00(EstadoManutencao &estado, QWidget *parent = nullptr);

protected:
    void avancar() override;

private:
    EstadoManutencao &m_estado;
};

class TfmExclMult01 : public PaginaEstabelecimento {
    Q_OBJECT
public:
    explicit TfmExclMult01(EstadoManutencao &estado, QWidget *parent = nullptr);
};

class TfmExclMult02 : public PaginaAssistente {
    Q_OBJECT
public:
    explicit TfmExclMult02(EstadoManutencao &estado, QWidget *parent = nullptr);
    QRadioButton *porNome() const { return m_nome; }

protected:
    void avancar() override;

private:
    EstadoManutencao &m_estado;
    // m_pis starts checked; only m_nome is read when advancing.
    QRadioButton *m_pis, *m_nome;
};

class TfmExclMult03 : public PaginaAssistente {
    Q_OBJECT
public:
    // ordem is the code passed on to the list's carrega: "1" for name, "0" for Pis/Pasep.
    TfmExclMult03(EstadoManutencao &estado, const QString &ordem, QWidget *parent = nullptr);
    ListaVinculosMarcavel *lista() const { return m_lista; }

protected:
    void avancar() override;

private:
    EstadoManutencao &m_estado;
    ListaVinculosMarcavel *m_lista;
};

class TfmExclMult04 : public PaginaAssistente {
    Q_OBJECT
public:
    explicit TfmExclMult04(EstadoManutencao &estado, QWidget *parent = nullptr);

protected:
    void avancar() override;

private:
    EstadoManutencao &m_estado;
};

}  // namespace kova
