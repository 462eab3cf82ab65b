// The result dialog along the user's path: two junctions' result files of a run chosen through
// the dialog service, their data items grouped into series, the chart window opened on them with
// one bar chart per junction, labels turned, and every chart's picture written to its own file.
// Also the chart view's read-out, wheel zoom and way back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QWheelEvent>
#include <QtCharts/QBarSet>
#include <QtCharts/QValueAxis>
#include <functional>

#include "ChartView.h"
#include "CheckBoxDelegate.h"
#include "FileHelper.h"
#include "GJunction.h"
#include "IndicatorBarChart.h"
#include "JunctionCrossroadsFixture.h"
#include "JunctionEvaluationResultEditor.h"
#include "JunctionEvaluationResultWidget.h"
#include "JunctionRecords.h"
#include "JunctionResultFiles.h"
#include "KovaCutTexts.h"
#include "KovaScriptedDialogs.h"
#include "KovaTestSupport.h"

namespace junctiontest {
namespace {

class JunctionResultCharts : public JunctionCrossroadsFixture
{
protected:
    void SetUp() override
    {
        JunctionCrossroadsFixture::SetUp();
        KovaDialogService::setInstance(&mDialogs);
        mRun = kovatest::tempRoot() + QStringLiteral("/charts/net.kova/20240301080509");
        kovatest::removeFolder(mRun);
        // Two junctions over the crossing, each turn with two intervals of flow.
        for (const char* name : {"East", "West"}) {
            GJunction* junction = drawJunction(20, QLatin1String(name));
            addConnectorTurns(junction);
            gmJunctions.insert(junction->getId(), junction);
            double flow = 100;
            for (const auto& turn : junction->junctionData->mTurnConnectors) {
                turn->turnResult->hIndicatorHistory = {{1, {flow, flow + 20}}, {8, {30, 40}}};
                flow += 10;
            }
        }
        ASSERT_TRUE(writeJunctionResultFiles(mRun + QLatin1Char('/'), 30000));
    }
    void TearDown() override
    {
        mEditor.reset();
        KovaDialogService::setInstance(nullptr);
        JunctionCrossroadsFixture::TearDown();
    }
    KovaScriptedDialogs mDialogs;
    QString mRun;
    std::unique_ptr<JunctionEvaluationResultEditor> mEditor = std::make_unique<JunctionEvaluationResultEditor>();
};

// Before a folder is chosen an import says what to choose first; the chooser starts where the
// junction model writes its runs; the heading is not cut.
TEST_F(JunctionResultCharts, AnImportWithoutAFolderSaysWhatToChooseAndTheChooserStartsAtTheJunctionRuns)
{
    mEditor->openWindow();
    for (const char* button : {"btnImportByTurn", "btnImportByLink", "btnImportByJunction", "btnSelectImport"}) {
        SCOPED_TRACE(button);
        mDialogs.clear();
        mEditor->findChild<QPushButton*>(QLatin1String(button))->click();
        ASSERT_EQ(mDialogs.asked().size(), 1);
        EXPECT_TRUE(mDialogs.asked().first().text.contains(QStringLiteral("请先用“文件1”至“文件5”选择")));
        EXPECT_TRUE(mEditor->seriesItems().isEmpty());
    }
    ASSERT_TRUE(QDir().mkpath(FileHelper::appDir() + QStringLiteral("/SimuResult(Junction)")));
    mDialogs.clear();
    mDialogs.pushPath(QString()); // cancelled
    mEditor->findChild<QPushButton*>(QStringLiteral("btnSimuResult1"))->click();
    ASSERT_EQ(mDialogs.asked().size(), 1);
    EXPECT_EQ(QDir::cleanPath(mDialogs.asked().first().dir),
              QDir::cleanPath(FileHelper::appDir() + QStringLiteral("/SimuResult(Junction)")));
    auto* heading = mEditor->findChild<QLabel*>(QStringLiteral("label"));
    QCoreApplication::processEvents();
    EXPECT_GE(heading->height(), heading->sizeHint().height());
    EXPECT_TRUE(heading->parentWidget()->contentsRect().contains(heading->geometry()));
}

// The five folder fields are filled by their buttons only, as in the other result windows: no
// focus, the look of a read-only field, a placeholder naming the button, a long folder whole as
// the tool tip. They used to be white fields that took the focus and ignored typing.
TEST_F(JunctionResultCharts, TheFolderFieldsLookReadOnlyAndTakeNoFocus)
{
    mEditor->openWindow();
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        auto* field = mEditor->findChild<QLineEdit*>(QStringLiteral("leFile%1").arg(n));
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->isReadOnly());
        EXPECT_EQ(field->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(field->palette().color(QPalette::Base), field->palette().color(QPalette::Window));
        EXPECT_TRUE(field->placeholderText().contains(QStringLiteral("“文件%1”").arg(n))) << field->placeholderText().toStdString();
    }
    mDialogs.clear();
    mDialogs.pushPath(mRun);
    mEditor->findChild<QPushButton*>(QStringLiteral("btnSimuResult1"))->click();
    auto* first = mEditor->findChild<QLineEdit*>(QStringLiteral("leFile1"));
    EXPECT_EQ(first->text(), mRun);
    EXPECT_EQ(first->toolTip(), mRun);
}

// A folder typed into the chooser is shown in its slot however it is written; typed again for
// another slot, the window says which slot holds it instead of doing nothing.
TEST_F(JunctionResultCharts, ATypedFolderIsShownOnceAndTypedAgainTheWindowSaysWhere)
{
    mEditor->openWindow();
    auto slotText = [this](int slot) {
        return mEditor->findChild<QLineEdit*>(QStringLiteral("leFile%1").arg(slot))->text();
    };
    auto choose = [this](int slot, const QString& typed) {
        mDialogs.clear();
        mDialogs.pushPath(typed);
        mEditor->findChild<QPushButton*>(QStringLiteral("btnSimuResult%1").arg(slot))->click();
    };
    struct Case
    {
        const char* typed; // appended to the run's folder
        int slot;          // chosen for
        bool shown;        // the slot shows the run's folder afterwards
        const char* said;  // part of the one message, none when empty
    };
    const Case cases[] = {
        {"/", 1, true, ""},
        {"", 2, false, "所选文件夹已在“文件1”中"},
        {"/./", 3, false, "所选文件夹已在“文件1”中"},
        {"/..", 4, false, "所选文件夹没有节点_集计数据"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        choose(c.slot, mRun + QLatin1String(c.typed));
        EXPECT_EQ(slotText(c.slot), c.shown ? mRun : QString());
        if (*c.said) {
            ASSERT_EQ(mDialogs.asked().size(), 2); // the chooser and the message
            EXPECT_TRUE(mDialogs.asked().last().text.contains(QString::fromUtf8(c.said)))
                << mDialogs.asked().last().text.toStdString();
        } else {
            EXPECT_EQ(mDialogs.asked().size(), 1);
        }
    }
    EXPECT_EQ(mEditor->resultImport().resultFolders(), QStringList{mRun});
    EXPECT_EQ(mEditor->dataItemModel()->rowCount(), 24);
}

// The check column of the data items: the box is centred in its cell; a left-button release
// anywhere in the cell or Space toggles it; a double-click or a right-button release leaves it.
TEST_F(JunctionResultCharts, TheCheckColumnTogglesOnAClickAnywhereInTheCell)
{
    mEditor->openWindow();
    mDialogs.pushPath(mRun);
    mEditor->findChild<QPushButton*>(QStringLiteral("btnSimuResult1"))->click();
    auto* view = mEditor->findChild<QTableView*>(QStringLiteral("tvGJunctionTurnList"));
    ASSERT_TRUE(view);
    ASSERT_GT(mEditor->dataItemModel()->rowCount(), 0);
    ASSERT_TRUE(qobject_cast<CheckBoxDelegate*>(view->itemDelegateForColumn(1)));
    const QModelIndex cell = mEditor->dataItemModel()->index(0, 1);
    const QRect rect = view->visualRect(cell);
    ASSERT_FALSE(rect.isEmpty());
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = rect;
    EXPECT_EQ(CheckBoxDelegate::checkBoxRect(option).center(), rect.center()) << "centred";

    const auto mouse = [&](QEvent::Type type, Qt::MouseButton button, QPoint at) {
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    };
    const auto checked = [&] { return cell.data(Qt::CheckStateRole).toInt() == Qt::Checked; };
    struct Case
    {
        const char* what;
        std::function<void()> act;
        bool toggles;
    };
    const QPoint right(rect.right() - 2, rect.center().y());
    const Case cases[] = {
        {"left click right of the box",
         [&] {
             mouse(QEvent::MouseButtonPress, Qt::LeftButton, right);
             mouse(QEvent::MouseButtonRelease, Qt::LeftButton, right);
         },
         true},
        {"left click on the box",
         [&] {
             mouse(QEvent::MouseButtonPress, Qt::LeftButton, rect.center());
             mouse(QEvent::MouseButtonRelease, Qt::LeftButton, rect.center());
         },
         true},
        {"double-click", [&] { mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, right); }, false},
        {"right click",
         [&] {
             mouse(QEvent::MouseButtonPress, Qt::RightButton, right);
             mouse(QEvent::MouseButtonRelease, Qt::RightButton, right);
         },
         false},
        {"Space",
         [&] {
             view->setCurrentIndex(cell);
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
             QApplication::sendEvent(view, &key);
         },
         true},
    };
    for (const Case& c : cases) {
        const bool before = checked();
        c.act();
        EXPECT_EQ(checked(), c.toggles ? !before : before) << c.what;
    }
}

TEST_F(JunctionResultCharts, FolderChosenSeriesImportedChartedAndEachChartSavedToItsOwnFile)
{
    mEditor->openWindow();
    mDialogs.pushPath(mRun);
    mEditor->findChild<QPushButton*>(QStringLiteral("btnSimuResult1"))->click();
    ASSERT_EQ(mEditor->dataItemModel()->rowCount(), 24);

    struct Case
    {
        const char* button;
        int series;
        int mode;
    };
    const Case cases[] = {{"btnImportByTurn", 24, 3}, {"btnImportByJunction", 2, 1}, {"btnImportByLink", 8, 2}};
    for (const Case& c : cases) {
        mEditor->findChild<QPushButton*>(QLatin1String(c.button))->click();
        EXPECT_EQ(mEditor->seriesItems().size(), c.series) << c.button;
        EXPECT_EQ(mEditor->contentTable()->rowCount(), c.series) << c.button;
        EXPECT_EQ(mEditor->importMode(), c.mode) << c.button;
    }
    // By hand without a check mark: no series, the mode stays.
    mEditor->findChild<QPushButton*>(QStringLiteral("btnSelectImport"))->click();
    EXPECT_TRUE(mEditor->seriesItems().isEmpty());
    EXPECT_EQ(mEditor->importMode(), 2);

    mEditor->findChild<QPushButton*>(QStringLiteral("btnImportByLink"))->click();
    mEditor->findChild<QPushButton*>(QStringLiteral("btnSure"))->click();
    JunctionEvaluationResultWidget* charts = mEditor->chartWidget();
    ASSERT_TRUE(charts->isVisible());
    ASSERT_EQ(charts->chartViews().size(), 2) << "one chart per junction";
    for (auto it = charts->chartViews().cbegin(); it != charts->chartViews().cend(); ++it) {
        const IndicatorBarChart& chart = charts->chart(it.key());
        EXPECT_EQ(chart.chart->title(), QStringLiteral("流量"));
        EXPECT_EQ(chart.categoryAxis->count(), 4) << "four approaches";
        ASSERT_EQ(chart.barSeries->count(), 1);
        EXPECT_EQ(chart.barSeries->barSets().first()->label(), QStringLiteral("net"));
        EXPECT_GT(chart.valueAxis->max(), 10) << "scaled to the largest bar";
    }
    charts->findChild<QPushButton*>(QStringLiteral("btnRotateLabel"))->click();
    charts->findChild<QPushButton*>(QStringLiteral("btnRotateLabel"))->click();
    for (auto it = charts->chartViews().cbegin(); it != charts->chartViews().cend(); ++it)
        EXPECT_EQ(charts->chart(it.key()).categoryAxis->labelsAngle(), -36);

    // Both junctions' charts carry the same title; each picture still gets its own file.
    const QString pictures = kovatest::tempRoot() + QStringLiteral("/charts/pictures/");
    kovatest::removeFolder(pictures);
    ASSERT_TRUE(QDir().mkpath(pictures));
    mDialogs.pushPath(pictures);
    charts->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    const QStringList files = QDir(pictures).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2);
    for (const QString& file : files) {
        EXPECT_TRUE(file.startsWith(QStringLiteral("流量_"))) << file.toStdString();
        EXPECT_FALSE(QImage(pictures + file).isNull()) << file.toStdString();
    }
    // Releasing the folder after the question empties the loaded junctions.
    mDialogs.pushButton(QMessageBox::Yes);
    mEditor->findChild<QPushButton*>(QStringLiteral("btnSimuResult1"))->click();
    EXPECT_TRUE(mEditor->resultImport().junctions().isEmpty());
}

