// A viewer's side of the 3D plug-in's shared-memory segments, run as a child of the tests:
//   SegmentReader read <key>  prints the segment's bytes up to the first zero byte, read under
//                              its lock; exit code 2 when the segment does not exist;
//   SegmentReader hold <key>  attaches, prints "attached", keeps the segment until a line comes
//                              on standard input, then detaches;
//   SegmentReader abandon <key> <text>  creates the segment with the text (in place of one an
//                              earlier run left unattached) and ends without letting go of it, as
//                              a killed process would;
//   SegmentReader own <claim> <text> <key>...  another workbench: takes the claim on the names
//                              and creates each segment with the text (taking over one that
//                              nobody holds, as abandon does), prints "owned", keeps them
//                              until a line comes on standard input, then lets go of them all.
// The key files live in the temporary folder, so the child must share its parent's TMPDIR.
#include <QByteArray>
#include <QSharedMemory>
#include <QString>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A segment created with the text, zero-terminated; null when it could not be made. One that
// exists under the key with nobody attached goes first, as the workbench's own write does: a
// process killed earlier (a test's child, a crashed run) leaves its segments behind, and the
// system keys segments by the key file's inode, so a later key file that reuses an inode (or
// shares its low 16 bits) meets that segment whatever its name.
std::unique_ptr<QSharedMemory> created(const QString& key, const QByteArray& text)
{
    auto segment = std::make_unique<QSharedMemory>(key);
    if (!segment->create(text.size() + 1) && (segment->error() != QSharedMemory::AlreadyExists || !segment->attach() ||
                                              !segment->detach() || !segment->create(text.size() + 1)))
        return nullptr;
    segment->lock();
    std::memcpy(segment->data(), text.constData(), size_t(text.size() + 1));
    segment->unlock();
    return segment;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 5 && QString::fromLocal8Bit(argv[1]) == QLatin1String("own")) {
        const QByteArray text(argv[3]);
        std::vector<std::unique_ptr<QSharedMemory>> held;
        for (int i = 2; i < argc; ++i) {
            if (i == 3)
                continue;
            held.push_back(created(QString::fromLocal8Bit(argv[i]), i == 2 ? QByteArray("other") : text));
            if (!held.back()) {
                std::fprintf(stderr, "cannot create %s\n", argv[i]);
                return 2;
            }
        }
        std::printf("owned\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        return 0; // the segments go with their last detach, here
    }
    if (argc != 3 && argc != 4)
        return 1;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    QSharedMemory segment(QString::fromLocal8Bit(argv[2]));
    if (mode == QLatin1String("abandon") && argc == 4) {
        const std::unique_ptr<QSharedMemory> left = created(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]));
        if (!left)
            return 2;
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
