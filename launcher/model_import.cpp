// kovari_model_import <model file> <kind> <output file> [--max-mb=N]
// Reads one 3D model file the way the 3D view does (ModelFile::load; kind "person" reads a
// skinned model) and writes what it read, in the project's mesh form (ModelMeshForm), to the
// output file. The 3D view runs it as a child process (ModelImport), so that an importer that
// hangs or crashes on a damaged file, or needs more memory than N MB of address space (the
// import's bound), ends this program, not the workbench. The loader's warnings go to standard
// error, one a line. Exit code 0 when the form was written (an empty model for a file the loader
// refused), 1 when it could not be written, 2 for bad arguments, 3 when the import needed more
// memory than the bound.
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <new>

#include <sys/resource.h>
#include <unistd.h>

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "ModelFile.h"
#include "ModelMeshForm.h"

namespace {

constexpr int kOutOfMemoryExit = 3;

// An allocation the bound refuses ends the import at once, saying so (the importer would
// otherwise take the failure for a damaged file).
void outOfMemory()
{
    static const char text[] = "3D model: refused (its import needs more memory than a model may take)\n";
    (void)!::write(2, text, sizeof text - 1);
    ::_exit(kOutOfMemoryExit);
}

// The address space the import may take; nothing under a sanitizer, whose shadow memory takes
// more than any bound a model is given.
void boundMemory(long megabytes)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    (void)megabytes;
#else
    const rlim_t bytes = rlim_t(megabytes) << 20;
    struct rlimit limit
    {
        bytes, bytes
    };
    ::setrlimit(RLIMIT_AS, &limit);
#endif
    std::set_new_handler(outOfMemory);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    if (arguments.size() == 5 && arguments.at(4).startsWith(QLatin1String("--max-mb="))) {
        bool ok = false;
        const long megabytes = arguments.at(4).mid(9).toLong(&ok);
        if (!ok || megabytes < 1) {
            std::fprintf(stderr, "kovari_model_import: --max-mb takes a number of megabytes\n");
            return 2;
        }
        boundMemory(megabytes);
        arguments.removeLast();
    }
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: kovari_model_import <model file> <kind> <output file> [--max-mb=N]\n");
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
