// Timing program of the result charts through the main window: five result folders shaped like
// 3600 s runs of the 10 x 10 grid sample (440 links, a data collector, a queue counter and a
// travel-time detector on each; 300 s intervals; about 140,000 collector sample lines per run),
// written with the kernel's file words and headers. Prints the scan of a chosen folder, each
// chart's build for 20 data items over all detectors of the five runs (the first chart of the
// process apart: it loads the fonts), and the heat map's build and repaint at 1200 x 800.
// Aims: a scan under 0.3 s, each chart under 1 s, a repaint under 30 ms.
// Usage: win_charts [runs]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "FileHelper.h"
#include "HeatMapSTCChartEditor.h"
#include "HeatMapSTCChartView.h"
#include "HeatMapSTCWidget.h"
#include "KOVA.h"
#include "KOVA_SIMU_Words.h"
#include "KovaCommandLine.h"
#include "KovaPlatform.h"
#include "KovaScriptedDialogs.h"
#include "ResultChartEditor.h"
#include "SelDetectorForChartModel.h"
#include "VehicleDrivinfoChartEditior.h"
#include "VehicleDrivinfoChartView.h"
#include "VehicleQueueChartEditior.h"
#include "VehicleTravelChartEditor.h"

namespace {

// The constants are tied together: kLinks has to be a multiple of kItems, since fillItems gives
// each data item kLinks / kItems = 440 / 20 = 22 detectors and a remainder would belong to no
// item. main also expects the collector editor to list exactly kLinks detectors.
constexpr int kLinks = 440;
constexpr int kPeriod = 3600;  // s
// Has to divide kPeriod: 3600 / 300 = 12 intervals is an integer division, and the sample lines
// count their interval from the same value.
constexpr int kInterval = 300; // s
// 318 samples on 440 links make 139,920 lines per run.
constexpr int kSamplesPerCollector = 318;
constexpr int kTravelSamplesPerDetector = 120;
constexpr int kItems = 20;

double ms(qint64 ns)
{
    return ns / 1e6;
}

// Nothing is put between header and body, so the header has to bring its own line end. A file that
// cannot be opened is skipped without a message.
void writeFile(const QString& path, const QString& header, const QByteArray& body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(header.toUtf8());
    file.write(body);
}

// The one source of detector names: writeRun puts them in the file names and fillItems in the
// content tables, so the items name detectors that the scan can find. Link 0 gives 路段1采集.
QString nameOf(int link)
{
    return QStringLiteral("路段%1采集").arg(link + 1);
}

// One run's files: per link a collector, a queue counter and a travel-time detector.
void writeRun(const QString& folder, unsigned seed)
{
    // The seed alone decides the numbers, so a repeated benchmark charts the same data; main gives
    // each run another seed so that the runs differ.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> speed(5, 60);
    const int intervals = kPeriod / kInterval;
    for (int link = 0; link < kLinks; ++link) {
        const QString name = nameOf(link);
        QByteArray aggr, samples, queue, travel, travelSamples;
        for (int n = 1; n <= intervals; ++n) {
            // Row n covers the seconds 300(n - 1) + 1 to 300n, so n = 2 gives 301 to 600 and no
            // second falls in two rows. The last column is an integer division, 318 / 12 = 26.
            aggr += QStringLiteral("%1,%2,%3,%4,%5,%6\n")
                        .arg(n)
                        .arg(kInterval * (n - 1) + 1)
                        .arg(kInterval * n)
                        .arg(speed(random), 0, 'f', 2)
                        .arg(3.5)
                        .arg(kSamplesPerCollector / intervals)
                        .toUtf8();
            // All columns with varying values draw from the one 5 to 60 distribution and scale it:
            // / 10, for example, gives 0.5 to 6.
            queue += QStringLiteral("%1,%2,%3,%4,0.00,%5,%6,%7\n")
                         .arg(n)
                         .arg(kInterval * (n - 1) + 1)
                         .arg(kInterval * n)
                         .arg(speed(random), 0, 'f', 2)
                         .arg(speed(random) / 2, 0, 'f', 2)
                         .arg(speed(random) / 10, 0, 'f', 2)
                         .arg(speed(random) / 30, 0, 'f', 2)
                         .toUtf8();
            travel += QStringLiteral("%1,%2,%3,%4,280.00,%5,%6\n")
                          .arg(n)
                          .arg(kInterval * (n - 1) + 1)
                          .arg(kInterval * n)
                          .arg(speed(random), 0, 'f', 2)
                          .arg(speed(random) / 3, 0, 'f', 2)
                          .arg(kTravelSamplesPerDetector / intervals)
                          .toUtf8();
        }
        for (int s = 0; s < kSamplesPerCollector; ++s) {
            // Multiplying before dividing spreads the samples over the whole period: the last, s =
            // 317, falls at 1 + 1141200 / 318 = 3589. A step of 3600 / 318 = 11 computed first
            // would stop at 3488.
            const int t = 1 + s * kPeriod / kSamplesPerCollector;
            // The - 1 keeps a second that ends an interval inside it, as in the aggregate rows: t
            // = 300 gives 1, t = 301 gives 2.
            const int n = (t - 1) / kInterval + 1;
            // link * 1000 + s stays unique within a run while a link has fewer than 1000 samples:
            // link 2, s = 5 gives 2005.
            samples += QStringLiteral("%1,%2,%3,%4,小客车,4.50,50.00,%5,0.12,25.00,2.10\n")
                           .arg(n)
                           .arg(link * 1000 + s)
                           .arg(t)
                           .arg(s % 90)
                           .arg(speed(random), 0, 'f', 2)
                           .toUtf8();
        }
        for (int s = 0; s < kTravelSamplesPerDetector; ++s) {
            // Ten samples fall in each interval: s = 0 to 9 give 1, s = 119 gives 119 * 12 / 120 +
            // 1 = 12. The two times written below lie 50 s apart inside that interval, 310 and 360
            // for n = 2.
            const int n = s * intervals / kTravelSamplesPerDetector + 1;
            travelSamples += QStringLiteral("%1,%2,%3,%4,%5,%6,%7,280.00,%8,50.00\n")
                                 .arg(n)
                                 .arg(kInterval * (n - 1) + 1)
                                 .arg(kInterval * n)
                                 .arg(link * 1000 + s)
                                 .arg(kInterval * (n - 1) + 10)
                                 .arg(kInterval * (n - 1) + 60)
                                 .arg(speed(random), 0, 'f', 2)
                                 .arg(speed(random) / 4, 0, 'f', 2)
                                 .toUtf8();
        }
        // The number starts at 1, like the one in the name, and keeps the file names of the links
        // apart.
        const QString id = QStringLiteral("(ID%1).csv").arg(link + 1);
        writeFile(folder + gSimuWords.mCollectorAggrFilePrefix + name + id, gSimuWords.mCollectorAggrHeader, aggr);
        writeFile(folder + gSimuWords.mCollectorSampleFilePrefix + name + id, gSimuWords.mCollectorSampleHeader,
                  samples);
        writeFile(folder + gSimuWords.mQueueAggrFilePrefix + name + id, gSimuWords.mQueueAggrHeader, queue);
        writeFile(folder + gSimuWords.mTravelAggrFilePrefix + name + id, gSimuWords.mTravelAggrHeader, travel);
        writeFile(folder + gSimuWords.mTravelSampleFilePrefix + name + id, gSimuWords.mTravelSampleHeader,
                  travelSamples);
    }
}

// 20 data items of 22 detectors each, in the editor's content table.
void fillItems(QTableWidget* table)
{
    // Dropping old rows first lets the table be filled again without doubling its items.
    table->setRowCount(0);
    const int per = kLinks / kItems;
    for (int item = 0; item < kItems; ++item) {
        QStringList names;
        for (int k = 0; k < per; ++k)
            names.append(nameOf(item * per + k));
        // The row has to exist before setItem, which ignores cells outside the table. The table
        // then owns the items.
        table->insertRow(item);
        table->setItem(item, 0, new QTableWidgetItem(QStringLiteral("数据项%1").arg(item + 1)));
        table->setItem(item, 1, new QTableWidgetItem(names.join(QLatin1Char(','))));
    }
}

// Chooses the runs' folders in the editor's slots; the slowest choice (list and scan).
double chooseFolders(KovaScriptedDialogs& dialogs, ResultChartEditor* editor, const QStringList& folders)
{
    double slowest = 0;
    for (int slot = 1; slot <= folders.size(); ++slot) {
        // The answer is queued before the click, because the click opens the folder choice and
        // returns only after its directly connected handlers have run. Slots count from 1, the
        // list from 0.
        dialogs.pushPath(folders.at(slot - 1));
        QElapsedTimer timer;
        timer.start();
        editor->findChild<QToolButton*>(QStringLiteral("btnSimuResult%1").arg(slot))->click();
        slowest = std::max(slowest, ms(timer.nsecsElapsed()));
    }
    return slowest;
}

// Builds one chart by pressing the editor's own controls, and returns the milliseconds. The
// measure is the object name of a radio button, set before the clock starts.
double chart(QWidget* editor, const char* measure)
{
    editor->findChild<QRadioButton*>(QLatin1String(measure))->setChecked(true);
    QElapsedTimer timer;
    timer.start();
    editor->findChild<QPushButton*>(QStringLiteral("btnSure"))->click();
    // Events the click left waiting, such as paints, are handled inside the measured time.
    QCoreApplication::processEvents();
    return ms(timer.nsecsElapsed());
}

} // namespace

