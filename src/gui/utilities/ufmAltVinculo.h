#pragma once
// The wizard that sets one link code on every employee of an establishment:
// introduction (TfmAltVinculo00), establishment (01) and the code (02), whose
// "Concluir" changes the links.

#include "PecasManutencao.h"

class QComboBox;

namespace kova {

inline const QString kTituloAltVinculo =
    QStringLiteral("Assistente para Alterar Código de Vínculo de todos Empregados/Servidores");

class TfmAltVinculo00 : public PaginaExplicacao {
    Q_OBJECT
public:
    explicit TfmAltVinculo00(EstadoManutencao &estado, QWidget *parent = nullptr);

protected:
    void avancar() override;

private:
    EstadoManutencao &m_estado;
};

class TfmAltVinculo01 : public PaginaEstabelecimento {
    Q_OBJECT
public:
    explicit TfmAltVinculo01(EstadoManutencao &estado, QWidget *parent = nullptr);
};

class TfmAltVinculo02 : public PaginaAssistente {
    Q_OBJECT
public:
    explicit TfmAltVinculo02(EstadoManutencao &estado, QWidget *parent = nullptr);
    QComboBox *codigos() const { return m_codigos; }
    QString codigo() const;

protected:
    void avancar() override;

private:
    bool confere();
    EstadoManutencao &m_estado;
    QComboBox *m_codigos;
};

}  // namespace kova
