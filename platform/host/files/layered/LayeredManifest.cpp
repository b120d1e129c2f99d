// The manifest's JSON with nlohmann-json: every key known, every value of its type and
// range, so that a manifest is refused whole before any of its files is opened.
#include "LayeredManifest.h"

#include "Host/TerminalText.h"
#include "Host/TiffDocument.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace orv::Host {

namespace {

using Json = nlohmann::json;

// ManifestText writes these two values and ParseManifest accepts no others, so changing either one
// makes the manifests already written unreadable.
constexpr char kFormat[] = "orv-layered-document";
constexpr int kVersion = 1;
// The format nests four levels deep (a layer's locks); anything deeper is no manifest,
// and refusing it early keeps hostile nesting away from the recursive parts of the parser.
constexpr int kMaxNesting = 8;
// As many pixels a side as the host opens.
constexpr int kMaxSide = static_cast<int>(TiffReadLimits{}.maxSide);

// Choice and NameOf reach the enum value through a pointer to member and the text through the
// member called `name`, so a table row needs both.
struct KindName {
    ManifestLayerKind kind;
    const char* name;
};

// One table serves both directions: Choice turns a name into a kind, NameOf a kind into a name. A
// kind without a row here is refused when read and makes ManifestText throw std::invalid_argument
// when written.
const KindName kKinds[] = {
    {ManifestLayerKind::Pixels, "pixels"},         {ManifestLayerKind::SmartFilter, "smart-filter"},
    {ManifestLayerKind::Empty, "empty"},           {ManifestLayerKind::EffectsOnly, "effects-only"},
    {ManifestLayerKind::Adjustment, "adjustment"}, {ManifestLayerKind::GroupStart, "group-start"},
    {ManifestLayerKind::GroupEnd, "group-end"},
};

struct ModeName {
    ColorMode mode;
    const char* name;
};

const ModeName kModes[] = {{ColorMode::RGB, "RGB"}, {ColorMode::CMYK, "CMYK"}};

// The message starts with the key path, as in "layers[2].file: must name a file";
// ReadLayeredDocument puts the manifest's own path before it. Being [[noreturn]], it lets callers
// go on as if the check had passed, and lets Choice end without a return.
[[noreturn]] void Fail(const std::string& where, const std::string& what)
{
    throw ManifestError(where + ": " + what);
}

// Dumping the text as a JSON string adds the quotes and escapes control characters, so a line
// break in a key cannot split the message. Malformed UTF-8 is replaced, because dump would
// otherwise throw while an error is being reported.
std::string Quoted(const std::string& text)
{
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The members of a JSON object, which may hold only the known keys.
class Members {
public:
    // Keeps a reference to the value, not a copy, so the JSON must outlive this object.
    Members(const Json& value, std::string where, std::initializer_list<const char*> known)
        : _value(value), _where(std::move(where))
    {
        // Comes before the loop because items() also walks arrays and single values, whose wrong
        // type would then be reported as an unknown key.
        if (!value.is_object())
            Fail(_where, std::string("must be an object, not ") + value.type_name());
        for (const auto& item : value.items()) {
            if (std::none_of(known.begin(), known.end(), [&](const char* key) { return item.key() == key; }))
                Fail(_where, "unknown key " + Quoted(item.key()));
        }
    }

    // Null means that the key is absent. A key given as JSON null is found, and is then refused by
    // the type check of whoever reads it.
    const Json* Find(const char* key) const
    {
        const auto found = _value.find(key);
        return found == _value.end() ? nullptr : &*found;
    }
    const Json& Required(const char* key) const
    {
        const Json* value = Find(key);
        if (!value)
            Fail(_where, std::string("the key \"") + key + "\" is missing");
        return *value;
    }
    // For example "layers[2]" and "locks" give "layers[2].locks". ParseManifest names its
    // top-level keys directly instead, since its own `_where` is the phrase "the manifest".
    std::string Where(const char* key) const { return _where.empty() ? key : _where + "." + key; }

private:
    const Json& _value;
    std::string _where;
};

std::string String(const Json& value, const std::string& where)
{
    if (!value.is_string())
        Fail(where, std::string("must be a string, not ") + value.type_name());
    return value.get<std::string>();
}

bool Boolean(const Json& value, const std::string& where)
{
    if (!value.is_boolean())
        Fail(where, std::string("must be true or false, not ") + value.type_name());
    return value.get<bool>();
}

// Both bounds are inclusive. `max` must not be negative, since the unsigned comparison would turn
// it into a huge number; the callers' smallest is 0, from `height - 1` or `width - 1` with a side
// of 1.
int Integer(const Json& value, const std::string& where, int min, int max)
{
    // A number written with a fraction or an exponent is parsed as floating point and refused even
    // when its value is whole: 8.0 is no depth.
    if (!value.is_number_integer())
        Fail(where, std::string("must be a whole number, not ") + (value.is_number() ? value.dump() : value.type_name()));
    // Large unsigned numbers do not fit int64_t: they are out of range before they are read as one.
    const bool inRange = (!value.is_number_unsigned() || value.get<uint64_t>() <= static_cast<uint64_t>(max)) &&
                         value.get<int64_t>() >= min && value.get<int64_t>() <= max;
    if (!inRange)
        Fail(where, value.dump() + " is not from " + std::to_string(min) + " to " + std::to_string(max));
    return static_cast<int>(value.get<int64_t>());
}

// The fallback stands in for an absent key only; a key that is there with a value other than true
// or false is refused.
bool Optional(const Members& members, const char* key, bool fallback)
{
    const Json* value = members.Find(key);
    return value ? Boolean(*value, members.Where(key)) : fallback;
}

// The match is exact, including case. The names passed over are gathered for the message: "rgb" as
// the mode matches neither row and fails with "rgb" is not a colour mode (RGB, CMYK).
template <typename Entry, size_t Count, typename Value>
Value Choice(const Json& value, const std::string& where, const Entry (&table)[Count], Value Entry::*field,
             const char* what)
{
    const std::string text = String(value, where);
    std::string names;
    for (const Entry& entry : table) {
        if (text == entry.name)
            return entry.*field;
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    }
    Fail(where, Quoted(text) + " is not " + what + " (" + names + ")");
}

// The reverse of Choice. A value missing from the table is the calling program's mistake and not
// the manifest's, hence std::invalid_argument instead of ManifestError. The pointer returned is to
// the table's own literal and needs no freeing.
template <typename Entry, size_t Count, typename Value>
const char* NameOf(const Entry (&table)[Count], Value Entry::*field, Value value)
{
    for (const Entry& entry : table) {
        if (entry.*field == value)
            return entry.name;
    }
    throw std::invalid_argument("a value without a name in the manifest format");
}

Locks ReadLocks(const Json& value, const std::string& where)
{
    const Members members(value, where, {"composite", "all", "transparency", "position"});
    Locks locks;
    locks.composite = Optional(members, "composite", false);
    locks.all = Optional(members, "all", false);
    locks.transparency = Optional(members, "transparency", false);
    locks.position = Optional(members, "position", false);
    return locks;
}

// The kind is read before the file because it decides whether "file" is required or forbidden.
// Only the presence of a name is checked here; whether it stays inside the manifest's folder is
// for Resolve in the reader.
ManifestLayer ReadLayer(const Json& value, const std::string& where)
{
    const Members members(value, where, {"name", "kind", "file", "background", "visible", "selected", "locks"});
    ManifestLayer layer;
    layer.name = String(members.Required("name"), members.Where("name"));
    layer.kind = Choice(members.Required("kind"), members.Where("kind"), kKinds, &KindName::kind, "a layer kind");
    const Json* file = members.Find("file");
    if (HasPixelFile(layer.kind)) {
        if (!file)
            Fail(where, "a layer of kind " + Quoted(NameOf(kKinds, &KindName::kind, layer.kind)) +
                            " needs the key \"file\" naming its TIFF image");
        layer.file = String(*file, members.Where("file"));
        if (layer.file.empty())
            Fail(members.Where("file"), "must name a file");
    } else if (file) {
        Fail(members.Where("file"), "a layer of kind " + Quoted(NameOf(kKinds, &KindName::kind, layer.kind)) +
                                        " has no pixels and so no file");
    }
    // An entry with just a name and the kind "empty" is thus a visible layer, neither selected nor
    // the background.
    layer.background = Optional(members, "background", false);
    layer.visible = Optional(members, "visible", true);
    layer.selected = Optional(members, "selected", false);
    if (const Json* locks = members.Find("locks"))
        layer.locks = ReadLocks(*locks, members.Where("locks"));
    return layer;
}

// The edges are whole pixels, with bottom and right one past the last pixel inside. Top and left
// are read first, as they set the lower bounds of the other two: with a height of 100, a top of 99
// leaves 100 as the only bottom. Width and height must already be known to be at least 1.
Bounds ReadMarquee(const Json& value, const std::string& where, int width, int height)
{
    const Members members(value, where, {"top", "left", "bottom", "right"});
    const int top = Integer(members.Required("top"), members.Where("top"), 0, height - 1);
    const int left = Integer(members.Required("left"), members.Where("left"), 0, width - 1);
    const int bottom = Integer(members.Required("bottom"), members.Where("bottom"), top + 1, height);
    const int right = Integer(members.Required("right"), members.Where("right"), left + 1, width);
    return {static_cast<double>(top), static_cast<double>(left), static_cast<double>(bottom), static_cast<double>(right)};
}

// Seen from the bottom, a group's end marker comes first and its start closes it.
void CheckGroups(const std::vector<ManifestLayer>& layers)
{
    // Counts the group ends whose start has not come yet. End, pixels, start goes 1, 1, 0 and
    // passes; a lone start goes to -1 and is refused at its own index.
    int open = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].kind == ManifestLayerKind::GroupEnd)
            ++open;
        else if (layers[i].kind == ManifestLayerKind::GroupStart && --open < 0)
            Fail("layers[" + std::to_string(i) + "]", "a group start without a group end below it");
    }
    // What is left over is reported for the whole array, since a count alone does not tell which
    // end lacks its start.
    if (open > 0)
        Fail("layers", std::to_string(open) + " group end(s) without a group start above them");
}

