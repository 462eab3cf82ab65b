// The heat map: its settings window's colour table (one to five intervals, added, edited, deleted
// and refused through the dialog service), its controls, the colours it gives a junction, its
// approaches and its turns from their latest values, and along the user's path a run over the
// crossroads whose junction is painted in those colours while the run goes.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionGraphicsItem>
#include <QTableView>
#include <QTimer>
#include <limits>

#include "GJunction.h"
#include "JunctionChartConfig.h"
#include "JunctionChartRunFixture.h"
#include "JunctionCrossroadsFixture.h"
#include "JunctionHeatMapConfigEditor.h"
#include "JunctionRecords.h"
#include "KovaScriptedDialogs.h"

namespace junctiontest {
namespace {

const QString kGreen = QStringLiteral("#00ff00");
const QString kRed = QStringLiteral("#ff0000");

// The window alone, on fresh chart settings, its boxes answered by the scripted service.
class HeatMapWindow : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mSaved = gJunctionChartConfig;
        gJunctionChartConfig = JunctionChartConfig();
        KovaDialogService::setInstance(&mDialogs);
        mWindow = std::make_unique<JunctionHeatMapConfigEditior>();
    }
    void TearDown() override
    {
        mWindow.reset();
        KovaDialogService::setInstance(nullptr);
        gJunctionChartConfig = mSaved;
    }
    template <typename T> T* child(const char* name) const { return mWindow->findChild<T*>(QLatin1String(name)); }
    void click(const char* name) const { child<QPushButton>(name)->click(); }
    // Each row as "number|lower|upper|colour", as shown.
    QStringList rows() const
    {
        QStringList list;
        HeatMapColorModel* model = mWindow->colorModel();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data().toString();
            list << cells.join(QLatin1Char('|'));
        }
        return list;
    }
    // Types a cell's text as the table's editor would leave it.
    void edit(int row, int column, const QString& text) const
    {
        HeatMapColorModel* model = mWindow->colorModel();
        model->setData(model->index(row, column), text, Qt::EditRole);
    }
    void selectRow(int row) const
    {
        auto* view = child<QTableView>("tvColor");
        view->setCurrentIndex(view->model()->index(row, 0)); // the bound cells of MIN and MAX are disabled
    }
    QStringList texts() const
    {
        QStringList list;
        for (const KovaDialogRequest& request : mDialogs.asked())
            list << request.title + QLatin1Char(':') + request.text;
        return list;
    }
    void switchOn(const char* indicator) const
    {
        child<QCheckBox>("checkBoxHeatMap")->setChecked(true);
        child<QRadioButton>(indicator)->setChecked(true);
    }

    JunctionChartConfig mSaved;
    KovaScriptedDialogs mDialogs;
    std::unique_ptr<JunctionHeatMapConfigEditior> mWindow;
};

