/*
 * Builds the form in which the user picks folders of saved runs and ticks vehicle types, areas and
 * gases, then runs one pool task per folder and hands the results to the chart window. Loading a
 * folder merges its types and areas into shared maps and tick lists; startCharts turns the ticks
 * back into objects and startTask wires up each task. Task signals are caught on the pool thread,
 * queued by postReport and run on the GUI thread by takeReports. mGeneration decides whether a
 * report still counts. The tasks work on this window's area objects, so the pool is drained before
 * those are deleted.
 */
#include "EmissionsRunChartEditor.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <type_traits>

#include "EmissionFactorTable.h"
#include "EmissionsResultCal.h"
#include "EmissionsResultChartWidget.h"
#include "EmissionsSettings.h"
#include "EmissionsSqlOperate.h"
#include "EmissionsState.h"
#include "EmissionsTraCal.h"
#include "GEvaluateArea.h"
#include "GuiInterface.h"
#include "HostWindow.h"
#include "KOVA_MODEL_Words.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "ModelManager.h"
#include "NetInterface.h"

namespace {
// Hands the new list back through the reference parameter, which the constructor binds to its
// member pointers. Box and list belong to the Qt parent tree, so nothing here deletes them.
QGroupBox* tickListBox(const QString& title, const char* boxName, const char* listName, QListWidget*& list,
                       QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(boxName));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    list = new QListWidget(box);
    list->setObjectName(QLatin1String(listName));
    layout->addWidget(list);
    return box;
}

QFrame* raisedPanel(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}
} // namespace

