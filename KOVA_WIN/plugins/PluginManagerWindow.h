// The window in which the user sees the plug-in libraries of the plug-in folder, sees which one is
// the default plug-in, makes another one the default or clears the default (the per-user settings
// value "__pluginlibpath"; a change takes effect at the next start). It works on the main window's
// PluginManager, which it does not own. The main window creates one, opens it from its plug-in
// manager action and deletes it at shutdown. GUI thread only.
#pragma once
#include <QMainWindow>
#include <QString>

#include "KovaWinGlobal.h"
#include "PluginManagerForm.h"

class PluginManager;

class KOVA_WIN_EXPORT PluginManagerWindow : public QMainWindow
{
    Q_OBJECT

public:
    PluginManagerWindow(PluginManager* manager, QWidget* parent = nullptr);
    ~PluginManagerWindow() override;

    // Rebuilds the table, then shows the window as a window of its own.
    void openWindow();
    // Rebuilds the table from the manager's library list and the stored default.
    void refreshPluginTable();
    // Makes the listed plug-in the default and tells the user the outcome.
    void setDefault(QString name);

    // The name of the last selected row (empty until a row is selected).
    QString selectedPluginName() const { return mSelectedPluginName; }
    Ui_PluginManagerForm& form() { return mForm; }

    // Fixed descriptions of the plug-ins the product knows; every other name has none.
    static QString descriptionOf(const QString& name);

public slots:
    void doUnSetDefault();

private slots:
    void doSelectPlugin();
    void doSetDefault();
    void doLoadPlugin();
    void closeWindow();

private:
    Ui_PluginManagerForm mForm;
    QString mSelectedPluginName;
    PluginManager* mpManager = nullptr;
};
