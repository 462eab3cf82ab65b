// The window of the built-in 3D view: a main window around one MyopenglWidget with four menus,
// the road network's colour ("选择路网颜色"), the background style ("选择背景样式"), the base map
// ("设置底图") and the simulation's start, pause and stop ("仿真操作"). The 3D plug-in makes it
// and either docks its view in the application's window or shows the window itself ("三维视图窗口"
// in the 3D menu); closing the window deletes the view and clears the simulator part's 3D flag,
// which stops the hand-over of walkers. GUI thread only.
#pragma once
#include <QMainWindow>
#include <QPointer>

#include "KovaModelGlobal.h"

class MyopenglWidget;
class QAction;

class KOVA_MODEL_EXPORT Myopenglshow : public QMainWindow
{
    Q_OBJECT

public:
    explicit Myopenglshow(QWidget* parent = nullptr);
    // Destroys the view unless a dock took it over and destroyed it first.
    ~Myopenglshow() override;
    Myopenglshow(const Myopenglshow&) = delete;
    Myopenglshow& operator=(const Myopenglshow&) = delete;

    // Null once the view was deleted by a close.
    MyopenglWidget* view() const;
    // Takes the view back as the central widget (from a dock that showed it).
    void takeViewBack();
    // The window's action of an object name ("action_Snl", "action_Adfz", ...), null for none.
    QAction* action(const QString& objectName) const;

    // Clears the 3D flag of the view's simulator part, deletes the view and forgets it.
    void closeOpenGl();

public slots:
    void on_action_Snl_triggered();
    void on_action_Lql_triggered();
    void on_action_ZGLW_triggered();
    void on_action_Adfz_triggered();
    void on_action_Ztfz_triggered();
    void on_action_Tzfz_triggered();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<MyopenglWidget> mpView;
};