TEST_F(HeatMapWindow, IntervalsStayBetweenOneAndFive)
{
    EXPECT_EQ(gJunctionChartConfig.heatMapUnit, 2) << "approaches at first";
    EXPECT_TRUE(child<QRadioButton>("rbtnLink")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("rbtnCarConflict")->isHidden());
    for (int indicator = 1; indicator <= 8; ++indicator) {
        const auto list = gJunctionChartConfig.heatMapIntervals.value(indicator);
        ASSERT_EQ(list.size(), 1) << indicator;
        EXPECT_EQ(list.first().upperBound, 99999999);
        EXPECT_EQ(list.first().color, kGreen);
    }
    // Nothing chosen yet: headers only, and Add and Delete do nothing.
    EXPECT_EQ(mWindow->colorModel()->columnCount(), 4);
    click("buttonAdd");
    click("buttonDelete");
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(mDialogs.asked().isEmpty());

    switchOn("rbtnVolume");
    EXPECT_EQ(rows(), QStringList{QStringLiteral("1|MIN|MAX|#00ff00")});
    click("buttonAdd");
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("1|MIN|1|#00ff00"), QStringLiteral("2|1|MAX|#00ff00")}));
    EXPECT_EQ(gJunctionChartConfig.heatMapIntervals.value(1).last().upperBound, std::numeric_limits<double>::max());
    for (int i = 0; i < 3; ++i)
        click("buttonAdd");
    EXPECT_EQ(rows().size(), 5);
    click("buttonAdd");
    EXPECT_EQ(texts(), QStringList{QStringLiteral("警告:不可超过5个")});
    EXPECT_EQ(gJunctionChartConfig.heatMapIntervals.value(1).size(), 5);

    // Back to three intervals MIN–10, 10–20, 20–MAX; deleting the middle one joins its neighbours.
    selectRow(4);
    click("buttonDelete");
    selectRow(3);
    click("buttonDelete");
    edit(2, 1, QStringLiteral("20"));
    edit(1, 1, QStringLiteral("10"));
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("1|MIN|10|#00ff00"), QStringLiteral("2|10|20|#00ff00"),
                                   QStringLiteral("3|20|MAX|#00ff00")}));
    selectRow(1);
    click("buttonDelete");
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("1|MIN|20|#00ff00"), QStringLiteral("2|20|MAX|#00ff00")}));
    const auto stored = gJunctionChartConfig.heatMapIntervals.value(1);
    ASSERT_EQ(stored.keys(), (QList<int>{0, 1}));
    EXPECT_EQ(stored.value(1).index, 1);
    EXPECT_EQ(stored.value(0).upperBound, 20);

    click("buttonDelete"); // no row chosen after the rebuild: nothing goes
    EXPECT_EQ(rows().size(), 2);
    selectRow(0);
    click("buttonDelete");
    EXPECT_EQ(rows(), QStringList{QStringLiteral("1|MIN|MAX|#00ff00")});
    click("buttonDelete");
    EXPECT_EQ(texts().last(), QStringLiteral("警告:不可少于1个"));
    EXPECT_EQ(gJunctionChartConfig.heatMapIntervals.value(1).size(), 1);
    EXPECT_EQ(gJunctionChartConfig.heatMapIntervals.value(2).size(), 1) << "other indicators keep their lists";
}

TEST_F(HeatMapWindow, BoundsAreCheckedByIndicator)
{
    struct Case
    {
        const char* indicator;
        int id;
        const char* typed;
        const char* refusal; // empty: accepted
    };
    const QString positive = QStringLiteral("警告:输入时间参数异常，必须是正浮点数.");
    const QString whole = QStringLiteral("警告:输入时间参数异常，必须是非负整数.");
    const Case cases[] = {
        {"rbtnStopsPerVeh", 4, "0", "positive"},
        {"rbtnStopsPerVeh", 4, "word", "positive"},
        {"rbtnStopsPerVeh", 4, "", "positive"},
        {"rbtnStopsPerVeh", 4, "2.5", ""},
        {"rbtnVolume", 1, "2.5", "whole"},
        {"rbtnVolume", 1, "-1", "whole"},
        {"rbtnVolume", 1, "0", ""},
        {"rbtnCarDelayPerVeh", 3, "15", ""},
        {"rbtnMaxQueueMeter", 2, "1e3", "whole"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.indicator) + " " + c.typed);
        mDialogs.clear();
        mWindow->initIntervalDefaults();
        switchOn("rbtnSpeedPerVeh"); // another indicator first, so the case's one is chosen anew
        switchOn(c.indicator);
        click("buttonAdd"); // MIN–1, 1–MAX
        edit(1, 1, QLatin1String(c.typed));
        const auto list = gJunctionChartConfig.heatMapIntervals.value(c.id);
        ASSERT_EQ(list.size(), 2);
        if (*c.refusal) {
            EXPECT_EQ(texts(), QStringList{QLatin1String(c.refusal) == QLatin1String("positive") ? positive : whole});
            EXPECT_EQ(list.value(1).lowerBound, 1) << "the list keeps its bound";
            EXPECT_EQ(mWindow->colorModel()->index(1, 1).data().toString(), QLatin1String(c.typed))
                << "the cell keeps the typed text";
        } else {
            EXPECT_TRUE(texts().isEmpty());
            const double value = QString(QLatin1String(c.typed)).toDouble();
            EXPECT_EQ(list.value(1).lowerBound, value);
            EXPECT_EQ(list.value(0).upperBound, value) << "the interval below ends where this one starts";
        }
    }
    // A colour is taken as chosen.
    edit(0, 3, kRed);
    EXPECT_EQ(gJunctionChartConfig.heatMapIntervals.value(2).value(0).color, kRed);
    EXPECT_EQ(mWindow->colorModel()->index(0, 3).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(kRed));
}

