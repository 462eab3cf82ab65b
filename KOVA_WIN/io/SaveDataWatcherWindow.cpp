#include "SaveDataWatcherWindow.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QIcon>

#include "GuiInterface.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaWinGlobals.h"
#include "Net.h"
#include "NetFileSafety.h"
#include "SecondaryWindows.h"

SaveDataWatcherWindow* gpSaveDataWatcherWindow = nullptr;

SaveDataWatcherWindow::SaveDataWatcherWindow(QWidget* parent)
    : QMainWindow(parent), FormProgressObserver(mForm, parent), mpMainWindow(parent), mHooks(this, parent),
      mWriter(this, &mHooks)
{
    setAttribute(Qt::WA_ShowModal, true);
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowMinimizeButtonHint &
                   ~Qt::WindowMaximizeButtonHint);
    auto* central = new QWidget(this);
    mForm.setupUi(central);
    setCentralWidget(central);
    resize(int(430 / gScreenScaling), int(123 / gScreenScaling));
    setWindowTitle(QStringLiteral("保存路网数据"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    connect(this, &SaveDataWatcherWindow::closeWindow, this, &QWidget::close);
}

void SaveDataWatcherWindow::progressTurn(bool force)
{
    // A turn every 50 ms keeps the bar moving without slowing a save of many rows.
    constexpr qint64 kPaintTurnMSecs = 50;
    if (!isVisible() || (!force && mPaintTurn.isValid() && mPaintTurn.elapsed() < kPaintTurnMSecs))
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    mPaintTurn.start();
}

void SaveDataWatcherWindow::centreOnMainWindow()
{
    // Centred over the main window wherever it stands (its size alone would put the window near
    // the screen's top-left corner), with the size the window really has.
    if (mpMainWindow) {
        const QRect main = mpMainWindow->geometry();
        const QSize size = this->size().expandedTo(minimumSizeHint());
        move(main.x() + (main.width() - size.width()) / 2, main.y() + (main.height() - size.height()) / 2);
    } else if (gpKovaInterface && gpKovaInterface->guiInterface()) {
        GuiInterface* gui = gpKovaInterface->guiInterface();
        move((int(gui->winWidth()) - 430) / 2, (int(gui->winHeight()) - 123) / 2);
    }
}

bool SaveDataWatcherWindow::saveNet()
{
    centreOnMainWindow();
    // On the screen before the save starts: hidden again before that, the window would be given
    // the keyboard after it is gone.
    SecondaryWindows::showExposed(this);
    progressTurn(true);
    const bool ok = writeNet(gDB, gNet.id(), false);
    if (ok)
        mWriter.writeVersionCopy();
    return ok;
}

bool SaveDataWatcherWindow::saveNetAs(QString path)
{
    centreOnMainWindow();
    // On the screen before the save starts: hidden again before that, the window would be given
    // the keyboard after it is gone.
    SecondaryWindows::showExposed(this);
    progressTurn(true);
    if (!writeNetAs(gDB, gNet.id(), path))
        return false;
    mWriter.writeVersionCopy();
    return true;
}

void SaveDataWatcherWindow::saveData()
{
    writeNet(gDB, gNet.id(), false);
}

QString SaveDataWatcherWindow::uniqueCopyPath(QString path)
{
    return NetFileSafety::uniqueCopyPath(path);
}

bool SaveDataWatcherWindow::writeNet(QSqlDatabase& db, long netId, bool closeOnly)
{
    const bool ok = mWriter.write(db, netId, closeOnly);
    emit closeWindow();
    return ok;
}

bool SaveDataWatcherWindow::writeNetAs(QSqlDatabase& db, long netId, QString path)
{
    const bool ok = mWriter.writeAs(db, netId, path);
    emit closeWindow();
    return ok;
}

bool SaveDataWatcherWindow::writeNetToDatabase(QSqlDatabase& db)
{
    return mWriter.writeToDatabase(db);
}

void SaveDataWatcherWindow::reportSaveErrors()
{
    mWriter.reportErrors();
}
