/*
 * Edits a private working copy of the open network's display settings through three tabs of
 * widgets. While the tabs are built, each add helper records its widget with the address of the
 * setting it shows; fillUi and fillConfig then walk those lists, so most settings need no code of
 * their own there. An opening copies the network's settings in and fills the widgets. An apply
 * goes the other way, from widgets to working copy to network, and then refreshes the scene, which
 * is set from the network's settings. Import and export exchange the working copy with a JSON
 * file.
 */
#include "NetDisplayEditor.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "EditorButtons.h"
#include "GBusLine.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GGuideArrow.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaButtonBox.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "NetItemType.h"
#include "NetworkSettings.h"

namespace {

// The label's text is where a chosen colour is kept until fillConfig reads it back, so the text
// must stay the bare colour name. The same name goes into the style sheet as the background.
void showColour(QLabel* label, const QString& name)
{
    label->setText(name);
    label->setStyleSheet(QStringLiteral("background-color: ") + name);
}

// Works on any list of pandering-free pointers to items with setVisible; null entries are skipped.
template <typename List> void setVisibleAll(const List& items, bool visible)
{
    for (auto* item : items)
        if (item)
            item->setVisible(visible);
}

} // namespace

// The working copy is made before the tabs because their bindings hold addresses inside it. For
// the same reason it is never swapped for another object later, only copied or parsed into.
NetDisplayEditor::NetDisplayEditor(QWidget* parent) : QMainWindow(parent), mpConfig(new NetDisplayConfig())
{
    setWindowModality(Qt::ApplicationModal);
    // Made before the buttons, since addButton uses it as their parent.
    mpCentral = new QWidget(this);
    auto* layout = new QVBoxLayout(mpCentral);
    mpTabs = new QTabWidget(mpCentral);
    mpTabs->setObjectName(QStringLiteral("tabWidget"));
    mpTabs->addTab(buildLinkTab(), tr("路段"));
    mpTabs->addTab(buildConnectorTab(), tr("连接段"));
    mpTabs->addTab(buildVehicleTab(), tr("车辆"));
    mpTabs->setCurrentIndex(0);
    layout->addWidget(mpTabs);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(addButton(tr("导入"), "btnImport", &NetDisplayEditor::btnImport_clicked));
    buttons->addWidget(addButton(tr("导出"), "btnExport", &NetDisplayEditor::btnExport_clicked));
    QPushButton* apply = addButton(tr("应用"), "btnApply", &NetDisplayEditor::btnApply_clicked);
    kovaConfirmButton(apply); // the display settings are the network's: 应用 confirms them
    buttons->addWidget(apply);
    QPushButton* sure = addButton(tr("确定"), "btnSure", &NetDisplayEditor::btnSure_clicked);
    QPushButton* cancel = addButton(tr("取消"), "btnCancle", &NetDisplayEditor::btnCancle_clicked);
    buttons->addWidget(EditorButtons::okCancel(mpCentral, sure, cancel));
    layout->addLayout(buttons);
    setCentralWidget(mpCentral);
    setWindowTitle(tr("可视化工具集"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/colorPalette.svg")));
    resize(876, 534);

    // These are the same translated texts that the rule boxes offer. The rules by road type,
    // vehicle type and vehicle path are not among them.
    mInterpolableRules = QStringList{tr("按道路限速"), tr("按车辆速度"), tr("按道路平均速度"), tr("按道路排队长度")};
    // The group follows the box's own state, read when it changes.
    for (const auto& entry : qAsConst(mlGroupSwitches)) {
        QCheckBox* box = entry.first;
        QGroupBox* group = entry.second;
        connect(box, &QCheckBox::stateChanged, this, [box, group](int) { group->setEnabled(box->isChecked()); });
    }
    buildTables();
}

// The child widgets are destroyed later, by the base class, when the working copy is already gone.
// Nothing that runs during their destruction may follow a binding.
NetDisplayEditor::~NetDisplayEditor()
{
    releaseTables();
    delete mpConfig;
}

// Makes a named button wired to a slot of this window; placing it in a layout is left to the
// caller.
QPushButton* NetDisplayEditor::addButton(const QString& text, const char* name, void (NetDisplayEditor::*slot)())
{
    auto* button = new QPushButton(text, mpCentral);
    button->setObjectName(QLatin1String(name));
    connect(button, &QPushButton::clicked, this, slot);
    return button;
}

// Fills one grid row with a tick box, the caption and box for the font size, the colour label and
// its button. The grid must already be installed on a widget, because that widget becomes the
// parent of the row.
void NetDisplayEditor::addLabelRow(QGridLayout* grid, int row, const LabelRow& r)
{
    QWidget* parent = grid->parentWidget();
    grid->addWidget(addCheck(parent, r.text, r.checkName, &r.label->shown), row, 0);
    grid->addWidget(new QLabel(tr("字号"), parent), row, 1);
    grid->addWidget(addFontBox(parent, r.largestFont, r.fontName, &r.label->fontSize), row, 2);
    grid->addWidget(addColour(parent, r.labelName, r.buttonName, &r.label->color, r.slot), row, 3);
    // addColour returns only the label, so its button is fetched by name. This works only after
    // the call above, and only while the button name is unique within the parent.
    grid->addWidget(parent->findChild<QPushButton*>(QLatin1String(r.buttonName)), row, 4);
}

// Records the box with the address of its setting, which must live as long as the window uses its
// lists. The box shows the setting only after fillUi.
QCheckBox* NetDisplayEditor::addCheck(QWidget* parent, const QString& text, const char* name, bool* setting)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    mlChecks.append({box, setting});
    return box;
}

// Offers the sizes from 1 to largest. The box is not editable, so its text is one of these numbers
// and fillConfig can convert it without a check.
QComboBox* NetDisplayEditor::addFontBox(QWidget* parent, int largest, const char* name, int* setting)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(false);
    for (int size = 1; size <= largest; ++size)
        box->addItem(QString::number(size));
    mlFontBoxes.append({box, setting});
    return box;
}

