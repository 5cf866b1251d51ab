#pragma once
// "Restaurar Cópia de Segurança ": chooses an archive and replaces the
// declaration tables by its contents (ugBackup), with its bar and volume requests.

#include "JanelaUtilitario.h"

namespace kova {

class TfmRestore00 final : public JanelaUtilitario {
    Q_OBJECT
public:
    explicit TfmRestore00(QWidget *parent = nullptr);

protected:
    void executa(Progresso &p) override;
};

}  // namespace kova
