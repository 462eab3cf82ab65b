// The picture window of the tools model: the file, angle and preview of a network picture, the
// angle shown on the item at once; a new picture enters the scene only when saved, and its path
// and angle become those of the next new picture. Child of the main window; one per picture tool.
// GUI thread only.
#pragma once
#include <QMainWindow>

#include "KovaModelGlobal.h"
#include "ToolsEditedItem.h"

class GImageItem;
class QLabel;
class QSlider;

class KOVA_MODEL_EXPORT NetImageOperatorWin : public QMainWindow
{
    Q_OBJECT
public:
    explicit NetImageOperatorWin(QWidget* parent = nullptr);
    ~NetImageOperatorWin() override;

    // Opens the window on the item; a new one first takes the last saved new picture's path and angle.
    void editImage(GImageItem* item, bool isNew);
    GImageItem* item() const { return mItem.get(); }
    QString currentPath() const { return mCurrentPath; }
    // True when the preview shows a picture.
    bool previewShown() const;

public slots:
    void save();
    void cancle();
    void selectImg();
    void valueChanged(int angle);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The title-bar close discards a new picture as cancelling does.
    void closeEvent(QCloseEvent* event) override;

private:
    void refreshPreview();

    toolseditors::EditedItem<GImageItem> mItem;
    QString mCurrentPath;
    int mLastAngle = 0;
    QString mLastPath;
    QLabel* mpPreview = nullptr;
    QSlider* mpSlider = nullptr;
    QLabel* mpAngle = nullptr;
};
