// Layered documents as files: a JSON manifest that lists the layers from the bottom up,
// beside one TIFF image per layer with pixels and the document's ICC profile
// (platform/host/layered-document-format.md). Reading checks the manifest whole and every
// file it names (inside the manifest's folder, there, of the document's mode, depth and
// size) before the document exists; writing keeps every file under a temporary name
// until all of them are complete, and replaces the document whole or not at all. The
// layer images are read and written several at once, on the processors and within the
// bytes in flight that the files of one document share, with the results and the first
// failure (that of the lowest layer) of reading and writing them one after another.
#pragma once

#include "Host/Document.h"
#include "Host/OutputLock.h"
#include "Host/PendingFile.h"
#include "Host/TiffDocument.h"

#include <memory>
#include <string>
#include <vector>

namespace orv::Host {

struct LayeredDocumentFile {
    Document document;
    // The manifest and every file it names, as absolute paths without symbolic links.
    std::vector<std::string> files;
};

// Throws std::runtime_error naming the manifest or the file it names and what is wrong
// with it, TiffImageTooLarge when the layers together need more memory than the limits'
// budget or that `admit` refuses, before anything is allocated for the document.
LayeredDocumentFile ReadLayeredDocument(const std::string& manifestPath, const TiffReadLimits& limits,
                                        const DocumentAdmission& admit = {});

// The places of the document's layers from the bottom up, background included: the layer
// images that a layered document of it can be written to.
int LayerPositions(const Document& document);

class PendingLayeredDocument {
public:
    // Takes the manifest's lock (an OutputLock covering every file that a document of that
    // many layers is written to) and its temporary file at once, so that another run
    // writing any of them or a folder that takes no file fails before any work is done;
    // throws std::runtime_error.
    PendingLayeredDocument(const std::string& manifestPath, int layerCount);

    // Every file that a document of that many layers can be written to: the manifest, its
    // profile "<stem>.icc" and the layer images "<stem>-<n>.tif", n counting from 1 at
    // the bottom layer.
    static std::vector<std::string> PathsFor(const std::string& manifestPath, int layerCount);

    // Writes the document's files (RGB or CMYK, 8 or 16 bits, no more layers than were
    // locked) under their temporary names, every layer image with the document's profile
    // embedded; throws std::runtime_error.
    void Write(const Document& document);
    // Puts the files in place as one (CommitTogether), the manifest last: an old manifest
    // goes aside before any of its files is replaced, so that whatever stops the commit
    // leaves the old document whole, the new one whole, or no manifest, never a manifest
    // beside files of another document. The files `alongside` belong to the same commit.
    void Commit(const std::vector<PendingFile*>& alongside = {});

private:
    std::string _manifestPath;
    int _layerCount;
    OutputLock _lock;
    PendingFile _manifest;
    std::vector<std::unique_ptr<PendingFile>> _files;
};

// Writes the document as a layered document with that manifest and commits it; throws
// std::runtime_error.
void WriteLayeredDocument(const Document& document, const std::string& manifestPath);

} // namespace orv::Host
