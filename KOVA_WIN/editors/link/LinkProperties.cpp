/*
 * Builds a modal form once, in the constructor, and refills it from a link record at each call of
 * display. The values are copied into the widgets as text, so a later change to the link shows
 * only after the next display. Pixel positions and the length are multiplied by the network's
 * scale on the way in, and each lane becomes one table row. Closing through the button empties the
 * form and hides it, ready for reuse.
 */
#include "LinkProperties.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Configuration.h"
#include "FileHelper.h"
#include "KovaGlobals.h"
#include "KovaWinGlobals.h"
#include "Lane.h"
#include "Link.h"
#include "Net.h"
#include "Node.h"
#include "Vertex.h"

LinkProperties::LinkProperties() : QMainWindow(nullptr)
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("FormLinkProperties"));
    auto* layout = new QVBoxLayout(central);
    auto* heading = new QLabel(tr("路段属性"), central);
    heading->setFont(QFont(QStringLiteral("黑体"), 16));
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    // The grid has four columns: addField puts a label in the given column and its edit in the
    // next, so the fields start at columns 0 and 2.
    auto* grid = new QGridLayout();
    mpLinkId = addField(grid, 0, 0, tr("路段ID"), "lineEditLinkID");
    mpLinkName = addField(grid, 0, 2, tr("路段名称"), "lineEditLinkName");
    mpMaxSpeed = addField(grid, 4, 0, tr("最大限速(km/h)"), "lineEditMaxSpeed");
    mpMinSpeed = addField(grid, 4, 2, tr("最小限速(km/h)"), "lineEditMinSpeed");
    auto* line = new QFrame(central);
    line->setFrameShape(QFrame::HLine);
    grid->addWidget(line, 5, 0, 1, 4);
    mpLength = addField(grid, 6, 0, tr("路段长度(m)"), "leLength");
    mpLinkType = addField(grid, 6, 2, tr("路段类型"), "lineEditLinkType");
    mpStartZ = addField(grid, 7, 0, tr("起点高程(m)"), "lineEditStartNodeZ");
    mpEndZ = addField(grid, 7, 2, tr("终点高程(m)"), "lineEditEndNodeZ");
    mpStartX = addField(grid, 8, 0, tr("起点坐标 X"), "lineEditStartNodeX");
    mpEndX = addField(grid, 8, 2, tr("终点坐标 X"), "lineEditEndNodeX");
    mpStartY = addField(grid, 9, 0, tr("         Y"), "lineEditStartNodeY");
    mpEndY = addField(grid, 9, 2, tr("         Y"), "lineEditEndNodeY");
    // The labels and edits were made without a parent; adding the grid to the central widget's
    // layout makes them children of that widget, which then deletes them.
    layout->addLayout(grid);
    for (QLineEdit* field : {mpLinkId, mpLinkName, mpMaxSpeed, mpMinSpeed, mpLinkType, mpStartZ, mpEndZ, mpStartX,
                             mpStartY, mpEndX, mpEndY})
        field->setReadOnly(true);

    auto* lanes = new QGroupBox(tr("车道"), central);
    auto* laneLayout = new QVBoxLayout(lanes);
    mpLanes = new QTableWidget(0, 5, lanes);
    mpLanes->setObjectName(QStringLiteral("tblLane"));
    mpLanes->setHorizontalHeaderLabels(
        {tr("车道编号"), tr("车道ID"), tr("车道宽度"), tr("希望行驶方向"), tr("行为类型")});
    laneLayout->addWidget(mpLanes);
    // The stretch of 1 gives the lane table the spare height when the window grows.
    layout->addWidget(lanes, 1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    mpClose = new QPushButton(tr("关闭"), central);
    mpClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(mpClose);
    layout->addLayout(buttons);
    setCentralWidget(central);

    setWindowTitle(tr("路段属性"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    setAttribute(Qt::WA_ShowModal, true);
    // The pixel size shrinks as the screen scaling rises: at 1.5 the side is int(600 / 1.5) = 400.
    const int side = int(600 / gScreenScaling);
    resize(side, side);
    // One width for each table column, in header order; the loop below runs over this list, so a
    // new column needs an entry in both sets.
    QList<int> widths = {80, 80, 80, 100, 80};
    if (windowsInOtherLanguage()) {
        resize(int(700 / gScreenScaling), int(490 / gScreenScaling));
        setMinimumWidth(700);
        widths = {120, 80, 100, 180, 150};
    }
    for (int column = 0; column < widths.size(); ++column)
        mpLanes->setColumnWidth(column, widths.at(column));
    connect(mpClose, &QPushButton::clicked, this, &LinkProperties::closeLinkProperties);
}

QLineEdit* LinkProperties::addField(QGridLayout* grid, int row, int column, const QString& label,
                                    const char* objectName)
{
    grid->addWidget(new QLabel(label), row, column);
    auto* field = new QLineEdit();
    field->setObjectName(QLatin1String(objectName));
    grid->addWidget(field, row, column + 1);
    return field;
}

void LinkProperties::emptyUi()
{
    for (QLineEdit* field : {mpLinkId, mpLinkName, mpMaxSpeed, mpMinSpeed, mpLinkType, mpStartZ, mpEndZ, mpStartX,
                             mpStartY, mpEndX, mpEndY})
        field->clear();
    mpLanes->setRowCount(0);
}

void LinkProperties::display(Link* link)
{
    mpLink = link;
    emptyUi();
    if (!link)
        return;
    // Without a configuration the factor is 1, and pixels are shown unconverted.
    const double scale = gNet.config() ? gNet.config()->scale : 1.0;
    // Either the node or its vertex may be missing; the end is then null and its coordinates and
    // elevation show as 0.
    const Vertex* start = link->mpStartNode ? link->mpStartNode->mpVertex : nullptr;
    const Vertex* end = link->mpEndNode ? link->mpEndNode->mpVertex : nullptr;
    mpLinkId->setText(QString::number(link->linkID));
    mpLinkName->setText(link->linkName);
    mpLinkType->setText(link->linkType);
    // Format 'g' with 6 keeps up to six significant digits and drops trailing zeros, so 60.0 shows
    // as 60.
    mpMaxSpeed->setText(QString::number(link->limitSpeed, 'g', 6));
    mpMinSpeed->setText(QString::number(link->minSpeed, 'g', 6));
    mpLength->setText(QString::number(link->length * scale, 'f', 5));
    mpStartX->setText(QString::number(start ? start->x * scale : 0, 'f', 2));
    // The sign is flipped because scene y grows downwards while the shown Y grows upwards: y = 250
    // at a scale of 0.1 shows as -25.00.
    mpStartY->setText(QString::number(start ? start->y * scale * -1 : 0, 'f', 2));
    mpEndX->setText(QString::number(end ? end->x * scale : 0, 'f', 2));
    mpEndY->setText(QString::number(end ? end->y * scale * -1 : 0, 'f', 2));
    // Elevations as stored, in scene pixels.
    mpStartZ->setText(QString::number(start ? start->z : 0, 'g', 6));
    mpEndZ->setText(QString::number(end ? end->z : 0, 'g', 6));
    mpLinkName->setFocus();
    for (int i = 0; i < link->mlLane.size(); ++i) {
        const Lane* lane = link->mlLane.at(i);
        // The row must exist before setItem can fill it. Rows follow the order of the link's lane
        // list, whatever the serial numbers in column 0 say; the table owns the items.
        mpLanes->insertRow(i);
        mpLanes->setItem(i, 0, new QTableWidgetItem(QString::number(lane->serialNumber)));
        mpLanes->setItem(i, 1, new QTableWidgetItem(QString::number(lane->laneID)));
        mpLanes->setItem(i, 2, new QTableWidgetItem(QString::number(lane->width, 'g', 6)));
        mpLanes->setItem(i, 3, new QTableWidgetItem(lane->expectTravelDirection));
        mpLanes->setItem(i, 4, new QTableWidgetItem(lane->actionType));
    }
    // Passing the current flags keeps this a top-level window, as setParent without them would
    // clear the window flag. Changing the parent also hides the widget, so show has to come after
    // it.
    setParent(QApplication::desktop(), windowFlags());
    show();
}

// Closing only hides the window, since delete-on-close is not set here. The title bar's close
// button bypasses this slot, which leaves the old rows in place until display empties them.
void LinkProperties::closeLinkProperties()
{
    emptyUi();
    close();
}

void LinkProperties::editLink(Link* link)
{
    emit forEditLink(link);
}
