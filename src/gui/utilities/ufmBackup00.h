#pragma once
// "Cópia de Segurança (Gravar)": chooses the archive and writes the backup of
// the declaration tables (ugBackup), with its bar and volume requests.

#include "JanelaUtilitario.h"

namespace kova {

class TfmBackup00 final : public JanelaUtilitario {
    Q_OBJECT
public:
    explicit TfmBackup00(QWidget *parent = nullptr);

protected:
    void executa(Progresso &p) override;
};

}  // namespace kova
