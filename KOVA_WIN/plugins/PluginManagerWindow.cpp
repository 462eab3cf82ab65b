#include "PluginManagerWindow.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QFileInfo>
#include <QItemSelectionModel>

#include "FileHelper.h"
#include "KovaDialogService.h"
#include "KovaWinGlobals.h"
#include "PluginManager.h"
#include "UiStringTable.h"

PluginManagerWindow::PluginManagerWindow(PluginManager* manager, QWidget* parent)
    : QMainWindow(parent), mpManager(manager)
{
    auto* central = new QWidget(this);
    mForm.setupUi(central);
    setCentralWidget(central);
    resize(int(1000 / gScreenScaling), int(600 / gScreenScaling));
    QTableWidget* table = mForm.twPluginList;
    table->setColumnWidth(0, 200);
    table->setColumnWidth(1, 500);
    table->setColumnWidth(2, 100);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mForm.btnLoad->hide();
    mForm.btnSetDefault->setEnabled(true);
    mForm.btnReomoe->setEnabled(true);

    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PluginManagerWindow::doSelectPlugin);
    connect(mForm.btnReomoe, &QPushButton::clicked, this, &PluginManagerWindow::doUnSetDefault);
    connect(mForm.btnLoad, &QPushButton::clicked, this, &PluginManagerWindow::doLoadPlugin);
    connect(mForm.btnSetDefault, &QPushButton::clicked, this, &PluginManagerWindow::doSetDefault);
    connect(mForm.btnClose, &QPushButton::clicked, this, &PluginManagerWindow::closeWindow);

    const QJsonValue language = gJsonConfig.value(QStringLiteral("__language"));
    if (!language.isUndefined() && language.toString() != QLatin1String("zh_CN"))
        mForm.btnReomoe->setMinimumWidth(200);
}

PluginManagerWindow::~PluginManagerWindow()
{
    mpManager = nullptr;
}

QString PluginManagerWindow::descriptionOf(const QString& name)
{
    if (name == QLatin1String("VynTraffic3DPlugin"))
        return UiStringTable[UiText::Plugin3DDescription];
    if (name == QLatin1String("EmissionsExtend"))
        return UiStringTable[UiText::PluginEmissionsDescription];
    return QString();
}

void PluginManagerWindow::openWindow()
{
    refreshPluginTable();
    setParent(QApplication::desktop(), Qt::Window);
    show();
}

void PluginManagerWindow::refreshPluginTable()
{
    mForm.lblDescription->clear();
    const QString storedPath = PluginManager::storedDefaultPlugin();
    QString defaultName;
    if (!storedPath.isEmpty() && QFileInfo(storedPath).isFile() && mpManager && mpManager->checkCppPlugin(storedPath))
        defaultName = QFileInfo(storedPath).baseName();
    const bool storedInsideBase = PluginManager::isInsideBaseFolder(storedPath);

    QTableWidget* table = mForm.twPluginList;
    table->setRowCount(0);
    if (!mpManager)
        return;
    int row = 0;
    for (auto it = mpManager->mhPluginFile.constBegin(); it != mpManager->mhPluginFile.constEnd(); ++it, ++row) {
        const QString& name = it.key();
        const QString description = descriptionOf(name);
        table->insertRow(row);
        table->setItem(row, 0, new QTableWidgetItem(name));
        table->setItem(row, 1, new QTableWidgetItem(description));
        const bool isDefault = !defaultName.isEmpty() && name == defaultName && storedInsideBase;
        table->setItem(
            row, 2,
            new QTableWidgetItem(isDefault ? UiStringTable[UiText::PluginYes] : UiStringTable[UiText::PluginNo]));
        if (isDefault)
            mForm.lblDescription->setText(description);
    }
}

void PluginManagerWindow::doSelectPlugin()
{
    QTableWidget* table = mForm.twPluginList;
    const QModelIndexList selected = table->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    const QModelIndex index = selected.first();
    if (!index.isValid())
        return;
    const int row = index.row();
    const QTableWidgetItem* name = table->item(row, 0);
    const QTableWidgetItem* description = table->item(row, 1);
    mSelectedPluginName = name ? name->text() : QString();
    mForm.lblDescription->setText(description ? description->text() : QString());
}

void PluginManagerWindow::setDefault(QString name)
{
    // The confirmation names the plug-in.
    const QString shown = name;
    if (mpManager && mpManager->setDefaultPlugin(name)) {
        refreshPluginTable();
        KovaDialogService::instance()->information(nullptr, UiStringTable[UiText::PluginPromptTitle],
                                                   UiStringTable[UiText::PluginDefaultSet].arg(shown), QMessageBox::Ok);
    } else {
        KovaDialogService::instance()->warning(nullptr, UiStringTable[UiText::PluginPromptTitle],
                                               UiStringTable[UiText::PluginDefaultSetFailed], QMessageBox::Ok);
    }
}

void PluginManagerWindow::doUnSetDefault()
{
    PluginManager::forgetDefaultPlugin();
    mForm.lblDescription->clear();
    KovaDialogService::instance()->information(nullptr, UiStringTable[UiText::PluginPromptTitle],
                                               UiStringTable[UiText::PluginDefaultCleared], QMessageBox::Ok);
}

void PluginManagerWindow::doSetDefault()
{
    setDefault(mSelectedPluginName);
}

void PluginManagerWindow::doLoadPlugin()
{
    // The library filters name the platform's shared-library files.
    const QString pattern = PluginManager::libraryPattern();
    QString filters = UiStringTable[UiText::PluginFileFilters];
    QString selected = UiStringTable[UiText::PluginFileFilter];
    filters.replace(QStringLiteral("*.dll"), pattern);
    selected.replace(QStringLiteral("*.dll"), pattern);
    const QString path = KovaDialogService::instance()->getOpenFileName(
        this, UiStringTable[UiText::PluginOpenFile],
        QCoreApplication::applicationDirPath() + QStringLiteral("/kovaplugins"), filters, &selected);
    if (path.isEmpty() || !mpManager)
        return;
    mpManager->loadCppPlugin(path);
    refreshPluginTable();
}

void PluginManagerWindow::closeWindow()
{
    close();
}
