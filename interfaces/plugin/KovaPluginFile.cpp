/*
 * Judges from a library's bytes whether its ELF headers agree with the file's length, and returns
 * the first problem found as text. libraryFileFault reads the whole file and passes it to
 * libraryFault, which goes from the identification bytes to the program headers and then the
 * sections. Each table is bounds-checked before its entries are read.
 */
#include "KovaPluginFile.h"

#include <QFile>

#include <cstring>

#include <elf.h>

namespace KovaPluginFile {

namespace {

#if defined(__x86_64__)
constexpr int kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr int kMachine = EM_AARCH64;
#else
constexpr int kMachine = -1; // not checked
#endif

// Whether [offset, offset + count * size) lies inside a file of `total` bytes, without overflow.
bool inside(quint64 total, quint64 offset, quint64 count, quint64 size)
{
    // Tested first so that total - offset below cannot wrap around. Dividing avoids a product that
    // could overflow: with total 100, offset 40 and size 56, 60 / 56 is 1, so one entry fits and
    // two do not.
    if (offset > total)
        return false;
    if (size != 0 && count > (total - offset) / size)
        return false;
    return true;
}

// Copies the bytes because the offset may not be aligned for T. There is no bounds check here;
// callers must have made it.
template <class T> T at(const QByteArray& image, quint64 offset)
{
    T value;
    std::memcpy(&value, image.constData() + offset, sizeof value);
    return value;
}

} // namespace

QString libraryFault(const QByteArray& image)
{
    const quint64 total = quint64(image.size());
    if (total < sizeof(Elf64_Ehdr))
        return QStringLiteral("the file has %1 bytes, fewer than an ELF header").arg(total);
    if (std::memcmp(image.constData(), ELFMAG, SELFMAG) != 0)
        return QStringLiteral("the file is not an ELF object");
    // Comes before the header is copied out, since class and byte order decide how its fields are
    // laid out.
    if (image.at(EI_CLASS) != ELFCLASS64 || image.at(EI_DATA) != ELFDATA2LSB)
        return QStringLiteral("the file is not a 64-bit little-endian ELF object");
    const auto header = at<Elf64_Ehdr>(image, 0);
    if (header.e_type != ET_DYN)
        return QStringLiteral("the ELF object is not a shared library (type %1)").arg(header.e_type);
    if (kMachine >= 0 && header.e_machine != kMachine)
        return QStringLiteral("the library is built for another machine (%1)").arg(header.e_machine);

    // The entry size must match exactly because the loop below steps by sizeof(Elf64_Phdr).
    if (header.e_phnum == 0 || header.e_phentsize != sizeof(Elf64_Phdr) ||
        !inside(total, header.e_phoff, header.e_phnum, sizeof(Elf64_Phdr)))
        return QStringLiteral("its program headers do not lie inside the file");
    for (int i = 0; i < header.e_phnum; ++i) {
        const auto segment = at<Elf64_Phdr>(image, header.e_phoff + quint64(i) * sizeof(Elf64_Phdr));
        // Uses the size in the file, as memory beyond it is zero-filled. With 1000 bytes in total,
        // offset 900 and size 200, 100 / 200 is 0, so the segment is refused as ending at 1100.
        if (segment.p_type == PT_LOAD && !inside(total, segment.p_offset, 1, segment.p_filesz))
            return QStringLiteral("loadable segment %1 ends at byte %2, past the end of the file (%3 bytes): "
                                  "the file is cut short")
                .arg(i)
                .arg(segment.p_offset + segment.p_filesz)
                .arg(total);
    }

    // This table usually sits near the end of a file, so the test catches a cut that leaves every
    // loadable segment whole.
    if (header.e_shnum == 0 || header.e_shentsize != sizeof(Elf64_Shdr) ||
        !inside(total, header.e_shoff, header.e_shnum, sizeof(Elf64_Shdr)))
        return QStringLiteral("its section header table does not lie inside the file (%1 bytes): the file is cut "
                              "short")
            .arg(total);
    for (int i = 0; i < header.e_shnum; ++i) {
        const auto section = at<Elf64_Shdr>(image, header.e_shoff + quint64(i) * sizeof(Elf64_Shdr));
        // NOBITS sections such as .bss have a size but occupy no file bytes, and the fields of a
        // NULL entry carry no meaning.
        if (section.sh_type != SHT_NOBITS && section.sh_type != SHT_NULL &&
            !inside(total, section.sh_offset, 1, section.sh_size))
            return QStringLiteral("section %1 does not lie inside the file").arg(i);
    }
    return QString();
}

QString libraryFileFault(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("the file cannot be read: %1").arg(file.errorString());
    return libraryFault(file.readAll());
}

} // namespace KovaPluginFile
