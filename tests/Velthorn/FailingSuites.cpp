// The failing suites: copies of the host's suite tables whose entries count each call and
// fail the chosen one. Free and Dispose are never counted or failed: they are how an
// operation cleans up.
#include "FailingSuites.h"

#include "Host/HostObjects.h"
#include "HostSDK/ActionControlSuite.h"
#include "HostSDK/ActionDescriptorSuite.h"
#include "HostSDK/ActionListSuite.h"
#include "HostSDK/ActionReferenceSuite.h"
#include "HostSDK/AliasSuite.h"
#include "HostSDK/HandleSuite.h"
#include "HostSDK/PropertySuite.h"

#include <cstring>
#include <optional>

namespace orv::test {

namespace {

// One number, one error and one count serve all wrapped suites together, so the numbering follows
// the order of calls across suites. 0 matches no call, because the count is raised before it is
// compared.
int gFailAt = 0;
HostError gError = 0;
int gCalls = 0;

// Only the call with exactly the chosen number fails. After FailCall(3, e), calls 1 and 2 go
// through, call 3 gives e, and call 4 goes through again.
std::optional<HostError> NextCallFails()
{
    ++gCalls;
    if (gCalls == gFailAt)
        return gError;
    return std::nullopt;
}

// One slot for each suite type, holding the host's own table. It is returned by reference so that
// Wrapped can fill it, and it is null until that suite has been acquired through AcquireSuite
// below.
template <typename Procs>
const Procs*& Real()
{
    static const Procs* real = nullptr;
    return real;
}

// Left undefined, so that a table entry which does not match the specialisation below fails to
// compile.
template <typename Procs, auto Member>
struct Counted;

// Takes the argument types from the entry's own type, so Call has exactly the signature the table
// expects. As Member is a template argument, each entry gets a function of its own, without any
// data to carry along. Only entries returning HostError match.
template <typename Procs, typename... Args, HostError (*Procs::*Member)(Args...)>
struct Counted<Procs, Member> {
    static HostError Call(Args... args)
    {
        // The failing call returns before the host is reached, so its output arguments stay as the
        // caller left them.
        if (const auto error = NextCallFails())
            return *error;
        return (Real<Procs>()->*Member)(args...);
    }
};

template <typename Procs>
const void* Wrapped(const void* real);

template <>
const void* Wrapped<ActionDescriptorProcs>(const void* real)
{
    using D = ActionDescriptorProcs;
    // Must come before the table is built, since the lambda copies from Real.
    Real<D>() = static_cast<const D*>(real);
    // Built once, on the first acquire, as a copy of the host's table. Entries not replaced below
    // keep the host's function and are neither counted nor failed. Later acquires only refresh
    // Real, which the counted entries read at each call. A new entry of the suite needs a line
    // here to be counted.
    static D table = [] {
        D t = *Real<D>();
        t.Make = Counted<D, &D::Make>::Call;
        t.HasKey = Counted<D, &D::HasKey>::Call;
        t.GetCount = Counted<D, &D::GetCount>::Call;
        t.GetType = Counted<D, &D::GetType>::Call;
        t.GetEnumerated = Counted<D, &D::GetEnumerated>::Call;
        t.GetInteger = Counted<D, &D::GetInteger>::Call;
        t.GetFloat = Counted<D, &D::GetFloat>::Call;
        t.GetBoolean = Counted<D, &D::GetBoolean>::Call;
        t.GetStringLength = Counted<D, &D::GetStringLength>::Call;
        t.GetString = Counted<D, &D::GetString>::Call;
        t.GetObject = Counted<D, &D::GetObject>::Call;
        t.GetList = Counted<D, &D::GetList>::Call;
        t.PutEnumerated = Counted<D, &D::PutEnumerated>::Call;
        t.PutInteger = Counted<D, &D::PutInteger>::Call;
        t.PutFloat = Counted<D, &D::PutFloat>::Call;
        t.PutUnitFloat = Counted<D, &D::PutUnitFloat>::Call;
        t.PutBoolean = Counted<D, &D::PutBoolean>::Call;
        t.PutString = Counted<D, &D::PutString>::Call;
        t.PutObject = Counted<D, &D::PutObject>::Call;
        t.PutList = Counted<D, &D::PutList>::Call;
        t.PutReference = Counted<D, &D::PutReference>::Call;
        t.PutAlias = Counted<D, &D::PutAlias>::Call;
        t.AsHandle = Counted<D, &D::AsHandle>::Call;
        t.HandleToDescriptor = Counted<D, &D::HandleToDescriptor>::Call;
        return t;
    }();
    return &table;
}

template <>
const void* Wrapped<ActionReferenceProcs>(const void* real)
{
    using R = ActionReferenceProcs;
    Real<R>() = static_cast<const R*>(real);
    static R table = [] {
        R t = *Real<R>();
        t.Make = Counted<R, &R::Make>::Call;
        t.PutEnumerated = Counted<R, &R::PutEnumerated>::Call;
        t.PutIndex = Counted<R, &R::PutIndex>::Call;
        t.PutProperty = Counted<R, &R::PutProperty>::Call;
        t.GetIndex = Counted<R, &R::GetIndex>::Call;
        return t;
    }();
    return &table;
}

template <>
const void* Wrapped<ActionListProcs>(const void* real)
{
    using L = ActionListProcs;
    Real<L>() = static_cast<const L*>(real);
    static L table = [] {
        L t = *Real<L>();
        t.Make = Counted<L, &L::Make>::Call;
        t.GetCount = Counted<L, &L::GetCount>::Call;
        t.GetReference = Counted<L, &L::GetReference>::Call;
        t.PutReference = Counted<L, &L::PutReference>::Call;
        return t;
    }();
    return &table;
}

template <>
const void* Wrapped<ActionControlProcs>(const void* real)
{
    using C = ActionControlProcs;
    Real<C>() = static_cast<const C*>(real);
    static C table = [] {
        C t = *Real<C>();
        t.Play = Counted<C, &C::Play>::Call;
        t.Get = Counted<C, &C::Get>::Call;
        // Looking up an ID takes a number like Play or Get does, so an additional lookup in the
        // plug-in shifts the numbers of all calls after it.
        t.StringIDToTypeID = Counted<C, &C::StringIDToTypeID>::Call;
        t.TypeIDToStringID = Counted<C, &C::TypeIDToStringID>::Call;
        t.SuspendHistory = Counted<C, &C::SuspendHistory>::Call;
        return t;
    }();
    return &table;
}

template <>
const void* Wrapped<HandleSuiteProcs>(const void* real)
{
    using H = HandleSuiteProcs;
    Real<H>() = static_cast<const H*>(real);
    static H table = [] {
        H t = *Real<H>();
        t.GetSize = Counted<H, &H::GetSize>::Call;
        t.Lock = Counted<H, &H::Lock>::Call;
        // A failed Unlock never reaches the host, so the lock stays in place there.
        t.Unlock = Counted<H, &H::Unlock>::Call;
        return t;
    }();
    return &table;
}

template <>
const void* Wrapped<AliasSuiteProcs>(const void* real)
{
    using A = AliasSuiteProcs;
    Real<A>() = static_cast<const A*>(real);
    static A table = [] {
        A t = *Real<A>();
        t.NewFromPath = Counted<A, &A::NewFromPath>::Call;
        return t;
    }();
    return &table;
}

template <>
const void* Wrapped<PropertySuiteProcs>(const void* real)
{
    using P = PropertySuiteProcs;
    Real<P>() = static_cast<const P*>(real);
    static P table = [] {
        P t = *Real<P>();
        t.GetProperty = Counted<P, &P::GetProperty>::Call;
        return t;
    }();
    return &table;
}

struct WrappedSuite {
    const char* name;
    const void* (*wrap)(const void* real);
};

// Pairs a suite's name with the wrapper for its table. Both sides of wrap are untyped, so the
// compiler does not notice a name paired with the wrong type.
const WrappedSuite kWrapped[] = {
    {kActionDescriptorSuiteName, Wrapped<ActionDescriptorProcs>},
    {kActionReferenceSuiteName, Wrapped<ActionReferenceProcs>},
    {kActionListSuiteName, Wrapped<ActionListProcs>},
    {kActionControlSuiteName, Wrapped<ActionControlProcs>},
    {kHandleSuiteName, Wrapped<HandleSuiteProcs>},
    {kAliasSuiteName, Wrapped<AliasSuiteProcs>},
    {kPropertySuiteName, Wrapped<PropertySuiteProcs>},
};

// The host answers first; its error is passed on with nothing wrapped. On success the table is
// swapped for the counting one when its name is listed, and any other suite is handed out as the
// host gave it. Acquiring is not counted.
SuiteError AcquireSuite(const char* name, int32_t version, const void** suite)
{
    if (const SuiteError error = Host::GetBasicSuite()->AcquireSuite(name, version, suite))
        return error;
    for (const auto& wrapped : kWrapped) {
        if (std::strcmp(wrapped.name, name) == 0)
            *suite = wrapped.wrap(*suite);
    }
    return 0;
}

// Goes by name and version, not by table, so the host can be asked directly although the caller
// holds a wrapped one.
SuiteError ReleaseSuite(const char* name, int32_t version)
{
    return Host::GetBasicSuite()->ReleaseSuite(name, version);
}

HostBoolean IsEqual(const char* a, const char* b)
{
    return Host::GetBasicSuite()->IsEqual(a, b);
}

const HostBasicSuite kFailingBasicSuite = {AcquireSuite, ReleaseSuite, IsEqual};

} // namespace

const HostBasicSuite* FailingSuites::BasicSuite()
{
    return &kFailingBasicSuite;
}

// Works for suites acquired earlier too, as their entries read these values at each call. Running
// an operation under number 0 and reading Calls() gives the highest number worth failing.
void FailingSuites::FailCall(int number, HostError error)
{
    gFailAt = number;
    gError = error;
    gCalls = 0;
}

int FailingSuites::Calls()
{
    return gCalls;
}

// With call 3 failing and 5 calls made the answer is 2; with 3 calls or fewer it is 0. The test
// for a number above 0 keeps a run without a chosen failure from reporting all its calls.
int FailingSuites::CallsAfterFailure()
{
    return gFailAt > 0 && gCalls > gFailAt ? gCalls - gFailAt : 0;
}

} // namespace orv::test
