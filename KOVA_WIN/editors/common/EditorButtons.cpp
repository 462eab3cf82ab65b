/*
 * Forwards the two buttons unchanged to kovaAcceptRejectBox and returns its box.
 */
#include "EditorButtons.h"

#include "KovaButtonBox.h"

namespace EditorButtons {

QDialogButtonBox* okCancel(QWidget* parent, QPushButton* ok, QPushButton* cancel)
{
    return kovaAcceptRejectBox(parent, ok, cancel);
}

} // namespace EditorButtons
