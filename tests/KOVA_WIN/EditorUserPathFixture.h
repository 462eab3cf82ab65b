// A window as a started application has it (the built-in models and the 3D plug-in switched on,
// shown), copies of the crossroads sample opened through its menu, a dialog service that records
// every request, and the user's ways into the editors: menu actions, the 3D plug-in's tools, Ctrl+E
// in the view, cells edited through a table's delegate, buttons clicked by object name.
#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

#include "ChangeLaneParamEditor.h"
#include "CreatSignalControlScheme.h"
#include "CustomInputDialog.h"
#include "DeparturePoint.h"
#include "DeparturePointEditor.h"
#include "DriveFollowedParamEditor.h"
#include "GDeparturePoint.h"
#include "GLink.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "ILink.h"
#include "KOVA.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaTestRecordDump.h"
#include "KovaTestSupport.h"
#include "LinkModify.h"
#include "ModelManager.h"
#include "NetFileController.h"
#include "NetInterface.h"
#include "NetworkSettings.h"
#include "RunController.h"
#include "SignalController.h"
#include "SignalPhase.h"
#include "SignalPhaseEditor.h"
#include "SignalPhaseTableModel.h"
#include "SignalPlan.h"
#include "SimulateConfigurationEditor.h"
#include "VehicleConsEditor.h"
#include "VehicleType.h"
#include "VehicleTypeEditor.h"
#include "VynNet.h"
#include "VynTraffic3DPlugin.h"
#include "WinIoFixture.h"

namespace editoruserpath {

using winiotest::RecordingDialogs;

class EditorUserPathFixture : public kovatest::Test
{
protected:
    void SetUp() override
    {
        KovaDialogService::setInstance(&mDialogs);
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
        ASSERT_NE(gpKovaInterface, nullptr);
        gpKovaInterface->initData(); // the built-in models, as a started window has them
        QMenu* switches = mWindow->findChild<QMenu*>(QStringLiteral("menuActiveModel"));
        ASSERT_NE(switches, nullptr);
        for (QAction* entry : switches->actions())
            if (entry->isCheckable() && !entry->isChecked())
                entry->trigger();
        mFolder = QDir(kovatest::tempRoot()).filePath(QStringLiteral("edits-ask"));
        kovatest::removeFolder(mFolder);
        QDir().mkpath(mFolder);
        mWindow->resize(1200, 800);
        mWindow->show();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != mWindow && w->isVisible())
                w->close();
        delete mWindow;
        mWindow = nullptr;
        KovaDialogService::setInstance(nullptr);
    }

public:
    // A writable copy of the crossroads sample (or of another sample), opened through the menu.
    QString openCopy(const QString& name, const char* sample = "crossroads")
    {
        const QString path = mFolder + QLatin1Char('/') + name + QStringLiteral(".kova");
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/%1.kova").arg(QLatin1String(sample)), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        openThroughTheMenu(path);
        return path;
    }
    void openThroughTheMenu(const QString& path)
    {
        mDialogs.mlRequests.clear();
        mDialogs.mlButtons = {QMessageBox::No}; // a change left from before is dropped
        mDialogs.mlPaths = QStringList{path};
        mWindow->form().actionOpenFile->trigger();
        mDialogs.mlButtons.clear();
        mWindow->show();
    }
    int questions() const { return mDialogs.texts().filter(QStringLiteral("是否保存数据")).size(); }
    // The file's rows, without those that every save writes by itself (and, for a comparison
    // across a save, the id counters the save raises, the display row, where every save stores
    // the view as it stands, and the 3D world's scale, which every save stores).
    static QStringList dump(const QString& path, bool acrossASave = false)
    {
        QStringList skipped{QStringLiteral("Configuration"), QStringLiteral("Logger")};
        if (acrossASave)
            skipped << QStringLiteral("IDGenerater") << QStringLiteral("NetDisplayConfig")
                    << QStringLiteral("Scene3DWorld");
        return recorddump::dumpDatabaseFile(path, skipped);
    }

    VynTraffic3DPlugin* plugin() const
    {
        return gpModelManager ? dynamic_cast<VynTraffic3DPlugin*>(gpModelManager->findModel(ModelTypes::kova3DModel))
                              : nullptr;
    }
    VynNet& net() const { return *plugin()->vynNet(); }
    GraphicsView* view() const { return mWindow->view(); }