// At the window's opening size the headings of both lists and the items they hold show whole
// (the series column lists as many items as a junction has turns).
TEST_F(JunctionResultCharts, ListsShowTheirHeadingsAndItemsWholeAtTheOpeningSize)
{
    mEditor->openWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(kovatest::cutTableTexts(mEditor.get()).toStdString(), "") << "empty lists";
    mDialogs.pushPath(mRun);
    mEditor->findChild<QPushButton*>(QStringLiteral("btnSimuResult1"))->click();
    mEditor->findChild<QPushButton*>(QStringLiteral("btnImportByJunction"))->click();
    ASSERT_EQ(mEditor->contentTable()->rowCount(), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(kovatest::cutTableTexts(mEditor.get(), {QStringLiteral("twContent:1")}).toStdString(), "");
}

// Twelve turns of a junction in one chart: each bar's label is what tells it apart (the turn), the
// junction's name stands once under the axis, the whole label is the bar's tool tip, and nothing
// of the chart is cut to "..." at the window's opening size.
TEST_F(JunctionResultCharts, TurnBarsShowTheirTurnsWholeAndTheJunctionOnceWithTheWholeLabelAsToolTip)
{
    mEditor->openWindow();
    mDialogs.pushPath(mRun);
    mEditor->findChild<QPushButton*>(QStringLiteral("btnSimuResult1"))->click();
    mEditor->findChild<QPushButton*>(QStringLiteral("btnImportByTurn"))->click();
    mEditor->findChild<QPushButton*>(QStringLiteral("btnSure"))->click();
    JunctionEvaluationResultWidget* charts = mEditor->chartWidget();
    ASSERT_TRUE(charts->isVisible());
    charts->grab(); // laid out and painted at the opening size
    ASSERT_EQ(charts->chartViews().size(), 2);
    for (auto it = charts->chartViews().cbegin(); it != charts->chartViews().cend(); ++it) {
        const IndicatorBarChart& chart = charts->chart(it.key());
        const QString junction = chart.categoryAxis->titleText();
        EXPECT_TRUE(junction == QLatin1String("East") || junction == QLatin1String("West")) << junction.toStdString();
        const QStringList labels = chart.categoryAxis->categories();
        EXPECT_EQ(labels.size(), 12);
        for (const QString& label : labels) {
            EXPECT_FALSE(label.contains(junction)) << label.toStdString();
            EXPECT_LE(label.size(), 4) << label.toStdString();
        }
        ChartView* view = it.value().data();
        emit chart.barSeries->barSets().first()->hovered(true, 0);
        EXPECT_EQ(view->toolTip(), junction + QLatin1Char('_') + labels.first());
        emit chart.barSeries->barSets().first()->hovered(false, 0);
        EXPECT_TRUE(view->toolTip().isEmpty());
        QStringList elided;
        for (QGraphicsItem* item : view->scene()->items())
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item);
                text && text->isVisible() &&
                (text->toPlainText().contains(QLatin1String("...")) || text->toPlainText().contains(QChar(0x2026))))
                elided << text->toPlainText();
        EXPECT_TRUE(elided.isEmpty()) << elided.join(QLatin1Char('|')).toStdString();
    }
}

