// What the two windows of 3D signal lamps share: the lamp table (a caption row and one row per
// lamp head, each holding the binding text "controller-lamp"), the list of signal controllers
// and the list of the 2D lamps of the chosen controller (crosswalk lamps for a pedestrian lamp),
// and the rules that turn binding texts into the lamp-id triple. Owned by its window (the models
// and views are the window's children); reads the network scene's lists; GUI thread only.
#pragma once
#include <QFont>
#include <QStringList>
#include <QVector3D>

class QListView;
class QStandardItemModel;
class QStringListModel;
class QTableView;
class QWidget;

class LampBindings
{
public:
    // The views are the window's; the models are made here as the window's children. cellFont is
    // the font of the table's header items, cells and list rows.
    LampBindings(QWidget* window, QTableView* table, QListView* controllers, QListView* lamps, const QFont& cellFont);

    // The head rows: 1 left-turn arrow (or the pedestrian head), 2 straight ahead, 3 right-turn.
    static constexpr int kHeadRows = 3;

    // Row headers "3D灯名称", "左转箭头灯", "直行圆形灯", "右转箭头灯" and the caption cell.
    void setRoadHeaders();
    // Row 1 "行人信号灯", rows 2 and 3 without header text and with disabled empty cells.
    void setPedestrianForm();
    // Rows 1 to 3 get new empty cells with the default flags; the headers stay.
    void clearLampRows();
    // The signal controllers of the scene, in its order, as the controller list.
    void listControllers();
    // Puts a list into the controller list (0) or the 2D lamp list (1), the first row current.
    void fillListView(int which, const QStringList& list);
    // The 2D lamps of the current controller (crosswalk lamps when pedestrian), in scene order.
    void listViewSelectionChanged(bool pedestrian);
    // The binding text of the current controller and 2D lamp into the selected head row.
    void listViewSelectionChanged_2();
    // A new cell with the text in the first selected row, unless none or the caption row is.
    void setSelectedRowText(const QString& text);
    // The text of a head row; "空" for a row without a cell.
    QString rowText(int row) const;
    // Puts a binding text into a head row.
    void setRowText(int row, const QString& text);
    // The triple the three head rows describe.
    QVector3D lampIds() const;

    // The 2D lamp a binding text names: the number after the one minus sign of a text of exactly
    // two non-empty parts, when a signal lamp or a crosswalk lamp of the scene has that id; -1
    // otherwise.
    static int boundLampId(const QString& text);

    QStandardItemModel* tableModel = nullptr;
    QStringListModel* controllerModel = nullptr;
    QStringListModel* lampModel = nullptr;
    QStringList controllerIds, lampIds2D;

private:
    QTableView* mpTable;
    QListView* mpControllers;
    QListView* mpLamps;
    QFont mFont;
};
