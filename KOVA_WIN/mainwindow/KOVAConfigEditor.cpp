// The network configuration dialog "参数配置" of the main window: opened from actionEditConfig,
// saved with "保存" (the values go to the network configuration in memory and to the scene at
// once; the file gets them with the next save of the network) and left with "退出" (the picture
// the dialog opened with is put back). The dialog window is made on demand and destroyed by
// either button; closing it by its title bar only hides it. GUI thread only.
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QReadLocker>
#include <QWriteLocker>

#include <cmath>

#include "Configuration.h"
#include "FileHelper.h"
#include "FormConfigEditor.h"
#include "GBackgroundMap.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KOVA.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "Net.h"
#include "NetworkDatabase.h"

namespace {

// Numbers are written in the shortest form with six significant digits.
QString configNumberText(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

void KOVA::editConfig()
{
    if (!mpConfigEditorWindow) {
        mpConfigEditorWindow = new QMainWindow(this);
        auto* central = new QWidget(mpConfigEditorWindow);
        mpConfigEditorWindow->setCentralWidget(central);
        mpFormConfigEditor = new FormConfigEditor(mpConfigEditorWindow);
        mpFormConfigEditor->setupUi(central);
        mpConfigEditorWindow->setWindowTitle(central->windowTitle());
        // The window keeps the size asked for below; a font wider than the form was laid out
        // for squeezes the rows instead of growing the window.
        central->layout()->setSizeConstraint(QLayout::SetNoConstraint);
        mpConfigEditorWindow->layout()->setSizeConstraint(QLayout::SetNoConstraint);
        const QJsonValue language = gJsonConfig.value(QStringLiteral("__language"));
        if (gJsonConfig.contains(QStringLiteral("__language")) && language.toString() != QLatin1String("zh_CN"))
            mpConfigEditorWindow->resize(280, 300);
        else
            mpConfigEditorWindow->resize(320, 340);
        connect(mpFormConfigEditor->btnSelectFile, SIGNAL(clicked()), this, SLOT(selectBackgroundMap()));
        connect(mpFormConfigEditor->btnRemoveBackgroup, SIGNAL(clicked()), this, SLOT(removeBackgroup()));
        connect(mpFormConfigEditor->btnSave, SIGNAL(clicked()), this, SLOT(saveConfig()));
        connect(mpFormConfigEditor->btnExit, SIGNAL(clicked()), this, SLOT(closeConfigEditor()));
    }
    mpConfigEditorWindow->setAttribute(Qt::WA_ShowModal, true);
    fillConfigEditor();
    if (GBackgroundMap* map = gpScene ? gpScene->mpBackgroundMap : nullptr) {
        QReadLocker lock(&map->mPixmapLock);
        mBackgroundPixmap = map->pixmap();
    }
    mpConfigEditorWindow->show();
}

void KOVA::fillConfigEditor()
{
    Configuration* config = gNet.config();
    GBackgroundMap* map = gpScene ? gpScene->mpBackgroundMap : nullptr;
    if (!config || !mpFormConfigEditor)
        return;
    FormConfigEditor& form = *mpFormConfigEditor;
    form.lineEditSceneWidth->setText(configNumberText(config->sceneWidth));
    form.lineEditSceneHeight->setText(configNumberText(config->sceneHeight));
    form.leEditBackGroundPixmapScale->setText(configNumberText(map ? map->scaleFactor() : config->scaleFactor));
    form.lineEditScale->setText(configNumberText(config->scale));
    (config->showBackgroundMap ? form.rbtnShowBackTrue : form.rbtnShowBackFalse)->setChecked(true);
    (config->showGrid ? form.rbtnShowGridTrue : form.rbtnShowGridFalse)->setChecked(true);
    mlConfigEditorShown = QStringList{form.lineEditSceneWidth->text(), form.lineEditSceneHeight->text(),
                                      form.leEditBackGroundPixmapScale->text(), form.lineEditScale->text()};
}

bool KOVA::readConfigEditor(double& width, double& height, double& factor, double& scale)
{
    FormConfigEditor& form = *mpFormConfigEditor;
    struct Field
    {
        QLineEdit* edit;
        const char* label;
        double& value;
    };
    const Field fields[] = {
        {form.lineEditSceneWidth, "场景宽度（m）", width},
        {form.lineEditSceneHeight, "场景高度（m）", height},
        {form.leEditBackGroundPixmapScale, "背景图缩放比", factor},
        {form.lineEditScale, "比例尺(m/pixel)", scale},
    };
    for (int i = 0; i < 4; ++i) {
        const QString text = fields[i].edit->text().trimmed();
        // The text shown and left alone keeps the stored value: six digits would round it.
        if (text == mlConfigEditorShown.value(i).trimmed())
            continue;
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value) || value <= 0) {
            KovaDialogService::instance()->warning(mpConfigEditorWindow, QStringLiteral("提示信息"),
                                                   QStringLiteral("%1：\"%2\"不是大于0的数值，参数配置未保存")
                                                       .arg(FormConfigEditor::tr(fields[i].label), text));
            return false;
        }
        fields[i].value = value;
    }
    return true;
}

