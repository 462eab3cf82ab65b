// model_load [objects...]: the 3D model loader on text models of many objects ("o" lines, one
// triangle each; about 17 bytes a line), as a model library file of a whole scene would be: the
// time ModelFile::load takes for each count (default 50,000, 100,000 and 300,000 objects) and the
// time per object, which stays flat when the load is linear in the file's lines.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include "ModelFile.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QList<int> counts;
    for (const QString& argument : app.arguments().mid(1)) {
        if (argument == QLatin1String("--help")) {
            std::printf("model_load [objects...]: times ModelFile::load on text models of many objects\n");
            return 0;
        }
        bool ok = false;
        const int n = argument.toInt(&ok);
        if (!ok || n <= 0) {
            std::fprintf(stderr, "model_load: not a positive count: %s\n", qPrintable(argument));
            return 2;
        }
        counts << n;
    }
    if (counts.isEmpty())
        counts = {50000, 100000, 300000};
    QTemporaryDir folder;
    for (const int n : qAsConst(counts)) {
        const QString path = folder.filePath(QStringLiteral("objects%1.obj").arg(n));
        {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return 1;
            for (int k = 0; k < n; ++k)
                file.write("o part" + QByteArray::number(k) + "\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n");
        }
        QElapsedTimer timer;
        timer.start();
        const ModelData model = ModelFile::load(path, QString());
        const double seconds = timer.nsecsElapsed() / 1e9;
        std::printf("%7d objects (%5.1f MB): %7.2f s, %6.2f us per object, %d triangles\n", n,
                    QFile(path).size() / 1e6, seconds, seconds * 1e6 / n, model.triangleCount());
    }
    return 0;
}
