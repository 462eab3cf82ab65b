/*
 * Turns line edits into display-only fields by changing their palette, focus policy and tool tip;
 * the folder variant builds on the plain one.
 */
#include "KovaReadOnlyField.h"

#include <QLineEdit>
#include <QPalette>

void kovaShowReadOnly(QLineEdit* field, const QString& whereChanged)
{
    if (!field)
        return;
    field->setReadOnly(true);
    // The text stays selectable and copyable; only the input's white goes.
    QPalette palette = field->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
    field->setPalette(palette);
    field->setFocusPolicy(Qt::ClickFocus);
    if (!whereChanged.isEmpty())
        field->setToolTip(whereChanged);
}

void kovaShowChosenFolder(QLineEdit* field, const QString& placeholder)
{
    if (!field)
        return;
    kovaShowReadOnly(field);
    // Must follow kovaShowReadOnly, which sets ClickFocus.
    field->setFocusPolicy(Qt::NoFocus);
    field->setPlaceholderText(placeholder);
    // textChanged, unlike textEdited, also fires on setText, so a path put in by code reaches the
    // tool tip.
    QObject::connect(field, &QLineEdit::textChanged, field, &QLineEdit::setToolTip);
}
