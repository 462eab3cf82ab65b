// Every change a user makes through a window, a tool or an editor is a change of the network: in a
// window as a started application has it (the built-in models and the 3D plug-in on), a copy of
// the crossroads sample (or of the junction or emissions sample) is opened through the menu and
// changed as the user changes it (the editor opened from its menu action, Ctrl+E in the view or the
// 3D tool from its tool bar, filled through its widgets and confirmed): the 3D tools and editors,
// the editors on the shared confirm box and the 2D editors with windows of their own (pedestrians,
// conflict rules, display, junction, emissions area), none of which tells the document itself;
// closing the window then asks "是否保存数据". 取消 keeps the window open with the change, 否
// leaves the file as it was when the question came (without the change, but for the windows that
// write their rows at 确定), 是 saves and the file opened again holds it.
#include "EditorUserPathFixture.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPointer>

#include <algorithm>
#include <vector>

#include "ConfigInteractionParamDialog.h"
#include "DisplayConfigurationEditor.h"
#include "EmissionsState.h"
#include "GBaseSurface.h"
#include "GEvaluateArea.h"
#include "GJunction.h"
#include "InteractionModel.h"
#include "JunctionRecords.h"
#include "KovaDbGlobals.h"
#include "ModelTypes.h"
#include "NetDisplayConfig.h"
#include "NetDisplayEditor.h"
#include "PedestrianModelAccess.h"
#include "PedestriansManager.h"
#include "gDatumMark.h"

namespace editsasktosave {

class EditsAskToSaveTest : public editoruserpath::EditorUserPathFixture
{
public:
    // A 3D single object placed on empty ground with its tool.
    void placeSingleObject()
    {
        use("creatDatumMark");
        click(emptyGround());
        QWidget* dialog = window(QStringLiteral("select3dBaselinePointUIClass"));
        ASSERT_NE(dialog, nullptr);
        field<QLineEdit>(dialog, "lineEdit_Name")->setText(QStringLiteral("tree"));
        field<QLineEdit>(dialog, "lineEdit__ModelPath")->setText(QStringLiteral("Models3d/交通绿化/tree4.obj"));
        press(dialog, "pushButton_on");
    }
    // A 3D surface of four corners drawn on empty ground with its tool.
    void drawSurface()
    {
        use("creatBaseFace");
        const QPointF o = emptyGround();
        for (const QPointF& corner : {o, o + QPointF(400, 0), o + QPointF(400, 300), o + QPointF(0, 300)})
            click(corner);
        doubleClick(o + QPointF(100, 500), Qt::LeftButton);
        QWidget* dialog = window(QStringLiteral("baseSurface3DSetClass"));
        ASSERT_NE(dialog, nullptr);
        field<QLineEdit>(dialog, "lineEdit_BaseSurfaceName")->setText(QStringLiteral("lawn"));
        press(dialog, "pushButton_on");
    }
    // The plan handles of the open network's 3D single objects and surfaces.
    QList<QPointer<GVertex>> threeDHandles() const
    {
        QList<QPointer<GVertex>> handles;
        for (gDatumMark* mark : net().datumMarkItems())
            if (mark && mark->anchor())
                handles << QPointer<GVertex>(mark->anchor());
        for (GBaseSurface* surface : net().surfaceItems())
            if (surface)
                for (GVertex* handle : qAsConst(surface->vertices))
                    handles << QPointer<GVertex>(handle);
        return handles;
    }
    // 车辆类型 opened from its menu, 小轿车 selected.
    VehicleTypeEditor* carInVehicleTypes()
    {
        mWindow->form().actionVehicleType->trigger();
        VehicleTypeEditor* editor = mWindow->vehicleTypeEditor();
        auto* list = field<QTableWidget>(editor, "twVehicleTypeList");
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->item(row, 1)->text() == QStringLiteral("小轿车"))
                list->selectRow(row);
        return editor;
    }
    // The network's vehicle compositions: code, name and the ratio of every row (by type).
    static QString compositions()
    {
        QStringList out;
        for (long code : VehicleComposition::vcCodeList(ghVehicleComposition)) {
            const VehicleComposition& c = ghVehicleComposition[code];
            QStringList rows;
            for (const VehicleConsDetail& d : c.mlDetail)
                rows << QString::number(d.vehicleTypeCode) + QLatin1Char(':') + QString::number(d.proportion);
            rows.sort();
            out << QString::number(code) + QLatin1Char(' ') + c.name + QLatin1Char(' ') + rows.join(QLatin1Char(','));
        }
        return out.join(QLatin1Char('|'));
    }
    // The vehicles of every interval of the first departure point.
    static QString departures()
    {
        QStringList out;
        for (const DepartureInterval& i : gpScene->mlGDeparturePoint.first()->mpDeparturePoint->mlInterval)
            out << QString::number(i.interval) + QLatin1Char('/') + QString::number(i.vehiCount);
        return out.join(QLatin1Char(','));
    }
    // The modal window (by object name) the action opens, its buttons clicked in order.
    static void pressInModal(QAction* action, const char* name, std::vector<const char*> buttons)
    {
        QTimer::singleShot(0, [name, buttons] {
            QWidget* editor = window(QLatin1String(name));
            ASSERT_NE(editor, nullptr) << name;
            for (const char* button : buttons)
                press(editor, button);
        });
        action->trigger();
    }
    static PedestriansManager* pedestrians() { return PedestrianModelAccess::manager(); }
    static int interactionSolutions()
    {
        auto* model = gpModelManager
                          ? dynamic_cast<InteractionModel*>(gpModelManager->findModel(ModelTypes::interactionModel))
                          : nullptr;
        return model && model->getParamProvider() ? model->getParamProvider()->getInteractionSolutions().size() : -1;
    }
    static int alive(const QList<QPointer<GVertex>>& handles)
    {
        return int(
            std::count_if(handles.cbegin(), handles.cend(), [](const QPointer<GVertex>& h) { return !h.isNull(); }));
    }
};

