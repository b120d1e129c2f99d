// The documents that orv-host convert reads and writes: a flat document as one TIFF
// image, a layered one as a manifest (".json") beside its layer images. The form goes by
// the file name, and a converted document is written in the form of its input.
#pragma once

#include "Host/Document.h"
#include "Host/LayeredDocument.h"
#include "Host/OutputLock.h"
#include "Host/PendingFile.h"
#include "Host/TiffDocument.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv::Host {

// A manifest's name ends in ".json", letter case ignored.
bool IsLayeredDocumentPath(const std::string& path);

// Throws std::runtime_error when the output's name is not of the input's form, in which
// the converted document is written.
void CheckOutputForm(const std::string& inputPath, const std::string& outputPath);

struct DocumentFile {
    Document document;
    // A flat document's TIFF form, which its converted file keeps.
    std::optional<TiffFileForm> tiffForm;
    // The files read, as absolute paths without symbolic links.
    std::vector<std::string> files;
};

// Throws std::runtime_error (TiffImageTooLarge beyond the limits or what `admit` refuses)
// naming what is wrong.
DocumentFile ReadDocumentFile(const std::string& path, const TiffReadLimits& limits, const DocumentAdmission& admit);

// The output of a run, under temporary names until it is committed, and locked against
// other runs writing it (OutputLock) from the start.
class PendingDocumentFile {
public:
    // Takes the file (the manifest), of the input's form (CheckOutputForm), at once; throws
    // std::runtime_error for a path that would overwrite a file the input was read from
    // (but for the input itself), one that another run is writing, or a folder that takes
    // no file.
    PendingDocumentFile(const std::string& path, const DocumentFile& input);

    // Takes the pending file of another output of the run (the recorded parameters),
    // which the document's commit puts in place with it; throws std::runtime_error when it
    // would replace a file that the input is read from or that this document is written
    // to, or when it cannot be taken as the document is.
    PendingFile& AddOtherOutput(const std::string& path);

    // Writes the converted document in the input's form; throws std::runtime_error.
    void Write(const Document& document);
    // Puts the document and the other outputs in place as one (CommitTogether); throws
    // std::runtime_error, and then none of them replaced a file.
    void Commit();

private:
    std::optional<TiffFileForm> _tiffForm;
    // Absolute paths without symbolic links.
    std::vector<std::string> _inputFiles;
    std::vector<std::string> _outputFiles;
    std::unique_ptr<LockedPendingFile> _flat;
    std::unique_ptr<PendingLayeredDocument> _layered;
    std::vector<std::unique_ptr<LockedPendingFile>> _others;
};

} // namespace orv::Host
