/*
 * Builds the settings form and converts between its widgets and the record structures. The
 * constructor appends each group of widgets to a member list, and the getters and setters later
 * find them by position, so the order of creation, of the names and of the record fields must
 * agree. Values live only in the widgets: setSettings and setSwitches write them, and the four
 * getters build fresh records on each call. Road textures pass through a pair of name and path
 * conversions on the way in and out, and bad texture or thickness input is replaced while reading.
 */
#include "setup3Dinterface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "DialogTitle3D.h"
#include "EditorFrame3D.h"
#include "FileHelper.h"

namespace {

// Both the starting texture of the road classes other than the bus lane and the fallback of
// existingTexturePath.
const char* const kAsphalt = ":/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg";
const char* const kBusLane = ":/KOVA_API_EXAMPLE/tupian/RED.png";
const char* const kTextureFilter = "Textures (*.png *.jpg *.bmp *.tif)";

QString tr3d(const char* text)
{
    return QCoreApplication::translate("setup3DinterfaceClass", text);
}

// The textures built into the program, by the name a road page shows for each: a resource path
// means nothing to the user. Typed back (or left as shown), a name reads as its resource.
struct BuiltInTexture
{
    const char* resource;
    const char* shown;
};
// QT_TRANSLATE_NOOP only marks the names for the translation tools. The translation itself happens
// in tr3d at each lookup, so the table can be built before a translator is installed.
const BuiltInTexture kBuiltInTextures[] = {
    {kAsphalt, QT_TRANSLATE_NOOP("setup3DinterfaceClass", "内置：沥青路面")},
    {kBusLane, QT_TRANSLATE_NOOP("setup3DinterfaceClass", "内置：公交专用道红色路面")},
};

// A path that is not built in is shown unchanged.
QString shownTexture(const QString& path)
{
    for (const BuiltInTexture& t : kBuiltInTextures)
        if (path == QLatin1String(t.resource))
            return tr3d(t.shown);
    return path;
}

// The reverse of shownTexture, matching against the name in the current language. Spaces around a
// built-in name are ignored, but other text is returned exactly as typed.
QString texturePathOf(const QString& shown)
{
    for (const BuiltInTexture& t : kBuiltInTextures)
        if (shown.trimmed() == tr3d(t.shown))
            return QLatin1String(t.resource);
    return shown;
}

} // namespace

// The position is the road class: read stores index + 1, and makeRoadTab gives index 6 the bus
// lane texture. Inserting or moving a name would change the meaning of stored class numbers.
QStringList setup3Dinterface::roadClassNames()
{
    return {QStringLiteral("城市主干道"), QStringLiteral("城市次干道"), QStringLiteral("城市支路"),
            QStringLiteral("高速路"),     QStringLiteral("城市快速路"), QStringLiteral("匝道"),
            QStringLiteral("公交专用道"), QStringLiteral("非机动车道"), QStringLiteral("机非共享车道"),
            QStringLiteral("人行道")};
}

