// Scope-bound owners of the host objects that one operation makes or is handed (action
// descriptors, references, lists, alias handles and Z-strings): each is freed through its suite when
// the owner goes, on every path, also when an exception passes.
#pragma once

#include "HostSuites.h"

template <typename Kind>
class HostObject {
public:
    using Ref = typename Kind::Ref;

    HostObject() = default;
    ~HostObject()
    {
        if (_ref)
            Kind::Free(_ref);
    }
    HostObject(const HostObject&) = delete;
    HostObject& operator=(const HostObject&) = delete;

    // A new, empty object; the host's error when it cannot make one.
    HostError Make() { return Kind::Make(&_ref); }
    // Where a get, a play or a read puts the new object that it hands over.
    Ref* Receive() { return &_ref; }
    Ref get() const { return _ref; }
    // Hands the object over to whoever keeps it from now on; the owner holds nothing.
    Ref Release()
    {
        Ref ref = _ref;
        _ref = nullptr;
        return ref;
    }

private:
    Ref _ref = nullptr;
};

struct DescriptorKind {
    using Ref = DescriptorRef;
    static HostError Make(Ref* ref) { return DescriptorSuite()->Make(ref); }
    static void Free(Ref ref) { DescriptorSuite()->Free(ref); }
};

struct ReferenceKind {
    using Ref = ActionReferenceRef;
    static HostError Make(Ref* ref) { return ReferenceSuite()->Make(ref); }
    static void Free(Ref ref) { ReferenceSuite()->Free(ref); }
};

struct ListKind {
    using Ref = ActionListRef;
    static HostError Make(Ref* ref) { return ListSuite()->Make(ref); }
    static void Free(Ref ref) { ListSuite()->Free(ref); }
};

// Alias handles come from the alias suite only (FullPathToAlias); there is no Make.
struct AliasKind {
    using Ref = HostHandle;
    static void Free(Ref ref) { HandleSuite()->Dispose(ref); }
};

// Z-strings come from the host's calls that answer one (the plug-in's name).
struct ZStringKind {
    using Ref = ZStringRef;
    static void Free(Ref ref) { ZStringSuite()->Release(ref); }
};

using OwnedDescriptor = HostObject<DescriptorKind>;
using OwnedReference = HostObject<ReferenceKind>;
using OwnedList = HostObject<ListKind>;
using OwnedAlias = HostObject<AliasKind>;
using OwnedZString = HostObject<ZStringKind>;