// Creates both the label and its change button but places neither. Only the label is bound, as it
// carries the colour.
QLabel* NetDisplayEditor::addColour(QWidget* parent, const char* labelName, const char* buttonName, QString* setting,
                                    void (NetDisplayEditor::*slot)())
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(labelName));
    auto* button = new QPushButton(tr("更改颜色"), parent);
    button->setObjectName(QLatin1String(buttonName));
    connect(button, &QPushButton::clicked, this, slot);
    mlColours.append({label, setting});
    return label;
}

// Makes the box of rules and ties its group to the tick box that switches it on. The setting holds
// the rule's shown text, not its index, so reordering the rules is harmless while changing a text
// stops stored values from matching.
QGroupBox* NetDisplayEditor::addRuleGroup(QWidget* parent, const char* groupName, QCheckBox* enabler,
                                          const char* comboName, const QStringList& rules, QString* setting)
{
    auto* group = new QGroupBox(parent);
    group->setObjectName(QLatin1String(groupName));
    auto* layout = new QVBoxLayout(group);
    auto* rule = new QComboBox(group);
    rule->setObjectName(QLatin1String(comboName));
    rule->addItems(rules);
    layout->addWidget(rule);
    mlRules.append({rule, setting});
    mlGroupSwitches.append({enabler, group});
    return group;
}