    // The 3D plug-in's map tool by its action, installed as the tool bar does.
    void use(const char* objectName)
    {
        ASSERT_NE(plugin(), nullptr);
        for (QAction* a : plugin()->mapToolActions())
            if (a->objectName() == QLatin1String(objectName)) {
                a->trigger();
                return;
            }
        FAIL() << objectName;
    }
    // The action of the window's menus with that object name.
    QAction* menuAction(const char* objectName) const
    {
        for (QMenu* menu : mWindow->findChildren<QMenu*>())
            for (QAction* a : menu->actions())
                if (a->objectName() == QLatin1String(objectName))
                    return a;
        return nullptr;
    }
    void click(const QPointF& scenePoint, Qt::MouseButton button = Qt::RightButton)
    {
        const QPoint at = view()->mapFromScene(scenePoint);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
            QMouseEvent event(type, at, view()->viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
            QApplication::sendEvent(view()->viewport(), &event);
        }
    }
    // Press, release, double-click, release: as the window system reports a double-click.
    void doubleClick(const QPointF& scenePoint, Qt::MouseButton button)
    {
        click(scenePoint, button);
        const QPoint at = view()->mapFromScene(scenePoint);
        for (QEvent::Type type : {QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
            QMouseEvent event(type, at, view()->viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
            QApplication::sendEvent(view()->viewport(), &event);
        }
    }
    // A point on a lane of the first link (scene pixels).
    static QPointF onLane()
    {
        ILink* link = gpKovaInterface->netInterface()->links().first();
        const QList<QPointF> centre = link->centerBreakPoints();
        QPointF p = (centre.first() + centre.last()) / 2;
        for (double d = 0.5; d < 20 && !gpScene->identifyGLane(p); d += 0.5)
            p += QPointF(0, 0.5);
        return p;
    }
    static QPointF emptyGround() { return gpScene->scene()->itemsBoundingRect().bottomRight() + QPointF(200, 200); }
    // The visible top-level window with that object name.
    static QWidget* window(const QString& objectName)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == objectName && w->isVisible())
                return w;
        return nullptr;
    }
    template <typename W> static W* field(QWidget* in, const char* objectName)
    {
        W* w = in ? in->findChild<W*>(QLatin1String(objectName)) : nullptr;
        EXPECT_NE(w, nullptr) << objectName;
        return w;
    }
    static void press(QWidget* in, const char* button)
    {
        if (auto* b = field<QAbstractButton>(in, button))
            b->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The code of the sample's car type ("小轿车", the first of the list).
    // The item alone selected, then Ctrl+E in the view: its editor opens.
    void editInView(QGraphicsItem* item)
    {
        gpScene->clearSelection();
        item->setFlag(QGraphicsItem::ItemIsSelectable, true);
        item->setSelected(true);
        QKeyEvent event(QEvent::KeyRelease, Qt::Key_E, Qt::ControlModifier);
        QApplication::sendEvent(view(), &event);
    }
    // The next input dialog (a modal one) takes the text and is accepted.
    static void answerInputDialog(const QString& text)
    {
        QTimer::singleShot(0, [text] {
            CustomInputDialog* dialog = CustomInputDialog::instance();
            dialog->lineEdit()->setText(text);
            dialog->accept();
        });
    }
    // A cell edited through the table's delegate, as a double click and typing do.
    static void editCell(QTableView* view, int row, int column, const QString& text)
    {
        const QModelIndex index = view->model()->index(row, column);
        QStyleOptionViewItem option;
        QWidget* editor = view->itemDelegate()->createEditor(view->viewport(), option, index);
        ASSERT_NE(editor, nullptr);
        view->itemDelegate()->setEditorData(editor, index);
        if (auto* spin = qobject_cast<QSpinBox*>(editor))
            spin->setValue(text.toInt());
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(text);
        else if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
        view->itemDelegate()->setModelData(editor, view->model(), index);
        delete editor;
    }
    static void selectCell(QTableView* view, int row, int column = 0)
    {
        const QModelIndex index = view->model()->index(row, column);
        view->setCurrentIndex(index);
        view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    }

    // In the editor's table: a row added, a cell (row, column) typed, a row selected and deleted.
    static void addChangeDelete(QWidget* editor, const char* add, const char* table, QPoint typedCell,
                                const QString& typed, QPoint deletedCell, const char* remove)
    {
        press(editor, add);
        auto* view = field<QTableView>(editor, table);
        editCell(view, typedCell.x(), typedCell.y(), typed);
        selectCell(view, deletedCell.x(), deletedCell.y());
        press(editor, remove);
    }

    static long carCode()
    {
        for (auto it = ghVehicleType.cbegin(); it != ghVehicleType.cend(); ++it)
            if (it.value().vehicleTypeName == QStringLiteral("小轿车"))
                return it.key();
        return 0;
    }
    static SignalPhase* firstPhase()
    {
        for (SignalController* controller : qAsConst(gpScene->mlTrafficLight))
            for (SignalPlan* plan : controller->plans())
                if (!plan->getPhases().isEmpty())
                    return plan->getPhases().first();
        return nullptr;
    }
    static QString intervals(SignalPhase* phase)
    {
        QStringList out;
        if (phase)
            for (const Online::ColorInterval& interval : phase->listColor())
                out << interval.color + QLatin1Char(' ') + QString::number(interval.interval);
        return out.join(QLatin1Char(','));
    }

    RecordingDialogs mDialogs;
    KOVA* mWindow = nullptr;
    QString mFolder;
};

} // namespace editoruserpath
