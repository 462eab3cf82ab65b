// The network display editor ("可视化工具集"): which elements are hidden, which labels are shown
// with which size and colour, which line work is drawn and whether links, connectors and
// vehicles are coloured (links also sized) by a rule. It works on a copy of the open network's
// display settings and copies it into the network's only when the user applies; it exports and
// imports the settings as JSON files. One instance, built by the main window and kept for its
// life. GUI thread only; it touches no database row.
//
// Each colouring group (link colour, link width, connector colour, vehicle colour) shows a table
// per rule (NetDisplayEditorTables.cpp); the editor owns the tables' models.
#pragma once
#include <QList>
#include <QMainWindow>
#include <QStringList>

#include "KovaWinGlobal.h"
#include "NetDisplayConfig.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QModelIndex;
class QTabWidget;

class KOVA_WIN_EXPORT NetDisplayEditor : public QMainWindow
{
    Q_OBJECT

public:
    explicit NetDisplayEditor(QWidget* parent = nullptr);
    ~NetDisplayEditor() override;

    // Copies the open network's display settings into the working copy, fills the form and shows
    // the window (centred on the primary screen at the first opening).
    void openWindow();
    void fillUi();
    void fillConfig();
    // The hide switches of the display settings applied to the scene's items, then a repaint.
    static void applyToScene();
    // A colour dialog for the label; accepted, the label shows the colour's name.
    void chooseLabelColor(QLabel* label);

    // The working copy (tests and the range tables read it).
    const NetDisplayConfig& workingConfig() const { return *mpConfig; }

public slots:
    void btnLinkIdColor_clicked();
    void btnLinkNameColor_clicked();
    void btnConnIdColor_clicked();
    void btnConnNameColor_clicked();
    void btnVehicleIdColor_clicked();
    void btnImport_clicked();
    void btnExport_clicked();
    void btnApply_clicked();
    void btnSure_clicked();
    void btnCancle_clicked();
    // The colour and width tables (NetDisplayEditorTables.cpp): a rule change shows that rule's
    // table; "添加" repeats the last row; "删除" removes the one selected row and its key; a double
    // click on a colour cell chooses its colour.
    void linkColorRuleChanged() { ruleChanged(0); }
    void linkWidthRuleChanged() { ruleChanged(1); }
    void connColorRuleChanged() { ruleChanged(2); }
    void vehicleColorRuleChanged() { ruleChanged(3); }
    void btnAddLinkColor_clicked() { addTableRow(0); }
    void btnAddLinkWidth_clicked() { addTableRow(1); }
    void btnAddConnColor_clicked() { addTableRow(2); }
    void btnAddVehicleColor_clicked() { addTableRow(3); }
    void btnDeleteLinkColor_clicked() { deleteTableRow(0); }
    void btnDeleteLinkWidth_clicked() { deleteTableRow(1); }
    void btnDeleteConnColor_clicked() { deleteTableRow(2); }
    void btnDeleteVehicleColor_clicked() { deleteTableRow(3); }
    void linkColorCellDoubleClicked(const QModelIndex& index) { colourCellDoubleClicked(0, index); }
    void connColorCellDoubleClicked(const QModelIndex& index) { colourCellDoubleClicked(2, index); }
    void vehicleColorCellDoubleClicked(const QModelIndex& index) { colourCellDoubleClicked(3, index); }

private:
    // A widget and the field of the working copy it shows (the copy lives as long as the editor).
    template <typename T> struct Binding
    {
        QWidget* widget;
        T* setting;
    };
    // One row of a "显示" group: a switch, a font size box after "字号", a colour label and its button.
    struct LabelRow
    {
        QString text;
        DisplayLabel* label; // in the working copy
        const char* checkName;
        int largestFont;
        const char* fontName;
        const char* labelName;
        const char* buttonName;
        void (NetDisplayEditor::*slot)();
    };
    void addLabelRow(class QGridLayout* grid, int row, const LabelRow& labelRow);
    QCheckBox* addCheck(QWidget* parent, const QString& text, const char* name, bool* setting);
    QComboBox* addFontBox(QWidget* parent, int largest, const char* name, int* setting);
    QLabel* addColour(QWidget* parent, const char* labelName, const char* buttonName, QString* setting,
                      void (NetDisplayEditor::*slot)());
    QGroupBox* addRuleGroup(QWidget* parent, const char* groupName, QCheckBox* enabler, const char* comboName,
                            const QStringList& rules, QString* setting);
    QWidget* buildLinkTab();
    QWidget* buildConnectorTab();
    QWidget* buildVehicleTab();
    QPushButton* addButton(const QString& text, const char* name, void (NetDisplayEditor::*slot)());
    // The default export file: the program's folder, named after the open database.
    static QString defaultExportPath();

    NetDisplayConfig* mpConfig = nullptr; // owned, no parent
    int mOpenCount = 0;
    QStringList mInterpolableRules;
    QWidget* mpCentral = nullptr;
    QTabWidget* mpTabs = nullptr;
    QList<Binding<bool>> mlChecks;
    QList<Binding<int>> mlFontBoxes;
    QList<Binding<QString>> mlColours;
    QList<Binding<QString>> mlRules;
    // Each colouring switch with the group it enables.
    QList<QPair<QCheckBox*, QGroupBox*>> mlGroupSwitches;

    // --- Colour and width tables (NetDisplayEditorTables.cpp) ---
    struct RangeTable;
    struct TableGroup;
    // Adds the interpolation box, the table and the add/delete frame to each colouring group.
    void buildTables();
    void releaseTables();
    // Refills every table from the working copy, then shows each group's rule.
    void fillTables();
    // Rebuilds every map of the working copy from its table, and the interpolation switches.
    void carryTables();
    void ruleChanged(int group);
    void addTableRow(int group);
    void deleteTableRow(int group);
    void colourCellDoubleClicked(int group, const QModelIndex& index);
    RangeTable* tableOfRule(int group);
    void refillTable(RangeTable& table);
    QList<TableGroup*> mlTableGroups; // owned; link colour, link width, connector colour, vehicle colour
};