setup3Dinterface::setup3Dinterface(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("setup3DinterfaceClass"));
    resize(599, 380);
    setWindowTitle(tr3d("三维显示设置"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeDialogTitle3D(this, tr3d("三维显示设置")));

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabWidget_2"));
    // Links come before connectors, and both before the pedestrian tab, because chooserFor appends
    // to mTextureChoosers as the tabs are built: buttons 0 to 9, 10 to 19 and 20 to 23.
    tabs->addTab(makeRoadTab(mLinkPages, QStringLiteral("comboBox_2"), QStringLiteral("tabWidget")), tr3d("路段"));
    tabs->addTab(makeRoadTab(mConnectorPages, QStringLiteral("comboBox_5"), QStringLiteral("tabWidget_3")),
                 tr3d("连接段"));

    auto* pedestrians = new QWidget(tabs);
    auto* grid = new QGridLayout(pedestrians);
    grid->addWidget(new QLabel(tr3d("显示设置")), 0, 0);
    grid->addWidget(new QLabel(tr3d("贴图材质")), 0, 1);
    const KovaRiPedestriansSet pedestrianDefaults = KovaRiPedestriansSet::defaultRow();
    const char* const pedestrianNames[] = {"行人面域", "障碍物", "人行道", "斑马线"};
    for (int k = 0; k < 4; ++k) {
        auto* box = new QCheckBox(tr3d(pedestrianNames[k]));
        box->setChecked(true);
        // value(k) yields an empty text if the default record has fewer than four textures, where
        // at(k) would be out of range.
        auto* edit = new QLineEdit(pedestrianDefaults.textures.value(k));
        // Row 0 holds the headings, hence k + 1.
        grid->addWidget(box, k + 1, 0);
        // Adding the field to the grid gives it its parent, which chooserFor then uses as the
        // parent of the button, so this must come first.
        grid->addWidget(edit, k + 1, 1);
        grid->addWidget(chooserFor(edit), k + 1, 2);
        mPedestrianBoxes << box;
        mPedestrianTextures << edit;
    }
    tabs->addTab(pedestrians, tr3d("行人"));

    auto* others = new QWidget(tabs);
    auto* otherLayout = new QGridLayout(others);
    const char* const objectNames[] = {"高架立柱", "施工区", "事故区", "公交站点", "收费站", "信号灯"};
    // The box order is fixed by otherSettings and setSwitches, which address these boxes as 0 to
    // 5.
    for (int k = 0; k < 6; ++k) {
        auto* box = new QCheckBox(tr3d(objectNames[k]));
        box->setChecked(true);
        otherLayout->addWidget(box, 0, k);
        mObjectBoxes << box;
    }
    otherLayout->addWidget(new QLabel(tr3d("天气设置")), 1, 0);
    const char* const weatherNames[] = {"雾", "雨", "雪"};
    for (int k = 0; k < 3; ++k) {
        // Weather boxes start unchecked, unlike the object boxes. Their column is k + 1 because
        // the heading takes column 0.
        auto* box = new QCheckBox(tr3d(weatherNames[k]));
        otherLayout->addWidget(box, 1, k + 1);
        mWeatherBoxes << box;
    }
    const auto combo = [&](const char* label, const char* name, QStringList items, int row) {
        otherLayout->addWidget(new QLabel(tr3d(label)), row, 0);
        auto* box = new QComboBox(others);
        box->setObjectName(QLatin1String(name));
        box->addItems(items);
        otherLayout->addWidget(box, row, 1, 1, 2);
        return box;
    };
    // The item index itself is the stored background style, 0 to 2, so items may be appended but
    // not reordered.
    comboBox_3 = combo("选择背景样式", "comboBox_3", {tr3d("晴天"), tr3d("多云"), tr3d("夜晚")}, 2);
    // In this box and the next, item 0 means shown and item 1 hidden; the getters and setters test
    // the index, not the text.
    comboBox = combo("路网设置", "comboBox", {tr3d("加载路网"), tr3d("隐藏路网")}, 3);
    comboBox_4 = combo("设置底图", "comboBox_4", {tr3d("加载"), tr3d("隐藏")}, 4);
    tabs->addTab(others, tr3d("其他对象"));
    layout->addWidget(tabs);

    pushButton = new QPushButton(tr3d("确认"), this);
    pushButton->setObjectName(QStringLiteral("pushButton"));
    pushButton_2 = new QPushButton(tr3d("取消"), this);
    pushButton_2->setObjectName(QStringLiteral("pushButton_2"));
    const QString style = QStringLiteral(
        "QPushButton{border:0.5px solid black;border-radius:5px;background:transparent;padding:5px;color:black;}"
        "QPushButton:hover{background:rgba(60,127,177,0.5);}QPushButton:pressed{background:rgba(160,160,160,0.5);}"
        "QPushButton:disabled{background:#f0f0f0;color:#b0b0b0;border:1px solid #b0b0b0;}");
    for (QPushButton* button : {pushButton, pushButton_2})
        button->setStyleSheet(style);
    layout->addLayout(EditorFrame3D::confirmCancelRow(this, pushButton, pushButton_2));
}

