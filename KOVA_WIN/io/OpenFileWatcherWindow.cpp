#include "OpenFileWatcherWindow.h"

#include <QIcon>
#include <QTimer>

#include "DBTools.h"
#include "GuiInterface.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaWinGlobals.h"
#include "NetFileCommands.h"
#include "SecondaryWindows.h"

OpenFileWatcherWindow::OpenFileWatcherWindow(QWidget* parent)
    : QDialog(parent), FormProgressObserver(mForm, parent), mpMainWindow(parent), mHooks(parent), mReader(this, &mHooks)
{
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowMaximizeButtonHint &
                   ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    mForm.setupUi(this);
    resize(int(430 / gScreenScaling), int(123 / gScreenScaling));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    setWindowTitle(QStringLiteral("读路网数据"));
    connect(this, &OpenFileWatcherWindow::signalCloseWindow, this, &QDialog::close);
}

OpenFileWatcherWindow::~OpenFileWatcherWindow() = default;

void OpenFileWatcherWindow::openWindow(QString path, long netId, bool center)
{
    if (center && gpKovaInterface && gpKovaInterface->guiInterface()) {
        GuiInterface* gui = gpKovaInterface->guiInterface();
        move(int((gui->winWidth() - 430) * 0.5), int((gui->winHeight() - 123) * 0.5));
    }
    mPath = path;
    mNetId = netId;
    // On the screen before the read starts (a short read hides it again at once). Once it is
    // exposed it has painted: the read starts at the first turn of the window's own event loop,
    // with no wait of its own.
    SecondaryWindows::showExposed(this);
    if (!path.isEmpty())
        QTimer::singleShot(0, this, SLOT(openFileByKey()));
    else if (DBTools::mDbDriver == QLatin1String("QPSQL"))
        QTimer::singleShot(0, this, SLOT(openPostgreSql()));
    else
        return;
    exec();
}

void OpenFileWatcherWindow::openFileByKey()
{
    if (mReader.readFile(mPath))
        emit forLoadedNetFile();
    hide();
    emit signalCloseWindow();
}

void OpenFileWatcherWindow::openPostgreSql()
{
    if (mReader.readServer(mNetId))
        emit forLoadedNetFile();
    hide();
    emit signalCloseWindow();
}

void OpenFileWatcherWindow::openFileByPath(QSqlDatabase& db, QString path, long netId)
{
    mReader.readPlainFile(db, path, netId);
    emit signalCloseWindow();
}

void OpenFileWatcherWindow::unreadRows(const QStringList& rows)
{
    NetFileCommands::setUnreadRows(rows);
}