TEST_F(HeatMapWindow, ControlsFollowTheSwitchAndOnlyOkTakesTheChoice)
{
    auto* on = child<QCheckBox>("checkBoxHeatMap");
    auto* ok = mWindow->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    auto* cancel = mWindow->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
    EXPECT_FALSE(child<QWidget>("gBoxSelectEvaluationKey")->isEnabled());
    on->setChecked(true);
    EXPECT_TRUE(child<QWidget>("gBoxSelectEvaluationKey")->isEnabled());
    on->setChecked(false);
    for (QWidget* widget : mWindow->findChildren<QWidget*>())
        if (widget != on && !qobject_cast<QDialogButtonBox*>(widget) &&
            !widget->parentWidget()->inherits("QDialogButtonBox"))
            EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString();
    EXPECT_TRUE(on->isEnabled());
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(cancel->isEnabled());

    // Cancel keeps the earlier choice; the unit takes effect at once.
    gJunctionChartConfig.heatMapIndicator = 8;
    mWindow->show();
    switchOn("rbtnVolume");
    child<QRadioButton>("rbtnTurn")->setChecked(true);
    EXPECT_EQ(gJunctionChartConfig.heatMapUnit, 3);
    cancel->click();
    EXPECT_FALSE(mWindow->isVisible());
    EXPECT_EQ(gJunctionChartConfig.heatMapIndicator, 8);
    EXPECT_FALSE(gJunctionChartConfig.heatMapOn);

    // Return presses OK.
    mWindow->show();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(mWindow.get(), &enter);
    EXPECT_FALSE(mWindow->isVisible());
    EXPECT_EQ(gJunctionChartConfig.heatMapIndicator, 1);
    EXPECT_TRUE(gJunctionChartConfig.heatMapOn);
}

// The colours of a junction over the crossroads from values set by hand.
class HeatMapColours : public JunctionCrossroadsFixture
{
protected:
    void SetUp() override
    {
        JunctionCrossroadsFixture::SetUp();
        mSaved = gJunctionChartConfig;
        gJunctionChartConfig = JunctionChartConfig();
        mWindow = std::make_unique<JunctionHeatMapConfigEditior>();
        mJunction = drawJunction(20, QStringLiteral("Centre"));
        addConnectorTurns(mJunction);
        mJunction->resetEvaluationResults();
        gmJunctions.insert(mJunction->getId(), mJunction);
        // Flow: MIN–10 red, 10–MAX green.
        HeatMapInterval low{0, 0, 10, kRed};
        HeatMapInterval high{1, 10, std::numeric_limits<double>::max(), kGreen};
        gJunctionChartConfig.heatMapIntervals[1] = {{0, low}, {1, high}};
        gJunctionChartConfig.heatMapIndicator = 1;
        gJunctionChartConfig.heatMapOn = true;
    }
    void TearDown() override
    {
        mWindow.reset();
        gJunctionChartConfig = mSaved;
        JunctionCrossroadsFixture::TearDown();
    }
    JunctionChartConfig mSaved;
    std::unique_ptr<JunctionHeatMapConfigEditior> mWindow;
    GJunction* mJunction = nullptr;
};