// The tab page is made without a parent; addTab takes it over. The same holds for the other two
// pages.
QWidget* NetDisplayEditor::buildLinkTab()
{
    auto* tab = new QWidget();
    tab->setObjectName(QStringLiteral("tabLink"));
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(addCheck(tab, tr("隐藏所有路段"), "boxHideLink", &mpConfig->link.hidden));
    QCheckBox* colour = addCheck(tab, tr("颜色"), "boxLinkColor", &mpConfig->link.custom.colorShown);
    layout->addWidget(colour);
    const QStringList roadRules{tr("按道路类型"), tr("按道路限速"), tr("按道路平均速度"), tr("按道路排队长度")};
    layout->addWidget(addRuleGroup(tab, "groupBoxLinkColor", colour, "boxLinkColorRule", roadRules,
                                   &mpConfig->link.custom.colorRule));
    QCheckBox* width = addCheck(tab, tr("宽度"), "boxLinkWidth", &mpConfig->link.custom.widthShown);
    layout->addWidget(width);
    layout->addWidget(addRuleGroup(tab, "groupBoxLinkWidth", width, "boxLinkWidthRule",
                                   {tr("按道路类型"), tr("按道路限速")}, &mpConfig->link.custom.widthRule));

    auto* shown = new QGroupBox(tr("显示"), tab);
    shown->setObjectName(QStringLiteral("groupBox"));
    auto* grid = new QGridLayout(shown);
    grid->addWidget(addCheck(shown, tr("车道箭头"), "boxLinkLaneArrow", &mpConfig->link.laneArrows), 0, 0);
    // The row number places the whole label line in the grid; rows 0, 3 and 4 hold plain switches,
    // up to three side by side.
    addLabelRow(grid, 1,
                {tr("编号"), &mpConfig->link.id, "boxShowLinkId", 16, "boxLinkIdFont", "labelLinkIdColor",
                 "btnLinkIdColor", &NetDisplayEditor::btnLinkIdColor_clicked});
    addLabelRow(grid, 2,
                {tr("名称"), &mpConfig->link.name, "boxShowLinkName", 16, "boxLinkNameFont", "labelLinkNameColor",
                 "btnLinkNameColor", &NetDisplayEditor::btnLinkNameColor_clicked});
    grid->addWidget(addCheck(shown, tr("路段中心线"), "boxLinkMidLine", &mpConfig->link.midLines), 3, 0);
    grid->addWidget(addCheck(shown, tr("道路边线"), "boxLinkSideLine", &mpConfig->link.sideLines), 3, 1);
    grid->addWidget(addCheck(shown, tr("车道中心线"), "boxLaneMidLine", &mpConfig->link.laneMidLines), 3, 2);
    grid->addWidget(addCheck(shown, tr("停止线"), "boxLinkStopLine", &mpConfig->link.stopLines), 4, 0);
    grid->addWidget(addCheck(shown, tr("虚拟车道"), "boxLinkVirtualLane", &mpConfig->link.virtualLanes), 4, 1);
    layout->addWidget(shown);
    return tab;
}

QWidget* NetDisplayEditor::buildConnectorTab()
{
    auto* tab = new QWidget();
    tab->setObjectName(QStringLiteral("tabConnector"));
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(addCheck(tab, tr("隐藏所有连接段"), "boxHideConn", &mpConfig->connector.hidden));
    QCheckBox* colour = addCheck(tab, tr("颜色"), "boxConnColor", &mpConfig->connector.custom.colorShown);
    layout->addWidget(colour);
    layout->addWidget(addRuleGroup(tab, "groupBoxConnColor", colour, "boxConnColorRule",
                                   {tr("按道路类型"), tr("按道路限速"), tr("按道路平均速度"), tr("按道路排队长度")},
                                   &mpConfig->connector.custom.colorRule));
    auto* shown = new QGroupBox(tr("显示"), tab);
    shown->setObjectName(QStringLiteral("groupBox_3"));
    auto* grid = new QGridLayout(shown);
    addLabelRow(grid, 0,
                {tr("编号"), &mpConfig->connector.id, "boxShowConnId", 16, "boxConnIdFont", "labelConnIdColor",
                 "btnConnIdColor", &NetDisplayEditor::btnConnIdColor_clicked});
    addLabelRow(grid, 1,
                {tr("名称"), &mpConfig->connector.name, "boxShowConnName", 16, "boxConnNameFont", "labelConnNameColor",
                 "btnConnNameColor", &NetDisplayEditor::btnConnNameColor_clicked});
    QCheckBox* midLine = addCheck(shown, tr("车道连接中心线"), "boxConnMidLine", &mpConfig->connector.midLines);
    // This tick holds only until the first fillUi, which sets the box from its setting.
    midLine->setChecked(true);
    grid->addWidget(midLine, 2, 0);
    layout->addWidget(shown);
    return tab;
}

// The id font box here stops at size 3, where the link and connector boxes go up to 16.
QWidget* NetDisplayEditor::buildVehicleTab()
{
    auto* tab = new QWidget();
    tab->setObjectName(QStringLiteral("tabVehicle"));
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(addCheck(tab, tr("隐藏所有车辆"), "boxHideVehicle", &mpConfig->vehicle.hidden));
    QCheckBox* colour = addCheck(tab, tr("颜色"), "boxVehicleColor", &mpConfig->vehicle.colorShown);
    layout->addWidget(colour);
    layout->addWidget(addRuleGroup(tab, "groupBoxVehicleColor", colour, "boxVehicleColorRule",
                                   {tr("按车辆类型"), tr("按车辆速度"), tr("按车辆路径")},
                                   &mpConfig->vehicle.colorRule));
    auto* shown = new QGroupBox(tr("显示"), tab);
    shown->setObjectName(QStringLiteral("groupBox_2"));
    auto* grid = new QGridLayout(shown);
    addLabelRow(grid, 0,
                {tr("编号"), &mpConfig->vehicle.id, "boxShowVehicleId", 3, "boxVehicleIdFont", "labelVehicleIdColor",
                 "btnVehicleIdColor", &NetDisplayEditor::btnVehicleIdColor_clicked});
    layout->addWidget(shown);
    return tab;
}

