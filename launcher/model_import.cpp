// kovari_model_import <model file> <kind> <output file>
// Reads one 3D model file the way the 3D view does (ModelFile::load; kind "person" reads a
// skinned model) and writes what it read, in the project's mesh form (ModelMeshForm), to the
// output file. The 3D view runs it as a child process (ModelImport), so that an importer that
// hangs or crashes on a damaged file ends this program, not the workbench. The loader's warnings
// go to standard error, one a line. Exit code 0 when the form was written (an empty model for a
// file the loader refused), 1 when it could not be written, 2 for bad arguments.
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "ModelFile.h"
#include "ModelMeshForm.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: kovari_model_import <model file> <kind> <output file>\n");
        return 2;
    }
    // Plain lines: the workbench puts them into its own log.
    auto log = spdlog::stderr_logger_st("model_import");
    log->set_pattern("%v");
    spdlog::set_default_logger(log);
    const ModelData model = ModelFile::load(arguments.at(1), arguments.at(2));
    if (!ModelMeshForm::write(arguments.at(3), model)) {
        std::fprintf(stderr, "3D model %s: the read model could not be written to %s\n", argv[1], argv[3]);
        return 1;
    }
    return 0;
}