void KOVA::saveConfig()
{
    Configuration* config = gNet.config();
    GBackgroundMap* map = gpScene ? gpScene->mpBackgroundMap : nullptr;
    if (!config || !mpFormConfigEditor)
        return;
    double width = config->sceneWidth;
    double height = config->sceneHeight;
    double factor = map ? map->scaleFactor() : config->scaleFactor;
    double scale = config->scale;
    // Checked before anything is written, so a refused text changes nothing.
    if (!readConfigEditor(width, height, factor, scale))
        return;

    BackgroundBusy busy;
    if (!NetworkDatabase::reopenPlain(gDB, gsDbPath)) {
        KovaDialogService::instance()->critical(this, QStringLiteral("提示信息"),
                                                QStringLiteral("保存配置信息时发生错误"), QMessageBox::Ok);
        return;
    }

    config->sceneWidth = width;
    config->sceneHeight = height;
    if (map)
        map->setScaleFactor(factor);
    double ratio = 0;
    if (std::fabs(scale - config->scale) > 1e-5) {
        ratio = scale / config->scale;
        config->scale = scale;
    }
    config->showBackgroundMap = mpFormConfigEditor->rbtnShowBackTrue->isChecked();
    config->showGrid = mpFormConfigEditor->rbtnShowGridTrue->isChecked();
    // Read before the picture's write lock is taken: the item's own accessor takes it for reading.
    const double storedFactor = map ? map->scaleFactor() : factor;
    storeBackgroundMap([config, storedFactor]() {
        config->saveDate = QDateTime::currentDateTime();
        config->scaleFactor = storedFactor;
        if (gpScene && gpScene->mpItemGroup)
            gpScene->mpItemGroup->setVisible(config->showGrid);
    });
    destroyConfigEditor();

    if (ratio > 0 && std::isfinite(ratio))
        rescaleNetwork(ratio);
    if (gpScene)
        gpScene->setSceneRectByConfig();
    if (mpView) {
        // The view makes a new grid group, which starts visible: the setting decides.
        mpView->viewShowGrid();
        if (gpScene && gpScene->mpItemGroup)
            gpScene->mpItemGroup->setVisible(config->showGrid);
    }
}

void KOVA::closeConfigEditor()
{
    // Without an open dialog there is no picture copy to put back.
    if (!mpConfigEditorWindow)
        return;
    destroyConfigEditor();
    if (GBackgroundMap* map = gpScene ? gpScene->mpBackgroundMap : nullptr) {
        QWriteLocker lock(&map->mPixmapLock);
        map->setPixmap(mBackgroundPixmap);
    }
    BackgroundBusy busy;
    storeBackgroundMap();
}

void KOVA::destroyConfigEditor()
{
    if (!mpConfigEditorWindow)
        return;
    // The buttons' own signal may still be running: the window goes when control returns.
    mpConfigEditorWindow->close();
    mpConfigEditorWindow->deleteLater();
    mpConfigEditorWindow = nullptr;
    mpFormConfigEditor = nullptr; // a child of the window
    mlConfigEditorShown.clear();
}