// Starts from a fresh copy of the open network's settings, so changes left unapplied at the last
// close are gone.
void NetDisplayEditor::openWindow()
{
    mpConfig->copy(NetworkSettings::ofOpenNetwork().display);
    fillUi();
    // The centred position is worked out for the first opening only. On a 1920 by 1080 screen at
    // the origin, a window of 876 by 534 gets (959, 539) minus (437, 266), which is (522, 273).
    if (++mOpenCount == 1) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->geometry().center() - rect().center());
    }
    // An independent top-level window.
    setParent(QApplication::desktop(), windowFlags());
    // Setting a parent hides a widget, so the window is shown after it. The flags are passed along
    // because the overload without them would make the window a plain child of the desktop widget.
    show();
}

// Shows the working copy in the widgets, overwriting whatever they held. The casts rely on each
// list holding one kind of widget, which the add helpers see to.
void NetDisplayEditor::fillUi()
{
    for (const Binding<bool>& check : qAsConst(mlChecks))
        static_cast<QCheckBox*>(check.widget)->setChecked(*check.setting);
    for (const Binding<int>& font : qAsConst(mlFontBoxes)) {
        auto* box = static_cast<QComboBox*>(font.widget);
        // A size the box does not offer leaves it where it is.
        const int index = box->findText(QString::number(*font.setting));
        if (index >= 0)
            box->setCurrentIndex(index);
    }
    for (const Binding<QString>& colour : qAsConst(mlColours))
        showColour(static_cast<QLabel*>(colour.widget), *colour.setting);
    // Set directly, because stateChanged is not sent for a box whose tick stays the same: a box
    // unticked from the start would leave its group enabled.
    for (const auto& entry : qAsConst(mlGroupSwitches))
        entry.second->setEnabled(entry.first->isChecked());
    for (const Binding<QString>& rule : qAsConst(mlRules)) {
        auto* box = static_cast<QComboBox*>(rule.widget);
        // The match is on the rule's text; a text the box does not list leaves the selection
        // unchanged.
        const int index = box->findText(*rule.setting);
        if (index >= 0)
            box->setCurrentIndex(index);
    }
    fillTables();
}

// The reverse of fillUi, and it changes the working copy only. Every bound setting is written, so
// one that its box could not show takes the value the box has selected.
void NetDisplayEditor::fillConfig()
{
    for (const Binding<bool>& check : qAsConst(mlChecks))
        *check.setting = static_cast<QCheckBox*>(check.widget)->isChecked();
    for (const Binding<int>& font : qAsConst(mlFontBoxes))
        *font.setting = static_cast<QComboBox*>(font.widget)->currentText().toInt();
    for (const Binding<QString>& colour : qAsConst(mlColours))
        *colour.setting = static_cast<QLabel*>(colour.widget)->text();
    for (const Binding<QString>& rule : qAsConst(mlRules))
        *rule.setting = static_cast<QComboBox*>(rule.widget)->currentText();
    carryTables();
}

// Reads the network's settings, not the working copy, so the copy in btnApply_clicked has to come
// first. Without a scene there is nothing to refresh.
void NetDisplayEditor::applyToScene()
{
    if (!gpScene)
        return;
    if (gpScene->scene()) {
        // Vertices are only asked to repaint; their visibility is not touched here.
        for (QGraphicsItem* item : gpScene->items())
            if (item->type() == NetItemType::GVertexType)
                item->update();
    }
    // One switch governs the links and what is drawn along with them: guide arrows, bus lines and
    // travel-time detectors.
    const bool links = !NetworkSettings::ofOpenNetwork().display.link.hidden;
    setVisibleAll(gpScene->mlGLink, links);
    setVisibleAll(gpScene->mlGGuideArrow, links);
    setVisibleAll(gpScene->mlGBusLine, links);
    setVisibleAll(gpScene->mlGVehicleTravelDetector, links);
    // In the same way the connector switch covers lane connectors, connectors and connector areas.
    const bool connectors = !NetworkSettings::ofOpenNetwork().display.connector.hidden;
    setVisibleAll(gpScene->mlGLaneConnector, connectors);
    setVisibleAll(gpScene->mlGConnector, connectors);
    setVisibleAll(gpScene->mlGConnectorArea, connectors);
    gpScene->update();
    if (GraphicsView* view = gpScene->view()) {
        view->update();
        // A graphics view paints its scene on the viewport widget, so updating the view alone
        // would not redraw it.
        view->viewport()->update();
    }
}