// The shared beginning of the labels up to a "_" goes; labels that share none, a single label and
// labels that would be left empty stay as they are.
TEST(JunctionBarLabels, TheSharedBeginningUpToAnUnderscoreGoes)
{
    struct Case
    {
        QStringList labels;
        QStringList shown;
        QString shared;
    };
    const Case cases[] = {
        {{"中心路口_东西", "中心路口_东南", "中心路口_北南"}, {"东西", "东南", "北南"}, "中心路口"},
        {{"a_b_c", "a_b_d"}, {"c", "d"}, "a_b"},
        {{"ab_c", "ab_d", "a_e"}, {"ab_c", "ab_d", "a_e"}, ""},
        {{"路口_东", "路口_"}, {"路口_东", "路口_"}, ""},
        {{"节点:甲", "节点:乙"}, {"节点:甲", "节点:乙"}, ""},
        {{"甲_东", "乙_东"}, {"甲_东", "乙_东"}, ""},
        {{"甲_东"}, {"甲_东"}, ""},
        {{}, {}, ""},
    };
    for (const Case& c : cases) {
        QString shared = QStringLiteral("left over");
        EXPECT_EQ(distinguishingLabels(c.labels, &shared), c.shown) << c.labels.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(shared, c.shared) << c.labels.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(JunctionResultCharts, ChartViewReadsOutZoomsAroundThePointerAndGoesBack)
{
    EXPECT_TRUE(makeIndicatorBarChart(9).isNull());
    const IndicatorBarChart untitled = makeIndicatorBarChart(5);
    EXPECT_TRUE(untitled.valueAxis->titleText().isEmpty());
    delete untitled.chart.data();

    ChartView view;
    view.resize(400, 300);
    IndicatorBarChart bar = makeIndicatorBarChart(1);
    view.showChart(bar.chart);
    view.resetCoordinateLabel();
    ASSERT_TRUE(view.coordinateLabel());
    EXPECT_EQ(view.coordinateLabel()->text(), QStringLiteral("X = 0.00, Y = 0.00"));
    view.show();
    const QPointF at(200, 150);
    const auto wheel = [&](int delta) {
        QWheelEvent event(at, view.mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view.viewport(), &event);
    };
    // A category X axis: only the value axis zooms, by 1.2, never below 0.
    wheel(120);
    EXPECT_LT(bar.valueAxis->max(), 10);
    EXPECT_GE(bar.valueAxis->min(), 0);
    wheel(-120); // the first step out after zooming in goes back
    EXPECT_DOUBLE_EQ(bar.valueAxis->max(), 10);
    EXPECT_DOUBLE_EQ(bar.valueAxis->min(), 0);
    wheel(-120);
    EXPECT_GT(bar.valueAxis->max(), 10);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &release);
    EXPECT_DOUBLE_EQ(bar.valueAxis->max(), 10) << "a right click goes back";
    QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &move);
    EXPECT_NE(view.coordinateLabel()->text(), QStringLiteral("X = 0.00, Y = 0.00"));
}

} // namespace
} // namespace junctiontest
