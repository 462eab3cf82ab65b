// Fixture of the composite model's tests: a registry of fake models by type and the composite
// published as gpPubModel, both destroyed by the model library's reset.
#pragma once
#include <QMap>

#include "FakeModels.h"
#include "KovaGlobals.h"
#include "KovaTestCallees.h"
#include "KovaTestSupport.h"
#include "ModelManager.h"
#include "PubModel.h"

class PubModelFixture : public kovatest::Test
{
protected:
    PubModelFixture()
    {
        gpModelManager = new ModelManager();
        kovatest::useModels(new PubModel());
        gpPubModel->init(false);
        kovatest::useModels(gpPubModel); // told again now that its parts are made
    }
    // The models write into the log when destroyed: composite and registry go before the log.
    ~PubModelFixture() override
    {
        delete gpPubModel;
        kovatest::useModels(nullptr);
        delete gpModelManager;
        gpModelManager = nullptr;
    }
    // Registers a fake model of each type (all parts present unless withParts is false).
    void addModels(std::initializer_list<int> types, bool withParts = true)
    {
        for (int type : types) {
            auto* model = new fakemodels::FakeModel(type, &log, withParts);
            gpModelManager->addModel(model, static_cast<ModelTypes::ModelType>(type));
            fakes.insert(type, model);
        }
        log.clear();
    }
    void addAllModels() { addModels({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}); }
    fakemodels::Answers& answers(int type) { return fakes.value(type)->answers; }
    IModelSimu* simu() { return gpPubModel->modelSimu(); }
    IModelNet* net() { return gpPubModel->modelNet(); }

    QStringList log;
    QMap<int, fakemodels::FakeModel*> fakes;
};
