#include "OutputOptionEditor.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "FileHelper.h"
#include "KovaDialogService.h"
#include "KovaSimuGlobals.h"
#include "KovaWinGlobals.h"
#include "ModelManager.h"
#include "NetworkSettings.h"
#include "SettingsForm.h"
#include "SimuResultWriter.h"
#include "UiStringTable.h"

OutputOptionEditor::OutputOptionEditor(Kind kind, QWidget* parent) : QMainWindow(parent), mKind(std::move(kind))
{
    buildForm();
    setWindowTitle(mKind.title);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    setAttribute(Qt::WA_ShowModal, true);
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) &
                   ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    resize(int(750 / gScreenScaling), int(590 / gScreenScaling));
}

OutputOptionEditor::~OutputOptionEditor() = default;

void OutputOptionEditor::buildForm()
{
    auto* form = new QWidget(this);
    form->setObjectName(mKind.formName);
    setCentralWidget(form);
    auto* grid = new QGridLayout(form);

    auto* headingFrame = new QFrame(form);
    headingFrame->setFrameShape(QFrame::Panel);
    headingFrame->setFrameShadow(QFrame::Raised);
    auto* headingRow = new QHBoxLayout(headingFrame);
    auto* heading = new QLabel(mKind.heading, headingFrame);
    heading->setFont(QFont(QStringLiteral("黑体"), 11));
    headingRow->addStretch();
    headingRow->addWidget(heading);
    headingRow->addStretch();
    grid->addWidget(headingFrame, 0, 0, 1, 3);

    auto* switchRow = new QHBoxLayout;
    switchRow->addWidget(new QLabel(tr("是否输出"), form));
    mRdbOut = new QRadioButton(tr("是"), form);
    mRdbOut->setObjectName(mKind.yesName);
    mRdbNotOut = new QRadioButton(tr("否"), form);
    mRdbNotOut->setObjectName(mKind.noName);
    mRdbNotOut->setChecked(true);
    switchRow->addWidget(mRdbOut);
    switchRow->addWidget(mRdbNotOut);
    switchRow->addSpacing(20);
    switchRow->addWidget(new QLabel(tr("输出目录"), form));
    mLeDirPath = new QLineEdit(form);
    mLeDirPath->setObjectName(QStringLiteral("leDirPath"));
    if (mKind.emptyDirMeansRunFolder)
        mLeDirPath->setPlaceholderText(tr("空：写入每次仿真的结果文件夹（SimuResult 下）"));
    switchRow->addWidget(mLeDirPath, 1);
    QPushButton* btnDirPath = settingsform::button(tr("选择"), "btnDirPath", form);
    switchRow->addWidget(btnDirPath);
    grid->addLayout(switchRow, 1, 0, 1, 3);

    auto columnList = [form](const QString& title, const QString& name, int column, QGridLayout* into) {
        auto* group = new QGroupBox(title, form);
        auto* box = new QVBoxLayout(group);
        auto* list = new QListWidget(group);
        list->setObjectName(name);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setSortingEnabled(false);
        box->addWidget(list);
        into->addWidget(group, 2, column);
        return list;
    };
    mLwOption = columnList(mKind.availableGroup, QStringLiteral("lwOption"), 0, grid);
    mLwOption->addItems(mKind.columns);
    auto* moveColumn = new QVBoxLayout;
    moveColumn->addStretch();
    QPushButton* btnSelect = settingsform::button(QStringLiteral(">>"), "btnSelect", form);
    QPushButton* btnDelete = settingsform::button(QStringLiteral("<<"), "btnDelete", form);
    moveColumn->addWidget(btnSelect);
    moveColumn->addWidget(btnDelete);
    moveColumn->addStretch();
    grid->addLayout(moveColumn, 2, 1);
    mLwOptionSelect = columnList(mKind.chosenGroup, QStringLiteral("lwOptionSelect"), 2, grid);

    grid->addLayout(settingsform::okCancelRow(form), 3, 0, 1, 3);

    connect(findChild<QPushButton*>(QStringLiteral("btnSave")), &QPushButton::clicked, this,
            &OutputOptionEditor::saveOption);
    connect(findChild<QPushButton*>(QStringLiteral("btnCancel")), &QPushButton::clicked, this,
            &OutputOptionEditor::closeWindow);
    connect(btnDirPath, &QPushButton::clicked, this, &OutputOptionEditor::selectDirPath);
    connect(btnSelect, &QPushButton::clicked, this, &OutputOptionEditor::selectItem);
    connect(btnDelete, &QPushButton::clicked, this, &OutputOptionEditor::deleteItem);
}

