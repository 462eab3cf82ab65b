// The run settings the workspace's "config.json" keeps (the output switches, folders and column
// lists of the trajectories and the lamp states, the optional models switched on), read into the
// open network's run settings (NetworkSettings) at start-up by the main window and the headless
// host alike, and the keys a missing file is made with. Static functions only, no state; GUI thread (start-up).
#pragma once
#include <QJsonObject>
#include <QSet>
#include <QString>

#include "KovaHeadlessGlobal.h"

class QWidget;

class KOVA_HEADLESS_EXPORT WorkspaceRunSettings
{
public:
    // The optional models switched on when the configuration names none: every switchable model.
    static QSet<QString> defaultActiveModels();
    // "a, b,,c" -> {a, b, c}: spaces removed, empty items dropped.
    static QSet<QString> parseActiveModels(const QString& text);
    // The default column lists of the result files, one CSV header line each: every column.
    static QString defaultTraceHeader();
    static QString defaultLampStatusHeader();

    // The start-up read: the optional models go back to the default, then, when the base folder's
    // "config.json" exists, its run keys are read (a file that cannot be read as settings counts
    // as empty and is reported once, over problemParent); when it does not, it is made with the
    // run keys' defaults and extraKeys (the settings in memory stay as they are until the next
    // start). lampStatusOffered: the lamp-state output can be switched on (else it stays off).
    // True when the file existed.
    static bool load(bool lampStatusOffered, const QJsonObject& extraKeys = QJsonObject(),
                     QWidget* problemParent = nullptr);
    // The run keys of config into the open network's run settings; absent keys keep them, but for the
    // folders (the result folder then) and the column lists (every column then).
    static void read(const QJsonObject& config, bool lampStatusOffered);
    // The result folder the output keys default to: "SimuResult" in the configuration's folder;
    // without a workspace (FileHelper::baseDirIsLibraryFolder) none: the run's own result folder.
    // load() then neither reads nor makes a config.json.
    static QString defaultResultFolder();
};