struct ChangeCase
{
    const char* what;
    // Makes the change through the window.
    std::function<void(EditsAskToSaveTest&)> change;
    // What the change is about, as the open network holds it.
    std::function<QString(EditsAskToSaveTest&)> held;
    // The window writes its rows into the file at 确定 (the run settings, the driver models, the
    // conflict rules, a junction, an emissions area), outside the save: 否 keeps them.
    bool writtenAtOnce = false;
    // The sample the change is made on.
    const char* sample = "crossroads";
};

std::vector<ChangeCase> changeCases()
{
    using T = EditsAskToSaveTest;
    return {
        {"a 3D single object placed with its tool", [](T& t) { t.placeSingleObject(); },
         [](T& t) { return QString::number(t.net().state().datumMarks.size()); }},
        {"a 3D surface drawn with its tool", [](T& t) { t.drawSurface(); },
         [](T& t) { return QString::number(t.net().state().surfaces.size()); }},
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
             VehicleTypeEditor* editor = t.carInVehicleTypes();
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
        // Editors that count their edit through the shared confirm box alone.
        {"车型组成: a row added, one typed, one deleted, 确定",
         [](T& t) {
             t.mWindow->form().actionVehicleConstitutent->trigger();
             VehicleConsEditor* editor = t.mWindow->vehicleConsEditor();
             T::addChangeDelete(editor, "btnAddVT", "tvVcdList", {0, 2}, QStringLiteral("7"), {0, 1}, "btnDeleteVT");
             T::press(editor, "btnSave");
         },
         [](T&) { return T::compositions(); }},
        {"发车点: a flow typed (Ctrl+E), 确定",
         [](T& t) {
             t.editInView(gpScene->mlGDeparturePoint.first());
             DeparturePointEditor* editor = t.mWindow->departurePointEditor();
             T::editCell(T::field<QTableView>(editor, "tvDeparture"), 0, 3, QStringLiteral("1300"));
             T::press(editor, "btnSave");
         },
         [](T&) { return T::departures(); }},
        {"车辆类型: confirmed with Return",
         [](T& t) {
             VehicleTypeEditor* editor = t.carInVehicleTypes();
             T::field<QLineEdit>(editor, "leAvgSpeed")->setText(QStringLiteral("38"));
             QTest::keyClick(editor, Qt::Key_Return);
         },
         [](T&) { return QString::number(ghVehicleType.value(T::carCode()).avgSpeed); }},
        {"跟驰模型参数: CC0 of Wiedemann 99",
         [](T& t) {
             t.mWindow->form().actionTracingParam->trigger();
             DriveFollowedParamEditor* editor = t.mWindow->driveFollowedParamEditor();
             T::field<QComboBox>(editor, "cbFollowModelChoose")->setCurrentIndex(3);
             T::field<QLineEdit>(editor, "le1")->setText(QStringLiteral("1.75"));
             T::press(editor, "btnSave");
         },
         [](T&) { return QString::number(NetworkSettings::ofOpenNetwork().drivingModels.wiedemann99.CC0); }, true},
        // The 2D editors with windows of their own, now on the shared confirm box.
        {"行人模型参数: the mesh side",
         [](T& t) {
             QTimer::singleShot(0, [] {
                 QWidget* editor = T::window(QStringLiteral("PedestrianModelParamEditor"));
                 ASSERT_NE(editor, nullptr);
                 auto* mesh = T::field<QDoubleSpinBox>(editor, "doubleSpinBox_meshSideLength");
                 mesh->setValue(mesh->value() + 0.5);
                 T::press(editor, "okPushButton");
             });
             t.mWindow->form().actionPedestrianModelParam->trigger();
         },
         [](T&) { return QString::number(T::pedestrians()->getPedestrianModelParam().meshSideLength); }},
        {"行人类型: a type added, 保存",
         [](T& t) {
             T::pressInModal(t.mWindow->form().actionPedestrianType, "PedestrianTypeEditor",
                             {"addPushButton", "savePushButton"});
         },
         [](T&) { return QString::number(ghPedestrianType.size()); }},
        {"行人组成: a composition added, 确定",
         [](T& t) {
             T::pressInModal(t.mWindow->form().actionPedestrianComposition, "PedestrianCompositionEditor",
                             {"pushButton_addComposition", "pushButton_save"});
         },
         [](T&) { return QString::number(ghPedestrianComposition.size()); }},
        {"冲突参数: a solution added, 保存",
         [](T& t) {
             QTimer::singleShot(0, [&t] {
                 auto* editor = t.mWindow->findChild<ConfigInteractionParamDialog*>();
                 ASSERT_NE(editor, nullptr);
                 T::press(editor, "addSolutionButton");
                 T::press(editor, "saveButton");
             });
             t.mWindow->form().actionConfigInteractionParam->trigger();
         },
         [](T&) { return QString::number(T::interactionSolutions()); }, true},
        {"可视化工具集: the links' colour switched, 应用, 取消",
         [](T& t) {
             t.mWindow->form().actionElementDisplay->trigger();
             QWidget* editor = nullptr;
             for (QWidget* w : QApplication::topLevelWidgets())
                 if (qobject_cast<NetDisplayEditor*>(w) && w->isVisible())
                     editor = w;
             ASSERT_NE(editor, nullptr);
             auto* colour = T::field<QCheckBox>(editor, "boxLinkColor");
             colour->setChecked(!colour->isChecked());
             T::press(editor, "btnApply");
             T::press(editor, "btnCancle");
         },
         [](T&) { return QString::number(NetworkSettings::ofOpenNetwork().display.link.custom.colorShown); }},
        {"图型显示选项: the data collectors hidden, 保存",
         [](T& t) {
             t.mWindow->form().actionDispConfig->trigger();
             QWidget* editor = t.mWindow->displayConfigurationEditor();
             auto* collectors = T::field<QCheckBox>(editor, "cbxDC_Simu_DispOrNot");
             collectors->setChecked(!collectors->isChecked());
             T::press(editor, "btnSave");
         },
         [](T&) { return QString::number(NetworkSettings::ofOpenNetwork().display.facilities.dataCollectors); }},
        {"交叉口 renamed in its editor (Ctrl+E), 确定",
         [](T& t) {
             ASSERT_FALSE(gmJunctions.isEmpty());
             t.editInView(gmJunctions.first());
             QWidget* editor = T::window(QStringLiteral("JunctionUI"));
             ASSERT_NE(editor, nullptr);
             T::field<QLineEdit>(editor, "lineEditName")->setText(QStringLiteral("renamed"));
             editor->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
         },
         [](T&) { return gmJunctions.isEmpty() ? QString() : gmJunctions.first()->junctionData->name; }, true,
         "junction"},
        {"排放评价区域 renamed in its editor (Ctrl+E), 确定",
         [](T& t) {
             ASSERT_FALSE(emissionsState().areas.isEmpty());
             t.editInView(emissionsState().areas.begin().value());
             QWidget* editor = T::window(QStringLiteral("EvaluateAreaUI"));
             ASSERT_NE(editor, nullptr);
             T::field<QLineEdit>(editor, "lineEditName")->setText(QStringLiteral("renamed"));
             editor->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
         },
         [](T&) {
             return emissionsState().areas.isEmpty() ? QString() : emissionsState().areas.begin().value()->name();
         },
         true, "emissions"},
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
            const QString path = openCopy(QStringLiteral("change-%1").arg(n++), c.sample);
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

// Closing the network (文件 → 关闭) frees the plan handles of its 3D single objects and surfaces:
// those the tools made, and those a read of the saved network made again. The handles are no
// children of their items, so clearing the plan alone would leave them to nobody.
TEST_F(EditsAskToSaveTest, ClosingTheNetworkFreesTheHandlesOfItsThreeDObjects)
{
    const QString path = openCopy(QStringLiteral("handles"));
    ASSERT_EQ(gDB.databaseName(), path);
    placeSingleObject();
    drawSurface();
    if (HasFatalFailure())
        return;
    const QList<QPointer<GVertex>> made = threeDHandles();
    ASSERT_EQ(made.size(), 5) << "the object's anchor and the surface's four corners";

    mDialogs.mlButtons = {QMessageBox::Yes}; // saved on the way out
    mWindow->form().actionClose->trigger();
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(alive(made), 0) << "handles made by the tools outlive the network";

    openThroughTheMenu(path);
    ASSERT_EQ(gDB.databaseName(), path);
    const QList<QPointer<GVertex>> read = threeDHandles();
    ASSERT_EQ(read.size(), 5) << "the saved object and surface come back with their handles";
    mDialogs.mlButtons = {QMessageBox::No};
    mWindow->form().actionClose->trigger();
    EXPECT_EQ(alive(read), 0) << "handles made by the read outlive the network";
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
             T::addChangeDelete(editor, "btnAddVT", "tvVcdList", {0, 2}, QStringLiteral("7"), {0, 1}, "btnDeleteVT");
             T::field<QLineEdit>(editor, "leName")->setText(QStringLiteral("renamed"));
             return editor;
         }},
        {"信号相位",
         [](T& t) -> QWidget* {
             t.mWindow->form().action_signalControlScheme->trigger();
             SignalPhaseEditor* editor = t.mWindow->signalControlSchemeWindow()->phaseEditor();
             editor->openWindow(T::firstPhase()); // as a double click on the phase's row opens it
             T::addChangeDelete(editor, "btnAdd", "tvLampColor", {0, 1}, QStringLiteral("5"), {1, 0}, "btnDelete");
             return editor;
         }},
        {"发车点",
         [](T& t) -> QWidget* {
             t.editInView(gpScene->mlGDeparturePoint.first());
             DeparturePointEditor* editor = t.mWindow->departurePointEditor();
             EXPECT_TRUE(editor->isVisible());
             T::addChangeDelete(editor, "btnAdd", "tvDeparture", {0, 3}, QStringLiteral("1300"), {1, 0}, "btnRemove");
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
