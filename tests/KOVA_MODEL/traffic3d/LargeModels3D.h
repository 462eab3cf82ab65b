// Model files whose import would take more memory than the loader gives one (what the 3D
// loader's, the import's and the choosers' tests refuse): written once per call, in a few tenths
// of a second.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

namespace large_models_3d {

// A text model of a million objects of one triangle each (18 MB; the importer took 3.25 GB for
// it): true when written at path.
inline bool writeMillionObjects(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write("v 0 0 0\nv 1 0 0\nv 0 1 0\n");
    for (int k = 0; k < 1000000; ++k)
        file.write("o p" + QByteArray::number(k) + "\nf 1 2 3\n");
    return file.error() == QFile::NoError;
}

} // namespace large_models_3d
