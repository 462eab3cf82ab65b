// A guard against a backlog of images: a worker thread that, every 100 ms, discards everything
// queued once 100 or more images wait. The 3D view owns one; nothing feeds it yet and the view
// does not start it.
#pragma once
#include <QImage>
#include <QThread>
#include <algorithm>
#include <cstddef>
#include <concurrentqueue/blockingconcurrentqueue.h>

#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT ImageProcessor : public QThread
{
public:
    static constexpr int kBacklogLimit = 100;

    ImageProcessor() : backlogQueue(192) {}
    // Ends a started worker at its next check.
    ~ImageProcessor() override
    {
        requestInterruption();
        wait();
    }

    // Any thread.
    void enqueue(const QImage& image) { backlogQueue.enqueue(image); }
    // The approximate number of waiting images (0 when the count is negative).
    int queuedImages() const { return int(std::max<std::ptrdiff_t>(0, std::ptrdiff_t(backlogQueue.size_approx()))); }
    // One check of the worker: the backlog is dropped when it reached the limit; how many went.
    int discardBacklog();

protected:
    void run() override;

private:
    moodycamel::BlockingConcurrentQueue<QImage> backlogQueue;
};
