// What all path kinds share: the decoded path, its file name and the joining of paths.
#include "Kestrow/FilePath.h"

#include "Kestrow/UTF.h"

#include <string_view>
#include <vector>

namespace orv::Kestrow {

namespace {

// The non-empty components of a path, in order.
void AppendComponents(std::string_view path, std::vector<std::string_view>& components)
{
    while (!path.empty()) {
        const auto end = path.find('/');
        // Without a further '/', end is npos and substr takes the rest of the path.
        const auto component = path.substr(0, end);
        if (!component.empty())
            components.push_back(component);
        if (end == std::string_view::npos)
            break;
        path.remove_prefix(end + 1);
    }
}

bool IsDotComponent(std::string_view component)
{
    return component == "." || component == "..";
}

} // namespace

FilePath::~FilePath() = default;

void FilePath::Join(const FilePath& relative)
{
    // IsRelative() is false for an empty path too, so joining an invalid path also invalidates
    // this one.
    if (_path.empty() || !relative.IsRelative()) {
        MakeInvalid();
        return;
    }
    const bool absolute = !IsRelative();
    // These views point into _path and relative._path, so neither string may change before joined
    // is complete.
    std::vector<std::string_view> merged;
    AppendComponents(_path, merged);
    // The relative path is non-empty and does not start with '/', so it adds at least one
    // component and merged.back() below is valid.
    AppendComponents(relative._path, merged);

    std::vector<std::string_view> resolved;
    for (const auto component : merged) {
        if (component == ".")
            continue;
        if (component != "..") {
            resolved.push_back(component);
        } else if (!resolved.empty() && resolved.back() != "..") {
            // Joining "a/b" with "../c" drops "b" and gives "a/c".
            resolved.pop_back();
        } else if (absolute) {
            // Climbing above the root is refused: "/a" joined with "../../b" becomes invalid.
            MakeInvalid();
            return;
        } else {
            // A relative path may climb out of its start: "a" joined with "../../b" gives "../b".
            resolved.push_back(component);
        }
    }
    // A path that ends in a folder keeps saying so.
    const bool endsInFolder = relative._path.back() == '/' || IsDotComponent(merged.back());

    // Components that cancel out still need a non-empty text, since empty means invalid: "a"
    // joined with ".." becomes "./".
    std::string joined = absolute ? "/" : (resolved.empty() ? "." : "");
    for (std::size_t i = 0; i < resolved.size(); ++i) {
        if (i > 0)
            joined += '/';
        joined += resolved[i];
    }
    if (endsInFolder && joined.back() != '/')
        joined += '/';
    Take(joined);
}

std::wstring FilePath::GetFileName() const
{
    // Without a '/', rfind returns npos and adding 1 wraps to 0, so the whole path is the name. A
    // path ending in '/' gives an empty name.
    const std::string_view name = std::string_view(_path).substr(_path.rfind('/') + 1);
    if (IsDotComponent(name))
        return std::wstring();
    // Every kind holds valid UTF-8 only, so this cannot fail.
    return UTF::UTF8ToWchar_t(std::string(name), true);
}

bool FilePath::IsRelative() const
{
    return !_path.empty() && _path.front() != '/';
}

bool FilePath::IsValid() const
{
    return !_path.empty();
}

void FilePath::MakeInvalid()
{
    _path.clear();
}

void FilePath::Take(const std::string& path)
{
    // A path that CanHold refuses is stored as empty, the state that IsValid() reports as invalid.
    _path = CanHold(path) ? path : std::string();
}

bool FilePath::CanHold(const std::string&) const
{
    return true;
}

} // namespace orv::Kestrow
