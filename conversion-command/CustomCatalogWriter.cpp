// The custom catalog writer, on Qt's stream writer: UTF-8 with an XML declaration, one
// element a line, four blanks of indent per level, attributes in a fixed order. The
// document is made in memory, written beside the file and renamed over it, which
// replaces whatever stands at the name (a link included) and never writes through it.
#include "CustomCatalogWriter.h"

#include "CatalogEntry.h"

#include <QFile>
#include <QRandomGenerator>
#include <QXmlStreamWriter>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CustomCatalogWriter {
namespace {

void WriteEntry(QXmlStreamWriter& writer, Vz4ProfileInfo& profile)
{
    namespace Attribute = CatalogEntry::Attribute;
    const IccProfileInfo source = profile.GetSourceIcc();
    const IccProfileInfo target = profile.GetTargetIcc();
    writer.writeEmptyElement(QStringLiteral("VZ4Profile"));
    writer.writeAttribute(Attribute::Url, profile.GetFileName());
    writer.writeAttribute(Attribute::FileSize, QString::number(profile.GetSize()));
    writer.writeAttribute(Attribute::IccSourceUrl, source.GetFileName());
    writer.writeAttribute(Attribute::IccSourceDescription, source.GetInternalName());
    writer.writeAttribute(Attribute::IccSourceColorSpace, source.GetColorSpace());
    writer.writeAttribute(Attribute::IccTargetUrl, target.GetFileName());
    writer.writeAttribute(Attribute::IccTargetDescription, target.GetInternalName());
    writer.writeAttribute(Attribute::IccTargetColorSpace, target.GetColorSpace());
    writer.writeAttribute(Attribute::Description, profile.GetDescription());
    writer.writeAttribute(Attribute::ProfileType, profile.GetProfileType());
}

QByteArray Document(QList<Vz4ProfileInfo>& profiles)
{
    QByteArray document;
    QXmlStreamWriter writer(&document);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("VZ4Profiles"));
    for (Vz4ProfileInfo& profile : profiles)
        WriteEntry(writer, profile);
    writer.writeEndElement();
    writer.writeEndDocument();
    return document;
}

// A descriptor closed with its scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : _descriptor(descriptor) {}
    ~FileDescriptor()
    {
        if (_descriptor >= 0)
            ::close(_descriptor);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return _descriptor; }
    // Closes it, with the outcome: a write may fail only there.
    bool Close()
    {
        const int descriptor = _descriptor;
        _descriptor = -1;
        return ::close(descriptor) == 0;
    }

private:
    int _descriptor;
};

// Every byte on the disk, or false.
bool WriteWhole(FileDescriptor& file, const QByteArray& bytes)
{
    const char* next = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(file.get(), next, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        next += written;
        left -= written;
    }
    return fsync(file.get()) == 0 && file.Close();
}

// A new file of its own beside the catalog, made with the permissions a new file gets;
// -1 when none can be made, with errno telling why.
int CreateBeside(const QByteArray& path, QByteArray& temporary)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = path + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        const int descriptor =
            ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

// Writes the document beside the catalog and renames it over the catalog's name, keeping
// the permissions of a catalog file that was there. Sets `refused` when the folder takes
// no new file.
bool Replace(const QByteArray& path, const QByteArray& document, bool& refused)
{
    QByteArray temporary;
    FileDescriptor file(CreateBeside(path, temporary));
    if (file.get() < 0) {
        refused = errno == EACCES || errno == EPERM;
        return false;
    }
    struct stat previous {};
    if (lstat(path.constData(), &previous) == 0 && S_ISREG(previous.st_mode))
        fchmod(file.get(), previous.st_mode & 07777);
    // rename() replaces the name in one step, where Qt's own rename refuses to.
    if (WriteWhole(file, document) && std::rename(temporary.constData(), path.constData()) == 0)
        return true;
    ::unlink(temporary.constData());
    return false;
}

// The catalog's own file written in place, as the folder takes no new file: only a
// regular file, never through a link, and without waiting on a pipe.
bool WriteInPlace(const QByteArray& path, const QByteArray& document)
{
    FileDescriptor file(::open(path.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (file.get() < 0 || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    return ftruncate(file.get(), 0) == 0 && WriteWhole(file, document);
}

} // namespace

bool Write(const QString& path, QList<Vz4ProfileInfo> profiles)
{
    const QByteArray document = Document(profiles);
    const QByteArray name = QFile::encodeName(path);
    bool refused = false;
    return Replace(name, document, refused) || (refused && WriteInPlace(name, document));
}

} // namespace CustomCatalogWriter
