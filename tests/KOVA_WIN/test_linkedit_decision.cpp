// The decision point route editor and the route share editor: opened from the view (Ctrl+E),
// lane-connector choices edited through the tables, "取消" restoring the snapshot, "确定" with one
// undo step, the wheel over the window steering the view, and the shares per interval.
#include <QHeaderView>
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

#include "CustomInputDialog.h"
#include "DBTools.h"
#include "DecisionPoint.h"
#include "DecisionPointModify.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GLaneConnector.h"
#include "GRouting.h"
#include "GVertex.h"
#include "GraphicsView.h"
#include "FileHelper.h"
#include "IdTable.h"
#include "KOVA.h"
#include "KovaWinGlobals.h"
#include "LCStruct.h"
#include "LinkEditFixture.h"
#include "RoutingFLowRatio.h"
#include "RoutingFLowRatioEditor.h"
#include "RoutingFlowByInterval.h"

namespace linkedittest {

class DecisionPointModifyTest : public LinkEditWindowFixture
{
protected:
    void SetUp() override
    {
        LinkEditWindowFixture::SetUp();
        ASSERT_FALSE(gpScene->mlGDecisionPoint.isEmpty());
        mPoint = gpScene->mlGDecisionPoint.first();
        ASSERT_FALSE(mPoint->mlGRouting.isEmpty());
    }
    DecisionPointModify* open()
    {
        editInView(mPoint);
        DecisionPointModify* window = mWindow->decisionPointModifyWindow();
        EXPECT_NE(window, nullptr);
        return window;
    }
    template <typename W> W* widget(const char* name) const
    {
        return mWindow->decisionPointModifyWindow()->findChild<W*>(QLatin1String(name));
    }
    QTableWidget* laneTable() const { return widget<QTableWidget>("twLaneConnector"); }
    void click(const char* name) { QTest::mouseClick(widget<QAbstractButton>(name), Qt::LeftButton); }
    QList<QPair<int, int>> laneRows() const
    {
        QList<QPair<int, int>> rows;
        for (int row = 0; row < laneTable()->rowCount(); ++row)
            rows.append({laneTable()->item(row, 0)->text().toInt(), laneTable()->item(row, 1)->text().toInt()});
        return rows;
    }
    static QList<QPair<long, long>> storedPairs(GRouting* routing, long connectorId)
    {
        QList<QPair<long, long>> pairs;
        for (const LCStruct* pair : routing->mhLCStruct.values(connectorId))
            pairs.append({pair->laneID1, pair->laneID2});
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }
    // The first route with a connector of at least two lane connectors, made current in the
    // window with that connector; null when the network has none.
    GConnector* chooseRouteWithWideConnector()
    {
        DecisionPointModify* window = mWindow->decisionPointModifyWindow();
        auto* routes = widget<QTableView>("tvRoute");
        auto* connectors = widget<QTableWidget>("twConnector");
        for (int row = 0; row < routes->model()->rowCount(); ++row) {
            const QModelIndex index = routes->model()->index(row, 0);
            routes->setCurrentIndex(index);
            emit routes->clicked(index);
            for (int c = 0; c < connectors->rowCount(); ++c) {
                GConnector* connector = gpScene->findGConnectorByConnID(connectors->item(c, 0)->text().toLong());
                if (!connector || connector->gLaneConnectors().size() < 2)
                    continue;
                connectors->selectRow(c);
                emit connectors->clicked(connectors->model()->index(c, 0));
                EXPECT_EQ(window->currentConnector(), connector);
                return connector;
            }
        }
        return nullptr;
    }

