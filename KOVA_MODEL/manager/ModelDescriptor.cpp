/*
 * Answers lookups over the rows of builtInModels(). The row of a type and the switchable keys are
 * found by a fresh scan on each call, while the type lists of all hooks are worked out together on
 * the first request and then kept.
 */
#include "ModelDescriptor.h"

#include <algorithm>

const ModelDescriptor* modelDescriptor(ModelTypes::ModelType type)
{
    for (const ModelDescriptor& row : builtInModels())
        if (row.type == type)
            return &row;
    return nullptr;
}

const std::vector<ModelTypes::ModelType>& hookOrder(ModelHook hook)
{
    // Asked on every vehicle step: sorted once.
    static const auto orders = [] {
        std::array<std::vector<ModelTypes::ModelType>, int(ModelHook::count)> all;
        for (int h = 0; h < int(ModelHook::count); ++h) {
            std::vector<const ModelDescriptor*> joined;
            for (const ModelDescriptor& row : builtInModels())
                if (row.hookRanks[h] > 0)
                    joined.push_back(&row);
            // A stable sort keeps registration order among equal ranks. Rows ranked 2, 0, 1 give
            // the third row, then the first; the 0 row never joined.
            std::stable_sort(joined.begin(), joined.end(), [h](const ModelDescriptor* a, const ModelDescriptor* b) {
                return a->hookRanks[h] < b->hookRanks[h];
            });
            for (const ModelDescriptor* row : joined)
                all[h].push_back(row->type);
        }
        return all;
    }();
    // The hook indexes the array unchecked, so it must be below ModelHook::count.
    return orders[int(hook)];
}

QStringList switchableModelKeys()
{
    std::vector<ModelTypes::ModelType> types;
    for (const ModelDescriptor& row : builtInModels())
        if (row.switchable)
            types.push_back(row.type);
    std::sort(types.begin(), types.end());
    QStringList keys;
    for (ModelTypes::ModelType type : types)
        keys << ModelTypes::modelTypeToString(type);
    return keys;
}
