// The table of phases in the layouts the signal windows use (default, id-name-colour, flow,
// name-and-colour) and the colour list of one phase (colour-list layout, filled by the phase
// editor). Owned by the window that shows it; GUI thread only.
#pragma once
#include <QStandardItemModel>

#include "KovaWinGlobal.h"

class SignalPhase;

class KOVA_WIN_EXPORT SignalPhaseTableModel : public QStandardItemModel
{
    Q_OBJECT

public:
    // At most one flag is set.
    SignalPhaseTableModel(QObject* parent = nullptr, bool colorList = false, bool flow = false,
                          bool nameAndColor = false, bool idNameColor = false);
    // Appends the phase's row in the model's layout; nothing for null or the colour-list layout.
    void addSignalPhase(SignalPhase* phase);
    void clearRows();

private:
    bool mbColorList;
    bool mbFlow;
    bool mbNameAndColor;
    bool mbIdNameColor;
};