// One constructor serves both windows: the source picks the texts, the object names and the chart
// class here, and later the required files and the task class. The form's own widgets belong to
// their parents, but the chart window and the progress dialog are made without one, so the
// destructor has to delete them.
EmissionsRunChartEditor::EmissionsRunChartEditor(Source source, QWidget* parent) : QWidget(parent), mSource(source)
{
    qRegisterMetaType<EmissionsLineSeriesData>("EmissionsLineSeriesData");
    const bool trajectories = source == Source::Trajectories;
    const QString title = trajectories ? gModelWords.mEmissions159 : gModelWords.mEmissions143;
    setObjectName(trajectories ? QStringLiteral("TraCalChartEditiorUI") : QStringLiteral("ResultChartEditiorUI"));
    resize(749, 591);
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout_4"));

    QFrame* heading = raisedPanel(this, "frame");
    heading->setMaximumHeight(29);
    auto* headingRow = new QHBoxLayout(heading);
    headingRow->setObjectName(QStringLiteral("horizontalLayout_5"));
    headingRow->setContentsMargins(-1, 5, -1, 2);
    headingRow->addStretch();
    auto* label = new QLabel(title, heading);
    label->setObjectName(QStringLiteral("label"));
    label->setFont(QFont(QStringLiteral("黑体"), 12));
    headingRow->addWidget(label);
    headingRow->addStretch();
    column->addWidget(heading, 10);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("widget"));
    auto* topRow = new QHBoxLayout(top);
    topRow->setObjectName(QStringLiteral("horizontalLayout"));
    topRow->setContentsMargins(2, 2, 2, 2);
    auto* files = new QGroupBox(trajectories ? tr("仿真轨迹数据选择") : tr("排放结果选择"), top);
    files->setObjectName(QStringLiteral("groupBox"));
    auto* fileGrid = new QGridLayout(files);
    fileGrid->setObjectName(QStringLiteral("gridLayout"));
    fileGrid->setHorizontalSpacing(3);
    fileGrid->setVerticalSpacing(6);
    fileGrid->setContentsMargins(2, -1, -1, -1);
    // Fields and buttons are appended in step: file k sits in grid row k - 1 and at index k - 1 of
    // both lists, which fileField and fileButton rely on. File 3, for instance, is row 2 and index
    // 2.
    for (int k = 1; k <= 5; ++k) {
        auto* field = new QLineEdit(files);
        field->setObjectName(QStringLiteral("leFile%1").arg(k));
        field->setReadOnly(true);
        auto* button = new QToolButton(files);
        button->setObjectName(QStringLiteral("btnSimuResult%1").arg(k));
        button->setText(tr("文件%1").arg(k));
        fileGrid->addWidget(field, k - 1, 0);
        fileGrid->addWidget(button, k - 1, 1);
        mFileFields.append(field);
        mFileButtons.append(button);
        connect(button, &QToolButton::released, this, [this, field] {
            // An empty result covers both a dismissed chooser and a folder that lacks a required
            // file; the user has been told by then, so nothing is shown here.
            const QString folder = chooseResultFolder();
            if (!folder.isEmpty())
                loadResultFolder(folder, field);
        });
    }
    topRow->addWidget(files);
    auto* kind = new QGroupBox(tr("绘制数据类型"), top);
    kind->setObjectName(QStringLiteral("groupBox_2"));
    kind->setMinimumWidth(132);
    auto* kindColumn = new QVBoxLayout(kind);
    kindColumn->setObjectName(QStringLiteral("verticalLayout"));
    mpTotals = new QRadioButton(tr("排放总计指标"), kind);
    mpTotals->setObjectName(QStringLiteral("rdbtn1"));
    // Totals, that is bar charts, are the default. The other button is kept in no member because
    // the two are exclusive: afterTraCalCompleted takes "totals not checked" to mean line charts.
    mpTotals->setChecked(true);
    auto* series = new QRadioButton(tr("全程分时指标"), kind);
    series->setObjectName(QStringLiteral("rdbtn2"));
    kindColumn->addWidget(mpTotals);
    kindColumn->addWidget(series);
    kindColumn->addSpacerItem(new QSpacerItem(20, 77, QSizePolicy::Minimum, QSizePolicy::Expanding));
    topRow->addWidget(kind);
    column->addWidget(top, 35);

    auto* lists = new QWidget(this);
    lists->setObjectName(QStringLiteral("widget_2"));
    auto* listRow = new QHBoxLayout(lists);
    listRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    listRow->setContentsMargins(2, 2, 2, 2);
    listRow->addWidget(tickListBox(tr("车型选择"), "groupBox_5", "listWidgetVehi", mpVehicleList, lists));
    listRow->addWidget(tickListBox(tr("评价区域选择"), "groupBox_4", "listWidgetArea", mpAreaList, lists));
    listRow->addWidget(tickListBox(tr("尾气排放物选择"), "groupBox_3", "listWidgetGas", mpGasList, lists), 5);
    column->addWidget(lists, 60);

    QFrame* buttons = raisedPanel(this, "frame_2");
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttonRow->setContentsMargins(-1, 2, 2, 2);
    buttonRow->addSpacerItem(new QSpacerItem(596, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    mpSure = new QPushButton(tr("图表"), buttons);
    mpSure->setObjectName(QStringLiteral("btnSure"));
    auto* close = new QPushButton(tr("关闭"), buttons);
    close->setObjectName(QStringLiteral("btnCancel"));
    buttonRow->addWidget(mpSure);
    buttonRow->addWidget(close);
    column->addWidget(buttons, 5);
    connect(mpSure, &QPushButton::released, this, &EmissionsRunChartEditor::startCharts);
    connect(close, &QPushButton::released, this, &QWidget::close);

    setWindowTitle(title);
    setWindowIcon(QIcon(gsEmissionIconPath));
    setWindowModality(Qt::ApplicationModal);
    // Closing this form does not count as closing the last window, so it cannot end the
    // application.
    setAttribute(Qt::WA_QuitOnClose, false);

    if (trajectories)
        mpChart = new EmissionsTraCalChartWidget(nullptr);
    else
        mpChart = new EmissionsResultChartWidget(nullptr);

    mpProgress = new QProgressDialog(trajectories ? gModelWords.mEmissions160 : gModelWords.mEmissions144,
                                     gModelWords.mEmissions119, 0, 100, nullptr);
    mpProgress->setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    mpProgress->setModal(true);
    mpProgress->setWindowFlags(mpProgress->windowFlags() & ~Qt::WindowCloseButtonHint &
                               ~Qt::WindowContextHelpButtonHint);
    mpProgress->setWindowModality(Qt::WindowModal);
    mpProgress->setMinimumDuration(0);
    mpProgress->setMinimumSize(400, 100);
    mpProgress->setRange(0, 100);
    mpProgress->setValue(0);
    mpProgress->setAutoClose(true);
    // A new QProgressDialog starts a timer that would show it by itself, at once with a minimum
    // duration of 0. The reset stops that timer, so the dialog stays hidden until startCharts
    // shows it.
    mpProgress->reset();
    // QProgressDialog also emits canceled from its close event, so every mpProgress->close() in
    // this class ends up here too, and one press of the cancel button may pass through twice. That
    // does no harm: the flags are merely set again, and mGeneration is compared for equality, so
    // an extra step changes nothing.
    connect(mpProgress, &QProgressDialog::canceled, this, [this] {
        emit sendCancleProDia();
        mpProgress->close();
    });
    // Setting the flags only asks the tasks to stop. They may go on for a while, and their objects
    // stay in mTasks until deleteFinishedTasks finds them finished.
    connect(this, &EmissionsRunChartEditor::sendCancleProDia, this, [this] {
        for (const auto& flag : qAsConst(mCancelFlags))
            *flag = true;
        // What the cancelled tasks still report (progress would show the dialog again) is dropped.
        ++mGeneration;
    });
}

EmissionsRunChartEditor::~EmissionsRunChartEditor()
{
    // The running tasks read the area objects and post their reports here.
    mPool.waitForDone();
    // The order matters from here on: with the pool idle no task can post a report any more, the
    // task objects go next, and the areas they were given go last. Reports still queued are
    // dropped with this object and so cannot reach the deleted chart.
    mpChart->close();
    delete mpChart;
    mpProgress->cancel();
    delete mpProgress;
    deleteFinishedTasks();
    qDeleteAll(mResultAreas);
}

// Deletes the area objects, so the pool must be idle when this is called; showEvent sees to that.
// Emptying mLoadedFolders lets a folder used before be picked again, and emptying the tick maps
// lets fillList add its names again.
void EmissionsRunChartEditor::clearChoices()
{
    for (QLineEdit* field : qAsConst(mFileFields))
        field->clear();
    mLoadedFolders.clear();
    mAreaChecked.clear();
    mGasChecked.clear();
    mVehicleChecked.clear();
    mpGasList->clear();
    mpVehicleList->clear();
    mpAreaList->clear();
    qDeleteAll(mResultAreas);
    mResultAreas.clear();
    mResultVehicleTypes.clear();
}

// Each show starts from an empty form. The wait blocks the GUI thread until the earlier tasks have
// returned, which cannot deadlock on their reports, because postReport queues a report without
// waiting for it to run.
void EmissionsRunChartEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Tasks of an earlier calculation still read the areas about to be deleted.
    mPool.waitForDone();
    deleteFinishedTasks();
    clearChoices();
}

