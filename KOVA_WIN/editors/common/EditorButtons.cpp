#include "EditorButtons.h"

#include <QDialogButtonBox>
#include <QPushButton>

namespace EditorButtons {

QDialogButtonBox* okCancel(QWidget* parent, QPushButton* ok, QPushButton* cancel)
{
    auto* box = new QDialogButtonBox(parent);
    if (ok)
        box->addButton(ok, QDialogButtonBox::AcceptRole);
    if (cancel)
        box->addButton(cancel, QDialogButtonBox::RejectRole);
    return box;
}

} // namespace EditorButtons
