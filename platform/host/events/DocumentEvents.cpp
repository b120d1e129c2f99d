// Document events: duplicate, crop, save, close and open.
#include "Events.h"

#include "Host/StringIDs.h"
#include "Host/TiffDocument.h"
#include "Host/Workspace.h"
#include "HostSDK/HostErrors.h"

#include <cmath>
#include <filesystem>

namespace orv::Host {

// Plays the events that act on whole documents, taking arguments from the event's descriptor and
// documents from the workspace. Duplicate resolves the event's target, save can pick a document by
// ID, and crop and close use the active one. Failures come back as host error codes, and read or
// write errors also leave a message in the workspace.
HostError PlayDuplicate(EventCall& call)
{
    ObjectAddress target;
    if (const HostError error = ResolveTarget(call, target))
        return error;
    if (target.kind != ObjectAddress::Kind::Document)
        return errHostCannotPlay;
    // The copy's planes share their samples with the original until one side writes, so
    // duplicating costs little memory at first.
    Document copy = *target.document;
    // The duplicate has no file of its own yet, so it must not keep the original's path.
    copy.SetFilePath({});
    const std::string* name = call.arguments.Get<std::string>(FOUR_CHAR_ID("Nm  "));
    copy.SetTitle(name ? *name : target.document->Title() + " copy");
    call.workspace.AddDocument(std::move(copy));
    return noErr;
}

HostError PlayCrop(EventCall& call)
{
    Document* document = call.workspace.ActiveDocument();
    if (!document)
        return errHostNoSuchObject;
    if (!document->Marquee())
        return errHostCannotPlay;
    const Bounds marquee = *document->Marquee();
    // Rounds to the nearest pixel, then limits to the document: with a width of 100, -3.2 becomes
    // 0 and 120.4 becomes 100.
    const auto clampTo = [](double value, int limit) {
        return static_cast<int>(std::clamp(std::lround(value), 0L, static_cast<long>(limit)));
    };
    const int top = clampTo(marquee.top, document->Height()), left = clampTo(marquee.left, document->Width());
    const int bottom = clampTo(marquee.bottom, document->Height()), right = clampTo(marquee.right, document->Width());
    // A marquee wholly outside the document collapses when clamped: columns 120 to 150 of 100 both
    // become 100. Document::Crop would throw on that, so it is refused first.
    if (top >= bottom || left >= right)
        return errHostCannotPlay;
    document->Crop(top, left, bottom, right);
    return noErr;
}

HostError PlaySave(EventCall& call)
{
    const Alias* file = call.arguments.Get<Alias>(FOUR_CHAR_ID("In  "));
    const int32_t* id = call.arguments.Get<int32_t>(FOUR_CHAR_ID("DocI"));
    if (!file)
        return errHostCannotPlay;
    // An ID in the event wins over the active document; an ID that finds nothing is an error and
    // does not fall back.
    Document* document = id ? call.workspace.FindDocument(*id) : call.workspace.ActiveDocument();
    if (!document)
        return errHostNoSuchObject;
    try {
        WriteTiffDocument(*document, file->path);
    } catch (const std::runtime_error& error) {
        call.workspace.AddMessage(std::string("save: ") + error.what());
        return errHostFileFailed;
    }
    // A copy leaves the document where it was.
    const bool* copy = call.arguments.Get<bool>(FOUR_CHAR_ID("Cpy "));
    // Reached only after a successful write, so a failed save keeps the old path.
    if (!copy || !*copy)
        document->SetFilePath(file->path);
    return noErr;
}

HostError PlayClose(EventCall& call)
{
    Document* document = call.workspace.ActiveDocument();
    if (!document)
        return errHostNoSuchObject;
    call.workspace.CloseDocument(document->Id());
    return noErr;
}

HostError PlayOpen(EventCall& call)
{
    const Alias* file = call.arguments.Get<Alias>(FOUR_CHAR_ID("null"));
    if (!file)
        return errHostCannotPlay;
    try {
        // The file is read into a local document first, so a failed read adds nothing to the
        // workspace.
        Document document = ReadTiffDocument(file->path);
        document.SetFilePath(file->path);
        // The title is the file name with its extension, without the folders.
        document.SetTitle(std::filesystem::path(file->path).filename().string());
        call.workspace.AddDocument(std::move(document));
    } catch (const std::runtime_error& error) {
        call.workspace.AddMessage(std::string("open: ") + error.what());
        return errHostFileFailed;
    }
    return noErr;
}

} // namespace orv::Host
