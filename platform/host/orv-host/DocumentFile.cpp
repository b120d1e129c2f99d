// Choosing between the flat and the layered form, and keeping the output off the input's files.
#include "DocumentFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

namespace orv::Host {

namespace {

namespace fs = std::filesystem;

void CheckKeepsInput(const std::string& path, const std::vector<std::string>& outputs, const DocumentFile& input)
{
    std::error_code error;
    const fs::path main = fs::weakly_canonical(path, error);
    // Converting a document in place replaces what it was read from, as asked.
    if (!input.files.empty() && main == fs::path(input.files.front()))
        return;
    for (const std::string& output : outputs) {
        const fs::path written = fs::weakly_canonical(output, error);
        if (std::find(input.files.begin(), input.files.end(), written.string()) != input.files.end())
            throw std::runtime_error(path + ": writing it would replace " + written.string() +
                                     ", which the input document is read from; choose another name");
    }
}

} // namespace

bool IsLayeredDocumentPath(const std::string& path)
{
    std::string extension = fs::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".json";
}

DocumentFile ReadDocumentFile(const std::string& path, const TiffReadLimits& limits)
{
    if (IsLayeredDocumentPath(path)) {
        LayeredDocumentFile read = ReadLayeredDocument(path, limits);
        return {std::move(read.document), std::nullopt, std::move(read.files)};
    }
    TiffImage image = ReadTiffImage(path, limits);
    image.document.SetTitle(fs::path(path).stem().string());
    image.document.SetFilePath(fs::absolute(path).string());
    return {std::move(image.document), image.form, {fs::canonical(path).string()}};
}

PendingDocumentFile::PendingDocumentFile(const std::string& path, const DocumentFile& input)
    : _tiffForm(input.tiffForm)
{
    const bool layered = !input.tiffForm;
    if (IsLayeredDocumentPath(path) != layered)
        throw std::runtime_error(path + ": the converted document is written in the input's form, " +
                                 (layered ? "a layered document (a \".json\" manifest)" : "a TIFF image"));
    if (layered) {
        const int layers = input.document.LayerCount() + (input.document.HasBackground() ? 1 : 0);
        CheckKeepsInput(path, PendingLayeredDocument::PathsFor(path, layers), input);
        _layered = std::make_unique<PendingLayeredDocument>(path);
    } else {
        _flat = std::make_unique<PendingFile>(path);
    }
}

void PendingDocumentFile::Write(const Document& document)
{
    if (_layered)
        _layered->Write(document);
    else
        WriteTiffImage(document, *_tiffForm, *_flat);
}

void PendingDocumentFile::Commit()
{
    if (_layered)
        _layered->Commit();
    else
        _flat->Commit();
}

} // namespace orv::Host
