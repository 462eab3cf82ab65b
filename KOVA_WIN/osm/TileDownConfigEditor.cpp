/*
 * Builds the import form in code and turns a press of the create button into one forDownTiles
 * signal. The constructor creates the widgets first, then fills in the default folders and
 * connects the handlers, which find their widgets by object name. A rectangle enters through
 * openDiaByConfig, which stores the exact numbers and shows rounded copies; the button handler
 * later sends the stored ones with the current state of the form. The main and low road boxes
 * correct each other, so the low class is not requested without the main one.
 */
#include "TileDownConfigEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "FileHelper.h"
#include "KovaDialogService.h"
#include "TileDownloader.h"

namespace {

QString tr2(const char* text)
{
    // Texts are looked up under this context and not under the class name that tr() would use, so
    // translation files must carry the same one. A text without a translation comes back
    // unchanged.
    return QCoreApplication::translate("TileDownConfigEditorClass", text);
}

QGridLayout* makeGrid(QWidget* owner, const char* name)
{
    auto* grid = new QGridLayout(owner);
    grid->setObjectName(QLatin1String(name));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    return grid;
}

template <class W>
W* named(W* widget, const char* name)
{
    // Returns the widget with its own type, so that naming, storing in a member and adding to a
    // grid fit in one expression. The names matter: findChild and connectSlotsByName search for
    // them.
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The folder the default folders hang below, without a trailing "/". A window that a script's
// factory built keeps them in its data folder (below the workspace, or the user's data folder when
// the script names none), never in whatever folder the script's process happens to run in.
QString defaultRoot(bool madeByFactory)
{
    if (madeByFactory)
        return FileHelper::dataDir();
    return TileDownloader::appFolder() + QStringLiteral("/osm");
}

} // namespace

TileDownConfigEditor::TileDownConfigEditor(QWidget* parent, bool madeByFactory)
    : QDialog(parent), mbMadeByFactory(madeByFactory)
{
    buildForm();

    const QString root = defaultRoot(madeByFactory);
    // appFolder() has no trailing slash, so an application folder D:/kova gives D:/kova/osm/tiles/
    // here.
    mTilesStart = root + (madeByFactory ? QStringLiteral("/osm_tiles/") : QStringLiteral("/tiles/"));
    mBaseMapStart = root + (madeByFactory ? QStringLiteral("/osm_tiles_out/") : QStringLiteral("/tiles_out/"));
    mDataPath = root + QStringLiteral("/osm_data/");
    // The folders are made when first used: by the download, and by a chooser opened on one.
    mpEditTilesPath->setText(mTilesStart);
    mpEditBaseMapPath->setText(mBaseMapStart);

    // The two handlers cannot chase each other, since toggled is emitted only on a real change:
    // unchecking the main class clears the low one, whose handler ignores an unchecked state.
    connect(mpBoxMainWay, &QCheckBox::toggled, this, [this](bool checked) {
        if (!checked)
            mpBoxLowWay->setChecked(false);
    });
    connect(mpBoxLowWay, &QCheckBox::toggled, this, [this](bool checked) {
        if (checked)
            mpBoxMainWay->setChecked(true);
    });
    connect(findChild<QPushButton*>(QStringLiteral("btnTilesPath")), &QPushButton::clicked, this, [this]() { chooseFolder(mpEditTilesPath, tr2("选择本地瓦片数据保存文件夹"), mTilesStart); });
    connect(findChild<QPushButton*>(QStringLiteral("btnBaseMapPath")), &QPushButton::clicked, this,
            [this]() { chooseFolder(mpEditBaseMapPath, tr2("选择底图保存文件夹"), mBaseMapStart); });
    // Links on_btnCreateNet_clicked and on_boxCreateBaseMap_stateChanged to the children
    // btnCreateNet and boxCreateBaseMap, so it must follow buildForm. Renaming a widget or a slot
    // breaks the link at run time, without a compile error.
    QMetaObject::connectSlotsByName(this);
}

void TileDownConfigEditor::buildForm()
{
    setObjectName(QStringLiteral("TileDownConfigEditorClass"));
    resize(692, 390);
    setWindowTitle(tr2("OSM导入设置"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    // show() then blocks input to the other windows but still returns at once, so openDiaByConfig
    // does not wait for an answer.
    setAttribute(Qt::WA_ShowModal, true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    QGridLayout* top = makeGrid(this, "gridLayout");
    auto* title = named(new QLabel(tr2("导入osm"), this), "label");
    title->setMaximumHeight(20);
    title->setAlignment(Qt::AlignCenter);
    top->addWidget(title, 0, 0);
    auto* range = named(new QGroupBox(tr2("生成路网范围"), this), "groupBox");
    top->addWidget(range, 1, 0);
    top->addWidget(named(new QPushButton(tr2("生成路网"), this), "btnCreateNet"), 3, 0);

    QGridLayout* corners = makeGrid(range, "gridLayout_2");
    corners->addWidget(named(new QLabel(tr2("左上顶点经纬度"), range), "label_2"), 0, 0);
    corners->addWidget(mpEditLon1 = named(new QLineEdit(range), "editLon1"), 0, 1);
    corners->addWidget(mpEditLat1 = named(new QLineEdit(range), "editLat1"), 0, 2);
    corners->addWidget(named(new QLabel(tr2("右下顶点经纬度"), range), "label_3"), 1, 0);
    corners->addWidget(mpEditLon2 = named(new QLineEdit(range), "editLon2"), 1, 1);
    corners->addWidget(mpEditLat2 = named(new QLineEdit(range), "editLat2"), 1, 2);
    // For display: the request is sent from mLon1 to mLat2, so text typed here would have no
    // effect.
    for (QLineEdit* edit : {mpEditLon1, mpEditLat1, mpEditLon2, mpEditLat2})
        edit->setEnabled(false);
    corners->addWidget(named(new QLabel(tr2("导入道路类型："), range), "label_5"), 2, 0);
    corners->addWidget(mpBoxFreeWay = named(new QCheckBox(tr2("高速公路"), range), "boxFreeWay"), 2, 1);
    corners->addWidget(mpBoxMainWay = named(new QCheckBox(tr2("主干道路"), range), "boxMainWay"), 2, 2);
    corners->addWidget(mpBoxLowWay = named(new QCheckBox(tr2("低等级道路"), range), "boxLowWay"), 2, 3);
    for (QCheckBox* box : {mpBoxFreeWay, mpBoxMainWay, mpBoxLowWay})
        box->setChecked(true);
    mpBoxFreeWay->setEnabled(false); // motorways are always imported
    corners->addWidget(mpBoxCreateBaseMap = named(new QCheckBox(tr2("生成底图"), range), "boxCreateBaseMap"), 3, 0);
    mpGroupBaseMap = named(new QGroupBox(range), "groupBox_2");
    // Matches the unchecked boxCreateBaseMap above; later changes of that box go through its slot.
    mpGroupBaseMap->setEnabled(false);
    corners->addWidget(mpGroupBaseMap, 4, 0, 1, 4);

    QGridLayout* baseMap = makeGrid(mpGroupBaseMap, "gridLayout_3");
    baseMap->addWidget(named(new QLabel(tr2("地图级别设置:"), mpGroupBaseMap), "label_4"), 1, 0);
    mpBoxZoomLevel = named(new QComboBox(mpGroupBaseMap), "boxZoomLevel");
    for (int level = 14; level <= 20; ++level)
        mpBoxZoomLevel->addItem(QString::number(level));
    mpBoxZoomLevel->setCurrentText(QStringLiteral("16"));
    baseMap->addWidget(mpBoxZoomLevel, 1, 1);
    baseMap->addWidget(mpEditTilesPath = named(new QLineEdit(mpGroupBaseMap), "editTilesPath"), 2, 0);
    baseMap->addWidget(named(new QPushButton(tr2("瓦片保存位置"), mpGroupBaseMap), "btnTilesPath"), 2, 1);
    baseMap->addWidget(mpEditBaseMapPath = named(new QLineEdit(mpGroupBaseMap), "editBaseMapPath"), 3, 0);
    baseMap->addWidget(named(new QPushButton(tr2("底图保存位置"), mpGroupBaseMap), "btnBaseMapPath"), 3, 1);
    // Read-only, so that after the defaults the text changes just through chooseFolder, which
    // keeps the closing slash.
    mpEditTilesPath->setReadOnly(true);
    mpEditBaseMapPath->setReadOnly(true);
    baseMap->addWidget(mpBoxUpdateTiles = named(new QCheckBox(tr2("更新本地瓦片数据"), mpGroupBaseMap), "boxUpdateTiles"),
                       4, 0);
}

void TileDownConfigEditor::chooseFolder(QLineEdit* edit, const QString& title, const QString& start)
{
    QDir().mkpath(start); // the chooser opens there; one that cannot be made opens elsewhere
    QString folder = KovaDialogService::instance()->getExistingDirectory(nullptr, title, start,
                                                                          QFileDialog::ShowDirsOnly);
    // An empty answer means the chooser was cancelled; the folder set before stays.
    if (folder.isEmpty())
        return;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    edit->setText(folder);
}

void TileDownConfigEditor::openDiaByConfig(double lon1, double lat1, double lon2, double lat2)
{
    mpBoxFreeWay->setChecked(true);
    mpBoxLowWay->setChecked(true); // checks "主干道路" too
    // A longitude of 116.397128 is shown as 116.397, while mLon1 below keeps all its digits.
    mpEditLon1->setText(QString::number(lon1, 'g', 6));
    mpEditLat1->setText(QString::number(lat1, 'g', 6));
    mpEditLon2->setText(QString::number(lon2, 'g', 6));
    mpEditLat2->setText(QString::number(lat2, 'g', 6));
    mLon1 = lon1;
    mLat1 = lat1;
    mLon2 = lon2;
    mLat2 = lat2;
    show();
}

void TileDownConfigEditor::on_btnCreateNet_clicked()
{
    // The highest checked class is enough, because low implies main: low gives 3, main without low
    // gives 2, and motorways alone give 1.
    const int parseLevel = mpBoxLowWay->isChecked() ? 3 : mpBoxMainWay->isChecked() ? 2 : 1;
    emit forDownTiles(mLon1, mLat1, mLon2, mLat2, parseLevel, mpEditTilesPath->text(), mpEditBaseMapPath->text(),
                      mpBoxCreateBaseMap->isChecked(), mpBoxZoomLevel->currentText().toInt(nullptr, 10),
                      mpBoxUpdateTiles->isChecked());
    close();
}

void TileDownConfigEditor::on_boxCreateBaseMap_stateChanged(int state)
{
    Q_UNUSED(state)
    mpGroupBaseMap->setEnabled(mpBoxCreateBaseMap->isChecked());
}
