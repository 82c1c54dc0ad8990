#pragma once

#include <QStyledItemDelegate>

// Paints a grid's rows in their own colours, the current one too: the
// colour is what the operator reads, a selection highlight would hide it.
class TDelegadoCores : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        opcao->state &= ~QStyle::State_Selected;
    }
};
