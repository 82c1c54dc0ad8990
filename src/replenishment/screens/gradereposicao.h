#pragma once

#include <QHeaderView>
#include <QTableView>

// A read-only grid of the replenishment screens: whole rows, compact, and
// out of the Enter chain (grids are read, not typed into).
inline QTableView *CriarGradeReposicao(QWidget *pai, const QString &nome)
{
    auto *grade = new QTableView(pai);
    grade->setObjectName(nome);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->setDefaultSectionSize(18);
    grade->verticalHeader()->setVisible(false);
    grade->setFocusPolicy(Qt::NoFocus);
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}
