// Stand-in for the window library in the launcher tests. Built in three variants:
// with "classFactory" only, with "classFactory" and "classFactoryWithFilePath", and with
// neither. The windows they build record how they were asked for.
#include <QMainWindow>
#include <QVariant>

#if defined(FAKE_WIN_CLASS_FACTORY)
extern "C" Q_DECL_EXPORT QMainWindow* classFactory(int flag)
{
    auto* window = new QMainWindow;
    window->setObjectName(QStringLiteral("classFactory"));
    window->setProperty("factoryFlag", flag);
    return window;
}
#endif

#if defined(FAKE_WIN_WITH_FILE_PATH)
extern "C" Q_DECL_EXPORT QMainWindow* classFactoryWithFilePath(const char* netFile)
{
    auto* window = new QMainWindow;
    window->setObjectName(QStringLiteral("classFactoryWithFilePath"));
    window->setProperty("netFile", QString::fromUtf8(netFile));
    return window;
}
#endif

// Something to export in every variant, so the library is never empty.
extern "C" Q_DECL_EXPORT const char* name()
{
    return "fake window library";
}