TEST_F(HeatMapColours, EachObjectTakesTheIntervalOfItsValue)
{
    JunctionData& data = *mJunction->junctionData;
    ASSERT_GE(data.hApproachResults.size(), 2);
    ASSERT_GE(data.hTurnResults.size(), 2);
    // Alternately 9.99 and 10 (a shared bound belongs to the higher interval); one object without
    // a value reads 0.
    double value = 9.99;
    const auto give = [&value](const QSharedPointer<JunctionEvaluationResult>& result) {
        result->hIndicators.insert(1, value);
        value = value == 9.99 ? 10 : 9.99;
    };
    for (const auto& result : qAsConst(data.hApproachResults))
        give(result);
    for (const auto& result : qAsConst(data.hTurnResults))
        give(result);
    data.hTurnResults.begin().value()->hIndicators.clear();
    data.junctionResult->hIndicators.insert(1, 10);
    const auto expected = [](const QSharedPointer<JunctionEvaluationResult>& result) {
        return result->hIndicators.value(1) < 10 ? kRed : kGreen;
    };

    for (int unit : {1, 2, 3}) {
        SCOPED_TRACE(unit);
        data.heatMapColor.clear();
        data.hApproachColors.clear();
        data.hTurnColors.clear();
        mJunction->setShowHeatMap(false);
        gJunctionChartConfig.heatMapUnit = unit;
        mWindow->applyHeatMapColours();
        EXPECT_EQ(data.heatMapColor, unit == 1 ? kGreen : QString());
        EXPECT_EQ(data.hApproachColors.size(), unit == 2 ? data.hApproachResults.size() : 0);
        for (auto it = data.hApproachResults.cbegin(); unit == 2 && it != data.hApproachResults.cend(); ++it)
            EXPECT_EQ(data.hApproachColors.value(it.key()), expected(it.value()));
        EXPECT_EQ(data.hTurnColors.size(), unit == 3 ? data.hTurnResults.size() : 0);
        for (auto it = data.hTurnResults.cbegin(); unit == 3 && it != data.hTurnResults.cend(); ++it)
            EXPECT_EQ(data.hTurnColors.value(it.key()), expected(it.value()));
        EXPECT_FALSE(mJunction->showHeatMap) << "marked once the current event is over";
        QCoreApplication::processEvents();
        EXPECT_TRUE(mJunction->showHeatMap);
    }

    // No interval holds the value: the colour stays. Heat map off: nothing changes.
    gJunctionChartConfig.heatMapUnit = 1;
    mWindow->applyHeatMapColours();
    ASSERT_EQ(data.heatMapColor, kGreen);
    gJunctionChartConfig.heatMapIntervals[1].remove(1);
    data.junctionResult->hIndicators.insert(1, 50);
    mWindow->applyHeatMapColours();
    EXPECT_EQ(data.heatMapColor, kGreen);
    gJunctionChartConfig.heatMapOn = false;
    data.junctionResult->hIndicators.insert(1, 5);
    mWindow->applyHeatMapColours();
    EXPECT_EQ(data.heatMapColor, kGreen);

    // A run start clears every colour.
    data.hTurnColors.insert(data.hTurnResults.cbegin().key(), kRed);
    mWindow->beforeSimStart();
    EXPECT_TRUE(data.heatMapColor.isEmpty());
    EXPECT_TRUE(data.hTurnColors.isEmpty());
}

// Pixels of the image close to the colour (and at least as opaque as minAlpha).
int pixelsNear(const QImage& image, const QColor& colour, int minAlpha = 101)
{
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) >= minAlpha && std::abs(qRed(line[x]) - colour.red()) < 60 &&
                std::abs(qGreen(line[x]) - colour.green()) < 60 && std::abs(qBlue(line[x]) - colour.blue()) < 60)
                ++count;
    }
    return count;
}

