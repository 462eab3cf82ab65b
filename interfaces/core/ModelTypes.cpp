/*
 * Turns a model type into its enumerator key through Qt's meta-object data, so renaming an
 * enumerator changes the returned text.
 */
#include "ModelTypes.h"

#include <QMetaEnum>

ModelTypes::ModelTypes() : QObject(nullptr) {}

QString ModelTypes::modelTypeToString(ModelTypes::ModelType type)
{
    const QMetaObject& mo = ModelTypes::staticMetaObject;
    const int index = mo.indexOfEnumerator("ModelType");
    if (index < 0) {
        return QString();
    }
    // valueToKey gives null for a value without an enumerator, such as 10.
    const char* key = mo.enumerator(index).valueToKey(static_cast<int>(type));
    return key ? QString::fromLatin1(key) : QString();
}