    GDecisionPoint* mPoint = nullptr;
};

// A click on the decision point's triangle selects the point, not the link it stands on; the
// fit-to-window button keeps the selection; the route tool without a point selected says what to
// select first and makes nothing.
TEST_F(DecisionPointModifyTest, AClickOnTheMarkerSelectsThePointAndTheRouteToolSaysWhatItNeeds)
{
    // The window stays hidden; the view gets a size of its own so that its mapping is a real one.
    view()->resize(900, 700);
    view()->centerOn(mPoint);
    const QPointF inside = mPoint->mapToScene(mPoint->shape().boundingRect().center());
    ASSERT_TRUE(mPoint->contains(mPoint->mapFromScene(inside)));
    const QPoint at = view()->mapFromScene(inside);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(gpScene->scene()->selectedItems(), QList<QGraphicsItem*>{mPoint});

    mWindow->form().actionZoomFullExtent->trigger();
    EXPECT_EQ(gpScene->scene()->selectedItems(), QList<QGraphicsItem*>{mPoint}) << "全屏 keeps the selection";

    // Nothing selected: a right click on a link with the route tool asks for a decision point.
    gpScene->clearSelection();
    view()->mpCurrentItem = nullptr;
    mWindow->form().actionNewRoute->trigger();
    ASSERT_NE(view()->mapTool(), nullptr);
    GLink* target = nullptr;
    for (GLink* link : gpScene->mlGLink)
        if (link != mPoint->mpGLink)
            target = link;
    ASSERT_NE(target, nullptr);
    const QPoint onLink =
        view()->mapFromScene(target->mlGVertex.first()->scenePos() * 0.5 + target->mlGVertex.last()->scenePos() * 0.5);
    view()->centerOn(view()->mapToScene(onLink));
    const QPoint press =
        view()->mapFromScene(target->mlGVertex.first()->scenePos() * 0.5 + target->mlGVertex.last()->scenePos() * 0.5);
    const int routes = gpScene->mlGRouting.size();
    mDialogs.clear();
    QTest::mousePress(view()->viewport(), Qt::RightButton, Qt::NoModifier, press);
    QTest::mouseRelease(view()->viewport(), Qt::RightButton, Qt::NoModifier, press);
    EXPECT_EQ(gpScene->mlGRouting.size(), routes);
    ASSERT_EQ(mDialogs.asked().size(), 1);
    EXPECT_TRUE(mDialogs.asked().first().text.contains(QStringLiteral("请先单击选中一个决策点")));
}

TEST_F(DecisionPointModifyTest, CtrlEOpensTheRoutesOfThePointWithoutBlockingTheView)
{
    DecisionPointModify* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("编辑静态路径决策点"));
    EXPECT_EQ(widget<QLabel>("lblID")->text(), QString::number(mPoint->mpDecisionPoint->deciPointID));
    EXPECT_EQ(widget<QLineEdit>("leName")->text(), mPoint->mpDecisionPoint->deciPointName);
    auto* routes = widget<QTableView>("tvRoute");
    ASSERT_EQ(routes->model()->rowCount(), mPoint->mlGRouting.size());
    EXPECT_EQ(routes->model()->index(0, 0).data().toString(), QString::number(mPoint->mlGRouting.first()->id()));
    EXPECT_EQ(routes->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("路径长度(m)"));
    EXPECT_EQ(window->currentRouting(), mPoint->mlGRouting.first());
    // The first connector of the first route is listed with the lanes the route may use.
    auto* connectors = widget<QTableWidget>("twConnector");
    ASSERT_GT(connectors->rowCount(), 0);
    ASSERT_NE(window->currentConnector(), nullptr);
    EXPECT_EQ(connectors->item(0, 0)->text(), QString::number(window->currentConnector()->id()));
    EXPECT_GT(laneTable()->rowCount(), 0);
    EXPECT_FALSE(storedPairs(window->currentRouting(), window->currentConnector()->id()).isEmpty());
}

