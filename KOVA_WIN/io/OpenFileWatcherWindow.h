// The open's progress view: a small modal window that shows a network read (NetworkReader) as it
// goes, the step's title, a counter and a bar, and shows the read's notices as message boxes over
// the main window. It observes the read and shows itself while it runs; the read, its checks and
// its items are the reader's, run by the view's caller (the main window's file controller, the
// file commands) with the window library's hooks (WindowDocumentHooks).
//
// A short-lived local object of its caller: made with the main window as parent, used for one
// read and destroyed. GUI thread only.
#pragma once
#include <QDateTime>
#include <QDialog>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

#include "FormProgress.h"
#include "FormProgressObserver.h"
#include "KovaWinGlobal.h"
#include "NetworkReader.h"

class WindowDocumentHooks;

class KOVA_WIN_EXPORT OpenFileWatcherWindow : public QDialog, public FormProgressObserver
{
    Q_OBJECT

public:
    explicit OpenFileWatcherWindow(QWidget* parent = nullptr);
    ~OpenFileWatcherWindow() override;

    // Shows the view (centred on the main window when asked) and runs read at the first turn of
    // the view's own modal loop: once the view is exposed it has painted, and user input waits
    // for the end of the read. Hidden again afterwards; answers what read answered.
    bool showWhile(const std::function<bool()>& read, bool center);

    // --- A read of the view's own, for a caller that needs nothing else (tests, tools) ---
    // The reader with the window's hooks (the parent as main window) and this view observing it.
    // Reads the file at path (header possibly scrambled) or, with an empty path on a server,
    // network netId, while the view shows.
    void openWindow(QString path, long netId, bool center);
    // Closes the open database and reads a plain file without showing the view.
    void openFileByPath(QSqlDatabase& db, QString path, long netId);
    // Reads network netId again from where the open network is stored (the reader's
    // readForRecover) without showing the view: false at once for an id below 0. With center
    // the view is placed over the main window as openWindow places it. Answers the read's
    // outcome; the view is closed afterwards.
    bool openWindowForRecover(QSqlDatabase& db, long netId, bool center);

    // Toggles the header of the file at path with the key of the open network's schema version
    // (the same call scrambles and unscrambles); false when the version has no key or the file
    // cannot be read or written. The file is changed whole or not at all.
    bool encryptFile(QString path);

    // The view closes when reader says an entry point has ended (its signalCloseWindow), and
    // relays the reader's forLoadedNetFile and forThreadCreateGItems.
    void watch(NetworkReader& reader);

    using LoadTimes = NetworkReader::LoadTimes;
    static LoadTimes lastLoadTimes() { return NetworkReader::lastLoadTimes(); }
    static QString upgradedNetPath(const QString& databaseName) { return NetworkReader::upgradedNetPath(databaseName); }

    // The state after the view's own read (nothing read: not loaded).
    bool isLoaded() const { return mpReader && mpReader->isLoaded(); }
    long netId() const { return mpReader ? mpReader->netId() : -1; }
    QString netPath() const { return mpReader ? mpReader->netPath() : QString(); }
    QString openMode() const { return mpReader ? mpReader->openMode() : QString(); }
    QDateTime netFileCreatedTime() const { return mpReader ? mpReader->netFileCreatedTime() : QDateTime(); }
    FormProgress& form() { return mForm; }

signals:
    // The signals of the read the view watches (see NetworkReader); signalCloseWindow closes the
    // view, itemCreated is never emitted.
    void forLoadedNetFile();
    void signalCloseWindow();
    void itemCreated(QGraphicsItem* item);
    void forThreadCreateGItems();

private:
    // Centred on the main window (as its interface reports its size).
    void placeOverMainWindow();
    // The view's own reader, made for its first read.
    NetworkReader& ownReader();

    FormProgress mForm;
    QWidget* mpMainWindow = nullptr;
    std::unique_ptr<WindowDocumentHooks> mpHooks;
    std::unique_ptr<NetworkReader> mpReader;
};
