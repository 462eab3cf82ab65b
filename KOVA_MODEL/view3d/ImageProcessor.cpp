#include "ImageProcessor.h"

int ImageProcessor::discardBacklog()
{
    if (queuedImages() < kBacklogLimit)
        return 0;
    int dropped = 0;
    QImage image;
    // Each claim of the count is followed by dequeues until one yields its image.
    while (queuedImages() > 0) {
        backlogQueue.wait_dequeue(image);
        ++dropped;
    }
    return dropped;
}

void ImageProcessor::run()
{
    while (!isInterruptionRequested()) {
        discardBacklog();
        msleep(100);
    }
}
