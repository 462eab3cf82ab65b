/*
 * Shows one connector's data as text in a modal window. The constructor builds the labels and the
 * two-column table once, empty; display() clears them, fills in whatever the connector and its
 * records supply, and shows the window. Neither the connector nor any value is kept apart from the
 * texts, so the window shows the state at the last display() call and does not follow later
 * changes.
 */
#include "ConnectorProperties.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Connector.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "KovaWinGlobals.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"

namespace {

QLabel* valueLabel(QWidget* parent, const char* objectName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    return label;
}

} // namespace

ConnectorProperties::ConnectorProperties() : QMainWindow(nullptr)
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("FormConnectorPorperties"));
    auto* layout = new QVBoxLayout(central);
    auto* heading = new QLabel(tr("连接段属性"), central);
    heading->setFont(QFont(QStringLiteral("黑体"), 16));
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    auto* grid = new QGridLayout();
    mpConnectorId = valueLabel(central, "lblConnectorID");
    mpZValue = valueLabel(central, "lblZValue");
    mpFromLinkId = valueLabel(central, "lblFromLinkID");
    mpToLinkId = valueLabel(central, "lblToLinkID");
    grid->addWidget(new QLabel(tr("连接段编号"), central), 0, 0);
    grid->addWidget(mpConnectorId, 0, 1);
    grid->addWidget(new QLabel(tr("连接段高程"), central), 0, 2);
    grid->addWidget(mpZValue, 0, 3);
    grid->addWidget(new QLabel(tr("起始路段编号"), central), 1, 0);
    grid->addWidget(mpFromLinkId, 1, 1);
    grid->addWidget(new QLabel(tr("目标路段编号"), central), 1, 2);
    grid->addWidget(mpToLinkId, 1, 3);
    layout->addLayout(grid);

    mpPairs = new QTableWidget(0, 2, central);
    mpPairs->setObjectName(QStringLiteral("tblAlreadySelect"));
    mpPairs->setHorizontalHeaderLabels({tr("起始车道编号"), tr("目标车道编号")});
    layout->addWidget(mpPairs, 1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    mpClose = new QPushButton(tr("关闭"), central);
    mpClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(mpClose);
    layout->addLayout(buttons);
    setCentralWidget(central);

    setWindowTitle(tr("连接段属性"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    setAttribute(Qt::WA_ShowModal, true);
    // The size is divided by the screen scaling and cut to whole pixels: at 1.5 the window becomes
    // 280 by 246.
    resize(int(420 / gScreenScaling), int(370 / gScreenScaling));
    connect(mpClose, &QPushButton::clicked, this, &QWidget::close);
}

void ConnectorProperties::emptyUi()
{
    for (QLabel* label : {mpConnectorId, mpZValue, mpFromLinkId, mpToLinkId})
        label->clear();
    mpPairs->setRowCount(0);
}

void ConnectorProperties::display(GConnector* connector)
{
    // Cleared before the null check, so a missing record, link or connector leaves blanks and
    // never the values of the connector shown before.
    emptyUi();
    if (!connector)
        return;
    if (const Connector* record = connector->connectorRecord())
        mpConnectorId->setText(QString::number(record->connID));
    // Six significant digits: 12.5 shows as 12.5, while 1234567 would show as 1.23457e+06.
    mpZValue->setText(QString::number(connector->zValue(), 'g', 6));
    if (GLink* from = connector->fromGLink())
        mpFromLinkId->setText(QString::number(from->id()));
    if (GLink* to = connector->toGLink())
        mpToLinkId->setText(QString::number(to->id()));
    const QList<GLaneConnector*>& pairs = connector->gLaneConnectors();
    for (int row = 0; row < pairs.size(); ++row) {
        const GLaneConnector* pair = pairs.at(row);
        // Either end may lack its lane or the lane its record. The row is still added with a blank
        // cell, which keeps table rows in step with the indexes of the pair list.
        const Lane* from = pair->fromGLane() ? pair->fromGLane()->laneRecord() : nullptr;
        const Lane* to = pair->toGLane() ? pair->toGLane()->laneRecord() : nullptr;
        mpPairs->insertRow(row);
        mpPairs->setItem(row, 0, new QTableWidgetItem(from ? QString::number(from->serialNumber) : QString()));
        mpPairs->setItem(row, 1, new QTableWidgetItem(to ? QString::number(to->serialNumber) : QString()));
    }
    // The present flags are passed along because setParent() without them would turn the window
    // into a child widget. Changing the parent also hides the widget, so show() has to come after
    // it.
    setParent(QApplication::desktop(), windowFlags());
    show();
}

void ConnectorProperties::closeWindow()
{
    // Blanks the fields at once; the close button calls close() directly and leaves the texts
    // until the next display().
    emptyUi();
    close();
}