// Returns the chosen folder, or an empty string once a message has told the user why there is
// none. For trajectories the start folder is named after the network file: ".../demo.kova" gives
// the last part "demo.kova", then "demo", then "SimuResult/demo.kova" below the results folder,
// and it is created if missing.
QString EmissionsRunChartEditor::chooseResultFolder()
{
    // The chooser starts where runs write their results: below the workspace, or beside the
    // network file without one (the libraries' folder holds no results, and nothing is made
    // there). A network that is no file has no such folder: the chooser starts where it likes.
    const QString results = ModelManager::resultsFolder();
    QString start;
    if (results.isEmpty()) {
        // No start folder: the chooser's own.
    } else if (mSource == Source::RealTime) {
        start = results + QStringLiteral("SimuResult(Emission)/");
    } else {
        QString name = gpKovaInterface && gpKovaInterface->netInterface()
                           ? gpKovaInterface->netInterface()->netFilePath().split(QLatin1Char('/')).last()
                           : QString();
        name.remove(QStringLiteral(".kova"));
        start = results + QStringLiteral("SimuResult/") + name + QStringLiteral(".kova");
        QDir().mkpath(start);
    }
    KovaDialogService* dialogs = KovaDialogService::instance();
    const QString folder = dialogs->getExistingDirectory(nullptr, gModelWords.mEmissions140, start);
    if (folder.isEmpty()) {
        dialogs->information(nullptr, gModelWords.mEmissions123, gModelWords.mEmissions141);
        return QString();
    }
    // The files the folder must hold, with the text that says one is missing.
    const QStringList files =
        mSource == Source::RealTime
            ? QStringList{gModelWords.mEmissions133}
            : QStringList{gModelWords.mEmissions127, gModelWords.mEmissions153, gModelWords.mEmissions154};
    const QStringList missing =
        mSource == Source::RealTime
            ? QStringList{gModelWords.mEmissions142}
            : QStringList{gModelWords.mEmissions156, gModelWords.mEmissions157, gModelWords.mEmissions158};
    for (int i = 0; i < files.size(); ++i)
        if (!QFileInfo::exists(folder + files.at(i))) {
            dialogs->information(nullptr, gModelWords.mEmissions123, missing.at(i));
            return QString();
        }
    return folder;
}

