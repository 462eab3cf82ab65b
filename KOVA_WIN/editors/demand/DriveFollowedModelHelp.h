// The picture that explains a car-following model, shown beside the car-following parameter
// editor and toggled by its "?" button; the four pictures (IDM, OVM, Wiedemann 74, Wiedemann 99)
// are drawn here. Top-level, stays on top, not modal. GUI thread only.
#pragma once
#include <QMainWindow>
#include <QStringList>

#include "KovaWinGlobal.h"

class QLabel;

class KOVA_WIN_EXPORT DriveFollowedModelHelp : public QMainWindow
{
    Q_OBJECT

public:
    explicit DriveFollowedModelHelp(QWidget* parent = nullptr);

    // Hides the window when it is shown, else shows the picture of the model (0 IDM, 1 OVM,
    // 2 Wiedemann 74, 3 Wiedemann 99; another index shows IDM) at its size.
    void toggleHelp(int modelIndex);
    bool isHelpShown() const { return mbShown; }
    QLabel* pictureLabel() const { return mpPicture; }
    // The number of pictures (one per model index).
    static int pictureCount();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* mpPicture = nullptr;
    bool mbShown = false;
};
