// Small makers of the toll windows' form widgets, named as the forms name them.
#pragma once
#include <QGridLayout>
#include <QPushButton>

// A push button; a maximum width of 0 leaves its width free.
inline QPushButton* tollFormButton(const char* objectName, const QString& text, QWidget* parent, int maxWidth = 0)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    if (maxWidth > 0)
        button->setMaximumWidth(maxWidth);
    return button;
}

// The forms' grid: spacing 6, margins 11.
inline QGridLayout* tollFormGrid(QWidget* parent)
{
    auto* grid = new QGridLayout(parent);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    return grid;
}
