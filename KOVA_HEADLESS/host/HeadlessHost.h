// The application interface of a program or script that reads a network and runs it without a
// window: what plug-ins and models reach through gpKovaInterface (the configuration, the plug-in
// registration, the model framework, the network and simulation interfaces), a scene without a
// view, the one run (SimuRun), and the read and the save of a network file through the network
// document with the headless read and write hooks. It takes the main window's place for
// kovari_offscreen and headless scripts; nothing of the window library is loaded.
//
// Without a window nobody answers a box: the host installs the printing dialog service
// (PrintingDialogService: each box on standard error and in the log, answered as closing it
// would) unless a service is installed already; a script may install its own over it.
//
// One at a time: the constructor publishes it as gpKovaInterface (when none is published) and
// makes the scene, the layer manager and the run; the destructor stops a run still going,
// releases the plug-ins and the models, gives the network file its stored header back and frees
// the scene. The plug-ins registered through loadPluginFromMem belong to it. GUI thread only (the
// thread of the application object); the kernel threads reach the simulation interface.
#pragma once
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include "KovaHeadlessGlobal.h"
#include "KovaInterface.h"

class GraphicsScene;
class KovaDialogService;
class GuiInterface;
class HeadlessNetInterface;
class HeadlessSimuInterface;
class IKovaModel;
class KovaPlugin;
class SimuRun;

class KOVA_HEADLESS_EXPORT HeadlessHost : public KovaInterface
{
    Q_OBJECT

public:
    // config: the configuration plug-ins and the read see ("__simuafterload" runs the network
    // right after its read; "__accemultiples", "__simutimeinterval" and the rest as the window
    // reads them). A non-empty "__workspace" becomes the base folder first.
    explicit HeadlessHost(const QJsonObject& config = QJsonObject());
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;
    ~HeadlessHost() override;

    // --- KovaInterface ---
    // The model registry with its built-in models, then the composite model; once. The workspace's
    // run settings ("config.json") are read first, as the window reads them at its start.
    void initData() override;
    QJsonObject config() override;
    // Sets the key in the configuration (memory only); a null or invalid value is ignored.
    void setConfigProperty(QString key, QVariant value) override;
    // "__workerkey" read as a base-10 number held in a string: -1 when absent or null.
    int workerKey() override;
    // Registers the plug-in (owned from here on) and makes it current; false, with the plug-in
    // kept but not current, when one of its name is registered already.
    bool loadPluginFromMem(KovaPlugin* pPlugin) override;
    // Every plug-in unloaded and deleted, no current plug-in; nothing (with a warning) while a run
    // goes on, which calls the plug-in it took at its start until it stops.
    void releasePlugins() override;
    GuiInterface* guiInterface() override;
    NetInterface* netInterface() override;
    SimuInterface* simuInterface() override;

    // Reads the network file through the network document: the probe, the row checks, the items,
    // the plug-in's and the models' hooks in the read's order, the run after the read when the
    // configuration asks. A run going on is stopped first. Notices go through the dialog service.
    // True when the network was read.
    bool openNetFile(const QString& path);
    // Saves the open network into its file as the main window's Save does: refused while a run
    // goes on or when a plug-in changed flows during the run, rows the read left out dropped only
    // when the user agrees (asked through the dialog service), the log row and the backups at time
    // now, the whole network written in one transaction with the run settings and every model's
    // rows, then the version copy of a multi-network file. Failures are told through the dialog
    // service with the window's messages; a failed write leaves the file's network as it was.
    // True when the network was written.
    bool saveNetFile(const QDateTime& now = QDateTime::currentDateTime());
    // Save As: the same, written into a whole copy of the open file that becomes path (a free
    // "-副本" name when path exists) and is read as the open network; the file that was open
    // gets only the log row. False for an empty path.
    bool saveNetFileAs(const QString& path, const QDateTime& now = QDateTime::currentDateTime());
    // The rows the last read named as not read.
    QStringList unreadRows() const { return mUnreadRows; }
    SimuRun& run() { return *mpRun; }

    // Closes the network file and every database connection of the process; the file gets its
    // stored (scrambled) header back. At the end of the host or the main window.
    static void closeNetworkFile();

    // The model framework of a process (the model manager with the built-in models, and the public
    // model), made once and published before its set-up runs; freed again by releaseModelFramework
    // (nothing when none was made). The window's application interface shares both.
    static void makeModelFramework();
    static void releaseModelFramework();
    // The process's current plug-in and composite model (null: none), which the hosts (this one,
    // the window's plug-in manager) change only through these: published for the plug-ins, the
    // network library and the window (gpKovaPlugin, gpPubModel), and told to the kernel, whose
    // runs take them at their start (RunContext::useHostPlugin, useHostModels). Neither is owned here.
    static void publishPlugin(KovaPlugin* plugin);
    static void publishModels(IKovaModel* models);
    static KovaPlugin* plugin();
    static IKovaModel* models();
    // Loads Qt's own catalogue ("qt_<language>.qm" from Qt's translations folder, which Debian's
    // qttranslations5-l10n fills) so that Qt's texts speak the configuration's language; one
    // catalogue per process, replaced by the next call. Answers the file loaded, empty when there
    // is none for the language (the untranslated texts then stay).
    static QString installQtCatalogue(const QString& language);
    // Sends Qt's debug and information messages (qDebug, qInfo: the libraries' tracing) to the log
    // at debug level instead of standard error; warnings and worse go on as before. Once per process.
    static void routeQtTracingToLog();
    // "__language" of the configuration, "zh_CN" when it names none.
    static QString language(const QJsonObject& config);
    // "__workspace" as a base folder: "\\" turned into "/", one trailing "/"; empty for empty.
    static QString workspaceFolder(const QString& workspace);

private:
    bool save(const QString& saveAsPath, const QDateTime& now);

    QJsonObject mConfig;
    // The dialog service the host installed (none when one was installed before it).
    std::unique_ptr<KovaDialogService> mpDialogs;
    std::unique_ptr<GuiInterface> mpGui;
    std::unique_ptr<HeadlessNetInterface> mpNet;
    std::unique_ptr<SimuRun> mpRun;
    std::unique_ptr<HeadlessSimuInterface> mpSimu;
    QList<KovaPlugin*> mlPlugins; // owned
    KovaPlugin* mpCurrentPlugin = nullptr; // of mlPlugins, the one published
    QStringList mUnreadRows;
    bool mbPublished = false;
};
