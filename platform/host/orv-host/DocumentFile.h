// The documents that orv-host convert reads and writes: a flat document as one TIFF
// image, a layered one as a manifest (".json") beside its layer images. The form goes by
// the file name, and a converted document is written in the form of its input.
#pragma once

#include "Host/Document.h"
#include "Host/LayeredDocument.h"
#include "Host/PendingFile.h"
#include "Host/TiffDocument.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv::Host {

// A manifest's name ends in ".json", letter case ignored.
bool IsLayeredDocumentPath(const std::string& path);

struct DocumentFile {
    Document document;
    // A flat document's TIFF form, which its converted file keeps.
    std::optional<TiffFileForm> tiffForm;
    // The files read, as absolute paths without symbolic links.
    std::vector<std::string> files;
};

// Throws std::runtime_error (TiffImageTooLarge beyond the limits) naming what is wrong.
DocumentFile ReadDocumentFile(const std::string& path, const TiffReadLimits& limits);

// The output of a run, under temporary names until it is committed.
class PendingDocumentFile {
public:
    // Takes the file (the manifest) at once; throws std::runtime_error for a path of the
    // other form than the input's, one that would overwrite a file the input was read
    // from (but for the input itself), or a folder that takes no file.
    PendingDocumentFile(const std::string& path, const DocumentFile& input);

    // Throws std::runtime_error when another file of the run written at the path (the
    // recorded parameters) would replace a file that the input is read from or that this
    // document is written to.
    void CheckOtherOutput(const std::string& path) const;

    // Writes the converted document in the input's form; throws std::runtime_error.
    void Write(const Document& document);
    void Commit();

private:
    std::optional<TiffFileForm> _tiffForm;
    // Absolute paths without symbolic links.
    std::vector<std::string> _inputFiles;
    std::vector<std::string> _outputFiles;
    std::unique_ptr<PendingFile> _flat;
    std::unique_ptr<PendingLayeredDocument> _layered;
};

} // namespace orv::Host