// Writes the folders, then takes the four editors in turn through the same steps: open, choose
// folders, fill items, build. Returns 2 for a bad number of runs and 1 when the temporary folder
// or the list of detectors is not as needed.
int main(int argc, char** argv)
{
    KovaCommandLine commandLine(QStringLiteral("win_charts"),
                                QStringLiteral("Charts result folders through the main window, timed."));
    commandLine.addPositional(QStringLiteral("runs"), QStringLiteral("Result folders (1 to 5, default 5)."),
                              QStringLiteral("[runs]"));
    if (const int code = commandLine.parse(argc, argv); code >= 0)
        return code;
    // Removes itself with its contents when main returns; being declared before the application
    // and the dialogs, it outlives them.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    // Set before the application and the window exist, so that settings Qt keeps under this
    // variable go to the temporary folder and not to the user's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
    KovaPlatform::chooseOffscreenPlatform(true); // timed without a display's drawing
    QApplication app(argc, argv);
    // Line buffering shows each result as soon as it is printed, also when the output goes to a
    // pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // atoi gives 0 for text that is no number, which the range check then refuses.
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    if (runs < 1 || runs > 5) {
        std::fprintf(stderr, "usage: win_charts [runs 1..5]\n");
        return 2;
    }
    FileHelper::setBaseDirPath(home.path() + QStringLiteral("/base/"));
    KovaScriptedDialogs dialogs;
    KovaDialogService::setInstance(&dialogs);

    QElapsedTimer timer;
    timer.start();
    QStringList folders;
    for (int run = 0; run < runs; ++run) {
        const QString folder = FileHelper::simuReusltDir(QStringLiteral("2026010112000%1").arg(run),
                                                         QStringLiteral("grid10x10.kova"), QString());
        QDir().mkpath(folder);
        // writeRun joins the file prefixes straight onto the folder, so it gets the path as
        // FileHelper returns it; cleanPath, used for the dialogs, would take off a trailing slash.
        writeRun(folder, 4711u + unsigned(run));
        folders.append(QDir::cleanPath(folder));
    }
    std::printf("wrote %d runs of %d links (%d collector samples each) in %.0f ms (not part of the aims)\n", runs,
                kLinks, kLinks * kSamplesPerCollector, ms(timer.nsecsElapsed()));

    auto* window = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
    bool ok = true;

    // The slot is called by name and runs at once on this thread, so the editor can be fetched on
    // the next line. The other three charts follow the same order.
    QMetaObject::invokeMethod(window, "vehiDrivinfoChart");
    VehicleDrivinfoChartEditior* collectors = window->vehicleDrivinfoChartEditor();
    const double scan = chooseFolders(dialogs, collectors, folders);
    std::printf("folder scan (slowest of %d choices, %d detectors listed): %.1f ms%s\n", runs,
                collectors->detectorModel()->rowCount(), scan, scan < 300 ? "" : "  ABOVE AIM");
    // The runs share their detector names, so five folders still have to list 440 and not 2200.
    // Without this check the times below could come from an empty or partial scan.
    if (collectors->detectorModel()->rowCount() != kLinks) {
        std::fprintf(stderr, "the editor lists %d detectors, not %d\n", collectors->detectorModel()->rowCount(),
                     kLinks);
        return 1;
    }
    fillItems(collectors->contentTable());
    const double first = chart(collectors, "rdbtn1");
    std::printf("first chart of the process (fonts loaded): collector speed %.0f ms\n", first);
    struct Timing
    {
        const char* name;
        double value;
    };
    QList<Timing> timings;
    // The same chart once more, now without the first-use cost, to compare with the figure above.
    timings.append({"collector speed (again)", chart(collectors, "rdbtn1")});
    timings.append({"collector flow", chart(collectors, "rdbtn2")});
    collectors->closeWindow();
    collectors->view()->close();

    QMetaObject::invokeMethod(window, "vehiQueueChart");
    VehicleQueueChartEditior* queues = window->vehicleQueueChartEditor();
    // The slowest choice is not kept here: the scan is reported for the collector editor alone.
    chooseFolders(dialogs, queues, folders);
    fillItems(queues->contentTable());
    timings.append({"queue length", chart(queues, "rdbtn2")});
    timings.append({"queue stops", chart(queues, "rdbtn4")});
    queues->closeWindow();

    QMetaObject::invokeMethod(window, "vehiTravelChart");
    VehicleTravelChartEditor* travel = window->vehicleTravelChartEditor();
    chooseFolders(dialogs, travel, folders);
    fillItems(travel->contentTable());
    timings.append({"travel time", chart(travel, "rdbtn1")});
    timings.append({"travel delay", chart(travel, "rdbtn2")});
    travel->closeWindow();

    QMetaObject::invokeMethod(window, "heatMapSTCChart");
    HeatMapSTCChartEditor* heat = window->heatMapSTCChartEditor();
    chooseFolders(dialogs, heat, folders);
    fillItems(heat->contentTable());
    HeatMapSTCWidget* widget = heat->view()->widget();
    heat->view()->resize(1600, 1000);
    timer.restart();
    // Unlike chart(), no events are processed here, so waiting paints stay out of the build time;
    // painting is timed by the render calls below.
    heat->findChild<QPushButton*>(QStringLiteral("btnSure"))->click();
    const double heatBuild = ms(timer.nsecsElapsed());
    // The widget gets the canvas's size, so a render covers the whole image.
    widget->setFixedSize(1200, 800);
    QImage canvas(1200, 800, QImage::Format_ARGB32);
    timer.restart();
    widget->render(&canvas);
    // Kept apart from the ten repaints, because the value image is made during this one.
    const double firstPaint = ms(timer.nsecsElapsed());
    double repaint = 0;
    for (int i = 0; i < 10; ++i) {
        timer.restart();
        widget->render(&canvas);
        // The slowest of the ten counts, so a single slow repaint is enough to miss the aim.
        repaint = std::max(repaint, ms(timer.nsecsElapsed()));
    }
    timings.append({"heat map build (first run's speeds)", heatBuild});

    // A missed aim only marks its line; it does not change the exit code.
    for (const Timing& timing : timings)
        std::printf("chart %-36s %.0f ms%s\n", timing.name, timing.value, timing.value < 1000 ? "" : "  ABOVE AIM");
    std::printf("heat map first paint at 1200x800 (value image made): %.1f ms\n", firstPaint);
    std::printf("heat map repaint at 1200x800 (slowest of 10): %.1f ms%s\n", repaint,
                repaint < 30 ? "" : "  ABOVE AIM");

    // Widgets have to go before the application object does, and the window goes while the dialog
    // service is still set.
    delete window;
    // The service holds a pointer to the local dialogs object, which ends with main.
    KovaDialogService::setInstance(nullptr);
    return ok ? 0 : 1;
}
