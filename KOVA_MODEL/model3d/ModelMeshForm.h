// The project's own form of a read 3D model: ModelData written whole (meshes with their vertex,
// index and bone buffers byte for byte, materials, texture paths, skeleton and clips) behind a
// header and a SHA-1 of the payload, so that a damaged or foreign file is refused before any
// count in it is believed. The model importer's child process writes it; the 3D view reads it
// back, and keeps it as its cache of files already read. Plain values; any thread.
#pragma once
#include <QByteArray>
#include <QString>

#include "KovaModelGlobal.h"
#include "ModelData.h"

class KOVA_MODEL_EXPORT ModelMeshForm
{
public:
    ModelMeshForm() = delete;

    // Largest form read back: a model file past the loader's 256 MB gives none.
    static constexpr qint64 kMaxBytes = qint64(1) << 30;

    static QByteArray encode(const ModelData& model);
    // False (why says what) for bytes that are not a whole form of this build's layout.
    static bool decode(const QByteArray& bytes, ModelData& model, QString* why = nullptr);

    // The form written whole to path (QSaveFile); false when it could not be.
    static bool write(const QString& path, const ModelData& model);
    static bool read(const QString& path, ModelData& model, QString* why = nullptr);
};