// Opens the colour dialog on the label's present colour. An invalid result, which is what Qt's
// dialog gives on cancel, leaves the label alone; a valid one changes only the label, and the
// setting follows at the next fillConfig.
void NetDisplayEditor::chooseLabelColor(QLabel* label)
{
    const QString current = label->text();
    const QColor chosen =
        KovaDialogService::instance()->getColor(this, QColor(current), QString(), QColorDialog::ShowAlphaChannel);
    if (chosen.isValid())
        showColour(label, chosen.name());
}

// This slot and the four after it find their label by object name, so the name must match the one
// given to addLabelRow when the tab was built.
void NetDisplayEditor::btnLinkIdColor_clicked()
{
    chooseLabelColor(findChild<QLabel*>(QStringLiteral("labelLinkIdColor")));
}

void NetDisplayEditor::btnLinkNameColor_clicked()
{
    chooseLabelColor(findChild<QLabel*>(QStringLiteral("labelLinkNameColor")));
}

void NetDisplayEditor::btnConnIdColor_clicked()
{
    chooseLabelColor(findChild<QLabel*>(QStringLiteral("labelConnIdColor")));
}

void NetDisplayEditor::btnConnNameColor_clicked()
{
    chooseLabelColor(findChild<QLabel*>(QStringLiteral("labelConnNameColor")));
}

void NetDisplayEditor::btnVehicleIdColor_clicked()
{
    chooseLabelColor(findChild<QLabel*>(QStringLiteral("labelVehicleIdColor")));
}

// Suggests a file in the program's folder named after the open database. baseName stops at the
// first dot, so city.v2.db gives city.json.
QString NetDisplayEditor::defaultExportPath()
{
    const QString folder = QCoreApplication::applicationDirPath();
    if (gDB.isOpen())
        return QStringLiteral("%1/%2.json").arg(folder, QFileInfo(gDB.databaseName()).baseName());
    return folder + QStringLiteral("/netdisplayconfig.json");
}

void NetDisplayEditor::btnExport_clicked()
{
    const QString path = KovaDialogService::instance()->getSaveFileName(
        this, tr("导出路网显示参数配置"), defaultExportPath(), QStringLiteral("KOVARI Files (*.json)"));
    if (path.isEmpty())
        return;
    // Written whole or not at all; a file that cannot be written is said, never passed over.
    QSaveFile file(path);
    const QByteArray text = QJsonDocument(mpConfig->exportJsonObj()).toJson(QJsonDocument::Indented);
    // The tests run in this order and stop at the first failure. If commit is not reached,
    // QSaveFile drops its temporary file and a file already at the path stays as it was.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(text) != text.size() || !file.commit())
        KovaDialogService::instance()->warning(
            this, tr("导出路网显示参数配置"),
            tr("路网显示参数配置导出失败，无法写入：\n%1").arg(QDir::toNativeSeparators(path)), QMessageBox::Yes);
}

// Loads a file into the working copy and shows it; the network keeps its settings until an apply.
// A cancelled dialog, an unreadable file or unsuitable content leaves everything as it was.
void NetDisplayEditor::btnImport_clicked()
{
    const QString path = KovaDialogService::instance()->getOpenFileName(
        this, tr("导入路网显示参数配置"), QCoreApplication::applicationDirPath(), tr("选择json文件 (*.json)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    // Valid JSON is not enough: a top-level array parses without error but is turned away here.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;
    mpConfig->parseJsonObj(document.object());
    // Refills all the bound widgets, so edits made in them but not yet applied are replaced too.
    fillUi();
}

// The order matters: the widgets go into the working copy, that copy into the network's settings,
// and only then can the scene be set from them. The window stays open.
void NetDisplayEditor::btnApply_clicked()
{
    fillConfig();
    NetworkSettings::ofOpenNetwork().display.copy(*mpConfig);
    applyToScene();
}

void NetDisplayEditor::btnSure_clicked()
{
    btnApply_clicked();
    close();
}

// Drops only what was not applied; an earlier apply is not undone. The abandoned edits stay in the
// widgets until the next opening fills them again.
void NetDisplayEditor::btnCancle_clicked()
{
    close();
}
