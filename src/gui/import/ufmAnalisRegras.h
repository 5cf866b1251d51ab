#pragma once
// "Acertando o arquivo através do PLKOVA": the rules of the import that
// corrects an analysed file in the program's tables; "C&onfirma" accepts.

#include <QDialog>

namespace kova {

class TfmAnalisRegras : public QDialog {
    Q_OBJECT
public:
    explicit TfmAnalisRegras(QWidget *parent = nullptr);
};

}  // namespace kova
