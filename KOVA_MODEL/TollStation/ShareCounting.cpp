#include "ShareCounting.h"

namespace ShareCounting {

int pick(const QVector<double>& props, const QVector<qint64>& counts, qint64 total, double propSum)
{
    int best = -1;
    float bestProp = 0.0f;
    for (int i = 0; i < props.size(); ++i) {
        // Float division: an integer quotient stays 0 until count reaches total, which would let
        // the largest share take every vehicle.
        const qint64 count = i < counts.size() ? counts.at(i) : 0;
        const float realised = total > 0 ? static_cast<float>(static_cast<float>(count) / static_cast<float>(total) *
                                                              static_cast<float>(propSum))
                                         : 0.0f;
        const float prop = static_cast<float>(props.at(i));
        if (prop > realised && prop > bestProp) {
            best = i;
            bestProp = prop;
        }
    }
    return best;
}

} // namespace ShareCounting
