// Whether a text equals another, with the answer kept until either holds other text: a vehicle's
// step asks whether its record's driving style is the aggressive word several times, and the two
// strings change far less often than that.
//
// The match keeps a copy of both strings it compared. A QString shares its text with its copies
// and is never changed in place while the text is shared (a write to a shared text copies it
// first), and text taken from raw data must not change while any copy of it lives; so while the
// copies are kept, a string whose text starts at the same address with the same length as a kept
// copy holds that copy's text. Any other string is compared afresh and kept in its place.
//
// One thread asks one object: a vehicle's lane-change manoeuvre asks it on the thread stepping the
// vehicle.
#pragma once
#include <QString>

class KeptTextMatch
{
public:
    // a == b, compared only when a or b holds other text than at the last comparison.
    bool equal(const QString& a, const QString& b)
    {
        if (!sameText(a, mA) || !sameText(b, mB)) {
            mA = a;
            mB = b;
            mEqual = (mA == mB);
        }
        return mEqual;
    }

private:
    static bool sameText(const QString& s, const QString& kept)
    {
        return s.constData() == kept.constData() && s.size() == kept.size();
    }

    QString mA;
    QString mB;
    bool mEqual = true; // the two null strings kept at the start are equal
};
