// Choosing between the flat and the layered form, and keeping the output off the input's files.
#include "DocumentFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

namespace orv::Host {

namespace {

namespace fs = std::filesystem;

// Part of the path that does not exist yet is kept as given, only normalized, so an output still
// to be made can be compared with the input's files. An error gives an empty string instead of an
// exception.
std::string Canonical(const std::string& path)
{
    std::error_code error;
    return fs::weakly_canonical(path, error).string();
}

bool Contains(const std::vector<std::string>& files, const std::string& file)
{
    return std::find(files.begin(), files.end(), file) != files.end();
}

[[noreturn]] void RefuseToReplace(const std::string& path, const std::string& file, const char* whose)
{
    throw std::runtime_error(path + ": writing it would replace " + file + ", which " + whose +
                             "; choose another name");
}

} // namespace

bool IsLayeredDocumentPath(const std::string& path)
{
    // The extension is taken with its dot and from the last dot on: "Scan.JSON" gives ".json" once
    // lowered and is layered, while a file named just ".json" has no extension and counts as flat.
    std::string extension = fs::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".json";
}

void CheckOutputForm(const std::string& inputPath, const std::string& outputPath)
{
    const bool layered = IsLayeredDocumentPath(inputPath);
    // Both names go through the same test, so a mismatch is refused either way round. For a flat
    // input any output name passes that does not end in ".json".
    if (IsLayeredDocumentPath(outputPath) != layered)
        throw std::runtime_error(outputPath + ": the converted document is written in the input's form, " +
                                 (layered ? "a layered document (a \".json\" manifest)" : "a TIFF image"));
}

DocumentFile ReadDocumentFile(const std::string& path, const TiffReadLimits& limits, const DocumentAdmission& admit)
{
    if (IsLayeredDocumentPath(path)) {
        LayeredDocumentFile read = ReadLayeredDocument(path, limits, admit);
        // The empty TIFF form is what later tells PendingDocumentFile that the document is
        // layered, so it must stay empty here.
        return {std::move(read.document), std::nullopt, std::move(read.files)};
    }
    TiffImage image = ReadTiffImage(path, limits, admit);
    // The title drops only the last extension: "scan.v2.tif" becomes "scan.v2".
    image.document.SetTitle(fs::path(path).stem().string());
    image.document.SetFilePath(fs::absolute(path).string());
    // The canonical path, unlike the absolute one set on the document, has its symbolic links
    // resolved, which the constructor below relies on when it compares paths as strings.
    return {std::move(image.document), image.form, {fs::canonical(path).string()}};
}

PendingDocumentFile::PendingDocumentFile(const std::string& path, const DocumentFile& input)
    : _tiffForm(input.tiffForm), _inputFiles(input.files)
{
    const bool layered = !input.tiffForm;
    const int layers = LayerPositions(input.document);
    // The order matters: the first path of each list is compared below to recognize a conversion
    // in place.
    for (const std::string& file : layered ? PendingLayeredDocument::PathsFor(path, layers) : std::vector{path})
        _outputFiles.push_back(Canonical(file));
    // Converting a document in place replaces what it was read from, as asked.
    if (_inputFiles.empty() || _outputFiles.front() != _inputFiles.front()) {
        // Each output is compared, not just the first, because a new manifest name alone does not
        // show that the files beside it are new too.
        for (const std::string& file : _outputFiles) {
            if (Contains(_inputFiles, file))
                RefuseToReplace(path, file, "the input document is read from");
        }
    }
    // Made only after the checks, so a refused path throws before any pending file is taken.
    // Exactly one of the two pointers is set, and Write and Commit choose by it.
    if (layered)
        _layered = std::make_unique<PendingLayeredDocument>(path, layers);
    else
        _flat = std::make_unique<LockedPendingFile>(path);
}

PendingFile& PendingDocumentFile::AddOtherOutput(const std::string& path)
{
    // There is no exception for the input itself here, as there is in the constructor: another
    // output may replace neither a file read nor the document written.
    const std::string file = Canonical(path);
    if (Contains(_inputFiles, file))
        RefuseToReplace(path, file, "the input document is read from");
    if (Contains(_outputFiles, file))
        RefuseToReplace(path, file, "the converted document is written to");
    // Each file sits behind its own pointer, so the returned reference stays valid when later
    // calls make the vector grow. It lives as long as this object.
    return _others.emplace_back(std::make_unique<LockedPendingFile>(path))->file;
}

void PendingDocumentFile::Write(const Document& document)
{
    if (_layered)
        _layered->Write(document);
    else
        WriteTiffImage(document, *_tiffForm, _flat->file);
}

void PendingDocumentFile::Commit()
{
    // These pointers are only borrowed for the commit; _others keeps owning the files.
    std::vector<PendingFile*> others;
    for (const auto& other : _others)
        others.push_back(&other->file);
    if (_layered)
        _layered->Commit(others);
    else
        CommitTogether(_flat->file, {}, others);
}

} // namespace orv::Host