// Called once for links and once for connectors, with the list to fill. The tab is created without
// a parent and gets one when the caller adds it to the tab widget.
QWidget* setup3Dinterface::makeRoadTab(QList<ClassPage>& pages, const QString& selectorName,
                                       const QString& pagesName)
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr3d("不同道路设置")));
    row->addStretch();
    auto* selector = new QComboBox(tab);
    selector->setObjectName(selectorName);
    row->addWidget(selector);
    layout->addLayout(row);
    // The road-class pages without a tab bar: the selector is the only way between them.
    auto* stack = new QStackedWidget(tab);
    stack->setObjectName(pagesName);
    stack->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
    const QStringList names = roadClassNames();
    // Each turn adds one entry to the stack, the selector and the page list, so one index names
    // the same road class in the three of them.
    for (int k = 0; k < names.size(); ++k) {
        auto* page = new QWidget(stack);
        auto* grid = new QGridLayout(page);
        ClassPage p;
        p.stopLine = new QCheckBox(tr3d("显示停止线"), page);
        p.stopLine->setChecked(true);
        p.rightLine = new QCheckBox(tr3d("显示道路右边线"), page);
        p.leftLine = new QCheckBox(tr3d("显示道路左边线"), page);
        grid->addWidget(p.stopLine, 0, 0);
        grid->addWidget(p.rightLine, 0, 1);
        grid->addWidget(p.leftLine, 0, 2);
        grid->addWidget(new QLabel(tr3d("道路材质"), page), 1, 0);
        // Index 6 is the seventh name, the bus lane. The field shows the readable name, and read
        // turns it back into the resource path.
        p.texture = new QLineEdit(shownTexture(QLatin1String(k == 6 ? kBusLane : kAsphalt)), page);
        grid->addWidget(p.texture, 1, 1, 1, 2);
        grid->addWidget(chooserFor(p.texture), 1, 3);
        grid->addWidget(new QLabel(tr3d("路基厚度"), page), 2, 0);
        p.thickness = new QDoubleSpinBox(page);
        // The same limits as in parseThickness; widening only one of them would make read replace
        // permitted values by 0.5.
        p.thickness->setRange(0, 3);
        p.thickness->setSingleStep(0.1);
        p.thickness->setDecimals(2);
        p.thickness->setSuffix(QStringLiteral("m"));
        // The C locale fixes the decimal point as a full stop. parseThickness reads with the same
        // locale, so a system that writes 0,5 still gives 0.5.
        p.thickness->setLocale(QLocale::c());
        p.thickness->setValue(0.5);
        grid->addWidget(p.thickness, 2, 1);
        grid->addWidget(new QLabel(tr3d("路基类型设置"), page), 3, 0);
        p.subgrade = new QComboBox(page);
        p.subgrade->addItem(tr3d("无硬路肩的梯形"));
        grid->addWidget(p.subgrade, 3, 1);
        stack->addWidget(page);
        selector->addItem(names.at(k));
        // The copy holds pointers only; the widgets belong to their page.
        pages << p;
    }
    // Connected after the loop without a first call: selector and stack both settle on index 0
    // when their first entry is added.
    connect(selector, QOverload<int>::of(&QComboBox::currentIndexChanged), stack, &QStackedWidget::setCurrentIndex);
    layout->addWidget(stack);
    return tab;
}

// The order of calls matters, as each button is appended to mTextureChoosers. The dialog is the
// context of the connection, so the connection ends with it.
QPushButton* setup3Dinterface::chooserFor(QLineEdit* edit)
{
    // The chosen image goes into the line edit relative to the base folder; a cancel keeps it.
    auto* button = new QPushButton(tr3d("选择"), edit->parentWidget());
    connect(button, &QPushButton::clicked, this, [this, edit] {
        EditorFrame3D::chooseFile(this, QStringLiteral("/材质纹理/"), QLatin1String(kTextureFilter), edit);
    });
    mTextureChoosers << button;
    return button;
}

