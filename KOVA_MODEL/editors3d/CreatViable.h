// The window "创建高架桥": places one elevated-road pillar on the link of the lane the user
// clicked, with an id, a name and a foot that snaps onto the link's centre line. Made by the
// pillar map tool for each click on a lane, without parent; the tool deletes it once it is closed.
// The form shows the position and the height in metres, y pointing north as in the status bar;
// the pillar holds them in scene pixels. GUI thread only.
#pragma once
#include <QMainWindow>
#include <QPointF>

#include "KovaModelGlobal.h"

class GLane;
class QLineEdit;
class QComboBox;
class QPushButton;
class VynNet;
class gviable;

class KOVA_MODEL_EXPORT CreatViable : public QMainWindow
{
    Q_OBJECT

public:
    explicit CreatViable(QWidget* parent = nullptr);

    void setVynNet(VynNet* net) { mpNet = net; }
    // Position and link from the click, the height of the link and the proposed id; shows the window.
    void initForm(QPointF point, GLane* lane);

public slots:
    void closeViableEditor();
    // Makes the pillar from the form, puts it on its link, the scene and the net, and closes.
    void saveViableData();

private:
    VynNet* mpNet = nullptr; // not owned
    QLineEdit* mpId = nullptr;
    QLineEdit* mpLinkId = nullptr;
    QLineEdit* mpName = nullptr;
    QComboBox* mpType = nullptr;
    QLineEdit* mpX = nullptr;
    QLineEdit* mpY = nullptr;
    QLineEdit* mpZ = nullptr;
};
