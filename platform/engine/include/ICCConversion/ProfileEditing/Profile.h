// An ICC profile opened with Little CMS, from bytes in memory or from a file.
#pragma once

#include "VZEngine/VZEngineExport.h"

#include "Kestrow/OSFilePath.h"

#include <lcms2.h>

#include <memory>

namespace ORV::ICCConversion::ProfileEditing {

class VZENGINE_EXPORT Profile {
public:
    // Opens the bytes at once; no Load call is needed. The bytes stay the caller's and
    // must stay alive and unchanged while the profile lives. Bytes that are no whole
    // profile (the size in its header is theirs, its tags lie inside them) open nothing.
    Profile(const void* data, unsigned int size);
    // A profile for a file, read by Load.
    explicit Profile(const orv::Kestrow::OSFilePath& path);
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // Reads the file (again); for a profile over bytes, whether they could be opened.
    // False when the file is no whole ICC profile that Little CMS can open.
    bool Load();
    // The Little CMS handle, owned by this profile; null when nothing could be opened.
    cmsHPROFILE GetLCMS2Profile() const;

private:
    struct Handle;
    orv::Kestrow::OSFilePath path;   // invalid for a profile over bytes
    std::unique_ptr<Handle> handle;
};

} // namespace ORV::ICCConversion::ProfileEditing
