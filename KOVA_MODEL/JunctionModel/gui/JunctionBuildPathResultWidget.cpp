/*
 * Presents the static paths held in gmBuildPathTable and lets the user apply or discard them.
 * Choosing an entry link lists its paths and previews them together; choosing a path previews that
 * one alone, looked up in ghBuildPathShapes under mSelectedEntryLinkId. Applying asks for
 * confirmation, passes the path window's options to applyStaticPaths and closes both windows on
 * success. Cancelling clears the path tables, while closing by the title bar leaves them in place.
 */
#include "JunctionBuildPathResultWidget.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QtDebug>

#include "GJunction.h"
#include "GraphicsScene.h"
#include "JunctionBuildPathEditor.h"
#include "JunctionFormWidgets.h"
#include "JunctionRecords.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"

JunctionBuildPathResultWidget* gpJunctionBuildPathResultWidget = nullptr;

namespace {
QTableView* resultTable(const char* objectName, QStandardItemModel* model, int columns, QWidget* parent)
{
    QTableView* view = junctionFormTable(objectName, parent);
    view->setModel(model);
    // The widths take effect only on existing columns, so the model must already carry its header
    // labels and be attached to the view.
    for (int c = 0; c < columns; ++c)
        view->setColumnWidth(c, 100);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

QList<QStandardItem*> textRow(std::initializer_list<int> values)
{
    QList<QStandardItem*> row;
    for (int value : values)
        row.append(new QStandardItem(QString::number(value)));
    // The items belong to nobody until appendRow hands them to a model.
    return row;
}

QGroupBox* tableGroup(const char* objectName, const QString& title, const char* layoutName, QTableView* view,
                      QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QLatin1String(objectName));
    auto* layout = new QGridLayout(group);
    layout->setObjectName(QLatin1String(layoutName));
    // The view was created with the window as its parent; from here the group owns it and it is
    // placed by the group's layout.
    view->setParent(group);
    layout->addWidget(view, 0, 0);
    return group;
}
} // namespace

JunctionBuildPathResultWidget::JunctionBuildPathResultWidget(QWidget* parent)
    : QWidget(parent), mpDecisionPoints(std::make_unique<QStandardItemModel>()),
      mpPaths(std::make_unique<QStandardItemModel>())
{
    junctionFormWindow(this, "JunctionBuildPathResult", 528, 440, tr("静态路径"));
    mpDecisionPoints->setHorizontalHeaderLabels({tr("决策点序号"), tr("路段编号")});
    mpPaths->setHorizontalHeaderLabels({tr("路径序号"), tr("终点路段ID"), tr("路径长度(m)")});

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_3"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    QLabel* heading = junctionFormHeading("label_6", tr("静态路径"), this);
    grid->addWidget(heading, 1, 0, 1, 6);
    mpDecisionPointView = resultTable("tvDecisionPointList", mpDecisionPoints.get(), 2, this);
    mpPathView = resultTable("tvDecisionRoadList", mpPaths.get(), 3, this);
    grid->addWidget(tableGroup("groupBox", tr("决策点列表"), "gridLayout", mpDecisionPointView, this), 2, 0, 1, 3);
    grid->addWidget(tableGroup("groupBox_2", tr("决策路径列表"), "gridLayout_2", mpPathView, this), 2, 3, 1, 3);
    // The expanding spacers fill columns 0 to 3 of the button row and push the two buttons into
    // columns 4 and 5 at the right edge.
    for (int c = 0; c < 4; ++c)
        grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, c);
    QPushButton* apply = junctionFormButton("ApplyButton", tr("应用"), this);
    QPushButton* cancel = junctionFormButton("CancleButton", tr("取消"), this);
    grid->addWidget(apply, 3, 4);
    grid->addWidget(cancel, 3, 5);

    // currentChanged also fires when the selection moves to the other cell of the same row, so the
    // slot may run again for an unchanged entry link and refill the path list.
    connect(mpDecisionPointView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { onDecisionPointChosen(current); });
    connect(mpPathView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { onPathChosen(current); });
    connect(apply, &QPushButton::clicked, this, &JunctionBuildPathResultWidget::onApply);
    connect(cancel, &QPushButton::clicked, this, &JunctionBuildPathResultWidget::onCancel);
}

