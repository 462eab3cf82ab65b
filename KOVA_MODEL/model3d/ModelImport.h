// Reads a 3D model file for the 3D view without letting the importer hold the window: the file is
// imported in a child process (the program kovari_model_import beside the model library), which
// writes what it read in the project's mesh form (ModelMeshForm) into the cache of read models;
// the caller reads that back. A child that has not finished within kTimeoutMs is stopped, and a
// child that crashes ends itself only: either way the model is drawn as an empty one, and the
// file (as it is: path, size and time of its last change) is marked refused in the cache, so
// neither this session nor the next waits for it again. A file read before is taken from the
// cache without a child. Without the program (a partial install) the file is read in process, as
// ModelFile::load reads it, with a warning.
// Threads: any; the call blocks its thread until the child ends, at most kTimeoutMs (or the wait
// the caller gives, the rest of the import going on in the background). The child's memory is
// bounded as its time is (kMaxChildMegabytes). The cache lies in the
// user's cache folder ("kovari/models3d" below it).
#pragma once
#include <QString>

#include <functional>

#include "KovaModelGlobal.h"
#include "ModelData.h"

class KOVA_MODEL_EXPORT ModelImport
{
public:
    ModelImport() = delete;

    // How long one import may take before it is stopped (a model of the library takes well
    // under a second).
    static constexpr int kTimeoutMs = 15000;
    // What the child may take in memory (its address space, in MB): three times what the loader
    // lets one import need, as a model's size tells it (ModelFile::refusal), for the files whose
    // need no size tells ahead (a packed format's compressed arrays). A child past it ends with
    // kOutOfMemoryExit, and the file is marked refused as one that needs more.
    static constexpr int kMaxChildMegabytes = 3072;
    static constexpr int kOutOfMemoryExit = 3;

    // The model at the absolute path, as ModelFile::load reads it (kind "person" a skinned one);
    // an empty model for a file the importer refused, could not finish or crashed on.
    static ModelData load(const QString& path, const QString& kind);
    // The same, but the caller waits at most waitMs (below the time bound) for a file the cache
    // does not hold: a child still running then goes on in the background, the answer is an
    // empty model, and ready is called on the calling thread (whose event loop the child needs:
    // the GUI thread's) once the child ended; its model is then in the cache, or the file is
    // marked refused. While it runs, the same file answers an empty model at once, and a ready
    // given then is called as well when the child ended. A child the application's end stops
    // marks nothing.
    static ModelData load(const QString& path, const QString& kind, int waitMs, const std::function<void()>& ready);
    // Why the file as it is now was refused by an earlier import (it did not finish in time, or
    // the importer crashed on it); empty when it was not.
    static QString refusal(const QString& path, const QString& kind);
    // Path of the import program; empty when it is not installed beside the model library.
    static QString program();

    // Test seams: another program in place of the import program (empty: the installed one), and
    // another time bound (0: kTimeoutMs). Both are cleared by resetForTest.
    static void setProgramForTest(const QString& program);
    static void setTimeoutForTest(int milliseconds);
    // Another memory bound of the child (0: kMaxChildMegabytes); cleared by resetForTest.
    static void setChildMegabytesForTest(int megabytes);
    // Clears the seams, and stops the imports going on in the background on the calling thread as
    // the application's end stops them: no file is marked, nobody is called.
    static void resetForTest();
};