// A relative text is tested below the program folder but returned as typed, so stored paths stay
// relative. For example, "a/b.jpg" is looked up as the program folder plus "/a/b.jpg" and comes
// back as "a/b.jpg". A folder does not count as a file and gives the asphalt image.
QString setup3Dinterface::existingTexturePath(const QString& text)
{
    const bool resource = text.startsWith(QLatin1String(":/"));
    const QString tested =
        resource || QDir::isAbsolutePath(text) ? text : FileHelper::appDir() + QLatin1Char('/') + text;
    return !text.isEmpty() && QFileInfo(tested).isFile() ? text : QLatin1String(kAsphalt);
}

// Both limits are included: "0" and "3" are kept, while "3.01" and an empty text give 0.5.
float setup3Dinterface::parseThickness(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && value >= 0 && value <= 3 ? float(value) : 0.5f;
}

QList<KovaRiRoadparameter> setup3Dinterface::read(const QList<ClassPage>& pages)
{
    QList<KovaRiRoadparameter> rows;
    for (int k = 0; k < pages.size(); ++k) {
        const ClassPage& p = pages.at(k);
        KovaRiRoadparameter row;
        row.roadClass = k + 1;
        row.stopLine = p.stopLine->isChecked();
        row.rightLine = p.rightLine->isChecked();
        row.leftLine = p.leftLine->isChecked();
        // The name must become a path before the file test. In the other order, the shown name of
        // the bus lane texture would be tested as a file, fail, and turn into asphalt.
        row.texturePath = existingTexturePath(texturePathOf(p.texture->text()));
        // cleanText leaves out the "m" suffix, which would make the conversion fail.
        row.subgradeThickness = parseThickness(p.thickness->cleanText());
        row.subgradeType = p.subgrade->currentIndex();
        rows << row;
    }
    return rows;
}

void setup3Dinterface::fill(const QList<ClassPage>& pages, const QList<KovaRiRoadparameter>& rows)
{
    // Stops at the shorter list: with 7 rows for 10 pages, the last 3 pages keep what they show.
    for (int k = 0; k < std::min(pages.size(), rows.size()); ++k) {
        const ClassPage& p = pages.at(k);
        const KovaRiRoadparameter& row = rows.at(k);
        p.stopLine->setChecked(row.stopLine);
        p.rightLine->setChecked(row.rightLine);
        p.leftLine->setChecked(row.leftLine);
        p.texture->setText(shownTexture(row.texturePath));
        // The spin box clamps the value to 0 to 3 and rounds it to two decimals, so a stored 3.5
        // shows as 3.00.
        p.thickness->setValue(row.subgradeThickness);
        // An index the box does not have clears the selection rather than showing a type the
        // record does not hold.
        p.subgrade->setCurrentIndex(row.subgradeType < p.subgrade->count() ? row.subgradeType : -1);
    }
}

QList<KovaRiRoadparameter> setup3Dinterface::linkSettings() const
{
    return read(mLinkPages);
}

QList<KovaRiRoadparameter> setup3Dinterface::connectorSettings() const
{
    return read(mConnectorPages);
}

// Reads the boxes by position, so the order in which the constructor appended them decides which
// field gets which switch.
DisplaySwitches3D setup3Dinterface::otherSettings() const
{
    DisplaySwitches3D s;
    s.elevatedColumns = mObjectBoxes.at(0)->isChecked();
    // The work-zone box feeds the field stored as "BaccidentArea" and the accident box the one
    // stored as "BconstructionArea": stored files keep that meaning.
    s.accidentAreas = mObjectBoxes.at(1)->isChecked();
    s.constructionAreas = mObjectBoxes.at(2)->isChecked();
    s.busStops = mObjectBoxes.at(3)->isChecked();
    s.tollGates = mObjectBoxes.at(4)->isChecked();
    s.signalLamps = mObjectBoxes.at(5)->isChecked();
    s.fog = mWeatherBoxes.at(0)->isChecked();
    s.rain = mWeatherBoxes.at(1)->isChecked();
    s.snow = mWeatherBoxes.at(2)->isChecked();
    s.backgroundStyle = comboBox_3->currentIndex();
    // Index 0 is the entry that shows the layer, for the road network and for the base map.
    s.roadNetwork = comboBox->currentIndex() == 0;
    s.baseMap = comboBox_4->currentIndex() == 0;
    return s;
}

