// The open's progress window: a small modal window that shows a network read (NetworkReader)
// as it goes, the step's title, a counter and a bar, and shows the read's notices as message
// boxes over the main window. The read itself, its checks and its items are the reader's; the
// window library's answers to the read's hooks are WindowReadHooks'.
//
// A short-lived local object of its caller: made with the main window as parent, used for one
// entry point and destroyed. GUI thread only.
#pragma once
#include <QDateTime>
#include <QDialog>
#include <QSqlDatabase>
#include <QString>

#include "FormProgress.h"
#include "FormProgressObserver.h"
#include "KovaWinGlobal.h"
#include "NetworkReader.h"
#include "WindowReadHooks.h"

class KOVA_WIN_EXPORT OpenFileWatcherWindow : public QDialog, public FormProgressObserver
{
    Q_OBJECT

public:
    explicit OpenFileWatcherWindow(QWidget* parent = nullptr);
    ~OpenFileWatcherWindow() override;

    // Shows the window (centred on the main window when asked) and reads the file at path
    // (header possibly scrambled) or, with an empty path on a server, network netId; runs the
    // modal loop until the read has ended.
    void openWindow(QString path, long netId, bool center);
    // Closes the open database and reads a plain file without showing the window.
    void openFileByPath(QSqlDatabase& db, QString path, long netId);

    using LoadTimes = NetworkReader::LoadTimes;
    static LoadTimes lastLoadTimes() { return NetworkReader::lastLoadTimes(); }
    static QString upgradedNetPath(const QString& databaseName) { return NetworkReader::upgradedNetPath(databaseName); }

    bool isLoaded() const { return mReader.isLoaded(); }
    long netId() const { return mReader.netId(); }
    QString netPath() const { return mReader.netPath(); }
    QString openMode() const { return mReader.openMode(); }
    QDateTime netFileCreatedTime() const { return mReader.netFileCreatedTime(); }
    FormProgress& form() { return mForm; }

    // --- NetworkDocumentObserver (the rest is FormProgressObserver's) ---
    void unreadRows(const QStringList& rows) override;

signals:
    void forLoadedNetFile();
    void signalCloseWindow();

private slots:
    void openFileByKey();
    void openPostgreSql();

private:
    FormProgress mForm;
    QWidget* mpMainWindow = nullptr;
    WindowReadHooks mHooks;
    NetworkReader mReader;
    QString mPath;
    long mNetId = -1;
};