// With the flag allowed on layers[0] alone there is at most one background layer, and
// ReadLayeredDocument can look at the first entry only to decide whether indices count from 0 or
// 1.
void CheckBackground(const std::vector<ManifestLayer>& layers)
{
    for (size_t i = 0; i < layers.size(); ++i) {
        if (!layers[i].background)
            continue;
        const std::string where = "layers[" + std::to_string(i) + "].background";
        if (i != 0)
            Fail(where, "only the bottom layer, layers[0], can be the background layer");
        if (layers[i].kind != ManifestLayerKind::Pixels)
            Fail(where, "the background layer must be of kind \"pixels\"");
    }
}

// Builds the JSON value from the parser's events as nlohmann's own parser does, knowing the
// key path of every value, so that what JSON allows and a manifest does not is refused
// with the path: a duplicate key, a NUL character in a text, a number out of range, and
// nesting deeper than the format's.
class ValueBuilder : public nlohmann::json_sax<Json> {
public:
    // Moves the finished value out, so it is to be called once, after the parser is done; the
    // pointers in the frames are not to be used after it.
    Json Take() { return std::move(_root); }

    // A null is taken in like other values and refused later by the type check of its key. The
    // handlers report failure by throwing and otherwise return true, so the parser is never told
    // to stop by a false.
    bool null() override { return Put(nullptr); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(number_integer_t value) override { return Put(value); }
    bool number_unsigned(number_unsigned_t value) override { return Put(value); }
    bool number_float(number_float_t value, const string_t&) override { return Put(value); }
    // The text is checked before Put, while Where() still names the place it is about to take.
    bool string(string_t& value) override
    {
        CheckText(value, Where());
        return Put(std::move(value));
    }
    // JSON text has no binary values; the override is there because the interface demands it.
    bool binary(binary_t&) override { return Put(nullptr); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    // The parser gives a key only inside an object, so a frame is open. Errors name the object and
    // not the member, as the frame still holds the previous member's key. Without the check for
    // duplicates, Add would silently overwrite the first value with the second.
    bool key(string_t& key) override
    {
        CheckText(key, ObjectWhere());
        Frame& frame = _frames.back();
        if (frame.value->contains(key))
            Fail(ObjectWhere(), "the key " + Quoted(key) + " is given twice");
        frame.key = std::move(key);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override { return Close(); }
    // Both ways out throw, so parsing never continues after an error and no return value is
    // needed.
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& error) override
    {
        // nlohmann's number overflow: a number beyond a double.
        if (error.id == 406)
            Fail(Where(), TerminalText(token) + " is a number out of range");
        // nlohmann's own text, without its "[json.exception.parse_error.101] " prefix.
        const std::string what = error.what();
        const size_t start = what.find("] ");
        throw ManifestError("not JSON: " + TerminalText(start == std::string::npos ? what : what.substr(start + 2)));
    }

private:
    struct Frame {
        // Points into the tree under `_root`. It stays valid because values are added to the
        // innermost open container only: an array that grows may move its elements, but none of
        // them is open at that moment.
        Json* value;
        // Of an object: the key of the value that comes next.
        std::string key;
    };

    // The parser hands over decoded text, so an escaped NUL is a real zero byte here. A file name
    // holding one would end early when passed to the system.
    static void CheckText(const std::string& text, const std::string& where)
    {
        if (text.find('\0') != std::string::npos)
            Fail(where, "holds a NUL character (\\u0000), which no text of a manifest can hold");
    }

    // The path of the object or array being read; "the manifest" for the whole.
    std::string ObjectWhere() const { return Path(_frames.size() - 1); }
    // The path of the value that comes next.
    std::string Where() const { return Path(_frames.size()); }
    // The path through the first `steps` frames: an open container is its array's last
    // element, the next value of the innermost one comes after its last.
    std::string Path(size_t steps) const
    {
        // While layers[2].locks.all is read, four frames are open: the root with key "layers", the
        // array, the layer with key "locks" and the locks with key "all". The array already holds
        // the open layer, so its size of 3 less 1 gives [2]. If the array itself were innermost,
        // nothing would be subtracted and [3] would name the element to come.
        std::string where;
        for (size_t i = 0; i < steps; ++i) {
            const Json& value = *_frames[i].value;
            if (value.is_array())
                where += "[" + std::to_string(value.size() - (i + 1 < _frames.size() ? 1 : 0)) + "]";
            else
                where += (where.empty() ? "" : ".") + _frames[i].key;
        }
        return where.empty() ? "the manifest" : where;
    }

    bool Put(Json value) { return Add(std::move(value)) != nullptr; }
    // Puts the value in its final place at once and returns where it lies, which Open needs for
    // its frame. The frame's key is copied and not moved, because Path reads it for as long as the
    // value stays open.
    Json* Add(Json value)
    {
        if (_frames.empty()) {
            _root = std::move(value);
            return &_root;
        }
        Json& container = *_frames.back().value;
        if (container.is_array()) {
            container.push_back(std::move(value));
            return &container.back();
        }
        return &(container[_frames.back().key] = std::move(value));
    }
    bool Open(Json container)
    {
        // Checked before the new container is added: the eighth level is still admitted, the ninth
        // refused.
        if (_frames.size() >= kMaxNesting)
            throw ManifestError("the JSON nests deeper than a manifest does (" + std::to_string(kMaxNesting) + " levels)");
        // The path of a member names its key only once it has its place.
        Json* placed = Add(std::move(container));
        _frames.push_back({placed, {}});
        return true;
    }
    // The container was filled where it stands, so closing it only makes its parent the innermost
    // again.
    bool Close()
    {
        _frames.pop_back();
        return true;
    }

    Json _root;
    std::vector<Frame> _frames;
};

// The result of sax_parse can be ignored, since ValueBuilder throws on errors. Anything but white
// space after the JSON value is an error too.
Json Parse(const std::string& text)
{
    ValueBuilder builder;
    Json::sax_parse(text, &builder);
    return builder.Take();
}

} // namespace

// Decides for reading and writing alike which kinds carry a "file" key and a TIFF image, so a new
// kind with pixels of its own must be added here as well as to kKinds.
bool HasPixelFile(ManifestLayerKind kind)
{
    return kind == ManifestLayerKind::Pixels || kind == ManifestLayerKind::SmartFilter;
}

// Returns a manifest that passed all checks or throws ManifestError. The order matters: the sides
// are read before the marquee they bound, and the rules between layers are checked once the single
// entries are read.
LayeredManifest ParseManifest(const std::string& text)
{
    const Json root = Parse(text);
    const Members members(root, "the manifest",
                          {"format", "version", "mode", "depth", "width", "height", "profile", "marquee", "layers"});
    if (String(members.Required("format"), "format") != kFormat)
        Fail("format", "must be \"" + std::string(kFormat) + "\"");
    // Called for its check alone: with both bounds equal to kVersion, a version of 2 fails as "not
    // from 1 to 1".
    Integer(members.Required("version"), "version", kVersion, kVersion);

    LayeredManifest manifest;
    manifest.mode = Choice(members.Required("mode"), "mode", kModes, &ModeName::mode, "a colour mode");
    manifest.depth = Integer(members.Required("depth"), "depth", 8, 16);
    // The range above lets 9 to 15 through; a depth of 12 is refused here.
    if (manifest.depth != 8 && manifest.depth != 16)
        Fail("depth", "must be 8 or 16 bits per channel, not " + std::to_string(manifest.depth));
    manifest.width = Integer(members.Required("width"), "width", 1, kMaxSide);
    manifest.height = Integer(members.Required("height"), "height", 1, kMaxSide);
    if (const Json* profile = members.Find("profile")) {
        manifest.profile = String(*profile, "profile");
        if (manifest.profile.empty())
            Fail("profile", "must name a file");
    }
    if (const Json* marquee = members.Find("marquee"))
        manifest.marquee = ReadMarquee(*marquee, "marquee", manifest.width, manifest.height);

    const Json& layers = members.Required("layers");
    if (!layers.is_array())
        Fail("layers", std::string("must be an array, not ") + layers.type_name());
    // ReadLayeredDocument takes the first layer without asking whether there is one, and so
    // depends on this check.
    if (layers.empty())
        Fail("layers", "a document has at least one layer");
    if (layers.size() > kMaxManifestLayers)
        Fail("layers", std::to_string(layers.size()) + " layers are more than a document holds (" +
                           std::to_string(kMaxManifestLayers) + ")");
    for (size_t i = 0; i < layers.size(); ++i)
        manifest.layers.push_back(ReadLayer(layers[i], "layers[" + std::to_string(i) + "]"));
    CheckBackground(manifest.layers);
    CheckGroups(manifest.layers);
    return manifest;
}

// The ordered JSON type keeps the keys in the order they are set here. Each key written must be
// one that ParseManifest or ReadLayer knows, or the manifest could not be read back.
std::string ManifestText(const LayeredManifest& manifest)
{
    nlohmann::ordered_json root;
    root["format"] = kFormat;
    root["version"] = kVersion;
    root["mode"] = NameOf(kModes, &ModeName::mode, manifest.mode);
    root["depth"] = manifest.depth;
    root["width"] = manifest.width;
    root["height"] = manifest.height;
    // Left out when empty, because ParseManifest refuses an empty name.
    if (!manifest.profile.empty())
        root["profile"] = manifest.profile;
    // Bounds hold doubles, while ReadMarquee takes whole numbers only, so the edges are rounded,
    // halves away from zero: 10.4 becomes 10 and 10.5 becomes 11.
    if (const auto& marquee = manifest.marquee) {
        root["marquee"] = {{"top", std::lround(marquee->top)},
                           {"left", std::lround(marquee->left)},
                           {"bottom", std::lround(marquee->bottom)},
                           {"right", std::lround(marquee->right)}};
    }
    nlohmann::ordered_json layers = nlohmann::ordered_json::array();
    for (const ManifestLayer& layer : manifest.layers) {
        nlohmann::ordered_json entry;
        entry["name"] = layer.name;
        entry["kind"] = NameOf(kKinds, &KindName::kind, layer.kind);
        // ReadLayer refuses the key on the other kinds, even with an empty name.
        if (HasPixelFile(layer.kind))
            entry["file"] = layer.file;
        entry["background"] = layer.background;
        entry["visible"] = layer.visible;
        entry["selected"] = layer.selected;
        entry["locks"] = {{"composite", layer.locks.composite},
                          {"all", layer.locks.all},
                          {"transparency", layer.locks.transparency},
                          {"position", layer.locks.position}};
        layers.push_back(std::move(entry));
    }
    root["layers"] = std::move(layers);
    // Malformed UTF-8, in a layer's name for instance, is written as the replacement character
    // instead of making dump throw.
    return root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

} // namespace orv::Host