TEST_F(DecisionPointModifyTest, RemovingKeepsOneRowCancelRestoresConfirmKeepsAndOneUndoRestores)
{
    DecisionPointModify* window = open();
    ASSERT_NE(window, nullptr);
    GConnector* connector = chooseRouteWithWideConnector();
    ASSERT_NE(connector, nullptr) << "the crossroads has connectors of two lanes";
    GRouting* routing = window->currentRouting();
    click("btnSelectAll");
    const QList<QPair<long, long>> all = storedPairs(routing, connector->id());
    ASSERT_EQ(all.size(), connector->gLaneConnectors().size());

    // Remove rows until one is left; the last one stays with a warning.
    while (laneTable()->rowCount() > 1) {
        laneTable()->selectRow(0);
        click("btnRemove");
    }
    EXPECT_EQ(storedPairs(routing, connector->id()).size(), 1);
    mDialogs.clear();
    laneTable()->selectRow(0);
    click("btnRemove");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("提示信息|至少要保留一条车道连接")});
    EXPECT_EQ(laneTable()->rowCount(), 1);

    // Cancel: the pairs are back, no undo step.
    const int steps = gpScene->mlOneOper.size();
    click("btnCancel");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->decisionPoint(), nullptr);
    EXPECT_EQ(storedPairs(routing, connector->id()), all);
    EXPECT_EQ(gpScene->mlOneOper.size(), steps);

    // The same removal confirmed: kept, one step, and one undo puts the file back. (The cancel
    // gave the shares new ids, so the file is read after it.)
    const QStringList before = saveAndDump();
    ASSERT_NE(open(), nullptr);
    ASSERT_EQ(chooseRouteWithWideConnector(), connector);
    laneTable()->selectRow(0);
    click("btnRemove");
    const QList<QPair<long, long>> kept = storedPairs(routing, connector->id());
    EXPECT_EQ(kept.size(), all.size() - 1);
    widget<QLineEdit>("leName")->setText(QStringLiteral("北口"));
    click("btnSave");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(storedPairs(routing, connector->id()), kept);
    EXPECT_EQ(mPoint->mpDecisionPoint->deciPointName, QStringLiteral("北口"));
    ASSERT_EQ(gpScene->mlOneOper.size(), steps + 1);
    EXPECT_EQ(gpScene->mlOneOper.last()->msName, QStringLiteral("编辑静态路径决策点"));

    undoInView();
    EXPECT_EQ(storedPairs(routing, connector->id()), all);
    recorddump::expectSameDump(before, saveAndDump(), QStringLiteral("after one undo"));
}

TEST_F(DecisionPointModifyTest, AnEditedRowIsAppliedOnlyAfterAClickAndOnlyWhenTheConnectorJoinsTheLanes)
{
    ASSERT_NE(open(), nullptr);
    GConnector* connector = chooseRouteWithWideConnector();
    ASSERT_NE(connector, nullptr);
    GRouting* routing = mWindow->decisionPointModifyWindow()->currentRouting();
    click("btnSelectAll");
    const QList<QPair<long, long>> all = storedPairs(routing, connector->id());
    const QList<QPair<int, int>> rows = laneRows();

    // Typed without a click first: nothing stored changes.
    laneTable()->item(0, 0)->setText(QStringLiteral("9"));
    EXPECT_EQ(storedPairs(routing, connector->id()), all);
    ASSERT_NO_FATAL_FAILURE(click("btnSelectAll"));

    // Clicked, then a pair the connector does not join: warned, the table shows what is stored.
    mDialogs.clear();
    emit laneTable()->cellClicked(0, 0);
    laneTable()->item(0, 0)->setText(QStringLiteral("9"));
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("提示信息|无效的车道连接")});
    EXPECT_EQ(storedPairs(routing, connector->id()), all);
    EXPECT_EQ(laneRows(), rows);

    // The first row turned into the second's pair, one cell typed without a click (kept in the
    // table, not applied), the other after a click: both rows name that pair, two equal pairs
    // are stored.
    laneTable()->item(0, 0)->setText(laneTable()->item(1, 0)->text());
    EXPECT_EQ(storedPairs(routing, connector->id()), all);
    emit laneTable()->cellClicked(0, 1);
    laneTable()->item(0, 1)->setText(laneTable()->item(1, 1)->text());
    const QList<QPair<long, long>> stored = storedPairs(routing, connector->id());
    ASSERT_EQ(stored.size(), rows.size());
    EXPECT_EQ(stored.first(), stored.last());
}

