/*
 * Shows a progress window while a network is written. Every write goes through withOwnWriter,
 * which makes a writer and its hooks for that one call. saveNet and saveNetAs add saveShown and
 * showWhile, which put the window up and close it; writeNet, writeNetAs and writeNetToDatabase
 * never show it themselves. The write blocks the GUI thread, so the window repaints only when
 * progressTurn is called in between.
 */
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
#include "NetworkWriter.h"
#include "WindowDocumentHooks.h"
#include "WindowExposure.h"

SaveDataWatcherWindow* gpSaveDataWatcherWindow = nullptr;

namespace {

// A write of the view's own: the writer with the window's hooks, the view observing it.
template <typename Write> auto withOwnWriter(SaveDataWatcherWindow* view, Write write)
{
    // The writer gets a pointer to the hooks, so they are declared first and destroyed last. Both
    // end with this call; write must not keep the writer.
    WindowDocumentHooks hooks(view->mainWindow(), view);
    NetworkWriter writer(view, &hooks);
    return write(writer);
}

} // namespace

SaveDataWatcherWindow::SaveDataWatcherWindow(QWidget* parent)
    : QMainWindow(parent), FormProgressObserver(mForm, parent), mpMainWindow(parent)
{
    // Makes the window modal without an exec() loop of its own; Qt applies it when the window is
    // shown, so it is set before that.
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

SaveDataWatcherWindow& SaveDataWatcherWindow::mainOrOwn(QWidget* parent, std::unique_ptr<SaveDataWatcherWindow>& own)
{
    // own stays empty when the main window's view exists. Otherwise the returned reference is
    // valid only as long as the caller keeps own.
    if (gpSaveDataWatcherWindow)
        return *gpSaveDataWatcherWindow;
    own = std::make_unique<SaveDataWatcherWindow>(parent);
    return *own;
}

void SaveDataWatcherWindow::progressTurn(bool force)
{
    // A turn every 50 ms keeps the bar moving without slowing a save of many rows.
    constexpr qint64 kPaintTurnMSecs = 50;
    // Forcing skips the interval but not the visibility check. With unforced calls at 0, 20 and 60
    // ms and quick painting, the first runs because the timer is not yet valid, the second is
    // dropped and the third runs.
    if (!isVisible() || (!force && mPaintTurn.isValid() && mPaintTurn.elapsed() < kPaintTurnMSecs))
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Restarted after the events are handled, so the time spent painting does not count towards
    // the next interval.
    mPaintTurn.start();
}

void SaveDataWatcherWindow::centreOnMainWindow()
{
    // Centred over the main window wherever it stands (its size alone would put the window near
    // the screen's top-left corner), with the size the window really has.
    if (mpMainWindow) {
        const QRect main = mpMainWindow->geometry();
        // Before the first show the layout may need more room than the size set in the
        // constructor, hence the minimum hint. A 430 x 123 view over a 1200 x 800 window at (100,
        // 50) goes to (485, 388).
        const QSize size = this->size().expandedTo(minimumSizeHint());
        move(main.x() + (main.width() - size.width()) / 2, main.y() + (main.height() - size.height()) / 2);
    } else if (gpKovaInterface && gpKovaInterface->guiInterface()) {
        GuiInterface* gui = gpKovaInterface->guiInterface();
        move((int(gui->winWidth()) - 430) / 2, (int(gui->winHeight()) - 123) / 2);
    }
}

bool SaveDataWatcherWindow::showWhile(const std::function<bool()>& write)
{
    centreOnMainWindow();
    // On the screen before the save starts: hidden again before that, the window would be given
    // the keyboard after it is gone.
    WindowExposure::showExposed(this);
    // Forced, because a turn from a save just before could still be within the interval and the
    // window would stay unpainted when the write begins.
    progressTurn(true);
    const bool ok = write();
    // The connection is direct within the GUI thread, so the window is already closed when this
    // function returns.
    emit closeWindow();
    return ok;
}

bool SaveDataWatcherWindow::saveShown(const std::function<bool(NetworkWriter&)>& write)
{
    return withOwnWriter(this, [&](NetworkWriter& writer) {
        const bool ok = showWhile([&] { return write(writer); });
        // The version copy comes after the window has closed and only for a network that was
        // written. It needs the same writer, and its outcome does not change the answer.
        if (ok)
            writer.writeVersionCopy();
        return ok;
    });
}

bool SaveDataWatcherWindow::saveNet()
{
    return saveShown([](NetworkWriter& writer) { return writer.write(gDB, gNet.id(), false); });
}

bool SaveDataWatcherWindow::saveNetAs(QString path)
{
    return saveShown([&path](NetworkWriter& writer) { return writer.writeAs(gDB, gNet.id(), path); });
}

void SaveDataWatcherWindow::saveData()
{
    // Writes without showing the view or making a version copy, and drops the result; saveNet does
    // all three.
    writeNet(gDB, gNet.id(), false);
}

QString SaveDataWatcherWindow::uniqueCopyPath(QString path)
{
    return NetFileSafety::uniqueCopyPath(path);
}

bool SaveDataWatcherWindow::writeNet(QSqlDatabase& db, long netId, bool closeOnly)
{
    const bool ok = withOwnWriter(this, [&](NetworkWriter& writer) { return writer.write(db, netId, closeOnly); });
    // Sent after a failed write too, so a view that the caller had shown does not stay open.
    emit closeWindow();
    return ok;
}

bool SaveDataWatcherWindow::writeNetAs(QSqlDatabase& db, long netId, QString path)
{
    const bool ok = withOwnWriter(this, [&](NetworkWriter& writer) { return writer.writeAs(db, netId, path); });
    emit closeWindow();
    return ok;
}

bool SaveDataWatcherWindow::writeNetToDatabase(QSqlDatabase& db)
{
    return withOwnWriter(this, [&](NetworkWriter& writer) { return writer.writeToDatabase(db); });
}

void SaveDataWatcherWindow::reportSaveErrors()
{
    withOwnWriter(this, [](NetworkWriter& writer) {
        writer.reportErrors();
        return true;
    });
}
