// The editor of the network's layer list (gpLayerManager): one LayerControlListItem row per layer,
// in which the user renames a layer, changes its height, toggles visibility and lock, deletes it,
// adds a layer after the current one and reorders layers by dragging. Every change goes back to
// the layer bookkeeping as the whole list in row order; choosing a row makes its layer current.
// Shown on the main window's side panel, which owns it. GUI thread only.
#pragma once
#include <QWidget>

#include "KovaWinGlobal.h"
#include "LayerManager.h"

class QHBoxLayout;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class LayerControlListItem;

class Ui_LayerManagePage
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QListWidget* listWidget = nullptr;
    QWidget* widget = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* addLayerButton = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

class KOVA_WIN_EXPORT LayerManagePage : public QWidget
{
    Q_OBJECT

public:
    explicit LayerManagePage(QWidget* parent = nullptr);

    // Reloads the rows from the layer bookkeeping: rebuilt when forced or when the number of layers
    // changed, else each row takes its layer's record and the current row stays.
    void refreshLayers(bool force);
    // Inserts one row for the layer at the row index.
    void addLayerRow(int row, const LayerInfo& info);
    // Writes the rows' layers, in row order, to the layer bookkeeping.
    void syncLayers();

    Ui_LayerManagePage& form() { return mForm; }
    // The row widget of a row, or null.
    LayerControlListItem* rowWidget(int row) const;

private slots:
    void on_addLayerButton_clicked();

private:
    void currentRowChanged(int row);

    Ui_LayerManagePage mForm;
};