JunctionBuildPathResultWidget::~JunctionBuildPathResultWidget()
{
    // The global is cleared only by the instance it points to, so it never dangles after that
    // instance is gone and is not lost when another one is destroyed.
    if (gpJunctionBuildPathResultWidget == this)
        gpJunctionBuildPathResultWidget = nullptr;
}

void JunctionBuildPathResultWidget::showResults()
{
    // 0 stands for no entry link; it is reset because the refill below drops the earlier choice.
    mSelectedEntryLinkId = 0;
    fillDecisionPoints();
    show();
}

void JunctionBuildPathResultWidget::fillDecisionPoints()
{
    mpDecisionPoints->setRowCount(0);
    // The paths belonged to the entry link chosen before, so they go together with the old list.
    mpPaths->setRowCount(0);
    // The first column is a mere running number. Entry links 12 and 30 give the rows (1, 12) and
    // (2, 30), and the link id in column 1 is what onDecisionPointChosen reads back.
    int number = 1;
    for (auto it = gmBuildPathTable.cbegin(); it != gmBuildPathTable.cend(); ++it)
        mpDecisionPoints->appendRow(textRow({number++, it.key()}));
}

void JunctionBuildPathResultWidget::onDecisionPointChosen(const QModelIndex& index)
{
    if (ghBuildPathShapes.isEmpty() || !index.isValid())
        return;
    const int entry = mpDecisionPoints->index(index.row(), 1).data().toInt();
    QPainterPath preview;
    // The shape is copied because closeSubpath changes it, and the stored one must stay as it is.
    for (QPainterPath shape : ghBuildPathShapes.value(entry)) {
        shape.closeSubpath();
        preview.addPath(shape);
    }
    // Emptying the list can invalidate the current path and call onPathChosen, which ignores an
    // invalid index; the preview is therefore set last, for the whole entry link.
    mpPaths->setRowCount(0);
    for (const BuildPathRow& row : gmBuildPathTable.value(entry))
        mpPaths->appendRow(textRow({row.pathNo, row.toLinkId, row.lengthM}));
    mSelectedEntryLinkId = entry;
    showPathPreview(preview);
}

void JunctionBuildPathResultWidget::onPathChosen(const QModelIndex& index)
{
    if (ghBuildPathShapes.isEmpty() || !index.isValid())
        return;
    const int number = mpPaths->index(index.row(), 0).data().toInt();
    // The path number has meaning only within its entry link, so both keys are needed; an unknown
    // number yields an empty path.
    showPathPreview(ghBuildPathShapes.value(mSelectedEntryLinkId).value(number));
}

void JunctionBuildPathResultWidget::onApply()
{
    // The question is asked here and not in applyBuildPath, so code that calls that method
    // directly applies the paths without this prompt.
    if (!confirmReplacingDecisionPoints(this))
        return;
    qDebug() << "ApplyButton clicked!";
    applyBuildPath();
}

StaticPathApplication JunctionBuildPathResultWidget::applyBuildPath()
{
    // Without a path window, default-constructed options are used.
    const StaticPathOptions options =
        gpJunctionBuildPathEditor ? gpJunctionBuildPathEditor->options() : StaticPathOptions{};
    const StaticPathApplication outcome = applyStaticPaths(this, options);
    // If nothing was applied, both windows stay open and the caller gets the outcome.
    if (!outcome.applied)
        return outcome;
    close();
    if (gpJunctionBuildPathEditor)
        gpJunctionBuildPathEditor->close();
    return outcome;
}

void JunctionBuildPathResultWidget::onCancel()
{
    // The results are discarded for good here, so the paths must be computed again before they can
    // be shown.
    clearStaticPathTables();
    close();
}

void JunctionBuildPathResultWidget::closeEvent(QCloseEvent* event)
{
    // An empty path removes the highlight, which would otherwise outlive the window, whichever way
    // it was closed.
    showPathPreview(QPainterPath());
    QWidget::closeEvent(event);
}
