#include "DetectorWindows.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QIcon>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>

#include "Configuration.h"
#include "FileHelper.h"
#include "KovaWinGlobals.h"
#include "Net.h"

namespace DetectorWindows {

// A missing configuration or a scale of zero or less gives 1, so callers can divide by the result.
double scale()
{
    const Configuration* config = gNet.config();
    return config && config->scale > 0 ? config->scale : 1.0;
}

QString number(double value)
{
    // Further digits are lost when the text is read back: 1234.5678 becomes 1234.57.
    return QString::number(value, 'g', 6);
}

int toInt(const QString& text)
{
    // Only whole numbers parse: "12.5" gives 0, not 12.
    return text.trimmed().toInt();
}

double toDouble(const QString& text)
{
    return text.trimmed().toDouble();
}

bool otherLanguage()
{
    const QJsonValue language = gJsonConfig.value(QStringLiteral("__language"));
    // An absent or null entry counts the same as zh_CN.
    return !language.isUndefined() && !language.isNull() && language.toString() != QStringLiteral("zh_CN");
}

void setUpWindow(QMainWindow* window, const QString& title, const QString& icon, int width, int height,
                 bool withoutMinMax)
{
    window->setWindowTitle(title);
    window->setWindowIcon(QIcon(icon));
    // The cast drops the fraction: 500 at a scaling of 1.5 gives 333.
    window->resize(int(width / gScreenScaling), int(height / gScreenScaling));
    window->setAttribute(Qt::WA_ShowModal, true);
    // setWindowFlags() hides a visible window, so the set-up belongs before show().
    if (withoutMinMax)
        window->setWindowFlags(window->windowFlags() & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowMaximizeButtonHint);
}

QLabel* valueLabel(QWidget* form, QGridLayout* grid, const QString& caption, const char* captionName, const char* name,
                   int row, int column)
{
    auto* captionLabel = new QLabel(caption, form);
    captionLabel->setObjectName(QLatin1String(captionName));
    auto* label = new QLabel(form);
    label->setObjectName(QLatin1String(name));
    grid->addWidget(captionLabel, row, column);
    grid->addWidget(label, row, column + 1);
    return label;
}

QLineEdit* lineEdit(QWidget* form, QGridLayout* grid, const QString& caption, const char* captionName, const char* name,
                    int row, int column)
{
    auto* captionLabel = new QLabel(caption, form);
    captionLabel->setObjectName(QLatin1String(captionName));
    auto* edit = new QLineEdit(form);
    edit->setObjectName(QLatin1String(name));
    grid->addWidget(captionLabel, row, column);
    grid->addWidget(edit, row, column + 1);
    return edit;
}

void reparentToDesktop(QMainWindow* window)
{
    // setParent resets the window flags: they are carried over, so the window stays a window.
    const Qt::WindowFlags flags = window->windowFlags() | Qt::Window;
    // setParent() also hides the window; it has to be shown again afterwards.
    window->setParent(QApplication::desktop(), flags);
}

} // namespace DetectorWindows
