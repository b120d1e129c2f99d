// Document scripts on duktape: the natives behind the scripting objects of
// ScriptPrelude.js. Natives never raise duktape errors (that would unwind C++ frames with
// longjmp): they answer null and leave the reason for the prelude to throw.
#include "ScriptRunner.h"

#include "DocumentObjects.h"
#include "Host/TiffDocument.h"
#include "Host/Workspace.h"

#include <duktape.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>

namespace orv::Host {

namespace {

// Runs one script in a duktape heap of its own: Run registers the natives as the global __orvHost,
// evaluates the prelude and then the script. Documents and layers cross into JavaScript as plain
// numbers, and each native looks them up again in the workspace behind gWorkspace, which must be
// set before any script code runs. A native pushes its answer on the duktape stack; when it fails,
// the Native wrapper answers null and the reason waits in gLastError, to be fetched through
// lastError. Natives that take a file path first pass it through SupportPath.
const char kPrelude[] =
#include "ScriptPrelude.inc"
    ;

// The fixed support folder the scripts name, which ORV_SUPPORT_DIR relocates.
const std::string kFixedSupportFolder = "/Library/Application Support/ORV";

struct HeapDestroyer {
    void operator()(duk_context* context) const { duk_destroy_heap(context); }
};

// The natives reach the workspace of the running script here: scripts run one at a time.
Workspace* gWorkspace = nullptr;
// A native that succeeds does not clear this, so the text means something only straight after a
// null answer. Run empties it before the prelude starts.
std::string gLastError;

// The file a script path names inside the support folder; empty (with the reason set)
// for any path outside it: scripts write their result files there and nowhere else.
std::optional<std::filesystem::path> SupportPath(const char* path)
{
    // duk_get_string gives null for an argument that is not a string, so a missing path ends here.
    if (!path) {
        gLastError = "A file needs a path.";
        return std::nullopt;
    }
    // Only the leading fixed folder is swapped: "/Library/Application Support/ORV/out.txt" becomes
    // SupportFolder() followed by "/out.txt". Other paths stay as written and are judged by the
    // same test below.
    std::string text = path;
    if (text.compare(0, kFixedSupportFolder.size(), kFixedSupportFolder) == 0)
        text = Workspace::SupportFolder() + text.substr(kFixedSupportFolder.size());
    // Normalising resolves ".." before the comparison. With the folder /s, the path /s/a/../../b
    // becomes /b, whose relative form is "../b", and is refused. The work is on the text alone, so
    // a file that is yet to be written can be named too.
    const auto folder = std::filesystem::path(Workspace::SupportFolder()).lexically_normal();
    const auto file = std::filesystem::path(text).lexically_normal();
    // The result is empty when no relative form exists, as for a relative path against an absolute
    // folder. The support folder itself gives "." and is accepted.
    const auto relative = file.lexically_relative(folder);
    if (relative.empty() || *relative.begin() == "..") {
        gLastError = std::string("The host lets scripts reach only the support folder, not ") + path + ".";
        return std::nullopt;
    }
    return file;
}

// Scripts hold ids, not pointers, so a document closed in the meantime shows up here as a failed
// lookup. An argument that is not a number reads as 0. Use the pointer only within the current
// native call.
Document* DocumentArgument(duk_context* context, duk_idx_t index)
{
    Document* document = gWorkspace->FindDocument(duk_get_int(context, index));
    if (!document)
        gLastError = "The document is no longer open.";
    return document;
}

// A null document fails in the same way as a missing layer, so callers can nest the document
// lookup in this call without a test between the two.
const Layer* LayerArgument(duk_context* context, Document* document, duk_idx_t index)
{
    const int layer = duk_get_int(context, index);
    if (!document || !document->HasLayer(layer)) {
        gLastError = "The layer does not exist.";
        return nullptr;
    }
    return &document->LayerAt(layer);
}

// Expects the object on top of the stack. Pushing the value moves the object to -2, and storing
// the property pops the value again, so the object is back on top for the next Put call. The
// explicit length keeps zero bytes inside the value.
void PutString(duk_context* context, const char* key, const std::string& value)
{
    duk_push_lstring(context, value.data(), value.size());
    duk_put_prop_string(context, -2, key);
}

void PutBoolean(duk_context* context, const char* key, bool value)
{
    duk_push_boolean(context, value);
    duk_put_prop_string(context, -2, key);
}

void PutNumber(duk_context* context, const char* key, double value)
{
    duk_push_number(context, value);
    duk_put_prop_string(context, -2, key);
}

// Any kind without a case of its own is reported as "pixels".
const char* KindName(LayerKind kind)
{
    switch (kind) {
    case LayerKind::Adjustment: return "adjustment";
    case LayerKind::GroupStart: return "groupStart";
    case LayerKind::GroupEnd: return "groupEnd";
    default: return "pixels";
    }
}

// Any mode without a case of its own is reported as "LAB", so a new ColorMode needs its case here.
const char* ModeName(ColorMode mode)
{
    switch (mode) {
    case ColorMode::RGB: return "RGB";
    case ColorMode::CMYK: return "CMYK";
    case ColorMode::Grayscale: return "GRAYSCALE";
    default: return "LAB";
    }
}

// Each native answers 1 value; false means it answered null with gLastError set.
using NativeBody = bool (*)(duk_context*);

// Taking the body as a template argument gives each native a plain function of the type duktape
// calls. The catch keeps standard C++ exceptions from leaving through duktape's own frames and
// turns them into the same null answer as a false return.
template <NativeBody body>
duk_ret_t Native(duk_context* context)
{
    try {
        if (body(context))
            return 1;
    } catch (const std::exception& error) {
        gLastError = error.what();
    }
    // A body that failed may have left values on the stack. Duktape takes the topmost one as the
    // result, so the null pushed last is what the script gets.
    duk_push_null(context);
    return 1;
}

bool LastError(duk_context* context)
{
    duk_push_string(context, gLastError.c_str());
    return true;
}

bool Documents(duk_context* context)
{
    // duk_push_array returns an absolute index, which still names the array while each id is
    // pushed above it.
    const duk_idx_t array = duk_push_array(context);
    duk_uarridx_t i = 0;
    for (const Document& document : gWorkspace->Documents()) {
        duk_push_int(context, document.Id());
        duk_put_prop_index(context, array, i++);
    }
    return true;
}

bool ActiveDocument(duk_context* context)
{
    const Document* document = gWorkspace->ActiveDocument();
    // Having no active document is an answer, not a failure: the script gets 0 and gLastError
    // stays as it was.
    duk_push_int(context, document ? document->Id() : 0);
    return true;
}

bool SetActiveDocument(duk_context* context)
{
    const Document* document = DocumentArgument(context, 0);
    if (!document)
        return false;
    gWorkspace->ActivateDocument(document->Id());
    duk_push_true(context);
    return true;
}

// The object is a snapshot taken at the time of the call: changing its properties in JavaScript
// does not touch the document.
bool DescribeDocumentNative(duk_context* context)
{
    const Document* document = DocumentArgument(context, 0);
    if (!document)
        return false;
    duk_push_object(context);
    PutString(context, "name", document->Title());
    PutNumber(context, "id", document->Id());
    PutString(context, "mode", ModeName(document->Mode()));
    PutNumber(context, "bits", document->Depth());
    PutNumber(context, "width", document->Width());
    PutNumber(context, "height", document->Height());
    // Profile, file and selection are put in only when the document has them; otherwise the
    // property is missing and reads as undefined.
    if (document->Profile())
        PutString(context, "profile", document->Profile()->name);
    if (!document->FilePath().empty())
        PutString(context, "file", document->FilePath());
    PutBoolean(context, "background", document->HasBackground());
    PutNumber(context, "layerCount", document->LayerCount());
    PutNumber(context, "firstIndex", document->FirstIndex());
    if (const auto& marquee = document->Marquee()) {
        const duk_idx_t bounds = duk_push_array(context);
        // Scripts get the sides as left, top, right, bottom, which is not the order in which
        // SetSelection fills Bounds.
        const double sides[] = {marquee->left, marquee->top, marquee->right, marquee->bottom};
        for (duk_uarridx_t i = 0; i < 4; ++i) {
            duk_push_number(context, sides[i]);
            duk_put_prop_index(context, bounds, i);
        }
        duk_put_prop_string(context, -2, "selection");
    }
    return true;
}

bool DescribeLayerNative(duk_context* context)
{
    const Layer* layer = LayerArgument(context, DocumentArgument(context, 0), 1);
    if (!layer)
        return false;
    duk_push_object(context);
    PutString(context, "name", layer->name);
    PutString(context, "kind", KindName(layer->kind));
    PutBoolean(context, "visible", layer->visible);
    PutBoolean(context, "smart", layer->hasSmartFilters);
    PutBoolean(context, "isBackgroundLayer", layer->isBackground);
    PutBoolean(context, "allLocked", layer->locks.all);
    PutBoolean(context, "pixelsLocked", layer->locks.composite);
    PutBoolean(context, "positionLocked", layer->locks.position);
    PutBoolean(context, "transparentPixelsLocked", layer->locks.transparency);
    return true;
}

bool SetLayer(duk_context* context)
{
    Document* document = DocumentArgument(context, 0);
    // The const comes from LayerArgument, which the reading natives share; the document here is
    // reached through a non-const pointer.
    Layer* layer = const_cast<Layer*>(LayerArgument(context, document, 1));
    const char* key = duk_get_string(context, 2);
    if (!layer || !key)
        return false;
    const std::string name = key;
    const bool flag = duk_to_boolean(context, 3);
    if (name == "name")
        layer->name = duk_safe_to_string(context, 3);
    else if (name == "visible")
        layer->visible = flag;
    else if (name == "allLocked")
        layer->locks.all = flag;
    else if (name == "pixelsLocked")
        layer->locks.composite = flag;
    else if (name == "positionLocked")
        layer->locks.position = flag;
    else if (name == "transparentPixelsLocked")
        layer->locks.transparency = flag;
    else {
        gLastError = "The property " + name + " cannot be set.";
        return false;
    }
    duk_push_true(context);
    return true;
}

bool ActiveLayer(duk_context* context)
{
    const Document* document = DocumentArgument(context, 0);
    if (!document)
        return false;
    duk_push_int(context, document->TargetLayer());
    return true;
}

bool SetActiveLayer(duk_context* context)
{
    Document* document = DocumentArgument(context, 0);
    // This test covers a null document as well, so the document can be used below without a check
    // of its own.
    if (!LayerArgument(context, document, 1))
        return false;
    document->SelectLayer(duk_get_int(context, 1), false);
    duk_push_true(context);
    return true;
}

bool SetSelection(duk_context* context)
{
    Document* document = DocumentArgument(context, 0);
    if (!document)
        return false;
    // Bounds takes the height before the width: a document 300 wide and 200 high gets {0, 0, 200,
    // 300}. A false argument removes the marquee altogether.
    if (duk_to_boolean(context, 1))
        document->Marquee() = Bounds{0, 0, static_cast<double>(document->Height()), static_cast<double>(document->Width())};
    else
        document->Marquee().reset();
    duk_push_true(context);
    return true;
}

bool CloseDocumentNative(duk_context* context)
{
    Document* document = DocumentArgument(context, 0);
    if (!document)
        return false;
    // Saving comes before closing, so if the write throws, the wrapper answers null and the
    // document stays open. A document without a file is likewise refused and left open when saving
    // is asked for.
    if (duk_to_boolean(context, 1)) {
        if (document->FilePath().empty()) {
            gLastError = "The document has no file to save to.";
            return false;
        }
        WriteTiffDocument(*document, document->FilePath());
    }
    // The pointer must not be used after this call.
    gWorkspace->CloseDocument(document->Id());
    duk_push_true(context);
    return true;
}

bool FileExists(duk_context* context)
{
    const auto path = SupportPath(duk_get_string(context, 0));
    if (!path)
        return false;
    // With an error code the query does not throw on a file system error but answers false, as it
    // does for a missing path or a folder.
    std::error_code error;
    duk_push_boolean(context, std::filesystem::is_regular_file(*path, error));
    return true;
}

bool FolderExists(duk_context* context)
{
    const auto path = SupportPath(duk_get_string(context, 0));
    if (!path)
        return false;
    std::error_code error;
    duk_push_boolean(context, std::filesystem::is_directory(*path, error));
    return true;
}

bool CreateFolder(duk_context* context)
{
    const auto path = SupportPath(duk_get_string(context, 0));
    if (!path)
        return false;
    std::error_code error;
    // The answer is whether the folder is there afterwards, not what create_directories returns,
    // since that is false for a folder that already existed. Missing parent folders are made as
    // well.
    std::filesystem::create_directories(*path, error);
    duk_push_boolean(context, std::filesystem::is_directory(*path, error));
    return true;
}

bool ReadFile(duk_context* context)
{
    const auto path = SupportPath(duk_get_string(context, 0));
    if (!path)
        return false;
    std::ifstream file(*path, std::ios::binary);
    if (!file) {
        gLastError = "The file " + path->string() + " cannot be read.";
        return false;
    }
    // The whole file is read in binary mode and pushed with its length, so line endings and zero
    // bytes reach the script unchanged.
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    duk_push_lstring(context, text.data(), text.size());
    return true;
}

bool WriteFile(duk_context* context)
{
    const auto path = SupportPath(duk_get_string(context, 0));
    duk_size_t length = 0;
    const char* text = duk_get_lstring(context, 1, &length);
    if (!path || !text)
        return false;
    // A true third argument appends, anything else replaces the content. If the file cannot be
    // opened, the stream is already in a failed state, the write does nothing and the script gets
    // false, not null.
    std::ofstream file(*path, std::ios::binary | (duk_to_boolean(context, 2) ? std::ios::app : std::ios::trunc));
    file.write(text, static_cast<std::streamsize>(length));
    duk_push_boolean(context, file.good());
    return true;
}

bool RemoveFile(duk_context* context)
{
    const auto path = SupportPath(duk_get_string(context, 0));
    if (!path)
        return false;
    std::error_code error;
    // False covers both a path that does not exist and one that cannot be removed. An empty folder
    // is removed like a file.
    duk_push_boolean(context, std::filesystem::remove(*path, error));
    return true;
}

bool WriteLine(duk_context* context)
{
    // The safe conversion matters because a value's own toString may throw, and a plain conversion
    // would raise that as a duktape error inside the native.
    gWorkspace->AddMessage(duk_safe_to_string(context, 0));
    duk_push_true(context);
    return true;
}

// The number is the argument count: duktape fills missing arguments with undefined and drops extra
// ones, so the fixed indices in the bodies always exist. It must cover the highest index a body
// reads. The null entry ends the list.
const duk_function_list_entry kNatives[] = {
    {"lastError", Native<LastError>, 0},
    {"documents", Native<Documents>, 0},
    {"activeDocument", Native<ActiveDocument>, 0},
    {"setActiveDocument", Native<SetActiveDocument>, 1},
    {"document", Native<DescribeDocumentNative>, 1},
    {"layer", Native<DescribeLayerNative>, 2},
    {"setLayer", Native<SetLayer>, 4},
    {"activeLayer", Native<ActiveLayer>, 1},
    {"setActiveLayer", Native<SetActiveLayer>, 2},
    {"setSelection", Native<SetSelection>, 2},
    {"closeDocument", Native<CloseDocumentNative>, 2},
    {"fileExists", Native<FileExists>, 1},
    {"folderExists", Native<FolderExists>, 1},
    {"createFolder", Native<CreateFolder>, 1},
    {"readFile", Native<ReadFile>, 1},
    {"writeFile", Native<WriteFile>, 3},
    {"removeFile", Native<RemoveFile>, 1},
    {"writeln", Native<WriteLine>, 1},
    {nullptr, nullptr, 0},
};

// The error on top of the stack as "file:line: message".
std::string ErrorText(duk_context* context, const std::string& file)
{
    std::ostringstream text;
    text << file;
    // Only error objects are asked for a line. A script a.js that throws the plain string "stop"
    // gives "a.js: stop", while a TypeError "bad" with line number 12 gives "a.js:12: TypeError:
    // bad".
    if (duk_is_error(context, -1)) {
        duk_get_prop_string(context, -1, "lineNumber");
        if (duk_is_number(context, -1))
            text << ":" << duk_get_int(context, -1);
        // Takes the line number off again, so the error is back on top for the conversion below.
        duk_pop(context);
    }
    text << ": " << duk_safe_to_string(context, -1);
    return text.str();
}

// Compiles and runs the code on top of the stack; empty when it ran.
std::string Evaluate(duk_context* context, const std::string& code, const std::string& file)
{
    // The compile call takes the file name from the top of the stack and leaves either the
    // compiled function or the error in its place. Flags of 0 compile the text as global code, so
    // what the prelude declares at its top level is visible to the script evaluated after it.
    duk_push_lstring(context, file.data(), file.size());
    if (duk_pcompile_lstring_filename(context, 0, code.data(), code.size()) != 0)
        return ErrorText(context, file);
    if (duk_pcall(context, 0) != DUK_EXEC_SUCCESS)
        return ErrorText(context, file);
    // Drops the result of the run, which leaves the stack as it was before the call.
    duk_pop(context);
    return {};
}

} // namespace

std::string ScriptRunner::Run(Workspace& workspace, const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return path + ": the script cannot be read";
    const std::string code{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};

    // Every run gets a new heap, so no globals or changed objects pass from one script to the
    // next. The heap is destroyed on return, which is why error texts are copied into std::string
    // first.
    std::unique_ptr<duk_context, HeapDestroyer> heap(duk_create_heap_default());
    if (!heap)
        return path + ": the script engine cannot start";
    duk_context* context = heap.get();
    duk_push_object(context);
    duk_put_function_list(context, -1, kNatives);
    duk_put_global_string(context, "__orvHost");

    // The earlier value is put back at the end, so a run started inside another one would hand the
    // outer script its own workspace again. Script errors do not skip that step, since Evaluate
    // returns them as text.
    Workspace* const previous = gWorkspace;
    gWorkspace = &workspace;
    gLastError.clear();
    std::string error = Evaluate(context, kPrelude, "ScriptPrelude.js");
    // A prelude that fails stops the run, as the script depends on the objects it sets up. Errors
    // name the script by its file name without the folder.
    if (error.empty())
        error = Evaluate(context, code, std::filesystem::path(path).filename().string());
    gWorkspace = previous;
    return error;
}

} // namespace orv::Host