QString OutputOptionEditor::headerText(const QStringList& columns, const QStringList& chosen)
{
    QString header;
    for (const QString& column : columns) {
        if (chosen.contains(column))
            header += column + QLatin1Char(',');
    }
    if (header.isEmpty())
        return header;
    header.chop(1);
    return header + QLatin1Char('\n');
}

void OutputOptionEditor::openWindow()
{
    const RunSettings& config = NetworkSettings::ofOpenNetwork().runSettings;
    (config.*mKind.record ? mRdbOut : mRdbNotOut)->setChecked(true);
    mLeDirPath->setText(config.*mKind.dirPath);
    mLwOption->clear();
    mLwOptionSelect->clear();
    // The writer reads the header name by name (the line feed after the last one dropped);
    // the lists show the chosen ones in the writer's order whatever order the header had.
    const QString& header = config.*mKind.header;
    const QStringList names =
        header.isEmpty() && mKind.emptyHeaderMeansAll ? mKind.columns : SimuResultWriter::headerNames(header);
    for (const QString& column : mKind.columns)
        (names.contains(column) ? mLwOptionSelect : mLwOption)->addItem(column);

    mShownRecord = mRdbOut->isChecked();
    mShownDirPath = mLeDirPath->text();
    mShownChosen = chosenColumns();
    setParent(QApplication::desktop(), windowFlags());
    show();
}

QStringList OutputOptionEditor::chosenColumns() const
{
    QStringList chosen;
    for (int row = 0; row < mLwOptionSelect->count(); ++row)
        chosen << mLwOptionSelect->item(row)->text();
    return chosen;
}

void OutputOptionEditor::selectDirPath()
{
    const QString folder = KovaDialogService::instance()->getExistingDirectory(
        this, tr("选择轨迹输出文件夹"), ModelManager::configFolder(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (!folder.isEmpty())
        mLeDirPath->setText(folder);
}

void OutputOptionEditor::moveSelected(QListWidget* from, QListWidget* to)
{
    for (QListWidgetItem* item : from->selectedItems())
        to->addItem(from->takeItem(from->row(item)));
}

void OutputOptionEditor::selectItem()
{
    moveSelected(mLwOption, mLwOptionSelect);
}

void OutputOptionEditor::deleteItem()
{
    moveSelected(mLwOptionSelect, mLwOption);
}

void OutputOptionEditor::closeWindow()
{
    close();
}

void OutputOptionEditor::saveOption()
{
    // Titled "提示信息".
    auto refuse = [this](const QString& text) {
        KovaDialogService::instance()->warning(this, UiStringTable[UiText::PromptTitle], text);
    };
    RunSettings& config = NetworkSettings::ofOpenNetwork().runSettings;
    const bool record = mRdbOut->isChecked();

    const QString dirText = mLeDirPath->text().trimmed();
    QString dirPath = config.*mKind.dirPath;
    if (dirText != mShownDirPath.trimmed()) {
        if (!dirText.isEmpty() && !QFileInfo(dirText).isDir()) {
            refuse(tr("输出目录不存在：%1").arg(dirText));
            return;
        }
        dirPath = dirText;
    }
    if (record && dirPath.isEmpty() && !mKind.emptyDirMeansRunFolder) {
        refuse(tr("请选择输出目录。"));
        return;
    }

    // Compared as sets: moving columns back and forth changes nothing the writer sees.
    const QStringList chosen = chosenColumns();
    const bool chosenChanged = headerText(mKind.columns, chosen) != headerText(mKind.columns, mShownChosen);
    if (chosen.isEmpty() && (record || chosenChanged)) {
        refuse(tr("请至少选择一个输出字段。"));
        return;
    }

    if (record != mShownRecord)
        config.*mKind.record = record;
    config.*mKind.dirPath = dirPath;
    if (chosenChanged)
        config.*mKind.header = headerText(mKind.columns, chosen);

    // The keys of the other output and of everyone else stay as they are.
    // A file that cannot be read as settings is left as it is (the user is told).
    FileHelper::updateConfigFile([this, &config](QJsonObject& file) {
        file.insert(mKind.recordKey, config.*mKind.record);
        file.insert(mKind.dirPathKey, config.*mKind.dirPath);
        file.insert(mKind.headerKey, config.*mKind.header);
    });
    close();
}