KovaRiPedestriansSet setup3Dinterface::pedestrianSettings() const
{
    KovaRiPedestriansSet s;
    s.pedestrianAreas = mPedestrianBoxes.at(0)->isChecked();
    s.barriers = mPedestrianBoxes.at(1)->isChecked();
    s.sideWalks = mPedestrianBoxes.at(2)->isChecked();
    s.crossings = mPedestrianBoxes.at(3)->isChecked();
    // Cleared so that the list ends up with exactly the field texts, whatever a new record starts
    // with. Unlike the road textures, these texts are passed on without a file test.
    s.textures.clear();
    for (QLineEdit* edit : mPedestrianTextures)
        s.textures << edit->text();
    return s;
}

// Leaves the pedestrian check boxes alone although the record carries their flags; setSwitches
// sets those.
void setup3Dinterface::setSettings(const QList<KovaRiRoadparameter>& links,
                                   const QList<KovaRiRoadparameter>& connectors,
                                   const KovaRiPedestriansSet& pedestrians)
{
    fill(mLinkPages, links);
    fill(mConnectorPages, connectors);
    // A list shorter than four leaves the remaining fields unchanged, and entries past the fourth
    // are ignored.
    for (int k = 0; k < std::min(4, int(pedestrians.textures.size())); ++k)
        mPedestrianTextures.at(k)->setText(pedestrians.textures.at(k));
}

void setup3Dinterface::setSwitches(const DisplaySwitches3D& s, const KovaRiPedestriansSet& pedestrians)
{
    // Follows the order of mObjectBoxes. accidentAreas goes to box 1 and constructionAreas to box
    // 2, the same crossing as in otherSettings, so a value written here is read back into the same
    // field.
    const bool objects[] = {s.elevatedColumns, s.accidentAreas, s.constructionAreas,
                            s.busStops,        s.tollGates,     s.signalLamps};
    for (int k = 0; k < 6; ++k)
        mObjectBoxes.at(k)->setChecked(objects[k]);
    const bool weather[] = {s.fog, s.rain, s.snow};
    for (int k = 0; k < 3; ++k)
        mWeatherBoxes.at(k)->setChecked(weather[k]);
    // A style outside 0 to 2 falls back to the first entry, so a stored 5 shows as 0 and the box
    // is never left without a selection.
    comboBox_3->setCurrentIndex(s.backgroundStyle >= 0 && s.backgroundStyle < 3 ? s.backgroundStyle : 0);
    comboBox->setCurrentIndex(s.roadNetwork ? 0 : 1);
    comboBox_4->setCurrentIndex(s.baseMap ? 0 : 1);
    const bool flags[] = {pedestrians.pedestrianAreas, pedestrians.barriers, pedestrians.sideWalks,
                          pedestrians.crossings};
    for (int k = 0; k < 4; ++k)
        mPedestrianBoxes.at(k)->setChecked(flags[k]);
}

// Same order as mTextureChoosers, so field i belongs to button i; a new group of fields has to be
// added at the same place in both.
QList<QLineEdit*> setup3Dinterface::textureFields() const
{
    QList<QLineEdit*> fields;
    for (const ClassPage& page : mLinkPages)
        fields << page.texture;
    for (const ClassPage& page : mConnectorPages)
        fields << page.texture;
    return fields << mPedestrianTextures;
}
