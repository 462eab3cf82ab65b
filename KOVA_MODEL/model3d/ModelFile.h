// Reads a 3D model file through assimp into ModelData. Bad input never reaches the view as a
// broken model: a missing, truncated or foreign file gives an empty model and one log line, and a
// ".glb" whose header or chunk lengths exceed the file is refused before the importer sees it
// (the importer would allocate what the header claims), as is a file past the loader's bounds (256
// MB; a text model of more than 10,000 material switches, whose import time grows with their
// square; a file whose import would take more than 1 GB of memory, as its objects, face corners
// and vertex lines tell) and a model with a vertex that is not a finite number. Any thread; no GL.
#pragma once
#include <QString>

#include "KovaModelGlobal.h"
#include "ModelData.h"

namespace Assimp {
class Importer;
}
struct aiScene;

class KOVA_MODEL_EXPORT ModelFile
{
public:
    ModelFile() = delete;

    // The model at the absolute path; kind "person" reads a skinned model with its bones and
    // clips, any other kind a static one.
    static ModelData load(const QString& path, const QString& kind);
    // The file read as a static model into the importer, which owns the scene; null (with the
    // log line) for a file load() would read as an empty model.
    static const aiScene* importStatic(Assimp::Importer& importer, const QString& path);
    // Why load() would refuse the file before the importer reads it (no such file, a ".glb" whose
    // lengths exceed the file, past the loader's bounds: its size, its material switches, the
    // memory its import would take, as "1000000 objects and groups, ... would take about 3906 MB to
    // read, more than 1024 MB"); empty when the importer is given the file. Reads the file once.
    static QString refusal(const QString& path);
    // Whether the binary glTF file's header and chunk lengths fit its size; why says what does
    // not fit. A file that is not binary glTF at all does not fit either.
    static bool glbFits(const QString& path, QString* why = nullptr);
    // The file name a texture path falls back to when neither the model's folder nor the path
    // itself names a file: "./" and its last component, at most 1023 characters.
    static QString textureFallback(const QString& path);

    // The image files a mesh's draw binds: its first diffuse texture and its first reflection
    // texture, each as the model's folder, "/" and the stored path (a full path that exists as it stands). Both empty for a mesh without
    // a texture material (it draws in its colour); a skinned mesh keeps its textures unbound.
    struct MeshImages
    {
        QString diffuse, reflection;
    };
    static MeshImages meshImages(const ModelData& model, const MeshData& mesh);
};
