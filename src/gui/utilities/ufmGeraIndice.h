#pragma once
// "Indexar Arquivos": the integrity check and the rebuild of every index
// (ugGeraIndice), with its bar; "Cancelar" is disabled while it runs.

#include "JanelaUtilitario.h"

namespace kova {

class TfmGeraIndice final : public JanelaUtilitario {
    Q_OBJECT
public:
    explicit TfmGeraIndice(QWidget *parent = nullptr);

protected:
    void executa(Progresso &p) override;
};

}  // namespace kova
