#include "SettingsForm.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>

#include "EditorButtons.h"

namespace settingsform {

QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* made = new QPushButton(text, parent);
    made->setObjectName(QLatin1String(name));
    return made;
}

QHBoxLayout* okCancelRow(QWidget* form)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(
        EditorButtons::okCancel(form, button(QCoreApplication::translate("SettingsForm", "确定"), "btnSave", form),
                                button(QCoreApplication::translate("SettingsForm", "取消"), "btnCancel", form)));
    return row;
}
} // namespace settingsform
