#pragma once
// The rules of a rectification, shown before its wizard opens.

#include <QDialog>

namespace kova {

class TfmRetifRegras : public QDialog {
    Q_OBJECT
public:
    explicit TfmRetifRegras(QWidget *parent = nullptr);
};

}  // namespace kova
