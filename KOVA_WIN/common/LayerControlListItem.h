// One row of the layer page: the layer's id and name, its height in metres, and buttons that
// toggle its visibility and lock and delete it. A press on the name or the height edits it in
// place. The row keeps its own copy of the layer; the page learns of a change through
// updateRequested (and of a confirmed deletion through deleteRequested) and writes the whole list
// back to the layer bookkeeping. Owned by the page's list; GUI thread only.
#pragma once
#include <QWidget>

#include "KovaWinGlobal.h"
#include "LayerManager.h"

class QDoubleSpinBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class Ui_LayerControlListItem
{
public:
    QHBoxLayout* horizontalLayout = nullptr;
    QWidget* widget = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* nameLabel = nullptr;
    QLineEdit* nameLineEdit = nullptr;
    QWidget* widget_2 = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QLabel* heightLabel = nullptr;
    QDoubleSpinBox* heightDoubleSpinBox = nullptr;
    QLabel* label_2 = nullptr;
    QPushButton* visiblePushButton = nullptr;
    QPushButton* lockPushButton = nullptr;
    QPushButton* deletePushButton = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

class KOVA_WIN_EXPORT LayerControlListItem : public QWidget
{
    Q_OBJECT

public:
    explicit LayerControlListItem(QWidget* parent = nullptr);

    // Takes the record, ends any editing and shows its values.
    void setLayerInfo(const LayerInfo& info);
    const LayerInfo& layerInfo() const { return mInfo; }
    Ui_LayerControlListItem& form() { return mForm; }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void deleteRequested();
    void updateRequested();

private slots:
    void startEditing(QObject* obj);
    void finishEditing();
    void on_visiblePushButton_clicked();
    void on_lockPushButton_clicked();
    void on_deletePushButton_clicked();

private:
    void showName();
    void showHeight();
    void showIcons();

    Ui_LayerControlListItem mForm;
    LayerInfo mInfo;
};
