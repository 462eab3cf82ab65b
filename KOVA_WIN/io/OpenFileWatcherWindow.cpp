/*
 * Runs a network read behind a modal progress dialog. openWindow chooses between the file and the
 * server and hands the read to showWhile, which runs it from inside the dialog's own event loop;
 * openFileByPath and openWindowForRecover call the reader directly and show nothing. All three
 * share one reader, made on first use together with its hooks and wired to the dialog's signals by
 * watch.
 */
#include "OpenFileWatcherWindow.h"

#include <QIcon>
#include <QTimer>

#include "GuiInterface.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaWinGlobals.h"
#include "NetFileSafety.h"
#include "NetworkDatabase.h"
#include "WindowDocumentHooks.h"
#include "WindowExposure.h"

OpenFileWatcherWindow::OpenFileWatcherWindow(QWidget* parent)
    : QDialog(parent), FormProgressObserver(mForm, parent), mpMainWindow(parent)
{
    // Without the title bar's buttons the dialog cannot be closed from there in the middle of a
    // read.
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowMaximizeButtonHint &
                   ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    mForm.setupUi(this);
    resize(int(430 / gScreenScaling), int(123 / gScreenScaling));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    setWindowTitle(QStringLiteral("读路网数据"));
    connect(this, &OpenFileWatcherWindow::signalCloseWindow, this, &QDialog::close);
}

// Defined here because the header only forward-declares WindowDocumentHooks, and its unique_ptr
// needs the complete type to delete it.
OpenFileWatcherWindow::~OpenFileWatcherWindow() = default;

bool OpenFileWatcherWindow::showWhile(const std::function<bool()>& read, bool center)
{
    if (center)
        placeOverMainWindow();
    // On the screen before the read starts (a short read hides it again at once).
    WindowExposure::showExposed(this);
    bool answer = false;
    // The zero timer fires once exec() turns its loop. A reader that closes the window midway ends
    // that loop only after this lambda has returned, so the references to read and answer stay
    // valid.
    QTimer::singleShot(0, this, [this, &read, &answer] {
        answer = read();
        hide();
        close();
    });
    exec();
    return answer;
}

void OpenFileWatcherWindow::placeOverMainWindow()
{
    if (gpKovaInterface && gpKovaInterface->guiInterface()) {
        GuiInterface* gui = gpKovaInterface->guiInterface();
        // For a reported size of 1920 x 1080 this gives (745, 478).
        move(int((gui->winWidth() - 430) * 0.5), int((gui->winHeight() - 123) * 0.5));
    }
}

NetworkReader& OpenFileWatcherWindow::ownReader()
{
    // The hooks come first because the reader keeps only a plain pointer to them; as the earlier
    // member they are also destroyed after it.
    if (!mpReader) {
        mpHooks = std::make_unique<WindowDocumentHooks>(mpMainWindow);
        mpReader = std::make_unique<NetworkReader>(this, mpHooks.get());
        watch(*mpReader);
    }
    return *mpReader;
}

void OpenFileWatcherWindow::watch(NetworkReader& reader)
{
    connect(&reader, &NetworkReader::forLoadedNetFile, this, &OpenFileWatcherWindow::forLoadedNetFile);
    connect(&reader, &NetworkReader::signalCloseWindow, this, [this] {
        hide();
        emit signalCloseWindow();
    });
    connect(&reader, &NetworkReader::forThreadCreateGItems, this, &OpenFileWatcherWindow::forThreadCreateGItems);
}

bool OpenFileWatcherWindow::encryptFile(QString path)
{
    return NetFileSafety::toggleHeaderSafely(gDB, path, 0);
}

void OpenFileWatcherWindow::openWindow(QString path, long netId, bool center)
{
    // An empty path without a server reads nothing. The read's answer is dropped here, so callers
    // ask isLoaded() afterwards.
    NetworkReader& reader = ownReader();
    if (!path.isEmpty())
        showWhile([&] { return reader.readFile(path); }, center);
    else if (NetworkDatabase::onServer())
        showWhile([&] { return reader.readServer(netId); }, center);
}

void OpenFileWatcherWindow::openFileByPath(QSqlDatabase& db, QString path, long netId)
{
    ownReader().readPlainFile(db, path, netId);
}

bool OpenFileWatcherWindow::openWindowForRecover(QSqlDatabase& db, long netId, bool center)
{
    if (netId < 0)
        return false;
    if (center)
        placeOverMainWindow();
    return ownReader().readForRecover(db, netId);
}
