// A viewer's side of the 3D plug-in's shared-memory segments, run as a child of the tests:
//   SegmentReader read <key>  prints the segment's bytes up to the first zero byte, read under
//                              its lock; exit code 2 when the segment does not exist;
//   SegmentReader hold <key>  attaches, prints "attached", keeps the segment until a line comes
//                              on standard input, then detaches;
//   SegmentReader abandon <key> <text>  creates the segment with the text (in place of one an
//                              earlier run left unattached) and ends without letting go of it, as
//                              a killed process would.
// The key files live in the temporary folder, so the child must share its parent's TMPDIR.
#include <QByteArray>
#include <QSharedMemory>
#include <QString>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
        return 1;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    QSharedMemory segment(QString::fromLocal8Bit(argv[2]));
    if (mode == QLatin1String("abandon") && argc == 4) {
        const QByteArray text(argv[3]);
        // A segment an earlier run left under the key with nobody attached (a test killed before
        // its write took the segment over) goes first: the last detach removes it.
        if (!segment.create(text.size() + 1)
            && (segment.error() != QSharedMemory::AlreadyExists || !segment.attach() || !segment.detach()
                || !segment.create(text.size() + 1)))
            return 2;
        std::memcpy(segment.data(), text.constData(), size_t(text.size() + 1));
        _exit(0); // no destructor: the segment stays with nobody attached
    }
    if (!segment.attach(QSharedMemory::ReadOnly)) {
        std::fprintf(stderr, "%s\n", segment.errorString().toLocal8Bit().constData());
        return 2;
    }
    if (mode == QLatin1String("read")) {
        segment.lock();
        const char* bytes = static_cast<const char*>(segment.constData());
        const int size = segment.size();
        const int length = int(strnlen(bytes, size_t(size)));
        const QByteArray text(bytes, length);
        segment.unlock();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return 0;
    }
    if (mode == QLatin1String("hold")) {
        std::printf("attached\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        return segment.detach() ? 0 : 3;
    }
    return 1;
}
