// Small makers of the junction windows' form widgets, named as the forms name them.
#pragma once
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

inline QPushButton* junctionFormButton(const char* objectName, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    return button;
}

// A table whose header sections fit their contents.
inline QTableView* junctionFormTable(const char* objectName, QWidget* parent)
{
    auto* view = new QTableView(parent);
    view->setObjectName(QLatin1String(objectName));
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return view;
}
