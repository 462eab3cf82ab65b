/*
 * Shows, read-only, the flow computed for each route of a decision point in a chosen period.
 * refreshLists fills the period and decision-point tables and builds the route outlines in
 * ghBuildPathShapes, which the selection slots later hand to the preview. Choosing a period or a
 * decision point updates mCurrentPeriod or mCurrentDecisionPoint, and both lead to
 * refreshRoutingShares, which combines the two with gmPathFlows. Choosing a route narrows the
 * preview to that route, and closing the window empties it.
 */
#include "JunctionBuildPathFlowResultWidget.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QtDebug>

#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GJunction.h"
#include "GLink.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "JunctionFormWidgets.h"
#include "JunctionRecords.h"
#include "PathFlows.h"
#include "StaticPaths.h"

JunctionBuildPathFlowResultWidget* gpJunctionBuildPathFlowResultWidget = nullptr;

namespace {
QTableView* resultTable(const char* objectName, QStandardItemModel* model, int width, bool rows, QWidget* parent)
{
    QTableView* view = junctionFormTable(objectName, parent);
    view->setModel(model);
    // The loop runs over the columns the model has now, so the header labels must be set before
    // this call; a model without labels would have 0 columns and keep the default widths.
    for (int c = 0; c < model->columnCount(); ++c)
        view->setColumnWidth(c, width);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without this flag the table keeps the selection behaviour that junctionFormTable gave it.
    if (rows) {
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    return view;
}

QList<QStandardItem*> row(const QString& first, const QString& second)
{
    // The items have no owner until appendRow passes them to the model, so the result must not be
    // dropped.
    return {new QStandardItem(first), new QStandardItem(second)};
}

} // namespace

JunctionBuildPathFlowResultWidget::JunctionBuildPathFlowResultWidget(QWidget* parent)
    : QWidget(parent), mpPeriods(std::make_unique<QStandardItemModel>()),
      mpDecisionPoints(std::make_unique<QStandardItemModel>()), mpRoutings(std::make_unique<QStandardItemModel>())
{
    junctionFormWindow(this, "JunctionBuildPathFlowResult", 594, 400, tr("路径流量分配结果"));
    // The labels create the columns, which resultTable counts when it sets the widths further
    // down.
    mpPeriods->setHorizontalHeaderLabels({tr("起始时间"), tr("结束时间")});
    mpDecisionPoints->setHorizontalHeaderLabels({tr("决策点编号"), tr("路段编号")});
    mpRoutings->setHorizontalHeaderLabels({tr("路径编号"), tr("分配比重")});

    auto* grid = new QGridLayout(this);
    QLabel* heading = junctionFormHeading("label_6", tr("路径流量分配"), this);
    heading->setMaximumHeight(17);
    grid->addWidget(heading, 0, 0, 1, 2);

    auto* periodGroup = new QGroupBox(tr("时间段"), this);
    periodGroup->setObjectName(QStringLiteral("groupBox"));
    auto* periodLayout = new QHBoxLayout(periodGroup);
    periodLayout->addWidget(mpPeriodView = resultTable("tvFlowResultTime", mpPeriods.get(), 100, true, periodGroup));
    grid->addWidget(periodGroup, 1, 0);
    mpFlowGroup = new QGroupBox(tr("流量分配"), this);
    mpFlowGroup->setObjectName(QStringLiteral("groupBox_2"));
    auto* flowLayout = new QHBoxLayout(mpFlowGroup);
    flowLayout->addWidget(mpDecisionPointView =
                              resultTable("tvFlowResultLeft", mpDecisionPoints.get(), 70, true, mpFlowGroup));
    flowLayout->addWidget(mpRoutingView = resultTable("tvFlowResultRight", mpRoutings.get(), 100, false, mpFlowGroup));
    grid->addWidget(mpFlowGroup, 1, 1);
    QPushButton* confirm = junctionFormButton("btnConfirm", tr("确定"), this);
    grid->addWidget(confirm, 2, 1, Qt::AlignRight);

    connect(confirm, &QPushButton::clicked, this, [this] {
        qDebug() << "btnConfirm clicked";
        close();
    });
    // currentRowChanged stays quiet when the selection moves between cells of one row, so the
    // preview and shares are not rebuilt for nothing.
    connect(mpPeriodView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { onPeriodChosen(current); });
    connect(mpDecisionPointView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { onDecisionPointChosen(current); });
    connect(mpRoutingView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { onRoutingChosen(current); });
}

// Defined here because the unique_ptr members need the complete QStandardItemModel, which the
// header merely declares.
JunctionBuildPathFlowResultWidget::~JunctionBuildPathFlowResultWidget()
{
    // Destroying another instance must not clear the pointer to the registered one.
    if (gpJunctionBuildPathFlowResultWidget == this)
        gpJunctionBuildPathFlowResultWidget = nullptr;
}

void JunctionBuildPathFlowResultWidget::showResults()
{
    // Period 1 is in force without its row being selected, so choosing a decision point first
    // looks up the flows of period 1.
    mCurrentPeriod = 1;
    // 0 stands for no decision point; refreshRoutingShares looks up ids above 0 only.
    mCurrentDecisionPoint = 0;
    refreshLists();
    show();
}

void JunctionBuildPathFlowResultWidget::refreshLists()
{
    mpPeriods->setRowCount(0);
    mpDecisionPoints->setRowCount(0);
    for (auto it = gmFlowTimeIntervals.cbegin(); it != gmFlowTimeIntervals.cend(); ++it)
        mpPeriods->appendRow(row(QString::number(it->first), QString::number(it->second)));
    // Without a scene the periods are still listed, but there are no decision points and the
    // outlines stay as they were.
    if (!gpScene)
        return;
    // A decision point that has no link shows 0 as its link number.
    for (GDecisionPoint* point : qAsConst(gpScene->mlGDecisionPoint))
        mpDecisionPoints->appendRow(
            row(QString::number(point->id()), QString::number(point->mpGLink ? point->mpGLink->id() : 0)));
    // Each route's outline is built anew and replaces the one of an earlier refresh.
    for (GRouting* routing : qAsConst(gpScene->mlGRouting)) {
        QPainterPath outline;
        const QList<ILink*> links = routing->getLinks();
        // Each link after the first also brings the connector from its predecessor, if one is
        // found. Links 4, 7 and 9 add the polygons of 4, 7, connector 4-7, 9 and connector 7-9.
        for (int i = 0; i < links.size(); ++i) {
            outline.addPolygon(links.at(i)->polygon());
            if (i > 0)
                if (GConnector* connector = gpScene->findGConnectorByLinkIds(links.at(i - 1)->id(), links.at(i)->id()))
                    outline.addPolygon(connector->polygon());
        }
        // Keyed by decision point id, then route id. The slots read the same two ids back from
        // column 0 of their tables, so keys and cells must change together.
        ghBuildPathShapes[static_cast<int>(routing->deciPointId())][static_cast<int>(routing->id())] = outline;
    }
}

void JunctionBuildPathFlowResultWidget::onPeriodChosen(const QModelIndex& index)
{
    // Emptying the list in refreshLists can make the current index invalid and call this slot,
    // which must then do nothing.
    if (!index.isValid() || index.row() < 0)
        return;
    const int start = mpPeriods->index(index.row(), 0).data().toInt();
    const int end = mpPeriods->index(index.row(), 1).data().toInt();
    // The id is found through the pair of times shown in the row, so the cells must hold exactly
    // the stored numbers.
    if (!gmTimeRanking.contains({start, end}))
        return;
    mCurrentPeriod = gmTimeRanking.value({start, end});
    if (!gmFlowTimeIntervals.contains(mCurrentPeriod))
        return;
    mpFlowGroup->setTitle(tr("编辑流量(时间段") + QString::number(start) + QStringLiteral(" : ") +
                          QString::number(end) + QStringLiteral(")"));
    refreshRoutingShares();
}

// Highlights all routes of the chosen decision point together and lists their flows. While no
// outlines exist it returns at once, and the route table is not refreshed either.
void JunctionBuildPathFlowResultWidget::onDecisionPointChosen(const QModelIndex& index)
{
    if (ghBuildPathShapes.isEmpty() || !index.isValid())
        return;
    mCurrentDecisionPoint = mpDecisionPoints->index(index.row(), 0).data().toInt();
    QPainterPath highlight;
    // Each outline is copied, so closing it leaves the stored one as it was built.
    for (QPainterPath outline : ghBuildPathShapes.value(mCurrentDecisionPoint)) {
        outline.closeSubpath();
        highlight.addPath(outline);
    }
    showPathPreview(highlight);
    refreshRoutingShares();
}

void JunctionBuildPathFlowResultWidget::onRoutingChosen(const QModelIndex& index)
{
    if (ghBuildPathShapes.isEmpty() || !index.isValid())
        return;
    const int routing = mpRoutings->index(index.row(), 0).data().toInt();
    // value() on an unknown id gives an empty path instead of adding an entry to the map.
    showPathPreview(ghBuildPathShapes.value(mCurrentDecisionPoint).value(routing));
}

void JunctionBuildPathFlowResultWidget::refreshRoutingShares()
{
    // A period without computed flows leaves the route table untouched, whereas a missing decision
    // point, tested after the rows are removed, leaves it empty.
    if (!gmPathFlows.contains(mCurrentPeriod))
        return;
    mpRoutings->setRowCount(0);
    GDecisionPoint* point =
        mCurrentDecisionPoint > 0 && gpScene ? gpScene->findGDecisionPointByID(mCurrentDecisionPoint) : nullptr;
    if (!point)
        return;
    // The contains() test above ensures that operator[] finds an existing entry here and does not
    // add an empty one.
    const QMap<int, double>& flows = gmPathFlows[mCurrentPeriod];
    for (GRouting* routing : qAsConst(point->mlGRouting)) {
        const int id = static_cast<int>(routing->id());
        // Routes without a flow in this period are left out. Values are shown with 6 significant
        // digits, so 33.3333333 becomes 33.3333.
        if (flows.contains(id))
            mpRoutings->appendRow(row(QString::number(id), QString::number(flows.value(id), 'g', 6)));
    }
}

void JunctionBuildPathFlowResultWidget::closeWindows()
{
    // Goes through closeEvent, so the preview is emptied on this way out too.
    close();
}

void JunctionBuildPathFlowResultWidget::closeEvent(QCloseEvent* event)
{
    // The preview lives outside this window, so the chosen routes would stay drawn if it were not
    // given an empty path.
    showPathPreview(QPainterPath());
    QWidget::closeEvent(event);
}
