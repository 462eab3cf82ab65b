// Small program for the support tests: answers of the support library in a process that
// has no application object (as before a host builds its QApplication).
#include <QFileInfo>
#include <QJsonObject>

#include <cstdio>

#include "FileHelper.h"
#include "ScreenHelper.h"

int main()
{
    int w = 0, h = 0, pw = 0, ph = 0;
    double scale = 0;
    const bool screen = ScreenHelper::screenPropties(w, h, pw, ph, scale);
    const QString data = FileHelper::dataDir();
    const QJsonObject config = FileHelper::readConfigFile();
    std::printf("data=%s\nscreen=%d\nconfig=%d\n", data.toUtf8().constData(), screen ? 1 : 0, int(config.size()));
    return 0;
}
