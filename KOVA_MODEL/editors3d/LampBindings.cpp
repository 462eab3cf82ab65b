/*
 * Turns choices in two lists into binding texts and those texts into lamp ids. listControllers
 * fills the first list, listViewSelectionChanged derives the lamp list from its current row, and
 * listViewSelectionChanged_2 writes "controller-lamp" into the selected table row. The class
 * connects no signals itself, so its owner has to call these steps in that order. The table cells
 * are the storage: lampIds parses them at each call and checks them against the scene as it is
 * then.
 */
#include "LampBindings.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTableView>

#include "CrossWalkSignalLamp.h"
#include "GSignalLamp.h"
#include "GraphicsScene.h"
#include "KovaGlobals.h"
#include "SignalController.h"
#include "TGraphicsTrafficLightItem.h"

LampBindings::LampBindings(QWidget* window, QTableView* table, QListView* controllers, QListView* lamps,
                           const QFont& cellFont)
    : mpTable(table), mpControllers(controllers), mpLamps(lamps), mFont(cellFont)
{
    controllerModel = new QStringListModel(controllers);
    lampModel = new QStringListModel(lamps);
    tableModel = new QStandardItemModel(4, 1, window);
    setRoadHeaders();
    auto* caption = new QStandardItem(QStringLiteral("灯色信息"));
    caption->setFont(mFont);
    // Just the caption is locked; the head cells keep the default flags, so a binding text can
    // also be typed by hand.
    caption->setFlags(caption->flags() & ~Qt::ItemIsEditable);
    tableModel->setItem(0, 0, caption);
    // Must come before the column width, which has no effect while the header has no column.
    table->setModel(tableModel);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setColumnWidth(0, 120);
    table->horizontalHeader()->hide();
}

// Replaces the header items only. Going back from the pedestrian form also takes clearLampRows,
// because the disabled cells stay until they are replaced.
void LampBindings::setRoadHeaders()
{
    const char* const names[4] = {"3D灯名称", "左转箭头灯", "直行圆形灯", "右转箭头灯"};
    for (int row = 0; row < 4; ++row) {
        auto* header = new QStandardItem(QString::fromUtf8(names[row]));
        header->setFont(mFont);
        tableModel->setVerticalHeaderItem(row, header);
    }
}

void LampBindings::setPedestrianForm()
{
    auto* header = new QStandardItem(QStringLiteral("行人信号灯"));
    header->setFont(mFont);
    tableModel->setVerticalHeaderItem(1, header);
    for (int row = 2; row <= kHeadRows; ++row) {
        tableModel->setHeaderData(row, Qt::Vertical, QVariant(), Qt::EditRole);
        // The header item stays, with an empty text; without an item the model would show the row
        // number.
        if (QStandardItem* item = tableModel->verticalHeaderItem(row))
            item->setText(QString());
        auto* empty = new QStandardItem;
        // A disabled cell cannot be selected, so setSelectedRowText does not reach these rows, and
        // their empty text counts as unbound.
        empty->setFlags(empty->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        tableModel->setItem(row, 0, empty);
    }
    QHeaderView* headers = mpTable->verticalHeader();
    headers->setSectionsClickable(false);
    headers->setSectionsMovable(false);
    headers->setHighlightSections(false);
    headers->setFocusPolicy(Qt::NoFocus);
}

// Call this before setPedestrianForm, not after, or rows 2 and 3 become selectable again.
void LampBindings::clearLampRows()
{
    for (int row = 1; row <= kHeadRows; ++row)
        tableModel->setItem(row, 0, new QStandardItem);
}

void LampBindings::listControllers()
{
    controllerIds.clear();
    if (gpScene)
        for (SignalController* controller : qAsConst(gpScene->mlTrafficLight))
            if (controller)
                controllerIds << QString::number(controller->id());
    fillListView(0, controllerIds);
}

void LampBindings::fillListView(int which, const QStringList& list)
{
    QListView* view = which == 0 ? mpControllers : mpLamps;
    QStringListModel* model = which == 0 ? controllerModel : lampModel;
    model->setStringList(list);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setFont(mFont); // a string list keeps no font per row: the rows take the view's
    // With an empty list no row is current, and the selection methods below then return early.
    if (!list.isEmpty())
        view->setCurrentIndex(model->index(0));
}

void LampBindings::listViewSelectionChanged(bool pedestrian)
{
    const QModelIndex current = mpControllers->currentIndex();
    if (!current.isValid())
        return;
    const int controller = current.data().toString().toInt();
    lampIds2D.clear();
    if (gpScene) {
        // The link to the controller differs by kind: a crosswalk light keeps it in its lamp
        // record, a signal lamp in its group id. A light without a record is skipped.
        if (pedestrian) {
            for (TGraphicsTrafficLightItem* light : qAsConst(gpScene->mlCrossWalkTrafficLight))
                if (light && light->lampRecord() && light->lampRecord()->trafficLightId == controller)
                    lampIds2D << QString::number(light->id());
        } else {
            for (GSignalLamp* lamp : qAsConst(gpScene->mlGSignalLamp))
                if (lamp && lamp->groupId() == controller)
                    lampIds2D << QString::number(lamp->id());
        }
    }
    fillListView(1, lampIds2D);
}

void LampBindings::listViewSelectionChanged_2()
{
    const QModelIndex lamp = mpLamps->currentIndex();
    if (!lamp.isValid())
        return;
    const QModelIndex controller = mpControllers->currentIndex();
    // Without a current controller the text starts with 0, as in "0-17". It still binds, since
    // boundLampId looks at the second number alone.
    const int c = controller.isValid() ? controller.data().toString().toInt() : 0;
    setSelectedRowText(QStringLiteral("%1-%2").arg(c).arg(lamp.data().toString().toInt()));
}

void LampBindings::setSelectedRowText(const QString& text)
{
    const QModelIndexList rows =
        mpTable->selectionModel() ? mpTable->selectionModel()->selectedRows() : QModelIndexList();
    if (rows.isEmpty() || rows.first().row() == 0)
        return;
    setRowText(rows.first().row(), text);
}

void LampBindings::setRowText(int row, const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setFont(mFont);
    // The model owns its items and deletes the replaced one, so keep no item pointers across this
    // call. Row 0 would overwrite the caption.
    tableModel->setItem(row, 0, item);
}

QString LampBindings::rowText(int row) const
{
    const QStandardItem* item = tableModel->item(row, 0);
    return item ? item->text() : QStringLiteral("空");
}

// "3-17" gives 17 if the scene has such a lamp. "", "空" and "3-" leave fewer than two parts and
// give -1.
int LampBindings::boundLampId(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return -1;
    bool ok = false;
    const int id = parts.at(1).trimmed().toInt(&ok);
    if (!ok || !gpScene)
        return -1; // a text that names no number binds nothing
    if (gpScene->findGSignalLampById(id))
        return id;
    for (TGraphicsTrafficLightItem* light : qAsConst(gpScene->mlCrossWalkTrafficLight))
        if (light && light->id() == id)
            return id;
    return -1;
}

// Rows "3-17", "" and "3-19" give (17, -1, 19) when both lamps exist. Floats hold whole ids
// exactly up to 16777216.
QVector3D LampBindings::lampIds() const
{
    return QVector3D(float(boundLampId(rowText(1))), float(boundLampId(rowText(2))), float(boundLampId(rowText(3))));
}