// Merges the folder's vehicle types and areas into the maps and writes the folder into the field
// as the last step. A folder that is already loaded, cannot be opened or holds no JSON object
// leaves the field and the lists as they were.
void EmissionsRunChartEditor::loadResultFolder(const QString& folder, QLineEdit* field)
{
    if (mLoadedFolders.contains(folder))
        return;
    const bool trajectories = mSource == Source::Trajectories;
    QFile file(folder + (trajectories ? gModelWords.mEmissions127 : gModelWords.mEmissions133));
    if (!file.open(QIODevice::ReadOnly)) {
        KovaDialogService::instance()->information(hostMainWindow(), gModelWords.mEmissions123,
                                                   trajectories ? gModelWords.mEmissions161
                                                                : gModelWords.mEmissions145);
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;
    const QJsonObject top = document.object();
    for (const QJsonValue& value : top.value(QStringLiteral("vehiList")).toArray()) {
        const QJsonObject entry = value.toObject();
        const long code = long(entry.value(QStringLiteral("vehicleTypeCode")).toInt());
        // The first folder to name a code wins. If one run calls type 3 "A" and a later one calls
        // it "B", the list keeps "A". Areas are merged by id in the same way, including their
        // corners and roads.
        if (mResultVehicleTypes.contains(code))
            continue;
        VehicleType type;
        type.vehicleTypeCode = code;
        type.vehicleTypeName = entry.value(QStringLiteral("vehicleTypeName")).toString();
        mResultVehicleTypes.insert(code, type);
    }
    for (const QJsonValue& value : top.value(QStringLiteral("areaList")).toArray()) {
        const QJsonObject entry = value.toObject();
        const int id = entry.value(QStringLiteral("id")).toInt();
        if (mResultAreas.contains(id))
            continue;
        auto* area = new GEvaluateArea(id);
        area->setName(entry.value(QStringLiteral("name")).toString());
        // Corners and roads are read just for the recalculation from trajectories; for real-time
        // results an area carries its id and name.
        if (trajectories) {
            area->setCorners(
                QPointF(entry.value(QStringLiteral("fx")).toDouble(), entry.value(QStringLiteral("fy")).toDouble()),
                QPointF(entry.value(QStringLiteral("tx")).toDouble(), entry.value(QStringLiteral("ty")).toDouble()));
            QList<int> links, connectors;
            // This id is a JSON value and hides the area's id inside the loop; the insert below
            // uses the outer one again.
            for (const QJsonValue& id : entry.value(QStringLiteral("linkIds")).toArray())
                links.append(id.toInt());
            for (const QJsonValue& id : entry.value(QStringLiteral("connectIds")).toArray())
                connectors.append(id.toInt());
            area->addRoads(links, connectors);
        }
        mResultAreas.insert(id, area);
    }
    QList<long> codes = mResultVehicleTypes.keys();
    // Hash keys come in no fixed order, so they are sorted before display. The order holds within
    // one load, as fillList appends new names at the end: codes 2 and 5 from a first folder and 1
    // from a second are listed as 2, 5, 1.
    std::sort(codes.begin(), codes.end());
    QStringList vehicleNames;
    for (long code : codes)
        vehicleNames << mResultVehicleTypes.value(code).vehicleTypeName;
    QList<int> ids = mResultAreas.keys();
    std::sort(ids.begin(), ids.end());
    QStringList areaNames;
    for (int id : ids)
        areaNames << mResultAreas.value(id)->name();
    field->setText(folder);
    // Must follow setText, because folders() reads the fields. Rebuilding the list from them also
    // forgets a folder that has just been replaced in its field, so that it can be picked again.
    mLoadedFolders = folders();
    fillChoiceLists(areaNames, vehicleNames, glEmissionGases);
}

// Skips empty fields, so a position in this list, which becomes the task index, is not the field
// number: with fields 1 and 3 filled, the tasks get indices 0 and 1.
QStringList EmissionsRunChartEditor::folders() const
{
    QStringList list;
    for (QLineEdit* field : mFileFields)
        if (!field->text().isEmpty())
            list << field->text();
    return list;
}

void EmissionsRunChartEditor::fillChoiceLists(const QStringList& areaNames, const QStringList& vehicleNames,
                                              const QStringList& gasNames)
{
    fillList(mpGasList, mGasChecked, gasNames);
    fillList(mpVehicleList, mVehicleChecked, vehicleNames);
    fillList(mpAreaList, mAreaChecked, areaNames);
}

// Adds an unticked entry for each name not yet in ticks, so ticks set earlier survive the loading
// of another folder. Choices are held by name, and startCharts maps the names back to areas and
// vehicle types.
void EmissionsRunChartEditor::fillList(QListWidget* list, QHash<QString, bool>& ticks, const QStringList& names)
{
    for (const QString& name : names) {
        if (ticks.contains(name))
            continue;
        ticks.insert(name, false);
        auto* item = new QListWidgetItem(list);
        item->setSizeHint(QSize(list->width(), 30));
        auto* box = new QCheckBox(name, list);
        box->setChecked(false);
        list->setItemWidget(item, box);
        // The lambda keeps a reference to the map, so ticks must be one of this window's members
        // and not a local. The box's text is the key and therefore has to stay equal to the name
        // inserted above.
        connect(box, &QCheckBox::toggled, this, [&ticks, box](bool on) { ticks[box->text()] = on; });
    }
}

// Goes through the check box, whose toggled signal updates the tick map; setting the map alone
// would leave the display behind. Returns false if no entry has that name.
bool EmissionsRunChartEditor::tick(QListWidget* list, const QString& name, bool on)
{
    for (int i = 0; i < list->count(); ++i)
        if (auto* box = qobject_cast<QCheckBox*>(list->itemWidget(list->item(i))))
            if (box->text() == name) {
                box->setChecked(on);
                return true;
            }
    return false;
}

// Collects the ticked choices, then starts one task per folder. Nothing is started unless there is
// at least one folder, gas, area and vehicle type.
void EmissionsRunChartEditor::startCharts()
{
    mTaskDone.clear();
    // The maximum starts at 0 because each task adds its own size through addProSize.
    mpProgress->setRange(0, 0);
    const QStringList chosenFolders = folders();
    QStringList gases;
    // Walking glEmissionGases rather than the tick map gives the gases a fixed order, whatever
    // order they were ticked in.
    for (const QString& gas : glEmissionGases)
        if (mGasChecked.value(gas))
            gases << gas;
    QHash<int, GEvaluateArea*> areas;
    for (auto it = mAreaChecked.constBegin(); it != mAreaChecked.constEnd(); ++it) {
        if (!it.value())
            continue;
        for (GEvaluateArea* area : qAsConst(mResultAreas))
            if (area->name() == it.key()) {
                areas.insert(area->id(), area);
                break;
            }
    }
    QHash<long, VehicleType> vehicleTypes;
    for (auto it = mVehicleChecked.constBegin(); it != mVehicleChecked.constEnd(); ++it)
        if (it.value()) {
            const VehicleType type = VehicleType::findVeicleType(mResultVehicleTypes, it.key());
            vehicleTypes.insert(type.vehicleTypeCode, type);
        }
    if (chosenFolders.isEmpty() || gases.isEmpty() || areas.isEmpty() || vehicleTypes.isEmpty())
        return;
    // The recalculation needs the rate table, which otherwise only a run start loads.
    if (mSource == Source::Trajectories && emissionsState().factors.isEmpty() &&
        !emissionsState().sql.loadEmissionRates()) {
        KovaDialogService::instance()->information(nullptr, gModelWords.mEmissions123, gModelWords.mEmissions135);
        return;
    }
    // From here on, reports of earlier tasks are ignored. This has to come before the chart is
    // cleared and the new tasks start, or old data could mix with the new.
    ++mGeneration;
    deleteFinishedTasks();
    mCancelFlags.clear();
    mpChart->setGases(gases);
    mpChart->setAreas(areas);
    mpChart->clearChartData();
    // A quick task cannot complete the calculation early: its reports are queued to this thread
    // and run after this function has returned, when mTaskDone holds an entry for every folder.
    // With two folders, the completion of task 0 therefore finds [false, false] and not [false].
    for (int i = 0; i < chosenFolders.size(); ++i)
        startTask(i, chosenFolders.at(i), gases, areas, vehicleTypes);
    mpProgress->show();
}

// Creates the task for one folder, connects its signals, stores it in mTasks and starts it last.
// The index must equal the task's position in mTaskDone, which holds because startCharts clears
// that list and counts up from 0.
void EmissionsRunChartEditor::startTask(int index, const QString& folder, const QStringList& gases,
                                        const QHash<int, GEvaluateArea*>& areas,
                                        const QHash<long, VehicleType>& vehicleTypes)
{
    mTaskDone.append(false);
    const int generation = mGeneration;
    // Reports of a task of an earlier "图表" reach nothing: its index may exist in the new list.
    const auto current = [this, generation] { return generation == mGeneration; };
    QRunnable* runnable = nullptr;
    // Generic so that both task classes, which offer the same signals, share the wiring. The
    // concrete type is needed for the signal addresses and for finished(), since mTasks keeps the
    // object as a plain QObject.
    const auto hookUp = [&](auto* made) {
        using Task = std::remove_pointer_t<decltype(made)>;
        // The cancel reaches the task through its flag: the window never calls a running task.
        mCancelFlags.append(made->cancelFlag());
        // The reports are taken on the pool thread and handed over through the window's locked
        // queue (a hand-over the sanitizers see, unlike the toolkit's queued arguments).
        connect(
            made, &Task::sendProDiaSize, made,
            [this, current](int size) {
                postReport([this, current, size] {
                    if (current())
                        addProSize(size);
                });
            },
            Qt::DirectConnection);
        connect(
            made, &Task::sendProDiaValue, made,
            [this, current](int value) {
                postReport([this, current, value] {
                    if (current())
                        addTraCalProDiaValue(value);
                });
            },
            Qt::DirectConnection);
        connect(
            made, &Task::sendCompleted, made,
            [this, current](int i, bool cancelled) {
                postReport([this, current, i, cancelled] {
                    if (current())
                        afterTraCalCompleted(i, cancelled);
                });
            },
            Qt::DirectConnection);
        connect(
            made, &Task::sendLineSeriesData, made,
            [this, current](EmissionsLineSeriesData data) {
                postReport([this, current, data] {
                    if (current())
                        mpChart->addLineSeriesData(data);
                });
            },
            Qt::DirectConnection);
        runnable = made;
        mTasks.push_back({std::unique_ptr<QObject>(made), [made] { return made->finished(); }});
    };
    if (mSource == Source::RealTime) {
        hookUp(new EmissionsResultCal(index, folder, gases, areas, vehicleTypes));
    } else {
        auto* made = new EmissionsTraCal(index, folder, areas, vehicleTypes);
        hookUp(made);
        connect(
            made, &EmissionsTraCal::sendErrorInfo, made,
            [this, current](int i, QString text) {
                postReport([this, current, i, text] {
                    if (current())
                        doErrorInfo(i, text);
                });
            },
            Qt::DirectConnection);
        connect(
            made, &EmissionsTraCal::sendNoticeInfo, made,
            [this, current](int, QString text) {
                postReport([this, current, text] {
                    if (current())
                        showNotice(text);
                });
            },
            Qt::DirectConnection);
    }
    // mTasks owns the object. With auto-deletion left on, the pool would delete it as well after
    // the run.
    runnable->setAutoDelete(false);
    // Started only when the connections are in place, so that no early signal is lost.
    mPool.start(runnable, 0);
}

// Queues at most one takeReports call per batch: if 50 reports arrive before the GUI thread gets
// to them, the first one posts the call and the other 49 join the list. This keeps a busy task
// from flooding the event queue.
void EmissionsRunChartEditor::postReport(std::function<void()> report)
{
    bool post = false;
    {
        std::lock_guard<std::mutex> guard(mReportLock);
        mReports.push_back(std::move(report));
        post = !mReportPosted;
        mReportPosted = true;
    }
    // The call goes by name, so takeReports must stay invokable. The pointer to this window is
    // valid on the pool thread because the destructor waits for the pool first.
    if (post)
        QMetaObject::invokeMethod(this, "takeReports", Qt::QueuedConnection);
}

// Swaps the list out under the lock and runs the reports without it. A report may serve events and
// so enter this method again, which would deadlock on the non-recursive mutex, and pool threads
// would be held up while a message box is open.
void EmissionsRunChartEditor::takeReports()
{
    std::vector<std::function<void()>> taken;
    {
        std::lock_guard<std::mutex> guard(mReportLock);
        taken.swap(mReports);
        // Cleared together with the swap under one lock: a report that arrives later sees false
        // and posts a new call, so it is not left waiting in the list.
        mReportPosted = false;
    }
    for (const auto& report : taken)
        report();
}

// Tasks still running are kept for a later call; erasing an entry deletes its object through the
// unique_ptr.
void EmissionsRunChartEditor::deleteFinishedTasks()
{
    mTasks.erase(std::remove_if(mTasks.begin(), mTasks.end(), [](const Task& task) { return task.finished(); }),
                 mTasks.end());
}

// The maximum is the sum of the sizes reported so far: 200 from one task and 300 from another give
// a range of 0 to 500.
void EmissionsRunChartEditor::addProSize(int size)
{
    mpProgress->setRange(0, mpProgress->maximum() + size);
}

void EmissionsRunChartEditor::addTraCalProDiaValue(int value)
{
    // A modal progress dialog serves events inside setValue, where the next report may arrive:
    // reports that come meanwhile are added by the outer call instead of nesting deeper.
    mPendingProgress += value;
    if (mSettingProgress)
        return;
    mSettingProgress = true;
    while (mPendingProgress != 0) {
        const int step = mPendingProgress;
        mPendingProgress = 0;
        // After a reset the dialog's value is one below its minimum, that is -1. Taking the larger
        // of the two makes a first step of 5 give 5 rather than 4.
        mpProgress->setValue(std::max(mpProgress->value(), mpProgress->minimum()) + step);
    }
    mSettingProgress = false;
}

// Draws the charts once every task has reported a normal end. A cancelled task leaves its entry
// false, so the charts are not drawn for an incomplete set.
void EmissionsRunChartEditor::afterTraCalCompleted(int mTaskIndex, bool isCancle)
{
    if (isCancle || mTaskIndex < 0 || mTaskIndex >= mTaskDone.size())
        return;
    mTaskDone[mTaskIndex] = true;
    if (mTaskDone.contains(false))
        return;
    // The choice between line and bar charts is read here, when the last task ends, and not when
    // the calculation was started.
    mpChart->drawCharts(!mpTotals->isChecked());
    mpProgress->close();
}

void EmissionsRunChartEditor::doErrorInfo(int, QString errorInfo)
{
    GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
    if (gui)
        gui->execCustomMessageBox(gModelWords.mEmissions123, errorInfo, QMessageBox::Yes, nullptr);
    else
        KovaDialogService::instance()->information(nullptr, gModelWords.mEmissions123, errorInfo, QMessageBox::Yes);
    // Closing emits canceled, so an error in one folder also stops the tasks of the others and
    // drops their reports; no charts are drawn for this calculation.
    mpProgress->close();
}

// Unlike doErrorInfo this leaves the progress dialog open, so the calculation goes on after the
// message.
void EmissionsRunChartEditor::showNotice(const QString& text)
{
    KovaDialogService::instance()->information(hostMainWindow(), gModelWords.mEmissions123, text);
}