// The junction item painted alone into an image of its bounding rectangle.
QImage paintItem(GJunction* junction)
{
    const QRectF box = junction->boundingRect();
    // Painted in the format it is read in: Qt converts large images on its thread pool, which the
    // thread checker cannot follow.
    QImage image(box.size().toSize() + QSize(1, 1), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(-box.topLeft());
    QStyleOptionGraphicsItem option;
    junction->paint(&painter, &option, nullptr);
    return image;
}

// The junction's rectangle and its red name show, and the item can be picked, only while the
// junction-area tool is active; an item being edited is not picked. The highlighted turn goes when
// the item stops being pickable.
TEST_F(HeatMapColours, TheAreaToolShowsTheRectangleAndNameAndMakesTheItemPickable)
{
    gJunctionChartConfig.heatMapOn = false;
    mJunction->junctionData->name = QStringLiteral("中心路口");
    const QColor light(QStringLiteral("#94DFFF"));
    const int firstTurn = mJunction->junctionData->mTurnConnectors.firstKey();
    QAction areaAction;
    areaAction.setCheckable(true);
    setJunctionAreaAction(&areaAction);
    struct Case
    {
        const char* what;
        bool toolOn;
        bool editing;
        bool pickable;
        bool turnKept; // dropped when the item stops being pickable
    };
    const Case cases[] = {
        {"tool off", false, false, false, false},
        {"tool on", true, false, true, true},
        {"tool on, junction being edited", true, true, false, false},
        {"tool on again", true, false, true, true},
        {"tool off again", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        areaAction.setChecked(c.toolOn);
        mJunction->editing = c.editing;
        mJunction->highlightedTurnId = firstTurn;
        const QImage image = paintItem(mJunction);
        EXPECT_EQ(bool(mJunction->flags() & QGraphicsItem::ItemIsSelectable), c.pickable);
        EXPECT_EQ(mJunction->highlightedTurnId, c.turnKept ? firstTurn : 0);
        EXPECT_EQ(pixelsNear(image, light, 90) > 0, c.toolOn) << "the rectangle";
        // The name is the only opaque red; the turn highlight is drawn at 0.4.
        EXPECT_EQ(pixelsNear(image, QColor(kRed), 200) > 0, c.toolOn) << "the name";
    }
    setJunctionAreaAction(nullptr);
    mJunction->editing = false;
}

// A junction accepted as new in the junction dialog draws its highlighted turn only while it is
// the junction chosen in the node-flow editor or selected; one loaded from the file always does.
TEST_F(HeatMapColours, AJunctionNewFromTheDialogDrawsItsTurnOnlyWhenChosenOrSelected)
{
    gJunctionChartConfig.heatMapOn = false;
    paintItem(mJunction); // no area tool: the item stops being pickable
    const int firstTurn = mJunction->junctionData->mTurnConnectors.firstKey();
    const int savedChoice = nLastSelectnJunctionID;
    struct Case
    {
        const char* what;
        int insertedByEditor;
        int chosenJunction;
        bool drawn;
    };
    const Case cases[] = {
        {"loaded from the file", 0, -1, true},
        {"new, another junction chosen", 1, mJunction->getId() + 1, false},
        {"new, nothing chosen", 1, -1, false},
        {"new, chosen in the node-flow editor", 1, mJunction->getId(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mJunction->insertedByEditor = c.insertedByEditor;
        nLastSelectnJunctionID = c.chosenJunction;
        mJunction->highlightedTurnId = firstTurn;
        EXPECT_EQ(pixelsNear(paintItem(mJunction), QColor(kRed), 90) > 0, c.drawn);
    }
    nLastSelectnJunctionID = savedChoice;
    mJunction->insertedByEditor = 0;
}

// With the conflict intensity chosen, the colouring gives each conflict point the colour of the
// interval holding its conflicts of the last interval, and the run's heat map marks the points
// only; another indicator paints the turns.
TEST_F(HeatMapColours, ConflictIntensityMarksTheConflictPointsInTheirColours)
{
    JunctionData& data = *mJunction->junctionData;
    HeatMapInterval few{0, 0, 2, kGreen};
    HeatMapInterval many{1, 2, std::numeric_limits<double>::max(), kRed};
    gJunctionChartConfig.heatMapIntervals[kConflictIntensityIndicator] = {{0, few}, {1, many}};
    gJunctionChartConfig.heatMapIndicator = kConflictIntensityIndicator;
    gJunctionChartConfig.heatMapUnit = 3;
    data.mConflictPoints.clear();
    const QList<QPair<QPointF, int>> points = {{QPointF(kCentre - 5, kCentre - 5), 1},
                                               {QPointF(kCentre + 5, kCentre + 5), 4}};
    for (int i = 0; i < points.size(); ++i) {
        auto point = QSharedPointer<JunctionConflictPoint>::create();
        point->point = points.at(i).first;
        point->conflictCount = points.at(i).second;
        data.mConflictPoints.insert(i + 1, point);
    }
    mWindow->applyHeatMapColours();
    EXPECT_EQ(data.mConflictPoints.value(1)->colorName, kGreen);
    EXPECT_EQ(data.mConflictPoints.value(2)->colorName, kRed);
    for (auto it = data.hTurnResults.cbegin(); it != data.hTurnResults.cend(); ++it)
        data.hTurnColors.insert(it.key(), kGreen);

    mNetScope->host().setRunning(true);
    mJunction->setShowHeatMap(true);
    const QImage marked = paintItem(mJunction);
    EXPECT_GT(pixelsNear(marked, QColor(kRed)), 0) << "the point with four conflicts";
    EXPECT_GT(pixelsNear(marked, QColor(kGreen)), 0) << "the point with one";
    EXPECT_LT(pixelsNear(marked, QColor(kGreen)), 20) << "the green point only, no turn";
    gJunctionChartConfig.heatMapIndicator = 1;
    EXPECT_GT(pixelsNear(paintItem(mJunction), QColor(kGreen)), 100) << "the turns";
    mNetScope->host().setRunning(false);
}

using HeatMapRun = JunctionChartRunFixture;

TEST_F(HeatMapRun, TurnsArePaintedInTheColoursOfTheirFlowWhileTheRunGoes)
{
    // From the menu: on, flow by turn, MIN–1 green and 1–MAX red.
    JunctionHeatMapConfigEditior* window = chooseHeatMap("rbtnVolume", "rbtnTurn");
    ASSERT_TRUE(window->isVisible());
    window->findChild<QPushButton*>(QStringLiteral("buttonAdd"))->click();
    HeatMapColorModel* model = window->colorModel();
    model->setData(model->index(1, 3), kRed, Qt::EditRole);
    confirm(window);
    ASSERT_TRUE(gJunctionChartConfig.heatMapOn);
    ASSERT_EQ(gJunctionChartConfig.heatMapIndicator, 1);
    ASSERT_EQ(gJunctionChartConfig.heatMapUnit, 3);

    // While the run goes the GUI thread paints the item as the view would.
    int redPixels = 0;
    int paintedWithColours = 0;
    QTimer painter;
    QObject::connect(&painter, &QTimer::timeout, [&] {
        if (paintedWithColours >= 10 || !junctionSimulationActive() || mJunction->junctionData->hTurnColors.isEmpty() ||
            !mJunction->showHeatMap)
            return;
        const QImage image = paintItem(mJunction);
        ++paintedWithColours;
        redPixels = std::max(redPixels, pixelsNear(image, QColor(kRed)));
    });
    painter.start(5);
    mGuiHost.reset(); // the run's host is the shared one; the windows stay
    ASSERT_FALSE(runFor(90).isEmpty());
    painter.stop();

    ASSERT_GT(paintedWithColours, 0);
    EXPECT_GT(redPixels, 0) << "turns with flow are painted red";
    EXPECT_EQ(pixelsNear(paintItem(mJunction), QColor(kRed)), 0) << "after the run the item shows no heat map";
    // The end of the run colours by the last interval once more.
    const JunctionData& data = *mJunction->junctionData;
    ASSERT_EQ(data.hTurnColors.size(), data.hTurnResults.size());
    int red = 0;
    for (auto it = data.hTurnResults.cbegin(); it != data.hTurnResults.cend(); ++it) {
        const QVector<double> flows = it.value()->hIndicatorHistory.value(1);
        ASSERT_FALSE(flows.isEmpty());
        EXPECT_EQ(data.hTurnColors.value(it.key()), flows.last() >= 1 ? kRed : kGreen);
        red += flows.last() >= 1;
    }
    EXPECT_GT(red, 0);
}

} // namespace
} // namespace junctiontest
