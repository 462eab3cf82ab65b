// The network display editor ("可视化工具集"): which elements are hidden, which labels are shown
// with which size and colour, which line work is drawn and whether links, connectors and
// vehicles are coloured (links also sized) by a rule. It works on a copy of gNetDisplayConfig
// and copies it into the global only when the user applies; it exports and imports the
// settings as JSON files. One instance, built by the main window and kept for its life. GUI
// thread only; it touches no database row.
//
// The colour and width range tables of the four colouring groups are not shown here yet: the
// working copy carries their maps through unchanged.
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
class QTabWidget;

class KOVA_WIN_EXPORT NetDisplayEditor : public QMainWindow
{
    Q_OBJECT

public:
    explicit NetDisplayEditor(QWidget* parent = nullptr);
    ~NetDisplayEditor() override;

    // Copies gNetDisplayConfig into the working copy, fills the form and shows the window
    // (centred on the primary screen at the first opening).
    void openWindow();
    void fillUi();
    void fillConfig();
    // The hide switches of gNetDisplayConfig applied to the scene's items, then a repaint.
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

private:
    template <typename T> struct Binding
    {
        QWidget* widget;
        T NetDisplayConfig::*setting;
    };
    // One row of a "显示" group: a switch, a font size box after "字号", a colour label and its button.
    struct LabelRow
    {
        QString text;
        const char* checkName;
        bool NetDisplayConfig::*shown;
        int largestFont;
        const char* fontName;
        int NetDisplayConfig::*fontSize;
        const char* labelName;
        const char* buttonName;
        QString NetDisplayConfig::*colour;
        void (NetDisplayEditor::*slot)();
    };
    void addLabelRow(class QGridLayout* grid, int row, const LabelRow& labelRow);
    QCheckBox* addCheck(QWidget* parent, const QString& text, const char* name, bool NetDisplayConfig::*setting);
    QComboBox* addFontBox(QWidget* parent, int largest, const char* name, int NetDisplayConfig::*setting);
    QLabel* addColour(QWidget* parent, const char* labelName, const char* buttonName,
                      QString NetDisplayConfig::*setting, void (NetDisplayEditor::*slot)());
    QGroupBox* addRuleGroup(QWidget* parent, const char* groupName, QCheckBox* enabler, const char* comboName,
                            const QStringList& rules, QString NetDisplayConfig::*setting);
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
};