TEST_F(DecisionPointModifyTest, TheWheelOverTheWindowPansWithCtrlOrAltAndOtherwiseZooms)
{
    DecisionPointModify* window = open();
    ASSERT_NE(window, nullptr);
    gNet.config()->scale = 0.5; // 1000 m = 2000 px
    const double factor = std::pow(4.0 / 3.0, -120.0 / 480.0);
    auto wheel = [window](Qt::KeyboardModifiers modifiers) {
        const bool alt = modifiers & Qt::AltModifier;
        QWheelEvent event(QPointF(10, 10), window->mapToGlobal(QPoint(10, 10)), QPoint(),
                          alt ? QPoint(120, 0) : QPoint(0, 120), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window, &event);
    };
    view()->setCenterPoint(QPointF(100, 100));
    wheel(Qt::ControlModifier);
    EXPECT_NEAR(view()->centerPoint().x(), 100 + 2000 * (1 - factor), 1e-6);
    EXPECT_NEAR(2000 * (1 - factor) * 0.5, 69.4, 0.05); // metres
    EXPECT_DOUBLE_EQ(view()->centerPoint().y(), 100);

    view()->setCenterPoint(QPointF(100, 100));
    wheel(Qt::AltModifier);
    EXPECT_NEAR(view()->centerPoint().y(), 100 + 2000 * (factor - 1), 1e-6);
    EXPECT_DOUBLE_EQ(view()->centerPoint().x(), 100);

    const double zoom = view()->scaleValue();
    view()->setCenterPoint(QPointF(100, 100));
    wheel(Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NEAR(view()->scaleValue(), zoom * factor, 1e-9);
    EXPECT_EQ(view()->centerPoint(), QPointF(100, 100));
}

TEST_F(DecisionPointModifyTest, SharesPerIntervalAreEditedAndCancelPutsTheSnapshotBack)
{
    DecisionPoint* record = mPoint->mpDecisionPoint;
    ASSERT_FALSE(record->mlFlowInterval.isEmpty()) << "the crossroads gives every entry its shares";
    const int intervals = record->mlFlowInterval.size();
    const double firstRatio = record->mlFlowInterval.first()->mlRatio.first()->ratio;
    DecisionPointModify* window = open();
    ASSERT_NE(window, nullptr);
    click("btnRoutingPartition");
    RoutingFLowRatioEditor* shares = window->flowRatioEditor();
    ASSERT_NE(shares, nullptr);
    EXPECT_TRUE(shares->isVisible());
    EXPECT_EQ(shares->windowTitle(), QStringLiteral("路径车辆分配编辑(决策点编号:%1)").arg(record->deciPointID));
    auto* intervalTable = shares->findChild<QTableWidget*>(QStringLiteral("twInterval"));
    auto* partition = shares->findChild<QTableWidget*>(QStringLiteral("twPartition"));
    ASSERT_EQ(intervalTable->rowCount(), intervals);
    EXPECT_EQ(intervalTable->item(0, 0)->text(), QStringLiteral("1"));
    ASSERT_EQ(partition->rowCount(), record->mlFlowInterval.first()->mlRatio.size());
    EXPECT_EQ(partition->item(0, 0)->flags(), Qt::NoItemFlags);

    // A weight typed and an interval added after the last one: proposed end + 300, weights
    // taken over route by route.
    partition->item(0, 1)->setText(QStringLiteral("7"));
    const int lastEnd = record->mlFlowInterval.last()->endTime;
    QString proposed;
    QTimer::singleShot(0, [&proposed] {
        CustomInputDialog* dialog = CustomInputDialog::instance();
        proposed = dialog->lineEdit()->text();
        dialog->lineEdit()->setText(QStringLiteral("99999"));
        dialog->accept();
    });
    QTest::mouseClick(shares->findChild<QToolButton*>(QStringLiteral("btnAdd")), Qt::LeftButton);
    EXPECT_EQ(proposed, QString::number(lastEnd + 300));
    ASSERT_EQ(record->mlFlowInterval.size(), intervals + 1);
    const RoutingFlowByInterval* added = record->mlFlowInterval.last();
    EXPECT_EQ(added->endTime, 99999);
    ASSERT_EQ(added->mlRatio.size(), record->mlRouting.size());
    EXPECT_DOUBLE_EQ(record->mlFlowInterval.first()->mlRatio.first()->ratio, 7);
    EXPECT_EQ(intervalTable->item(intervals, 0)->text(), QString::number(lastEnd + 1));

    // An end time not above its start is refused with a message.
    mDialogs.clear();
    QTimer::singleShot(0, [] {
        CustomInputDialog* dialog = CustomInputDialog::instance();
        dialog->lineEdit()->setText(QStringLiteral("1"));
        dialog->accept();
    });
    emit intervalTable->itemDoubleClicked(intervalTable->item(0, 1));
    EXPECT_EQ(boxTexts(),
              QStringList{QStringLiteral("错误信息|结束时间不能小于开始时间，如需改动，请优先编辑靠前的时段！")});
    QTest::mouseClick(shares->findChild<QPushButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
    EXPECT_FALSE(shares->isVisible());

    // "取消" of the route editor: intervals and weights as at opening.
    click("btnCancel");
    ASSERT_EQ(record->mlFlowInterval.size(), intervals);
    EXPECT_DOUBLE_EQ(record->mlFlowInterval.first()->mlRatio.first()->ratio, firstRatio);
}

TEST_F(DecisionPointModifyTest, AShareIdThatCannotBeDrawnEndsTheNewIntervalWithTheSharesMadeSoFar)
{
    DecisionPoint* record = mPoint->mpDecisionPoint;
    ASSERT_GE(record->mlRouting.size(), 2);
    const int intervals = record->mlFlowInterval.size();
    DecisionPointModify* window = open();
    ASSERT_NE(window, nullptr);
    click("btnRoutingPartition");
    RoutingFLowRatioEditor* shares = window->flowRatioEditor();
    ASSERT_NE(shares, nullptr);
    mDialogs.clear();
    QTimer::singleShot(0, [] { CustomInputDialog::instance()->accept(); });
    IdTable::failDrawForTest(2);
    QTest::mouseClick(shares->findChild<QToolButton*>(QStringLiteral("btnAdd")), Qt::LeftButton);
    IdTable::failDrawForTest(0);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("错误信息|在获取路径流量ID时发生错误！")});
    ASSERT_EQ(record->mlFlowInterval.size(), intervals + 1);
    EXPECT_EQ(record->mlFlowInterval.last()->mlRatio.size(), 1);
    QTest::mouseClick(shares->findChild<QPushButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
    click("btnCancel");
    EXPECT_EQ(record->mlFlowInterval.size(), intervals);
}

TEST_F(DecisionPointModifyTest, ConfirmWithAnEmptyNameKeepsTheNameAndSetsEveryProportionToOne)
{
    const QString name = mPoint->mpDecisionPoint->deciPointName;
    for (GRouting* routing : qAsConst(mPoint->mlGRouting))
        routing->mrProportion = 0.25;
    ASSERT_NE(open(), nullptr);
    widget<QLineEdit>("leName")->clear();
    click("btnSave");
    EXPECT_EQ(mPoint->mpDecisionPoint->deciPointName, name);
    for (GRouting* routing : qAsConst(mPoint->mlGRouting))
        EXPECT_DOUBLE_EQ(routing->mrProportion, 1.0);
}

// In another interface language the share window is wider and its add / remove column keeps room
// for the longer button texts; in Chinese (or with no language set) it keeps its design size.
TEST(RoutingFLowRatioEditorLayout, AnotherLanguageWidensTheWindowAndItsButtonColumn)
{
    struct Case
    {
        QJsonValue language;
        QSize size;
        int columnMinimum;
    };
    const Case cases[] = {
        {QJsonValue(QStringLiteral("en_US")), QSize(600, 400), 70},
        {QJsonValue(QStringLiteral("zh_CN")), QSize(450, 400), 0},
        {QJsonValue(QJsonValue::Undefined), QSize(450, 400), 0},
    };
    const QJsonObject savedConfig = gJsonConfig;
    const double savedScaling = gScreenScaling;
    gScreenScaling = 1;
    for (const Case& c : cases) {
        if (c.language.isUndefined())
            gJsonConfig.remove(QStringLiteral("__language"));
        else
            gJsonConfig.insert(QStringLiteral("__language"), c.language);
        RoutingFLowRatioEditor editor(nullptr, nullptr);
        const std::string label = c.language.toString().toStdString();
        EXPECT_EQ(editor.size(), c.size) << label;
        auto* add = editor.findChild<QToolButton*>(QStringLiteral("btnAdd"));
        auto* remove = editor.findChild<QToolButton*>(QStringLiteral("btnRemove"));
        ASSERT_TRUE(add && remove) << label;
        ASSERT_EQ(add->parentWidget(), remove->parentWidget()) << label;
        EXPECT_EQ(add->parentWidget()->minimumWidth(), c.columnMinimum) << label;
        EXPECT_EQ(editor.findChild<QTableWidget*>(QStringLiteral("twPartition"))->columnWidth(1),
                  c.columnMinimum ? 120 : 80)
            << label;
    }
    gJsonConfig = savedConfig;
    gScreenScaling = savedScaling;
}

} // namespace linkedittest
