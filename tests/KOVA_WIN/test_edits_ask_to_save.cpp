// Every change a user makes through a window, a tool or an editor is a change of the network: in a
// window as a started application has it (the built-in models and the 3D plug-in on), a copy of
// the crossroads sample is opened through the menu and changed as the user changes it (the editor
// opened from its menu action or the 3D tool from its tool bar, filled through its widgets and
// confirmed); closing the window then asks "是否保存数据". 取消 keeps the window open with the
// change, 否 leaves the file as it was when the question came (without the change, but for the
// settings windows that write their rows at 确定), 是 saves and the file opened again holds it.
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
#include "DeparturePointEditor.h"
#include "DriveFollowedParamEditor.h"
#include "GDeparturePoint.h"
#include "GLink.h"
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

namespace editsasktosave {

using winiotest::RecordingDialogs;

class EditsAskToSaveTest : public kovatest::Test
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
    // A writable copy of the crossroads sample, opened through the menu.
    QString openCopy(const QString& name)
    {
        const QString path = mFolder + QLatin1Char('/') + name + QStringLiteral(".kova");
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(QStringLiteral(KOVA_EXAMPLES_DIR "/crossroads.kova"), path));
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
    // The file's rows, without those that every save or id draw writes by itself (and, for a
    // comparison across a save, the display row, where every save stores the view as it stands,
    // and the 3D world's scale, which every save stores).
    static QStringList dump(const QString& path, bool acrossASave = false)
    {
        QStringList skipped{QStringLiteral("Configuration"), QStringLiteral("Logger"), QStringLiteral("IDGenerater")};
        if (acrossASave)
            skipped << QStringLiteral("NetDisplayConfig") << QStringLiteral("Scene3DWorld");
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

struct ChangeCase
{
    const char* what;
    // Makes the change through the window.
    std::function<void(EditsAskToSaveTest&)> change;
    // What the change is about, as the open network holds it.
    std::function<QString(EditsAskToSaveTest&)> held;
    // The window writes its rows into the file at 确定 (the run settings and the driver models),
    // outside the save: 否 keeps them.
    bool writtenAtOnce = false;
};

std::vector<ChangeCase> changeCases()
{
    using T = EditsAskToSaveTest;
    return {
        {"a 3D single object placed with its tool",
         [](T& t) {
             t.use("creatDatumMark");
             t.click(T::emptyGround());
             QWidget* dialog = T::window(QStringLiteral("select3dBaselinePointUIClass"));
             ASSERT_NE(dialog, nullptr);
             T::field<QLineEdit>(dialog, "lineEdit_Name")->setText(QStringLiteral("tree"));
             T::field<QLineEdit>(dialog, "lineEdit__ModelPath")->setText(QStringLiteral("Models3d/交通绿化/tree4.obj"));
             T::press(dialog, "pushButton_on");
         },
         [](T& t) { return QString::number(t.net().state().datumMarks.size()); }},
        {"a pillar placed with the elevated-road tool",
         [](T& t) {
             t.use("creatViavle");
             t.click(T::onLane());
             QWidget* dialog = T::window(QStringLiteral("ViableEdtorClass"));
             ASSERT_NE(dialog, nullptr);
             T::press(dialog, "pushButton_CreatViableOn");
         },
         [](T& t) { return QString::number(t.net().state().pillars.size()); }},
        {"3D显示设置 confirmed with another background",
         [](T& t) {
             QAction* settings = t.menuAction("3Dshow"); // 3D → 3D显示设置
             ASSERT_NE(settings, nullptr);
             settings->trigger();
             QWidget* dialog = T::window(QStringLiteral("setup3DinterfaceClass"));
             ASSERT_NE(dialog, nullptr);
             auto* background = T::field<QComboBox>(dialog, "comboBox_3");
             background->setCurrentIndex((background->currentIndex() + 1) % background->count());
             T::press(dialog, "pushButton");
         },
         [](T& t) { return QString::number(t.net().state().switches.backgroundStyle); }},
        {"车辆类型: 小轿车 at 45 km/h",
         [](T& t) {
             t.mWindow->form().actionVehicleType->trigger();
             VehicleTypeEditor* editor = t.mWindow->vehicleTypeEditor();
             auto* list = T::field<QTableWidget>(editor, "twVehicleTypeList");
             for (int row = 0; row < list->rowCount(); ++row)
                 if (list->item(row, 1)->text() == QStringLiteral("小轿车"))
                     list->selectRow(row);
             ASSERT_EQ(T::field<QLineEdit>(editor, "leName")->text(), QStringLiteral("小轿车"));
             T::field<QLineEdit>(editor, "leAvgSpeed")->setText(QStringLiteral("45"));
             T::press(editor, "btnSave");
         },
         [](T&) { return QString::number(ghVehicleType.value(T::carCode()).avgSpeed); }},
        {"a phase's green shortened in the phase window",
         [](T& t) {
             t.mWindow->form().action_signalControlScheme->trigger();
             SignalPhase* phase = T::firstPhase();
             ASSERT_NE(phase, nullptr);
             SignalPhaseEditor* editor = t.mWindow->signalControlSchemeWindow()->phaseEditor();
             editor->openWindow(phase); // as a double click on the phase's row opens it
             QStandardItemModel* colours = editor->colorModel();
             auto* view = T::field<QTableView>(editor, "tvLampColor");
             const QModelIndex first = colours->index(0, 1);
             QStyleOptionViewItem option;
             QWidget* spin = view->itemDelegate()->createEditor(view->viewport(), option, first);
             static_cast<QSpinBox*>(spin)->setValue(first.data().toInt() - 2);
             view->itemDelegate()->setModelData(spin, colours, first);
             delete spin;
             T::press(editor, "btnSave");
         },
         [](T&) { return T::intervals(T::firstPhase()); }},
        {"a link renamed in its window (Ctrl+E)",
         [](T& t) {
             GLink* link = gpScene->mlGLink.first();
             gpScene->clearSelection();
             link->setFlag(QGraphicsItem::ItemIsSelectable, true);
             link->setSelected(true);
             QKeyEvent event(QEvent::KeyRelease, Qt::Key_E, Qt::ControlModifier);
             QApplication::sendEvent(t.view(), &event);
             LinkModify* editor = t.mWindow->linkModifyWindow();
             ASSERT_NE(editor, nullptr);
             T::field<QLineEdit>(editor, "lineEditLinkName")->setText(QStringLiteral("renamed"));
             T::press(editor, "btnUpdate");
         },
         [](T&) { return gpKovaInterface->netInterface()->links().first()->name(); }},
        {"跟驰模型参数: CC0 of Wiedemann 99",
         [](T& t) {
             t.mWindow->form().actionTracingParam->trigger();
             DriveFollowedParamEditor* editor = t.mWindow->driveFollowedParamEditor();
             T::field<QComboBox>(editor, "cbFollowModelChoose")->setCurrentIndex(3);
             T::field<QLineEdit>(editor, "le1")->setText(QStringLiteral("1.75"));
             T::press(editor, "btnSave");
         },
         [](T&) { return QString::number(NetworkSettings::ofOpenNetwork().drivingModels.wiedemann99.CC0); }, true},
        {"仿真参数设置: the seed",
         [](T& t) {
             t.mWindow->form().actionSimuConfig->trigger();
             SimulateConfigurationEditor* editor = t.mWindow->runController().simulateConfigurationEditor();
             auto* seed = T::field<QLineEdit>(editor, "leRandSeed");
             seed->setText(QString::number((seed->text().toInt() + 7) % 1000));
             T::press(editor, "btnSave");
         },
         [](T&) { return QString::number(NetworkSettings::ofOpenNetwork().runSettings.randSeed); }, true},
    };
}

TEST_F(EditsAskToSaveTest, EveryKindOfChangeAsksOnCloseAndTheAnswerDecidesWhatTheFileHolds)
{
    int n = 0;
    for (const ChangeCase& c : changeCases()) {
        for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
            const std::string what = std::string(c.what) + (answer == QMessageBox::Yes ? ", 是" : ", 否");
            const QString path = openCopy(QStringLiteral("change-%1").arg(n++));
            ASSERT_EQ(gDB.databaseName(), path) << what;
            const QStringList opened = dump(path);
            const QString before = c.held(*this);
            c.change(*this);
            if (HasFatalFailure())
                return;
            const QString after = c.held(*this);
            ASSERT_NE(after, before) << what << ": the change was made";
            const QStringList asked = dump(path); // the file when the question comes
            if (!c.writtenAtOnce)
                recorddump::expectSameDump(opened, asked, QString::fromStdString(what) + QStringLiteral(": unsaved"));

            // 取消: the window stays, with the change.
            mDialogs.mlRequests.clear();
            mDialogs.mlButtons = {QMessageBox::Cancel};
            EXPECT_FALSE(mWindow->close()) << what;
            EXPECT_EQ(questions(), 1) << what;
            EXPECT_TRUE(mWindow->isVisible()) << what;
            EXPECT_EQ(c.held(*this), after) << what;

            mDialogs.mlRequests.clear();
            mDialogs.mlButtons = {answer};
            EXPECT_TRUE(mWindow->close()) << what;
            EXPECT_EQ(questions(), 1) << what;
            if (answer == QMessageBox::No)
                recorddump::expectSameDump(asked, dump(path), QString::fromStdString(what));
            else if (!c.writtenAtOnce)
                EXPECT_NE(dump(path), asked) << what;

            openThroughTheMenu(path);
            ASSERT_EQ(gDB.databaseName(), path) << what;
            EXPECT_EQ(c.held(*this), answer == QMessageBox::Yes || c.writtenAtOnce ? after : before) << what;
        }
    }
}

// 取消 in an editor puts back exactly what was there when it opened: rows added, changed and
// deleted in the window are dropped, the network counts as unchanged (closing asks nothing) and a
// save writes the rows it was opened with.
struct CancelCase
{
    const char* what;
    // Opens the editor as the user does, adds, changes and deletes, and returns the window whose
    // "btnCancel" is then clicked.
    std::function<QWidget*(EditsAskToSaveTest&)> edit;
};

std::vector<CancelCase> cancelCases()
{
    using T = EditsAskToSaveTest;
    return {
        {"车辆类型",
         [](T& t) -> QWidget* {
             t.mWindow->form().actionVehicleType->trigger();
             VehicleTypeEditor* editor = t.mWindow->vehicleTypeEditor();
             T::field<QLineEdit>(editor, "leAvgSpeed")->setText(QStringLiteral("33"));
             T::answerInputDialog(QStringLiteral("新车型"));
             T::press(editor, "btnAdd");
             auto* list = T::field<QTableWidget>(editor, "twVehicleTypeList");
             list->selectRow(1);
             T::press(editor, "btnDelete");
             return editor;
         }},
        {"车型组成",
         [](T& t) -> QWidget* {
             t.mWindow->form().actionVehicleConstitutent->trigger();
             VehicleConsEditor* editor = t.mWindow->vehicleConsEditor();
             T::press(editor, "btnAddVT");
             auto* details = T::field<QTableView>(editor, "tvVcdList");
             T::editCell(details, 0, 2, QStringLiteral("7"));
             T::selectCell(details, 0, 1);
             T::press(editor, "btnDeleteVT");
             T::field<QLineEdit>(editor, "leName")->setText(QStringLiteral("renamed"));
             return editor;
         }},
        {"信号相位",
         [](T& t) -> QWidget* {
             t.mWindow->form().action_signalControlScheme->trigger();
             SignalPhaseEditor* editor = t.mWindow->signalControlSchemeWindow()->phaseEditor();
             editor->openWindow(T::firstPhase()); // as a double click on the phase's row opens it
             T::press(editor, "btnAdd");
             auto* colours = T::field<QTableView>(editor, "tvLampColor");
             T::editCell(colours, 0, 1, QStringLiteral("5"));
             T::selectCell(colours, 1, 0);
             T::press(editor, "btnDelete");
             return editor;
         }},
        {"发车点",
         [](T& t) -> QWidget* {
             t.editInView(gpScene->mlGDeparturePoint.first());
             DeparturePointEditor* editor = t.mWindow->departurePointEditor();
             EXPECT_TRUE(editor->isVisible());
             T::press(editor, "btnAdd");
             auto* flows = T::field<QTableView>(editor, "tvDeparture");
             T::editCell(flows, 0, 3, QStringLiteral("1300"));
             T::selectCell(flows, 1, 0);
             T::press(editor, "btnRemove");
             return editor;
         }},
        {"换道参数",
         [](T& t) -> QWidget* {
             t.mWindow->form().actionChangeLaneParam->trigger();
             ChangeLaneParamEditor* editor = t.mWindow->changeLaneParamEditor();
             T::field<QLineEdit>(editor, "leHeadBeit0")->setText(QStringLiteral("9.5"));
             return editor;
         }},
    };
}

TEST_F(EditsAskToSaveTest, CancelInEveryEditorPutsBackWhatWasThereWhenItOpened)
{
    int n = 0;
    for (const CancelCase& c : cancelCases()) {
        const QString path = openCopy(QStringLiteral("cancel-%1").arg(n++));
        ASSERT_EQ(gDB.databaseName(), path) << c.what;
        const QStringList opened = dump(path, true);
        QWidget* editor = c.edit(*this);
        if (HasFatalFailure())
            return;
        ASSERT_NE(editor, nullptr) << c.what;
        ASSERT_TRUE(editor->isVisible()) << c.what;
        press(editor, "btnCancel");
        EXPECT_FALSE(editor->isVisible()) << c.what;
        EXPECT_FALSE(mWindow->netFiles().networkChanged()) << c.what << ": nothing to ask after 取消";

        mDialogs.mlRequests.clear();
        mWindow->form().actionSave->trigger();
        recorddump::expectSameDump(opened, dump(path, true), QString::fromUtf8(c.what));
    }
}

} // namespace editsasktosave
