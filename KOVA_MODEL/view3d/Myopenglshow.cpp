/*
 * Builds the 3D window from a table of menus and holds the view it shows. Every menu entry is an
 * action with an object name, and Qt joins these names to the on_..._triggered slots, which pass
 * road colours to the view or start, pause and stop the simulation through the global interface.
 * The view sits in a guarded pointer, since closing the window or a dock that took it over can
 * destroy it first.
 */
#include "Myopenglshow.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "MyopenglWidget.h"
#include "SimuInterface.h"
#include "VynSimulator.h"

namespace {

QString trShow(const char* text)
{
    return QCoreApplication::translate("MyopenglshowClass", text);
}

// Null while there is no interface, so callers test the result; it is looked up at each click and
// not kept.
SimuInterface* simulation()
{
    return gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
}

} // namespace

Myopenglshow::Myopenglshow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MyopenglshowClass"));
    resize(656, 544);
    setWindowTitle(QStringLiteral("3D"));
    setStyleSheet(QStringLiteral("QWidget{font: 10pt \"宋体\"; background-color: rgb(255, 255, 255); color: black;}"
                                 "QMenuBar{background-color: rgb(255, 255, 255); color: black;}"
                                 "QMenu::item:selected{color: white; background-color: rgb(144, 200, 246);}"));
    struct Entry
    {
        const char* objectName;
        const char* text;
        bool tip;
    };
    struct Menu
    {
        const char* objectName;
        const char* title;
        QList<Entry> entries;
    };
    // The object names are keys: action() finds the entries by them and the slots are matched to
    // them, so a name changed here has to change there too.
    const Menu menus[] = {
        {"menu",
         "选择路网颜色",
         {{"action_Snl", "水泥路(推荐)", false},
          {"action_Lql", "沥青路", false},
          {"action_YcLw", "半透明路网", true},
          {"action_ZGLW", "隐藏路网", true}}},
        {"menu_2", "选择背景样式", {{"action_Lt", "晴天(推荐)", false}, {"action_Ycbj", "多云", false}}},
        {"menu_6", "设置底图", {{"action_Jz", "加载", false}, {"action_Ycdt", "隐藏", false}}},
        {"menu_3",
         "仿真操作",
         {{"action_Adfz", "启动仿真", false}, {"action_Ztfz", "暂停仿真", false}, {"action_Tzfz", "停止仿真", false}}},
    };
    for (const Menu& m : menus) {
        QMenu* menu = menuBar()->addMenu(trShow(m.title));
        menu->setObjectName(QLatin1String(m.objectName));
        for (const Entry& e : m.entries) {
            auto* entry = new QAction(trShow(e.text), this);
            entry->setObjectName(QLatin1String(e.objectName));
            if (e.tip)
                entry->setToolTip(trShow(e.text));
            menu->addAction(entry);
        }
    }
    setStatusBar(new QStatusBar(this));
    mpView = new MyopenglWidget(this);
    mpView->setObjectName(QStringLiteral("openGLWidget"));
    mpView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCentralWidget(mpView);
    // Has to come after the menus are built, as it searches the children that exist now:
    // triggered() of "action_Snl" is joined to on_action_Snl_triggered().
    QMetaObject::connectSlotsByName(this);
}

Myopenglshow::~Myopenglshow()
{
    // A view moved into a dock is no longer this window's child and would not go with it. If it is
    // already destroyed, the pointer is null and delete does nothing.
    delete mpView.data();
}

MyopenglWidget* Myopenglshow::view() const
{
    return mpView.data();
}

void Myopenglshow::takeViewBack()
{
    // Setting the central widget also makes this window the view's parent again.
    if (mpView && centralWidget() != mpView)
        setCentralWidget(mpView);
}

QAction* Myopenglshow::action(const QString& objectName) const
{
    return findChild<QAction*>(objectName);
}

void Myopenglshow::closeOpenGl()
{
    if (!mpView)
        return;
    // The simulator is reached through the view, so its flag is cleared before the view goes.
    if (VynSimulator* simulator = mpView->vynSimulator())
        simulator->setCalc3d(false);
    delete mpView.data();
    mpView = nullptr;
}

void Myopenglshow::closeEvent(QCloseEvent* event)
{
    // Should the window outlive its closing, view() is null from here on and the colour slots do
    // nothing.
    closeOpenGl();
    QMainWindow::closeEvent(event);
}

void Myopenglshow::on_action_Snl_triggered()
{
    if (mpView)
        mpView->setRoadColours(MyopenglWidget::cementRoadColour(), MyopenglWidget::defaultLaneLineColour());
}

void Myopenglshow::on_action_Lql_triggered()
{
    if (mpView)
        mpView->setRoadColours(QVector4D(0, 0, 0, 1), MyopenglWidget::defaultLaneLineColour());
}

void Myopenglshow::on_action_ZGLW_triggered()
{
    if (!mpView)
        return;
    // Only the alphas go to 0: the colours come back with the next choice.
    QVector4D road = mpView->roadColour(), lines = mpView->laneLineColour();
    road.setW(0);
    lines.setW(0);
    mpView->setRoadColours(road, lines);
}

void Myopenglshow::on_action_Adfz_triggered()
{
    SimuInterface* simu = simulation();
    // A paused run counts as running and pausing at once, so it passes on to startSimu() as a
    // stopped one does.
    if (!simu || (simu->isRunning() && !simu->isPausing()))
        return;
    simu->startSimu();
}

void Myopenglshow::on_action_Ztfz_triggered()
{
    if (SimuInterface* simu = simulation(); simu && simu->isRunning())
        simu->pauseSimu();
}

void Myopenglshow::on_action_Tzfz_triggered()
{
    if (SimuInterface* simu = simulation(); simu && simu->isRunning())
        simu->stopSimu();
}
