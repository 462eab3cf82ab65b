// After another network was opened, created or saved under a new name: the recent list (its own
// class, RecentNetFiles) gets the network's file on top, and the window its fresh state.
#include "KOVA.h"

#include <QLineEdit>

#include "NetDisplayEditor.h"
#include "RecentNetFiles.h"

void KOVA::afterChangeNetFile()
{
    mpRecentNetFiles->putOnTop(RecentNetFiles::currentEntryText());
    NetDisplayEditor::applyToScene();
    mpRecentNetFiles->save();
    for (QLineEdit* field : {mpRunInfoEdit, mpMouseEdit, mpScaleEdit}) {
        if (field)
            field->clear();
    }
    markNetworkUnchanged();
}
