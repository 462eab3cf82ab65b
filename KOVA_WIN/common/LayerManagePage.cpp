/*
 * Mirrors the layer manager's list as row widgets and writes it back as a whole. refreshLayers
 * copies the manager's records into the rows; a row edit, a deletion, a drag or an added layer
 * ends in syncLayers, which collects the rows' records from top to bottom, so row order is layer
 * order. Without a gpLayerManager the page loads no layers and writes none back.
 */
#include "LayerManagePage.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "DBTools.h"
#include "IdAllocator.h"
#include "KovaDialogService.h"
#include "LayerControlListItem.h"
#include "UiStringTable.h"

void Ui_LayerManagePage::setupUi(QWidget* form)
{
    form->setObjectName(QStringLiteral("LayerManagePage"));
    form->resize(285, 476);
    verticalLayout = new QVBoxLayout(form);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    listWidget = new QListWidget(form);
    listWidget->setObjectName(QStringLiteral("listWidget"));
    listWidget->setDragDropMode(QAbstractItemView::InternalMove);
    verticalLayout->addWidget(listWidget);
    widget = new QWidget(form);
    widget->setObjectName(QStringLiteral("widget"));
    horizontalLayout = new QHBoxLayout(widget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    addLayerButton = new QPushButton(widget);
    addLayerButton->setObjectName(QStringLiteral("addLayerButton"));
    addLayerButton->setFlat(true);
    addLayerButton->setIcon(QIcon(QStringLiteral(":/Resources/images/images/add.svg")));
    horizontalLayout->addWidget(addLayerButton);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(widget);
    retranslateUi(form);
}

void Ui_LayerManagePage::retranslateUi(QWidget* form)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("LayerManagePage", text); };
    form->setWindowTitle(tr("Form"));
    addLayerButton->setToolTip(tr("添加层"));
    addLayerButton->setText(QString());
}

LayerManagePage::LayerManagePage(QWidget* parent) : QWidget(parent)
{
    mForm.setupUi(this);
    QMetaObject::connectSlotsByName(this);
    // The manager must exist before the page, because its refresh signal is connected only here.
    // The other connections also precede the first load, so the selection of row 0 there already
    // reaches currentRowChanged.
    if (gpLayerManager)
        connect(gpLayerManager, &LayerManager::sigRefreshLayerInfo, this, &LayerManagePage::refreshLayers);
    connect(mForm.listWidget, &QListWidget::currentRowChanged, this, &LayerManagePage::currentRowChanged);
    connect(mForm.listWidget->model(), &QAbstractItemModel::rowsMoved, this, &LayerManagePage::syncLayers);
    refreshLayers(true);
}

LayerControlListItem* LayerManagePage::rowWidget(int row) const
{
    QListWidgetItem* item = mForm.listWidget->item(row);
    return item ? qobject_cast<LayerControlListItem*>(mForm.listWidget->itemWidget(item)) : nullptr;
}

void LayerManagePage::refreshLayers(bool force)
{
    const QList<LayerInfo> layers = gpLayerManager ? gpLayerManager->getLayersInfo() : QList<LayerInfo>();
    QListWidget* list = mForm.listWidget;
    // Equal counts update in place: with three rows and three layers, row i takes layer i,
    // whatever ids the rows held before. A rebuild drops the old row widgets and selects the first
    // row, which makes its layer current.
    if (force || layers.size() != list->count()) {
        list->clear();
        for (int i = 0; i < layers.size(); ++i)
            addLayerRow(i, layers.at(i));
        if (list->count() > 0)
            list->setCurrentRow(0);
        return;
    }
    for (int i = 0; i < layers.size(); ++i) {
        if (LayerControlListItem* row = rowWidget(i))
            row->setLayerInfo(layers.at(i));
    }
}

void LayerManagePage::addLayerRow(int row, const LayerInfo& info)
{
    QListWidget* list = mForm.listWidget;
    auto* item = new QListWidgetItem();
    // The item goes into the list first, because setItemWidget needs an item the list already
    // holds. The list then owns the widget, hence no parent here. The size hint is needed since
    // the view sizes a row by its item, not by the widget in it.
    list->insertItem(row, item);
    auto* widget = new LayerControlListItem(nullptr);
    widget->setLayerInfo(info);
    item->setSizeHint(widget->sizeHint());
    list->setItemWidget(item, widget);
    // The row is looked up when the signal comes, since drags and insertions shift the numbers.
    // takeItem hands the item over to the caller, so it must be deleted here.
    connect(widget, &LayerControlListItem::deleteRequested, this,
            [list, item]() { delete list->takeItem(list->row(item)); });
    connect(widget, &LayerControlListItem::updateRequested, this, &LayerManagePage::syncLayers);
}

void LayerManagePage::syncLayers()
{
    // The region items of a layer that is no longer listed leave the scene inside
    // LayerManager::setLayersInfo (wired with pedestrian model there).
    if (!gpLayerManager)
        return;
    // With layers 1, 2, 3 and the last one dragged to the top, the manager receives 3, 1, 2. A
    // deleted layer is simply absent.
    QList<LayerInfo> layers;
    for (int i = 0; i < mForm.listWidget->count(); ++i) {
        if (const LayerControlListItem* row = rowWidget(i))
            layers.append(row->layerInfo());
    }
    gpLayerManager->setLayersInfo(layers);
}

void LayerManagePage::currentRowChanged(int row)
{
    if (row < 0 || row >= mForm.listWidget->count() || !gpLayerManager)
        return;
    if (const LayerControlListItem* widget = rowWidget(row))
        gpLayerManager->setCurrentLayerId(widget->layerInfo().id);
}

void LayerManagePage::on_addLayerButton_clicked()
{
    // With no current row this is -1, so the new layer goes in at index 0.
    const int current = mForm.listWidget->currentRow();
    LayerInfo info;
    long id = 0;
    // A layer without an id of its own would clash with the stored ones: nothing is added.
    if (!IdAllocator::current().next(QStringLiteral("LayerId"), id) || id <= 0) {
        KovaDialogService::instance()->warning(this, UiStringTable[UiText::ErrorTitle], tr("在获取层ID时发生错误！"));
        return;
    }
    info.id = id;
    // Id 7 gives the name 图层7; the remaining fields keep LayerInfo's defaults.
    info.name = QStringLiteral("图层") + QString::number(id);
    addLayerRow(current + 1, info);
    mForm.listWidget->setCurrentRow(current + 1);
    syncLayers();
}
