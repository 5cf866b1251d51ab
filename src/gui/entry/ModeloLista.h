#pragma once
// A read-only table model over rows the browsers hold in memory: the header
// titles and a function giving the text of a cell.

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>

namespace kova {

class ModeloLista final : public QAbstractTableModel {
public:
    using Celula = std::function<QString(int linha, int coluna)>;
    ModeloLista(QStringList titulos, QList<int> centradas, QObject *parent = nullptr)
        : QAbstractTableModel(parent), m_titulos(std::move(titulos)), m_centradas(std::move(centradas))
    {
    }
    // Replaces the rows: `n` of them, read through `celula`.
    void redefine(int n, Celula celula)
    {
        beginResetModel();
        m_n = n;
        m_celula = std::move(celula);
        endResetModel();
    }
    int rowCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : m_n; }
    int columnCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : int(m_titulos.size()); }
    QVariant data(const QModelIndex &i, int papel) const override
    {
        if (papel == Qt::DisplayRole && m_celula) return m_celula(i.row(), i.column());
        if (papel == Qt::TextAlignmentRole && m_centradas.contains(i.column())) return int(Qt::AlignCenter);
        return {};
    }
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        if (o == Qt::Horizontal && papel == Qt::DisplayRole) return m_titulos.value(secao);
        return {};
    }

private:
    QStringList m_titulos;
    QList<int> m_centradas;
    int m_n = 0;
    Celula m_celula;
};

}  // namespace kova
